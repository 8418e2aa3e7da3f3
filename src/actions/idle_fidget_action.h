#pragma once
#include "match_model/player.h"

// Idle fidgets on the player's idle timer, after a wait.
struct IDLE_FIDGET_ACTION final : PLAYER_ACTION {
  float wait = 0.0f;

  IDLE_FIDGET_ACTION(PERSON* acting, int32_t priority_value, float wait_value)
      : PLAYER_ACTION(acting, priority_value, IDLE_FIDGET_ACTION_KIND), wait(wait_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  // Stand-in update: stands, counting the idle timer down; no fidget clips yet.
  void update() override;
  void anim_ended(float fraction) override;
};
