// The ball carrier's half of a tackle, forced on him by the tackle: held in a low-impact tackle
// until the maul forming decides, breaking away from a maul, going to ground (putting the ball
// down if he still has it, a try or a touch-down when that is in an in-goal), lying by a ruck,
// getting up, or reaching over the line and running on. It ends only through its own clips.
#pragma once
#include <cstdint>

#include "match_model/player.h"

constexpr int32_t TACKLED_PRIORITY = 1000;

enum TACKLED_STATE : int32_t {
  TACKLED_LOW_IMPACT_PARTNER = 0,
  TACKLED_HELD = 1,
  TACKLED_BREAKING_AWAY = 2,
  TACKLED_GOING_DOWN = 3,
  TACKLED_FIRST_GROUND_CLIP = 4,
  TACKLED_LYING_BY_RUCK = 5,
  TACKLED_GETTING_UP = 6,
  TACKLED_FINISHED = 7,
};

struct TACKLED_ACTION final : PLAYER_ACTION {
  PLAYER* carrier = nullptr;
  int32_t state = TACKLED_GOING_DOWN;

  TACKLED_ACTION(PLAYER* carrier_player, int32_t priority_value, int32_t start_state)
      : PLAYER_ACTION(carrier_player, priority_value, TACKLED_ACTION_KIND), carrier(carrier_player), state(start_state) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  // Keeps the action from ending but through its clips.
  void update() override;
  void anim_ended(float fraction) override;
  // The ball put down where his hands are, and judged when that is in an in-goal.
  void ground_ball(float fraction);
};
