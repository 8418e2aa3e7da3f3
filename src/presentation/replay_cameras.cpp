#include "presentation/replay_cameras.h"

#include <cmath>

#include "match_model/player.h"
#include "presentation/camera_director.h"
#include "presentation/replay_recorder.h"

namespace {

constexpr VECTOR_3D FREE_EYE_STIFFNESS{1.0f, 1.0f, 1.0f};
constexpr VECTOR_3D FREE_EYE_DAMPING{6.0f, 6.0f, 6.0f};
constexpr float NEAREST = 5.0f;
constexpr float FARTHEST = 50.0f;
// Radians, about 86 degrees: short of the vertical, where the offset has no horizontal part left
// to give a tilt axis.
constexpr float STEEPEST_TILT = 1.5f;

constexpr VECTOR_3D SHOT_STIFFNESS{0.8f, 0.8f, 0.8f};
constexpr VECTOR_3D SHOT_DAMPING{10.0f, 10.0f, 10.0f};
const VECTOR_3D REWIND_EYE_OFFSET{0.0f, 20.0f, -30.0f};

float length_of(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The slow forward play's closing scale: 2 when it starts, 1 at the last frame.
float closing_scale() {
  // While rewinding or paused the scale stays at 2. With 300 frames recorded and slow play from
  // frame 100, frame 200 gives 2 - 100/200 = 1.5, which puts shot 1 9 behind the carrier and 8.25
  // above.
  const REPLAY_RECORDER& r = replay_recorder;
  if (r.speed <= 0) return 2.0f;
  const float span = static_cast<float>(r.frames_recorded - r.slow_from_frame);
  if (span == 0.0f) return 2.0f;
  return 2.0f - static_cast<float>(r.play_frame_number - r.slow_from_frame) / span;
}

}  // namespace

void REPLAY_FREE_CONTROLLER::init() {
  offset = VECTOR_3D(1.0f, 0.0f, 0.0f);
  follow_mode = FOLLOW_NOTHING;
  followed_player = nullptr;
  active = 1;
}

void REPLAY_FREE_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

void REPLAY_FREE_CONTROLLER::start() {
  look.init_at(camera_eye, camera_target);
  look.set_gains(FREE_EYE_STIFFNESS, FREE_EYE_DAMPING, LOOK_AT_CONTROLLER::DEFAULT_STIFFNESS,
                 LOOK_AT_CONTROLLER::DEFAULT_DAMPING, LOOK_AT_CONTROLLER::DEFAULT_FOV_STIFFNESS,
                 LOOK_AT_CONTROLLER::DEFAULT_FOV_DAMPING);
  followed_point = camera_target;
  // Taken from the current view, so the first update rebuilds the same eye and the camera does not
  // jump.
  offset = camera_eye - camera_target;
  follow_mode = FOLLOW_NOTHING;
  followed_player = nullptr;
}

void REPLAY_FREE_CONTROLLER::stop() {
  look.stop();
  follow_mode = FOLLOW_NOTHING;
  followed_player = nullptr;
}

void REPLAY_FREE_CONTROLLER::update() {
  if (follow_mode == FOLLOW_PLAYER && followed_player != nullptr) {
    followed_point = followed_player->bone_position(POSE_BONE_BODY);
  } else if (follow_mode == FOLLOW_BALL) {
    followed_point = *get_camera_focus_point();
  }
  VECTOR_3D eye = followed_point + offset;
  clamp_to_camera_box(eye);
  // Rewritten from the clamped eye, so pushing against the box stores no hidden excess that would
  // have to be worked off before the eye moves back.
  offset = eye - followed_point;

  VECTOR_3D box_min;
  VECTOR_3D box_max;
  get_camera_box(box_min, box_max);
  const float g = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
  if (eye.y == box_min.y && g < NEAREST * NEAREST) {
    // On the floor too close: the eye slides out along it to 5 m from the point. A point too high
    // above the floor, or straight above the eye, leaves it where it is.
    const float h = followed_point.y - eye.y;
    const float floor_room = NEAREST * NEAREST - h * h;
    const float across = g - h * h;
    if (floor_room >= 0.0f && across > 0.0f) {
      // The height difference stays and only the horizontal part grows. With h = 3 and g = 13,
      // floor_room is 16 and across is 4, so s = 2: the horizontal distance goes from 2 to 4 and
      // the whole from 3.6 to 5.
      const float s = std::sqrt(floor_room) / std::sqrt(across);
      offset.x *= s;
      offset.z *= s;
      eye = followed_point + offset;
      clamp_to_camera_box(eye);
    }
  }
  look.set_view(&eye, &followed_point, camera_fov, 0);
  camera_eye = eye;
  camera_target = followed_point;
  if (look.is_settled() == 0) look.update();
}

void REPLAY_FREE_CONTROLLER::replay_camera_follow_player(PERSON* player) {
  if (player == nullptr) return;
  follow_mode = FOLLOW_PLAYER;
  followed_player = player;
  followed_point = player->kinematics.position;
  offset = camera_eye - followed_point;
}

void REPLAY_FREE_CONTROLLER::replay_camera_follow_ball() {
  follow_mode = FOLLOW_BALL;
  followed_player = nullptr;
  followed_point = *get_camera_focus_point();
  offset = camera_eye - followed_point;
}

void REPLAY_FREE_CONTROLLER::replay_camera_orbit(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  offset = VECTOR_3D(offset.x * c + offset.z * s, offset.y, offset.z * c - offset.x * s);
}

void REPLAY_FREE_CONTROLLER::replay_camera_tilt(float a) {
  const float horizontal = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  if (!(horizontal > 0.0f)) return;
  // The tilt lowers the elevation by a, so an elevation of 0.5 with a = 0.2 becomes 0.3. The
  // negated tests also refuse a NaN.
  if (!(std::fabs(std::atan2(offset.y, horizontal) - a) < STEEPEST_TILT)) return;
  const VECTOR_3D n(offset.z / horizontal, 0.0f, -offset.x / horizontal);
  const float c = std::cos(a);
  const float s = std::sin(a);
  const VECTOR_3D cross(n.y * offset.z - n.z * offset.y, n.z * offset.x - n.x * offset.z,
                        n.x * offset.y - n.y * offset.x);
  const float along = n.x * offset.x + n.y * offset.y + n.z * offset.z;
  offset = offset * c + cross * s + n * (along * (1.0f - c));
}

void REPLAY_FREE_CONTROLLER::replay_camera_zoom(float factor) {
  offset = offset * factor;
  const float length = length_of(offset);
  // No direction is left to keep at length 0.
  if (!(length > 0.0f)) return;
  // A length of 12 zoomed by 0.25 becomes 3 and is stretched by 5/3 back to 5, the direction kept.
  if (length < NEAREST) offset = offset * (NEAREST / length);
  if (length > FARTHEST) offset = offset * (FARTHEST / length);
}

void INSTANT_REPLAY_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

void INSTANT_REPLAY_CONTROLLER::start() {
  // The snap below does not touch the velocities; left over from an earlier replay, they would
  // push the first spring step.
  eye_velocity = VECTOR_3D();
  target_velocity = VECTOR_3D();
  shot_step(true);
  camera_fov = CAMERA_DEFAULT_FOV;
}

void INSTANT_REPLAY_CONTROLLER::update() { shot_step(false); }

void INSTANT_REPLAY_CONTROLLER::shot_step(bool snap) {
  const VECTOR_3D ball_at = *get_camera_focus_point();
  const PLAYER* holder = get_camera_focus_player();
  // Shot 1 is chosen only with a holder, so case 1 may dereference it. Rewinding overrides the
  // choice on the next line, and there the holder can be null.
  shot = holder != nullptr ? 1 : ball_at.y >= 2.0f ? 3 : 2;
  if (replay_recorder.speed < 0) shot = 0;
  const float e = closing_scale();
  switch (shot) {
    case 0:
      goal_target = holder != nullptr ? holder->kinematics.position : ball_at;
      goal_eye = goal_target + REWIND_EYE_OFFSET;
      break;
    case 1:
      // Behind the carrier: side 0 attacks toward +x.
      goal_target = holder->kinematics.position;
      goal_eye = goal_target + VECTOR_3D(holder->side == 0 ? -6.0f * e : 6.0f * e, 5.5f * e, 0.0f);
      break;
    case 2:
      goal_target = ball_at;
      goal_eye = ball_at + VECTOR_3D(0.0f, 4.0f * e, -7.0f * e);
      break;
    default:
      goal_target = ball_at;
      goal_eye = ball_at + VECTOR_3D(0.0f, 7.0f * e, -12.0f * e);
      break;
  }
  if (snap) {
    camera_eye = goal_eye;
    camera_target = goal_target;
    return;
  }
  step_camera_spring(camera_eye, eye_velocity, goal_eye, SHOT_STIFFNESS, SHOT_DAMPING, camera_tick_seconds);
  step_camera_spring(camera_target, target_velocity, goal_target, SHOT_STIFFNESS, SHOT_DAMPING, camera_tick_seconds);
}
