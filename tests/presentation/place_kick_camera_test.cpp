// The place-kick cameras and the kick-follow camera: the point of interest between the ball and
// the posts for a kick at goal, else halfway along the kick; the start eye in front of the ball and
// the held eye behind it, as far out as the kick is long and at the elevation's height; busy only
// while the path plays; the follow view after the kick, handing back to the user camera once the
// ball has flown and bounced or been caught; after a replay the held view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_support.h"
#include "match_model/kick_state.h"
#include "presentation/place_kick_camera.h"

namespace {

using camera_test::CameraPitch;
using camera_test::distance;
using camera_test::expect_near;

class PlaceKickCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    paths_.write_set(CAMERA_PATH_SET::place_kick, camera_test::short_path());
    saved_kick_ = kick_state;
    start_cameras(CAMERA_MODE_STILL, CAMERA_MODE_BEHIND_PLAY);
  }
  void TearDown() override {
    CameraPitch::TearDown();
    kick_state = saved_kick_;
  }
  // Team 0's slot-10 player kicks from where the ball is.
  static void kick_from(const VECTOR_3D& spot, const VECTOR_3D& vector, int32_t side = 0) {
    PLAYER& kicker = teams[0].players[10];
    kicker.side = side;
    kicker.kinematics.position = spot;
    kick_state.kicker = &kicker;
    kick_state.kick_vector = vector;
    ball.body.position = spot;
  }
  static PLACE_KICK_CONTROLLER& place_kick(int32_t mode) { return *static_cast<PLACE_KICK_CONTROLLER*>(camera_modes[mode]); }
  static void run_to_hold() {
    for (int32_t step = 0; step < 600 && current_camera_state() != 2; ++step) update_camera();
    ASSERT_EQ(current_camera_state(), 2);
  }

  camera_test::PATH_FOLDER paths_;
  KICK_STATE saved_kick_;
};

TEST_F(PlaceKickCamera, AConversionAimsBetweenTheBallAndThePostsFromBehindTheBall) {
  kick_from(VECTOR_3D(40, 0, 10), VECTOR_3D(32, 10, -10));
  request_camera_mode(CAMERA_MODE_CONVERSION);
  PLACE_KICK_CONTROLLER& camera = place_kick(CAMERA_MODE_CONVERSION);
  expect_near(camera.point_of_interest(), VECTOR_3D(45, 1.5f, 5));
  // The start view looks back at the kicker.
  expect_near(camera_target, VECTOR_3D(40, 0, 10));
  // Behind the ball, on the far side from the posts, 0.1 m per metre to the point plus 5 m up.
  const VECTOR_3D held = camera.hold_eye();
  const float up = 0.1f * distance(VECTOR_3D(45, 1.5f, 5), VECTOR_3D(40, 0, 10)) + 5.0f;
  EXPECT_NEAR(held.y, up, 1e-4f);
  EXPECT_LT(held.x, 40.0f);
  EXPECT_GT(held.z, 10.0f);
  EXPECT_NEAR(std::hypot(held.x - 40.0f, held.z - 10.0f), up / std::tan(0.5235988f) * std::sqrt(50.0f) / std::sqrt(52.25f), 1e-3f);
  run_to_hold();
  tick(900);
  expect_near(camera_eye, held, 0.5f);
  expect_near(camera_target, VECTOR_3D(45, 1.5f, 5), 0.5f);

  // Kicked: the eye stays where it is and turns with the ball, pulled toward the middle.
  ball.state_flags = BALL_KICKED;
  const VECTOR_3D eye = camera_eye;
  update_camera();
  EXPECT_EQ(current_camera_state(), 3);
  EXPECT_EQ(camera.current_sub, &camera.kick_follow);
  for (int32_t step = 0; step < 120; ++step) {
    ball.body.position += VECTOR_3D(0.05f, 0.08f, -0.02f);
    update_camera();
  }
  EXPECT_LT(distance(camera_eye, eye), 0.1f);
  const VECTOR_3D& f = ball.body.position;
  expect_near(camera.kick_follow.look.goal_target, VECTOR_3D(f.x, f.y, f.z - 6.0f * 10.0f / 34.5f));
}

TEST_F(PlaceKickCamera, AKickOffAimsHalfwayAlongTheKickAndStartsInFrontOfTheBall) {
  kick_from(VECTOR_3D(0, 0, 0), VECTOR_3D(16, 0, 30));
  request_camera_mode(CAMERA_MODE_KICK_OFF);
  PLACE_KICK_CONTROLLER& camera = place_kick(CAMERA_MODE_KICK_OFF);
  expect_near(camera.point_of_interest(), VECTOR_3D(8, 0, 15));
  // 0.1 x 34 + 5 = 8.4 m up, 8.4 / tan 30 degrees = 14.55 m out toward the point.
  expect_near(camera_eye, VECTOR_3D(14.5492f * 8.0f / 17.0f, 8.4f, 14.5492f * 15.0f / 17.0f), 1e-3f);
  EXPECT_NEAR(std::hypot(camera_eye.x, camera_eye.z), 14.549f, 1e-3f);
  EXPECT_NE(camera.file_name.find("place_kick\\place_kick_camera_00"), std::string::npos);
}

TEST_F(PlaceKickCamera, BusyOnlyWhileThePathPlaysThenHeldThenFollowingTheKick) {
  for (const int32_t mode : {CAMERA_MODE_KICK_OFF, CAMERA_MODE_GOAL_KICK, CAMERA_MODE_CONVERSION, CAMERA_MODE_TOUCH_KICK}) {
    SCOPED_TRACE(mode);
    kick_from(VECTOR_3D(-20, 0, 12), VECTOR_3D(30, 5, 10), 1);
    ball.state_flags = 0;
    request_camera_mode(mode);
    EXPECT_EQ(place_kick(mode).aim_at_posts, mode == CAMERA_MODE_GOAL_KICK || mode == CAMERA_MODE_CONVERSION ? 1 : 0);
    std::vector<int32_t> states{current_camera_state()};
    for (int32_t step = 0; step < 300; ++step) {
      EXPECT_EQ(is_camera_busy(), current_camera_state() == 1 ? 1 : 0);
      if (step == 200) ball.state_flags = BALL_KICKED;
      update_camera();
      if (states.back() != current_camera_state()) states.push_back(current_camera_state());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(place_kick(mode).kick_follow.hold_eye, place_kick(mode).aim_at_posts);
    // The kick comes down: back to the user camera, and the camera stopped.
    ball.state_flags = BALL_KICKED | BALL_BOUNCED;
    update_camera();
    EXPECT_EQ(current_camera_mode, CAMERA_MODE_BEHIND_PLAY);
    EXPECT_EQ(place_kick(mode).state, -1);
    EXPECT_EQ(place_kick(mode).current_sub, nullptr);
  }
}

TEST_F(PlaceKickCamera, AfterAReplayItGivesItsHeldView) {
  kick_from(VECTOR_3D(40, 0, 10), VECTOR_3D(32, 10, -10));
  request_camera_mode(CAMERA_MODE_GOAL_KICK);
  update_camera();
  ASSERT_EQ(current_camera_state(), 1);
  start_free_replay_camera();
  restore_camera_after_replay();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_GOAL_KICK);
  EXPECT_EQ(current_camera_state(), 2);
  expect_near(camera_eye, place_kick(CAMERA_MODE_GOAL_KICK).hold_eye());
  expect_near(camera_target, VECTOR_3D(45, 1.5f, 5));
  EXPECT_EQ(is_camera_busy(), 0);
}

TEST_F(PlaceKickCamera, ABallOnThePointOfInterestStillGivesFiniteEyes) {
  struct CASE {
    const char* name;
    int32_t mode;
    int32_t side;
  };
  // No kick vector: the point of interest is the kicker himself; the eyes go along his attack.
  for (const CASE& c : {CASE{"side 0", CAMERA_MODE_TOUCH_KICK, 0}, CASE{"side 1", CAMERA_MODE_KICK_OFF, 1}}) {
    SCOPED_TRACE(c.name);
    kick_from(VECTOR_3D(10, 0, -5), VECTOR_3D(0, 0, 0), c.side);
    request_camera_mode(c.mode);
    const float sign = c.side == 0 ? 1.0f : -1.0f;
    const float out = 5.0f / std::tan(0.5235988f);
    expect_near(camera_eye, VECTOR_3D(10 + sign * out, 5, -5));
    expect_near(place_kick(c.mode).hold_eye(), VECTOR_3D(10 - sign * out, 5, -5));
  }
  // With no kick planned at all the ball stands in for the kicker.
  kick_state.kicker = nullptr;
  request_camera_mode(CAMERA_MODE_KICK_OFF);
  EXPECT_TRUE(std::isfinite(camera_eye.x) && std::isfinite(camera_eye.z));
  update_camera();
  EXPECT_EQ(current_camera_state(), 1);
}

class KickFollowCamera : public PlaceKickCamera {
 protected:
  static KICK_FOLLOW_CONTROLLER& follow() { return *static_cast<KICK_FOLLOW_CONTROLLER*>(camera_modes[CAMERA_MODE_KICK_FOLLOW]); }
};

TEST_F(KickFollowCamera, TheEyeStaysBehindTheKickerUntilHalfwayThenGoesOverTheLanding) {
  struct CASE {
    const char* name;
    VECTOR_3D vector;
    VECTOR_3D ball_at;
    VECTOR_3D eye;
    VECTOR_3D target;
  };
  // From (0, 0, 10): toward +x, then toward -x.
  const CASE cases[] = {
      {"+x, before halfway", {40, 0, 0}, {10, 20, 12}, {-30, 26, 11}, {10, 12, 12}},
      {"+x, past halfway", {40, 0, 0}, {25, 8, 10}, {40, 16, -20}, {40, 0, 10}},
      {"-x, before halfway", {-40, 0, 6}, {-10, 4, 12}, {30, 18, 11}, {-10, 4, 12}},
      {"-x, past halfway", {-40, 0, 6}, {-25, 4, 12}, {-40, 16, -14}, {-40, 0, 16}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    kick_from(VECTOR_3D(0, 0, 10), c.vector);
    ball.body.position = c.ball_at;
    request_camera_mode(CAMERA_MODE_KICK_FOLLOW);
    EXPECT_EQ(follow().hold_eye, 0);
    expect_near(follow().eye_point(), c.eye);
    expect_near(follow().target_point(), c.target);
    return_to_user_camera();
  }
}

TEST_F(KickFollowCamera, ACaughtKickEndsAtTheCatchABouncingOneAtTheBounce) {
  for (const bool caught : {true, false}) {
    SCOPED_TRACE(caught ? "caught" : "bounced");
    kick_from(VECTOR_3D(0, 0, 0), VECTOR_3D(40, 0, 0));
    ball.state_flags = 0;
    request_camera_mode(CAMERA_MODE_KICK_FOLLOW);
    ASSERT_EQ(current_camera_mode, CAMERA_MODE_KICK_FOLLOW);
    // Still on the foot: held, but not yet seen flying, so nothing ends it.
    ball.carrier = &teams[0].players[10];
    tick(5);
    EXPECT_EQ(current_camera_mode, CAMERA_MODE_KICK_FOLLOW);
    ball.carrier = nullptr;
    ball.state_flags = BALL_KICKED;
    for (int32_t step = 0; step < 100; ++step) {
      ball.body.position += VECTOR_3D(0.4f, 0.0f, 0.0f);
      update_camera();
    }
    EXPECT_EQ(current_camera_mode, CAMERA_MODE_KICK_FOLLOW);
    EXPECT_EQ(follow().seen_in_flight, 1);
    if (caught) {
      ball.carrier = &teams[1].players[14];
    } else {
      ball.state_flags |= BALL_BOUNCED;
    }
    update_camera();
    EXPECT_EQ(current_camera_mode, CAMERA_MODE_BEHIND_PLAY);
    EXPECT_EQ(follow().seen_in_flight, 0);
    ball.carrier = nullptr;
  }
}

}  // namespace
