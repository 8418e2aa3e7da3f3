// What the actions read of the layers above them: the match clock, the attacking line of a
// person's team and the contest's lead-ready byte. The match flow installs its implementation; the
// null one has no clock running (first half, time 0, no half length), no lines, and keeps no
// lead-ready byte.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;

struct ACTIONS_WORLD_SEAM {
  int32_t (*is_first_half)();
  // Seconds played in the current half, and a half's length.
  float (*match_time)();
  float (*half_length)();
  // The person's place in his team's attacking line, or -1 when he has none.
  int32_t (*line_find_player)(const PERSON* p);
  // Sum of the offsets between the place and the pivot.
  VECTOR_3D (*line_sum_offsets_from)(const PERSON* p, int32_t slot);
  // 1 with the line's target point.
  int32_t (*line_target)(const PERSON* p, VECTOR_3D& out);
  PERSON* (*line_pivot)(const PERSON* p);
  // The place's running speed, kept between ticks.
  float (*line_get_gap)(const PERSON* p, int32_t slot);
  void (*line_set_gap)(const PERSON* p, int32_t slot, float value);
  // Places between this one and the pivot.
  int32_t (*line_places_to_pivot)(const PERSON* p, int32_t slot);
  void (*set_lead_ready)(int32_t team_index, uint8_t value);
};

// Null entries are filled from the null seam; null installs the null seam. The game's table is
// installed by install_actions_world (match flow).
void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam);
const ACTIONS_WORLD_SEAM& actions_world_seam();
