// The celebration camera: viewpoints turned to face out from the pitch centre toward the ball,
// the snapped start, and cuts that come no sooner than just over 4 s and no later than just over
// 7 s after the previous one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "camera_support.h"
#include "core/random.h"
#include "presentation/celebration_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

class CelebrationCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    random_seed(1);
    camera.init();
    camera_tick_seconds = 1.0f / 60.0f;
  }

  CELEBRATION_CONTROLLER camera;
};

TEST_F(CelebrationCamera, StartsSnappedOnTheFirstViewpointTurnedTowardTheBall) {
  struct CASE {
    VECTOR_3D ball_at;
    VECTOR_3D eye;
  };
  const CASE cases[] = {
      {VECTOR_3D(30, 0, 0), VECTOR_3D(24, 2, 0)},
      {VECTOR_3D(0, 0, 30), VECTOR_3D(0, 2, 24)},
      {VECTOR_3D(-20, 1, 0), VECTOR_3D(-14, 3, 0)},
      {VECTOR_3D(0, 0, 0), VECTOR_3D(-6, 2, 0)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ball_at.x << " " << c.ball_at.z);
    ball.body.position = c.ball_at;
    camera_fov = 0.3f;
    camera.start();
    EXPECT_EQ(camera.viewpoint_index, 0);
    expect_near(camera_eye, c.eye);
    expect_near(camera_target, c.ball_at);
    EXPECT_FLOAT_EQ(camera_fov, CAMERA_DEFAULT_FOV);
  }
}

TEST_F(CelebrationCamera, CutsComeBetweenJustOverFourAndJustOverSevenSeconds) {
  // Coarse ticks show the whole window; fine ones show that almost every cut comes soon after 4 s.
  for (float dt : {1.0f, 0.5f, 1.0f / 60.0f}) {
    SCOPED_TRACE(dt);
    camera_tick_seconds = dt;
    camera.start();
    std::vector<float> shots;
    float since_cut = camera.viewpoint_timer;
    for (int i = 0; i < 100000 && shots.size() < 300; ++i) {
      camera.update();
      since_cut += dt;
      if (camera.viewpoint_timer == 0.0f) {
        shots.push_back(since_cut);
        since_cut = 0.0f;
      }
    }
    ASSERT_EQ(shots.size(), 300u);
    const float shortest = *std::min_element(shots.begin(), shots.end());
    const float longest = *std::max_element(shots.begin(), shots.end());
    EXPECT_GT(shortest, 4.0f);
    EXPECT_LE(shortest, 4.0f + dt + 1e-3f);
    EXPECT_LE(longest, 7.0f + dt + 1e-3f);
    if (dt >= 0.5f) {
      EXPECT_GT(longest, 7.0f);
    }
  }
}

TEST_F(CelebrationCamera, EachShotSpringsTheEyeOntoItsViewpointBeforeTheNextCut) {
  ball.body.position = VECTOR_3D(30, 0, 0);
  camera.start();
  int32_t cuts = 0;
  VECTOR_3D eye_before = camera_eye;
  VECTOR_3D goal_before = camera.goal_eye;
  for (int i = 0; i < 60 * 60; ++i) {
    camera.update();
    ASSERT_GE(camera.viewpoint_index, 0);
    ASSERT_LT(camera.viewpoint_index, CELEBRATION_VIEWPOINTS);
    // With the ball on the +x axis the viewpoints need no turn.
    ASSERT_EQ(camera.goal_eye, ball.body.position + camera.viewpoints[camera.viewpoint_index]);
    ASSERT_EQ(camera.goal_target, ball.body.position);
    if (camera.viewpoint_timer == 0.0f) {
      ++cuts;
      EXPECT_LT(camera_test::distance(eye_before, goal_before), 0.05f) << "cut " << cuts;
    }
    eye_before = camera_eye;
    goal_before = camera.goal_eye;
  }
  EXPECT_GE(cuts, 8);
  camera.shutdown();
  EXPECT_EQ(camera.active, 0);
}

}  // namespace
