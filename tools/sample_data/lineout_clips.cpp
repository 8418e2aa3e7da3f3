#include "sample_data/lineout_clips.h"

#include <cmath>

#include "animation/anim_slot_list.h"

namespace {

constexpr int EMPTY = 0;
constexpr int CARRY = 1;
// Centimetres the root rises above a straight-legged stance at the top of a jump.
constexpr float JUMP_LIFT = 45.0f;
constexpr float LIFTED_LIFT = 100.0f;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }

// ---- Poses --------------------------------------------------------------------------------------

// Both arms straight up over the head, the hands brought together round the ball.
void hands_overhead(RIG_POSE& p) {
  rig_set_arms(p, 2.95f, 0.3f, 0.5f, 0.25f);
}

// The top of a jump: legs straight, toes pointed, reaching up with both hands.
RIG_POSE jump_top(float lift) {
  RIG_POSE p = clip_stance_pose(EMPTY);
  p.lift = lift;
  p.spine_pitch = -0.08f;
  p.neck_pitch = -0.35f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.05f;
    p.knee[s] = 0.08f;
    p.ankle[s] = 0.45f;
  }
  hands_overhead(p);
  return p;
}

// Sunk low before the spring, the arms down and ready to swing.
RIG_POSE gathered() {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  rig_set_legs(p, 1.0f, 1.35f, -0.45f, p.hip_abd[0]);
  rig_set_arms(p, -0.35f, 0.2f, p.arm_twist[0], 0.3f);
  return p;
}

// Back on his feet, knees giving: with the ball held into the chest, after a tap (the right arm
// swept down in front) or empty-handed.
enum LANDING { LAND_WITH_BALL, LAND_AFTER_TAP, LAND_EMPTY };
RIG_POSE landed(LANDING how) {
  RIG_POSE p = clip_stance_pose(how == LAND_WITH_BALL ? CARRY : EMPTY);
  p.pelvis_pitch = 0.3f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.7f;
    p.knee[s] = 0.9f;
    p.ankle[s] = -0.25f;
  }
  if (how == LAND_AFTER_TAP) {
    p.arm_flex[1] = 1.1f;
    p.elbow[1] = 0.2f;
  }
  if (how == LAND_EMPTY) {
    for (int s = 0; s < 2; ++s) {
      p.arm_flex[s] = 0.6f;
      p.arm_abd[s] = 0.5f;
    }
  }
  return p;
}

// The jumper holding the ball low and turned into his pack, as the maul forms round him.
RIG_POSE maul_holder() {
  RIG_POSE p = clip_crouch_pose(CARRY);
  p.pelvis_pitch = 0.6f;
  p.spine_twist = 0.3f;
  return p;
}

// The thrower: the ball brought up over his head, and the arms after the throw.
RIG_POSE thrower_overhead() {
  RIG_POSE p = clip_stance_pose(CARRY);
  p.spine_pitch = -0.2f;
  p.neck_pitch = -0.1f;
  hands_overhead(p);
  for (int s = 0; s < 2; ++s) p.elbow[s] = 0.9f;
  return p;
}
RIG_POSE thrower_follow_through() {
  RIG_POSE p = clip_stance_pose(EMPTY);
  p.spine_pitch = 0.25f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.7f;
    p.arm_abd[s] = -0.1f;
    p.elbow[s] = 0.1f;
  }
  return p;
}

// A lifter stooped to take the jumper, and standing tall pushing him up at arms' length: the
// front lifter (in front of the jumper) reaches back over his head, the back lifter forward.
RIG_POSE lifter_stooped(bool front) {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  rig_set_legs(p, 1.2f, 1.3f, p.ankle[0], p.hip_abd[0]);
  rig_set_arms(p, front ? -0.5f : 1.0f, 0.1f, p.arm_twist[0], 0.8f);
  return p;
}
RIG_POSE lifter_up(bool front) {
  RIG_POSE p = clip_stance_pose(EMPTY);
  p.spine_pitch = front ? -0.1f : 0.05f;
  rig_set_arms(p, front ? 3.55f : 2.6f, 0.05f, p.arm_twist[0], 0.2f);
  return p;
}
// Bound on for the maul: bent at the hips, arms round the jumper.
RIG_POSE lifter_bound() {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  p.pelvis_pitch = 0.9f;
  rig_set_arms(p, 1.3f, 0.6f, p.arm_twist[0], 1.0f);
  return p;
}

std::function<RIG_POSE(float)> between(const RIG_POSE& a, const RIG_POSE& b) {
  return [a, b](float s) { return rig_lerp(a, b, ease(s)); };
}

// Stoop by s = 0.3, up by 0.85, then held.
std::function<RIG_POSE(float)> lifting(bool front) {
  const RIG_POSE stand = clip_stance_pose(EMPTY);
  const RIG_POSE low = lifter_stooped(front);
  const RIG_POSE up = lifter_up(front);
  return [stand, low, up](float s) {
    if (s < 0.3f) return rig_lerp(stand, low, ease(s / 0.3f));
    if (s < 0.85f) return rig_lerp(low, up, ease((s - 0.3f) / 0.55f));
    return up;
  };
}

enum ROLE {
  THROW,
  THROW_FOLLOW,
  GATHER,
  RISE,
  LIFTED_RISE,
  DOWN_WITH_BALL,
  DOWN_AFTER_TAP,
  DOWN_EMPTY,
  DOWN_FOR_MAUL,
  LIFTED_DOWN_WITH_BALL,
  LIFTED_DOWN_AFTER_TAP,
  LIFTED_DOWN_EMPTY,
  LIFTED_DOWN_FOR_MAUL,
  STAND_WITH_BALL,
  STAND_UP,
  INTO_MAUL,
  FRONT_LIFT,
  BACK_LIFT,
  FRONT_LOWER,
  BACK_LOWER,
  FRONT_BIND,
  BACK_BIND,
  NONE
};

ROLE role_of(int slot) {
  switch (slot) {
    case 394: return THROW;
    case 395: return THROW_FOLLOW;
    case 402:
    case 408:
    case 416: return GATHER;
    case 403:
    case 409: return RISE;
    case 417: return LIFTED_RISE;
    case 404: return DOWN_WITH_BALL;
    case 406: return DOWN_EMPTY;
    case 410: return DOWN_AFTER_TAP;
    case 418: return LIFTED_DOWN_WITH_BALL;
    case 420: return LIFTED_DOWN_FOR_MAUL;
    case 422: return LIFTED_DOWN_EMPTY;
    case 424: return LIFTED_DOWN_AFTER_TAP;
    case 405:
    case 419: return STAND_WITH_BALL;
    case 421: return INTO_MAUL;
    case 407:
    case 411:
    case 423:
    case 425: return STAND_UP;
    case 436: return FRONT_LIFT;
    case 441: return BACK_LIFT;
    case 437:
    case 439:
    case 440: return FRONT_LOWER;
    case 442:
    case 444:
    case 445: return BACK_LOWER;
    case 438: return FRONT_BIND;
    case 443: return BACK_BIND;
    default: return NONE;
  }
}

// Where a landing clip starts: the landing its jump came down to.
RIG_POSE landing_before(int slot) {
  switch (slot) {
    case 405:
    case 419: return landed(LAND_WITH_BALL);
    case 411:
    case 425: return landed(LAND_AFTER_TAP);
    case 421: return maul_holder();
    default: return landed(LAND_EMPTY);
  }
}

}  // namespace

bool plan_lineout_clip(int slot, CLIP_PLAN& plan) {
  const ROLE role = role_of(slot);
  if (role == NONE) return false;
  plan.tail_keys = anim_clip_keys_removed(slot);
  plan.travel = ZERO_VECTOR;
  plan.ball_from = plan.ball_to = RIG_BALL_IN_HANDS;
  const float lifted_gather = 0.5f;
  float seconds = 0.5f;
  switch (role) {
    case THROW:
      seconds = 1.0f;
      plan.pose = between(clip_stance_pose(CARRY), thrower_overhead());
      break;
    case THROW_FOLLOW:
      seconds = 0.6f;
      plan.pose = between(thrower_overhead(), thrower_follow_through());
      break;
    case GATHER:
      seconds = slot == LINEOUT_LIFTED_GATHER_SLOT ? lifted_gather : 0.5f;
      plan.pose = between(clip_stance_pose(EMPTY), gathered());
      break;
    case RISE:
      seconds = 0.75f;
      plan.pose = between(gathered(), jump_top(JUMP_LIFT));
      break;
    case LIFTED_RISE:
      seconds = LINEOUT_LIFTED_JUMP_SECONDS - lifted_gather;
      plan.pose = between(gathered(), jump_top(LIFTED_LIFT));
      break;
    case DOWN_WITH_BALL:
    case DOWN_AFTER_TAP:
    case DOWN_EMPTY:
    case DOWN_FOR_MAUL:
    case LIFTED_DOWN_WITH_BALL:
    case LIFTED_DOWN_AFTER_TAP:
    case LIFTED_DOWN_EMPTY:
    case LIFTED_DOWN_FOR_MAUL: {
      const bool lifted = role >= LIFTED_DOWN_WITH_BALL;
      const int how = (role - (lifted ? LIFTED_DOWN_WITH_BALL : DOWN_WITH_BALL));
      const RIG_POSE end = how == 3 ? maul_holder() : landed(static_cast<LANDING>(how));
      seconds = lifted ? 0.7f : 0.5f;
      plan.pose = between(jump_top(lifted ? LIFTED_LIFT : JUMP_LIFT), end);
      break;
    }
    case STAND_WITH_BALL:
      plan.pose = between(landing_before(slot), clip_stance_pose(CARRY));
      break;
    case STAND_UP:
      plan.pose = between(landing_before(slot), clip_stance_pose(EMPTY));
      break;
    case INTO_MAUL:
      plan.pose = between(landing_before(slot), maul_holder());
      break;
    case FRONT_LIFT:
    case BACK_LIFT:
      seconds = LINEOUT_LIFT_SHARE * LINEOUT_LIFTED_JUMP_SECONDS;
      plan.pose = lifting(role == FRONT_LIFT);
      break;
    case FRONT_LOWER:
    case BACK_LOWER:
      seconds = 0.8f;
      plan.pose = between(lifter_up(role == FRONT_LOWER), clip_stance_pose(EMPTY));
      break;
    case FRONT_BIND:
    case BACK_BIND:
      seconds = 0.8f;
      plan.pose = between(lifter_up(role == FRONT_BIND), lifter_bound());
      break;
    case NONE:
      break;
  }
  plan.played_keys = clip_keys_for(seconds);
  return true;
}
