// The side-on user cameras: the high camera on its line beyond the -z touchline, the low and
// medium ones 25 m from the ball with their limits and the lead ahead of the carrier, and the
// field of view that frames the nearest players, stays a number and keeps to 20-45 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_support.h"
#include "presentation/side_on_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

constexpr float DEGREE = 0.017453292f;

class SideOnCamera : public CameraPitch {
 protected:
  // The director with the side-on mode saved and current.
  SIDE_ON_CONTROLLER& run_mode(int32_t mode) {
    start_cameras(CAMERA_MODE_INTRO, mode);
    return_to_user_camera();
    EXPECT_EQ(current_camera_mode, mode);
    return *static_cast<SIDE_ON_CONTROLLER*>(camera_modes[mode]);
  }
};

TEST_F(SideOnCamera, TheHighCameraRunsAlongItsLineAbreastOfTheBall) {
  ball.body.position = VECTOR_3D(30, 0, 0);
  run_mode(CAMERA_MODE_SIDE_ON_HIGH);
  tick(600);
  expect_near(camera_eye, VECTOR_3D(30, 35, -54.5f), 0.01f);
  expect_near(camera_target, VECTOR_3D(30, 0, 0), 0.01f);
  EXPECT_GE(camera_fov, 20 * DEGREE - 1e-6f);
  EXPECT_LE(camera_fov, 45 * DEGREE + 1e-6f);
}

TEST_F(SideOnCamera, TheLowAndMediumCamerasKeepTheirLimits) {
  struct CASE {
    const char* name;
    int32_t mode;
    VECTOR_3D ball_at;
    VECTOR_3D settled_eye;
  };
  const CASE cases[] = {
      {"low, 25 m from the ball", CAMERA_MODE_SIDE_ON_LOW, VECTOR_3D(10, 0, 5), VECTOR_3D(10, 10, -20)},
      {"low, the ball near the -z touchline", CAMERA_MODE_SIDE_ON_LOW, VECTOR_3D(0, 0, -30), VECTOR_3D(0, 10, -54.5f)},
      {"medium, the ball beyond x = 45", CAMERA_MODE_SIDE_ON_MEDIUM, VECTOR_3D(60, 0, 0), VECTOR_3D(45, 25, -25)},
      {"medium, the ball beyond x = -45", CAMERA_MODE_SIDE_ON_MEDIUM, VECTOR_3D(-70, 0, 10), VECTOR_3D(-45, 25, -15)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ball.body.position = c.ball_at;
    run_mode(c.mode);
    for (int i = 0; i < 900; ++i) {
      update_camera();
      ASSERT_LE(camera_eye.z, 54.5f);
      ASSERT_GE(camera_eye.z, -54.5f);
      ASSERT_LE(std::fabs(camera_eye.x), 45.0f);
      ASSERT_LE(camera_target.y, camera_eye.y - 5.0f + 1e-4f);
    }
    expect_near(camera_eye, c.settled_eye, 0.05f);
    EXPECT_NEAR(camera_fov, 45 * DEGREE, 1e-5f);
    stop_cameras();
  }
}

TEST_F(SideOnCamera, TheTargetLeadsTheCarrierTowardWhereHeAttacks) {
  ball.body.position = VECTOR_3D(0, 1, 0);
  for (int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    ball.holder = &teams[side].players[9];
    run_mode(CAMERA_MODE_SIDE_ON_MEDIUM);
    tick(900);
    EXPECT_NEAR(camera_target.x, side == 0 ? 5.0f : -5.0f, 0.05f);
    // Drawn to the ball's height but held 5 m below the eye.
    EXPECT_NEAR(camera_target.y, std::fmin(1.0f, camera_eye.y - 5.0f), 0.05f);
    stop_cameras();
  }
}

TEST_F(SideOnCamera, TheHighCameraFramesTheNearestPlayerOfEachTeam) {
  SIDE_ON_CONTROLLER& high = run_mode(CAMERA_MODE_SIDE_ON_HIGH);
  camera_eye = VECTOR_3D(0, 35, -54.5f);
  camera_target = VECTOR_3D(0, 0, 0);
  camera_fov = 45 * DEGREE;
  // The two nearest players 10 degrees either side of the ball as seen from the eye.
  const VECTOR_3D to_ball = camera_target - camera_eye;
  const VECTOR_3D w = to_ball / std::sqrt(to_ball.x * to_ball.x + to_ball.y * to_ball.y + to_ball.z * to_ball.z);
  const VECTOR_3D across(w.z, 0, -w.x);
  const VECTOR_3D s = across / std::sqrt(across.x * across.x + across.z * across.z);
  teams[0].players[0].kinematics.position = camera_eye + (w * std::cos(10 * DEGREE) + s * std::sin(10 * DEGREE)) * 60.0f;
  teams[1].players[0].kinematics.position = camera_eye + (w * std::cos(10 * DEGREE) - s * std::sin(10 * DEGREE)) * 40.0f;
  EXPECT_NEAR(high.goal_fov(), 20 * DEGREE, 1e-4f);
  update_camera();
  EXPECT_NEAR(camera_fov, 42.5f * DEGREE, 1e-4f);
  // The carrier himself is not framed: his team's second nearest is.
  teams[0].players[1].kinematics.position = camera_eye + (w * std::cos(20 * DEGREE) + s * std::sin(20 * DEGREE)) * 50.0f;
  ball.holder = &teams[0].players[0];
  EXPECT_NEAR(high.goal_fov(), 40 * DEGREE, 1e-3f);
}

TEST_F(SideOnCamera, EachFieldOfViewKindAimsAtItsOwnAngle) {
  camera_eye = VECTOR_3D(0, 20, -40);
  ball.body.position = VECTOR_3D(0, 0, 0);
  const VECTOR_3D to_ball = ball.body.position - camera_eye;
  const float ball_distance = std::sqrt(to_ball.x * to_ball.x + to_ball.y * to_ball.y + to_ball.z * to_ball.z);
  const VECTOR_3D w = to_ball / ball_distance;
  const VECTOR_3D s = VECTOR_3D(w.z, 0, -w.x) / std::sqrt(w.x * w.x + w.z * w.z);
  auto at_angle = [&](float degrees) { return camera_eye + (w * std::cos(degrees * DEGREE) + s * std::sin(degrees * DEGREE)) * 30.0f; };
  teams[0].players[0].kinematics.position = at_angle(6);
  teams[1].players[0].kinematics.position = at_angle(-9);
  teams[0].players[9].kinematics.position = at_angle(15);
  teams[1].players[9].kinematics.position = at_angle(-12);
  struct CASE {
    int32_t kind;
    float goal_degrees;
  };
  const CASE cases[] = {{0, 12}, {1, 18}, {2, 18}, {3, 30}, {4, 45}, {5, 33}, {-1, 33}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.kind);
    SIDE_ON_CONTROLLER camera;
    camera.init(-54.5f, 35, c.kind, 0);
    camera_fov = 33 * DEGREE;
    EXPECT_NEAR(camera.goal_fov(), c.goal_degrees * DEGREE, 1e-3f);
  }
}

TEST_F(SideOnCamera, APlayerAtTheEyeOrOnTheBallStillGivesAFieldOfViewThatIsANumber) {
  SIDE_ON_CONTROLLER& high = run_mode(CAMERA_MODE_SIDE_ON_HIGH);
  // From this eye the unit vectors toward the ball's spot meet in a dot just above 1 once rounded.
  camera_eye = VECTOR_3D(0, 35, -54.5f);
  ball.body.position = VECTOR_3D(3, 0, 0);
  teams[0].players[0].kinematics.position = ball.body.position;
  teams[1].players[0].kinematics.position = camera_eye;
  const float goal = high.goal_fov();
  EXPECT_TRUE(std::isfinite(goal));
  EXPECT_NEAR(goal, 0.0f, 1e-3f);
  // With neither player usable the view stays where it is.
  teams[0].players[0].kinematics.position = camera_eye;
  camera_fov = 30 * DEGREE;
  EXPECT_EQ(high.goal_fov(), 30 * DEGREE);
  camera_target = ball.body.position;
  for (int i = 0; i < 10; ++i) {
    update_camera();
    ASSERT_TRUE(std::isfinite(camera_fov));
  }
}

TEST_F(SideOnCamera, AnUnknownFollowStyleMovesNothing) {
  SIDE_ON_CONTROLLER camera;
  camera.init(-54.5f, 35, SIDE_ON_FOV_FIXED, 2);
  camera_eye = VECTOR_3D(1, 2, 3);
  camera_target = VECTOR_3D(4, 5, 6);
  camera_fov = 45 * DEGREE;
  camera.start();
  camera_tick_seconds = 1.0f / 60.0f;
  ball.body.position = VECTOR_3D(40, 0, 20);
  camera.update();
  EXPECT_EQ(camera_eye, VECTOR_3D(1, 2, 3));
  EXPECT_EQ(camera_target, VECTOR_3D(4, 5, 6));
}

}  // namespace
