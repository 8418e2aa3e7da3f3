#include "sample_data/base_play_clips.h"

#include <cmath>

#include "animation/anim_slot_list.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int EMPTY = 0;
constexpr int CARRY = 1;
constexpr float BALL_ON_GROUND_Y = 11.0f;  // cm, the ball's centre lying on the ground
constexpr float RUN_OFF_SPEED = 4.5f;      // m/s by the end of the run-off

float ease(float s) { return s * s * (3.0f - 2.0f * s); }

// Bent right down over the ball ahead, both hands reaching to it.
RIG_POSE stooped() {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  p.pelvis_pitch = 1.35f;
  p.spine_pitch = 0.35f;
  p.neck_pitch = -0.45f;
  rig_set_legs(p, 1.55f, 1.45f, -0.55f, 0.25f);
  rig_set_arms(p, 1.55f, 0.1f, 0.45f, 0.05f);
  return p;
}

VECTOR_3D hands_of(const RIG_KEY& key) { return (key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f; }

// The ball lying on the ground under the stooped hands.
VECTOR_3D ball_on_ground() {
  VECTOR_3D h = hands_of(rig_solve(stooped(), 0.0f));
  h.y = BALL_ON_GROUND_Y;
  return h;
}

std::function<RIG_POSE(float)> between(const RIG_POSE& a, const RIG_POSE& b) {
  return [a, b](float s) { return rig_lerp(a, b, ease(s)); };
}

// The ball in his hands until the hands near the ground, then on the ground under them.
std::function<VECTOR_3D(const RIG_KEY&, float, float)> down_to_ball() {
  const VECTOR_3D ground = ball_on_ground();
  return [ground](const RIG_KEY& key, float s, float) {
    const float w = s < 0.5f ? 0.0f : ease((s - 0.5f) / 0.5f);
    return hands_of(key) + (ground - hands_of(key)) * w;
  };
}

// The ball lifted from the ground into his hands over the first part of the clip.
std::function<VECTOR_3D(const RIG_KEY&, float, float)> up_from_ball() {
  const VECTOR_3D ground = ball_on_ground();
  return [ground](const RIG_KEY& key, float s, float) {
    const float w = s < 0.3f ? ease(s / 0.3f) : 1.0f;
    return ground + (hands_of(key) - ground) * w;
  };
}

RIG_POSE wound_up(float side) {
  RIG_POSE p = clip_pass_release_pose(side);
  p.pelvis_pitch = 0.35f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.6f;
    p.knee[s] = 0.7f;
  }
  return p;
}

// Laid out face down after the dive, the arms out in front after the ball.
RIG_POSE dived() {
  RIG_POSE p = clip_on_ground_pose(true, EMPTY);
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 2.7f;
    p.arm_abd[s] = 0.2f;
  }
  return p;
}

// The pass side of each chain's second part: 471 passes one way (474 mirrored the other), 477 to
// the best receiver straight on, 480 dives.
float pass_side(int slot) { return slot == 471 ? -1.0f : 0.0f; }

}  // namespace

bool plan_base_play_clip(int slot, CLIP_PLAN& plan) {
  if (slot < 466 || slot > 481) return false;
  plan.tail_keys = anim_clip_keys_removed(slot);
  plan.travel = ZERO_VECTOR;
  plan.ball_from = plan.ball_to = RIG_BALL_IN_HANDS;
  float seconds = 0.6f;
  switch (slot) {
    case 466:
    case 468:
    case 470:
    case 476:
    case 479:
      seconds = 0.5f;
      plan.pose = between(clip_stance_pose(EMPTY), stooped());
      plan.ball_at = down_to_ball();
      break;
    case BASE_RUN_OFF_RIGHT:
    case BASE_RUN_OFF_LEFT: {
      seconds = 0.7f;
      const float turn = slot == BASE_RUN_OFF_RIGHT ? -0.5f * PI : 0.5f * PI;
      plan.pose = between(stooped(), clip_run_pose(2, CARRY, 0.0f));
      plan.ball_at = up_from_ball();
      plan.yaw = [turn](float s) { return turn * ease(s); };
      plan.speed_driven = true;
      plan.speed = [](float s) { return RUN_OFF_SPEED * s; };
      break;
    }
    case 471:
    case 477:
      plan.pose = between(stooped(), wound_up(pass_side(slot)));
      plan.ball_at = up_from_ball();
      break;
    case BASE_DIVING_PASS:
      seconds = 0.8f;
      plan.pose = between(stooped(), dived());
      plan.ball_at = up_from_ball();
      plan.travel = VECTOR_3D(0.0f, 0.0f, 120.0f);
      break;
    case 472:
    case 478:
      plan.pose = between(wound_up(pass_side(slot - 1)), clip_stance_pose(EMPTY));
      break;
    case 481:
      seconds = 0.9f;
      plan.pose = between(dived(), clip_stance_pose(EMPTY));
      break;
    default:
      return false;
  }
  plan.played_keys = clip_keys_for(seconds);
  return true;
}
