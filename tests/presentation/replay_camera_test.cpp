// The replay cameras: the free camera keeps its offset from what it follows, orbits, tilts within
// 1.5 rad of the horizontal, zooms within 5 to 50 m and slides out along the floor; the instant
// replay's camera films the rewind wide and closes in behind the carrier as the replay plays on.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_support.h"
#include "presentation/look_at_camera.h"
#include "presentation/rain.h"
#include "presentation/replay_cameras.h"
#include "presentation/replay_playback.h"
#include "presentation/replay_recorder.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

class ReplayCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    camera_test::replay_playback = 1;
    start_cameras(CAMERA_MODE_BEHIND_PLAY, CAMERA_MODE_BEHIND_PLAY);
  }
  void TearDown() override {
    replay_recorder.speed = 0;
    replay_recorder.play_frame_number = replay_recorder.slow_from_frame = replay_recorder.frames_recorded = 0;
    CameraPitch::TearDown();
  }
  static REPLAY_FREE_CONTROLLER& free_camera() {
    return *static_cast<REPLAY_FREE_CONTROLLER*>(camera_modes[CAMERA_MODE_REPLAY_FREE]);
  }
  static INSTANT_REPLAY_CONTROLLER& instant() {
    return *static_cast<INSTANT_REPLAY_CONTROLLER*>(camera_modes[CAMERA_MODE_INSTANT_REPLAY]);
  }
  static float length(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
};

TEST_F(ReplayCamera, ZoomKeepsTheOffsetBetweenFiveAndFiftyMetres) {
  struct CASE {
    float factor;
    float length;
  };
  for (const CASE& c : {CASE{0.1f, 5.0f}, CASE{10.0f, 50.0f}, CASE{1.5f, 30.0f}}) {
    free_camera().offset = VECTOR_3D(0.0f, 12.0f, -16.0f);
    replay_camera_zoom(c.factor);
    EXPECT_NEAR(length(free_camera().offset), c.length, 1e-4f) << c.factor;
    // The direction is kept.
    EXPECT_NEAR(free_camera().offset.y / free_camera().offset.z, -0.75f, 1e-5f);
  }
}

TEST_F(ReplayCamera, ATiltPastOneAndAHalfRadiansFromTheHorizontalIsRefused) {
  REPLAY_FREE_CONTROLLER& camera = free_camera();
  // 1.2 rad above the horizontal, 10 m out.
  const VECTOR_3D steep(0.0f, 10.0f * std::sin(1.2f), -10.0f * std::cos(1.2f));
  camera.offset = steep;
  camera.replay_camera_tilt(-0.5f);
  expect_near(camera.offset, steep);
  // Toward the horizon: down by 0.5 rad, the same length.
  camera.replay_camera_tilt(0.5f);
  EXPECT_NEAR(std::atan2(camera.offset.y, std::fabs(camera.offset.z)), 0.7f, 1e-4f);
  EXPECT_NEAR(length(camera.offset), 10.0f, 1e-4f);
  EXPECT_NEAR(camera.offset.x, 0.0f, 1e-5f);
  // Straight up there is no axis to tilt about.
  camera.offset = VECTOR_3D(0.0f, 8.0f, 0.0f);
  camera.replay_camera_tilt(0.2f);
  expect_near(camera.offset, VECTOR_3D(0.0f, 8.0f, 0.0f));
}

TEST_F(ReplayCamera, OrbitingAQuarterTurnsTheOffsetAboutTheVertical) {
  free_camera().offset = VECTOR_3D(0.0f, 5.0f, -10.0f);
  replay_camera_orbit(1.5707964f);
  expect_near(free_camera().offset, VECTOR_3D(-10.0f, 5.0f, 0.0f));
}

TEST_F(ReplayCamera, OnTheFloorTooCloseTheEyeSlidesOutToFiveMetres) {
  start_free_replay_camera();
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_REPLAY_FREE);
  ball.display_body.position = VECTOR_3D(10.0f, 1.0f, 4.0f);
  replay_camera_follow_ball();
  // 3 m from the ball along the floor, eye and ball both 1 m up.
  free_camera().offset = VECTOR_3D(3.0f, 0.0f, 0.0f);
  tick(1);
  EXPECT_NEAR(length(free_camera().offset), 5.0f, 1e-4f);
  expect_near(camera_eye, VECTOR_3D(15.0f, 1.0f, 4.0f));
  expect_near(camera_target, ball.display_body.position);
  // Straight below the ball there is no way along the floor to slide: the eye stays.
  ball.display_body.position = VECTOR_3D(10.0f, 3.0f, 4.0f);
  free_camera().offset = VECTOR_3D(0.0f, -2.5f, 0.0f);
  tick(1);
  expect_near(camera_eye, VECTOR_3D(10.0f, 1.0f, 4.0f));
}

TEST_F(ReplayCamera, TheFreeCameraKeepsItsOffsetFromAFollowedPlayer) {
  start_free_replay_camera();
  PLAYER& followed = teams[1].players[2];
  replay_camera_follow_player(&followed);
  const VECTOR_3D offset = free_camera().offset;
  followed.kinematics.position += VECTOR_3D(4.0f, 0.0f, -2.0f);
  tick(1);
  expect_near(camera_eye - camera_target, offset, 1e-3f);
  expect_near(camera_target, followed.bone_position(9));
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_BEHIND_PLAY);
}

TEST_F(ReplayCamera, TheInstantShotsFilmTheRewindWideAndCloseInBehindTheCarrier) {
  PLAYER& carrier = teams[1].players[5];
  ball.display_holder = &carrier;
  // Rewinding: the wide shot, 20 m up and 30 m toward -z.
  replay_recorder.speed = -1000;
  start_replay_camera();
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_INSTANT_REPLAY);
  EXPECT_EQ(instant().shot, 0);
  expect_near(camera_eye, carrier.kinematics.position + VECTOR_3D(0.0f, 20.0f, -30.0f));
  EXPECT_NEAR(camera_fov, 0.7853982f, 1e-6f);
  // Slow forward play from frame 100 of 500: 12 m behind a side-1 carrier (his +x) and 11 m up,
  // closing to 6 m and 5.5 m at the last frame.
  replay_recorder.speed = 80;
  replay_recorder.slow_from_frame = 100;
  replay_recorder.frames_recorded = 500;
  struct CASE {
    int32_t frame;
    float behind;
    float up;
  };
  for (const CASE& c : {CASE{100, 12.0f, 11.0f}, CASE{300, 9.0f, 8.25f}, CASE{500, 6.0f, 5.5f}}) {
    replay_recorder.play_frame_number = c.frame;
    tick(1);
    EXPECT_EQ(instant().shot, 1);
    expect_near(instant().goal_eye - instant().goal_target, VECTOR_3D(c.behind, c.up, 0.0f));
  }
  // The spring closes on the goal.
  for (int i = 0; i < 2000; ++i) tick(1);
  expect_near(camera_eye, instant().goal_eye, 1e-2f);
}

// The instant replay starting on a flying ball asks for the scripted view 35 m above and 45 m
// behind it, without a snap, and the full rain; starting on a carrier it ends there.
TEST_F(ReplayCamera, TheInstantReplayOpensAboveAndBehindAFlyingBallWithTheFullRain) {
  static float clock = 0.0f;
  static REPLAY_SOURCES recording = camera_test::sources;
  recording.total_match_time = [] { return clock; };
  recording.replay_length_setting = [] { return int32_t{1}; };
  recording.replay_person = [](int32_t slot) -> PERSON* {
    return slot >= 0 && slot < 2 * TEAM_SIZE ? &teams[slot / TEAM_SIZE].players[slot % TEAM_SIZE] : nullptr;
  };
  install_replay_sources(&recording);
  for (const bool carried : {false, true}) {
    SCOPED_TRACE(carried);
    start_cameras(CAMERA_MODE_BEHIND_PLAY, CAMERA_MODE_BEHIND_PLAY);
    replay_recorder.alloc_replay(1);
    BALL_BODY flying;
    flying.position = VECTOR_3D(10.0f, 2.0f, 5.0f);
    flying.acceleration = VECTOR_3D();
    for (int i = 1; i <= 5; ++i) {
      clock = 0.1f * static_cast<float>(i);
      if (i == 3) replay_recorder.record_ball_event(0.0f, flying);
      if (i == 4 && carried) replay_recorder.record_carrier_event(0.0f, 1, 5);
      REPLAY_TICK tick;
      tick.match_time = clock;
      tick.tick_step = 0.1f;
      replay_recorder.record_replay_frame(tick);
    }
    set_rain_drop_count(0);
    start_instant_replay();
    const auto& scripted = *static_cast<LOOK_AT_CONTROLLER*>(camera_modes[CAMERA_MODE_SCRIPTED]);
    if (carried) {
      EXPECT_EQ(ball.get_display_holder(), &teams[1].players[5]);
      EXPECT_EQ(current_camera_mode, CAMERA_MODE_BEHIND_PLAY);
      EXPECT_EQ(rain.drop_count, 0);
    } else {
      ASSERT_EQ(current_camera_mode, CAMERA_MODE_SCRIPTED);
      expect_near(scripted.goal_target, flying.position);
      expect_near(scripted.goal_eye, flying.position + VECTOR_3D(0.0f, 35.0f, -45.0f));
      EXPECT_GT(camera_test::distance(camera_eye, scripted.goal_eye), 1.0f);
      EXPECT_EQ(rain.drop_count, RAIN_DROP_MAX);
    }
    finish_replay();
    replay_recorder.free_replay();
    stop_cameras();
  }
}

TEST_F(ReplayCamera, TheLooseBallIsFilmedByItsHeightAndSpeedZeroDividesNothing) {
  ball.display_holder = nullptr;
  replay_recorder.frames_recorded = 40;
  replay_recorder.slow_from_frame = 40;
  replay_recorder.play_frame_number = 40;
  struct CASE {
    int32_t speed;
    float height;
    int32_t shot;
    VECTOR_3D offset;
  };
  // Slow play begun on the last frame, and a paused replay, both scale by 2.
  const CASE cases[] = {{80, 0.3f, 2, VECTOR_3D(0.0f, 8.0f, -14.0f)},
                        {80, 6.0f, 3, VECTOR_3D(0.0f, 14.0f, -24.0f)},
                        {0, 0.3f, 2, VECTOR_3D(0.0f, 8.0f, -14.0f)}};
  for (const CASE& c : cases) {
    replay_recorder.speed = c.speed;
    ball.display_body.position = VECTOR_3D(-20.0f, c.height, 3.0f);
    start_replay_camera();
    EXPECT_EQ(instant().shot, c.shot);
    expect_near(camera_eye - camera_target, c.offset);
  }
}

}  // namespace
