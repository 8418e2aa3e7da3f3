/*
 * Moves a player by writing his velocity and heading directly, then lets his motion choose the
 * clip, which is restarted only when it changes.
 */
#include "actions/stand_in_locomotion.h"

#include <cmath>

#include "match_model/match_seam.h"

namespace {

constexpr float ARRIVED = 0.05f;

void play_motion_clip(PERSON& p) {
  const int32_t clip = p.choose_idle_animation();
  if (clip != p.anim_state.get_anim()) p.set_animation(clip, 0.0f, 0, 1);
}

}  // namespace

void stand_in_stop(PERSON& p) {
  p.flags &= ~(PERSON_STEERED | PERSON_STEERED_TURNING);
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(ZERO_VECTOR);
  play_motion_clip(p);
}

bool stand_in_run_toward(PERSON& p, const VECTOR_3D& target, float speed) {
  VECTOR_3D to = target - p.kinematics.position;
  to.y = 0.0f;
  const float distance = horizontal_length(to);
  // The negated tests also stop him when a value is not a number. With no speed he stops short and
  // the result is false.
  if (!(distance > ARRIVED) || !(speed > 0.0f)) {
    stand_in_stop(p);
    return distance <= ARRIVED;
  }
  const float dt = match_seam().frame_time();
  float s = speed;
  // With 0.2 left, speed 6 and a tick of 0.05, the step of 0.3 would overshoot, so s becomes 4.
  if (dt > 0.0f && s * dt > distance) s = distance / dt;
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(to * (s / distance));
  p.kinematics.heading = std::atan2(to.x, to.z);
  p.flags |= PERSON_STEERED;
  play_motion_clip(p);
  return false;
}

void stand_in_face_point(PERSON& p, const VECTOR_3D& point) {
  const float dx = point.x - p.kinematics.position.x;
  const float dz = point.z - p.kinematics.position.z;
  if (dx == 0.0f && dz == 0.0f) return;
  p.kinematics.heading = wrap_heading(std::atan2(dx, dz));
}

void stand_in_loop_clip(PERSON& p) { p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1); }
