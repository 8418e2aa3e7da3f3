#pragma once
#include "match_model/player.h"

// Stops the player where he is (a stop clip when he runs) and then holds the stance; done at once.
// The slot installs one of priority 0 whenever an action finishes.
struct STAND_ACTION final : PLAYER_ACTION {
  STAND_ACTION(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, STAND_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The straight stop of the person's gait row, with the motion target where it ends: what the stand
// and the stop actions start on a running person.
void start_straight_stop(PERSON& p);
