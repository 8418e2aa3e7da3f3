#pragma once

struct TEAM;

// A team's set-play control: the scrum and lineout menus a side chooses its set plays from.
// Only the reset to the default menus and the binding to its team exist so far; the set-play
// work fills this in.
struct SET_PLAY_CONTROL {
  TEAM* team = nullptr;

  // Lineout menu 0, 1, 2, 6 and scrum menu 0, 4, 1, 3.
  void set_default_menus();
  // Binds the control to its team for the coming match.
  void init(TEAM* owner);
};

// The set-play control of match team 0 or 1.
SET_PLAY_CONTROL& team_set_play_control(int team_index);
