/*
 * Makes up the game's animation clips from formulas and writes them out as files. A slot is first
 * turned into a plan, a set of functions of clip progress s from 0 to 1 for pose, yaw and
 * movement, by the first specialised planner that accepts it, or else by the general one that
 * reads the source file's name. The plan is then sampled key by key, solved on the rig and stored
 * as bone rotations plus root and ball tracks. Variation comes from hashes of names instead of
 * random numbers, so consecutive parts of a capture can work out the same joining pose
 * independently.
 */
#include "sample_data/anim_clips_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "animation/anim_slot_list.h"
#include "sample_data/pass_catch_clips.h"
#include "sample_data/contact_clips.h"
#include "sample_data/kick_clips.h"
#include "sample_data/base_play_clips.h"
#include "sample_data/lineout_clips.h"
#include "sample_data/maul_clips.h"
#include "sample_data/scrum_clips.h"

namespace {

constexpr float PI = 3.14159265f;
// The touch judge's run loops' bearing off his heading, and his pull-ups: sideways centimetres
// and the forward share that keeps the pitch x a square turn would predict.
constexpr float OFFICIAL_RUN_BEARING = 80.0f * PI / 180.0f;
constexpr float OFFICIAL_PULL_UP_SIDEWAYS = 30.0f;
// 1 / tan(40 degrees) is about 1.19, so 30 cm sideways goes with about 35.8 cm forward: a path at
// 40 degrees, half the run's bearing.
const float OFFICIAL_PULL_UP_RATIO = 1.0f / std::tan(OFFICIAL_RUN_BEARING * 0.5f);
constexpr float START_SPEED = CLIP_START_SPEED;
constexpr auto& CYCLE_SPEED = CLIP_CYCLE_SPEEDS;
// Run cycle periods (keys, even so that half a cycle falls on a key) per gait row.
constexpr int CYCLE_KEYS[4] = {24, 22, 18, 16};
// Indexed by gait row like the cycle tables, so faster gaits take longer to stop.
constexpr float STOP_SECONDS[4] = {0.5f, 0.6f, 0.7f, 0.8f};

// Leaves 0, 0.5 and 1 unchanged and has zero slope at both ends, so motions start and finish at
// rest. It does not clamp, so s must already be in 0..1.
float ease(float s) { return s * s * (3.0f - 2.0f * s); }

// A stable number from a text, for small per-clip variations.
uint32_t text_hash(const std::string& text) {
  // Unsigned arithmetic wraps, and the characters are read as unsigned char, so the result does
  // not hang on the platform's char sign. Changing either constant changes every varied clip.
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// 0..1 from a hash and a salt.
float vary(uint32_t hash, int salt) {
  // The salt is raised by one so that salt 0 still alters the hash. The result uses 16 bits
  // divided by 65535, so both 0 and 1 can come out.
  const uint32_t h = (hash ^ (0x9e3779b9u * static_cast<uint32_t>(salt + 1))) * 2654435761u;
  return static_cast<float>((h >> 8) & 0xffff) / 65535.0f;
}

// One key more than the number of intervals, since both ends need a key: a length of 15 intervals
// gives 16 keys.
int keys_for(float seconds) { return static_cast<int>(std::lround(seconds * CLIP_KEY_RATE)) + 1; }

// ---- Poses -------------------------------------------------------------------------------------

RIG_POSE stance(int with_ball) {
  // The base most other poses start from; whatever a pose does not set itself keeps these values,
  // including the arms folded round the ball.
  RIG_POSE p;
  p.pelvis_pitch = 0.05f;
  p.spine_pitch = 0.05f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.08f;
    p.knee[s] = 0.12f;
    p.hip_abd[s] = 0.06f;
    if (with_ball) {
      p.arm_flex[s] = 0.45f;
      p.arm_abd[s] = 0.05f;
      p.arm_twist[s] = 0.45f;
      p.elbow[s] = 1.35f;
    } else {
      p.arm_flex[s] = 0.05f;
      p.arm_abd[s] = 0.15f;
      p.elbow[s] = 0.25f;
    }
  }
  return p;
}

// Phase 0 and phase 1 give the same pose, so a cycle closes on itself, and the stops and starts
// join it at phase 0. The set is also the with-ball flag handed to stance.
RIG_POSE run_pose(int row, int set, float phase) {
  RIG_POSE p = stance(set);
  const float left = 2.0f * PI * phase;
  const float stride = 0.45f + 0.1f * static_cast<float>(row);
  p.pelvis_pitch = 0.12f + 0.04f * static_cast<float>(row);
  p.spine_pitch = 0.08f;
  const float legs[2] = {left, left + PI};
  for (int s = 0; s < 2; ++s) {
    // The swing is centred on the pelvis pitch, not on zero. Row 2 has pitch 0.20 and stride 0.65,
    // so its hip goes from -0.45 to 0.85.
    p.hip_flex[s] = p.pelvis_pitch + stride * std::sin(legs[s]);
    // The cosine peaks while the hip angle is rising through its middle, so the knee bends most as
    // the leg comes forward: from 0.25 up to 0.75 in row 0.
    p.knee[s] = 0.25f + (0.5f + 0.1f * static_cast<float>(row)) * (0.5f + 0.5f * std::cos(legs[s]));
    p.ankle[s] = 0.1f * std::sin(legs[s]);
    p.hip_abd[s] = 0.03f;
    if (set == 0) {
      // Minus the same leg's sine, so each arm swings against the leg of its own side.
      p.arm_flex[s] = 0.2f - 0.6f * std::sin(legs[s]);
      p.elbow[s] = 1.4f;
      p.arm_abd[s] = 0.12f;
      p.arm_twist[s] = 0.0f;
    } else {
      // Only a slight sway: the elbows and twist stay as stance set them, which keeps the hands on
      // the ball.
      p.arm_flex[s] = 0.45f + 0.05f * std::sin(legs[s]);
    }
  }
  p.spine_twist = 0.12f * std::sin(left);
  return p;
}

// With the ball the arms stay in stance's carrying position; only free arms reach forward.
RIG_POSE crouch(int with_ball) {
  RIG_POSE p = stance(with_ball);
  p.pelvis_pitch = 0.5f;
  p.spine_pitch = 0.2f;
  p.neck_pitch = -0.3f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 1.1f;
    p.knee[s] = 1.2f;
    p.ankle[s] = -0.3f;
    if (!with_ball) {
      p.arm_flex[s] = 0.9f;
      p.elbow[s] = 0.7f;
    }
  }
  return p;
}

// Index 0 is the left side and 1 the right, as in run_pose, so the left leg leads here.
RIG_POSE lunge() {
  RIG_POSE p = crouch(0);
  p.pelvis_pitch = 0.9f;
  p.hip_flex[0] = 1.2f;
  p.knee[0] = 0.9f;
  p.hip_flex[1] = 0.3f;
  p.knee[1] = 0.4f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.3f;
    p.arm_abd[s] = 0.3f;
    p.elbow[s] = 0.5f;
  }
  return p;
}

// Face down and face up are opposite signs of pelvis pitch, 1.45 and -1.35 radians, both short of
// a right angle. With the ball the arms keep their hold.
RIG_POSE on_ground(bool face_down, int with_ball) {
  RIG_POSE p = stance(with_ball);
  p.pelvis_pitch = face_down ? 1.45f : -1.35f;
  p.spine_pitch = face_down ? 0.05f : -0.1f;
  p.neck_pitch = face_down ? -0.5f : 0.4f;
  for (int s = 0; s < 2; ++s) {
    // Legs along the body, so that they lie on the ground with it.
    p.hip_flex[s] = face_down ? 0.05f : 0.25f;
    p.knee[s] = face_down ? 0.2f : 0.5f;
    if (!with_ball) {
      p.arm_flex[s] = face_down ? 2.4f : 0.6f;
      p.arm_abd[s] = 0.6f;
      p.elbow[s] = 0.4f;
    }
  }
  return p;
}

// Depth scales the bend: 0.8 gives a pelvis pitch of 0.92 and a knee of 1.02, 1.0 gives 1.1 and
// 1.2.
RIG_POSE bent_over(float depth) {
  RIG_POSE p = stance(0);
  p.pelvis_pitch = 0.9f * depth + 0.2f;
  p.spine_pitch = 0.25f;
  p.neck_pitch = -0.5f;
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = 0.7f * depth + 0.6f;
    p.knee[s] = 0.9f * depth + 0.3f;
    p.ankle[s] = -0.4f;
    p.arm_flex[s] = 1.3f;
    p.arm_abd[s] = 0.5f;
    p.elbow[s] = 0.6f;
  }
  // Staggers the feet, the right leg set back from the left.
  p.hip_flex[1] -= 0.25f;
  return p;
}

// Any positive lift also bends the knees more. The flag only narrows the arms; it does not place a
// ball, which is the pose's ball field.
RIG_POSE arms_up(float lift, int with_ball) {
  RIG_POSE p = stance(0);
  p.lift = lift;
  p.spine_pitch = -0.1f;
  p.neck_pitch = -0.3f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 2.9f;
    p.arm_abd[s] = with_ball ? 0.0f : 0.35f;
    p.arm_twist[s] = with_ball ? 0.5f : 0.0f;
    p.elbow[s] = with_ball ? 0.5f : 0.2f;
    p.knee[s] = lift > 0.0f ? 0.35f : 0.12f;
  }
  return p;
}

// The right leg, index 1, is the kicking one; it has to agree with RIG_BALL_AT_RIGHT_FOOT, which
// part_end pairs with this pose.
RIG_POSE strike() {
  RIG_POSE p = stance(0);
  p.spine_pitch = -0.2f;
  p.pelvis_pitch = -0.05f;
  p.hip_flex[1] = 1.15f;
  p.knee[1] = 0.1f;
  p.ankle[1] = -0.5f;
  p.hip_flex[0] = -0.1f;
  p.knee[0] = 0.3f;
  p.arm_abd[0] = 0.8f;
  p.arm_abd[1] = 0.5f;
  p.arm_flex[0] = 0.6f;
  p.arm_flex[1] = -0.2f;
  return p;
}

// The side is 1 or -1 in the calls here and only sets which way the spine twists.
RIG_POSE pass_release(float side) {
  RIG_POSE p = stance(1);
  p.spine_twist = 0.5f * side;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 1.1f;
    p.elbow[s] = 0.5f;
    p.arm_twist[s] = 0.5f;
  }
  return p;
}

RIG_POSE signal(int arm, float height) {
  RIG_POSE p = stance(0);
  p.arm_flex[arm] = height;
  p.elbow[arm] = 0.1f;
  p.arm_abd[arm] = 0.2f;
  return p;
}

RIG_POSE slump() {
  RIG_POSE p = stance(0);
  p.spine_pitch = 0.45f;
  p.neck_pitch = 0.3f;
  p.head_pitch = 0.4f;
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] = 0.3f;
    p.elbow[s] = 0.6f;
  }
  return p;
}

// The ball's place matters beyond the pose: plan_part_clip compares it between start and end to
// decide whether the ball has to move.
RIG_POSE with_ball_at(RIG_POSE p, int ball) {
  p.ball = ball;
  return p;
}

// A pose slightly varied by a hash, the same for the same hash.
RIG_POSE varied(RIG_POSE p, uint32_t hash, float amount) {
  // Each joint has its own salt, so joints vary independently. An amount of 0.2 moves the spine by
  // at most 0.1 either way.
  p.spine_pitch += amount * (vary(hash, 1) - 0.5f);
  p.spine_twist += amount * (vary(hash, 2) - 0.5f);
  p.neck_pitch += amount * (vary(hash, 3) - 0.5f);
  for (int s = 0; s < 2; ++s) {
    p.arm_flex[s] += amount * (vary(hash, 4 + s) - 0.5f);
    // Elbows and knees are only ever bent further, never straightened, so a nearly straight joint
    // cannot be varied past straight.
    p.elbow[s] += 0.5f * amount * vary(hash, 6 + s);
    p.knee[s] += 0.3f * amount * vary(hash, 8 + s);
  }
  return p;
}

// ---- Motion shapes -----------------------------------------------------------------------------

// From a to b with legs stepping in between (no stepping at either end).
std::function<RIG_POSE(float)> moving_between(RIG_POSE a, RIG_POSE b, float strides, float swing) {
  // The poses are captured by value because the returned function is called long after the
  // arguments are gone.
  return [a, b, strides, swing](float s) {
    RIG_POSE p = rig_lerp(a, b, ease(s));
    // The outer sine is zero at s 0 and 1, so the clip begins and ends exactly on a and b however
    // many strides are asked for; a fractional stride count causes no jump.
    const float step = swing * std::sin(PI * s) * std::sin(2.0f * PI * strides * s);
    p.hip_flex[0] += step;
    p.hip_flex[1] -= step;
    p.knee[0] += 0.5f * std::fabs(step);
    p.knee[1] += 0.5f * std::fabs(step);
    // The ball keeps a's place for the whole clip; a change of place is made in build_clip from
    // the plan's ball_from and ball_to.
    p.ball = a.ball;
    return p;
  };
}

// Start, an action pose half way, end.
std::function<RIG_POSE(float)> through(RIG_POSE a, RIG_POSE mid, RIG_POSE b, float mid_at) {
  return [a, mid, b, mid_at](float s) {
    // Each half is eased on its own, so the motion comes to rest at mid. mid_at must lie strictly
    // between 0 and 1, or one of the divisions is by zero.
    RIG_POSE p = s < mid_at ? rig_lerp(a, mid, ease(s / mid_at)) : rig_lerp(mid, b, ease((s - mid_at) / (1.0f - mid_at)));
    p.ball = a.ball;
    return p;
  };
}

std::function<float(float)> turning(float turn) {
  return [turn](float s) { return turn * ease(s); };
}

// ---- Locomotion (slots 0 to 70) ----------------------------------------------------------------

bool plan_locomotion(int slot, CLIP_PLAN& plan) {
  // In the paired slots the low bit picks the set, 0 with free hands and 1 with the ball; some
  // ranges below replace it because their slots are laid out differently.
  const int set = slot & 1;
  if (slot == 0 || slot == 1) {
    plan.kind = PAF_KIND_ABSOLUTE;
    plan.played_keys = keys_for(2.0f);
    const RIG_POSE base = stance(set);
    RIG_POSE breath = base;
    breath.spine_pitch += 0.04f;
    breath.neck_pitch -= 0.05f;
    plan.pose = through(base, breath, base, 0.5f);
    return true;
  }
  if (slot >= 2 && slot <= 9) {
    // Two slots per gait row: slot 7 gives row 2 and set 1.
    const int row = (slot - 2) / 2;
    const float speed = CYCLE_SPEED[set][row];
    // The extra key repeats the first pose at phase 1, so the loop closes without a jump.
    plan.played_keys = CYCLE_KEYS[row] + 1;
    plan.pose = [row, set](float s) { return run_pose(row, set, s); };
    plan.speed_driven = true;
    plan.speed = [speed](float) { return speed; };
    return true;
  }
  if (slot >= 10 && slot <= 29) {
    // Straight stops 10-17, turning stops 18-21 (+90 degrees) and 26-29 (180 degrees).
    int row;
    float turn = 0.0f;
    int stop_set = set;
    if (slot <= 17) {
      // Paired by set like the cycles: slot 15 is row 2 with the ball. The turning stops have one
      // slot per row and always free hands.
      row = (slot - 10) / 2;
    } else if (slot <= 21) {
      row = slot - 18;
      turn = PI / 2.0f;
      stop_set = 0;
    } else {
      row = slot - 26;
      turn = PI;
      stop_set = 0;
    }
    const float speed = CYCLE_SPEED[stop_set][row];
    // A turn needs 0.3 s more: row 1 stops in 0.6 s straight and 0.9 s turning.
    const float seconds = STOP_SECONDS[row] + (turn != 0.0f ? 0.3f : 0.0f);
    plan.played_keys = keys_for(seconds);
    plan.pose = moving_between(run_pose(row, stop_set, 0.0f), stance(stop_set), 1.0f + row * 0.5f, 0.25f);
    plan.yaw = turning(turn);
    plan.speed_driven = true;
    // A straight line down to zero, so a stop covers half the distance the run would have covered
    // in the same time.
    plan.speed = [speed](float s) { return speed * (1.0f - s); };
    return true;
  }
  if (slot == 30 || slot == 31) {
    plan.kind = PAF_KIND_ABSOLUTE;
    plan.played_keys = keys_for(2.5f);
    // Borrows the crouch's arms and neck but overrides its hips, knees and pelvis to stand higher.
    RIG_POSE ready = crouch(set);
    ready.pelvis_pitch = 0.3f;
    for (int s = 0; s < 2; ++s) {
      ready.hip_flex[s] = 0.6f;
      ready.knee[s] = 0.6f;
    }
    RIG_POSE shift = ready;
    shift.pelvis_roll = 0.05f;
    shift.spine_twist = 0.1f;
    plan.pose = through(ready, shift, ready, 0.5f);
    return true;
  }
  if (slot >= 32 && slot <= 42) {
    float turn = 0.0f;
    if (slot == 34 || slot == 35) turn = PI / 2.0f;
    if (slot == 38 || slot == 39) turn = PI;
    const bool walk = slot == 42;
    const int end_row = walk ? 0 : 2;
    const int end_set = walk ? 0 : set;
    const float end_speed = walk ? CYCLE_SPEED[0][0] : START_SPEED;
    plan.played_keys = keys_for(walk ? 1.0f : (turn != 0.0f ? 0.9f : 0.7f));
    plan.pose = moving_between(stance(end_set), run_pose(end_row, end_set, 0.0f), 1.5f, 0.3f);
    plan.yaw = turning(turn);
    plan.speed_driven = true;
    // Speed rises fast and then levels off, reaching three quarters of the end speed at half time,
    // so it meets the following cycle without a jolt.
    plan.speed = [end_speed](float s) { return end_speed * (1.0f - (1.0f - s) * (1.0f - s)); };
    return true;
  }
  if (slot >= 43 && slot <= 57) {
    // Turn-abouts by the run cycle they leave: 43 cycle 2, 45 cycle 4, ..., 51 cycle 3, ...
    const int index = (slot - 43) / 2;
    // Four gait rows for each set: slot 49 has index 3, so row 3 without the ball; slot 51 has
    // index 4, so row 0 with it.
    const int row = index % 4;
    const int turn_set = index / 4;
    const float from = CYCLE_SPEED[turn_set][row];
    plan.played_keys = keys_for(0.9f + 0.05f * row);
    plan.pose = moving_between(run_pose(row, turn_set, 0.0f), run_pose(2, turn_set, 0.0f), 2.0f, 0.3f);
    plan.yaw = turning(PI);
    plan.speed_driven = true;
    // Blends from the old speed to START_SPEED and dips to 40 percent of the blend half way. As
    // build_clip moves along the yaw, the path bends back once the turn passes 90 degrees.
    plan.speed = [from](float s) { return (from + (START_SPEED - from) * s) * (1.0f - 0.6f * std::sin(PI * s)); };
    return true;
  }
  if ((slot >= 59 && slot <= 61) || (slot >= 65 && slot <= 67)) {
    // Both ranges map to 0, 1 and 2: slots 59 and 65 turn 45 degrees in 0.6 s, slots 61 and 67
    // turn 180 degrees in 1.0 s.
    const int which = (slot - 59) % 6;
    const int turn_set = slot >= 65 ? 1 : 0;
    const float turns[3] = {PI / 4.0f, PI / 2.0f, PI};
    plan.played_keys = keys_for(0.6f + 0.2f * which);
    plan.pose = moving_between(stance(turn_set), stance(turn_set), 1.0f + which * 0.5f, 0.2f);
    plan.yaw = turning(turns[which]);
    return true;
  }
  return false;
}

// ---- Parts of captures --------------------------------------------------------------------------

enum FAMILY { F_TACKLE, F_LOW_IMPACT, F_HANDOFF, F_CHARGEDOWN, F_PASS, F_IDLE, F_TOUCHDOWN, F_CELEBRATE,
              F_DISAPPOINT, F_INJURY, F_KICK, F_LINEOUT, F_SCRUM, F_OFFICIAL };

FAMILY family_of(const char* folder) {
  const std::string f(folder);
  if (f == "tackle/LOW_IMPACT") return F_LOW_IMPACT;
  if (f == "tackle/handoff") return F_HANDOFF;
  if (f == "tackle/chargedown") return F_CHARGEDOWN;
  // Must follow the three exact tackle folders, since this prefix would match them as well.
  if (f.rfind("tackle/", 0) == 0) return F_TACKLE;
  if (f == "pass_catch") return F_PASS;
  if (f == "idles") return F_IDLE;
  if (f == "touchdowns") return F_TOUCHDOWN;
  if (f == "celebrations") return F_CELEBRATE;
  if (f == "disappointments") return F_DISAPPOINT;
  if (f == "injury") return F_INJURY;
  if (f == "kicking") return F_KICK;
  if (f == "lineout") return F_LINEOUT;
  if (f == "officials") return F_OFFICIAL;
  // Any folder not named above is treated as scrum, so a new folder needs its own line before
  // this.
  return F_SCRUM;
}

// The pose a capture is in before its first part.
RIG_POSE capture_start(FAMILY family, int with_ball) {
  // Families that begin on the move start from the run's first key, the others from standing.
  switch (family) {
    case F_TACKLE:
    case F_HANDOFF:
    case F_TOUCHDOWN:
    case F_KICK:
      return run_pose(1, with_ball ? 1 : 0, 0.0f);
    case F_SCRUM:
      return stance(0);
    default:
      return stance(with_ball);
  }
}

// The pose a capture is in at the end of part (number, letter).
RIG_POSE part_end(FAMILY family, const std::string& base, int number, char letter) {
  // Hashes the capture, number and letter, not the file or slot, so the end of one part and the
  // start of the next come out as the same pose. Letters a to z span less than 31, so no two parts
  // of a capture share an offset.
  const uint32_t hash = text_hash(base) + static_cast<uint32_t>(number * 31 + letter);
  switch (family) {
    case F_TACKLE:
      if (number == 1) return varied(lunge(), hash, 0.2f);
      // Letter b ends on the back, every other letter face down.
      return varied(on_ground(letter != 'b', 0), hash, 0.2f);
    case F_HANDOFF: {
      if (number == 1) {
        RIG_POSE p = stance(1);
        p.arm_flex[0] = 1.5f;
        p.elbow[0] = 0.1f;
        return varied(p, hash, 0.1f);
      }
      return run_pose(1, 1, 0.0f);
    }
    case F_PASS:
      if (number == 1) return varied(pass_release(vary(hash, 11) < 0.5f ? -1.0f : 1.0f), hash, 0.2f);
      return varied(stance(1), hash, 0.1f);
    case F_TOUCHDOWN:
      if (number == 1) return with_ball_at(varied(on_ground(true, 1), hash, 0.1f), RIG_BALL_ON_GROUND);
      return varied(crouch(0), hash, 0.1f);
    case F_KICK:
      if (number == 1) return with_ball_at(strike(), RIG_BALL_AT_RIGHT_FOOT);
      return varied(stance(0), hash, 0.1f);
    case F_LINEOUT:
      if (number == 1 && letter == 'a') return varied(crouch(0), hash, 0.1f);
      if (number == 1) return varied(arms_up(45.0f, 0), hash, 0.1f);
      if (letter == 'a') return varied(arms_up(20.0f, 0), hash, 0.1f);
      return varied(stance(0), hash, 0.1f);
    case F_SCRUM:
      if (number == 1) return varied(bent_over(0.8f), hash, 0.1f);
      if (number == 2) return varied(bent_over(1.0f), hash, 0.1f);
      return stance(0);
    case F_OFFICIAL:
      if (number == 1) return signal(1, 2.6f);
      return stance(0);
    default:
      return varied(stance(0), hash, 0.1f);
  }
}

// The tokens of every loaded part of a capture, to find the part before another.
std::set<std::pair<int, char>> capture_tokens(const char* folder, const std::string& base) {
  std::set<std::pair<int, char>> tokens;
  for (const ANIM_SLOT_SOURCE& source : ANIM_SLOT_SOURCES) {
    // A mirrored slot only reuses another slot's clip, so it adds no part of its own.
    if (source.mirror_of >= 0 || std::strcmp(source.folder, folder) != 0) continue;
    const CLIP_PART part = clip_part(source.file);
    if (part.number > 0 && part.base == base && !part.one_frame) tokens.emplace(part.number, part.letter);
  }
  return tokens;
}

RIG_POSE part_start(FAMILY family, const char* folder, const CLIP_PART& part, int with_ball) {
  // The set sorts by number, then letter. Part 2b starts where 2a ends if 2a is loaded; 2a starts
  // where the last letter of part 1 ends; with neither, the family's own start is used.
  const auto tokens = capture_tokens(folder, part.base);
  if (part.letter > 'a') {
    if (tokens.count({part.number, static_cast<char>(part.letter - 1)})) {
      return part_end(family, part.base, part.number, static_cast<char>(part.letter - 1));
    }
  }
  // The last part of the number before.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->first == part.number - 1) return part_end(family, part.base, it->first, it->second);
  }
  return capture_start(family, with_ball);
}

// The action pose in the middle of a clip of the family.
RIG_POSE family_action(FAMILY family, uint32_t hash, int with_ball, int slot) {
  switch (family) {
    case F_TACKLE:
    case F_LOW_IMPACT:
      return varied(lunge(), hash, 0.3f);
    case F_HANDOFF:
      return varied(crouch(1), hash, 0.2f);
    case F_CHARGEDOWN:
      return varied(arms_up(30.0f, 0), hash, 0.2f);
    case F_PASS:
      return varied(pass_release(vary(hash, 12) < 0.5f ? -1.0f : 1.0f), hash, 0.3f);
    case F_IDLE: {
      RIG_POSE p = stance(with_ball);
      p.spine_twist = 0.3f * (vary(hash, 13) - 0.5f);
      p.head_pitch = 0.3f * (vary(hash, 14) - 0.5f);
      // One arm only, picked by the slot's low bit, so neighbouring idles move different arms.
      if (!with_ball) p.arm_flex[slot & 1] = 0.6f * vary(hash, 15);
      return p;
    }
    case F_TOUCHDOWN:
      return varied(crouch(1), hash, 0.2f);
    case F_CELEBRATE:
      return varied(arms_up(25.0f * vary(hash, 16), 0), hash, 0.3f);
    case F_DISAPPOINT:
      return slump();
    case F_INJURY:
      return on_ground(false, 0);
    case F_KICK:
      return varied(run_pose(1, 1, 0.5f), hash, 0.1f);
    case F_LINEOUT:
      return varied(arms_up(35.0f, with_ball), hash, 0.2f);
    case F_SCRUM:
      return varied(bent_over(0.9f), hash, 0.2f);
    case F_OFFICIAL:
      return signal(vary(hash, 17) < 0.5f ? 0 : 1, 1.5f + 1.2f * vary(hash, 18));
  }
  return stance(with_ball);
}

bool named(const char* file, const char* word) { return std::strstr(file, word) != nullptr; }

void plan_part_clip(int slot, const ANIM_SLOT_SOURCE& source, CLIP_PLAN& plan) {
  const FAMILY family = family_of(source.folder);
  const CLIP_PART part = clip_part(source.file);
  const uint32_t hash = text_hash(std::string(source.folder) + "/" + source.file);
  const int with_ball = clip_carries_ball(source.file) ? 1 : 0;
  // Looping affects only the clip's length and the scrum's forward travel below; it does not make
  // the end pose meet the start.
  const bool loop = plan.kind == PAF_KIND_ABSOLUTE || clip_is_loop_by_name(source.file);

  RIG_POSE start = capture_start(family, with_ball);
  RIG_POSE end = start;
  if (part.number > 0) {
    start = part_start(family, source.folder, part, with_ball);
    // A one-frame part holds the pose its predecessor ended in.
    end = part.one_frame ? start : part_end(family, part.base, part.number, part.letter);
  } else if (family == F_LOW_IMPACT) {
    // Impact, loop, win or lose, curl up, on the ground, get up.
    const RIG_POSE grapple = varied(crouch(0), text_hash(part.base.substr(0, 7)), 0.1f);
    const RIG_POSE down = on_ground(false, 0);
    // The grapple pose is hashed from the first seven characters of the base only, so clips
    // sharing that prefix meet in one pose. These tests run in turn, and a later match overrides
    // an earlier one.
    if (named(source.file, "_impact")) end = grapple;
    if (named(source.file, "_loop")) start = end = grapple;
    if (named(source.file, "_win")) start = grapple, end = stance(0);
    if (named(source.file, "_lose")) start = grapple, end = down;
    if (named(source.file, "_curl_up") || named(source.file, "_on_ground")) start = end = down;
    if (named(source.file, "_getup")) start = down, end = stance(0);
  } else if (family == F_SCRUM) {
    start = end = bent_over(0.8f);
    if (named(source.file, "unbind") || named(source.file, " end")) end = stance(0);
    if (named(source.file, " start")) start = stance(0);
  } else if (family == F_INJURY) {
    start = end = on_ground(false, 0);
  }
  // Carried balls sit between the hands whatever the capture pose says.
  if (with_ball) {
    // Set on both ends, so a ball carrier's clip never takes the branch for a ball that changes
    // place.
    start.ball = RIG_BALL_IN_HANDS;
    end.ball = RIG_BALL_IN_HANDS;
  }

  // Length: loops 1 to 5 s, moves 0.4 to 1.5 s, a few longer by their parts.
  float seconds = loop ? 1.5f + 2.0f * vary(hash, 20) : 0.6f + 0.6f * vary(hash, 21);
  // Otherwise the hash gives loops 1.5 to 3.5 s and moves 0.6 to 1.2 s.
  if (part.one_frame) seconds = 0.5f;
  plan.played_keys = keys_for(seconds);
  // Extra keys after the played ones; build_clip fills them by holding the last pose.
  plan.tail_keys = anim_clip_keys_removed(slot);

  if (part.one_frame) {
    plan.pose = [start](float) { return start; };
  } else if (start.ball != end.ball) {
    // The ball changes place (a strike, a grounding): no action pose in between.
    plan.pose = moving_between(start, end, 1.0f, 0.15f);
  } else {
    plan.pose = through(start, family_action(family, hash, with_ball, slot), end, 0.5f);
  }
  plan.ball_from = start.ball;
  plan.ball_to = end.ball;
  // Until 45 percent of the clip the ball stays at ball_from, then eases to ball_to; with equal
  // places this has no effect.
  plan.ball_switch = 0.45f;

  // In-place loops and held frames are given no travel.
  if (plan.kind == PAF_KIND_ROOT_MOTION && !part.one_frame) {
    float forward = 0.0f;
    float sideways = 0.0f;
    switch (family) {
      case F_TACKLE: forward = part.number == 1 ? 220.0f : 80.0f; break;
      case F_LOW_IMPACT: forward = 30.0f; break;
      case F_HANDOFF: forward = 200.0f; break;
      case F_CHARGEDOWN: forward = 120.0f; break;
      case F_PASS: forward = 60.0f + 80.0f * vary(hash, 22); break;
      case F_SCRUM:
        // The push loops stay on their spot: the contest's push body moves the pack.
        forward = named(source.file, "bind") && part.number == 1 ? 70.0f : (loop ? 0.0f : 25.0f);
        // The bind-ins from the left or the right come in from their side.
        if (named(source.file, "bind left p1")) sideways = BIND_IN_SIDEWAYS_CM;
        if (named(source.file, "bind right p1")) sideways = -BIND_IN_SIDEWAYS_CM;
        break;
      case F_OFFICIAL: forward = 100.0f; break;
      default: forward = 20.0f * vary(hash, 23); break;
    }
    // The touch judge's step-offs go straight sideways; his run loops go 80 degrees off his
    // heading, never square, so that the run headings along the touchline are never exactly along
    // the pitch's length; each pull-up carries on the way its loop ran.
    if (slot == 595 || slot == 596) {
      // These slot numbers are tied to the order of the slot table and must follow it if it
      // changes.
      sideways = slot == 595 ? 150.0f : -150.0f;
      forward = 0.0f;
    }
    if (slot == 597 || slot == 598) {
      // 150 cm at 80 degrees: about 147.7 cm sideways and 26 cm forward.
      sideways = (slot == 598 ? 150.0f : -150.0f) * std::sin(OFFICIAL_RUN_BEARING);
      forward = 150.0f * std::cos(OFFICIAL_RUN_BEARING);
    }
    if (slot == 599 || slot == 600) {
      sideways = slot == 599 ? OFFICIAL_PULL_UP_SIDEWAYS : -OFFICIAL_PULL_UP_SIDEWAYS;
      forward = OFFICIAL_PULL_UP_SIDEWAYS * OFFICIAL_PULL_UP_RATIO;
    }
    // Sideways is x and forward is z, in centimetres for the whole clip, before any turn.
    plan.travel = VECTOR_3D(sideways, 0.0f, forward);
  }
}

}  // namespace

// The slot indexes the table unchecked, so it must be a valid slot.
CLIP_PLAN plan_clip(int slot) {
  CLIP_PLAN plan;
  const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[slot];
  // The kind is needed before planning, because plan_part_clip reads it to choose length and
  // travel.
  plan.kind = clip_is_in_place_loop(slot) ? PAF_KIND_ABSOLUTE : PAF_KIND_ROOT_MOTION;
  // build_clip calls yaw for every clip, and calling an empty std::function throws, so plans that
  // never turn need this default.
  plan.yaw = [](float) { return 0.0f; };
  plan.speed = [](float) { return 0.0f; };
  const bool locomotion = std::strcmp(source.folder, "locomotion") == 0;
  // Planners are asked in this order and the first to return true ends the search, so a slot
  // claimed by two goes to the earlier one.
  if (!plan_pass_catch_clip(slot, plan) && !plan_contact_clip(slot, plan) && !plan_kick_clip(slot, plan) &&
      !plan_scrum_clip(slot, plan) && !plan_maul_clip(slot, plan) && !plan_lineout_clip(slot, plan) &&
      !plan_base_play_clip(slot, plan) &&
      !(locomotion && plan_locomotion(slot, plan))) {
    plan_part_clip(slot, source, plan);
  }
  // Set again, so the kind always follows clip_is_in_place_loop whatever a planner wrote.
  plan.kind = clip_is_in_place_loop(slot) ? PAF_KIND_ABSOLUTE : PAF_KIND_ROOT_MOTION;
  return plan;
}

PAF_CLIP_DATA build_clip(const CLIP_PLAN& plan) {
  PAF_CLIP_DATA clip;
  clip.kind = plan.kind;
  // At least two keys, because progress divides by played - 1.
  const int played = std::max(plan.played_keys, 2);
  const int total = played + plan.tail_keys;
  clip.time_codes.resize(total);
  clip.rotations.assign(SKELETON_BONE_COUNT, std::vector<QUATERNION>(total));
  // Only the root and the ball bone get position keys; the other bones' lists stay empty.
  clip.positions.assign(SKELETON_BONE_COUNT, {});
  clip.positions[BONE_ROOT].resize(total);
  clip.positions[BONE_WEAPON].resize(total);

  const float dt = 1.0f / CLIP_KEY_RATE;
  VECTOR_3D travelled;  // root over the ground, start frame, centimetres
  VECTOR_3D previous;
  for (int i = 0; i < total; ++i) {
    clip.time_codes[i] = static_cast<float>(i) / CLIP_KEY_RATE;
    // Time codes run on through the tail while progress stays at 1, so the tail repeats the last
    // played pose.
    const int played_index = std::min(i, played - 1);
    const float s = static_cast<float>(played_index) / static_cast<float>(played - 1);
    const float yaw = plan.yaw(s);
    const RIG_KEY key = rig_solve(plan.pose(s), yaw);
    for (int b = 0; b < SKELETON_BONE_COUNT; ++b) clip.rotations[b][i] = key.local[b];

    // Nothing is added at key 0 or in the tail. A path is therefore not sampled at its start: it
    // should begin at the origin, or its offset shows up as a step at key 1.
    if (i > 0 && i < played) {
      if (plan.path) {
        travelled = plan.path(s);
      } else if (plan.speed_driven) {
        // Speed and heading are taken midway between two keys, which is exact for a linear
        // slowdown: over four steps 1 - s gives 0.875 + 0.625 + 0.375 + 0.125 = 2, half of four
        // full steps.
        const float mid = (static_cast<float>(i) - 0.5f) / static_cast<float>(played - 1);
        const float heading = plan.yaw(mid);
        // The factor 100 turns metres into centimetres.
        const float step = plan.speed(mid) * dt * 100.0f;
        travelled += VECTOR_3D(std::sin(heading) * step, 0.0f, std::cos(heading) * step);
      } else {
        travelled = plan.travel * ease(s);
      }
    }
    VECTOR_3D root(travelled.x, key.pelvis_height, travelled.z);
    if (plan.kind == PAF_KIND_ROOT_MOTION) {
      // Root motion stores the step since the previous key in x and z, but the full pelvis height
      // in y. Travel of 0, 3 and 10 cm is stored as 0, 3 and 7, and tail keys store no step.
      root = i == 0 ? VECTOR_3D(0.0f, key.pelvis_height, 0.0f)
                    : VECTOR_3D(travelled.x - previous.x, key.pelvis_height, travelled.z - previous.z);
    }
    previous = travelled;
    clip.positions[BONE_ROOT][i] = root;

    // The ball bone, in the root's frame.
    float w = 0.0f;
    // With a switch at 0.45, s = 0.725 is half of what remains, so the ball is half way. A switch
    // of 1 never reaches the division, since s does not exceed 1.
    if (plan.ball_from != plan.ball_to && s > plan.ball_switch) w = ease((s - plan.ball_switch) / (1.0f - plan.ball_switch));
    VECTOR_3D ball;
    // A plan's own ball function takes precedence over ball_from and ball_to.
    if (plan.ball_at) {
      ball = plan.ball_at(key, s, yaw);
    } else {
      const VECTOR_3D from = rig_ball_target(key, plan.ball_from, yaw);
      const VECTOR_3D to = rig_ball_target(key, plan.ball_to, yaw);
      ball = from + (to - from) * w;
    }
    // The root bone sits at pelvis height, so the ball's height is made relative to it before
    // being turned.
    ball.y -= key.pelvis_height;
    const MATRIX_3x3& m = key.root_matrix;
    // Dot products with the matrix's columns apply its transpose, which for a rotation is the
    // inverse: this takes out the root's turn and lean.
    clip.positions[BONE_WEAPON][i] = VECTOR_3D(m.at(0, 0) * ball.x + m.at(1, 0) * ball.y + m.at(2, 0) * ball.z,
                                               m.at(0, 1) * ball.x + m.at(1, 1) * ball.y + m.at(2, 1) * ball.z,
                                               m.at(0, 2) * ball.x + m.at(1, 2) * ball.y + m.at(2, 2) * ball.z);
  }
  return clip;
}

// These wrappers open the local pose makers to other planners, so that their clips can start and
// end on exactly the poses used here.
RIG_POSE clip_stance_pose(int with_ball) { return stance(with_ball); }
RIG_POSE clip_run_pose(int row, int set, float phase) { return run_pose(row, set, phase); }
RIG_POSE clip_crouch_pose(int with_ball) { return crouch(with_ball); }
RIG_POSE clip_arms_up_pose(float lift, int with_ball) { return arms_up(lift, with_ball); }
RIG_POSE clip_pass_release_pose(float side) { return pass_release(side); }
RIG_POSE clip_on_ground_pose(bool face_down, int with_ball) { return on_ground(face_down, with_ball); }
// The letter 0 goes into the hash too, so this equals the end of a first part only if that part's
// letter is also 0.
RIG_POSE clip_pass_capture_end(const std::string& base) { return part_end(F_PASS, base, 1, 0); }
std::function<RIG_POSE(float)> clip_stepping_between(RIG_POSE a, RIG_POSE b, float strides, float swing) {
  return moving_between(a, b, strides, swing);
}
// The same text and salt always give the same value in 0..1.
float clip_variation(const std::string& text, int salt) { return vary(text_hash(text), salt); }
int clip_keys_for(float seconds) { return keys_for(seconds); }

bool write_clip_files(const std::filesystem::path& root) {
  std::set<std::string> written;
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[slot];
    // Mirrored slots have no file of their own to write.
    if (source.mirror_of >= 0) continue;
    // Several slots may name one file; it is built from the first slot's plan and later ones are
    // skipped.
    if (!written.insert(std::string(source.folder) + "/" + source.file).second) continue;
    PAF_CLIP_DATA clip = build_clip(plan_clip(slot));
    const std::vector<uint8_t> bytes = paf_file_bytes(clip.view());
    const std::filesystem::path path = root / ANIM_FOLDER_PREFIX / source.folder / source.file;
    std::error_code error;
    // A failure here is not examined at once: without the folder the stream cannot open, and the
    // check after writing returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Stops at the first failure and leaves the files already written in place.
    if (!out) return false;
  }
  return true;
}
