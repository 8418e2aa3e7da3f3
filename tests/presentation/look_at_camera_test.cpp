// The look-at camera: one spring step per tick whose velocity is a displacement, the settle test
// that lets a narrower view pass, the set-ups, the snap and the target that follows the ball.
#include <gtest/gtest.h>

#include "camera_support.h"
#include "presentation/look_at_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

// Each test drives one controller against the global camera_eye, camera_target and camera_fov,
// which the fixture resets first. An init call sets the goals, start opens the view, and each
// update adds the spring's pull less its damping to a velocity, then moves the camera by it.
// is_settled compares those globals with the goals, so a test can push the camera off by writing
// them directly.
constexpr float DEGREE = 0.017453292f;

class LookAtCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    camera_eye = VECTOR_3D(0, 10, -20);
    camera_target = VECTOR_3D(0, 0, 0);
    camera_fov = CAMERA_DEFAULT_FOV;
    // The expected numbers in these tests hold only for this tick length, so it is pinned here.
    camera_tick_seconds = 1.0f / 60.0f;
  }
};

TEST_F(LookAtCamera, OneTickMovesByTheVelocityItGains) {
  LOOK_AT_CONTROLLER look;
  look.init_at(VECTOR_3D(10, 10, -20), VECTOR_3D(0, 0, 0));
  look.start();
  look.update();
  // 1/60 x 0.25 x 10, taken whole: no second dt.
  EXPECT_NEAR(look.eye_velocity.x, 0.041667f, 1e-6f);
  EXPECT_NEAR(camera_eye.x, 0.041667f, 1e-6f);
  EXPECT_EQ(camera_eye.y, 10.0f);
  // This step sees both the smaller gap and the velocity kept from the first: 0.041667 + 0.036632
  // = 0.078299.
  look.update();
  // The next tick adds 1/60 x (0.25 x 9.958333 - 7 x 0.041667) to the velocity.
  EXPECT_NEAR(look.eye_velocity.x, 0.041667f + (0.25f * (10.0f - 0.041667f) - 7.0f * 0.041667f) / 60.0f, 1e-6f);
  // The field of view is held by its own spring: with no gap it does not move.
  EXPECT_EQ(camera_fov, CAMERA_DEFAULT_FOV);
}

TEST_F(LookAtCamera, ANarrowerViewCountsAsSettledAndAWiderOneDoesNot) {
  struct CASE {
    float fov_from_goal;
    float eye_gap;
    float target_gap;
    uint8_t settled;
  };
  const CASE cases[] = {
      {0.0f, 0.0f, 0.0f, 1},         {-10 * DEGREE, 0.0f, 0.0f, 1}, {10 * DEGREE, 0.0f, 0.0f, 0},
      {4.9f * DEGREE, 0.0f, 0.0f, 1}, {0.0f, 0.49f, 0.0f, 1},       {0.0f, 0.51f, 0.0f, 0},
      {0.0f, 0.0f, 0.49f, 1},         {0.0f, 0.0f, 0.51f, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fov_from_goal << " rad, eye " << c.eye_gap << " m, target " << c.target_gap << " m");
    LOOK_AT_CONTROLLER look;
    look.init_view(0, 10, -20, 0, 0, 0, 30 * DEGREE);
    look.snap();
    // The gaps go on after the snap, so each case is off its goals by its own amounts alone.
    camera_fov = 30 * DEGREE + c.fov_from_goal;
    camera_eye.x += c.eye_gap;
    camera_target.z += c.target_gap;
    EXPECT_EQ(look.is_settled(), c.settled);
  }
}

TEST_F(LookAtCamera, StartOpensTo45DegreesAndTheViewThenNarrowsToItsGoal) {
  LOOK_AT_CONTROLLER look;
  look.init_view(0, 10, -20, 0, 0, 0, 30 * DEGREE);
  // 0.2 rad is narrower than the goal of 30 degrees (about 0.52 rad), so the steady fall checked
  // below needs start to widen the view first.
  camera_fov = 0.2f;
  look.start();
  EXPECT_EQ(camera_fov, CAMERA_DEFAULT_FOV);
  float previous = camera_fov;
  for (int i = 0; i < 30; ++i) {
    look.update();
    EXPECT_LT(camera_fov, previous);
    previous = camera_fov;
  }
  for (int i = 0; i < 600; ++i) look.update();
  EXPECT_NEAR(camera_fov, 30 * DEGREE, 0.5f * DEGREE);
  EXPECT_EQ(look.is_settled(), 1);
}

TEST_F(LookAtCamera, SnapPutsTheViewOnItsGoalsWhereItThenStays) {
  LOOK_AT_CONTROLLER look;
  look.init_view(5, 6, 7, 1, 2, 3, 0.5f);
  look.start();
  look.snap();
  EXPECT_EQ(camera_eye, VECTOR_3D(5, 6, 7));
  EXPECT_EQ(camera_target, VECTOR_3D(1, 2, 3));
  EXPECT_EQ(camera_fov, 0.5f);
  for (int i = 0; i < 10; ++i) look.update();
  EXPECT_EQ(camera_eye, VECTOR_3D(5, 6, 7));
  EXPECT_EQ(camera_target, VECTOR_3D(1, 2, 3));
  EXPECT_EQ(camera_fov, 0.5f);
}

TEST_F(LookAtCamera, AFollowingTargetSettlesOnlyOnceTheBallStandsStill) {
  LOOK_AT_CONTROLLER look;
  ball.body.position = VECTOR_3D(0, 0, 0);
  look.init_follow(0, 10, -20);
  EXPECT_EQ(look.follow_focus, 1);
  EXPECT_EQ(look.goal_target, VECTOR_3D(0, 0, 0));
  look.start();
  // Chasing a ball that runs at 6 m/s the target lags by more than the settle distance.
  for (int i = 0; i < 600; ++i) {
    // In a steady chase the pull equals the damping: with the first test's gains of 0.25 and 7,
    // moving 0.1 m a tick takes a lag of 7 x 0.1 / 0.25 = 2.8 m.
    ball.body.position.x += 0.1f;
    look.update();
    // The target starts on the ball and counts as settled until the lag has grown, so the first 60
    // ticks are left out.
    if (i >= 60) {
      ASSERT_EQ(look.is_settled(), 0) << "tick " << i;
    }
  }
  EXPECT_EQ(look.goal_target, ball.body.position);
  for (int i = 0; i < 1200; ++i) look.update();
  EXPECT_EQ(look.is_settled(), 1);
  EXPECT_NEAR(camera_target.x, ball.body.position.x, 0.5f);
}

TEST_F(LookAtCamera, SetViewKeepsTheMotionAndShutdownRestoresTheGains) {
  LOOK_AT_CONTROLLER look;
  look.init_at(VECTOR_3D(10, 10, -20), VECTOR_3D());
  look.start();
  look.update();
  const VECTOR_3D velocity = look.eye_velocity;
  const VECTOR_3D eye(-3, 4, 5);
  const VECTOR_3D target(1, 1, 1);
  // The goals change in mid-motion while the velocity carries on; the last argument sets
  // follow_focus.
  look.set_view(&eye, &target, 0.4f, 1);
  EXPECT_EQ(look.eye_velocity, velocity);
  EXPECT_EQ(look.goal_eye, eye);
  EXPECT_EQ(look.follow_focus, 1);
  // These gains differ from the defaults, so one that shutdown left alone would show in the checks
  // below.
  look.set_gains(VECTOR_3D(1, 1, 1), VECTOR_3D(6, 6, 6), VECTOR_3D(2, 2, 2), VECTOR_3D(3, 3, 3), 4, 9);
  EXPECT_EQ(look.eye_damping, VECTOR_3D(6, 6, 6));
  EXPECT_EQ(look.fov_damping, 9.0f);
  look.shutdown();
  EXPECT_EQ(look.active, 0);
  EXPECT_EQ(look.eye_stiffness, LOOK_AT_CONTROLLER::DEFAULT_STIFFNESS);
  EXPECT_EQ(look.target_damping, LOOK_AT_CONTROLLER::DEFAULT_DAMPING);
  EXPECT_EQ(look.fov_stiffness, 5.0f);
  EXPECT_EQ(look.fov_damping, 50.0f);
}

}  // namespace
