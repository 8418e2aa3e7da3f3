#include "sample_data/pass_catch_clips.h"

#include <cmath>
#include <string>

#include "actions/ball_action_clips.h"
#include "animation/anim_slot_list.h"
#include "sample_data/anim_clips_rules.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int CARRY = 1;
constexpr int EMPTY = 0;
// Run cycle rows by speed: 0 walk, 1 jog, 2 run, 3 sprint.
constexpr int RUN_ROW = 2;
// A wind-up plays at one and a half times its speed.
constexpr float WIND_UP_RATE = 1.5f;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }

// ---- Measuring poses ----------------------------------------------------------------------------

VECTOR_3D metres(const VECTOR_3D& cm) { return cm * 0.01f; }

VECTOR_3D hands_of(const RIG_POSE& pose) {
  const RIG_KEY key = rig_solve(pose, 0.0f);
  return metres((key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f);
}

VECTOR_3D right_hand_of(const RIG_POSE& pose) { return metres(rig_solve(pose, 0.0f).bone_positions[BONE_RHAND]); }

VECTOR_3D chest_of(const RIG_POSE& pose) { return metres(rig_solve(pose, 0.0f).bone_positions[BONE_THORAX]); }

// The largest u in [0, 1] whose measure stays below the target, for a measure rising with u.
template <class POSE_AT, class MEASURE>
RIG_POSE solve_rising(POSE_AT pose_at, MEASURE measure, float target) {
  float low = 0.0f;
  float high = 1.0f;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (low + high);
    if (measure(pose_at(mid)) < target) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return pose_at(0.5f * (low + high));
}

// ---- Poses ------------------------------------------------------------------------------------

// Reaching for a ball from low (u = 0, a deep crouch with the arms down in front) through chest
// height and overhead to a leap with the arms up (u = 1), the chest turned toward the side.
RIG_POSE reach_for(float u, float side) {
  RIG_POSE low = clip_crouch_pose(EMPTY);
  low.pelvis_pitch = 0.9f;
  low.spine_pitch = 0.35f;
  for (int s = 0; s < 2; ++s) {
    low.hip_flex[s] = 1.5f;
    low.knee[s] = 1.9f;
    low.arm_flex[s] = 0.55f;
    low.elbow[s] = 0.2f;
    low.arm_abd[s] = 0.1f;
  }
  RIG_POSE chest = clip_stance_pose(EMPTY);
  for (int s = 0; s < 2; ++s) {
    chest.arm_flex[s] = 1.2f;
    chest.elbow[s] = 0.5f;
    chest.arm_twist[s] = 0.5f;
  }
  // Overhead the arms reach a little forward, straight, to take the ball above the face.
  RIG_POSE overhead = clip_arms_up_pose(0.0f, CARRY);
  for (int s = 0; s < 2; ++s) {
    overhead.arm_flex[s] = 2.6f;
    overhead.elbow[s] = 0.15f;
  }
  RIG_POSE leap = overhead;
  leap.lift = 65.0f;
  for (int s = 0; s < 2; ++s) {
    leap.knee[s] = 0.5f;
    leap.ankle[s] = 0.4f;
  }
  RIG_POSE p;
  if (u < 1.0f / 3.0f) {
    p = rig_lerp(low, chest, 3.0f * u);
  } else if (u < 2.0f / 3.0f) {
    p = rig_lerp(chest, overhead, 3.0f * u - 1.0f);
  } else {
    p = rig_lerp(overhead, leap, 3.0f * u - 2.0f);
  }
  p.spine_twist += 0.35f * side;
  return p;
}

// The reach whose hands (or right hand) end at the height.
RIG_POSE catch_pose(float height, float side, bool right_hand) {
  return solve_rising([side](float u) { return reach_for(u, side); },
                      [right_hand](const RIG_POSE& p) { return right_hand ? right_hand_of(p).y : hands_of(p).y; },
                      height);
}

// The ball let go toward the pass side, the hands WIND_UP_REACH ahead of the chest.
RIG_POSE release_pose(float side) {
  const auto pose_at = [side](float u) {
    RIG_POSE p = clip_pass_release_pose(side);
    for (int s = 0; s < 2; ++s) {
      p.arm_flex[s] = 0.4f + 1.2f * u;
      p.elbow[s] = 0.9f - 0.6f * u;
    }
    return p;
  };
  return solve_rising(pose_at, [](const RIG_POSE& p) { return hands_of(p).z - chest_of(p).z; }, WIND_UP_REACH);
}

// Bent to the ground with the hands just ahead of the feet, at the ball on the ground.
RIG_POSE pick_up_pose() {
  const auto pose_at = [](float depth, float reach) {
    RIG_POSE p = clip_crouch_pose(EMPTY);
    p.pelvis_pitch = 0.5f + 0.7f * depth;
    p.spine_pitch = 0.3f;
    p.neck_pitch = -0.6f;
    for (int s = 0; s < 2; ++s) {
      p.hip_flex[s] = 0.9f + 0.7f * depth;
      p.knee[s] = 0.8f + 0.9f * depth;
      p.ankle[s] = -0.4f;
      p.arm_flex[s] = 0.3f + 1.2f * reach;
      p.arm_abd[s] = 0.12f;
      p.elbow[s] = 0.15f;
      p.arm_twist[s] = 0.4f;
    }
    // One foot ahead of the other, as in a stride.
    p.hip_flex[0] += 0.25f;
    p.hip_flex[1] -= 0.15f;
    return p;
  };
  float best = 1e9f;
  RIG_POSE chosen = pose_at(0.5f, 0.5f);
  for (int i = 0; i <= 60; ++i) {
    for (int j = 0; j <= 60; ++j) {
      const RIG_POSE p = pose_at(static_cast<float>(i) / 60.0f, static_cast<float>(j) / 60.0f);
      const VECTOR_3D h = hands_of(p);
      const float dy = h.y - PICKUP_HEIGHT;
      const float dz = h.z - PICKUP_AHEAD;
      const float e = dy * dy + dz * dz;
      if (e < best) {
        best = e;
        chosen = p;
      }
    }
  }
  return chosen;
}

RIG_POSE holding_ball(RIG_POSE p) {
  p.ball = RIG_BALL_IN_HANDS;
  return p;
}

// A clip's pose and root speed at a time, as its own plan makes them.
struct CLIP_MOMENT {
  RIG_POSE pose;
  float speed = 0.0f;  // m/s along its heading
};
CLIP_MOMENT clip_moment(int slot, float time) {
  const CLIP_PLAN plan = plan_clip(slot);
  const float s = time * CLIP_KEY_RATE / static_cast<float>(plan.played_keys - 1);
  CLIP_MOMENT m;
  m.pose = plan.pose(s);
  m.speed = plan.speed_driven ? plan.speed(s) : 0.0f;
  return m;
}

// ---- Plans ------------------------------------------------------------------------------------

void set_length(CLIP_PLAN& plan, int slot, float seconds) {
  plan.played_keys = clip_keys_for(seconds);
  plan.tail_keys = anim_clip_keys_removed(slot);
}

void speed_ramp(CLIP_PLAN& plan, float from, float to) {
  plan.speed_driven = true;
  plan.speed = [from, to](float s) { return from + (to - from) * s; };
}

void fixed_travel(CLIP_PLAN& plan, float forward_m) {
  plan.speed_driven = false;
  plan.travel = VECTOR_3D(0.0f, 0.0f, 100.0f * forward_m);
}

float strides_in(float seconds) { return std::fmax(1.0f, std::round(seconds / 0.6f)); }

const PASS_CATCH_HEIGHT* height_of(int slot) {
  for (const PASS_CATCH_HEIGHT& h : PASS_CATCH_HEIGHTS) {
    if (h.slot == slot) return &h;
  }
  return nullptr;
}

bool keeps_capture_pose(int slot) {
  for (int kept : PASS_CATCH_KEPT_POSES) {
    if (kept == slot) return true;
  }
  return false;
}

const PASS_WIND_UP* wind_up_of(int slot) {
  for (const PASS_WIND_UP& w : PASS_WIND_UPS) {
    if (w.clip == slot) return &w;
  }
  return nullptr;
}

std::string file_key(int slot) {
  const ANIM_SLOT_SOURCE& s = ANIM_SLOT_SOURCES[slot];
  return std::string(s.folder) + "/" + s.file;
}

std::string capture_base(int slot) { return clip_part(ANIM_SLOT_SOURCES[slot].file).base; }

float side_sign(float turn) { return turn > 0.0f ? 1.0f : turn < 0.0f ? -1.0f : 0.0f; }

// Where the catch that ends a clip takes the ball: its height and the side of the chest.
float catch_side(int slot) {
  if (slot == 242 || slot == 246 || slot == 250) return 1.0f;
  if (slot == 258) return -1.0f;
  return 0.0f;
}

RIG_POSE catch_end_pose(int slot) {
  if (keeps_capture_pose(slot)) return clip_pass_capture_end(capture_base(slot));
  const PASS_CATCH_HEIGHT* h = height_of(slot);
  return catch_pose(h->metres, catch_side(slot), h->right_hand);
}

// Lengths of the catches, each its own so that the catch set's durations differ.
float catch_length(int slot) {
  switch (slot) {
    case 209: return 0.6f;
    case 217: return 0.6f + 0.6f * clip_variation(file_key(217), 21);
    case 220: return 0.933f;
    case 223: return 0.8f;
    case 226: return 0.967f;
    case 228: return 1.0f;
    case 232: return 0.6f;
    case 234: return 0.667f;
    case 236: return 0.7f;
    case 238: return 0.733f;
    case 242: return 0.767f;
    case 246: return 0.833f;
    case 250: return 0.867f;
    case 254: return 0.567f;
    case 258: return 0.9f;
    case 260: return 0.533f;
    case 262: return 0.5f;
    case 264: return 0.467f;
    case 266: return 0.433f;
    case 280: return 1.033f;
    default: return 1.067f;
  }
}

// 191-207 odd: the wind-up from the carrying stance or stride to the release, turning the passer.
void plan_wind_up(int slot, const PASS_WIND_UP& w, CLIP_PLAN& plan) {
  const bool moving = slot >= 197;
  const float seconds = slot == 191 || slot == 197 ? 0.5f : 0.6f;
  set_length(plan, slot, seconds);
  const RIG_POSE start = moving ? clip_run_pose(RUN_ROW, CARRY, 0.0f) : clip_stance_pose(CARRY);
  const RIG_POSE end = holding_ball(release_pose(side_sign(w.turn)));
  plan.pose = clip_stepping_between(holding_ball(start), end, moving ? 1.0f : 0.5f, moving ? 0.25f : 0.1f);
  const float turn = w.turn;
  plan.yaw = [turn](float s) { return turn * ease(s); };
  if (moving) {
    // Played at 1.5 the clip runs at the carrying run's speed.
    const float speed = CLIP_CYCLE_SPEEDS[CARRY][RUN_ROW] / WIND_UP_RATE;
    speed_ramp(plan, speed, speed);
  } else {
    fixed_travel(plan, 0.1f);
  }
}

// 192-208 even: from the release to the stance (standing) or the stride (moving), no turn.
void plan_follow_through(int slot, const PASS_WIND_UP& w, CLIP_PLAN& plan) {
  const bool moving = slot >= 198;
  set_length(plan, slot, moving ? 0.5f + 0.1f * static_cast<float>((slot - 198) / 4) : 0.5f + 0.1f * ((slot - 192) / 2));
  const RIG_POSE start = release_pose(side_sign(w.turn));
  const RIG_POSE end = moving ? clip_run_pose(RUN_ROW, EMPTY, 0.0f) : clip_stance_pose(EMPTY);
  plan.pose = clip_stepping_between(start, end, moving ? 1.0f : 0.5f, moving ? 0.25f : 0.1f);
  if (moving) {
    speed_ramp(plan, CLIP_CYCLE_SPEEDS[CARRY][RUN_ROW] / WIND_UP_RATE, CLIP_CYCLE_SPEEDS[EMPTY][RUN_ROW]);
  } else {
    fixed_travel(plan, 0.15f);
  }
}

// A catch's first part: from the stride (or the stance, under a high kick) to the hands at the
// ball, the legs still stepping while the catcher is steered under it.
void plan_catch(int slot, CLIP_PLAN& plan) {
  const float seconds = catch_length(slot);
  set_length(plan, slot, seconds);
  const bool reaching = (slot >= 217 && slot <= 230) || slot == 280;
  const bool slow = slot == 232 || slot == 260;
  const RIG_POSE start = reaching ? clip_stance_pose(EMPTY) : clip_run_pose(slow ? 1 : RUN_ROW, EMPTY, 0.0f);
  const RIG_POSE end = catch_end_pose(slot);
  if (reaching) {
    plan.pose = clip_stepping_between(start, end, 1.0f, 0.2f);
    const PASS_CATCH_HEIGHT* h = height_of(slot);
    // The first reaching catch keeps the travel it has always had.
    fixed_travel(plan, h != nullptr ? h->travel : 0.6f + 0.8f * clip_variation(file_key(slot), 22));
  } else {
    plan.pose = clip_stepping_between(start, end, strides_in(seconds), 0.25f);
    const float speed = CLIP_CYCLE_SPEEDS[EMPTY][slow ? 1 : RUN_ROW];
    speed_ramp(plan, speed, speed);
  }
}

// A catch's second part toward a follow-on at a time in it: from the catch, holding the ball, to
// the follow-on's pose and speed there.
void plan_run_out(int slot, int catch_slot, const BALL_CLIP_FOLLOW_ON& on, float seconds, CLIP_PLAN& plan) {
  set_length(plan, slot, seconds);
  const RIG_POSE start = holding_ball(catch_end_pose(catch_slot));
  const int follow_on = on.follow_on;
  const float at = on.start;
  const CLIP_MOMENT next = clip_moment(follow_on, at);
  plan.pose = clip_stepping_between(start, holding_ball(next.pose), strides_in(seconds), 0.25f);
  speed_ramp(plan, 0.5f * next.speed, next.speed);
}

// A catch's second part that ends standing with the ball.
void plan_settle(int slot, int catch_slot, float seconds, CLIP_PLAN& plan) {
  set_length(plan, slot, seconds);
  const RIG_POSE start = holding_ball(catch_end_pose(catch_slot));
  plan.pose = clip_stepping_between(start, clip_stance_pose(CARRY), 1.0f, 0.15f);
  fixed_travel(plan, 0.3f);
}

// 268-278 even: from the stride to the hands at the ball on the ground, in place.
void plan_pick_up(int slot, CLIP_PLAN& plan) {
  const int row = slot == 270 ? 0 : slot == 272 || slot == 268 ? 1 : RUN_ROW;
  const float seconds = slot == 272 || slot == 276 ? 0.5f : slot == 270 ? 0.7f : 0.6f;
  set_length(plan, slot, seconds);
  plan.pose = clip_stepping_between(clip_run_pose(row, EMPTY, 0.0f), pick_up_pose(), strides_in(seconds), 0.2f);
  fixed_travel(plan, PICKUP_TRAVEL);
}

// 269-279 odd: from the ball on the ground, held, up into the run (or the stance) it leads into.
void plan_carry_on(int slot, CLIP_PLAN& plan) {
  const RIG_POSE start = holding_ball(pick_up_pose());
  for (const BALL_CLIP_FOLLOW_ON& on : PICKUP_RUN_ONS) {
    if (on.ended != slot) continue;
    const float seconds = slot == 279 ? 0.8f : slot == 273 ? 0.6f : 0.5f;
    set_length(plan, slot, seconds);
    const CLIP_MOMENT next = clip_moment(on.follow_on, on.start);
    plan.pose = clip_stepping_between(start, holding_ball(next.pose), strides_in(seconds), 0.25f);
    speed_ramp(plan, 0.5f * next.speed, next.speed);
    if (slot == 279) plan.yaw = [](float s) { return PI * ease(s); };
    return;
  }
  // 269 and 271 straighten up into a slow carrying run.
  set_length(plan, slot, 0.6f);
  const CLIP_MOMENT next = clip_moment(3, 0.0f);
  plan.pose = clip_stepping_between(start, holding_ball(next.pose), 1.0f, 0.2f);
  speed_ramp(plan, 0.0f, next.speed);
}

}  // namespace

bool plan_pass_catch_clip(int slot, CLIP_PLAN& plan) {
  if (slot < 191 || slot > 289 || ANIM_SLOT_SOURCES[slot].mirror_of >= 0) return false;
  if (slot == 216 || slot == 288) return false;
  if (const PASS_WIND_UP* w = wind_up_of(slot)) {
    plan_wind_up(slot, *w, plan);
    return true;
  }
  if (const PASS_WIND_UP* w = wind_up_of(slot - 1); w != nullptr && slot <= 208) {
    plan_follow_through(slot, *w, plan);
    return true;
  }
  switch (slot) {
    case 209:
      plan_catch(slot, plan);
      return true;
    case 210: {
      // The pass out of the catch: from the catch to the release, the ball in the hands.
      set_length(plan, slot, 0.5f);
      plan.pose = clip_stepping_between(holding_ball(catch_end_pose(209)), holding_ball(release_pose(1.0f)), 1.0f, 0.2f);
      const float speed = CLIP_CYCLE_SPEEDS[EMPTY][RUN_ROW];
      speed_ramp(plan, speed, speed);
      return true;
    }
    case 211: {
      // Without the ball now, into the carrying run cycle's first stride.
      set_length(plan, slot, 0.6f);
      const CLIP_MOMENT next = clip_moment(7, 0.0f);
      plan.pose = clip_stepping_between(release_pose(1.0f), next.pose, 1.0f, 0.25f);
      speed_ramp(plan, CLIP_CYCLE_SPEEDS[EMPTY][RUN_ROW], next.speed);
      return true;
    }
    case 218:
    case 221:
    case 224:
      plan_settle(slot, slot - 1, 0.7f + 0.05f * static_cast<float>((slot - 218) / 3), plan);
      return true;
    case 219:
    case 222:
    case 225:
      // The run-on follows the catch two slots before it.
      for (const BALL_CLIP_FOLLOW_ON& on : REACH_RUN_ONS) {
        if (on.ended == slot) plan_run_out(slot, slot - 2, on, 0.6f, plan);
      }
      return true;
    case 227:
    case 229:
      plan_settle(slot, slot - 1, slot == 227 ? 0.9f : 0.8f, plan);
      return true;
    case 281:
    case 285:
      plan_settle(slot, slot - 1, 0.7f, plan);
      return true;
    default:
      break;
  }
  if ((slot >= 217 && slot <= 230) || (slot >= 232 && slot <= 266 && slot % 2 == 0) || slot == 280 || slot == 284) {
    plan_catch(slot, plan);
    return true;
  }
  for (const BALL_CLIP_FOLLOW_ON& on : CATCH_RUN_OUTS) {
    if (on.ended == slot) {
      plan_run_out(slot, slot - 1, on, 0.6f + (slot % 4 == 1 ? 0.05f : 0.0f), plan);
      return true;
    }
  }
  if (slot >= 268 && slot <= 278 && slot % 2 == 0) {
    plan_pick_up(slot, plan);
    return true;
  }
  if (slot >= 269 && slot <= 279) {
    plan_carry_on(slot, plan);
    return true;
  }
  return false;
}
