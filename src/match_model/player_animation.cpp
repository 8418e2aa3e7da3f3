// The animation step and the motion queries of a person: whichever way he moves, steered or
// carried by his clip, the queries answer the same way.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "match_model/animation_seam.h"
#include "match_model/ball_seam.h"
#include "match_model/player.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// No tick crosses this many clip ends with clips of real length; one that would is a fault and
// stops carrying the rest of its step.
constexpr int MAX_CLIP_ENDS_PER_STEP = 32;

VECTOR_3D turned_by_heading(const VECTOR_3D& v, float h) {
  const float c = std::cos(h);
  const float s = std::sin(h);
  return VECTOR_3D(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

}  // namespace

void PERSON::move_between(float t0, float t1, float time) {
  const ANIMATION_SEAM& anim = animation_seam();
  const int32_t clip = anim_state.anim;
  if (anim.clip_has_root_motion(clip) == 0) return;
  if ((flags & PERSON_STEERED) != 0) {
    kinematics.step_planar(time);
    return;
  }
  if ((flags & PERSON_STEERED_TURNING) == 0 && (flags & PERSON_NO_ROOT_MOVE) != 0) return;
  VECTOR_3D d;
  anim.root_displacement_between(clip, t0, t1, d, anim_state.cached_key);
  d = turned_by_heading(d * (0.01f * body_scale), kinematics.heading);
  VECTOR_3D p = kinematics.position;
  p.x += d.x;
  p.z += d.z;
  kinematics.set_position(p);
  if ((flags & PERSON_STEERED_TURNING) != 0) kinematics.step_turning(time);
}

void PERSON::animate(float dt) {
  const ANIMATION_SEAM& anim = animation_seam();
  if (anim_state.blending != 0) anim_state.advance_blend(dt);
  float rate = anim_state.rate;
  float t0 = anim_state.time;
  float t1 = t0 + rate * dt;
  float e = anim.clip_end_time(anim_state.anim);
  clip_end_fraction = 0.0f;
  anim_switch_time = 0.0f;
  float used = 0.0f;
  for (int ends = 0; !(rate > 0.0f) || t1 >= e; ++ends) {
    assert(ends < MAX_CLIP_ENDS_PER_STEP && "too many clip ends in one step");
    if (ends >= MAX_CLIP_ENDS_PER_STEP) return;
    // A clip that cannot advance (no length left, or no positive rate) ends without using any of
    // the step, and then the step is not carried further, or a clip end would follow another for
    // ever.
    const bool advances = rate > 0.0f && e > t0;
    clip_end_fraction = advances ? (e - t0) / rate : 0.0f;
    if (advances) move_between(t0, e, clip_end_fraction);
    used += clip_end_fraction;
    anim_state.time = e;
    const int32_t ended_clip = anim_state.anim;
    call_anim_ended(clip_end_fraction);
    // A clip started (or the same one started over) at the end: the replay shows the old one
    // until then.
    if (anim_state.anim != ended_clip || anim_state.time < e) anim_switch_time = used;
    if (!advances) return;
    const float new_rate = anim_state.rate;
    const float new_end = anim.clip_end_time(anim_state.anim);
    // The next clip would end again at once: it ends on the next step instead.
    if (!(new_rate > 0.0f) || !(new_end > anim_state.time)) return;
    t0 = anim_state.time;
    t1 = t0 + (t1 - e) / rate * new_rate;
    rate = new_rate;
    e = new_end;
  }
  move_between(t0, t1, (t1 - t0) / rate);
  anim_state.time = t1;
  const int32_t clip = anim_state.anim;
  if (anim.clip_has_root_motion(clip) == 0) {
    int32_t key = anim_state.cached_key;
    const int32_t count = anim.clip_key_count(clip);
    if (key < 0 || key >= count || anim.clip_time_code(clip, key) > t1) key = 0;
    while (key + 1 < count && anim.clip_time_code(clip, key + 1) <= t1) ++key;
    anim_state.cached_key = key;
  }
}

void PERSON::set_animation(int32_t clip, float start_time, int32_t turn_flag, int32_t normal_rate) {
  assert(!running_action_replaced() && "an action went on starting clips after it was replaced");
  if (turn_flag == 1) fold_animation_turn();
  if (anim_state.blend_requested != 0) capture_blend_pose(animation_seam().clip_is_mirrored(clip));
  if (normal_rate == 1) {
    anim_state.start_at_normal_rate(clip, start_time);
  } else {
    anim_state.start_at(clip, start_time);
  }
}

void PERSON::capture_blend_pose(int32_t mirrored) {
  const float heading = anim_state.begin_blend();
  animation_seam().pose_capture_blend_source(pose, anim_state.anim, anim_state.time, mirrored, heading);
}

void PERSON::fold_animation_turn() {
  float yaw = 0.0f;
  animation_seam().root_yaw(yaw, anim_state.anim, anim_state.time);
  kinematics.heading = wrap_heading(kinematics.heading + yaw);
}

void PERSON::apply_animation_turn() {
  if (!is_animation_driven()) return;
  float yaw = 0.0f;
  animation_seam().root_yaw(yaw, anim_state.anim, anim_state.time);
  float h = kinematics.heading + yaw;
  if (h > PI) h -= TWO_PI;
  if (h < -PI) h += TWO_PI;
  animated_heading = h;
}

float PERSON::get_heading() const { return is_animation_driven() ? animated_heading : kinematics.heading; }

float PERSON::get_speed() const {
  if (is_animation_driven()) return (motion_flags & MOTION_TURN_ON_SPOT) != 0 ? 0.0f : get_animation_speed();
  return kinematics.speed;
}

void PERSON::get_velocity(VECTOR_3D& out) const {
  if (!is_animation_driven()) {
    out = kinematics.velocity;
  } else if ((motion_flags & MOTION_TURN_ON_SPOT) != 0) {
    out = ZERO_VECTOR;
  } else {
    const float s = get_animation_speed();
    out = VECTOR_3D(s * std::sin(animated_heading), 0.0f, s * std::cos(animated_heading));
  }
}

float PERSON::get_animation_speed() const {
  const ANIMATION_SEAM& anim = animation_seam();
  const int32_t clip = anim_state.anim;
  const float end = anim.clip_end_time(clip);
  if (!(end >= 0.4f)) return 0.0f;
  const float t = anim_state.time;
  float from = t - 0.2f;
  float to = t + 0.2f;
  if (t < 0.2f) {
    from = 0.0f;
    to = 0.4f;
  } else if (to > end) {
    from = end - 0.4f;
    to = end;
  }
  VECTOR_3D d;
  int32_t cache = anim_state.cached_key;
  anim.root_displacement_between(clip, from, to, d, cache);
  d = d * (0.01f * body_scale);
  return std::sqrt(d.x * d.x + d.z * d.z) * 2.5f;
}

void PERSON::predict_position(float t, VECTOR_3D& out) const {
  const VECTOR_3D& p = kinematics.position;
  if (is_animation_driven()) {
    VECTOR_3D toward = move_target - p;
    toward.y = 0.0f;
    const float length = horizontal_length(toward);
    out = p;
    if (length > 0.0f) out += toward * (get_animation_speed() * t / length);
  } else if ((flags & PERSON_STEERED_TURNING) != 0) {
    const float s = get_animation_speed();
    const float h = kinematics.heading;
    const VECTOR_3D along(s * std::sin(h), 0.0f, s * std::cos(h));
    out = p + (along + kinematics.velocity) * t;
  } else {
    out = p + kinematics.velocity * t;
  }
}

float PERSON::bearing_to(const VECTOR_3D& p) const {
  const float toward = std::atan2(p.x - kinematics.position.x, p.z - kinematics.position.z);
  return std::fabs(angle_difference(kinematics.heading, toward));
}

float PERSON::distance_to_ball() const {
  const VECTOR_3D d = ball_seam().position() - kinematics.position;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void PERSON::face_ball(float t) {
  const BALL_SEAM& ball = ball_seam();
  const VECTOR_3D target = t > 0.1f && ball.is_loose_at_rest() == 0 ? ball.position_at(t) : ball.position();
  const float dx = target.x - kinematics.position.x;
  const float dz = target.z - kinematics.position.z;
  kinematics.heading = wrap_heading(std::atan2(dx, dz));
}

int32_t PERSON::choose_idle_animation() const {
  const float speed = get_speed();
  if (speed == 0.0f) {
    return static_cast<const PERSON*>(ball_seam().holder()) == this ? STANCE_WITH_BALL : STANCE_EMPTY_HANDED;
  }
  float rate = 1.0f;
  return animation_seam().pick_run_cycle(speed, body_scale, (flags & PERSON_CARRIES_BALL) != 0 ? 1 : 0, rate);
}

void PERSON::steer_to(const VECTOR_3D& target, float clip_time) {
  kinematics.acceleration = ZERO_VECTOR;
  // The velocity acts in real seconds while the clip runs at its rate: a clip sped up reaches
  // that clip time sooner, and dividing by clip time left would stop short of the target.
  const float left = (clip_time - anim_state.time) / anim_state.rate;
  // At or past that clip time the root cannot be brought there any more.
  if (!(left > 0.0f)) return;
  VECTOR_3D root;
  MATRIX_3x3 rotation;
  animation_seam().pose_bone_frame_at(pose, root, rotation, anim_state.anim, 0, clip_time, 1, anim_state.time);
  const VECTOR_3D offset = turned_by_heading(root, kinematics.heading);
  VECTOR_3D v = (target - kinematics.position - offset) / left;
  kinematics.set_velocity(v);
}

VECTOR_3D PERSON::clip_bone_offset(int32_t clip, int32_t bone, float time) const {
  // The seam's frame already comes reflected for a mirrored slot.
  VECTOR_3D at;
  MATRIX_3x3 rotation;
  animation_seam().pose_bone_frame_at(pose, at, rotation, clip, bone, time, 0, 0.0f);
  return at;
}
