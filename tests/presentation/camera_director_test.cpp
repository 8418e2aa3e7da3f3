// The camera director: the switching rules between the nineteen modes, the restore after a
// replay, the eye box, the scripted view, the view handed to the engine and read back from it, and
// the tick every mode steps by.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_support.h"
#include "engine/engine_camera.h"
#include "presentation/look_at_camera.h"
#include "presentation/presentation_services.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

// Counts what the director asks of a mode, and optionally gives a view back.
class PROBE_CAMERA : public CAMERA_CONTROLLER {
 public:
  void start() override { ++starts; }
  void stop() override { ++stops; }
  void update() override { ticks.push_back(camera_tick_seconds); }
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override {
    eye = held_eye;
    target = held_target;
    fov = held_fov;
  }
  uint8_t is_busy() override { return busy; }

  int32_t starts = 0;
  int32_t stops = 0;
  std::vector<float> ticks;
  VECTOR_3D held_eye{7, 8, 9};
  VECTOR_3D held_target{1, 2, 3};
  float held_fov = 0.5f;
  uint8_t busy = 0;
};

class CameraDirector : public CameraPitch {
 protected:
  // The director started in mode c with u saved, then every table entry replaced by a probe.
  void start_with_probes(int32_t current, int32_t user) {
    start_cameras(current, user);
    for (int32_t m = 0; m < CAMERA_MODE_COUNT; ++m) camera_modes[m] = &probes_[m];
  }

  PROBE_CAMERA probes_[CAMERA_MODE_COUNT];
};

struct SWITCH_CASE {
  int32_t user;
  int32_t current;
  int32_t requested;
  int32_t current_after;
  int32_t user_after;
  // Starts of the mode current afterwards: 0 when nothing was switched.
  int32_t starts_after;
};

TEST_F(CameraDirector, RequestsFollowTheSwitchingRules) {
  const SWITCH_CASE cases[] = {
      // A user mode other than the current one is switched to and saved (started twice over).
      {2, 16, 3, 3, 3, 2},
      {1, 5, 4, 4, 4, 2},
      {3, 2, 1, 1, 1, 2},
      // With the behind-play camera saved every request is honoured; a repeat restarts the mode.
      {1, 1, 0, 0, 1, 1},
      {1, 1, 1, 1, 1, 1},
      {1, 16, 16, 16, 1, 1},
      {1, 17, 9, 9, 1, 1},
      // With a side-on camera saved only event cameras may start.
      {2, 2, 5, 5, 2, 1},
      {4, 4, 18, 18, 4, 1},
      {3, 16, 16, 16, 3, 1},
      // Refused: a user mode in progress stays, an event camera gives way to the saved mode.
      {2, 2, 0, 2, 2, 0},
      {3, 3, 3, 3, 3, 0},
      {2, 16, 0, 2, 2, 1},
      {4, 17, 2, 2, 2, 2},
      // Nothing saved that may switch: an event camera gives way even to mode 0.
      {0, 16, 5, 0, 0, 1},
      // Numbers outside the table do nothing.
      {1, 17, -1, 17, 1, 0},
      {2, 16, 19, 16, 2, 0},
  };
  for (const SWITCH_CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "u " << c.user << " c " << c.current << " m " << c.requested);
    start_with_probes(c.current, c.user);
    request_camera_mode(c.requested);
    EXPECT_EQ(current_camera_mode, c.current_after);
    EXPECT_EQ(user_camera_mode, c.user_after);
    EXPECT_EQ(probes_[c.current_after].starts, c.starts_after);
    // A mode switched away from was stopped.
    if (c.current_after != c.current) {
      EXPECT_GE(probes_[c.current].stops, 1);
    }
    stop_cameras();
    for (PROBE_CAMERA& probe : probes_) probe = PROBE_CAMERA();
  }
}

TEST_F(CameraDirector, ReturningToTheUserCameraEndsAnEventCameraAndKeepsAUserOne) {
  start_with_probes(16, 3);
  return_to_user_camera();
  EXPECT_EQ(current_camera_mode, 3);
  EXPECT_EQ(probes_[16].stops, 1);
  EXPECT_EQ(probes_[3].starts, 2);
  return_to_user_camera();
  EXPECT_EQ(probes_[3].starts, 2);
  // The behind-play camera restarts on every return.
  set_user_camera_mode(1);
  EXPECT_EQ(current_camera_mode, 1);
  return_to_user_camera();
  EXPECT_EQ(probes_[1].starts, 2);
}

TEST_F(CameraDirector, SavingAUserModeSwitchesOnlyWhileAUserModeIsCurrent) {
  start_with_probes(16, 1);
  set_user_camera_mode(4);
  EXPECT_EQ(current_camera_mode, 16);
  EXPECT_EQ(user_camera_mode, 4);
  request_camera_mode(2);
  set_user_camera_mode(3);
  EXPECT_EQ(current_camera_mode, 3);
  EXPECT_EQ(user_camera_mode, 3);
}

TEST_F(CameraDirector, TheRuckMaulAndReplayStartsRestartACurrentMode) {
  start_with_probes(6, 2);
  EXPECT_EQ(start_ruck_camera(), 1);
  EXPECT_EQ(current_camera_mode, 6);
  EXPECT_EQ(probes_[6].starts, 1);
  EXPECT_EQ(probes_[6].stops, 1);
  EXPECT_EQ(start_maul_camera(), 1);
  EXPECT_EQ(current_camera_mode, 7);
  start_replay_camera();
  start_replay_camera();
  EXPECT_EQ(current_camera_mode, 15);
  EXPECT_EQ(probes_[15].starts, 2);
  // With no user mode saved an event camera gives way to the saved mode, a user one stays.
  stop_cameras();
  start_with_probes(16, 0);
  start_ruck_camera();
  EXPECT_EQ(current_camera_mode, 0);
  user_camera_mode = 0;
  current_camera_mode = 2;
  start_maul_camera();
  EXPECT_EQ(current_camera_mode, 2);
}

TEST_F(CameraDirector, AfterAReplayFromAPathCameraTheModeGivesItsHeldShot) {
  start_with_probes(CAMERA_MODE_SCRUM, 2);
  camera_eye = VECTOR_3D(10, 20, -30);
  camera_target = VECTOR_3D(4, 0, 0);
  camera_fov = 0.6f;
  ball.body.position = VECTOR_3D(4, 0.5f, 6);
  start_free_replay_camera();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_REPLAY_FREE);
  // The free replay camera starts 10 m behind and 2 m above the focus.
  expect_near(camera_eye, VECTOR_3D(4, 2.5f, -4));
  expect_near(camera_target, VECTOR_3D(4, 0.5f, 6));
  const CAMERA_SNAPSHOT* snapshot = get_replay_camera_snapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->mode, CAMERA_MODE_SCRUM);
  expect_near(snapshot->eye, VECTOR_3D(10, 20, -30));
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_SCRUM);
  EXPECT_EQ(get_replay_camera_snapshot(), nullptr);
  expect_near(camera_eye, probes_[CAMERA_MODE_SCRUM].held_eye);
  expect_near(camera_target, probes_[CAMERA_MODE_SCRUM].held_target);
  EXPECT_FLOAT_EQ(camera_fov, probes_[CAMERA_MODE_SCRUM].held_fov);
}

TEST_F(CameraDirector, AfterAReplayFromTheScriptedViewTheSavedViewComesBack) {
  start_with_probes(CAMERA_MODE_SCRIPTED, 3);
  camera_eye = VECTOR_3D(-10, 12, -24.5f);
  camera_target = VECTOR_3D(0, 0, 0);
  camera_fov = 0.7f;
  start_free_replay_camera();
  camera_eye = VECTOR_3D(50, 5, 5);
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_SCRIPTED);
  expect_near(camera_eye, VECTOR_3D(-10, 12, -24.5f));
  expect_near(camera_target, VECTOR_3D(0, 0, 0));
  EXPECT_FLOAT_EQ(camera_fov, 0.7f);
  // A user mode saved in the snapshot is switched to and saved.
  stop_cameras();
  start_with_probes(2, 2);
  start_free_replay_camera();
  replay_camera_snapshot.mode = 4;
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, 4);
  EXPECT_EQ(user_camera_mode, 4);
}

TEST_F(CameraDirector, MatchStartSetsTheBoxTheStartViewAndTheStartMode) {
  start_cameras(CAMERA_MODE_INTRO, 2);
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_INTRO);
  EXPECT_EQ(user_camera_mode, 2);
  VECTOR_3D low;
  VECTOR_3D high;
  get_camera_box(low, high);
  EXPECT_EQ(low, VECTOR_3D(-92.5f, 1, -54.5f));
  EXPECT_EQ(high, VECTOR_3D(92.5f, 50, 54.5f));
  // The intro starts from its own view behind the -z touchline, on its first shot and not yet busy.
  EXPECT_EQ(camera_eye, VECTOR_3D(0, 25, -65));
  EXPECT_EQ(camera_target, VECTOR_3D(0, 0, 0));
  EXPECT_FLOAT_EQ(camera_fov, 0.7853982f);
  EXPECT_EQ(current_camera_state(), 0);
  EXPECT_EQ(is_camera_busy(), 0);
  for (int32_t m = 0; m < CAMERA_MODE_COUNT; ++m) {
    ASSERT_NE(camera_modes[m], nullptr);
    EXPECT_EQ(camera_modes[m]->active, 1) << "mode " << m;
  }
  // The scripted view's goal is the director's start view.
  const auto* scripted = static_cast<LOOK_AT_CONTROLLER*>(camera_modes[CAMERA_MODE_SCRIPTED]);
  EXPECT_EQ(scripted->goal_eye, VECTOR_3D(-50, 15, -25));
  EXPECT_EQ(scripted->goal_target, VECTOR_3D(50, 1, 35));
  CAMERA_CONTROLLER* modes[CAMERA_MODE_COUNT];
  for (int32_t m = 0; m < CAMERA_MODE_COUNT; ++m) modes[m] = camera_modes[m];
  stop_cameras();
  EXPECT_EQ(current_camera_mode, -1);
  for (int32_t m = 0; m < CAMERA_MODE_COUNT; ++m) {
    EXPECT_EQ(camera_modes[m], nullptr);
    EXPECT_EQ(modes[m]->active, 0) << "mode " << m;
  }
  // After the match nothing switches and nothing is updated.
  request_camera_mode(1);
  return_to_user_camera();
  EXPECT_EQ(current_camera_mode, -1);
  update_camera();
  EXPECT_EQ(is_camera_busy(), 0);
}

TEST_F(CameraDirector, TheScriptedViewIsSetOnlyInItsOwnMode) {
  start_cameras(CAMERA_MODE_INTRO, 1);
  const VECTOR_3D eye = camera_eye;
  const auto* scripted = static_cast<LOOK_AT_CONTROLLER*>(camera_modes[CAMERA_MODE_SCRIPTED]);
  EXPECT_EQ(set_scripted_camera_view(VECTOR_3D(0, 12, -24.5f), VECTOR_3D(), 1), 0);
  EXPECT_EQ(camera_eye, eye);
  EXPECT_EQ(scripted->goal_eye, VECTOR_3D(-50, 15, -25));
  request_camera_mode(CAMERA_MODE_SCRIPTED);
  camera_fov = 0.5f;
  EXPECT_EQ(set_scripted_camera_view(VECTOR_3D(0, 12, -24.5f), VECTOR_3D(), 0), 1);
  EXPECT_EQ(camera_eye, eye);
  EXPECT_EQ(scripted->goal_eye, VECTOR_3D(0, 12, -24.5f));
  EXPECT_FLOAT_EQ(scripted->goal_fov, 0.5f);
  EXPECT_EQ(set_scripted_camera_view(VECTOR_3D(3, 4, 5), VECTOR_3D(1, 0, 0), 1), 1);
  EXPECT_EQ(camera_eye, VECTOR_3D(3, 4, 5));
  EXPECT_EQ(camera_target, VECTOR_3D(1, 0, 0));
}

TEST_F(CameraDirector, TheEyeIsKeptInTheBoxAndTheTargetIsNot) {
  start_cameras(CAMERA_MODE_SCRIPTED, 1);
  const VECTOR_3D low_corner(-200, -5, 100);
  const VECTOR_3D far_target(150, -20, -90);
  set_scripted_camera_view(low_corner, far_target, 1);
  update_camera();
  expect_near(camera_eye, VECTOR_3D(-92.5f, 1, 54.5f), 0.01f);
  EXPECT_LT(camera_target.y, -19.0f);
  EXPECT_GT(camera_target.x, 149.0f);
  VECTOR_3D point(100, 60, -60);
  clamp_to_camera_box(point);
  EXPECT_EQ(point, VECTOR_3D(92.5f, 50, -54.5f));
}

TEST_F(CameraDirector, TheEngineGetsCentimetresWithXAndYNegatedAndDegrees) {
  VECTOR_3D kept_eye;
  VECTOR_3D kept_target;
  float kept_roll = 0.0f;
  camera_get(&kept_eye, &kept_target, &kept_roll);
  const float kept_fov = engine_camera().fov;
  camera_eye = VECTOR_3D(1, 2, 3);
  camera_target = VECTOR_3D(-4, 0.5f, 10);
  camera_fov = 0.5f;
  camera_to_engine();
  VECTOR_3D eye;
  VECTOR_3D target;
  float roll = 1.0f;
  camera_get(&eye, &target, &roll);
  EXPECT_EQ(eye, VECTOR_3D(-100, -200, 300));
  EXPECT_EQ(target, VECTOR_3D(400, -50, 1000));
  EXPECT_EQ(roll, 0.0f);
  EXPECT_NEAR(engine_camera().fov, 28.64789f, 1e-4f);
  // Read back, the view points from the eye to the target in pitch metres.
  VECTOR_3D view;
  get_camera_view_vector(view);
  expect_near(view, VECTOR_3D(-5, -1.5f, 7));
  camera_set(&kept_eye, &kept_target, kept_roll);
  camera_set_fov(kept_fov);
}

TEST_F(CameraDirector, EveryModeStepsByTheTicksFrameTime) {
  start_with_probes(CAMERA_MODE_SCRIPTED, 1);
  for (float dt : {0.016f, 0.0f, 0.05f, 1.0f / 60.0f}) {
    camera_test::tick_seconds = dt;
    update_camera();
    EXPECT_EQ(camera_tick_seconds, dt);
  }
  EXPECT_EQ(probes_[CAMERA_MODE_SCRIPTED].ticks, (std::vector<float>{0.016f, 0.0f, 0.05f, 1.0f / 60.0f}));
  // Only the current mode is stepped.
  for (int32_t m = 0; m < CAMERA_MODE_COUNT; ++m) {
    if (m != CAMERA_MODE_SCRIPTED) {
      EXPECT_TRUE(probes_[m].ticks.empty()) << "mode " << m;
    }
  }
  // The real look-at camera's spring takes the same tick: 10 m short at 1/60 s moves 0.041667 m.
  stop_cameras();
  start_cameras(CAMERA_MODE_SCRIPTED, 1);
  set_scripted_camera_view(VECTOR_3D(0, 10, 0), VECTOR_3D(0, 0, 10), 1);
  camera_eye = VECTOR_3D(-10, 10, 0);
  update_camera();
  EXPECT_NEAR(camera_eye.x, -10.0f + 0.041667f, 1e-5f);
}

TEST_F(CameraDirector, BusyIsTheCurrentModesAnswer) {
  start_with_probes(CAMERA_MODE_LINE_OUT, 1);
  probes_[CAMERA_MODE_LINE_OUT].busy = 1;
  EXPECT_EQ(is_camera_busy(), 1);
  request_camera_mode(CAMERA_MODE_SCRIPTED);
  EXPECT_EQ(is_camera_busy(), 0);
}

TEST_F(CameraDirector, TheFocusIsTheReplayBallDuringPlayback) {
  PLAYER& carrier = teams[1].players[4];
  PLAYER& replayed = teams[0].players[2];
  ball.holder = &carrier;
  ball.body.position = VECTOR_3D(1, 1, 1);
  ball.display_holder = &replayed;
  ball.display_body.position = VECTOR_3D(-20, 3, 4);
  EXPECT_EQ(get_camera_focus_player(), &carrier);
  EXPECT_EQ(*get_camera_focus_point(), VECTOR_3D(1, 1, 1));
  camera_test::replay_playback = 1;
  EXPECT_EQ(get_camera_focus_player(), &replayed);
  EXPECT_EQ(*get_camera_focus_point(), VECTOR_3D(-20, 3, 4));
}

}  // namespace
