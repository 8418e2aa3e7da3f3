// The scrum camera: its eye beyond the scrum's centre on the line from the scrum-half, 8 m for a
// scrum across the pitch and 30 m for one along it, half as high; its opening path round the
// centre, busy only while it plays and ready for the put-in only once it has; its held eye always
// on the -z side; after a replay the held view at once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_support.h"
#include "presentation/scrum_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;


class ScrumCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    paths_.write_set(CAMERA_PATH_SET::scrum, camera_test::short_path());
    start_cameras(CAMERA_MODE_STILL, CAMERA_MODE_BEHIND_PLAY);
  }
  // A scrum of team 0 pushing round the centre, its scrum-half standing off it.
  static void scrum_at(const VECTOR_3D& centre, const VECTOR_3D& scrum_half_offset) {
    camera_test::contest_team = 0;
    camera_test::push_position = centre;
    teams[0].players[SCRUM_HALF_SLOT].kinematics.position = VECTOR_3D(centre.x, 0.0f, centre.z) + scrum_half_offset;
    ball.body.position = VECTOR_3D(centre.x, 0.0f, centre.z);
  }
  static SCRUM_CONTROLLER& scrum() { return *static_cast<SCRUM_CONTROLLER*>(camera_modes[CAMERA_MODE_SCRUM]); }
  // Steps until the held view; the states passed through.
  static std::vector<int32_t> run_to_hold() {
    std::vector<int32_t> states{current_camera_state()};
    for (int32_t step = 0; step < 600 && current_camera_state() != 2; ++step) {
      EXPECT_EQ(is_camera_busy(), current_camera_state() == 1 ? 1 : 0);
      EXPECT_EQ(is_scrum_camera_ready(), 0) << "ready before the path has played";
      update_camera();
      if (states.back() != current_camera_state()) states.push_back(current_camera_state());
    }
    return states;
  }

  camera_test::PATH_FOLDER paths_;
};

TEST_F(ScrumCamera, TheEyeStandsAsFarBeyondTheCentreAsTheScrumLiesAlongThePitch) {
  struct CASE {
    const char* name;
    VECTOR_3D scrum_half;
    uint8_t mirror_z, mirror_x;
    VECTOR_3D eye;
  };
  const VECTOR_3D centre(30.0f, 0.0f, 15.0f);
  const CASE cases[] = {
      // Behind the centre along x: 30 m on, 15 m up.
      {"along the pitch", {-2, 0, 0}, 0, 0, {60, 15, 15}},
      {"along, mirrored in x", {-2, 0, 0}, 0, 1, {0, 15, 15}},
      // Across the pitch: 8 m on, 4 m up; the z mirror takes it to the other side.
      {"across the pitch", {0, 0, -2}, 0, 0, {30, 4, 23}},
      {"across, mirrored in z", {0, 0, -2}, 1, 0, {30, 4, 7}},
      // A scrum-half on the centre has no direction: the eye goes 8 m toward -z, not to NaN.
      {"scrum-half on the centre", {0, 0, 0}, 0, 0, {30, 4, 7}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    scrum_at(centre, c.scrum_half);
    const VECTOR_3D eye = scrum().eye_point(c.mirror_z, c.mirror_x);
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    expect_near(eye, c.eye);
  }
  expect_near(scrum().centre(), VECTOR_3D(30, 1, 15));
}

TEST_F(ScrumCamera, ReadyForThePutInOnlyOnceThePathHasPlayedBusyOnlyWhileItPlays) {
  scrum_at(VECTOR_3D(30, 0, 15), VECTOR_3D(0, 0, -2));
  request_camera_mode(CAMERA_MODE_SCRUM);
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_SCRUM);
  EXPECT_EQ(current_camera_state(), 0);
  EXPECT_EQ(is_camera_busy(), 0) << "not busy until the first update";
  EXPECT_EQ(is_scrum_camera_ready(), 0);
  EXPECT_EQ(run_to_hold(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(is_scrum_camera_ready(), 1);
  EXPECT_EQ(is_camera_busy(), 0);
  // A new scrum clears it again.
  request_camera_mode(CAMERA_MODE_SCRUM);
  EXPECT_EQ(is_scrum_camera_ready(), 0);
}

TEST_F(ScrumCamera, TheHeldEyeEndsOnTheMinusZSideWhateverTheFlipsGive) {
  const VECTOR_3D centre(-20.0f, 0.0f, -5.0f);
  for (const int32_t side : {0, 1}) {
    for (const float across : {-2.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << "focus side " << side << ", scrum-half at z " << across);
      scrum_at(centre, VECTOR_3D(0, 0, across));
      teams[0].players[0].side = side;
      ball.holder = &teams[0].players[0];
      request_camera_mode(CAMERA_MODE_SCRUM);
      EXPECT_EQ(scrum().flip_z, side == 1 ? 0 : 1);
      run_to_hold();
      EXPECT_LT(scrum().hold_look.goal_eye.z, scrum().centre().z);
      tick(600);
      EXPECT_LT(camera_eye.z, scrum().centre().z);
      expect_near(camera_target, scrum().centre(), 0.5f);
      // The held view follows the scrum as it is pushed about.
      camera_test::push_position = centre + VECTOR_3D(3, 0, 0);
      tick(600);
      expect_near(camera_target, scrum().centre(), 0.5f);
      camera_test::push_position = centre;
    }
  }
}

TEST_F(ScrumCamera, AfterAReplayTheHeldViewComesAtOnceAndThePutInMayGoOn) {
  scrum_at(VECTOR_3D(30, 0, 15), VECTOR_3D(-2, 0, 0));
  request_camera_mode(CAMERA_MODE_SCRUM);
  update_camera();
  ASSERT_EQ(current_camera_state(), 1);
  start_free_replay_camera();
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_SCRUM);
  EXPECT_EQ(current_camera_state(), 2);
  EXPECT_EQ(is_scrum_camera_ready(), 1);
  EXPECT_EQ(is_camera_busy(), 0);
  // Along the pitch, mirrored in x: 30 m behind the scrum-half's side, level with the centre.
  expect_near(camera_eye, VECTOR_3D(0, 15, 15));
  expect_near(camera_eye, scrum().hold_look.goal_eye);
  expect_near(camera_target, VECTOR_3D(30, 1, 15));
  EXPECT_EQ(scrum().path_controller.path, nullptr);
}

}  // namespace
