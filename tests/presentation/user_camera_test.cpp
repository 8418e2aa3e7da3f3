// The behind-play user camera: which framing sub-camera the ball's state asks for, where each puts
// its goal eye (30 m behind the attacking team at 30 degrees, or on the -z side), the steepness
// limit, the replay's fixed offset, and a goal that stays a number when no candidate exists.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_support.h"
#include "presentation/user_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

constexpr float ELEVATION = 0.5235988f;

class UserCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    camera_tick_seconds = 1.0f / 60.0f;
    behind_.init(ELEVATION, -1, 0);
    side_.init(ELEVATION, 0, -1);
  }

  FRAMING_CONTROLLER behind_;
  FRAMING_CONTROLLER side_;
};

TEST_F(UserCamera, TheBallsStateChoosesTheSubCamera) {
  struct CASE {
    const char* state;
    bool held;
    int32_t race_winners;  // bit 0 team 0, bit 1 team 1
    int32_t catchers;      // bit 0 team 0 has one, bit 1 team 1
    uint32_t ball_bits;
    int32_t previous;
    int32_t wanted;
  };
  const CASE cases[] = {
      {"kick-off: loose, no catcher, not passed", false, 0, 0, 0, 0, USER_SUBMODE_SIDE},
      {"held", true, 0, 0, BALL_PASSED, 2, USER_SUBMODE_BEHIND},
      {"team 0 wins the race with its catcher", false, 1, 1, BALL_KICKED, 2, USER_SUBMODE_BEHIND},
      {"team 1 wins the race with its catcher", false, 2, 2, BALL_KICKED, 2, USER_SUBMODE_BEHIND},
      {"team 0 wins without a catcher, team 1's goes unasked", false, 3, 2, BALL_KICKED, 0, USER_SUBMODE_SIDE},
      {"a catcher but no race won", false, 0, 3, 0, 0, USER_SUBMODE_SIDE},
      {"a pass in the air keeps behind play", false, 0, 0, BALL_PASSED, 0, USER_SUBMODE_BEHIND},
      {"a pass in the air keeps side-on", false, 0, 0, BALL_PASSED, 2, USER_SUBMODE_SIDE},
      {"a pass that has bounced", false, 0, 0, BALL_PASSED | BALL_BOUNCED, 0, USER_SUBMODE_SIDE},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.state);
    reset_pitch();
    ball.holder = c.held ? &teams[0].players[9] : nullptr;
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].wins_race_to_ball_flag = (c.race_winners >> t) & 1;
      teams[t].catcher = ((c.catchers >> t) & 1) != 0 ? &teams[t].players[3] : nullptr;
    }
    ball.state_flags = c.ball_bits;
    EXPECT_EQ(USER_CONTROLLER::wanted_submode(c.previous), c.wanted);
  }
}

TEST_F(UserCamera, ACarrierGetsTheEye30MetresBehindHimAt30Degrees) {
  PLAYER& carrier = teams[0].players[9];
  ball.holder = &carrier;
  teams[0].pass_options[0] = &teams[0].players[10];
  teams[0].pass_options[4] = &teams[0].players[6];
  // Side 0 attacks toward +x: the eye stands on the -x side.
  expect_near(behind_.eye_point(VECTOR_3D(10, 1, 5)), VECTOR_3D(-15.98f, 16, 5), 0.01f);
  expect_near(side_.eye_point(VECTOR_3D(10, 1, 5)), VECTOR_3D(10, 16, 5 - 25.98f), 0.01f);
  // A side-1 carrier has it on the +x side.
  ball.holder = &teams[1].players[2];
  expect_near(behind_.eye_point(VECTOR_3D(10, 1, 5)), VECTOR_3D(35.98f, 16, 5), 0.01f);
}

TEST_F(UserCamera, APassInTheAirIsFramedFromThePassersTeam) {
  PLAYER& passer = teams[1].players[8];
  ball.previous_holder = &passer;
  ball.state_flags = BALL_PASSED;
  // Side 1 attacks toward -x: behind him is +x.
  expect_near(behind_.eye_point(VECTOR_3D(0, 1, 0)), VECTOR_3D(25.98f, 16, 0), 0.01f);
  // Once it has bounced nobody is the reference team any more and no side correction is made.
  ball.state_flags |= BALL_BOUNCED;
  expect_near(behind_.eye_point(VECTOR_3D(0, 1, 0)), VECTOR_3D(-25.98f, 16, 0), 0.01f);
}

TEST_F(UserCamera, TheLongestCandidateOffsetSetsTheDirection) {
  // Both axes in use, so each candidate gives its own direction: the longest is kept.
  FRAMING_CONTROLLER diagonal;
  diagonal.init(ELEVATION, -1, -1);
  const VECTOR_3D focus(0, 1, 0);
  PLAYER& far_one = teams[0].players[0];
  PLAYER& near_one = teams[1].players[0];
  far_one.kinematics.position = VECTOR_3D(10, 0, 0);
  near_one.kinematics.position = VECTOR_3D(0, 0, 3);
  const VECTOR_3D both = diagonal.eye_point(focus);
  teams[1].by_ball_distance[0] = nullptr;
  const VECTOR_3D far_alone = diagonal.eye_point(focus);
  teams[1].by_ball_distance[0] = &near_one;
  teams[0].by_ball_distance[0] = nullptr;
  const VECTOR_3D near_alone = diagonal.eye_point(focus);
  expect_near(both, far_alone);
  EXPECT_GT(camera_test::distance(both, near_alone), 1.0f);
  EXPECT_NEAR(camera_test::distance(both, focus), 30.0f, 1e-3f);
}

TEST_F(UserCamera, ARaceWonWithoutACatcherKeepsTheSubCamerasOwnDirection) {
  teams[0].wins_race_to_ball_flag = 1;
  teams[0].catcher = nullptr;
  const VECTOR_3D behind = behind_.eye_point(VECTOR_3D(20, 1, -4));
  const VECTOR_3D side = side_.eye_point(VECTOR_3D(20, 1, -4));
  expect_near(behind, VECTOR_3D(20 - 25.98f, 16, -4), 0.01f);
  expect_near(side, VECTOR_3D(20, 16, -4 - 25.98f), 0.01f);
  // And the camera moves toward it as toward any other goal.
  camera_eye = VECTOR_3D(0, 10, -30);
  camera_target = VECTOR_3D(0, 0, 0);
  behind_.start();
  behind_.update();
  for (float value : {camera_eye.x, camera_eye.y, camera_eye.z, camera_target.x, camera_target.y, camera_target.z}) {
    EXPECT_TRUE(std::isfinite(value));
  }
}

TEST_F(UserCamera, DuringAReplayTheEyeTakesAFixedOffsetFromTheReplayedCarrier) {
  camera_test::replay_playback = 1;
  PLAYER& replayed = teams[0].players[5];
  replayed.kinematics.position = VECTOR_3D(12, 0, -8);
  ball.display_holder = &replayed;
  ball.display_body.position = VECTOR_3D(12.3f, 1.1f, -8);
  expect_near(behind_.eye_point(VECTOR_3D(12, 1, -8)), VECTOR_3D(7, 6, -3));
  // The framing aims 1 m above the replayed carrier himself, not above the ball.
  camera_eye = VECTOR_3D(-10, 16, -8);
  camera_target = VECTOR_3D(12, 1, -8);
  behind_.start();
  behind_.update();
  expect_near(camera_target, VECTOR_3D(12, 1, -8));
}

TEST_F(UserCamera, AnEyeAboveTheTargetIsSentBackAndASteepViewIsFlattened) {
  const VECTOR_3D focus(0, 1, 0);
  const VECTOR_3D goal = side_.eye_point(focus);
  struct CASE {
    const char* view;
    VECTOR_3D eye;
    float goal_z;
  };
  // Steeper than 35 degrees: the goal eye is put back so that the current view would not be.
  const float steep_h = 5.0f * 5.0f;
  const float steep_w = 20.0f * 20.0f * 2.0396068f;
  const CASE cases[] = {
      {"straight above", VECTOR_3D(0, 20, 0), goal.z - 10.0f},
      {"steep", VECTOR_3D(0, 21, -5), 0.0f - std::sqrt(steep_w - steep_h)},
      {"shallow", VECTOR_3D(0, 16, -25.98f), goal.z},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.view);
    camera_eye = c.eye;
    camera_target = VECTOR_3D(0, 1, 0);
    side_.start();
    side_.update();
    // The eye's first step is 1/60 x 0.6 of the way to its goal.
    EXPECT_NEAR(side_.eye_velocity.z, (c.goal_z - c.eye.z) * 0.6f / 60.0f, 1e-4f);
  }
}

TEST_F(UserCamera, TheModeSettlesSideOnAtKickOffAndBehindPlayWhenTheBallIsTaken) {
  ball.body.position = VECTOR_3D(3, 0.2f, -2);
  start_cameras(CAMERA_MODE_INTRO, CAMERA_MODE_BEHIND_PLAY);
  return_to_user_camera();
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_BEHIND_PLAY);
  tick(600);
  const auto* mode = static_cast<USER_CONTROLLER*>(camera_modes[CAMERA_MODE_BEHIND_PLAY]);
  EXPECT_EQ(mode->current_index, USER_SUBMODE_SIDE);
  expect_near(camera_eye, ball.body.position + VECTOR_3D(0, 16, -25.98f), 0.05f);
  expect_near(camera_target, ball.body.position + VECTOR_3D(0, 1, 0), 0.05f);
  EXPECT_EQ(camera_fov, CAMERA_DEFAULT_FOV);
  ball.holder = &teams[0].players[9];
  tick(1);
  EXPECT_EQ(mode->current_index, USER_SUBMODE_BEHIND);
  EXPECT_EQ(mode->current_sub, &mode->behind_view);
  tick(900);
  expect_near(camera_eye, ball.body.position + VECTOR_3D(-25.98f, 16, 0), 0.05f);
  // Stopped, the mode forgets its sub-camera but keeps the submode for its next start.
  request_camera_mode(CAMERA_MODE_SCRIPTED);
  EXPECT_EQ(mode->current_sub, nullptr);
  EXPECT_EQ(mode->current_index, USER_SUBMODE_BEHIND);
}

}  // namespace
