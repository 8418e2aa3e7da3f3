// The scrum-half's move at the base of a scrum, ruck or maul: he glides so that his hands meet the
// ball as the pick-up ends, takes it, winds up and passes, in one three-part chain.
#pragma once
#include "match_model/player.h"

constexpr int32_t BASE_PICKUP_PASS_ACTION_KIND = 24;

// Pass modes.
constexpr int32_t BASE_PASS_SIDE_0 = 0;
constexpr int32_t BASE_PASS_SIDE_1 = 1;
constexpr int32_t BASE_PASS_BEST = 2;

// The first clip of the chain for the mode; a receiver over 8 m across (unless kept) gets the
// diving pass.
int32_t base_pass_first_clip(int32_t pass_mode, const PLAYER& passer, const PLAYER* receiver, bool keep_receiver);

struct BASE_PICKUP_PASS_ACTION final : PLAYER_ACTION {
  PLAYER* passer;
  uint8_t picked_up = 0;
  uint8_t keep_receiver;
  int32_t pass_mode;
  BASE_PICKUP_PASS_ACTION(PLAYER* acting, int32_t priority_value, int32_t mode, uint8_t keep)
      : PLAYER_ACTION(acting, priority_value, BASE_PICKUP_PASS_ACTION_KIND), passer(acting), keep_receiver(keep),
        pass_mode(mode) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
  void start_pickup(PLAYER* receiver);

 private:
  void pass_moment(float overshoot);
};
