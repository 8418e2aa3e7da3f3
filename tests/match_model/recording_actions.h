// Action builders for tests: each builds an action that keeps what it was built with and does
// nothing when run, so a test reads a player's accepted order from his current action. A target
// holds the point run to, the tackle's aim, the kick's displacement or the binding offset.
#pragma once
#include <cstdint>

#include "match_model/player.h"

struct RECORDED_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  VECTOR_3D facing;
  float speed = 0.0f;
  float wait = 0.0f;
  // The intercept run's arrival, the pass's marked flag, the receive-pass flag.
  uint8_t flag = 0;
  // The tackle's carrier, the binding's contest group.
  const void* other = nullptr;
  // The binding's clips.
  int32_t clips[2] = {};

  RECORDED_ACTION(PERSON* p, int32_t priority_value, int32_t kind_value) : PLAYER_ACTION(p, priority_value, kind_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override { set_done(); }
  void anim_ended(float) override {}
};

void install_recording_actions();
// The player's current action as a recorded one.
const RECORDED_ACTION& recorded(const PERSON& p);
