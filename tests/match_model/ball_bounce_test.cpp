// What the flying ball does at the ground, the posts, the crossbars and the stadium walls, and the
// live test for a ball passing over the bar.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "match_model/ball.h"

namespace {

// Ground normal passed to bounce: straight up, so a flat drop reflects along y alone.
const VECTOR_3D UP{0.0f, 1.0f, 0.0f};

// The tests share one global ball, so it is renewed before and after each of them. The recorder is
// taken off before the last renewal.
class BallBounce : public ::testing::Test {
 protected:
  void SetUp() override {
    renew_ball();
    record_ball_services();
  }
  void TearDown() override {
    stop_recording_ball_services();
    renew_ball();
  }
};

// Free flight under gravity is the default here. Tests that need a straight path overwrite the
// acceleration afterwards, and the spin and orientation stay as a new BALL_BODY has them.
BALL_BODY body_at(const VECTOR_3D& position, const VECTOR_3D& velocity) {
  BALL_BODY body;
  body.position = position;
  body.velocity = velocity;
  body.acceleration = VECTOR_3D(0.0f, -GRAVITY, 0.0f);
  return body;
}

float horizontal(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float length(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The new body's orientation counts as flat: 5 m/s down comes back as 2.5 m/s up, with nothing
// thrown sideways.
TEST_F(BallBounce, AFlatDropComesBackAtHalfSpeedStraightUp) {
  BALL_BODY body = body_at(VECTOR_3D(0.0f, 0.1f, 0.0f), VECTOR_3D(0.0f, -5.0f, 0.0f));
  ball.bounce(body, UP);
  EXPECT_NEAR(body.velocity.x, 0.0f, 1e-6f);
  EXPECT_NEAR(body.velocity.y, 2.5f, 1e-5f);
  EXPECT_NEAR(body.velocity.z, 0.0f, 1e-6f);
}

TEST_F(BallBounce, ANearlyEndOnLandingLeansAwayFromTheLowerEndAndGainsSpin) {
  BALL_BODY body = body_at(VECTOR_3D(0.0f, 0.1f, 0.0f), VECTOR_3D(0.0f, -5.0f, 0.0f));
  // Long axis 60 degrees up from +x: the lower end points toward -x.
  const float a = 1.0471976f;
  // With a = 60 degrees the first column is (0.5, 0.866, 0), which is where the x axis ends up.
  body.orientation.set(std::cos(a), -std::sin(a), 0.0f, std::sin(a), std::cos(a), 0.0f, 0.0f, 0.0f, 1.0f);
  ball.bounce(body, UP);
  // The lower end strikes on the -x side, so the ball is thrown toward +x. Its whole speed must
  // stay below the 2.5 m/s that the flat drop returns.
  EXPECT_GT(body.velocity.x, 0.1f);
  EXPECT_GT(body.velocity.y, 0.0f);
  EXPECT_LT(length(body.velocity), 2.5f);
  EXPECT_GT(body.spin_rate, 0.0f);
  EXPECT_NEAR(length(body.spin_axis), 1.0f, 1e-5f);
  // An axis and its opposite describe the same line, so the bounce must give the one whose x is
  // not negative.
  EXPECT_GE(body.spin_axis.x, 0.0f);
}

TEST_F(BallBounce, ASlowArrivalSettlesAndASpinningOneHops) {
  struct CASE {
    float spin;
    float rise;
    float spin_after;
  };
  // Both rows arrive at (1, -0.2, 0.5), a speed of sqrt(1.29), about 1.136. Without spin the ball
  // stays down and is left with half that speed as its spin, about 0.568. With a spin of 10 it
  // hops at 2 and keeps 3.5.
  const CASE cases[] = {{0.0f, 0.0f, 0.5f * std::sqrt(1.0f + 0.04f + 0.25f)}, {10.0f, 2.0f, 3.5f}};
  for (const CASE& c : cases) {
    BALL_BODY body = body_at(VECTOR_3D(3.0f, 0.1f, 0.0f), VECTOR_3D(1.0f, -0.2f, 0.5f));
    body.set_spin_rate(c.spin);
    ball.resolve_ground_contact(body);
    // The ground takes three tenths of the horizontal speed in both rows: 1 becomes 0.7 and 0.5
    // becomes 0.35.
    EXPECT_NEAR(body.velocity.x, 0.7f, 1e-6f) << c.spin;
    EXPECT_NEAR(body.velocity.y, c.rise, 1e-5f) << c.spin;
    EXPECT_NEAR(body.velocity.z, 0.35f, 1e-6f) << c.spin;
    EXPECT_NEAR(body.spin_rate, c.spin_after, 1e-5f) << c.spin;
    EXPECT_EQ(body.position.y, BALL_GROUND_HEIGHT);
  }
}

TEST_F(BallBounce, TheSettlingRollTurnsAboutTheLongAxisEvenFromTheOppositeAxis) {
  BALL_BODY body = body_at(VECTOR_3D(0.0f, 0.1f, 0.0f), VECTOR_3D(0.5f, -0.1f, 0.0f));
  // The starting axis is exactly opposite to the expected +x. Blending two opposite axes, or
  // taking their cross product, can give a zero vector, so this is the case in which a turn
  // between them could fail.
  body.set_spin(VECTOR_3D(-1.0f, 0.0f, 0.0f), 0.0f);
  BALL::settle_on_ground(body);
  EXPECT_EQ(body.spin_axis, VECTOR_3D(1.0f, 0.0f, 0.0f));
}

TEST_F(BallBounce, PostPadDeflectsAtAThirdOfTheSpeedAndTheBarePostAbovePasses) {
  // 0.3 m wide of the post at (50, 2.8): at 1 m the pad reaches it, at 2.5 m the bare post does not.
  BALL_BODY low = body_at(VECTOR_3D(45.0f, 1.0f + 0.5f * GRAVITY * 0.0625f, 2.5f), VECTOR_3D(20.0f, 0.0f, 0.0f));
  float horizon = 0.5f;
  ASSERT_EQ(ball.predict_next_event(low, horizon), FLIGHT_EVENT_GOAL_FRAME);
  const GOAL_FRAME_HIT& hit = last_goal_frame_hit();
  EXPECT_NEAR(std::hypot(hit.point.x - 50.0f, hit.point.z - 2.8f), POST_PAD_REACH, 0.01f);
  // The call replaced horizon with the time of the contact, so the falling speed at that moment
  // follows from it.
  const float vy_at_contact = -GRAVITY * horizon;
  const float speed_at_contact = std::sqrt(400.0f + vy_at_contact * vy_at_contact);
  // The horizontal speed left is 0.35 of the whole contact speed, the fall included, while the
  // vertical speed is scaled on its own. With a fall of about 2.4 m/s the result is near 7.05, not
  // the 7.00 that 20 m/s alone would give.
  EXPECT_NEAR(horizontal(low.velocity), 0.35f * speed_at_contact, 1e-3f);
  EXPECT_NEAR(low.velocity.y, 0.35f * vy_at_contact, 1e-3f);
  EXPECT_LT(low.velocity.x, 0.0f);

  BALL_BODY high = body_at(VECTOR_3D(45.0f, 2.5f + 0.5f * GRAVITY * 0.0625f, 2.5f), VECTOR_3D(20.0f, 0.0f, 0.0f));
  // The earlier hit shortened horizon, so the full step has to be restored before the next call.
  horizon = 0.5f;
  EXPECT_EQ(ball.predict_next_event(high, horizon), FLIGHT_EVENT_NONE);
  EXPECT_EQ(high.velocity.x, 20.0f);
}

TEST_F(BallBounce, APostBeyondTheStepIsNotMet) {
  BALL_BODY body = body_at(VECTOR_3D(40.0f, 1.0f, 2.8f), VECTOR_3D(10.0f, 0.0f, 0.0f));
  body.acceleration = ZERO_VECTOR;
  // In 0.1 s the ball gets from x 40 to 41, far short of the post at 50. With no event the body is
  // moved to the end of the step and horizon keeps its value.
  float horizon = 0.1f;
  EXPECT_EQ(ball.predict_next_event(body, horizon), FLIGHT_EVENT_NONE);
  EXPECT_NEAR(body.position.x, 41.0f, 1e-4f);
  EXPECT_EQ(horizon, 0.1f);
}

TEST_F(BallBounce, TheCrossbarStopsABallJustOverItButNotOneWellOver) {
  // Crossing the line at 3.1 m the ball meets the bar; at 3.3 m it passes over.
  BALL_BODY low = body_at(VECTOR_3D(45.0f, 3.1f, 0.5f), VECTOR_3D(20.0f, 0.0f, 1.0f));
  low.acceleration = ZERO_VECTOR;
  float horizon = 0.5f;
  ASSERT_EQ(ball.predict_next_event(low, horizon), FLIGHT_EVENT_GOAL_FRAME);
  const GOAL_FRAME_HIT& hit = last_goal_frame_hit();
  EXPECT_NE(hit.normal.y, 0.0f);
  EXPECT_LT(low.velocity.x, 0.0f);
  // The speed along the bar drops from 1 to 0.75. The part across the bar is rebuilt from the
  // whole speed: 0.75 times sqrt(400 + 1), about 15.02.
  EXPECT_NEAR(low.velocity.z, 0.75f, 1e-5f);
  EXPECT_NEAR(length(VECTOR_3D(low.velocity.x, low.velocity.y, 0.0f)), 0.75f * std::sqrt(401.0f), 1e-3f);

  BALL_BODY high = body_at(VECTOR_3D(45.0f, 3.3f, 0.5f), VECTOR_3D(20.0f, 0.0f, 1.0f));
  high.acceleration = ZERO_VECTOR;
  horizon = 0.5f;
  EXPECT_EQ(ball.predict_next_event(high, horizon), FLIGHT_EVENT_NONE);
}

TEST_F(BallBounce, ABallGoingOverTheBarBetweenThePostsIsSeen) {
  struct CASE {
    VECTOR_3D from;
    VECTOR_3D velocity;
    bool seen;
  };
  const CASE cases[] = {
      {{49.0f, 3.3f, 0.0f}, {10.0f, 0.0f, 0.0f}, true},     // over the bar
      {{-49.0f, 3.3f, 1.0f}, {-10.0f, 0.0f, 0.0f}, true},   // over the other bar
      {{49.0f, 3.1f, 0.0f}, {10.0f, 0.0f, 0.0f}, false},    // too low to be seen over
      {{49.0f, 4.0f, 2.75f}, {10.0f, 0.0f, 0.0f}, false},   // outside the posts less 0.1 m
      {{51.0f, 4.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, false},   // coming back into the field
  };
  for (const CASE& c : cases) {
    // The over-the-bar state outlasts the step that sets it, so without a new ball a case that was
    // seen would leak into the next one.
    renew_ball();
    BALL_BODY live = body_at(c.from, c.velocity);
    live.acceleration = ZERO_VECTOR;
    // A step of 0.2 s at 10 m/s covers 2 m, so a ball starting 1 m short of the line ends 1 m
    // beyond it. Being seen must not change the movement.
    ball.step_live(live, 0.2f);
    EXPECT_EQ(ball.has_state(BALL_OVER_BAR), c.seen) << c.from.x << " " << c.from.y;
    EXPECT_NEAR(live.position.x, c.from.x + 2.0f * c.velocity.x / 10.0f, 1e-4f);
  }
}

TEST_F(BallBounce, TheStadiumWallsSendTheBallBackAtFullSpeed) {
  BALL_BODY body = body_at(VECTOR_3D(88.0f, 5.0f, 0.0f), VECTOR_3D(20.0f, 0.0f, 0.0f));
  float horizon = 0.35f;
  ASSERT_EQ(ball.predict_next_event(body, horizon), FLIGHT_EVENT_WALL);
  // From x 88 at 20 m/s the wall is 0.1 s away. The body stops there with its velocity turned
  // round, and the other 0.25 s of the step is left to the caller.
  EXPECT_NEAR(horizon, 0.1f, 1e-5f);
  EXPECT_NEAR(body.position.x, WALL_X, 1e-4f);
  EXPECT_EQ(body.velocity.x, -20.0f);

  BALL_BODY side = body_at(VECTOR_3D(0.0f, 5.0f, -73.0f), VECTOR_3D(0.0f, 0.0f, -15.0f));
  horizon = 0.5f;
  ASSERT_EQ(ball.predict_next_event(side, horizon), FLIGHT_EVENT_WALL);
  EXPECT_EQ(side.velocity.z, 15.0f);
}

TEST_F(BallBounce, ABallAtRestMeetsNothing) {
  // At 0.05 m/s on the ground the ball counts as resting. Otherwise the horizon of 5 s would carry
  // it 0.25 m along.
  BALL_BODY body = body_at(VECTOR_3D(10.0f, 0.1f, 5.0f), VECTOR_3D(0.05f, 0.0f, 0.0f));
  const BALL_BODY before = body;
  float horizon = 5.0f;
  EXPECT_EQ(ball.predict_next_event(body, horizon), FLIGHT_EVENT_NONE);
  EXPECT_EQ(body.position, before.position);
  EXPECT_EQ(body.velocity, before.velocity);
}

TEST_F(BallBounce, PathsThatCannotMeetTheFrameReportNoHit) {
  // Moving only across the pitch on a post's line, and a step that does not move in x-y.
  BALL_BODY across = body_at(VECTOR_3D(50.0f, 1.0f, 1.0f), VECTOR_3D(0.0f, 0.0f, 5.0f));
  across.acceleration = ZERO_VECTOR;
  // With no speed along x, solving for the moment the ball reaches the post's line would mean
  // dividing by zero. The answer has to be a plain miss.
  EXPECT_FALSE(ball.hit_post(across, 50.0f, 2.8f));
  BALL_BODY still = body_at(VECTOR_3D(50.0f, 3.0f, 0.0f), ZERO_VECTOR);
  still.acceleration = ZERO_VECTOR;
  EXPECT_FALSE(ball.hit_post(still, 50.0f, 2.8f));
  // The end of the step differs from its start in z alone, so the x-y segment tested against the
  // bar has no length.
  BALL_BODY end = across;
  end.position.z += 0.5f;
  EXPECT_FALSE(ball.hit_crossbar(across, end, 0.1f, 50.0f));
  float horizon = 0.1f;
  ball.predict_next_event(across, horizon);
  // A division by zero inside the prediction would show here as an infinite or undefined position
  // or velocity.
  EXPECT_TRUE(std::isfinite(across.position.x) && std::isfinite(across.velocity.z));
}

}  // namespace
