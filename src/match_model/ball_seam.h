// What the teams and players read of the ball, which is built on top of them. It answers for the
// match ball (ball.h); a test may install a scripted ball in its place.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;

struct BALL_SEAM {
  VECTOR_3D (*position)();
  // The carrier, or none.
  PLAYER* (*holder)();
  // The kicked state bit: a kick is in flight.
  int32_t (*is_kicked)();
  // The bounced state bit: the kicked ball has touched the ground.
  int32_t (*has_bounced)();
  // Nobody holds it and it does not move.
  int32_t (*is_loose_at_rest)();
  // Where the ball will be after t seconds of its predicted flight.
  VECTOR_3D (*position_at)(float t);
  // The landing point of the kick in flight.
  VECTOR_3D (*kick_target)();
};

void install_ball_seam(const BALL_SEAM* seam);
const BALL_SEAM& ball_seam();
