#include "sample_data/maul_clips.h"

#include <cmath>
#include <string>

#include "animation/anim_slot_list.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int EMPTY = 0;
constexpr int CARRY = 1;
constexpr int LEFT = 0;
constexpr int RIGHT = 1;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }

VECTOR_3D hands_of(const RIG_KEY& key) { return (key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f; }

// ---- Poses --------------------------------------------------------------------------------------

// Bound on in a maul: lower than a stance and higher than a scrum, the chest on the man in front,
// the head up, the legs set to drive with the left foot back.
RIG_POSE maul_bound() {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  p.pelvis_pitch = 0.85f;
  p.spine_pitch = 0.12f;
  p.neck_pitch = -0.7f;
  p.head_pitch = -0.2f;
  rig_set_legs(p, 1.25f, 1.0f, -0.35f, 0.15f);
  p.hip_flex[LEFT] -= 0.4f;
  p.knee[LEFT] -= 0.2f;
  return p;
}

// The inside arm round the man he binds on (over his back), the outside hand gripping his shirt
// in front.
RIG_POSE binding_on(RIG_POSE p, int inside) {
  rig_set_arm(p, inside, 1.15f, 1.05f, 0.3f, 1.45f);
  rig_set_arm(p, 1 - inside, 1.4f, 0.2f, 0.25f, 0.85f);
  p.spine_twist = inside == RIGHT ? -0.12f : 0.12f;
  return p;
}

// Bound on with both arms gripping the men either side in front of him.
RIG_POSE gripping_both(RIG_POSE p) {
  rig_set_arms(p, 1.35f, 0.45f, 0.25f, 0.9f);
  return p;
}

// The holder hunched over the ball, clutching it to his chest with both hands and the elbows in,
// his shoulder into the man in front.
RIG_POSE holder_hunched() {
  RIG_POSE p = maul_bound();
  p.pelvis_pitch = 0.6f;
  p.spine_pitch = 0.3f;
  p.neck_pitch = -0.45f;
  p.spine_twist = 0.15f;
  rig_set_arms(p, 0.4f, 0.0f, 0.5f, 1.55f);
  return p;
}

// Handing the ball back: the chest turned to the left, both arms swung back and down past the left
// hip toward the man bound behind him.
RIG_POSE handing_back() {
  RIG_POSE p = holder_hunched();
  p.spine_twist = 0.75f;
  p.pelvis_pitch = 0.5f;
  p.spine_pitch = 0.2f;
  rig_set_arm(p, LEFT, -0.35f, 0.35f, 0.5f, 0.5f);
  rig_set_arm(p, RIGHT, 0.05f, 0.0f, 0.5f, 0.7f);
  return p;
}

// Bent right down as he drives, both hands feeding the ball back low between his legs.
RIG_POSE feeding_back() {
  RIG_POSE p = maul_bound();
  p.pelvis_pitch = 1.15f;
  p.spine_pitch = 0.35f;
  p.neck_pitch = -0.9f;
  rig_set_legs(p, 1.35f, 1.15f, p.ankle[0], 0.3f);
  rig_set_arms(p, 0.15f, 0.05f, 0.45f, 0.2f);
  return p;
}

// The hands opening off the ball as it leaves them, by u (0 to 1).
RIG_POSE letting_go(RIG_POSE p, float u) {
  for (int s = 0; s < 2; ++s) {
    p.arm_abd[s] += 0.45f * u;
    p.arm_twist[s] -= 0.4f * u;
    p.elbow[s] = std::fmax(0.05f, p.elbow[s] - 0.3f * u);
  }
  return p;
}

// The contest lead stooped to the ball in front of his knees, both hands closed on it.
RIG_POSE gathering() {
  RIG_POSE p = clip_crouch_pose(EMPTY);
  p.pelvis_pitch = 0.95f;
  p.spine_pitch = 0.3f;
  p.neck_pitch = -0.6f;
  rig_set_legs(p, 1.3f, 1.2f, -0.45f, 0.2f);
  rig_set_arms(p, 1.2f, 0.08f, 0.5f, 0.45f);
  p.hip_flex[RIGHT] -= 0.3f;
  p.knee[RIGHT] -= 0.15f;
  return p;
}

// Reaching out for it, the hands still apart.
RIG_POSE reaching() {
  RIG_POSE p = gathering();
  p.pelvis_pitch = 0.75f;
  rig_set_arms(p, 1.45f, 0.5f, 0.05f, 0.3f);
  return p;
}

// Driving on: the legs pumping short steps, two a loop, the body rocking with them; a whole loop
// from s = 0 to 1 ends where it began.
RIG_POSE driving(RIG_POSE p, float s) {
  const float a = 2.0f * PI * 2.0f * s;
  const float swing = 0.2f * std::sin(a);
  p.hip_flex[LEFT] += swing;
  p.hip_flex[RIGHT] -= swing;
  p.knee[LEFT] += 0.35f * std::fmax(0.0f, std::sin(a));
  p.knee[RIGHT] += 0.35f * std::fmax(0.0f, -std::sin(a));
  p.pelvis_roll += 0.04f * std::sin(a);
  p.spine_twist += 0.04f * std::sin(a);
  p.lift -= 1.5f * (1.0f - std::cos(2.0f * a)) * 0.5f;
  return p;
}

std::function<RIG_POSE(float)> driving_in(const RIG_POSE& p) {
  return [p](float s) { return driving(p, s); };
}

// A pass that holds the ball along its swing up to the release share, then lets the ball fly on
// the way the hands were taking it while they open off it.
void plan_release(CLIP_PLAN& plan, const RIG_POSE& from, const RIG_POSE& to) {
  plan.pose = [from, to](float s) {
    RIG_POSE p = rig_lerp(from, to, ease(s));
    if (s > MAUL_RELEASE_SHARE) p = letting_go(p, ease((s - MAUL_RELEASE_SHARE) / (1.0f - MAUL_RELEASE_SHARE)));
    return p;
  };
  constexpr float DS = 0.02f;
  const VECTOR_3D at = hands_of(rig_solve(plan.pose(MAUL_RELEASE_SHARE), 0.0f));
  const VECTOR_3D before = hands_of(rig_solve(plan.pose(MAUL_RELEASE_SHARE - DS), 0.0f));
  const VECTOR_3D flight = (at - before) * (1.0f / DS);
  plan.ball_at = [at, flight](const RIG_KEY& key, float s, float) {
    if (s <= MAUL_RELEASE_SHARE) return hands_of(key);
    return at + flight * (s - MAUL_RELEASE_SHARE);
  };
}

}  // namespace

bool plan_maul_clip(int slot, CLIP_PLAN& plan) {
  if (slot < MAUL_FIRST_SLOT || slot > MAUL_LAST_SLOT) return false;
  const float variation = clip_variation(std::to_string(slot), 40);
  plan.tail_keys = anim_clip_keys_removed(slot);
  plan.travel = ZERO_VECTOR;
  plan.ball_from = plan.ball_to = RIG_BALL_IN_HANDS;
  const RIG_POSE holder = holder_hunched();
  const RIG_POSE gathered = gathering();
  const auto seconds = [&](float s) { plan.played_keys = clip_keys_for(s); };
  switch (slot) {
    case 563:  // turning in to the maul with the ball, one step to set the feet
      seconds(0.9f + 0.1f * variation);
      plan.pose = clip_stepping_between(clip_stance_pose(CARRY), holder, 1.0f, 0.25f);
      plan.travel = VECTOR_3D(0.0f, 0.0f, 15.0f);
      return true;
    case MAUL_HOLDER_LOOP:
      seconds(1.1f);
      plan.pose = driving_in(holder);
      return true;
    case 565:
      seconds(1.0f);
      plan.pose = driving_in(gripping_both(maul_bound()));
      return true;
    case MAUL_PASS:
      seconds(0.9f);
      plan_release(plan, holder, handing_back());
      return true;
    case 567:
    case MAUL_BIND_CLIP: {
      // In from his side onto the man he binds on, stepping twice.
      const bool left = slot == 567;
      seconds(left ? 0.9f : 0.75f);
      plan.pose = clip_stepping_between(clip_crouch_pose(EMPTY), binding_on(maul_bound(), left ? RIGHT : LEFT), 2.0f, 0.3f);
      plan.travel = VECTOR_3D(left ? 60.0f : -60.0f, 0.0f, 80.0f);
      return true;
    }
    case 573:
    case 574:
      seconds(1.0f + 0.1f * variation);
      plan.pose = driving_in(binding_on(maul_bound(), slot == 573 ? RIGHT : LEFT));
      return true;
    case MAUL_PASS_BACK:
      // Driving on a step as he bends to feed the ball back between his legs.
      seconds(1.0f);
      plan_release(plan, holder, feeding_back());
      plan.travel = VECTOR_3D(0.0f, 0.0f, 60.0f);
      return true;
    case 571: {
      // Up out of the feed into a stance, the hands still open.
      const RIG_POSE fed = letting_go(feeding_back(), 1.0f);
      seconds(0.9f);
      plan.pose = clip_stepping_between(fed, clip_stance_pose(EMPTY), 1.0f, 0.15f);
      plan.travel = VECTOR_3D(0.0f, 0.0f, 10.0f);
      return true;
    }
    case MAUL_GATHER: {
      // Two steps in to the ball lying at the passer's heels, the hands closing on it.
      seconds(1.1f);
      const RIG_POSE reach = reaching();
      const RIG_POSE from = clip_crouch_pose(EMPTY);
      plan.pose = [from, reach, gathered](float s) {
        RIG_POSE p = s < MAUL_GATHER_SHARE ? rig_lerp(from, reach, ease(s / MAUL_GATHER_SHARE))
                                           : rig_lerp(reach, gathered, ease((s - MAUL_GATHER_SHARE) / (1.0f - MAUL_GATHER_SHARE)));
        const float step = 0.25f * std::sin(PI * s) * std::sin(2.0f * PI * 2.0f * s);
        p.hip_flex[LEFT] += step;
        p.hip_flex[RIGHT] -= step;
        return p;
      };
      plan.travel = VECTOR_3D(0.0f, 0.0f, 80.0f);
      // The ball waits where his hands will take it, and comes into them over the last part.
      const VECTOR_3D waiting = hands_of(rig_solve(gathered, 0.0f)) + plan.travel;
      const VECTOR_3D travel = plan.travel;
      plan.ball_at = [waiting, travel](const RIG_KEY& key, float s, float) {
        const VECTOR_3D still = waiting - travel * ease(s);
        if (s <= MAUL_GATHER_SHARE) return still;
        const float w = ease((s - MAUL_GATHER_SHARE) / (1.0f - MAUL_GATHER_SHARE));
        return still + (hands_of(key) - still) * w;
      };
      return true;
    }
    case 572:
      // Up with the ball into a stance.
      seconds(0.9f);
      plan.pose = clip_stepping_between(gathered, clip_stance_pose(CARRY), 1.0f, 0.15f);
      plan.travel = VECTOR_3D(0.0f, 0.0f, 10.0f);
      return true;
    default:
      return false;
  }
}
