#pragma once

// A team's set-play control: the scrum and lineout menus a side chooses its set plays from.
// Only the reset to the default menus exists so far; the set-play work fills this in.
struct SET_PLAY_CONTROL {
  // Lineout menu 0, 1, 2, 6 and scrum menu 0, 4, 1, 3.
  void set_default_menus();
};

// The set-play control of match team 0 or 1.
SET_PLAY_CONTROL& team_set_play_control(int team_index);
