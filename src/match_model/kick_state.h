// The kick module's shared state: who takes the next set-piece kick, where the ball is spotted
// and where the last kick came down. The match phases fill it; the kick actions read it.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;

constexpr int32_t NO_KICKER_CONTROLLER = 16;

struct KICK_STATE {
  int32_t kicking_team = 0;
  PLAYER* kicker = nullptr;
  uint8_t kicker_footedness = 1;
  VECTOR_3D ball_spot;
  VECTOR_3D kick_vector;
  // The first landing point of the last kick.
  VECTOR_3D landing_point;
  int32_t kicker_controller = NO_KICKER_CONTROLLER;
};

extern KICK_STATE kick_state;
