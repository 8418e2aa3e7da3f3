#pragma once
#include "actions/action_kinds.h"
#include "match_model/player.h"

// Runs to the target at the speed and turns to face the facing point. Done at once: the order is
// offered again every tick by whoever gives it. The run-to order stops on its target; the ruck
// approach runs at its aim point with the arrival stop off.
template <int32_t KIND, int32_t ARRIVAL>
struct POINT_RUN_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  float speed = 0.0f;
  VECTOR_3D facing;

  POINT_RUN_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& target_point, float speed_value,
                   const VECTOR_3D& facing_point)
      : PLAYER_ACTION(acting, priority_value, KIND), target(target_point), speed(speed_value), facing(facing_point) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

using RUN_TO_ACTION = POINT_RUN_ACTION<RUN_TO_ACTION_KIND, 1>;
using RUCK_APPROACH_ACTION = POINT_RUN_ACTION<RUCK_APPROACH_ACTION_KIND, 0>;
