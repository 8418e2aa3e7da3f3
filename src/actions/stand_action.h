#pragma once
#include "match_model/player.h"

// Stops the player; done at once. The slot installs one of priority 0 whenever an action finishes.
struct STAND_ACTION final : PLAYER_ACTION {
  STAND_ACTION(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, STAND_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  // Stand-in update: a plain stop.
  void update() override;
  void anim_ended(float fraction) override;
};
