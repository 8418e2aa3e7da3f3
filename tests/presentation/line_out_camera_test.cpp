// The line-out camera: a start eye near the touchline by the line-out's mark, one of ten paths (the
// flipped set when the ball is on the +z half, not on z = 0), a held view down the line, and the
// view that follows the ball once the ball has come in past the held view's target line; busy
// only while the path plays; after a replay the held view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_support.h"
#include "presentation/line_out_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

class LineOutCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    paths_.write_set(CAMERA_PATH_SET::line_out, camera_test::short_path());
    paths_.write_set(CAMERA_PATH_SET::line_out_flipped, camera_test::short_path());
    start_cameras(CAMERA_MODE_STILL, CAMERA_MODE_BEHIND_PLAY);
  }
  static LINE_OUT_CONTROLLER& line_out() { return *static_cast<LINE_OUT_CONTROLLER*>(camera_modes[CAMERA_MODE_LINE_OUT]); }
  static void line_out_at(const VECTOR_3D& mark) {
    camera_test::decision_mark = mark;
    ball.body.position = mark;
  }

  camera_test::PATH_FOLDER paths_;
};

TEST_F(LineOutCamera, StartsByTheMarkPlaysItsPathHoldsDownTheLineThenFollowsTheBallIn) {
  struct CASE {
    const char* name;
    VECTOR_3D mark;
    const char* file_set;
    VECTOR_3D start_eye;  // before the eye box
    VECTOR_3D hold_eye;
    VECTOR_3D hold_target;
    float release;
  };
  const CASE cases[] = {
      {"on the -z touchline", {20, 0, -34.5f}, "line_camera_0", {20, 16, -25.5f}, {20, 13, -48.5f}, {20, 1, -29.5f}, 29.5f},
      {"on the +z touchline", {20, 0, 34.5f}, "line_camera_flipped_", {20, 16, 64.5f}, {20, 16, 2.5f}, {20, 1, 29.5f}, 29.5f},
      {"exactly on z = 0", {-10, 0, 0}, "line_camera_0", {-10, 16, 9}, {-10, 13, -14}, {-10, 1, 5}, 5.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    line_out_at(c.mark);
    request_camera_mode(CAMERA_MODE_LINE_OUT);
    ASSERT_EQ(current_camera_mode, CAMERA_MODE_LINE_OUT);
    EXPECT_NE(line_out().file_name.find(std::string("\\line_outs\\") + c.file_set), std::string::npos) << line_out().file_name;
    EXPECT_EQ(line_out().flipped, c.mark.z > 0.0f ? 1 : 0);
    expect_near(camera_eye, c.start_eye);
    expect_near(camera_target, c.mark);
    EXPECT_EQ(current_camera_state(), 0);
    EXPECT_EQ(is_camera_busy(), 0);

    std::vector<int32_t> states{0};
    for (int32_t step = 0; step < 1200; ++step) {
      update_camera();
      if (states.back() != current_camera_state()) states.push_back(current_camera_state());
      EXPECT_EQ(is_camera_busy(), current_camera_state() == 1 ? 1 : 0);
    }
    // The eye box keeps the start eye within 20 m of the touchline.
    EXPECT_LE(camera_eye.z, 54.5f);
    expect_near(line_out().hold_look.goal_eye, c.hold_eye);
    expect_near(line_out().hold_look.goal_target, c.hold_target);
    EXPECT_FLOAT_EQ(line_out().release_distance, c.release);
    if (c.mark.z != 0.0f) {
      // The ball still on the line: the held view stays, settled.
      EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2}));
      expect_near(camera_eye, c.hold_eye, 0.5f);
      // In past the held view's target line, the follow view takes it from where the eye is.
      ball.body.position.z = c.mark.z > 0.0f ? c.release - 0.1f : 0.1f - c.release;
      const VECTOR_3D eye = camera_eye;
      update_camera();
      EXPECT_EQ(current_camera_state(), 3);
      EXPECT_EQ(line_out().current_sub, &line_out().follow_look);
      expect_near(line_out().follow_look.goal_eye, eye);
    } else {
      EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3})) << "a ball inside the release line is followed at once";
    }
    return_to_user_camera();
    EXPECT_EQ(line_out().state, -1);
    EXPECT_TRUE(line_out().file_name.empty());
  }
}

TEST_F(LineOutCamera, AfterAReplayItGivesItsHeldView) {
  line_out_at(VECTOR_3D(20, 0, -34.5f));
  request_camera_mode(CAMERA_MODE_LINE_OUT);
  tick(3);
  ASSERT_EQ(current_camera_state(), 1);
  start_free_replay_camera();
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_LINE_OUT);
  EXPECT_EQ(current_camera_state(), 2);
  expect_near(camera_eye, VECTOR_3D(20, 13, -48.5f));
  expect_near(camera_target, VECTOR_3D(20, 1, -29.5f));
  EXPECT_EQ(is_camera_busy(), 0);
}

TEST_F(LineOutCamera, AMissingPathStopsNamingIt) {
  line_out_at(VECTOR_3D(20, 0, -34.5f));
  request_camera_mode(CAMERA_MODE_LINE_OUT);
  std::filesystem::remove(paths_.file(line_out().file_name));
  EXPECT_EXIT(update_camera(), testing::ExitedWithCode(1), "File not found: .*line_camera_00..\\.cfk");
}

}  // namespace
