/*
 * Exercises the player actions on the fixture's single player p, either by forcing one action and
 * reading it back or by giving the same order every tick and checking where he ends up. Movement
 * tests use heading 0, which runs toward +z. The fidget weights are global and outlive a test, so
 * the tests that draw from them directly put them back to 10 at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "action_fixture.h"
#include "actions/defensive_line_action.h"
#include "actions/idle_fidget_action.h"
#include "actions/locomotion.h"
#include "actions/movement_actions.h"
#include "actions/reaction_actions.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "actions/stop_action.h"
#include "match_model/animation_seam.h"
#include "match_model/player_placement.h"
#include "match_model/player.h"

namespace {

class ActionClasses : public ActionFixture {};

}  // namespace

TEST_F(ActionClasses, ClonesKeepTheirFields) {
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.buffer_fill, static_cast<int32_t>(sizeof(STAND_ACTION))) << "the slot's own stand";
  // Each action passed in is a temporary that is gone by the next statement. What is read through
  // current_action must therefore be the player's own copy, with the fields of the derived type
  // intact.
  p.force_action(IDLE_FIDGET_ACTION(&p, 7, 6.5f));
  EXPECT_EQ(static_cast<const IDLE_FIDGET_ACTION*>(p.current_action)->base_interval, 6.5f);
  p.force_action(INTERCEPT_RUN_ACTION(&p, 200, VECTOR_3D(1, 2, 3), 4.0f, 1));
  const auto* run = static_cast<const INTERCEPT_RUN_ACTION*>(p.current_action);
  EXPECT_EQ(run->kind, INTERCEPT_RUN_ACTION_KIND);
  EXPECT_EQ(run->target, VECTOR_3D(1, 2, 3));
  EXPECT_EQ(run->arrival, 1);
  p.force_action(SET_PIECE_STANCE_ACTION(&p, 675, VECTOR_3D(4, 0, 5)));
  EXPECT_EQ(static_cast<const SET_PIECE_STANCE_ACTION*>(p.current_action)->stance_point, VECTOR_3D(4, 0, 5));
  p.force_action(RUCK_APPROACH_ACTION(&p, 675, VECTOR_3D(1, 0, 1), 3.0f, VECTOR_3D(2, 0, 2)));
  EXPECT_EQ(p.current_action->kind, RUCK_APPROACH_ACTION_KIND);
  EXPECT_EQ(static_cast<const RUCK_APPROACH_ACTION*>(p.current_action)->facing, VECTOR_3D(2, 0, 2));
}

TEST_F(ActionClasses, IdleTimerSentinelsAndCountdown) {
  struct CASE {
    float before;
    float low, high;
    bool fidget_now;
  };
  // The first value starts a fidget and re-arms the timer, the second re-arms it without a fidget,
  // and an ordinary 3.0 just falls by one tick, within 1e-5 for rounding. A re-armed timer lies
  // between the base interval 6.5 and 12.5.
  const CASE cases[] = {{FIDGET_NOW, 6.5f, 12.5f, true}, {FIDGET_REARM, 6.5f, 12.5f, false}, {3.0f, 3.0f - ACTION_TICK - 1e-5f, 3.0f - ACTION_TICK + 1e-5f, false}};
  for (const CASE& c : cases) {
    place(p, ZERO_VECTOR, 0.0f);
    p.idle_timer = c.before;
    p.force_action(IDLE_FIDGET_ACTION(&p, 1, 6.5f));
    p.run_current_action();
    EXPECT_GE(p.idle_timer, c.low) << c.before;
    EXPECT_LE(p.idle_timer, c.high) << c.before;
    const int32_t a = p.anim_state.get_anim();
    // Comparing two truth values also fails the case where a fidget starts although none is due.
    EXPECT_EQ(a >= FIRST_FIDGET_CLIP && a < FIRST_FIDGET_CLIP + FIDGET_CLIP_COUNT, c.fidget_now) << c.before;
  }
}

TEST_F(ActionClasses, FidgetWeightsFallToOneWhileTheHeaviestOtherGainsUpToTwenty) {
  for (int32_t& w : fidget_weights) w = 10;
  fidget_weights[0] = 1;
  fidget_weights[1] = 20;
  fidget_weights[2] = 19;
  // A range of one clip: it is always picked, at the floor it stays, nobody else gains.
  EXPECT_EQ(pick_weighted_fidget(290, 291), 290);
  EXPECT_EQ(fidget_weights[0], 1);
  const int32_t before[3] = {fidget_weights[0], fidget_weights[1], fidget_weights[2]};
  // The upper bound is exclusive, so this picks 290, 291 or 292 at random, and the checks follow
  // the choice: 291 would drop from 20 to 19, while 290 stays at 1. Unless 292 itself is picked,
  // its 19 is the largest weight below 20 and rises to 20.
  const int32_t chosen = pick_weighted_fidget(290, 293);
  EXPECT_EQ(fidget_weights[chosen - 290], std::max(1, before[chosen - 290] - 1));
  if (chosen != 292) {
    EXPECT_EQ(fidget_weights[2], 20) << "the heaviest other clip below 20 gains";
  }
  EXPECT_LE(fidget_weights[1], 20);
  for (int32_t& w : fidget_weights) w = 10;
}

TEST_F(ActionClasses, ACarrierFidgetsOnlyWithTheBallClips) {
  p.flags |= PERSON_CARRIES_BALL;
  int32_t first = 0, last = 0;
  fidget_range(p, first, last);
  EXPECT_EQ(first, 300);
  EXPECT_EQ(last, 302);
  // The pick is random, so many draws are made to catch a clip from outside the ball range.
  for (int i = 0; i < 50; ++i) {
    const int32_t c = pick_weighted_fidget(first, last);
    EXPECT_TRUE(c == 300 || c == 301);
  }
  for (int32_t& w : fidget_weights) w = 10;
}

TEST_F(ActionClasses, ARunnerGivenAFidgetKeepsRunningAtHisClipsEnd) {
  set_running(p, p.speed_class[0]);
  const int32_t cycle = p.anim_state.get_anim();
  for (int i = 0; i < 120; ++i) tick_with(IDLE_FIDGET_ACTION(&p, 1, 6.5f));
  EXPECT_EQ(p.anim_state.get_anim(), cycle);
  // A clip time short of the end after 120 ticks shows that the cycle did not stick on its last
  // frame.
  EXPECT_LT(p.anim_state.get_time(), anim_get_end_time(cycle)) << "the cycle started again at its end";
  EXPECT_GT(p.kinematics.position.z, 3.0f);
}

TEST_F(ActionClasses, DefensiveLineMemberArrivesAndWaitsReadyFacingUpField) {
  p.side = 1;
  place(p, VECTOR_3D(8.0f, 0.0f, -4.0f), 0.0f);
  const VECTOR_3D mark(3.0f, 0.0f, -4.0f);
  // The order is renewed every tick for the whole 5 m run and the wait after it, so arriving must
  // hold while the same order keeps coming.
  for (int i = 0; i < 600; ++i) tick_with(DEFENSIVE_LINE_ACTION(&p, 100, mark, p.speed_class[1]));
  EXPECT_TRUE(p.anim_state.get_anim() == 30 || p.anim_state.get_anim() == 31) << p.anim_state.get_anim();
  EXPECT_NEAR(p.kinematics.position.x, mark.x, 0.5f);
  EXPECT_NEAR(p.kinematics.position.z, mark.z, 0.5f);
  // Velocity along x is the sine of the heading, so a negative heading looks toward -x.
  EXPECT_LT(p.kinematics.heading, 0.0f) << "up-field for side 1";
}

TEST_F(ActionClasses, InterceptRunStaysWhileItsStopPlays) {
  const VECTOR_3D point(0.0f, 0.0f, 12.0f);
  bool held = false;
  for (int i = 0; i < 400; ++i) {
    tick_with(INTERCEPT_RUN_ACTION(&p, 200, point, p.speed_class[2], 1));
    if ((p.motion_flags & MOTION_STOP_PLAYING) != 0) {
      EXPECT_EQ(p.current_action->kind, INTERCEPT_RUN_ACTION_KIND);
      EXPECT_FALSE(p.current_action->is_done());
      held = true;
    }
  }
  // The checks inside the loop run only while the stop plays; without this one the test would pass
  // if no stop ever began.
  EXPECT_TRUE(held);
  EXPECT_NEAR(p.kinematics.position.z, 12.0f, 0.5f);
}

TEST_F(ActionClasses, PlayingAreaBounds) {
  struct CASE {
    VECTOR_3D p;
    bool inside;
  };
  // The limits, 72.5 and 34.5, count as inside. Each outside case breaks a single axis by 0.1, so
  // both limits are tested separately.
  const CASE cases[] = {{{72.5f, 0, 34.5f}, true}, {{72.6f, 0, 0}, false}, {{0, 0, -34.6f}, false}, {{-72.5f, 0, -34.5f}, true}};
  for (const CASE& c : cases) EXPECT_EQ(point_inside_playing_area(c.p), c.inside);
}
