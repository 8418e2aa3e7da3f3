#include "sample_data/contact_clips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "animation/anim_slot_list.h"

namespace {

constexpr float PI = 3.14159265f;
// Run cycle periods (keys) of gait rows 1 and 2, as the locomotion clips have them.
constexpr float ROW1_PERIOD = 22.0f / CLIP_KEY_RATE;
constexpr float ROW2_PERIOD = 18.0f / CLIP_KEY_RATE;
constexpr float BALL_ON_GROUND = 12.0f;  // cm, the ball's centre lying on the turf

constexpr float REACH_BEYOND_CM = 100.0f;  // the reach puts the ball this much further on
// The charger starts this far from the kicker (m).
constexpr float CHARGE_START_DISTANCE = 5.0f;

float ease(float s) { return s * s * (3.0f - 2.0f * s); }
float wrap_heading_of(float a) { return a - 2.0f * PI * std::nearbyint(a / (2.0f * PI)); }
float clamp01(float s) { return std::clamp(s, 0.0f, 1.0f); }
int keys_for(float seconds) { return static_cast<int>(std::lround(seconds * CLIP_KEY_RATE)) + 1; }
float seconds_of(int keys) { return static_cast<float>(keys - 1) / CLIP_KEY_RATE; }

// ---- Poses ---------------------------------------------------------------------------------------
// Angles as the rig takes them: flexes forward, [0] the left side (+x), [1] the right.

RIG_POSE stance(int with_ball) { return clip_stance_pose(with_ball); }

// Both hands together round the ball at the chest.
void hold_ball(RIG_POSE& p) {
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 0.5f;
    p.arm_abd[s] = 0.05f;
    p.arm_twist[s] = 0.5f;
    p.elbow[s] = 1.45f;
  }
}

// Low and driving in, the left leg leading and the arms coming forward to wrap.
RIG_POSE drive_low() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.7f;
  p.spine_pitch = 0.2f;
  p.neck_pitch = -0.5f;
  p.hip_flex[0] = 1.3f;
  p.knee[0] = 1.1f;
  p.ankle[0] = -0.2f;
  p.hip_flex[1] = 0.45f;
  p.knee[1] = 0.6f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 0.9f;
    p.arm_abd[s] = 0.35f;
    p.arm_twist[s] = 0.3f;
    p.elbow[s] = 1.0f;
  }
  return p;
}

// The moment of a low tackle: shoulder into the thighs, head up at the side, arms wrapped round.
RIG_POSE wrap_low() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 1.0f;
  p.spine_pitch = 0.35f;
  p.neck_pitch = -0.75f;
  p.spine_twist = 0.15f;
  p.hip_flex[0] = 1.55f;
  p.knee[0] = 1.4f;
  p.ankle[0] = -0.3f;
  p.hip_flex[1] = 0.35f;
  p.knee[1] = 0.35f;
  p.ankle[1] = 0.3f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.2f;
    p.arm_abd[s] = 0.2f;
    p.arm_twist[s] = 0.7f;
    p.elbow[s] = 1.5f;
  }
  return p;
}

// A tackle at the waist of a man standing: upright, arms locked round him.
RIG_POSE wrap_waist() {
  RIG_POSE p = wrap_low();
  p.pelvis_pitch = 0.55f;
  p.spine_pitch = 0.25f;
  p.neck_pitch = -0.4f;
  p.hip_flex[0] = 1.0f;
  p.knee[0] = 0.9f;
  p.hip_flex[1] = 0.2f;
  p.knee[1] = 0.3f;
  for (int s = 0; s < 2; ++s) p.arm_flex[s] = 1.35f;
  return p;
}

// Flying flat: the body along the ground in the air, legs trailing, arms stretched ahead.
RIG_POSE dive_flat(float lift) {
  RIG_POSE p = stance(0);
  p.lift = lift;
  p.pelvis_pitch = 1.45f;
  p.spine_pitch = 0.1f;
  p.neck_pitch = -0.8f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = s == 0 ? 0.15f : -0.05f;
    p.knee[s] = 0.3f;
    p.arm_flex[s] = 2.6f;
    p.arm_abd[s] = 0.25f;
    p.arm_twist[s] = 0.4f;
    p.elbow[s] = 0.5f;
  }
  return p;
}

// Face down on the turf; reaching stretches the arms ahead with the hands together.
RIG_POSE ground_front(bool reaching) {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 1.5f;
  p.spine_pitch = 0.05f;
  p.neck_pitch = -0.45f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.05f;
    p.knee[s] = s == 0 ? 0.35f : 0.15f;
    p.arm_flex[s] = reaching ? 2.75f : 2.3f;
    p.arm_abd[s] = reaching ? 0.15f : 0.55f;
    p.arm_twist[s] = reaching ? 0.5f : 0.0f;
    p.elbow[s] = reaching ? 0.15f : 0.6f;
  }
  return p;
}

// On his back, knees up.
RIG_POSE ground_back() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = -1.45f;
  p.spine_pitch = -0.05f;
  p.neck_pitch = 0.45f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.3f;
    p.knee[s] = 0.6f;
    p.arm_flex[s] = 0.4f;
    p.arm_abd[s] = 0.8f;
    p.elbow[s] = 0.4f;
  }
  return p;
}

// Curled on the ground round the ball's place, knees drawn up and arms over the head.
RIG_POSE curled() {
  RIG_POSE p = ground_front(false);
  p.neck_pitch = 0.2f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 1.7f;
    p.knee[s] = 2.1f;
    p.arm_flex[s] = 2.0f;
    p.arm_abd[s] = 0.3f;
    p.elbow[s] = 1.7f;
  }
  return p;
}

// Pushing up off the turf on hands and knees.
RIG_POSE press_up() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 1.1f;
  p.spine_pitch = -0.1f;
  p.neck_pitch = -0.45f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 1.65f;
    p.knee[s] = 1.95f;
    p.ankle[s] = -0.3f;
    p.arm_flex[s] = 1.05f;
    p.arm_abd[s] = 0.15f;
    p.elbow[s] = 0.1f;
  }
  return p;
}

// Sitting up from the back, hands behind on the turf.
RIG_POSE sit_up() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = -0.9f;
  p.spine_pitch = 0.5f;
  p.neck_pitch = 0.2f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.4f;
    p.knee[s] = 1.4f;
    p.arm_flex[s] = -0.5f;
    p.arm_abd[s] = 0.3f;
    p.elbow[s] = 0.1f;
  }
  return p;
}

// On one knee, about to stand.
RIG_POSE kneel() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.3f;
  p.spine_pitch = 0.15f;
  p.hip_flex[0] = 1.55f;
  p.knee[0] = 1.6f;
  p.hip_flex[1] = 0.2f;
  p.knee[1] = 1.55f;
  p.ankle[1] = 0.4f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 0.6f;
    p.arm_abd[s] = 0.2f;
    p.elbow[s] = 0.6f;
  }
  return p;
}

// The carrier the moment he is hit: knees buckling, folding over the ball.
RIG_POSE buckle(int with_ball) {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.6f;
  p.spine_pitch = 0.35f;
  p.neck_pitch = -0.2f;
  p.hip_flex[0] = 1.0f;
  p.knee[0] = 1.1f;
  p.hip_flex[1] = 0.55f;
  p.knee[1] = 0.95f;
  if (with_ball) {
    hold_ball(p);
  } else {
    for (int s = 0; s < 2; ++s) {
      p.arm_flex[s] = 0.7f;
      p.arm_abd[s] = 0.9f;
      p.elbow[s] = 0.4f;
    }
  }
  return p;
}

// Struck while standing: thrown off balance, arms flung out.
RIG_POSE knocked(bool backward) {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = backward ? -0.25f : 0.45f;
  p.spine_pitch = backward ? -0.3f : 0.3f;
  p.neck_pitch = backward ? 0.4f : -0.2f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = backward ? 0.1f : 0.7f;
    p.knee[s] = 0.5f;
    p.arm_flex[s] = backward ? 1.2f : 0.5f;
    p.arm_abd[s] = 0.9f;
    p.elbow[s] = 0.3f;
  }
  p.hip_flex[0] += 0.3f;
  return p;
}

// Upright and holding: the tackler's arms round the carrier's chest.
RIG_POSE grapple_tackler() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.35f;
  p.spine_pitch = 0.25f;
  p.neck_pitch = -0.2f;
  p.hip_flex[0] = 0.6f;
  p.knee[0] = 0.6f;
  p.hip_flex[1] = 0.2f;
  p.knee[1] = 0.35f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.35f;
    p.arm_abd[s] = 0.15f;
    p.arm_twist[s] = 0.75f;
    p.elbow[s] = 1.6f;
  }
  return p;
}

// Held up: the carrier braced with the ball clutched to his chest.
RIG_POSE grapple_carrier() {
  RIG_POSE p = stance(1);
  p.pelvis_pitch = 0.3f;
  p.spine_pitch = 0.25f;
  p.hip_flex[0] = 0.55f;
  p.knee[0] = 0.55f;
  p.hip_flex[1] = 0.25f;
  p.knee[1] = 0.45f;
  hold_ball(p);
  return p;
}

// A little sway of a hold, for its loop.
RIG_POSE swayed(RIG_POSE p, float amount) {
  p.spine_twist += amount;
  p.pelvis_roll += 0.5f * amount;
  p.hip_flex[0] += amount;
  p.hip_flex[1] -= amount;
  return p;
}

// The fend: the right arm straight out at the tackler on the right, the ball tucked in the left.
RIG_POSE fend(float height) {
  RIG_POSE p = clip_run_pose(1, 1, 0.25f);
  p.spine_twist = -0.3f;
  p.arm_flex[1] = height;
  p.arm_abd[1] = 1.0f;
  p.arm_twist[1] = 0.0f;
  p.elbow[1] = 0.05f;
  p.arm_flex[0] = 0.6f;
  p.arm_abd[0] = 0.1f;
  p.arm_twist[0] = 0.8f;
  p.elbow[0] = 1.8f;
  return p;
}

// Handed off: the upper body knocked back, arms thrown wide, legs stumbling on.
RIG_POSE fended_off(float depth) {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.05f - 0.1f * depth;
  p.spine_pitch = -0.3f * depth;
  p.neck_pitch = 0.35f * depth;
  p.head_pitch = 0.2f * depth;
  p.spine_twist = 0.35f * depth;
  p.hip_flex[0] = 0.65f;
  p.knee[0] = 0.55f;
  p.hip_flex[1] = -0.15f;
  p.knee[1] = 0.25f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 0.5f;
    p.arm_abd[s] = 0.6f + 0.4f * depth;
    p.elbow[s] = 0.4f;
  }
  return p;
}

// Leaping at the kick with both arms straight up.
RIG_POSE charge_leap(float lift) {
  RIG_POSE p = stance(0);
  p.lift = lift;
  p.pelvis_pitch = 0.1f;
  p.spine_pitch = -0.05f;
  p.neck_pitch = -0.3f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.5f;
    p.knee[s] = 0.8f;
    p.arm_flex[s] = 2.85f;
    p.arm_abd[s] = 0.3f;
    p.elbow[s] = 0.15f;
  }
  p.hip_flex[0] += 0.3f;
  return p;
}

// Coming down from the leap, knees giving.
RIG_POSE crouch_landing() {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.35f;
  p.spine_pitch = 0.2f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.9f;
    p.knee[s] = 1.1f;
    p.ankle[s] = -0.3f;
    p.arm_flex[s] = 1.2f;
    p.arm_abd[s] = 0.5f;
    p.elbow[s] = 0.4f;
  }
  return p;
}

// Gathering for the leap.
RIG_POSE charge_gather() {
  RIG_POSE p = drive_low();
  p.pelvis_pitch = 0.35f;
  p.neck_pitch = -0.2f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.6f;
    p.elbow[s] = 0.5f;
  }
  return p;
}

// Small fixed differences between captures of the same move.
RIG_POSE nudged(RIG_POSE p, float a) {
  p.spine_twist += 0.1f * a;
  p.neck_pitch += 0.08f * a;
  p.arm_abd[0] += 0.08f * a;
  p.arm_abd[1] -= 0.06f * a;
  p.knee[0] += 0.06f * a;
  return p;
}

// ---- Shapes over a clip ----------------------------------------------------------------------------

using POSE_AT = std::function<RIG_POSE(float u)>;

POSE_AT hold(const RIG_POSE& p) {
  return [p](float) { return p; };
}
POSE_AT towards(const RIG_POSE& a, const RIG_POSE& b) {
  return [a, b](float u) { return rig_lerp(a, b, ease(u)); };
}
// The run cycle's legs at its own rate, from seconds t0 into the capture.
POSE_AT running(int row, int set, float t0, float span_seconds) {
  const float period = row == 1 ? ROW1_PERIOD : ROW2_PERIOD;
  return [=](float u) {
    const float phase = std::fmod((t0 + u * span_seconds) / period, 1.0f);
    return clip_run_pose(row, set, phase);
  };
}
// From whatever a shape gives at its end into a pose.
POSE_AT out_of(const POSE_AT& from, const RIG_POSE& b) {
  const RIG_POSE a = from(1.0f);
  return towards(a, b);
}

struct POSE_SEGMENT {
  float end;  // the segment covers (previous end, end]
  POSE_AT at;
};

std::function<RIG_POSE(float)> chain(std::vector<POSE_SEGMENT> segments) {
  return [segments](float s) {
    float start = 0.0f;
    for (const POSE_SEGMENT& seg : segments) {
      if (s <= seg.end || &seg == &segments.back()) {
        const float span = seg.end - start;
        return seg.at(span > 0.0f ? clamp01((s - start) / span) : 1.0f);
      }
      start = seg.end;
    }
    return segments.back().at(1.0f);
  };
}

// A root path from a speed profile: (s, m/s) knots, linear between them, along a bearing of travel
// that goes linearly through its (s, radians) knots, for a clip of the length.
struct ROOT_RUN {
  std::vector<std::pair<float, float>> speed;
  std::vector<std::pair<float, float>> bearing;
};

float knot_value(const std::vector<std::pair<float, float>>& knots, float s) {
  if (knots.empty()) return 0.0f;
  if (s <= knots.front().first) return knots.front().second;
  for (size_t i = 1; i < knots.size(); ++i) {
    if (s <= knots[i].first) {
      const float span = knots[i].first - knots[i - 1].first;
      const float f = span > 0.0f ? (s - knots[i - 1].first) / span : 1.0f;
      return knots[i - 1].second + (knots[i].second - knots[i - 1].second) * f;
    }
  }
  return knots.back().second;
}

constexpr int PATH_STEPS = 600;

std::function<VECTOR_3D(float)> root_path(float seconds, const ROOT_RUN& run) {
  std::vector<VECTOR_3D> at(PATH_STEPS + 1);
  const float ds = 1.0f / PATH_STEPS;
  for (int i = 1; i <= PATH_STEPS; ++i) {
    const float mid = (static_cast<float>(i) - 0.5f) * ds;
    const float step = knot_value(run.speed, mid) * seconds * ds * 100.0f;
    const float b = knot_value(run.bearing, mid);
    at[i] = at[i - 1] + VECTOR_3D(std::sin(b) * step, 0.0f, std::cos(b) * step);
  }
  return [at](float s) {
    const float x = clamp01(s) * PATH_STEPS;
    const int i = std::min(static_cast<int>(x), PATH_STEPS - 1);
    return at[i] + (at[i + 1] - at[i]) * (x - static_cast<float>(i));
  };
}

// The distance (m) a run covers.
float run_distance(float seconds, const ROOT_RUN& run) {
  const VECTOR_3D end = root_path(seconds, run)(1.0f);
  return std::sqrt(end.x * end.x + end.z * end.z) / 100.0f;
}

// Every speed scaled so that the run covers the distance.
ROOT_RUN scaled_to(ROOT_RUN run, float seconds, float distance) {
  const float now = run_distance(seconds, run);
  if (now > 0.0f) {
    for (auto& k : run.speed) k.second *= distance / now;
  }
  return run;
}

std::function<float(float)> yaw_through(std::vector<std::pair<float, float>> knots) {
  return [knots](float s) { return knot_value(knots, ease(s)); };
}

// ---- Ball places ---------------------------------------------------------------------------------

VECTOR_3D hands_middle(const RIG_KEY& key) {
  return (key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f;
}

// Between the hands, brought down onto the turf under them from s = from on.
std::function<VECTOR_3D(const RIG_KEY&, float, float)> ball_put_down(float from) {
  return [from](const RIG_KEY& key, float s, float) {
    VECTOR_3D b = hands_middle(key);
    if (s > from) b.y += (BALL_ON_GROUND - b.y) * ease(clamp01((s - from) / (1.0f - from)));
    return b;
  };
}
// On the turf under the hands, then picked up off it into the hands by s = until.
std::function<VECTOR_3D(const RIG_KEY&, float, float)> ball_from_ground(float until) {
  return [until](const RIG_KEY& key, float s, float) {
    VECTOR_3D b = hands_middle(key);
    const float w = 1.0f - ease(clamp01(s / until));
    b.y += (BALL_ON_GROUND - b.y) * w;
    return b;
  };
}
// Tucked in the left hand from s = a to s = b, between both hands either side.
std::function<VECTOR_3D(const RIG_KEY&, float, float)> ball_tucked_left(float a, float b) {
  return [a, b](const RIG_KEY& key, float s, float) {
    const VECTOR_3D both = hands_middle(key);
    const VECTOR_3D left = key.bone_positions[BONE_LHAND];
    float w = 0.0f;
    if (s > a && s < b) w = std::sin(PI * (s - a) / (b - a));
    if (w > 1.0f) w = 1.0f;
    return both + (left - both) * std::min(1.0f, 2.0f * w);
  };
}

// ---- Clips ---------------------------------------------------------------------------------------

struct SPEC {
  float seconds = 0.5f;
  std::function<RIG_POSE(float)> pose;
  std::function<float(float)> yaw;
  ROOT_RUN run;
  // Added to the run's path (cm), when set.
  std::function<VECTOR_3D(float)> extra;
  std::function<VECTOR_3D(const RIG_KEY&, float, float)> ball;
};

void fill(CLIP_PLAN& plan, int slot, const SPEC& spec) {
  plan.played_keys = keys_for(spec.seconds);
  plan.tail_keys = anim_clip_keys_removed(slot);
  const float seconds = seconds_of(plan.played_keys);
  plan.pose = spec.pose;
  if (spec.yaw) plan.yaw = spec.yaw;
  plan.speed_driven = false;
  const std::function<VECTOR_3D(float)> base = root_path(seconds, spec.run);
  if (spec.extra) {
    const std::function<VECTOR_3D(float)> extra = spec.extra;
    plan.path = [base, extra](float s) { return base(s) + extra(s); };
  } else {
    plan.path = base;
  }
  plan.ball_at = spec.ball ? spec.ball : [](const RIG_KEY& key, float, float) { return hands_middle(key); };
}

// A clip of one pose held (the "_1frame" parts and the lying loops).
SPEC held(const RIG_POSE& p, float seconds) {
  SPEC s;
  s.seconds = seconds;
  s.pose = hold(p);
  s.run.speed = {{0.0f, 0.0f}};
  return s;
}

// From the face-down pose to standing, moving a little forward as he rises.
SPEC get_up_from_front(const RIG_POSE& lying, float seconds) {
  SPEC s;
  s.seconds = seconds;
  s.pose = chain({{0.35f, towards(lying, press_up())}, {0.7f, towards(press_up(), kneel())}, {1.0f, towards(kneel(), stance(0))}});
  s.run.speed = {{0.0f, 0.0f}, {0.4f, 0.1f}, {0.8f, 0.35f}, {1.0f, 0.0f}};
  return s;
}

// ---- Dynamic tackles -------------------------------------------------------------------------------
// The tackler's approach (p1) to its contact, his fall (p2a), the lying hold and the get-up (p2b);
// the carrier runs the tackler's time at the speed the track's anchor runs, then goes down forward
// with the ball put down ahead of him, his reach clip stretching it a metre further on, and follows
// the same ground chain.
struct DYNAMIC_CAPTURE {
  int tackler;
  int carrier;
  int reach;  // -1 without one
  float contact_seconds;
  float tackler_start, tackler_end;  // m/s
  int carrier_row;                   // the with-ball run cycle row the carrier runs at
  float fall_seconds;
  float fall_bearing;  // the carrier's fall, his own frame
  bool dive;           // the approach ends in a flying dive (from behind)
  float variation;
};

constexpr DYNAMIC_CAPTURE DYNAMIC_CAPTURES[] = {
    {71, 75, -1, 0.6f, 4.0f, 1.6f, 1, 0.55f, 0.45f, false, 0.0f},
    {79, 83, 87, 0.5f, 3.8f, 1.8f, 1, 0.55f, 0.4f, false, 1.0f},
    {89, 93, 97, 0.6f, 5.0f, 3.0f, 1, 0.6f, 0.85f, false, -0.7f},
    {109, 111, -1, 0.6f, 8.5f, 7.0f, 2, 0.6f, 0.15f, true, 0.5f},
};

int with_ball_cycle(int row) { return 3 + 2 * row; }

RIG_POSE tackler_contact_pose(const DYNAMIC_CAPTURE& c) {
  return nudged(c.dive ? dive_flat(30.0f) : wrap_low(), c.variation);
}

SPEC dynamic_tackler_approach(const DYNAMIC_CAPTURE& c) {
  SPEC s;
  s.seconds = c.contact_seconds;
  const RIG_POSE contact = tackler_contact_pose(c);
  const POSE_AT run = running(c.dive ? 2 : 1, 0, 0.0f, 0.35f * c.contact_seconds);
  if (c.dive) {
    s.pose = chain({{0.35f, run}, {1.0f, out_of(run, contact)}});
  } else {
    const RIG_POSE low = nudged(drive_low(), c.variation);
    s.pose = chain({{0.3f, run}, {0.7f, out_of(run, low)}, {1.0f, towards(low, contact)}});
  }
  s.run.speed = {{0.0f, c.tackler_start}, {0.5f, 0.5f * (c.tackler_start + c.tackler_end) + 0.3f}, {1.0f, c.tackler_end}};
  return s;
}

// p2a: down onto the turf from the contact, carried on by the speed he had.
SPEC dynamic_tackler_fall(const DYNAMIC_CAPTURE& c) {
  SPEC s;
  s.seconds = 0.6f;
  s.pose = towards(tackler_contact_pose(c), ground_front(false));
  s.run.speed = {{0.0f, c.tackler_end}, {1.0f, 0.0f}};
  return s;
}

// The from-behind tackler's p2: lands from his dive, slides on and gets up.
SPEC dive_landing_get_up(const DYNAMIC_CAPTURE& c) {
  SPEC s;
  s.seconds = 1.5f;
  const RIG_POSE lying = ground_front(false);
  s.pose = chain({{0.3f, towards(tackler_contact_pose(c), lying)},
                  {0.45f, hold(lying)},
                  {0.65f, towards(lying, press_up())},
                  {0.85f, towards(press_up(), kneel())},
                  {1.0f, towards(kneel(), stance(0))}});
  s.run.speed = {{0.0f, c.tackler_end}, {0.35f, 1.5f}, {0.45f, 0.0f}, {0.8f, 0.3f}, {1.0f, 0.0f}};
  return s;
}

SPEC dynamic_carrier(const DYNAMIC_CAPTURE& c, bool reach) {
  SPEC s;
  s.seconds = c.contact_seconds + c.fall_seconds;
  const float total = seconds_of(keys_for(s.seconds));
  const float sc = seconds_of(keys_for(c.contact_seconds)) / total;
  const float speed = clip_cycle_speed(with_ball_cycle(c.carrier_row));
  const POSE_AT run = running(c.carrier_row, 1, 0.0f, sc * total);
  const float fall = 1.0f - sc;
  const RIG_POSE folded = nudged(buckle(1), c.variation);
  s.pose = chain({{sc, run}, {sc + 0.3f * fall, out_of(run, folded)}, {1.0f, towards(folded, ground_front(true))}});
  s.run.speed = {{0.0f, speed}, {sc, speed}, {sc + 0.5f * fall, 0.6f * speed}, {1.0f, 0.0f}};
  s.run.bearing = {{sc, 0.0f}, {sc + 0.4f * fall, c.fall_bearing}};
  if (reach) {
    // A metre more, straight on toward the line, with the same fall and pose.
    s.extra = [sc](float u) {
      return VECTOR_3D(0.0f, 0.0f, REACH_BEYOND_CM * ease(clamp01((u - sc) / (1.0f - sc))));
    };
  }
  s.ball = ball_put_down(sc + 0.55f * fall);
  return s;
}

// p2a of the carrier: settling on the turf, the ball let go.
SPEC carrier_settle() {
  SPEC s;
  s.seconds = 0.6f;
  s.pose = towards(ground_front(true), ground_front(false));
  s.run.speed = {{0.0f, 0.0f}};
  s.ball = ball_from_ground(1.0f);
  return s;
}

// After the reach: up off the turf and away at a run, the ball left grounded.
SPEC reach_run_on() {
  SPEC s;
  s.seconds = 0.8f;
  const RIG_POSE run_end = clip_run_pose(2, 0, 0.0f);
  s.pose = chain({{0.4f, towards(ground_front(true), press_up())}, {0.7f, towards(press_up(), drive_low())},
                  {1.0f, towards(drive_low(), run_end)}});
  s.run.speed = {{0.0f, 0.0f}, {0.4f, 0.5f}, {1.0f, clip_cycle_speed(6)}};
  s.ball = ball_from_ground(1.0f);
  return s;
}

bool plan_dynamic(int slot, SPEC& spec) {
  for (const DYNAMIC_CAPTURE& c : DYNAMIC_CAPTURES) {
    const int p = slot - c.tackler;
    if (p == 0) {
      spec = dynamic_tackler_approach(c);
    } else if (p == 1) {
      spec = c.dive ? dive_landing_get_up(c) : dynamic_tackler_fall(c);
    } else if (!c.dive && p == 2) {
      spec = held(ground_front(false), 0.5f);
    } else if (!c.dive && p == 3) {
      spec = get_up_from_front(ground_front(false), 1.2f);
    } else if (slot == c.carrier) {
      spec = dynamic_carrier(c, false);
    } else if (slot == c.carrier + 1) {
      spec = carrier_settle();
    } else if (slot == c.carrier + 2) {
      spec = held(ground_front(false), 0.5f);
    } else if (slot == c.carrier + 3) {
      spec = get_up_from_front(ground_front(false), 1.2f);
    } else if (c.reach >= 0 && slot == c.reach) {
      spec = dynamic_carrier(c, true);
    } else if (c.reach >= 0 && slot == c.reach + 1) {
      spec = reach_run_on();
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// ---- Static tackles --------------------------------------------------------------------------------
// The tackler runs in and wraps a man standing (115), then drives him down and gets up again in the
// clip of the outcome (116 to 126); the carrier's clip of that outcome (117 to 127) is the whole of
// his half: hit, down along the tackler's push and up again. An outcome is chosen by the relative
// heading rel (the carrier's heading less the tackler's), and each pair is posed for the middle of
// its band: the push comes at the carrier from bearing -rel of his own frame.
struct STATIC_OUTCOME {
  int tackler;
  int carrier;
  float rel;         // middle of the band
  float tackler_turn;
};

constexpr STATIC_OUTCOME STATIC_OUTCOMES[] = {
    {116, 117, 0.0f, 0.0f},
    {118, 119, -1.3744468f, 0.35f},
    {122, 123, 2.3561945f, 0.6f},
    {126, 127, 3.1415927f, 0.0f},
};

SPEC static_approach() {
  SPEC s;
  s.seconds = 0.5f;
  const POSE_AT run = running(1, 0, 0.0f, 0.2f);
  s.pose = chain({{0.35f, run}, {1.0f, out_of(run, wrap_waist())}});
  s.run.speed = {{0.0f, 4.0f}, {0.6f, 2.6f}, {1.0f, 1.2f}};
  return s;
}

SPEC static_tackler(const STATIC_OUTCOME& o) {
  SPEC s;
  s.seconds = 1.5f;
  const RIG_POSE lying = nudged(ground_front(false), o.tackler_turn);
  s.pose = chain({{0.2f, towards(wrap_waist(), wrap_low())},
                  {0.45f, towards(wrap_low(), lying)},
                  {0.5f, hold(lying)},
                  {0.7f, towards(lying, press_up())},
                  {0.85f, towards(press_up(), kneel())},
                  {1.0f, towards(kneel(), stance(0))}});
  s.yaw = yaw_through({{0.0f, 0.0f}, {0.5f, o.tackler_turn}, {1.0f, o.tackler_turn}});
  s.run.speed = {{0.0f, 1.2f}, {0.2f, 1.6f}, {0.45f, 0.0f}, {0.8f, 0.25f}, {1.0f, 0.0f}};
  s.run.bearing = {{0.0f, 0.0f}, {0.45f, o.tackler_turn}};
  return s;
}

SPEC static_carrier(const STATIC_OUTCOME& o) {
  SPEC s;
  s.seconds = 1.5f;
  const float push = wrap_heading_of(-o.rel);
  // Pushed within a right angle of where he faces he turns into it and goes down on his front;
  // from further behind he goes down backward on his back.
  const bool forward = std::fabs(push) <= 0.5f * PI + 1e-4f;
  const float turn = forward ? push : wrap_heading_of(push - PI);
  const RIG_POSE hit = knocked(!forward);
  const RIG_POSE lying = forward ? ground_front(false) : ground_back();
  const RIG_POSE rising = forward ? press_up() : sit_up();
  s.pose = chain({{0.12f, towards(stance(0), hit)},
                  {0.42f, towards(hit, lying)},
                  {0.5f, hold(lying)},
                  {0.7f, towards(lying, rising)},
                  {0.85f, towards(rising, kneel())},
                  {1.0f, towards(kneel(), stance(0))}});
  s.yaw = yaw_through({{0.0f, 0.0f}, {0.4f, turn}, {1.0f, turn}});
  s.run.speed = {{0.0f, 0.0f}, {0.12f, 2.6f}, {0.42f, 0.0f}, {0.8f, 0.2f}, {1.0f, 0.0f}};
  s.run.bearing = {{0.0f, push}};
  return s;
}

bool plan_static(int slot, SPEC& spec) {
  if (slot == 115) {
    spec = static_approach();
    return true;
  }
  for (const STATIC_OUTCOME& o : STATIC_OUTCOMES) {
    if (slot == o.tackler) spec = static_tackler(o);
    if (slot == o.carrier) spec = static_carrier(o);
    if (slot == o.tackler || slot == o.carrier) return true;
  }
  return false;
}

// ---- Missed dives ----------------------------------------------------------------------------------
// 128 straight ahead and 129 out to the left (130 its mirror): a dive at the carrier that finds
// nothing, down on the turf and up again. 131: a grab at the carrier that misses, running on.

SPEC missed_dive(float bearing) {
  SPEC s;
  s.seconds = 1.5f;
  const POSE_AT run = running(2, 0, 0.0f, 0.075f);
  const RIG_POSE lying = ground_front(false);
  s.pose = chain({{0.05f, run},
                  {0.2f, out_of(run, drive_low())},
                  {0.4f, towards(drive_low(), dive_flat(35.0f))},
                  {0.55f, towards(dive_flat(35.0f), lying)},
                  {0.6f, hold(lying)},
                  {0.75f, towards(lying, press_up())},
                  {0.88f, towards(press_up(), kneel())},
                  {1.0f, towards(kneel(), stance(0))}});
  s.yaw = yaw_through({{0.0f, 0.0f}, {0.5f, bearing}, {1.0f, bearing}});
  s.run.speed = {{0.0f, 5.0f}, {0.4f, 5.0f}, {0.6f, 0.0f}, {0.85f, 0.2f}, {1.0f, 0.0f}};
  s.run.bearing = {{0.1f, 0.0f}, {0.45f, bearing}};
  return s;
}

SPEC missed_grab() {
  SPEC s;
  s.seconds = 1.0f;
  const POSE_AT run = running(2, 0, 0.0f, 0.2f);
  RIG_POSE grab = drive_low();
  for (int side = 0; side < 2; ++side) {
    grab.arm_flex[side] = 1.5f;
    grab.elbow[side] = 0.3f;
  }
  s.pose = chain({{0.45f, out_of(run, grab)}, {1.0f, towards(grab, clip_run_pose(2, 0, 0.0f))}});
  s.run.speed = {{0.0f, 5.5f}, {0.45f, 4.0f}, {1.0f, clip_cycle_speed(6)}};
  return s;
}

bool plan_missed(int slot, SPEC& spec) {
  if (slot == 128) spec = missed_dive(0.0f);
  if (slot == 129) spec = missed_dive(0.7f);
  if (slot == 131) spec = missed_grab();
  return slot == 128 || slot == 129 || slot == 131;
}

// ---- Hand-offs -------------------------------------------------------------------------------------
// The giver (132, 138) fends the tackler on his right off with a straight arm, the ball tucked in
// the left, and runs on; the taker (133, 139) is knocked back and stumbles on past him, then (134,
// 140) gathers himself and runs.
struct HAND_OFF_CAPTURE {
  int giver;
  int taker;
  float seconds;
  float fend_height;
  float variation;
};

constexpr HAND_OFF_CAPTURE HAND_OFFS[] = {
    {132, 133, 0.5f, 0.9f, 0.0f},
    {138, 139, 0.5f, 1.3f, 1.0f},
};

SPEC hand_off_giver(const HAND_OFF_CAPTURE& h) {
  SPEC s;
  s.seconds = h.seconds;
  const POSE_AT run = running(1, 1, 0.0f, 0.3f * h.seconds);
  const RIG_POSE arm = nudged(fend(h.fend_height), h.variation);
  s.pose = chain({{0.4f, out_of(run, arm)}, {0.65f, hold(arm)}, {1.0f, towards(arm, clip_run_pose(2, 1, 0.0f))}});
  s.run.speed = {{0.0f, 3.0f}, {0.5f, 1.8f}, {1.0f, 2.6f}};
  s.ball = ball_tucked_left(0.1f, 0.9f);
  return s;
}

SPEC hand_off_taker(const HAND_OFF_CAPTURE& h) {
  SPEC s;
  s.seconds = h.seconds;
  const POSE_AT run = running(1, 0, 0.0f, 0.3f * h.seconds);
  const RIG_POSE struck = nudged(fended_off(0.6f), h.variation);
  s.pose = chain({{0.45f, out_of(run, struck)}, {1.0f, towards(struck, fended_off(1.0f))}});
  s.run.speed = {{0.0f, 2.4f}, {0.5f, 1.2f}, {1.0f, 0.2f}};
  s.run.bearing = {{0.3f, 0.0f}, {1.0f, 0.1f}};
  return s;
}

SPEC hand_off_recovery(const HAND_OFF_CAPTURE& h) {
  SPEC s;
  s.seconds = h.seconds + 0.2f;
  s.pose = chain({{0.5f, towards(fended_off(1.0f), drive_low())}, {1.0f, towards(drive_low(), clip_run_pose(2, 0, 0.0f))}});
  s.run.speed = {{0.0f, 0.2f}, {0.5f, 2.0f}, {1.0f, clip_cycle_speed(6)}};
  return s;
}

bool plan_hand_off(int slot, SPEC& spec) {
  for (const HAND_OFF_CAPTURE& h : HAND_OFFS) {
    if (slot == h.giver) spec = hand_off_giver(h);
    if (slot == h.taker) spec = hand_off_taker(h);
    if (slot == h.taker + 1) spec = hand_off_recovery(h);
    if (slot == h.giver || slot == h.taker || slot == h.taker + 1) return true;
  }
  return false;
}

// ---- Charge-downs ----------------------------------------------------------------------------------
// A charger runs at a kicker and leaps with his arms up into the ball's path (the "target" clip,
// timed to outlast the kick strike a little and to end just in front of its foot point), then lands
// and recovers (the "impact" clip).
struct CHARGE_CAPTURE {
  int charge;
  int row;  // its contact row, whose strike it meets
  float variation;
};

constexpr CHARGE_CAPTURE CHARGES[] = {{144, 1, 0.0f}, {146, 3, 0.6f}, {148, 0, -0.5f}, {150, 2, 1.0f}};

// The charge's run, before it is scaled to the distance its track needs.
ROOT_RUN charge_run() {
  ROOT_RUN run;
  run.speed = {{0.0f, 3.0f}, {0.6f, 2.2f}, {1.0f, 1.0f}};
  return run;
}

SPEC charge(const CHARGE_CAPTURE& c) {
  SPEC s;
  const int strike = CHARGE_DOWN_STRIKES[c.row];
  const CLIP_PLAN kick = plan_clip(strike);
  s.seconds = seconds_of(kick.played_keys) + CHARGE_CLIP_OVERRUN;
  const POSE_AT run = running(1, 0, 0.0f, 0.4f * s.seconds);
  const RIG_POSE gather = nudged(charge_gather(), c.variation);
  const RIG_POSE leap = nudged(charge_leap(30.0f), c.variation);
  s.pose = chain({{0.4f, run}, {0.75f, out_of(run, gather)}, {1.0f, towards(gather, leap)}});
  s.run = scaled_to(charge_run(), seconds_of(keys_for(s.seconds)), charge_travel(c.row));
  return s;
}

SPEC charge_recovery(const CHARGE_CAPTURE& c) {
  SPEC s;
  s.seconds = 0.8f;
  const RIG_POSE leap = nudged(charge_leap(30.0f), c.variation);
  const RIG_POSE landed = nudged(crouch_landing(), c.variation);
  s.pose = chain({{0.3f, towards(leap, landed)}, {1.0f, towards(landed, stance(0))}});
  s.run.speed = {{0.0f, 1.0f}, {0.3f, 0.6f}, {1.0f, 0.0f}};
  return s;
}

bool plan_charge(int slot, SPEC& spec) {
  for (const CHARGE_CAPTURE& c : CHARGES) {
    if (slot == c.charge) spec = charge(c);
    if (slot == c.charge + 1) spec = charge_recovery(c);
    if (slot == c.charge || slot == c.charge + 1) return true;
  }
  return false;
}

// ---- Low-impact tackles ----------------------------------------------------------------------------
// A slow tackler (152, 165) grabs the carrier (158, 171) upright and both hold (the loops) until
// the maul forming decides: a maul lets them break away (154 and 160: the tackler off to his left,
// the carrier off to his right, running); otherwise the tackler wins (155) and takes the carrier
// down (161), the carrier curling up over the ground where he put the ball (162), and each lies
// (156, 163) until he gets up (157, 164).
struct LOW_IMPACT_CAPTURE {
  int tackler;  // impact, loop, lose, win, on_ground, getup
  int carrier;  // impact, loop, win, lose, curl_up, on_ground, getup
  float variation;
};

constexpr LOW_IMPACT_CAPTURE LOW_IMPACTS[] = {{152, 158, 0.0f}, {165, 171, 0.8f}};

// Played at the hold's rate, a hold still outlasts a binder's bind-in clip.
float hold_seconds() {
  const float bind = seconds_of(plan_clip(MAUL_BIND_CLIP).played_keys);
  return std::max(1.8f, MAUL_HOLD_RATE * bind + 0.3f);
}

SPEC peel_off(const RIG_POSE& from, int set, float turn) {
  SPEC s;
  s.seconds = 0.9f;
  s.pose = chain({{0.35f, towards(from, drive_low())}, {1.0f, towards(drive_low(), clip_run_pose(2, set, 0.0f))}});
  s.yaw = yaw_through({{0.0f, 0.0f}, {0.6f, turn}, {1.0f, turn}});
  s.run.speed = {{0.0f, 0.0f}, {1.0f, clip_cycle_speed(set == 0 ? 6 : 7)}};
  s.run.bearing = {{0.1f, 0.0f}, {0.7f, turn}};
  return s;
}

bool plan_low_impact(int slot, SPEC& spec) {
  for (const LOW_IMPACT_CAPTURE& c : LOW_IMPACTS) {
    const RIG_POSE holding = nudged(grapple_tackler(), c.variation);
    const RIG_POSE held_up = nudged(grapple_carrier(), c.variation);
    const RIG_POSE lying = nudged(ground_front(false), c.variation);
    const RIG_POSE ball_down = nudged(ground_front(true), c.variation);
    const RIG_POSE curl = nudged(curled(), c.variation);
    switch (slot - c.tackler) {
      case 0: {
        spec.seconds = 0.5f;
        const POSE_AT jog = running(1, 0, 0.0f, 0.2f);
        spec.pose = chain({{0.3f, jog}, {1.0f, out_of(jog, holding)}});
        spec.run.speed = {{0.0f, 2.0f}, {1.0f, 0.2f}};
        return true;
      }
      case 1:
        spec.seconds = hold_seconds();
        spec.pose = chain({{0.5f, towards(holding, swayed(holding, 0.12f))}, {1.0f, towards(swayed(holding, 0.12f), holding)}});
        spec.run.speed = {{0.0f, 0.0f}};
        return true;
      case 2:
        spec = peel_off(holding, 0, 1.1f);
        return true;
      case 3:
        spec.seconds = 0.8f;
        spec.pose = chain({{0.4f, towards(holding, wrap_low())}, {1.0f, towards(wrap_low(), lying)}});
        spec.run.speed = {{0.0f, 0.3f}, {0.4f, 1.2f}, {1.0f, 0.0f}};
        return true;
      case 4:
        spec = held(lying, 0.6f);
        spec.pose = chain({{0.5f, towards(lying, nudged(lying, 1.0f))}, {1.0f, towards(nudged(lying, 1.0f), lying)}});
        return true;
      case 5:
        spec = get_up_from_front(lying, 1.2f);
        return true;
      default:
        break;
    }
    switch (slot - c.carrier) {
      case 0: {
        spec.seconds = 0.5f;
        const POSE_AT run = running(1, 1, 0.0f, 0.2f);
        spec.pose = chain({{0.3f, run}, {1.0f, out_of(run, held_up)}});
        spec.run.speed = {{0.0f, 3.0f}, {1.0f, 0.2f}};
        return true;
      }
      case 1:
        spec.seconds = hold_seconds();
        spec.pose = chain({{0.5f, towards(held_up, swayed(held_up, -0.15f))}, {1.0f, towards(swayed(held_up, -0.15f), held_up)}});
        spec.run.speed = {{0.0f, 0.0f}};
        return true;
      case 2:
        spec = peel_off(held_up, 1, -1.0f);
        return true;
      case 3:
        spec.seconds = 0.8f;
        spec.pose = chain({{0.35f, towards(held_up, buckle(1))}, {1.0f, towards(buckle(1), ball_down)}});
        spec.run.speed = {{0.0f, 0.2f}, {0.35f, 1.3f}, {1.0f, 0.0f}};
        spec.run.bearing = {{0.2f, 0.0f}, {0.6f, 0.5f}};
        spec.ball = ball_put_down(0.55f);
        return true;
      case 4:
        spec.seconds = 0.6f;
        spec.pose = towards(ball_down, curl);
        spec.run.speed = {{0.0f, 0.0f}};
        spec.ball = ball_from_ground(1.0f);
        return true;
      case 5:
        spec = held(curl, 0.6f);
        spec.pose = chain({{0.5f, towards(curl, swayed(curl, 0.1f))}, {1.0f, towards(swayed(curl, 0.1f), curl)}});
        return true;
      case 6:
        spec = get_up_from_front(curl, 1.2f);
        return true;
      default:
        break;
    }
  }
  return false;
}

PAF_CLIP_DATA built(int slot) { return build_clip(plan_clip(slot)); }

VECTOR_3D end_ball_point(const PAF_CLIP_DATA& clip) {
  const size_t last = clip.time_codes.size() - 1;
  VECTOR_3D travel;
  for (size_t i = 1; i <= last && clip.kind == PAF_KIND_ROOT_MOTION; ++i) {
    travel.x += clip.positions[BONE_ROOT][i].x;
    travel.z += clip.positions[BONE_ROOT][i].z;
  }
  const VECTOR_3D& root = clip.positions[BONE_ROOT][last];
  const VECTOR_3D ball = matrix_times_vector(quat_to_matrix(clip.rotations[BONE_ROOT][last]), clip.positions[BONE_WEAPON][last]);
  return VECTOR_3D(travel.x + ball.x, root.y + ball.y, travel.z + ball.z);
}

}  // namespace

// How far the charger of a row runs: from the start distance to his place just in front of the
// strike's foot point.
float charge_travel(int row) {
  const VECTOR_3D foot = clip_end_ball_point(CHARGE_DOWN_STRIKES[row]);
  const float ahead = foot.z / 100.0f + CHARGE_END_GAP;
  const float across = foot.x / 100.0f;
  return std::max(0.5f, std::sqrt(std::max(0.0f, CHARGE_START_DISTANCE * CHARGE_START_DISTANCE - across * across)) - ahead);
}

bool plan_contact_clip(int slot, CLIP_PLAN& plan) {
  if (slot < FIRST_CONTACT_CLIP || slot > LAST_CONTACT_CLIP || ANIM_SLOT_SOURCES[slot].mirror_of >= 0) return false;
  SPEC spec;
  if (!plan_dynamic(slot, spec) && !plan_static(slot, spec) && !plan_missed(slot, spec) && !plan_hand_off(slot, spec) &&
      !plan_charge(slot, spec) && !plan_low_impact(slot, spec)) {
    return false;
  }
  fill(plan, slot, spec);
  return true;
}

VECTOR_3D clip_end_ball_point(int slot) { return end_ball_point(built(slot)); }

std::vector<VECTOR_3D> clip_root_travel(int slot) {
  const CLIP_PLAN plan = plan_clip(slot);
  const PAF_CLIP_DATA clip = build_clip(plan);
  std::vector<VECTOR_3D> travel(clip.time_codes.size());
  const int played = std::max(plan.played_keys, 2);
  VECTOR_3D sum;
  for (size_t i = 0; i < travel.size(); ++i) {
    if (clip.kind == PAF_KIND_ROOT_MOTION && i > 0 && static_cast<int>(i) < played) {
      sum.x += clip.positions[BONE_ROOT][i].x;
      sum.z += clip.positions[BONE_ROOT][i].z;
    }
    travel[i] = sum;
  }
  return travel;
}

float clip_cycle_speed(int slot) {
  static std::map<int, float> measured;
  const auto found = measured.find(slot);
  if (found != measured.end()) return found->second;
  const CLIP_PLAN plan = plan_clip(slot);
  const std::vector<VECTOR_3D> travel = clip_root_travel(slot);
  const int played = std::max(plan.played_keys, 2);
  const VECTOR_3D end = travel[static_cast<size_t>(played - 1)];
  const float speed = std::sqrt(end.x * end.x + end.z * end.z) / seconds_of(played) / 100.0f;
  measured[slot] = speed;
  return speed;
}
