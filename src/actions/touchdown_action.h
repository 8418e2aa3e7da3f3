// Grounding the ball: a carrier who reaches, or is about to reach, an in-goal touches the ball down
// with one of five moves chosen by his speed and the nearest opponent; a player near a loose ball
// in an in-goal dives on it. The ball is let go onto the ground with a little lift; the laws judge
// the try or the touch-down.
#pragma once
#include <cstdint>

#include "match_model/player.h"

struct TOUCHDOWN_ACTION final : PLAYER_ACTION {
  // The dive on a loose ball's length, and where the chosen move puts the ball relative to the
  // scorer's start (scaled by his body, turned by his heading).
  float dive_length = 0.0f;
  VECTOR_3D dive_offset;

  explicit TOUCHDOWN_ACTION(PERSON* acting, int32_t priority_value = 1000)
      : PLAYER_ACTION(acting, priority_value, TOUCHDOWN_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// The grounding move a carrier in an in-goal makes: 305 with an opponent within root 2 m of the
// ball at his second gait or faster, else 307 from the second gait up to his run speed, 309
// below it, 311 (the full dive) at run speed and above.
int32_t choose_grounding_move(float speed, float second_gait_speed, float run_speed, float opponent_distance_sq);
