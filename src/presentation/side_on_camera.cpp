/*
 * Moves a side view with springs and zooms it to frame players near the ball. Each update first
 * steps eye and target in one of two follow styles, then eases the field of view toward its goal,
 * so the framing angles are measured from the eye's new place. The spring velocities carry over
 * between ticks and are cleared on start. An unknown follow style leaves eye and target still
 * while the zoom goes on.
 */
#include "presentation/side_on_camera.h"

#include <algorithm>
#include <cmath>

#include "match_model/team.h"
#include "presentation/camera_director.h"
#include "presentation/camera_path.h"

namespace {

constexpr VECTOR_3D LINE_EYE_STIFFNESS{0.8f, 0.8f, 0.8f};
constexpr VECTOR_3D LINE_TARGET_STIFFNESS{0.8f, 1.0f, 0.8f};
// The weaker y stiffness lets the view answer height changes, such as a high kick, more gently
// than movement over the pitch.
constexpr VECTOR_3D NEAR_STIFFNESS{0.8f, 0.3f, 0.8f};
constexpr VECTOR_3D DAMPING{10.0f, 10.0f, 10.0f};
constexpr float BALL_DISTANCE = 25.0f;
constexpr float TARGET_LEAD = 5.0f;
constexpr float EYE_X_LIMIT = 45.0f;
constexpr float TARGET_DROP = 5.0f;
// The share of the remaining gap closed on each update, whatever the tick length; after ten
// updates about 35 per cent of a fixed gap is left.
constexpr float FOV_CLOSING = 0.1f;
// 20 degrees in radians.
constexpr float FOV_MIN = 0.34906587f;
constexpr float FOV_MAX = CAMERA_DEFAULT_FOV;
constexpr int32_t TENTH_NEAREST = 9;

bool unit_towards(const VECTOR_3D& from, const VECTOR_3D& to, VECTOR_3D& out) {
  const VECTOR_3D d = to - from;
  const float length = vector_length(d);
  // Written as a negated test so that a NaN length is refused too; out is then left alone.
  if (!(length > 0.0f)) return false;
  out = d / length;
  return true;
}

// Twice the angle between the player and the ball as seen from the eye; false for a player (or a
// ball) at the eye, which has no direction from it.
bool framing_angle(const PLAYER* player, const VECTOR_3D& focus, float& out) {
  VECTOR_3D u;
  VECTOR_3D w;
  if (player == nullptr || !unit_towards(camera_eye, player->kinematics.position, u) || !unit_towards(camera_eye, focus, w)) {
    return false;
  }
  // Rounding can take the dot of two unit vectors just past 1.
  const float dot = std::clamp(u.x * w.x + u.y * w.y + u.z * w.z, -1.0f, 1.0f);
  // In a view centred on the ball, a player 10 degrees off it needs a field of 20 degrees to reach
  // the edge. Without the clamp above, acos could return NaN and spoil the field of view.
  out = 2.0f * std::acos(dot);
  return true;
}

// The team's nearest player to the ball, or its second nearest when the nearest holds it.
const PLAYER* nearest_not_holding(const TEAM& team) {
  // A carrier is practically at the ball, so his angle would be near 0 and close the view right
  // in.
  const PLAYER* nearest = team.by_ball_distance[0];
  return nearest != nullptr && nearest == get_camera_focus_player() ? team.by_ball_distance[1] : nearest;
}

}  // namespace

void SIDE_ON_CONTROLLER::init(float eye_line_z_value, float height_value, int32_t fov_kind_value, int32_t follow_style_value) {
  eye_line_z = eye_line_z_value;
  height = height_value;
  fov_kind = fov_kind_value;
  follow_style = follow_style_value;
  active = 1;
}

void SIDE_ON_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

// Eye and target stay where the previous camera left them, so the view glides over from there
// instead of jumping.
void SIDE_ON_CONTROLLER::start() {
  eye_velocity = VECTOR_3D();
  target_velocity = VECTOR_3D();
}

void SIDE_ON_CONTROLLER::update() {
  const float dt = camera_tick_seconds;
  const VECTOR_3D focus = *get_camera_focus_point();
  if (follow_style == 0) {
    follow_on_line(focus, dt);
  } else if (follow_style == 1) {
    follow_at_distance(focus, dt);
  }
  step_fov();
}

void SIDE_ON_CONTROLLER::follow_on_line(const VECTOR_3D& focus, float dt) {
  // Only x follows the ball; height and z are drawn to the fixed camera line.
  step_camera_spring(camera_eye, eye_velocity, VECTOR_3D(focus.x, height, eye_line_z), LINE_EYE_STIFFNESS, DAMPING, dt);
  step_camera_spring(camera_target, target_velocity, focus, LINE_TARGET_STIFFNESS, DAMPING, dt);
}

void SIDE_ON_CONTROLLER::follow_at_distance(const VECTOR_3D& focus, float dt) {
  // Spring and limits work on copies, so the shared camera receives only the limited result.
  VECTOR_3D eye = camera_eye;
  step_camera_spring(eye, eye_velocity, VECTOR_3D(focus.x, height, focus.z - BALL_DISTANCE), NEAR_STIFFNESS, DAMPING, dt);
  eye.x = std::clamp(eye.x, -EYE_X_LIMIT, EYE_X_LIMIT);
  // eye_line_z must not be positive, because clamp needs its lower bound first: -60 allows -60 to
  // 60.
  eye.z = std::clamp(eye.z, eye_line_z, -eye_line_z);
  VECTOR_3D aim = focus;
  // Looks 5 m ahead of the carrier, toward +x for side 0 and -x otherwise; with no carrier the aim
  // is the ball itself.
  if (const PLAYER* carrier = get_camera_focus_player()) aim.x += carrier->side == 0 ? TARGET_LEAD : -TARGET_LEAD;
  VECTOR_3D target = camera_target;
  step_camera_spring(target, target_velocity, aim, NEAR_STIFFNESS, DAMPING, dt);
  // Keeps the view tilted downward: with the eye at 12 m the target may rise to 7 m at most.
  if (target.y > eye.y - TARGET_DROP) target.y = eye.y - TARGET_DROP;
  camera_eye = eye;
  camera_target = target;
}

float SIDE_ON_CONTROLLER::goal_fov() const {
  if (fov_kind == SIDE_ON_FOV_FIXED) return CAMERA_DEFAULT_FOV;
  // Returning the present value as the goal leaves a gap of 0, so an unknown kind holds the zoom.
  if (fov_kind < SIDE_ON_FOV_TEAM_0 || fov_kind > SIDE_ON_FOV_TENTH) return camera_fov;
  const VECTOR_3D focus = *get_camera_focus_point();
  // The tenth-nearest kind takes its players straight from the distance order; the other kinds
  // pass over the ball carrier.
  const PLAYER* a_player = fov_kind == SIDE_ON_FOV_TENTH ? teams[0].by_ball_distance[TENTH_NEAREST] : nearest_not_holding(teams[0]);
  const PLAYER* b_player = fov_kind == SIDE_ON_FOV_TENTH ? teams[1].by_ball_distance[TENTH_NEAREST] : nearest_not_holding(teams[1]);
  float a = 0.0f;
  float b = 0.0f;
  const bool has_a = framing_angle(a_player, focus, a);
  const bool has_b = framing_angle(b_player, focus, b);
  // A player the angle cannot be taken for is left out; with neither the view stays.
  if (fov_kind == SIDE_ON_FOV_TEAM_0) return has_a ? a : camera_fov;
  if (fov_kind == SIDE_ON_FOV_TEAM_1) return has_b ? b : camera_fov;
  // The wider angle is chosen so that both players fit: 0.5 and 0.8 give 0.8.
  if (has_a && has_b) return a > b ? a : b;
  if (has_a) return a;
  if (has_b) return b;
  return camera_fov;
}

void SIDE_ON_CONTROLLER::step_fov() {
  // From 0.5 toward a goal of 0.4 this gives 0.49. The limits apply to the result, not the goal,
  // so a goal beyond them still draws the view up to the limit.
  const float f = camera_fov + (goal_fov() - camera_fov) * FOV_CLOSING;
  if (f > FOV_MAX) {
    camera_fov = FOV_MAX;
  } else if (f < FOV_MIN) {
    camera_fov = FOV_MIN;
  } else {
    camera_fov = f;
  }
}
