// What the actions read of the match flow above them: the match clock and the contest's lead-ready
// byte. The match flow installs its implementation; the null one has no clock running (first half,
// time 0, no half length) and keeps no lead-ready byte.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;

struct ACTIONS_WORLD_SEAM {
  int32_t (*is_first_half)();
  // Seconds played in the current half, and a half's length.
  float (*match_time)();
  float (*half_length)();
  void (*set_lead_ready)(int32_t team_index, uint8_t value);
};

// Null entries are filled from the null seam; null installs the null seam. The game's table is
// installed by install_actions_world (match flow).
void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam);
const ACTIONS_WORLD_SEAM& actions_world_seam();
