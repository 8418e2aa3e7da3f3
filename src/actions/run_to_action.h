#pragma once
#include "match_model/player.h"

// Runs to the target at the speed, stops on it and turns to face the facing point. Done at once:
// the order is offered again every tick by whoever gives it.
struct RUN_TO_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  float speed = 0.0f;
  VECTOR_3D facing;

  RUN_TO_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& target_point, float speed_value,
                const VECTOR_3D& facing_point)
      : PLAYER_ACTION(acting, priority_value, RUN_TO_ACTION_KIND),
        target(target_point),
        speed(speed_value),
        facing(facing_point) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};
