/*
 * Checks the motion records a step at a time: the general kinematic state, the push body that uses
 * the same type, and the ball's body with its spin. The tests set fields directly, run a step of a
 * chosen length and compare the outcome with values worked out by hand. Several of those values
 * depend on the order inside a step, since a position or heading may use a rate from before it is
 * changed.
 */
#include "match_model/motion_records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float length3(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(KinematicState, NewStateFacesAlongXAndTurnsToTravelAtRest) {
  KINEMATIC_STATE k;
  EXPECT_FLOAT_EQ(k.heading, 1.5707964f);
  EXPECT_EQ(k.speed, 0.0f);
  // Heading is recomputed even without travel, so a planar step does not preserve the facing of a
  // body at rest.
  k.step_planar(0.02f);
  EXPECT_EQ(k.heading, 0.0f);  // atan2(0, 0)
}

TEST(KinematicState, SetVelocityKeepsHorizontalSpeed) {
  KINEMATIC_STATE k;
  // The horizontal part is sqrt(3 * 3 + 4 * 4) = 5; counting the height as well would give about
  // 6.4. The call hands back its argument, not the stored copy.
  const VECTOR_3D v(3, 4, 4);
  EXPECT_EQ(&k.set_velocity(v), &v);
  EXPECT_EQ(k.speed, 5.0f);
  EXPECT_EQ(k.velocity, v);
}

TEST(KinematicState, PlanarStepLeavesHeightAndFollowsTravel) {
  KINEMATIC_STATE k;
  k.position = VECTOR_3D(1, 2, 3);
  k.velocity = VECTOR_3D(-2, 7, 0);
  k.acceleration = VECTOR_3D(0, -9.8f, 2);
  // Half a second gives x = 1 - 2 * 0.5 = 0 and z = 3 + 0.5 * 2 * 0.25 = 3.25. Speed and heading
  // come from the velocity after the step, (-2, 1) on the ground.
  k.step_planar(0.5f);
  EXPECT_FLOAT_EQ(k.position.x, 0.0f);
  EXPECT_EQ(k.position.y, 2.0f);
  EXPECT_FLOAT_EQ(k.position.z, 3.25f);
  EXPECT_EQ(k.velocity.y, 7.0f);
  EXPECT_FLOAT_EQ(k.velocity.z, 1.0f);
  EXPECT_FLOAT_EQ(k.speed, std::sqrt(5.0f));
  EXPECT_FLOAT_EQ(k.heading, std::atan2(-2.0f, 1.0f));
}

TEST(KinematicState, TurningStepWithoutTurnIsAFullStep) {
  KINEMATIC_STATE plain;
  plain.velocity = VECTOR_3D(1, 2, 3);
  plain.acceleration = VECTOR_3D(0, -9.812f, 0);
  KINEMATIC_STATE turning = plain;
  plain.integrate(0.1f);
  turning.step_turning(0.1f);
  EXPECT_EQ(turning.position, plain.position);
  EXPECT_EQ(turning.velocity, plain.velocity);
  EXPECT_FLOAT_EQ(turning.position.y, 0.2f - 0.04906f);

  KINEMATIC_STATE turned;
  turned.velocity = VECTOR_3D(0, 0, 2);
  turned.speed = 2;
  turned.turn_rate = 3.14159265f;  // a half turn in one second
  const float heading = turned.heading;
  // Half a second at this rate is a quarter turn, which swings the velocity from +z to +x at the
  // same length. The heading stays, so facing and travel may differ after this step.
  turned.step_turning(0.5f);
  EXPECT_NEAR(turned.velocity.x, 2.0f, 1e-5f);
  EXPECT_NEAR(turned.velocity.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(turned.speed, 2.0f);
  EXPECT_EQ(turned.heading, heading);
}

TEST(KinematicState, ClearMotionKeepsHeadingTurnAndSpeed) {
  KINEMATIC_STATE k;
  k.position = VECTOR_3D(1, 1, 1);
  k.set_velocity(VECTOR_3D(3, 0, 4));
  k.turn_rate = 0.2f;
  // Speed stays at 5 beside a zero velocity; the two disagree until set_velocity or a planar step
  // refreshes the speed.
  k.clear_motion();
  EXPECT_EQ(k.position, ZERO_VECTOR);
  EXPECT_EQ(k.velocity, ZERO_VECTOR);
  EXPECT_EQ(k.turn_rate, 0.2f);
  EXPECT_EQ(k.speed, 5.0f);
}

struct PUSH_CASE {
  int32_t count;
  float cap;
};

TEST(KinematicState, PushBodySpeedCapByMembers) {
  // The caps fit sqrt(0.2 * (16 - count)) + 0.5 with the count held to 0..16: 11 members give 1 +
  // 0.5 = 1.5, 40 counts as 16 and -3 as 0.
  const PUSH_CASE cases[] = {{16, 0.5f}, {0, std::sqrt(3.2f) + 0.5f}, {11, 1.5f},
                             {40, 0.5f}, {-3, std::sqrt(3.2f) + 0.5f}};
  for (const PUSH_CASE& c : cases) {
    KINEMATIC_STATE body;
    const float start_heading = 0.0f;
    body.init_push_body(VECTOR_3D(5, 0, 5), start_heading);
    // Eight seconds of steady push, long enough for the speed to settle at its cap.
    for (int tick = 0; tick < 400; ++tick) body.step_push_body(10.0f, 0.0f, c.count, 0.02f);
    EXPECT_NEAR(length3(body.velocity), c.cap, 1e-4f) << "members " << c.count;
    EXPECT_EQ(body.speed, 0.0f);  // the push body's speed is not kept
  }
  EXPECT_NEAR(std::sqrt(3.2f) + 0.5f, 2.289f, 1e-3f);
}

TEST(KinematicState, PushBodyTurnRateIsHeldWithinLimit) {
  KINEMATIC_STATE body;
  body.init_push_body(ZERO_VECTOR, 0.0f);
  body.turn_rate = -0.5f;
  // The rate decays before it is limited: -0.5 becomes -0.47 and is then held at -0.3, where the
  // other order would end at -0.282. The heading still moves by the full -0.5 in this tick.
  body.step_push_body(0.0f, 0.0f, 8, 0.02f);
  EXPECT_EQ(body.turn_rate, -0.3f);
  body.turn_rate = 0.1f;
  body.step_push_body(0.0f, 0.0f, 8, 0.02f);
  EXPECT_FLOAT_EQ(body.turn_rate, 0.1f * (1 - 0.06f));
  // Heading moves by the turn before the rate decays.
  EXPECT_FLOAT_EQ(body.heading, 0.02f * -0.5f + 0.02f * 0.1f);
}

TEST(KinematicState, ClearSecondWordZeroesOnlyThatWord) {
  uint32_t record[3] = {1, 2, 3};
  // The outer words keep 1 and 3, which catches a write that is too wide or misplaced.
  clear_second_word(record);
  EXPECT_EQ(record[0], 1u);
  EXPECT_EQ(record[1], 0u);
  EXPECT_EQ(record[2], 3u);
}

TEST(BallBody, NewBodyAndSpinCopy) {
  BALL_BODY body;
  EXPECT_EQ(body.spin_axis, VECTOR_3D(0, 1, 0));
  // Indices 0, 4 and 8 are the diagonal, so a new body has the identity orientation.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(body.orientation.m[i], (i % 4 == 0) ? 1.0f : 0.0f);
  body.position = VECTOR_3D(1, 2, 3);
  body.velocity = VECTOR_3D(4, 5, 6);
  body.orientation.set_rotation_y(0.4f);
  body.set_spin(VECTOR_3D(1, 0, 0), 0.3f);
  body.set_spin_rate(12);
  const BALL_BODY spin = BALL_BODY::copy_spin_only(body);
  EXPECT_EQ(spin.position, ZERO_VECTOR);
  EXPECT_EQ(spin.velocity, ZERO_VECTOR);
  EXPECT_EQ(spin.spin_axis, VECTOR_3D(1, 0, 0));
  EXPECT_EQ(spin.spin_angle, 0.3f);
  EXPECT_EQ(spin.get_spin_rate(), 12.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(spin.orientation.m[i], body.orientation.m[i]);
}

struct REST_CASE {
  VECTOR_3D position;
  VECTOR_3D velocity;
  bool at_rest;
};

TEST(BallBody, StepsOnlyWhenMoving) {
  const REST_CASE cases[] = {
      {{0, 0.1f, 0}, {0.05f, 0, 0}, true},
      {{0, 0.1f, 0}, {0.2f, 0, 0}, false},
      {{0, 0.1f, 0}, {0, 0, -0.11f}, false},
      {{0, 0.11f, 0}, {0, 0, 0}, false},
      {{0, 0.0f, 0}, {0.1f, 5, 0.1f}, true},  // vertical speed is not looked at
  };
  // Height and each horizontal component are held to 0.1 separately: the last row's horizontal
  // speed is about 0.141 in all, yet it rests. The sign does not matter, as -0.11 counts as
  // moving.
  for (const REST_CASE& c : cases) {
    BALL_BODY body;
    body.position = c.position;
    body.velocity = c.velocity;
    body.acceleration = VECTOR_3D(0, -9.812f, 0);
    body.set_spin_rate(10);
    EXPECT_EQ(body.is_at_rest(), c.at_rest);
    body.step_unless_resting(0.01f);
    if (c.at_rest) {
      EXPECT_EQ(body.position, c.position);
      EXPECT_EQ(body.spin_angle, 0.0f);
    } else {
      EXPECT_NE(body.position, c.position);
      // Spin rate 10 over 0.01 s turns the ball by 0.1; a resting ball's spin stands still too.
      EXPECT_FLOAT_EQ(body.spin_angle, 0.1f);
    }
  }
}

TEST(BallBody, StepBelowGroundStopsAtGroundKeepingVelocity) {
  BALL_BODY body;
  body.position = VECTOR_3D(3, 0.2f, 1);
  body.velocity = VECTOR_3D(1, -30, 0);
  // The free path would end at 0.2 - 3 = -2.8, so the height is held at 0. The downward velocity
  // survives, which leaves any bounce to the caller.
  body.step_unless_resting(0.1f);
  EXPECT_EQ(body.position.y, 0.0f);
  EXPECT_FLOAT_EQ(body.position.x, 3.1f);
  EXPECT_EQ(body.velocity, VECTOR_3D(1, -30, 0));
}

TEST(BallBody, SpunOrientationIsOrientationTimesSpin) {
  BALL_BODY body;
  body.orientation.set_rotation_y(0.8f);
  body.set_spin(VECTOR_3D(0.6f, 0, 0.8f), 0.0f);
  MATRIX_3x3 out;
  body.get_spun_orientation(out);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(out.m[i], body.orientation.m[i], 1e-7f);

  // Spinning about y adds to a rotation about y.
  body.set_spin(VECTOR_3D(0, 1, 0), 0.5f);
  body.get_spun_orientation(out);
  MATRIX_3x3 expected;
  expected.set_rotation_y(1.3f);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(out.m[i], expected.m[i], 1e-6f);

  // The product is orientation x R, not R x orientation: a body vector turns by R first.
  body.orientation.set_rotation_y(1.5707964f);
  body.set_spin(VECTOR_3D(1, 0, 0), 1.5707964f);
  body.get_spun_orientation(out);
  // In the other order the y turn would leave this vector alone and R would end it on +z, so the
  // result tells the two products apart.
  VECTOR_3D v(0, 1, 0);
  v.transform_by(out);  // R takes y to z, then the y turn takes z to x
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

}  // namespace
