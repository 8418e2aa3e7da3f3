/*
 * Checks the approach that brings a person to a contact point in a set time, in two parts:
 * set_target works out the point to aim for, and steer takes one tick toward it or refuses. A
 * small concrete subclass stands in for a real action, and the tests call both methods directly
 * instead of running the action slot. A refused step must leave the person as he was, except that
 * negative time also clears his steering request.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "action_fixture.h"
#include "actions/timed_approach_action.h"

namespace {

// The two overrides do nothing, so the state changes only through the calls a test makes itself.
struct TEST_APPROACH final : TIMED_APPROACH_ACTION {
  explicit TEST_APPROACH(PERSON* p) : TIMED_APPROACH_ACTION(p, 100, 25) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override {}
};

class TimedApproach : public ActionFixture {};

}  // namespace

TEST_F(TimedApproach, StraightAheadWithoutOffsetTargetsTheContactPoint) {
  TEST_APPROACH a(&p);
  a.set_target(VECTOR_3D(0, 0, 5), ZERO_VECTOR, 1.0f);
  EXPECT_EQ(a.target_point, VECTOR_3D(0, 0, 5));
  EXPECT_EQ(a.approach_vector, ZERO_VECTOR);
}

TEST_F(TimedApproach, TheOffsetTurnsWithTheArrivalHeading) {
  TEST_APPROACH a(&p);
  // The run is along +x, so the offset (0, 0, 0.5) turns into (0.5, 0, 0). It is taken off the
  // contact point: 6 - 0.5 = 5.5.
  a.set_target(VECTOR_3D(6, 0, 0), VECTOR_3D(0, 0, 0.5f), 1.0f);
  EXPECT_NEAR(a.approach_vector.x, 0.5f, 1e-3f) << "arriving along +x";
  EXPECT_NEAR(a.target_point.x, 5.5f, 1e-3f);
}

TEST_F(TimedApproach, StepsFailOrPassAtTheirLimits) {
  struct CASE {
    const char* what;
    float time;
    VECTOR_3D target;
    VECTOR_3D velocity;
    int32_t mode;
    int32_t own_limit;
    bool ok;
  };
  // a = 2 / T^2 (G - p - v T): G = 11 m ahead in 1 s from rest is exactly 22 m/s^2.
  const CASE cases[] = {
      {"negative time", -0.1f, VECTOR_3D(0, 0, 1), ZERO_VECTOR, 0, 0, false},
      {"no time and already there", 0.0f, ZERO_VECTOR, ZERO_VECTOR, 0, 0, false},
      {"acceleration exactly at the limit", 1.0f, VECTOR_3D(0, 0, 11), ZERO_VECTOR, 2, 0, true},
      {"acceleration over the limit", 1.0f, VECTOR_3D(0, 0, 11.01f), ZERO_VECTOR, 2, 0, false},
      {"own limit lower", 1.0f, VECTOR_3D(0, 0, 11), ZERO_VECTOR, 2, 1, false},
      {"sprint caps mode 0", 1.0f, VECTOR_3D(0, 0, 9), VECTOR_3D(0, 0, 9), 0, 0, false},
      {"sprint + 2 for mode 1", 1.0f, VECTOR_3D(0, 0, 9), VECTOR_3D(0, 0, 9), 1, 0, true},
      {"15 m/s for mode 2", 1.0f, VECTOR_3D(0, 0, 14.9f), VECTOR_3D(0, 0, 14.9f), 2, 0, true},
      {"over 15 m/s for mode 2", 1.0f, VECTOR_3D(0, 0, 15.5f), VECTOR_3D(0, 0, 15.5f), 2, 0, false},
  };
  // In the speed cases distance equals velocity times time, so the needed acceleration is 2 * (9 -
  // 9) = 0 and the speed limit alone decides. With a sprint of 8, a speed of 9 fails mode 0 but
  // passes mode 1, whose limit is 10. The own limit of 12 refuses the 22 m/s^2 that mode 2
  // otherwise allows.
  for (const CASE& c : cases) {
    place(p, ZERO_VECTOR, 0.0f);
    p.speed_class[3] = 8.0f;
    p.acceleration_limit = 12.0f;
    p.kinematics.set_velocity(c.velocity);
    p.flags |= PERSON_STEERED;
    p.kinematics.acceleration = VECTOR_3D(1, 0, 1);
    TEST_APPROACH a(&p);
    a.time_left = c.time;
    a.target_point = c.target;
    float out = 99.0f;
    EXPECT_EQ(a.steer(1, out, c.mode, c.own_limit), c.ok) << c.what;
    // The output is the time before the step, and it is written even when the step is refused.
    EXPECT_EQ(out, c.time) << c.what;
    if (c.ok) {
      EXPECT_NEAR(a.time_left, c.time - ACTION_TICK, 1e-6f) << c.what;
      EXPECT_NE(p.flags & PERSON_STEERED, 0u);
    } else if (c.time < 0.0f) {
      EXPECT_EQ(p.flags & (PERSON_STEERED | PERSON_STEERED_TURNING), 0u) << "the request is cleared";
      EXPECT_EQ(p.kinematics.acceleration, ZERO_VECTOR);
    } else {
      EXPECT_EQ(p.kinematics.acceleration, VECTOR_3D(1, 0, 1)) << c.what << ": the person is left as he was";
      EXPECT_EQ(p.kinematics.velocity, c.velocity) << c.what;
    }
  }
}
