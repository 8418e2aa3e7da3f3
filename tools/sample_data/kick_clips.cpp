#include "sample_data/kick_clips.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_slot_list.h"
#include "sample_data/anim_clips_rules.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int CARRY = 1;
constexpr int EMPTY = 0;
constexpr float BALL_ON_GROUND = 12.0f;  // cm, the ball's centre lying on the turf
constexpr float FOOT_TO_BALL = 10.0f;    // cm ahead of the right foot, as the rig holds a struck ball
// Gait rows of the run cycles: 0 walk, 1 jog, 2 run.
constexpr int WALK_ROW = 0;
constexpr int JOG_ROW = 1;
constexpr int RUN_ROW = 2;
// The strike: the approach to the wind-up, the ball let go, then the leg swung through.
constexpr float WIND_UP_AT = 0.55f;
constexpr float BALL_LET_GO_AT = 0.6f;
// A dropped ball reaches the ground this far into its fall, and is struck as it comes up.
constexpr float DROP_LANDS_AT = 0.85f;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }
float clamp01(float s) { return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s); }

// ---- Measuring poses ----------------------------------------------------------------------------

VECTOR_3D bone_of(const RIG_POSE& pose, int bone) { return rig_solve(pose, 0.0f).bone_positions[bone]; }
VECTOR_3D hands_of(const RIG_POSE& pose) { return (bone_of(pose, BONE_LHAND) + bone_of(pose, BONE_RHAND)) * 0.5f; }

// ---- Root paths (cm, start frame) ---------------------------------------------------------------

using PATH = std::function<VECTOR_3D(float)>;

PATH eased_path(const VECTOR_3D& travel) {
  return [travel](float s) { return travel * ease(s); };
}

// Forward at a speed going from v0 to v1 (m/s) over the clip's seconds.
PATH ramp_path(float seconds, float v0, float v1) {
  return [seconds, v0, v1](float s) {
    return VECTOR_3D(0.0f, 0.0f, 100.0f * seconds * (v0 * s + 0.5f * (v1 - v0) * s * s));
  };
}

// Forward by a distance, slowing to a stop at the end.
PATH stopping_path(float metres) {
  return [metres](float s) { return VECTOR_3D(0.0f, 0.0f, 100.0f * metres * (2.0f * s - s * s)); };
}

void use_path(CLIP_PLAN& plan, PATH path) {
  plan.speed_driven = false;
  plan.path = std::move(path);
}

void set_length(CLIP_PLAN& plan, int slot, float seconds) {
  plan.played_keys = clip_keys_for(seconds);
  plan.tail_keys = anim_clip_keys_removed(slot);
}

// ---- Poses -------------------------------------------------------------------------------------

RIG_POSE stance(int with_ball) { return clip_stance_pose(with_ball); }

RIG_POSE holding(RIG_POSE p, int ball) {
  p.ball = ball;
  return p;
}

// Pose keys in s, eased between.
std::function<RIG_POSE(float)> keyed(std::vector<std::pair<float, RIG_POSE>> keys) {
  return [keys](float s) {
    if (s <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (s <= keys[i].first) {
        const float u = (s - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
        RIG_POSE p = rig_lerp(keys[i - 1].second, keys[i].second, ease(u));
        p.ball = keys.front().second.ball;
        return p;
      }
    }
    return keys.back().second;
  };
}

enum STRIKE_BALL { BALL_VOLLEYED, BALL_DROPPED, BALL_ON_TEE, BALL_LYING };

STRIKE_BALL strike_ball(int slot) {
  switch (slot) {
    case 342: return BALL_ON_TEE;
    case 364:
    case 368:
    case 372: return BALL_VOLLEYED;
    case 350:
    case 355:
    case 359:
    case 376: return BALL_DROPPED;
    default: return BALL_LYING;
  }
}

bool from_hands(int slot) { return strike_ball(slot) == BALL_VOLLEYED || strike_ball(slot) == BALL_DROPPED; }

RIG_POSE strike_start(int slot) {
  switch (slot) {
    case 359:
    case 368: return clip_run_pose(RUN_ROW, CARRY, 0.0f);
    case 372:
    case 376: return clip_run_pose(JOG_ROW, CARRY, 0.0f);
    case 390: return clip_run_pose(JOG_ROW, EMPTY, 0.0f);
    default: return stance(from_hands(slot) ? CARRY : EMPTY);
  }
}

// The strike as the foot meets the ball: the kicking (right) leg swung through at hip flex h and
// knee k, the standing leg bent by ks; leaning back under a ball struck high, over a low one.
RIG_POSE strike_shape(bool high, float h, float k, float ks) {
  RIG_POSE p = stance(EMPTY);
  p.pelvis_pitch = high ? -0.12f : 0.12f;
  p.spine_pitch = high ? -0.1f : 0.18f;
  p.neck_pitch = 0.3f;
  p.hip_flex[1] = h;
  p.knee[1] = k;
  p.ankle[1] = -0.5f;
  p.hip_abd[1] = 0.0f;
  p.hip_flex[0] = p.pelvis_pitch + 0.5f * ks;
  p.knee[0] = ks;
  p.hip_abd[0] = 0.08f;
  p.arm_abd[0] = 0.9f;
  p.arm_flex[0] = 0.5f;
  p.elbow[0] = 0.4f;
  p.arm_abd[1] = 0.6f;
  p.arm_flex[1] = high ? 0.4f : -0.3f;
  p.elbow[1] = 0.5f;
  p.ball = RIG_BALL_AT_RIGHT_FOOT;
  return p;
}

const KICK_STRIKE_DESIGN* strike_design(int slot) {
  for (const KICK_STRIKE_DESIGN& d : KICK_STRIKE_DESIGNS) {
    if (d.slot == slot) return &d;
  }
  return nullptr;
}

// The strike pose whose right foot is where the design puts it, the root having travelled.
RIG_POSE strike_pose(int slot) {
  static std::map<int, RIG_POSE> solved;
  const auto found = solved.find(slot);
  if (found != solved.end()) return found->second;
  const KICK_STRIKE_DESIGN& d = *strike_design(slot);
  const bool high = d.up > 0.3f;
  const float want_y = 100.0f * d.up;
  const float want_z = 100.0f * (d.ahead - d.travel);
  const auto cost = [&](float h, float k, float ks) {
    const VECTOR_3D f = bone_of(strike_shape(high, h, k, ks), BONE_RFOOT);
    const float dy = f.y - want_y;
    const float dz = f.z - want_z;
    return dy * dy + dz * dz + 0.01f * (k + ks);
  };
  float best = 1e30f, bh = 0.0f, bk = 0.0f, bks = 0.0f;
  for (int i = 0; i <= 54; ++i) {
    for (int j = 0; j <= 36; ++j) {
      for (int m = 0; m <= 6; ++m) {
        const float h = -0.3f + 0.05f * static_cast<float>(i);
        const float k = 0.05f * static_cast<float>(j);
        const float ks = 0.1f + 0.1f * static_cast<float>(m);
        const float c = cost(h, k, ks);
        if (c < best) best = c, bh = h, bk = k, bks = ks;
      }
    }
  }
  const float ch = bh, ck = bk;
  for (int i = -20; i <= 20; ++i) {
    for (int j = -20; j <= 20; ++j) {
      const float h = ch + 0.0025f * static_cast<float>(i);
      const float k = std::fmax(0.0f, ck + 0.0025f * static_cast<float>(j));
      const float c = cost(h, k, bks);
      if (c < best) best = c, bh = h, bk = k;
    }
  }
  const RIG_POSE p = strike_shape(high, bh, bk, bks);
  solved[slot] = p;
  return p;
}

// Before the swing: the kicking leg drawn back, the ball held out in front (or the arms out for
// balance over a ball on the ground).
RIG_POSE wind_up_pose(int slot) {
  RIG_POSE p = strike_pose(slot);
  p.hip_flex[1] = p.pelvis_pitch - 0.55f;
  p.knee[1] = 1.4f;
  p.ankle[1] = -0.3f;
  p.spine_pitch = 0.15f;
  p.neck_pitch = 0.35f;
  if (from_hands(slot)) {
    for (int s = 0; s < 2; ++s) {
      p.arm_flex[s] = 0.85f;
      p.arm_abd[s] = 0.05f;
      p.arm_twist[s] = 0.45f;
      p.elbow[s] = 0.95f;
    }
  } else {
    p.arm_abd[0] = 0.7f;
    p.arm_abd[1] = 0.7f;
    p.arm_flex[0] = 0.3f;
    p.arm_flex[1] = 0.1f;
  }
  p.ball = RIG_BALL_IN_HANDS;
  return p;
}

// ---- Strikes -----------------------------------------------------------------------------------

void plan_strike(int slot, CLIP_PLAN& plan) {
  const KICK_STRIKE_DESIGN& d = *strike_design(slot);
  set_length(plan, slot, d.seconds);
  const RIG_POSE start = holding(strike_start(slot), RIG_BALL_IN_HANDS);
  const RIG_POSE wind_up = wind_up_pose(slot);
  const RIG_POSE struck = strike_pose(slot);
  const bool moving = slot == 359 || slot == 368 || slot == 372 || slot == 376 || slot == 390;
  const auto approach = clip_stepping_between(start, wind_up, moving ? 1.0f : 0.5f, moving ? 0.25f : 0.12f);
  // The leg gathers speed through the swing and meets the ball at its fastest.
  plan.pose = [approach, wind_up, struck](float s) {
    if (s <= WIND_UP_AT) return approach(s / WIND_UP_AT);
    const float u = (s - WIND_UP_AT) / (1.0f - WIND_UP_AT);
    RIG_POSE p = rig_lerp(wind_up, struck, u * u);
    p.ball = RIG_BALL_IN_HANDS;
    return p;
  };
  const PATH path = moving ? stopping_path(d.travel) : eased_path(VECTOR_3D(0.0f, 0.0f, 100.0f * d.travel));
  use_path(plan, path);

  // Where the foot meets the ball, in the start frame.
  const VECTOR_3D meet = bone_of(struck, BONE_RFOOT) + VECTOR_3D(0.0f, 0.0f, FOOT_TO_BALL) + path(1.0f);
  const STRIKE_BALL kind = strike_ball(slot);
  if (kind == BALL_ON_TEE || kind == BALL_LYING) {
    plan.ball_at = [meet, path](const RIG_KEY&, float s, float) { return meet - path(s); };
    return;
  }
  // Out of the hands: held until let go, then falling onto the foot (or the ground just before it).
  const auto pose = plan.pose;
  const VECTOR_3D let_go = hands_of(pose(BALL_LET_GO_AT)) + path(BALL_LET_GO_AT);
  const bool bounces = kind == BALL_DROPPED;
  plan.ball_at = [meet, let_go, path, bounces](const RIG_KEY& key, float s, float) {
    if (s <= BALL_LET_GO_AT) return rig_ball_target(key, RIG_BALL_IN_HANDS, 0.0f);
    const float w = (s - BALL_LET_GO_AT) / (1.0f - BALL_LET_GO_AT);
    VECTOR_3D at = let_go + (meet - let_go) * w;
    if (bounces) {
      at.y = w < DROP_LANDS_AT ? let_go.y + (BALL_ON_GROUND - let_go.y) * (w / DROP_LANDS_AT) * (w / DROP_LANDS_AT)
                               : BALL_ON_GROUND + (meet.y - BALL_ON_GROUND) * (w - DROP_LANDS_AT) / (1.0f - DROP_LANDS_AT);
    } else {
      at.y = let_go.y + (meet.y - let_go.y) * w * w;
    }
    return at - path(s);
  };
}

// ---- Follow-throughs ---------------------------------------------------------------------------

struct RUN_OUT {
  int row;
  int set;
  float seconds;
};

// The stride (or step) each follow-through ends in: that of its run-out's first key.
RUN_OUT run_out_of(int slot) {
  int cycle = 6;
  for (const KICK_RUN_OUT& r : KICK_RUN_OUTS) {
    if (r.follow_through == slot) cycle = r.run_out;
  }
  const int row = (cycle - 2) / 2;
  const float seconds = slot == 343 ? 1.2f : slot == 344 ? 1.1f : row == WALK_ROW ? 0.7f : 0.6f;
  return {row, (cycle - 2) % 2, seconds};
}

int strike_before(int slot) { return slot >= 343 && slot <= 345 ? 342 : slot - 1; }

void plan_follow_through(int slot, CLIP_PLAN& plan) {
  const RUN_OUT out = run_out_of(slot);
  set_length(plan, slot, out.seconds);
  const int strike = strike_before(slot);
  const RIG_POSE struck = strike_pose(strike);
  RIG_POSE high = struck;
  high.hip_flex[1] += 0.35f;
  high.knee[1] *= 0.5f;
  RIG_POSE end = clip_run_pose(out.row, out.set, 0.0f);
  std::vector<std::pair<float, RIG_POSE>> keys = {{0.0f, struck}, {0.25f, high}};
  if (slot == 343) {
    keys.push_back({0.6f, clip_arms_up_pose(10.0f, EMPTY)});
  } else if (slot == 344) {
    RIG_POSE slumped = stance(EMPTY);
    slumped.spine_pitch = 0.45f;
    slumped.neck_pitch = 0.3f;
    slumped.head_pitch = 0.4f;
    keys.push_back({0.6f, slumped});
  }
  keys.push_back({1.0f, end});
  const auto shape = keyed(keys);
  plan.pose = [shape](float s) { return holding(shape(s), RIG_BALL_AT_RIGHT_FOOT); };
  plan.ball_from = RIG_BALL_AT_RIGHT_FOOT;
  plan.ball_to = RIG_BALL_AT_RIGHT_FOOT;
  const bool standing = out.row == WALK_ROW;
  use_path(plan, ramp_path(out.seconds, standing ? 0.3f : 1.0f, CLIP_CYCLE_SPEEDS[out.set][out.row]));
  if (slot == 381) {
    // The tapped ball is gathered into the hands on the way into the carrying run.
    plan.ball_to = RIG_BALL_IN_HANDS;
    plan.ball_switch = 0.0f;
  }
}

// The tap and pass: from the tap the ball comes up into the hands and out ahead of the chest, then
// the passer settles once it has gone.
RIG_POSE pass_out_pose() { return holding(clip_pass_release_pose(0.0f), RIG_BALL_IN_HANDS); }

void plan_tap_pass(int slot, CLIP_PLAN& plan) {
  if (slot == TAP_PASS_WIND_UP) {
    set_length(plan, slot, 0.6f);
    const RIG_POSE struck = strike_pose(387);
    const auto shape = clip_stepping_between(struck, pass_out_pose(), 0.5f, 0.1f);
    plan.pose = [shape](float s) { return holding(shape(s), RIG_BALL_AT_RIGHT_FOOT); };
    plan.ball_from = RIG_BALL_AT_RIGHT_FOOT;
    plan.ball_to = RIG_BALL_IN_HANDS;
    plan.ball_switch = 0.0f;
    use_path(plan, eased_path(VECTOR_3D(0.0f, 0.0f, 10.0f)));
    return;
  }
  set_length(plan, slot, 0.6f);
  plan.pose = clip_stepping_between(pass_out_pose(), holding(stance(EMPTY), RIG_BALL_IN_HANDS), 0.5f, 0.1f);
  use_path(plan, eased_path(VECTOR_3D(0.0f, 0.0f, 15.0f)));
}

// ---- Run-up --------------------------------------------------------------------------------------

std::string file_key(int slot) {
  const ANIM_SLOT_SOURCE& s = ANIM_SLOT_SOURCES[slot];
  return std::string(s.folder) + "/" + s.file;
}

// A sidestep round the ball: full ones 0.6 m across, small ones 0.3 m, the +30 ones turning as
// they go; the kicker keeps the ball in his hands.
void plan_sidestep(int slot, CLIP_PLAN& plan) {
  const std::string file = ANIM_SLOT_SOURCES[slot].file;
  const bool small = file.find("small") != std::string::npos;
  const bool turns = file.find("+30") != std::string::npos;
  set_length(plan, slot, 0.6f + 0.6f * clip_variation(file_key(slot), 21));
  const RIG_POSE held = stance(CARRY);
  plan.pose = clip_stepping_between(held, held, 1.0f, small ? 0.1f : 0.18f);
  if (turns) {
    plan.yaw = [](float s) { return PI / 6.0f * ease(s); };
  }
  use_path(plan, eased_path(small ? VECTOR_3D(30.0f, 0.0f, 5.0f) : VECTOR_3D(60.0f, 0.0f, 10.0f)));
}

// The kicker waits where he stands, breathing, the ball in his hands.
void plan_waiting_loop(int slot, CLIP_PLAN& plan) {
  set_length(plan, slot, 1.5f + 2.0f * clip_variation(file_key(slot), 20));
  const RIG_POSE base = stance(CARRY);
  RIG_POSE breath = base;
  breath.spine_pitch += 0.04f;
  breath.neck_pitch -= 0.05f;
  plan.pose = keyed({{0.0f, base}, {0.5f, breath}, {1.0f, base}});
  use_path(plan, [](float) { return VECTOR_3D(); });
}

// ---- Groundings ----------------------------------------------------------------------------------

// Arms reaching the hands to the ground in front of a pose, found by the shoulder's flex.
RIG_POSE reaching_down(RIG_POSE p, float lowest) {
  float best = 1e30f;
  RIG_POSE chosen = p;
  for (int i = 0; i <= 60; ++i) {
    RIG_POSE q = p;
    for (int s = 0; s < 2; ++s) {
      q.arm_flex[s] = 0.2f + 0.045f * static_cast<float>(i);
      q.arm_abd[s] = 0.08f;
      q.arm_twist[s] = 0.5f;
      q.elbow[s] = 0.25f;
    }
    const float dy = hands_of(q).y - lowest;
    if (dy * dy < best) best = dy * dy, chosen = q;
  }
  return chosen;
}

RIG_POSE face_down(float arms) {
  RIG_POSE p = stance(EMPTY);
  p.pelvis_pitch = 1.45f;
  p.spine_pitch = 0.05f;
  p.neck_pitch = -0.5f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.05f;
    p.knee[s] = 0.2f;
    p.arm_flex[s] = arms;
    p.arm_abd[s] = 0.1f;
    p.arm_twist[s] = 0.5f;
    p.elbow[s] = 0.2f;
  }
  return p;
}

RIG_POSE grounding_end(int slot) {
  switch (slot) {
    case 305: {
      // Bent low over the ball on the run.
      RIG_POSE p = stance(EMPTY);
      p.pelvis_pitch = 0.9f;
      p.spine_pitch = 0.3f;
      p.neck_pitch = -0.4f;
      p.hip_flex[0] = 1.5f;
      p.knee[0] = 1.3f;
      p.hip_flex[1] = 0.5f;
      p.knee[1] = 0.8f;
      return reaching_down(p, 15.0f);
    }
    case 307:
    case 309: {
      // Down on a knee, placing it.
      RIG_POSE p = stance(EMPTY);
      p.pelvis_pitch = 0.6f;
      p.spine_pitch = 0.35f;
      p.neck_pitch = -0.3f;
      p.hip_flex[0] = 1.7f;
      p.knee[0] = 1.9f;
      p.hip_flex[1] = slot == 307 ? 0.3f : 0.5f;
      p.knee[1] = 1.9f;
      return reaching_down(p, 15.0f);
    }
    case 313: {
      // Landed on the ball, the left arm gathering it in at his side.
      RIG_POSE p = face_down(2.4f);
      p.arm_flex[0] = 0.9f;
      p.arm_abd[0] = 1.2f;
      p.elbow[0] = 1.0f;
      return p;
    }
    default:
      return face_down(2.7f);  // 303 and the full dive 311, stretched out
  }
}

struct GROUNDING {
  int slot;
  int row;       // the carrying run it starts from
  float seconds;
  float travel;  // m, forward over the clip (the dive's is worked out from its reach)
};
constexpr GROUNDING GROUNDINGS[] = {
    {303, JOG_ROW, 0.8f, 1.2f}, {305, RUN_ROW, 0.7f, 1.6f}, {307, JOG_ROW, 0.9f, 1.0f},
    {309, WALK_ROW, 1.0f, 0.5f}, {311, RUN_ROW, 1.1f, 0.0f}, {313, JOG_ROW, 0.9f, 1.0f},
};

const GROUNDING* grounding_of(int slot) {
  for (const GROUNDING& g : GROUNDINGS) {
    if (g.slot == slot) return &g;
  }
  return nullptr;
}

// Where the ball ends on the ground (cm, relative to the point below the pelvis at the end).
VECTOR_3D grounded_ball(int slot, const RIG_POSE& end) {
  if (slot == LOOSE_BALL_DIVE) return VECTOR_3D(100.0f * LOOSE_DIVE_BALL_SIDE, BALL_ON_GROUND, 0.0f);
  const VECTOR_3D hands = hands_of(end);
  return VECTOR_3D(hands.x, BALL_ON_GROUND, hands.z);
}

PATH grounding_path(const GROUNDING& g) {
  if (g.slot == 305) return ramp_path(g.seconds, 4.5f, 4.5f * 0.6f);
  float travel = g.travel;
  if (g.slot == FULL_DIVE) travel = KICK_DIVE_GROUNDS_AT - 0.01f * grounded_ball(FULL_DIVE, grounding_end(FULL_DIVE)).z;
  return stopping_path(travel);
}

void plan_grounding(const GROUNDING& g, CLIP_PLAN& plan) {
  set_length(plan, g.slot, g.seconds);
  const bool loose = g.slot == LOOSE_BALL_DIVE;
  const RIG_POSE start = clip_run_pose(g.row, loose ? EMPTY : CARRY, 0.0f);
  const RIG_POSE end = grounding_end(g.slot);
  if (g.slot == 311 || g.slot == 313 || g.slot == 303) {
    // Launched forward and down, arms out ahead.
    RIG_POSE flying = face_down(2.5f);
    flying.pelvis_pitch = 0.9f;
    flying.lift = g.slot == 311 ? 35.0f : 15.0f;
    for (int s = 0; s < 2; ++s) flying.knee[s] = 0.4f;
    plan.pose = keyed({{0.0f, holding(start, RIG_BALL_IN_HANDS)}, {0.5f, flying}, {1.0f, end}});
  } else {
    plan.pose = clip_stepping_between(holding(start, RIG_BALL_IN_HANDS), end, 1.0f, 0.2f);
  }
  const PATH path = grounding_path(g);
  use_path(plan, path);
  const VECTOR_3D ground = grounded_ball(g.slot, end) + path(1.0f);
  if (loose) {
    // The loose ball lies where he lands on it.
    plan.ball_at = [ground, path](const RIG_KEY&, float s, float) { return ground - path(s); };
    return;
  }
  // Carried, then put down ahead.
  plan.ball_at = [ground, path](const RIG_KEY& key, float s, float) {
    const VECTOR_3D held = rig_ball_target(key, RIG_BALL_IN_HANDS, 0.0f);
    const float w = ease(clamp01((s - 0.55f) / 0.45f));
    return held + (ground - path(s) - held) * w;
  };
}

// Up again from the grounding into the stance, the run or the walk it ends in; the ball stays down.
void plan_getting_up(int slot, CLIP_PLAN& plan) {
  const GROUNDING& g = *grounding_of(slot - 1);
  const RIG_POSE down = grounding_end(g.slot);
  RIG_POSE end = stance(EMPTY);
  float seconds = 1.2f;
  PATH path = eased_path(VECTOR_3D(0.0f, 0.0f, 30.0f));
  if (slot == 306) {
    end = clip_run_pose(RUN_ROW, EMPTY, 0.0f);
    seconds = 0.7f;
    path = ramp_path(seconds, 4.5f * 0.6f, CLIP_CYCLE_SPEEDS[EMPTY][RUN_ROW]);
  } else if (slot == 308) {
    end = clip_run_pose(WALK_ROW, EMPTY, 0.0f);
    seconds = 0.9f;
    path = ramp_path(seconds, 0.3f, CLIP_CYCLE_SPEEDS[EMPTY][WALK_ROW]);
  } else if (slot == 312 || slot == 304) {
    seconds = 1.4f;
  }
  set_length(plan, slot, seconds);
  const std::vector<std::pair<float, RIG_POSE>> keys =
      slot == 306 ? std::vector<std::pair<float, RIG_POSE>>{{0.0f, down}, {1.0f, end}}
                  : std::vector<std::pair<float, RIG_POSE>>{{0.0f, down}, {0.5f, clip_crouch_pose(EMPTY)}, {1.0f, end}};
  plan.pose = keyed(keys);
  use_path(plan, path);
  const VECTOR_3D ground = grounded_ball(g.slot, down);
  plan.ball_at = [ground, path](const RIG_KEY&, float s, float) { return ground - path(s); };
}

}  // namespace

bool plan_kick_clip(int slot, CLIP_PLAN& plan) {
  if (ANIM_SLOT_SOURCES[slot].mirror_of >= 0) return false;
  if (const GROUNDING* g = grounding_of(slot)) {
    plan_grounding(*g, plan);
    return true;
  }
  if (slot >= 304 && slot <= 314 && grounding_of(slot - 1) != nullptr) {
    plan_getting_up(slot, plan);
    return true;
  }
  if (slot < 329 || slot > 393) return false;
  if (strike_design(slot) != nullptr) {
    plan_strike(slot, plan);
    return true;
  }
  if (slot == 388 || slot == 389) {
    plan_tap_pass(slot, plan);
    return true;
  }
  if (slot >= 330 && slot <= 340) {
    plan_sidestep(slot, plan);
    return true;
  }
  if (slot == 341 || slot == 354 || slot == 363) {
    plan_waiting_loop(slot, plan);
    return true;
  }
  if ((slot >= 343 && slot <= 345) || strike_design(slot - 1) != nullptr) {
    plan_follow_through(slot, plan);
    return true;
  }
  return false;
}
