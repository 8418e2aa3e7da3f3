#pragma once
#include <cstdint>

struct TEAM;

// flags bits.
constexpr uint32_t SET_PLAY_RUNNING = 1u << 0;
constexpr uint32_t SET_PLAY_TRIGGERED = 1u << 1;
constexpr uint32_t SET_PLAY_RECORDED = 1u << 2;

// A team's set-play control: the scrum and lineout menus a side chooses its set plays from.
// Only the reset to the default menus, the binding to its team and the play's state word exist so
// far; the set-play work fills this in.
struct SET_PLAY_CONTROL {
  TEAM* team = nullptr;
  uint32_t flags = SET_PLAY_RECORDED;

  // Lineout menu 0, 1, 2, 6 and scrum menu 0, 4, 1, 3.
  void set_default_menus();
  // Binds the control to its team for the coming match.
  void init(TEAM* owner);
  bool is_play_running() const { return (flags & SET_PLAY_RUNNING) != 0; }
  // Ends the running play, recording its outcome when asked. No play is chosen yet, so there is
  // nothing to end or record.
  void finish_play(bool record_outcome);
};

// The set-play control of match team 0 or 1.
SET_PLAY_CONTROL& team_set_play_control(int team_index);
