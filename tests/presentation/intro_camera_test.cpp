// The intro camera: from its start view it plays the intro path turned onto that view and mirrored
// in z, holds the view across halfway, then follows the ball; busy only while the path plays;
// after a replay it jumps to the held view; a stop frees its file name and sub-cameras.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "camera_support.h"
#include "presentation/camera_path.h"
#include "presentation/line_out_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

const std::string INTRO_FILE = "data\\cameras\\intro\\intro_camera_0001.cfk";
const VECTOR_3D HOLD_EYE{0.0f, 15.0f, -31.0f};
const VECTOR_3D HOLD_TARGET{0.0f, 2.0f, 32.0f};

class IntroCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    // A half-second intro authored as the tree's is: behind its centre, ending along +x.
    write_intro({camera_path_key(0.0f, {-65, 25, 0}, {0, 0, 0}), camera_path_key(0.25f, {-50, 20, 10}, {10, 1, 0}),
                 camera_path_key(0.5f, {-31, 15, 0}, {32, 2, 0})});
    start_cameras(CAMERA_MODE_INTRO, CAMERA_MODE_BEHIND_PLAY);
  }
  void write_intro(const std::vector<CAMERA_PATH_KEY>& keys) { paths_.write(INTRO_FILE, keys); }
  static INTRO_CONTROLLER& intro() { return *static_cast<INTRO_CONTROLLER*>(camera_modes[CAMERA_MODE_INTRO]); }

  camera_test::PATH_FOLDER paths_;
};

TEST_F(IntroCamera, PlaysThePathThenHoldsAcrossHalfwayThenFollowsTheBall) {
  EXPECT_EQ(current_camera_state(), 0);
  EXPECT_EQ(is_camera_busy(), 0);
  expect_near(camera_eye, VECTOR_3D(0, 25, -65));
  expect_near(camera_target, VECTOR_3D(0, 0, 0));
  EXPECT_EQ(intro().file_name, INTRO_FILE);

  ball.body.position = VECTOR_3D(10.0f, 0.0f, 5.0f);
  std::vector<int32_t> states;
  VECTOR_3D last_path_eye;
  VECTOR_3D last_path_target;
  for (int32_t step = 0; step < 3000 && current_camera_state() != 3; ++step) {
    update_camera();
    const int32_t state = current_camera_state();
    if (states.empty() || states.back() != state) states.push_back(state);
    EXPECT_EQ(is_camera_busy(), state == 1 ? 1 : 0) << "state " << state;
    if (state == 1) {
      last_path_eye = camera_eye;
      last_path_target = camera_target;
    }
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3}));
  // Turned onto the start view and mirrored in z, the path ends on the held view.
  expect_near(last_path_eye, HOLD_EYE);
  expect_near(last_path_target, HOLD_TARGET);
  // Following: the eye stays where the hold left it, the target goes to the ball.
  const VECTOR_3D eye_at_follow = camera_eye;
  update_camera();
  for (int32_t step = 0; step < 3000; ++step) update_camera();
  EXPECT_LT(camera_test::distance(camera_target, ball.body.position), 0.5f);
  EXPECT_LT(camera_test::distance(camera_eye, eye_at_follow), 0.5f);
  EXPECT_EQ(current_camera_state(), 3);
}

TEST_F(IntroCamera, AfterAReplayItJumpsToTheHeldView) {
  update_camera();
  ASSERT_EQ(current_camera_state(), 1);
  start_free_replay_camera();
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_REPLAY_FREE);
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_INTRO);
  EXPECT_EQ(current_camera_state(), 2);
  EXPECT_EQ(is_camera_busy(), 0);
  expect_near(camera_eye, HOLD_EYE);
  expect_near(camera_target, HOLD_TARGET);
  EXPECT_EQ(intro().current_sub, &intro().hold_look);
  EXPECT_EQ(intro().path_controller.path, nullptr);
}

TEST_F(IntroCamera, AStopFreesTheFileNameAndTheRunningShot) {
  update_camera();
  ASSERT_EQ(intro().current_sub, &intro().path_controller);
  request_camera_mode(CAMERA_MODE_BEHIND_PLAY);
  EXPECT_EQ(intro().state, -1);
  EXPECT_TRUE(intro().file_name.empty());
  EXPECT_EQ(intro().current_sub, nullptr);
  EXPECT_EQ(intro().path_controller.path, nullptr);
  EXPECT_EQ(is_camera_busy(), 0);
  // Started again, it reads its path again and plays it from the start.
  request_camera_mode(CAMERA_MODE_INTRO);
  update_camera();
  EXPECT_EQ(current_camera_state(), 1);
  ASSERT_NE(intro().path_controller.path, nullptr);
}

TEST_F(IntroCamera, AMissingOrCutShortIntroStopsNamingIt) {
  std::filesystem::remove(paths_.file(INTRO_FILE));
  EXPECT_EXIT(update_camera(), testing::ExitedWithCode(1), "File not found: .*intro_camera_0001.cfk");
  write_intro({camera_path_key(0.0f, {-65, 25, 0}, {0, 0, 0}), camera_path_key(0.5f, {-31, 15, 0}, {32, 2, 0})});
  const std::filesystem::path file = paths_.file(INTRO_FILE);
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 10);
  EXPECT_EXIT(update_camera(), testing::ExitedWithCode(1), "Couldn't load file: .*intro_camera_0001.cfk");
}

}  // namespace
