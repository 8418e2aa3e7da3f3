// The kicker lining himself up with the ball before a restart kick or a kick at goal, and the
// place kick at goal itself. The run-up is offered every tick by the kick phases and is done after
// each update: it asks the kick placement which step he still needs, plays the matching sidestep
// or waiting loop and turns him through the step. The place kick strikes, launches the ball with
// its curve and the wind and follows through, pleased or not for a computer kicker.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "match_model/player.h"

struct KICK_RUN_UP_ACTION final : PLAYER_ACTION {
  explicit KICK_RUN_UP_ACTION(PERSON* acting, int32_t priority_value = 100)
      : PLAYER_ACTION(acting, priority_value, KICK_RUN_UP_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

struct GOAL_KICK_ACTION final : PLAYER_ACTION {
  explicit GOAL_KICK_ACTION(PERSON* acting, int32_t priority_value = 1000)
      : PLAYER_ACTION(acting, priority_value, GOAL_KICK_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// The sidestep a run-up plays for a step code (1-4) in the phase, by footedness (kicks at goal
// only); 0 for a phase or code without stepping.
int32_t run_up_step_clip(int32_t phase_id, int32_t code, bool footed);
// The place kick's follow-through: plain for a person, pleased or not for the computer's forecast.
int32_t goal_kick_follow_through(bool footed, bool human, bool predicted_success);
