/*
 * Drives one person through run, stand, stop, fidget and defensive-line orders on fake clips and a
 * stub match seam, then checks where he ends up and what his action slot holds. A tick offers an
 * order, closes the action window, runs the current action, animates and drops what has finished.
 * Offering the same order on each tick keeps him running, while ticks without one let the stand
 * take over. The clip table and seams are installed for each test and removed after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/defensive_line_action.h"
#include "actions/idle_fidget_action.h"
#include "actions/player_actions.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "actions/stop_action.h"
#include "match_model/actions_seam.h"
#include "match_model/fake_clip_table.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"

namespace {

constexpr float TICK = 1.0f / 60.0f;
float neutral(int32_t) { return 0.5f; }
float tick() { return TICK; }
int32_t zero() { return 0; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
const MATCH_SEAM ticking_match = {neutral, tick, zero, zero, no_scrums};

class StandInActions : public testing::Test {
 protected:
  // The clip table and seams go in before the slot is touched. Clearing current_action and then
  // dropping leaves the slot holding its own stand, which ClonesKeepTheirFields checks first.
  void SetUp() override {
    install_fake_clip_table();
    install_player_actions();
    install_match_seam(&ticking_match);
    p.current_action = nullptr;
    p.drop_finished_action();
    p.speed_class[2] = 6.0f;
  }
  void TearDown() override {
    remove_fake_clip_table();
    install_actions_seam(nullptr);
    install_match_seam(nullptr);
  }

  // One tick in the match's order, with the order offered first when given.
  void tick_with(const PLAYER_ACTION* order) {
    if (order != nullptr) p.push_action(*order);
    p.close_action_window();
    p.run_current_action();
    p.animate(TICK);
    p.drop_finished_action();
  }

  PERSON p;
};

}  // namespace

TEST_F(StandInActions, RenewedRunToBringsThePlayerThereOnARunCycleThenHeStands) {
  const VECTOR_3D target(6.0f, 0.0f, 8.0f);
  const VECTOR_3D facing(6.0f, 0.0f, 20.0f);
  const RUN_TO_ACTION order(&p, 100, target, 5.0f, facing);
  bool ran = false;
  // From the origin the target is 10 m off (6, 8, 10), about 2 s or 120 ticks at 5 m/s, so 200
  // ticks leave room to slow, turn and stand.
  for (int i = 0; i < 200; ++i) {
    tick_with(&order);
    if (p.anim_state.get_anim() >= FAKE_FIRST_RUN_CYCLE && p.anim_state.get_anim() <= 9) ran = true;
  }
  EXPECT_TRUE(ran);
  EXPECT_NEAR(p.kinematics.position.x, 6.0f, 0.06f);
  EXPECT_NEAR(p.kinematics.position.z, 8.0f, 0.06f);
  EXPECT_NEAR(p.kinematics.heading, 0.0f, 1e-4f) << "facing the facing point";
  EXPECT_EQ(p.anim_state.get_anim(), FAKE_STANCE_EMPTY);
}

TEST_F(StandInActions, WithoutRenewalTheStandStopsHim) {
  const RUN_TO_ACTION order(&p, 100, VECTOR_3D(0.0f, 0.0f, 50.0f), 5.0f, ZERO_VECTOR);
  for (int i = 0; i < 30; ++i) tick_with(&order);
  const float z = p.kinematics.position.z;
  EXPECT_GT(z, 1.0f);
  for (int i = 0; i < 30; ++i) tick_with(nullptr);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.kinematics.speed, 0.0f);
  EXPECT_NEAR(p.kinematics.position.z, z, 0.1f);
}

TEST_F(StandInActions, DefensiveLineOrderHoldsTheSlotUntilHeIsInPlace) {
  p.side = 1;
  const DEFENSIVE_LINE_ACTION order(&p, 100, VECTOR_3D(3.0f, 0.0f, -4.0f), 6.0f);
  tick_with(&order);
  // The rival has priority 900 against 100 and is offered on each tick, yet the line action must
  // keep the slot until it ends by itself. The 300-tick cap stops the loop if he never arrives.
  const RUN_TO_ACTION other(&p, 900, VECTOR_3D(-20.0f, 0.0f, 0.0f), 6.0f, ZERO_VECTOR);
  int ticks = 1;
  while (p.current_action->kind == DEFENSIVE_LINE_ACTION_KIND && ticks < 300) {
    tick_with(&other);
    ++ticks;
  }
  EXPECT_LT(ticks, 300);
  EXPECT_NEAR(p.kinematics.position.x, 3.0f, 0.06f);
  EXPECT_NEAR(p.kinematics.position.z, -4.0f, 0.06f);
  EXPECT_NEAR(p.kinematics.heading, -1.5707964f, 1e-4f) << "up-field for side 1";
}

TEST_F(StandInActions, ClonesKeepTheirFields) {
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.buffer_fill, static_cast<int32_t>(sizeof(STAND_ACTION))) << "the slot's own stand";
  // The forced actions are temporaries that die with their statement, so the later reads through
  // current_action hold only if the person keeps his own clone.
  p.force_action(IDLE_FIDGET_ACTION(&p, 7, 6.5f));
  EXPECT_EQ(p.current_action->kind, IDLE_FIDGET_ACTION_KIND);
  EXPECT_EQ(static_cast<const IDLE_FIDGET_ACTION*>(p.current_action)->wait, 6.5f);
  EXPECT_EQ(p.buffer_fill, static_cast<int32_t>(sizeof(IDLE_FIDGET_ACTION)));
  p.force_action(STOP_ACTION(&p, 3));
  EXPECT_EQ(p.current_action->kind, STOP_ACTION_KIND);
  EXPECT_EQ(p.current_action->priority, 3);
  p.force_action(RUN_TO_ACTION(&p, 100, VECTOR_3D(1, 2, 3), 4.0f, VECTOR_3D(5, 6, 7)));
  const auto* run = static_cast<const RUN_TO_ACTION*>(p.current_action);
  EXPECT_EQ(run->target, VECTOR_3D(1, 2, 3));
  EXPECT_EQ(run->facing, VECTOR_3D(5, 6, 7));
  EXPECT_EQ(run->speed, 4.0f);
}

TEST_F(StandInActions, IdleFidgetCountsTheIdleTimerDown) {
  p.idle_timer = 1.0f;
  const IDLE_FIDGET_ACTION idle(&p, 1, 6.5f);
  // One tick takes 1/60 s off, so 1.0 becomes about 0.9833. The next tick has no order, closes on
  // a stand and puts the timer at 100.
  tick_with(&idle);
  EXPECT_NEAR(p.idle_timer, 1.0f - TICK, 1e-6f) << "closing on an idle fidget keeps the timer";
  tick_with(nullptr);
  EXPECT_EQ(p.idle_timer, 100.0f) << "closing on a stand resets it";
}
