/*
 * Steers the user camera by handing each tick to one of two spring-driven sub-cameras.
 * USER_CONTROLLER::update derives the wanted submode from the focus player and the ball, switches
 * when it differs from the running one, then updates the current sub-camera. That one builds a
 * raised focus and a goal eye, and springs the shared camera_eye and camera_target toward them.
 * The velocities belong to each sub-camera and are zeroed by its start(). init must come first,
 * because the goal eye is computed from its elevation and axes.
 */
#include "presentation/user_camera.h"

#include <algorithm>
#include <cmath>

#include "match_model/ball.h"
#include "match_model/team.h"
#include "presentation/camera_director.h"
#include "presentation/camera_path.h"
#include "presentation/match_sources.h"

namespace {

constexpr float EYE_DISTANCE = 30.0f;
constexpr float FOCUS_RAISE = 1.0f;
// tan(pi/8): the candidate's lead is read along 22.5-degree lines from the focus.
constexpr float LEAD_SLOPE = 0.41421f;
constexpr float LEAD_MIN = 7.0f;
constexpr float LEAD_MAX = 50.0f;
// 1 / tan^2(35 degrees): a view steeper than that has its goal eye pulled back along z.
constexpr float STEEPNESS_FACTOR = 2.0396068f;
constexpr float OVERHEAD_PULL_BACK = 10.0f;
constexpr VECTOR_3D REPLAY_EYE_OFFSET{-5.0f, 5.0f, 5.0f};
constexpr VECTOR_3D EYE_STIFFNESS{0.6f, 0.6f, 0.6f};
constexpr VECTOR_3D TARGET_STIFFNESS{0.8f, 0.8f, 0.8f};
constexpr VECTOR_3D DAMPING{10.0f, 10.0f, 10.0f};
// The attacker case of eye_point fills exactly this many: six receivers, one team-mate and one
// opponent. Another candidate there needs a larger array.
constexpr int32_t MAX_CANDIDATES = 8;
// The receivers asked for in turn: (side selector, depth).
constexpr int32_t RECEIVER_ORDER[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};

bool in_replay() { return replay_sources().is_replay_playback() != 0; }

bool pass_in_flight() { return ball.has_state(BALL_PASSED) && !ball.has_state(BALL_BOUNCED); }

// The team that wins the race to the loose ball: team 0 first.
const TEAM* race_winner() {
  if (teams[0].wins_race_to_ball()) return &teams[0];
  if (teams[1].wins_race_to_ball()) return &teams[1];
  return nullptr;
}

}  // namespace

void FRAMING_CONTROLLER::init(float elevation_value, int32_t axis_x_value, int32_t axis_z_value) {
  elevation = elevation_value;
  axis_x = axis_x_value;
  axis_z = axis_z_value;
  active = 1;
}

void FRAMING_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

void FRAMING_CONTROLLER::start() {
  eye_velocity = VECTOR_3D();
  target_velocity = VECTOR_3D();
  camera_fov = CAMERA_DEFAULT_FOV;
}

// The axis not in use multiplies its lead by zero, so only one of a and b counts. With axes (-1,
// 0), elevation 30 degrees, focus x and z 0 and a player at x 10, z 4: a = |0 - 4 / 0.41421 - 10|
// = 19.66, giving (-19.66, 11.35, 0), and after the division by the cosine (-22.70, 13.11, 0). The
// same player at x -10 gives 0.34, which the clamp raises to 7.
VECTOR_3D FRAMING_CONTROLLER::candidate_offset(const VECTOR_3D& focus, const VECTOR_3D& position) const {
  const float a = std::clamp(std::fabs(focus.x - std::fabs(focus.z - position.z) / LEAD_SLOPE - position.x), LEAD_MIN, LEAD_MAX);
  const float b = std::clamp(std::fabs(focus.z - std::fabs(focus.x - position.x) / LEAD_SLOPE - position.z), LEAD_MIN, LEAD_MAX);
  const float ox = static_cast<float>(axis_x) * a;
  const float oz = static_cast<float>(axis_z) * b;
  const float m = std::max(std::fabs(ox), std::fabs(oz));
  const float oy = m * std::tan(elevation);
  return VECTOR_3D(ox, oy, oz) / std::cos(elevation);
}

VECTOR_3D FRAMING_CONTROLLER::eye_point(const VECTOR_3D& focus) const {
  if (in_replay()) return focus + REPLAY_EYE_OFFSET;
  const PLAYER* candidates[MAX_CANDIDATES] = {};
  int32_t count = 0;
  const TEAM* reference = nullptr;
  const PLAYER* attacker = get_camera_focus_player();
  // While a pass is in the air and has not bounced, the passer stands in for the carrier, so the
  // view keeps to his team's side.
  if (attacker == nullptr && pass_in_flight()) attacker = ball.previous_holder;
  if (attacker != nullptr) {
    reference = &attacker->get_team();
    for (const auto& [side_selector, depth] : RECEIVER_ORDER) {
      candidates[count++] = reference->get_pass_receiver(side_selector, depth);
    }
    candidates[count++] = reference->by_ball_distance[1];
    candidates[count++] = attacker->get_opponents().by_ball_distance[0];
  } else if (const TEAM* winner = race_winner()) {
    candidates[count++] = winner->catcher;
  } else {
    // With no attacker and no race winner the reference team stays null, so the mirroring at the
    // end is skipped.
    candidates[count++] = teams[0].by_ball_distance[0];
    candidates[count++] = teams[1].by_ball_distance[0];
  }
  VECTOR_3D kept;
  float kept_length = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    // Empty places in the list are normal here, such as a winner without a catcher, and are passed
    // over.
    if (candidates[i] == nullptr) continue;
    const VECTOR_3D offset = candidate_offset(focus, candidates[i]->kinematics.position);
    const float length = vector_length(offset);
    if (length > kept_length) {
      kept = offset;
      kept_length = length;
    }
  }
  // No candidate (a team wins the race without a catcher): the sub-camera's own direction.
  if (!(kept_length > 0.0f)) {
    kept = VECTOR_3D(static_cast<float>(axis_x), std::tan(elevation), static_cast<float>(axis_z));
    kept_length = vector_length(kept);
  }
  // Only the direction of the kept offset survives. (-22.70, 13.11, 0) is 26.2 long and becomes
  // (-25.98, 15, 0), which is 30 long.
  VECTOR_3D offset = kept * (EYE_DISTANCE / kept_length);
  // The eye stays behind the attacking team: side 0 attacks toward +x.
  if (reference != nullptr) {
    if (reference->side == 1 && offset.x < 0.0f) offset.x = -offset.x;
    if (reference->side == 0 && offset.x > 0.0f) offset.x = -offset.x;
  }
  return focus + offset;
}

void FRAMING_CONTROLLER::update() {
  const float dt = camera_tick_seconds;
  const PLAYER* focus_player = get_camera_focus_player();
  // The focus is a copy, so raising it leaves the shared focus point as it was.
  VECTOR_3D focus = in_replay() && focus_player != nullptr ? focus_player->kinematics.position : *get_camera_focus_point();
  focus.y += FOCUS_RAISE;
  VECTOR_3D goal = eye_point(focus);
  const VECTOR_3D view = camera_eye - camera_target;
  // Compares squares to avoid an angle: w > h means the present view is steeper than 35 degrees.
  // For a view of (3, 6, 0), h is 9 and w is 73.4, so the goal goes sqrt(64.4) = 8.03 behind the
  // target in z, which with x at 3 is exactly 35 degrees. A view straight down has h = 0 and gets
  // a fixed pull-back instead.
  const float h = view.x * view.x + view.z * view.z;
  const float w = view.y * view.y * STEEPNESS_FACTOR;
  if (h == 0.0f) {
    goal.z -= OVERHEAD_PULL_BACK;
  } else if (w > h) {
    goal.z = camera_target.z - std::sqrt(w - h);
  }
  step_camera_spring(camera_eye, eye_velocity, goal, EYE_STIFFNESS, DAMPING, dt);
  step_camera_spring(camera_target, target_velocity, focus, TARGET_STIFFNESS, DAMPING, dt);
}

void USER_CONTROLLER::init(float elevation) {
  behind_view.init(elevation, -1, 0);
  side_view.init(elevation, 0, -1);
  // No submode is -1, so the first update after init switches to a sub-camera even if start() was
  // not called.
  current_index = -1;
  active = 1;
}

void USER_CONTROLLER::shutdown() {
  stop();
  behind_view.shutdown();
  side_view.shutdown();
  current_index = -1;
  active = 0;
}

void USER_CONTROLLER::start() { switch_sub_camera(user_camera_submode); }

// current_index keeps its value, so a later update() wanting the same submode does not bring the
// sub-camera back; start() does.
void USER_CONTROLLER::stop() {
  if (current_sub != nullptr) current_sub->stop();
  current_sub = nullptr;
}

// The order decides: a focus player wins over everything, then a race winner with a catcher, then
// a loose ball. Only a pass in flight that nobody has won reaches the last line.
int32_t USER_CONTROLLER::wanted_submode(int32_t previous) {
  if (get_camera_focus_player() != nullptr) return USER_SUBMODE_BEHIND;
  if (const TEAM* winner = race_winner(); winner != nullptr && winner->catcher != nullptr) return USER_SUBMODE_BEHIND;
  if (!pass_in_flight()) return USER_SUBMODE_SIDE;
  return previous;
}

void USER_CONTROLLER::update() {
  user_camera_submode = wanted_submode(user_camera_submode);
  if (user_camera_submode != current_index) switch_sub_camera(user_camera_submode);
  if (current_sub != nullptr) current_sub->update();
}

// Starting the new sub-camera zeroes its velocities, so no speed from its last use carries over.
// Any submode other than the side one selects the view from behind.
void USER_CONTROLLER::switch_sub_camera(int32_t submode) {
  if (current_sub != nullptr) current_sub->stop();
  current_sub = submode == USER_SUBMODE_SIDE ? &side_view : &behind_view;
  current_sub->start();
  current_index = submode;
}
