// The lineout after a ball in touch: set-up (33) while both teams choose a play and run to their
// places, the throw (34) where the lines stand, each team calls and the hooker throws, the contest
// (35) while the ball flies and the jumpers move and jump, and the end (36) that remembers how the
// call went and hands back to open play.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct PLAYER;

struct LINEOUT_STATE {
  int32_t throw_team = 0;
  int32_t receiving_team = 1;
  // 1 at the +z touchline: the lineout actions mirror their offsets by it.
  uint8_t touch_side = 0;
  // Seconds before the thrown ball reaches the line; the jumpers' decisions read it.
  float contest_time = 0.0f;
  // The throw team's line length, from its formation once both plays are chosen.
  int32_t line_count = 0;
};
extern LINEOUT_STATE lineout_state;

struct LINEOUT_SETUP_PHASE : MATCH_PHASE {
  uint8_t chosen[2] = {};
  float countdown = 0.0f;

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct LINEOUT_THROW_PHASE : MATCH_PHASE {
  float cycle_timer = 0.0f;
  int32_t cycle_index = 0;
  uint8_t decided[2] = {};
  float throw_delay = 0.0f;

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct LINEOUT_CONTEST_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct LINEOUT_END_PHASE : MATCH_PHASE {
  // Who came away with the ball: the carrier, or the last to hold it.
  PLAYER* taker = nullptr;

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern LINEOUT_SETUP_PHASE lineout_setup_phase;
extern LINEOUT_THROW_PHASE lineout_throw_phase;
extern LINEOUT_CONTEST_PHASE lineout_contest_phase;
extern LINEOUT_END_PHASE lineout_end_phase;

// The thrower: the throw team's hooker.
PLAYER& lineout_thrower();
// The call marker a team shows: its controller's device, or 40 and 38 for computer teams.
int32_t lineout_marker_number(int32_t team_index);
// A lineout won by the player: his team's words and his own, and against the throw the others too.
void count_lineout_won(const PLAYER& player);
