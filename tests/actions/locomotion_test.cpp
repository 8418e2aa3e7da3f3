/*
 * Drives one person through starts, runs, turns, arrivals and stops, and checks the clip, motion
 * flags, speed and heading that result. Most tests put him in a known state with place or
 * set_running, then tick him with a run-to action or with nullptr, which lets the stand take over;
 * the rest call the locomotion functions directly. Motion flags and the current clip carry over
 * from tick to tick, so a run has to be offered again each tick to go on. Where an expected value
 * depends on the gait or turn table it is worked out from the loaded rows, while clip numbers are
 * fixed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "action_fixture.h"
#include "actions/locomotion.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "actions/stop_action.h"
#include "animation/anim_table.h"
#include "match_model/animation_seam.h"
#include "animation/gait_table.h"
#include "animation/turn_table.h"

namespace {

class Locomotion : public ActionFixture {};

}  // namespace

TEST(LocomotionAngles, WrapRoundsToTheNearestTurnAndLoopSubtracts) {
  struct CASE {
    float a, wrapped, looped;
  };
  // 13 rad is just over two turns, so both functions must take off 12.566 and leave about 0.434;
  // taking off a single turn would leave 6.717.
  const CASE cases[] = {
      {0.5f, 0.5f, 0.5f},
      {4.0f, 4.0f - 6.2831855f, 4.0f - 6.2831855f},
      {-4.0f, -4.0f + 6.2831855f, -4.0f + 6.2831855f},
      {13.0f, 13.0f - 2.0f * 6.2831855f, 13.0f - 2.0f * 6.2831855f},
  };
  for (const CASE& c : cases) {
    EXPECT_NEAR(wrap_angle(c.a), c.wrapped, 1e-5f) << c.a;
    EXPECT_NEAR(wrap_loop(c.a), c.looped, 1e-5f) << c.a;
  }
}

TEST_F(Locomotion, StandingStartsPickTheirClipByTheTurnAsked) {
  struct CASE {
    float bearing_deg;
    bool ball;
    int32_t clip;
  };
  // The sign of the bearing picks the side, and carrying the ball takes the clip numbered one
  // higher: 60 degrees gives 34 empty-handed and 35 with the ball.
  const CASE cases[] = {{0, false, 32}, {30, false, 32}, {60, false, 34}, {-60, false, 36},
                        {170, false, 38}, {-170, false, 40}, {60, true, 35}, {-170, true, 41}};
  for (const CASE& c : cases) {
    place(p, ZERO_VECTOR, 0.0f);
    // The flag goes on after place, since the carrier test below counts on place to leave him
    // empty-handed.
    if (c.ball) p.flags |= PERSON_CARRIES_BALL;
    const float b = c.bearing_deg * 0.017453292f;
    const VECTOR_3D target = heading_direction(b) * 20.0f;
    tick_with(RUN_TO_ACTION(&p, 100, target, p.speed_class[2], target));
    EXPECT_EQ(p.anim_state.get_anim(), c.clip) << c.bearing_deg;
    EXPECT_NE(p.motion_flags & MOTION_STARTING, 0u);
  }
}

TEST_F(Locomotion, ACarrierAskedForASlowStartAcceleratesWithoutAStartClip) {
  p.flags |= PERSON_CARRIES_BALL;
  for (int i = 0; i < 10; ++i) {
    tick_with(RUN_TO_ACTION(&p, 100, VECTOR_3D(0, 0, 20), p.speed_class[0], VECTOR_3D(0, 0, 30)));
    EXPECT_EQ(p.motion_flags & MOTION_STARTING, 0u);
  }
  EXPECT_GT(p.kinematics.speed, 0.0f);
  EXPECT_EQ(p.anim_state.get_anim(), 3) << "the slowest carrying run cycle";
  place(p, ZERO_VECTOR, 0.0f);
  tick_with(RUN_TO_ACTION(&p, 100, VECTOR_3D(0, 0, 20), p.speed_class[0], VECTOR_3D(0, 0, 30)));
  EXPECT_EQ(p.anim_state.get_anim(), 42) << "empty-handed he walks off";
}

TEST_F(Locomotion, TurnAboutNeedsTenMetresWithArrival) {
  struct CASE {
    float behind;
    bool turns;
  };
  // The two distances lie either side of the ten metres. The facing point is further off in the
  // same direction, so only the distance to the target differs between the cases.
  for (const CASE& c : {CASE{12.0f, true}, CASE{9.0f, false}}) {
    place(p, ZERO_VECTOR, 0.0f);
    set_running(p, p.speed_class[2]);
    tick_with(RUN_TO_ACTION(&p, 100, VECTOR_3D(0, 0, -c.behind), p.speed_class[2], VECTOR_3D(0, 0, -30)));
    EXPECT_EQ((p.motion_flags & MOTION_TURNING_ABOUT) != 0, c.turns) << c.behind;
    if (c.turns) {
      EXPECT_GE(p.anim_state.get_anim(), 43);
      EXPECT_LE(p.anim_state.get_anim(), 50);
    }
  }
}

TEST_F(Locomotion, ARunCycleChangeKeepsTheStridePhase) {
  const GAIT_TABLE_ROW* rows = gait_table.rows[0];
  set_running(p, rows[1].run_speed);
  ASSERT_EQ(p.anim_state.get_anim(), 4);
  const float length4 = anim_get_end_time(4);
  p.anim_state.set_time(0.3f * length4);
  const float new_speed = rows[2].run_speed;
  // The velocity is set to exactly the new row's run speed before the update, which is why the
  // clip's rate must come out as 1.
  p.kinematics.set_velocity(VECTOR_3D(0, 0, new_speed));
  update_run_cycle(p, true);
  ASSERT_EQ(p.anim_state.get_anim(), 6);
  // The stride is 30 percent through the old clip; the difference between the rows' phases shifts
  // it, and the result is wrapped into 0 to 100. With phases of 50 and 10 it would be 30 - 50 + 10
  // = -10, so the new clip would start at 90 percent.
  float q = 30.0f - rows[1].stride_phase + rows[2].stride_phase;
  if (q < 0.0f) q += 100.0f;
  if (q >= 100.0f) q -= 100.0f;
  EXPECT_NEAR(p.anim_state.get_time(), q * anim_get_end_time(6) * 0.01f, 1e-4f);
  EXPECT_NEAR(p.anim_state.rate, 1.0f, 1e-4f);
}

TEST_F(Locomotion, TurnTowardStepsOnlyOutsideItsDeadBand) {
  // r is the turn made in one tick. A difference of up to and including 2r is left alone; at 2.5r
  // he turns by one r, which leaves 1.5r still to go.
  const float r = (p.attributes.agility + 2.0f) * ACTION_TICK;
  struct CASE {
    float wanted;
    float heading_after;
  };
  const CASE cases[] = {{1.5f * r, 0.0f}, {2.0f * r, 0.0f}, {2.5f * r, r}, {-2.5f * r, -r}, {-1.5f * r, 0.0f}};
  for (const CASE& c : cases) {
    p.kinematics.heading = 0.0f;
    turn_toward(p, c.wanted);
    EXPECT_NEAR(p.kinematics.heading, c.heading_after, 1e-6f) << c.wanted / r;
  }
}

// A zero velocity has no direction to take a heading from, so both calls must leave the 1 rad he
// already has.
TEST_F(Locomotion, AStandstillKeepsItsHeadingUnderTheRunForce) {
  p.kinematics.heading = 1.0f;
  apply_run_force(p, 0.0f, 1.0f);
  EXPECT_EQ(p.kinematics.speed, 0.0f);
  EXPECT_FLOAT_EQ(p.kinematics.heading, 1.0f);
  accelerate(p, ZERO_VECTOR);
  EXPECT_FLOAT_EQ(p.kinematics.heading, 1.0f);
}

TEST_F(Locomotion, ANewTargetClearsTheArrivalBits) {
  // The low eleven bits are set except the animated ones, so a bit that is wrongly cleared shows
  // up. Keeping them for an unchanged point matters to a run renewed each tick, such as the one
  // below that waits for both arrival bits to stand together.
  p.motion_flags = 0x7ff & ~MOTION_ANIMATED_MASK;
  set_motion_target(p, p.move_target);
  EXPECT_EQ(p.motion_flags, 0x7ffu & ~MOTION_ANIMATED_MASK) << "the same point changes nothing";
  set_motion_target(p, VECTOR_3D(1, 0, 0));
  EXPECT_EQ(p.motion_flags & (0x2u | 0x4u | MOTION_ARRIVED | MOTION_FACING_DONE), 0u);
}

TEST_F(Locomotion, ArrivalWithinHalfAMetreTurnsOnTheSpotOnlyForBigEnoughTurns) {
  // Half the clip's yaw is the break-even point: if only 0.4 of it is wanted, playing the clip
  // would leave an error of 0.6, more than not turning at all.
  const float half = 0.5f * turn_table.entries[0][0].yaw;
  struct CASE {
    float facing;
    bool turns;
  };
  for (const CASE& c : {CASE{half + 0.01f, true}, CASE{half - 0.01f, false}}) {
    place(p, ZERO_VECTOR, 0.0f);
    // The target is about 0.14 m away, inside the half metre, so he arrives on the first tick and
    // only the facing is left to decide.
    tick_with(RUN_TO_ACTION(&p, 100, VECTOR_3D(0.1f, 0, 0.1f), 5.0f, heading_direction(c.facing) * 10.0f));
    EXPECT_NE(p.motion_flags & MOTION_ARRIVED, 0u);
    EXPECT_EQ((p.motion_flags & MOTION_TURN_ON_SPOT) != 0, c.turns);
    EXPECT_EQ((p.motion_flags & MOTION_FACING_DONE) != 0, !c.turns);
  }
}

TEST_F(Locomotion, RenewedRunToEndsOnTheTargetFacingTheFacingPoint) {
  const VECTOR_3D target(6.0f, 0.0f, 8.0f);
  const VECTOR_3D facing(6.0f, 0.0f, 20.0f);
  bool ran = false;
  int i = 0;
  // Both bits must be set in the same tick, since he may reach the target before he has finished
  // turning. The target is 10 m off, and the facing point lies straight along z from it, hence the
  // final heading of 0.
  for (; i < 600 && (p.motion_flags & (MOTION_ARRIVED | MOTION_FACING_DONE)) != (MOTION_ARRIVED | MOTION_FACING_DONE);
       ++i) {
    tick_with(RUN_TO_ACTION(&p, 100, target, p.speed_class[2], facing));
    if (p.anim_state.get_anim() >= 2 && p.anim_state.get_anim() <= 9) ran = true;
  }
  EXPECT_LT(i, 600);
  EXPECT_TRUE(ran);
  EXPECT_NEAR(p.kinematics.position.x, 6.0f, 0.5f);
  EXPECT_NEAR(p.kinematics.position.z, 8.0f, 0.5f);
  EXPECT_LT(std::fabs(angle_difference(p.kinematics.heading, 0.0f)), 0.5f * turn_table.entries[0][0].yaw);
}

TEST_F(Locomotion, WithoutRenewalTheStandStopsARunnerWithHisGaitsStop) {
  set_running(p, p.speed_class[2]);
  tick_with(nullptr);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.anim_state.get_anim(), 14) << "straight stop of the run row";
  EXPECT_NE(p.motion_flags & MOTION_STOP_PLAYING, 0u);
  // The stop clip needs time to play out; only then must he be still, back in the stance and rid
  // of the stop flag.
  for (int i = 0; i < 120; ++i) tick_with(nullptr);
  EXPECT_EQ(p.kinematics.speed, 0.0f);
  EXPECT_EQ(p.anim_state.get_anim(), STANCE_EMPTY_HANDED);
  EXPECT_EQ(p.motion_flags & MOTION_STOP_PLAYING, 0u);
}

TEST_F(Locomotion, AStopGivenToAStandingPersonDoesNothing) {
  // Clip 30 serves as a marker: had the stop started a clip of its own, the number would have
  // changed. The action is run directly, without the rest of the tick, so nothing else gets a
  // chance to replace it.
  p.set_animation(30, 0.0f, 0, 1);
  p.force_action(STOP_ACTION(&p, 1000));
  p.run_current_action();
  EXPECT_EQ(p.anim_state.get_anim(), 30);
  EXPECT_EQ(p.motion_flags & MOTION_STOP_PLAYING, 0u);
}
