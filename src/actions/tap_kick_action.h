// The quick tap of a penalty or free kick: the kicker taps the ball with his foot, gathers it and
// runs on, or passes at once to the next team-mate on one side.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "actions/timed_approach_action.h"

enum TAP_MODE : int32_t { TAP_AND_RUN = 1, TAP_AND_PASS_SIDE_0 = 2, TAP_AND_PASS_SIDE_1 = 3 };

struct TAP_KICK_ACTION final : TIMED_APPROACH_ACTION {
  uint8_t clip_started = 0;
  // The clip-end handling runs only once the tap has been started.
  uint8_t armed = 0;
  int32_t tap_mode = 0;
  PLAYER* receiver = nullptr;

  TAP_KICK_ACTION(PERSON* acting, int32_t priority_value, int32_t mode)
      : TIMED_APPROACH_ACTION(acting, priority_value, TAP_KICK_ACTION_KIND), tap_mode(mode) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
  // Starts the mode's clip; false for a mode that has none.
  bool start_tap();
};
