#pragma once
#include "match_model/player.h"

// Brings a running player to a halt with the straight stop of his gait; done at once. A standing
// player is left alone.
struct STOP_ACTION final : PLAYER_ACTION {
  STOP_ACTION(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, STOP_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};
