/*
 * Places the eye for the ruck and maul cameras and lets an embedded look-at camera carry the view
 * there. Starting seeds that camera with the first eye point; each update computes a new one and
 * passes it to steer, which sets the goals. The ruck eye depends on the ruck team's side and on
 * side_word, the maul eye on the contest mark alone.
 */
#include "presentation/ruck_maul_cameras.h"

#include <cmath>

#include "match_model/team.h"
#include "presentation/camera_director.h"
#include "presentation/match_sources.h"

namespace {

constexpr float HALF_PI = 1.5707964f;
// Behind a ruck team the eye stands 16 m further back.
constexpr float RUCK_TEAM_EXTRA = 16.0f;
constexpr float RUCK_DISTANCE = 17.0f;
// Steeper than 30 degrees is pulled back.
constexpr float STEEPNESS = 3.0f;
constexpr float NO_OFFSET_STEP = 5.0f;
constexpr float RUCK_STEEPNESS = 2.0396068f;
constexpr float RUCK_FLAT_STEP = 10.0f;
constexpr float MAUL_DISTANCE = 8.0f;
// Within this of the ball in z the maul camera takes the side of the ball's half.
constexpr float MAUL_SIDE_MARGIN = 3.0f;

}  // namespace

void RUCK_CONTROLLER::init(float elevation_value) {
  side_word = 0;
  elevation = elevation_value;
  active = 1;
}

void RUCK_CONTROLLER::shutdown() {
  stop();
  follow_look.shutdown();
  active = 0;
}

void RUCK_CONTROLLER::stop() {
  side_word = 0;
  follow_look.stop();
}

// With a team the angle is a quarter turn, so the offset runs along x: -33 m for side 0, +33 m for
// side 1. Without one the angle is 0 and the offset is 17 m in z, signed by side_word.
VECTOR_3D RUCK_CONTROLLER::eye_point() const {
  const VECTOR_3D& focus = *get_camera_focus_point();
  const int32_t team = replay_sources().ruck_team();
  float a = 0.0f;
  if (team == 0 || team == 1) a = teams[team].side == 0 ? -HALF_PI : HALF_PI;
  const float b = std::fabs(RUCK_TEAM_EXTRA * std::sin(a)) + RUCK_DISTANCE;
  float x_offset = std::sin(a) * b;
  float z_offset = std::cos(a) * static_cast<float>(side_word) * b;
  // At an elevation of 30 degrees behind a team the height is 0.5 * 33 + 1 = 17.5 m. Then m is
  // 918.75 against g of 1089, so the offsets stay as they are.
  const float height = std::sin(elevation) * b + 1.0f;
  const float g = x_offset * x_offset + z_offset * z_offset;
  const float m = STEEPNESS * height * height;
  // Without a horizontal offset there is no direction to stretch, and m / g would divide by 0.
  if (g == 0.0f) {
    x_offset += NO_OFFSET_STEP;
  } else if (m > g) {
    x_offset *= m / g;
    z_offset *= m / g;
  }
  return VECTOR_3D(focus.x + x_offset, height, focus.z + z_offset);
}

void RUCK_CONTROLLER::start() {
  camera_fov = CAMERA_DEFAULT_FOV;
  // Set before eye_point is called, which multiplies the z offset by it; a 0 would lose the 17 m
  // when there is no ruck team.
  side_word = -1;
  const VECTOR_3D eye = eye_point();
  follow_look.init_follow(eye.x, eye.y, eye.z);
  follow_look.start();
}

void RUCK_CONTROLLER::steer(const VECTOR_3D& eye) {
  follow_look.follow_focus = 1;
  follow_look.goal_fov = camera_fov;
  follow_look.goal_eye = eye;
  follow_look.goal_target = *get_camera_focus_point();
  if (!follow_look.is_settled()) follow_look.update();
}

void RUCK_CONTROLLER::update() {
  VECTOR_3D eye = eye_point();
  // Measures the steepness of the view as it stands now, not of the goal just computed.
  const VECTOR_3D v = camera_eye - camera_target;
  const float h = v.x * v.x + v.z * v.z;
  const float w = RUCK_STEEPNESS * v.y * v.y;
  if (h == 0.0f) {
    eye.z -= RUCK_FLAT_STEP;
  } else if (w > h) {
    // Puts the goal on the -z side, far enough to flatten the view. With the eye 10 m above the
    // target and 5 m off in x, w is 204 and h is 25, so the goal lies about 13.4 m behind the
    // target.
    eye.z = camera_target.z - std::sqrt(w - h);
  }
  steer(eye);
}

// A higher elevation lowers this eye: 30 degrees gives 0.5 * 8 + 1 = 5 m, and 90 degrees gives 1
// m.
VECTOR_3D MAUL_CONTROLLER::eye_point() const {
  VECTOR_3D mark;
  replay_sources().contest_mark(mark);
  return VECTOR_3D(mark.x, (1.0f - std::sin(elevation)) * MAUL_DISTANCE + 1.0f, mark.z - MAUL_DISTANCE);
}

void MAUL_CONTROLLER::start() {
  camera_fov = CAMERA_DEFAULT_FOV;
  const VECTOR_3D& focus = *get_camera_focus_point();
  if (camera_eye.z > focus.z + MAUL_SIDE_MARGIN) {
    side_word = 1;
  } else if (camera_eye.z < focus.z - MAUL_SIDE_MARGIN) {
    side_word = -1;
  } else {
    side_word = focus.z > 0.0f ? 1 : -1;
  }
  const VECTOR_3D eye = eye_point();
  follow_look.init_follow(eye.x, eye.y, eye.z);
  follow_look.start();
}

// eye_point is not virtual, so the inherited update would use the ruck's eye; this one also goes
// without its steepness correction.
void MAUL_CONTROLLER::update() { steer(eye_point()); }
