// The ruck and maul cameras: the ruck seen from 33 m behind the ruck team at 17.5 m (17 m on the
// -z side at 9.5 m without one), the maul from 8 m on its -z side at 5 m; the maul camera started
// from the +z side answers false; once settled neither moves until its goals do.
#include <gtest/gtest.h>

#include "camera_support.h"
#include "presentation/ruck_maul_cameras.h"

namespace {

using camera_test::CameraPitch;
using camera_test::expect_near;

class RuckMaulCamera : public CameraPitch {
 protected:
  void SetUp() override {
    CameraPitch::SetUp();
    start_cameras(CAMERA_MODE_BEHIND_PLAY, CAMERA_MODE_BEHIND_PLAY);
  }
  static RUCK_CONTROLLER& ruck() { return *static_cast<RUCK_CONTROLLER*>(camera_modes[CAMERA_MODE_RUCK]); }
  static MAUL_CONTROLLER& maul() { return *static_cast<MAUL_CONTROLLER*>(camera_modes[CAMERA_MODE_MAUL]); }
};

TEST_F(RuckMaulCamera, TheRuckIsSeenFromBehindItsTeamOrFromMinusZWithoutOne) {
  struct CASE {
    const char* name;
    int32_t ruck_team;
    int32_t side;
    VECTOR_3D eye;
  };
  const VECTOR_3D ball_at(12.0f, 0.0f, -6.0f);
  const CASE cases[] = {
      {"a side-0 ruck team attacks toward +x", 0, 0, ball_at + VECTOR_3D(-33, 17.5f, 0)},
      {"a side-1 ruck team", 1, 1, ball_at + VECTOR_3D(33, 17.5f, 0)},
      {"team 1 playing on side 0", 1, 0, ball_at + VECTOR_3D(-33, 17.5f, 0)},
      {"no ruck team", -1, 0, ball_at + VECTOR_3D(0, 9.5f, -17)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Each ruck filmed from the view a user camera would leave, well back from the ball.
    return_to_user_camera();
    camera_eye = ball_at + VECTOR_3D(0, 10, -40);
    camera_target = ball_at;
    ball.body.position = ball_at;
    camera_test::ruck_team = c.ruck_team;
    if (c.ruck_team >= 0) teams[c.ruck_team].side = c.side;
    EXPECT_EQ(start_ruck_camera(), 1) << "a running ruck camera never films from the wrong side";
    ASSERT_EQ(current_camera_mode, CAMERA_MODE_RUCK);
    EXPECT_EQ(ruck().side_word, -1);
    expect_near(ruck().eye_point(), c.eye);
    tick(900);
    expect_near(camera_eye, c.eye, 0.5f);
    expect_near(camera_target, ball_at, 0.5f);
    teams[0].side = 0;
    teams[1].side = 1;
  }
}

TEST_F(RuckMaulCamera, OnceSettledNeitherCameraMovesUntilItsGoalsDo) {
  camera_test::contest_mark = VECTOR_3D(-10.0f, 0.0f, 4.0f);
  ball.body.position = VECTOR_3D(-10.0f, 0.0f, 4.0f);
  for (const int32_t mode : {CAMERA_MODE_RUCK, CAMERA_MODE_MAUL}) {
    SCOPED_TRACE(mode);
    camera_eye = VECTOR_3D(-10.0f, 20.0f, -30.0f);
    if (mode == CAMERA_MODE_RUCK) {
      start_ruck_camera();
    } else {
      start_maul_camera();
    }
    tick(900);
    const VECTOR_3D eye = camera_eye;
    const VECTOR_3D target = camera_target;
    const float fov = camera_fov;
    tick(60);
    EXPECT_EQ(camera_eye, eye);
    EXPECT_EQ(camera_target, target);
    EXPECT_EQ(camera_fov, fov);
    // Goals moved well beyond half a metre set it going again.
    ball.body.position.x += 2.0f;
    camera_test::contest_mark.x += 2.0f;
    tick(5);
    EXPECT_NE(camera_target, target);
    ball.body.position = VECTOR_3D(-10.0f, 0.0f, 4.0f);
    camera_test::contest_mark = ball.body.position;
    return_to_user_camera();
  }
}

TEST_F(RuckMaulCamera, TheMaulIsSeenFromItsMinusZSideAndStartedFromPlusZAnswersFalse) {
  struct CASE {
    const char* name;
    float eye_z;
    float ball_z;
    uint8_t result;
  };
  const CASE cases[] = {
      {"eye more than 3 m on the +z side", 9.1f, 5.0f, 0},
      {"eye more than 3 m on the -z side", 0.9f, 5.0f, 1},
      {"within 3 m, ball on the +z half", 7.0f, 5.0f, 0},
      {"within 3 m, ball on the -z half", -7.0f, -5.0f, 1},
      {"within 3 m, ball on z = 0", 2.0f, 0.0f, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    return_to_user_camera();
    ball.body.position = VECTOR_3D(20.0f, 0.0f, c.ball_z);
    camera_test::contest_mark = VECTOR_3D(20.0f, 0.0f, c.ball_z);
    camera_eye = VECTOR_3D(0.0f, 10.0f, c.eye_z);
    EXPECT_EQ(start_maul_camera(), c.result);
    ASSERT_EQ(current_camera_mode, CAMERA_MODE_MAUL);
    expect_near(maul().eye_point(), VECTOR_3D(20.0f, 5.0f, c.ball_z - 8.0f));
    tick(900);
    expect_near(camera_eye, VECTOR_3D(20.0f, 5.0f, c.ball_z - 8.0f), 0.5f);
  }
  // Stopped, it forgets its side.
  return_to_user_camera();
  EXPECT_EQ(maul().side_word, 0);
}

}  // namespace
