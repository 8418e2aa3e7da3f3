#pragma once
#include <cstdint>

#include "match_model/player.h"

// Runs to a place in the defensive line, stops there facing up-field and waits in a ready stance;
// done at once, re-offered by the line every tick.
struct DEFENSIVE_LINE_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  float speed = 0.0f;
  // Running, spare (only ever cleared) and close-to-the-mark bytes.
  uint8_t state[3] = {};

  DEFENSIVE_LINE_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& target_point, float speed_value)
      : PLAYER_ACTION(acting, priority_value, DEFENSIVE_LINE_ACTION_KIND), target(target_point), speed(speed_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};
