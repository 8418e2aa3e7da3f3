#include "sample_data/scrum_clips.h"

#include <cmath>
#include <string>

#include "animation/anim_slot_list.h"
#include "sample_data/anim_clips_rules.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int EMPTY = 0;
constexpr int CARRY = 1;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }

// ---- Poses --------------------------------------------------------------------------------------

// The crouch every forward binds in: back near level, hips and knees bent to drive, head up to
// look ahead, the left foot a little back.
RIG_POSE bound_crouch() {
  RIG_POSE p = clip_stance_pose(EMPTY);
  p.pelvis_pitch = 1.15f;
  p.spine_pitch = 0.15f;
  p.neck_pitch = -0.75f;
  p.head_pitch = -0.25f;
  rig_set_legs(p, 1.55f, 1.25f, -0.45f, 0.18f);
  p.hip_flex[0] -= 0.25f;
  p.knee[0] -= 0.15f;
  return p;
}

// An arm over a neighbour's back (out to the side, the hand round his far shoulder), an arm
// reaching through between the legs in front, and a free arm on the knee.
void bind_arm(RIG_POSE& p, int s) { rig_set_arm(p, s, 1.0f, 1.35f, 0.3f, 1.3f); }
void reach_through(RIG_POSE& p, int s) { rig_set_arm(p, s, 1.55f, 0.25f, 0.0f, 0.35f); }
void free_arm(RIG_POSE& p, int s) { rig_set_arm(p, s, 1.2f, 0.35f, 0.2f, 0.7f); }

// The bound crouch of the forward in pack place 0-7: the front row bound over each other's
// backs (the props' outside arms on the opponents), the locks with an arm through the front row's
// legs and one round each other, the flankers bound on with the inside arm, the number 8 with both
// arms through the locks.
RIG_POSE forward_bound(int place) {
  RIG_POSE p = bound_crouch();
  switch (place) {
    case 0:
    case 2:
      bind_arm(p, place == 0 ? 1 : 0);
      free_arm(p, place == 0 ? 0 : 1);
      p.arm_flex[place == 0 ? 0 : 1] = 1.6f;
      break;
    case 1:
      bind_arm(p, 0);
      bind_arm(p, 1);
      break;
    case 3:
    case 4:
      reach_through(p, place == 3 ? 0 : 1);
      bind_arm(p, place == 3 ? 1 : 0);
      break;
    case 5:
    case 6:
      bind_arm(p, place == 5 ? 1 : 0);
      free_arm(p, place == 5 ? 0 : 1);
      p.pelvis_pitch -= 0.1f;
      break;
    default:
      reach_through(p, 0);
      reach_through(p, 1);
      p.arm_abd[0] = p.arm_abd[1] = 0.45f;
      break;
  }
  return p;
}

// Straining: the hips sink a little and the legs drive, then ease back.
RIG_POSE straining(RIG_POSE p, float u) {
  p.lift -= 3.0f * u;
  p.pelvis_pitch -= 0.05f * u;
  for (int s = 0; s < 2; ++s) {
    p.knee[s] += 0.1f * u;
    p.hip_flex[s] += 0.05f * u;
  }
  p.neck_pitch -= 0.1f * u;
  return p;
}

// Driving: short alternate steps on the spot, the hips sunk.
RIG_POSE driving(RIG_POSE p, float s) {
  const float step = 0.14f * std::sin(2.0f * PI * 2.0f * s);
  p = straining(p, 0.5f - 0.5f * std::cos(2.0f * PI * s));
  p.hip_flex[0] += step;
  p.hip_flex[1] -= step;
  p.knee[0] += 0.6f * std::fabs(step) * (step > 0.0f ? 1.0f : 0.0f);
  p.knee[1] += 0.6f * std::fabs(step) * (step < 0.0f ? 1.0f : 0.0f);
  return p;
}

// The hooker's strike: the right foot swings forward and low to hook the ball, then back.
RIG_POSE striking(RIG_POSE p, float s) {
  const float u = s > 0.25f && s < 0.75f ? std::sin(PI * (s - 0.25f) / 0.5f) : 0.0f;
  p.hip_flex[1] += 0.55f * u;
  p.knee[1] -= 0.55f * u;
  p.ankle[1] -= 0.2f * u;
  p.hip_abd[1] -= 0.12f * u;
  p.pelvis_roll += 0.08f * u;
  return p;
}

// The number 8 bent down to the ball at his feet (both hands on it), and up holding it in front.
RIG_POSE number_8_down() {
  RIG_POSE p = bound_crouch();
  p.pelvis_pitch = 1.25f;
  p.spine_pitch = 0.35f;
  p.neck_pitch = -0.4f;
  rig_set_legs(p, 1.75f, 1.75f, -0.7f, 0.3f);
  rig_set_arms(p, 1.25f, 0.12f, 0.45f, 0.15f);
  return p;
}
RIG_POSE number_8_holding() {
  RIG_POSE p = bound_crouch();
  p.pelvis_pitch = 0.8f;
  p.neck_pitch = -0.55f;
  rig_set_legs(p, 1.2f, 1.0f, p.ankle[0], p.hip_abd[0]);
  rig_set_arms(p, 0.75f, 0.05f, 0.5f, 1.2f);
  return p;
}

// The scrum-half crouched with the ball in both hands before the put-in, and the put-in's end:
// arms swung down and forward, the ball at the mouth of the tunnel.
RIG_POSE half_ready() {
  RIG_POSE p = clip_crouch_pose(CARRY);
  p.pelvis_pitch = 0.7f;
  p.neck_pitch = -0.4f;
  rig_set_arms(p, 0.9f, p.arm_abd[0], 0.5f, 0.9f);
  return p;
}
RIG_POSE half_fed() {
  RIG_POSE p = half_ready();
  p.pelvis_pitch = 1.1f;
  p.spine_pitch = 0.35f;
  rig_set_legs(p, 1.65f, 1.7f, -0.6f, p.hip_abd[0]);
  rig_set_arms(p, 1.35f, p.arm_abd[0], p.arm_twist[0], 0.1f);
  p.hip_flex[1] += 0.3f;  // the right foot steps in
  p.knee[1] -= 0.2f;
  return p;
}

VECTOR_3D hands_of(const RIG_KEY& key) { return (key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f; }

// ---- Plans --------------------------------------------------------------------------------------

int place_of(int slot, int first) { return slot - first; }

}  // namespace

// The steps' travel (cm, x to the left of his heading) and length, from 457; the mirrored 461 and
// 462 step the other way.
struct PACK_STEP {
  int slot;
  VECTOR_3D travel;
  float seconds;
  float strides;
};
constexpr float OTHER_STEP = 110.0f;
const PACK_STEP PACK_STEPS[] = {
    {457, VECTOR_3D(0.0f, 0.0f, 100.0f * PACK_SHORT_STEP), 0.6f, 1.0f},
    {458, VECTOR_3D(0.0f, 0.0f, 100.0f * PACK_LONG_STEP), 1.2f, 3.0f},
    {459, VECTOR_3D(0.0f, 0.0f, -OTHER_STEP), 0.9f, 2.0f},
    {460, VECTOR_3D(-OTHER_STEP, 0.0f, 0.0f), 0.9f, 2.0f},
    {463, VECTOR_3D(OTHER_STEP, 0.0f, OTHER_STEP), 1.0f, 2.0f},
};

bool plan_scrum_clip(int slot, CLIP_PLAN& plan) {
  for (const PACK_STEP& step : PACK_STEPS) {
    if (step.slot != slot) continue;
    const RIG_POSE low = clip_crouch_pose(EMPTY);
    plan.tail_keys = anim_clip_keys_removed(slot);
    plan.played_keys = clip_keys_for(step.seconds);
    plan.pose = clip_stepping_between(low, low, step.strides, 0.3f);
    plan.travel = step.travel;
    plan.ball_from = plan.ball_to = RIG_BALL_IN_HANDS;
    return true;
  }
  // The holding loops after a strike (541-549) read the push loops' files.
  if (slot >= 541 && slot <= 549) slot -= 9;
  const float variation = clip_variation(std::to_string(slot), 30);
  plan.tail_keys = anim_clip_keys_removed(slot);
  plan.travel = ZERO_VECTOR;
  plan.ball_from = plan.ball_to = RIG_BALL_IN_HANDS;
  if (slot >= SCRUM_STANCE_FIRST_SLOT && slot <= SCRUM_STANCE_FIRST_SLOT + 7) {
    const RIG_POSE bound = forward_bound(place_of(slot, SCRUM_STANCE_FIRST_SLOT));
    plan.played_keys = clip_keys_for(1.8f + 0.8f * variation);
    plan.pose = [bound](float s) { return straining(bound, 0.5f - 0.5f * std::cos(2.0f * PI * s)); };
    return true;
  }
  if (slot >= SCRUM_PUSH_FIRST_SLOT && slot <= SCRUM_PUSH_FIRST_SLOT + 7) {
    const RIG_POSE bound = forward_bound(place_of(slot, SCRUM_PUSH_FIRST_SLOT));
    plan.played_keys = clip_keys_for(1.2f + 0.4f * variation);
    if (slot == SCRUM_HOOKER_PUSH_SLOT) {
      plan.pose = [bound](float s) { return striking(bound, s); };
    } else {
      plan.pose = [bound](float s) { return driving(bound, s); };
    }
    return true;
  }
  if (slot == SCRUM_NO8_CARRY_SLOT) {
    const RIG_POSE holding = number_8_holding();
    plan.played_keys = clip_keys_for(1.4f);
    plan.pose = [holding](float s) { return driving(holding, s); };
    return true;
  }
  if (slot == SCRUM_NO8_PICK_UP_SLOT) {
    const RIG_POSE bound = forward_bound(7);
    const RIG_POSE down = number_8_down();
    const RIG_POSE holding = number_8_holding();
    plan.played_keys = clip_keys_for(1.0f);
    plan.pose = [bound, down, holding](float s) {
      RIG_POSE p = s < 0.45f ? rig_lerp(bound, down, ease(s / 0.45f)) : rig_lerp(down, holding, ease((s - 0.45f) / 0.55f));
      p.ball = RIG_BALL_IN_HANDS;
      return p;
    };
    // The ball lies between his feet until his hands reach it, and rises with them.
    const VECTOR_3D at_feet = [&] {
      VECTOR_3D h = hands_of(rig_solve(down, 0.0f));
      h.y = 11.0f;
      return h;
    }();
    plan.ball_at = [at_feet](const RIG_KEY& key, float s, float) {
      if (s <= 0.45f) return at_feet;
      const float w = ease(std::fmin(1.0f, (s - 0.45f) / 0.1f));
      return at_feet + (hands_of(key) - at_feet) * w;
    };
    return true;
  }
  if (slot == SCRUM_FEED_SLOT) {
    const RIG_POSE ready = half_ready();
    const RIG_POSE fed = half_fed();
    plan.played_keys = clip_keys_for(0.6f);
    plan.pose = [ready, fed](float s) {
      RIG_POSE p = rig_lerp(ready, fed, ease(s));
      p.ball = RIG_BALL_IN_HANDS;
      return p;
    };
    plan.travel = VECTOR_3D(0.0f, 0.0f, 15.0f);
    return true;
  }
  if (slot == SCRUM_ROUND_SLOT) {
    // Round the back of the pack to his right, turning a quarter to face it at the end.
    const RIG_POSE low = clip_crouch_pose(EMPTY);
    plan.played_keys = clip_keys_for(1.2f);
    plan.pose = clip_stepping_between(low, low, 3.0f, 0.35f);
    plan.yaw = [](float s) { return -0.5f * PI * ease(s); };
    plan.path = [](float s) {
      const float e = ease(s);
      return VECTOR_3D(210.0f * e, 0.0f, 130.0f * std::sin(0.5f * PI * e));
    };
    return true;
  }
  if (slot >= SCRUM_UNBIND_FIRST_SLOT && slot <= SCRUM_UNBIND_FIRST_SLOT + 7) {
    const RIG_POSE bound = forward_bound(place_of(slot, SCRUM_UNBIND_FIRST_SLOT));
    plan.played_keys = clip_keys_for(SCRUM_UNBIND_SECONDS + 0.3f * variation);
    plan.pose = clip_stepping_between(bound, clip_stance_pose(EMPTY), 1.0f, 0.15f);
    plan.travel = VECTOR_3D(0.0f, 0.0f, -25.0f);
    return true;
  }
  return false;
}
