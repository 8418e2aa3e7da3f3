// People on the generated clip tree with the real actions, stepped in the match's tick order.
#pragma once
#include <gtest/gtest.h>

#include "match_model/player.h"

constexpr float ACTION_TICK = 1.0f / 60.0f;

class ActionFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Standing at the point facing the heading, with a middling player's speeds.
  void place(PERSON& who, const VECTOR_3D& at, float heading);
  // Running along his heading at the speed with the run cycle for it.
  void set_running(PERSON& who, float speed);
  // One tick: the order offered first when given, then window, update, animation, drop.
  void tick_with(const PLAYER_ACTION* order);
  void tick_with(const PLAYER_ACTION& order) { tick_with(&order); }

  PERSON p;
};
