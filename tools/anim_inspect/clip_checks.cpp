#include "anim_inspect/clip_checks.h"

#include "anim_inspect/derived_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "animation/anim_table.h"
#include "animation/end_predictors.h"
#include "animation/skeleton.h"
#include "match_model/kick_state.h"
#include "sample_data/anim_clips_rules.h"
#include "sample_data/base_play_clips.h"
#include "sample_data/lineout_clips.h"
#include "sample_data/maul_clips.h"
#include "sample_data/scrum_clips.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float TURN_TOLERANCE = 0.02f;    // radians
constexpr float POSE_TOLERANCE = 0.01f;    // metres
constexpr float KEY_RATE = 30.0f;

struct CHECKER {
  std::vector<std::string> violations;

  void fail(int slot, const char* format, ...) {
    char text[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    violations.push_back("slot " + std::to_string(slot) + ": " + text);
  }
};

const PAF_ANIMATION* clip_of(int slot) { return anim_slot(slot).clip; }
float end_of(int slot) { return anim_get_end_time(clip_of(slot)); }
float time_of(int slot, int key) { return anim_get_time_code(clip_of(slot), key); }

float root_yaw(int slot, float t) {
  float yaw = 0.0f;
  anim_root_yaw(yaw, slot, t);
  return yaw;
}

VECTOR_3D bone_at(int slot, int bone, float t) { return clip_bone_at(slot, bone, t); }

float distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float pose_gap(int slot_a, float t_a, int slot_b, float t_b) { return clip_pose_gap(slot_a, t_a, slot_b, t_b); }

VECTOR_3D hands_middle(int slot, float t) { return (bone_at(slot, BONE_LHAND, t) + bone_at(slot, BONE_RHAND, t)) * 0.5f; }

float root_key_speed(int slot, int key) {
  const VECTOR_3D& k = clip_of(slot)->tracks[0].position_keys[key];
  return std::sqrt(k.x * k.x + k.z * k.z) * KEY_RATE / 100.0f;
}

void expect_turn(CHECKER& c, int slot, float turn, bool either_sign) {
  const float total = anim_slot(slot).total_turn;
  const float off = either_sign ? std::fabs(std::fabs(total) - std::fabs(turn)) : std::fabs(total - turn);
  if (off > TURN_TOLERANCE) c.fail(slot, "turns %.3f rad, not %s%.3f", total, either_sign ? "+-" : "", turn);
}

void check_file_layout(CHECKER& c, int slot, int removed) {
  const PAF_ANIMATION* clip = clip_of(slot);
  const int32_t keys = clip->tracks[0].rotation_key_count;
  if (clip->bone_count != SKELETON_BONE_COUNT || clip->bone_set_flag != 0) c.fail(slot, "not a 19-bone clip");
  for (int b = 0; b < clip->bone_count; ++b) {
    const PAF_TRACK& track = clip->tracks[b];
    if (track.rotation_key_count != keys) c.fail(slot, "bone %d has %d rotation keys of %d", b, track.rotation_key_count, keys);
    const bool moving = b == BONE_ROOT || b == BONE_WEAPON;
    if (track.position_key_count != (moving ? keys : 0)) c.fail(slot, "bone %d has %d position keys", b, track.position_key_count);
  }
  for (int32_t i = 0; i < clip->key_count; ++i) {
    if (std::fabs(clip->time_codes[i] - static_cast<float>(i) / KEY_RATE) > 1e-5f || (i == 0 && clip->time_codes[0] != 0.0f)) {
      c.fail(slot, "time code %d is %.6f, not %d/30", i, clip->time_codes[i], i);
      break;
    }
  }
  if (keys < removed + 10) c.fail(slot, "%d keys leave fewer than 10 after its trim of %d", keys, removed);
  const bool in_place = clip_is_in_place_loop(slot);
  if (clip->kind != (in_place ? PAF_KIND_ABSOLUTE : PAF_KIND_ROOT_MOTION)) c.fail(slot, "kind %d", clip->kind);
  const VECTOR_3D* root = clip->tracks[0].position_keys;
  if (root == nullptr) return;
  if (clip->kind == PAF_KIND_ROOT_MOTION && (root[0].x != 0.0f || root[0].z != 0.0f)) c.fail(slot, "root key 0 moves");
  // A lifted lineout jumper is held a metre up.
  const float highest = slot >= LINEOUT_LIFTED_RISE_SLOT && slot <= LINEOUT_LIFTED_RISE_SLOT + 8 ? 210.0f : 160.0f;
  for (int32_t i = 0; i < clip->key_count; ++i) {
    if (root[i].y < 5.0f || root[i].y > highest) {
      c.fail(slot, "pelvis height %.1f cm at key %d", root[i].y, i);
      break;
    }
  }
}

// Every filled slot, mirrors included.
void check_every_slot(CHECKER& c) {
  for (int slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
    if (slot >= ANIM_FILLED_SLOT_COUNT) {
      if (clip_of(slot) != nullptr) c.fail(slot, "should be empty");
      continue;
    }
    if (clip_of(slot) == nullptr) {
      c.fail(slot, "empty");
      continue;
    }
    if (std::fabs(root_yaw(slot, 0.0f)) > 1e-4f) c.fail(slot, "root yaw %.5f at key 0", root_yaw(slot, 0.0f));
  }
}

void check_run_cycles(CHECKER& c) {
  for (int set = 0; set < 2; ++set) {
    for (int row = 0; row < 4; ++row) {
      const int slot = 2 + 2 * row + set;
      const PAF_ANIMATION* clip = clip_of(slot);
      const int n = clip->key_count - 1;
      if (pose_gap(slot, 0.0f, slot, end_of(slot)) > POSE_TOLERANCE) c.fail(slot, "cycle does not loop");
      if (n % 2 != 0) {
        c.fail(slot, "odd number of key intervals");
      } else {
        // Half a cycle on, the pose is the reflection of the pose now.
        float gap = 0.0f;
        for (int i = 0; i < n / 2; ++i) {
          for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) {
            VECTOR_3D now = bone_at(slot, BONE_COUNTERPARTS[b], time_of(slot, i));
            now.x = -now.x;
            gap = std::fmax(gap, distance(now, bone_at(slot, b, time_of(slot, i + n / 2))));
          }
        }
        if (gap > POSE_TOLERANCE) c.fail(slot, "half cycle is not symmetric (%.3f m)", gap);
      }
      // The right foot leads the left once per cycle.
      std::vector<float> lead(n);
      for (int i = 0; i < n; ++i) lead[i] = bone_at(slot, BONE_RFOOT, time_of(slot, i)).z - bone_at(slot, BONE_LFOOT, time_of(slot, i)).z;
      int peaks = 0;
      for (int i = 0; i < n; ++i) {
        const float before = lead[(i + n - 1) % n], after = lead[(i + 1) % n];
        if (lead[i] > 0.0f && lead[i] > before && lead[i] >= after) ++peaks;
      }
      if (peaks != 1) c.fail(slot, "right foot leads %d times", peaks);
      if (row > 0 && !(anim_average_forward_speed(slot) > anim_average_forward_speed(slot - 2))) {
        c.fail(slot, "speed %.2f not above the slower cycle's %.2f", anim_average_forward_speed(slot), anim_average_forward_speed(slot - 2));
      }
    }
  }
  if (!(end_of(7) > 0.57f)) c.fail(7, "cycle shorter than 0.57 s");
  if (!(end_of(5) > 0.37f)) c.fail(5, "cycle shorter than 0.37 s");
}

void check_locomotion_moves(CHECKER& c) {
  for (int slot = 10; slot <= 70; ++slot) {
    if (slot == 30 || slot == 31) continue;
    if (slot <= 58 && !(end_of(slot) >= 0.4f - 1e-6f)) c.fail(slot, "shorter than 0.4 s");
  }
  if (!(end_of(33) > 0.3f)) c.fail(33, "shorter than 0.3 s");
  for (int slot = 10; slot <= 17; ++slot) {
    const int set = slot & 1;
    const int row = (slot - 10) / 2;
    if (row > 0 && !(anim_forward_distance(slot) > anim_forward_distance(slot - 2))) c.fail(slot, "stops no farther than the row below");
    if (pose_gap(slot, end_of(slot), set, 0.0f) > POSE_TOLERANCE) c.fail(slot, "does not end in the stance");
    if (std::fabs(root_key_speed(slot, 1) - CLIP_CYCLE_SPEEDS[set][row]) > 0.1f * CLIP_CYCLE_SPEEDS[set][row]) c.fail(slot, "does not start at its row's speed");
  }
  for (int slot = 18; slot <= 21; ++slot) expect_turn(c, slot, PI / 2.0f, false);
  for (int slot = 22; slot <= 25; ++slot) expect_turn(c, slot, -PI / 2.0f, false);
  for (int slot = 26; slot <= 29; ++slot) expect_turn(c, slot, PI, true);
  // Mirrored starts end in the cycle's half-way pose, which the cycle's symmetry already covers.
  for (int slot = 32; slot <= 42; ++slot) {
    if (anim_slot(slot).mirrored) continue;
    const int set = slot == 42 ? 0 : slot & 1;
    const int cycle = slot == 42 ? 2 : 6 + set;
    if (pose_gap(slot, 0.0f, set, 0.0f) > POSE_TOLERANCE) c.fail(slot, "does not start in the stance");
    if (pose_gap(slot, end_of(slot), cycle, 0.0f) > POSE_TOLERANCE) c.fail(slot, "does not end in cycle %d's first pose", cycle);
    const float speed = slot == 42 ? CLIP_CYCLE_SPEEDS[0][0] : CLIP_START_SPEED;
    if (std::fabs(root_key_speed(slot, clip_of(slot)->key_count - 1) - speed) > 0.05f * speed) c.fail(slot, "does not end at %.2f m/s", speed);
  }
  const float start_turns[] = {0, 0, PI / 2, PI / 2, -PI / 2, -PI / 2, PI, PI, PI, PI, 0};
  for (int slot = 32; slot <= 42; ++slot) expect_turn(c, slot, start_turns[slot - 32], start_turns[slot - 32] == PI);
  for (int slot = 43; slot <= 58; ++slot) expect_turn(c, slot, PI, true);
  const float spot_turns[] = {PI / 4, PI / 2, PI};
  for (int i = 0; i < 3; ++i) {
    for (int set = 0; set < 2; ++set) {
      const int slot = 59 + 6 * set + i;
      expect_turn(c, slot, spot_turns[i], i == 2);
      expect_turn(c, slot + 3, -spot_turns[i], i == 2);
    }
  }
}

void check_lengths(CHECKER& c) {
  for (int slot = 71; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[slot];
    if (source.mirror_of >= 0) continue;
    const float length = end_of(slot);
    const CLIP_PART part = clip_part(source.file);
    if (part.one_frame) {
      if (std::fabs(length - 0.5f) > 1e-4f) c.fail(slot, "holds for %.3f s, not 0.5", length);
      const PAF_ANIMATION* clip = clip_of(slot);
      for (int b = 0; b < clip->bone_count; ++b) {
        for (int32_t k = 1; k < clip->key_count; ++k) {
          const QUATERNION& q = clip->tracks[b].rotation_keys[k];
          const QUATERNION& q0 = clip->tracks[b].rotation_keys[0];
          if (std::fabs(q.w - q0.w) + std::fabs(q.x - q0.x) + std::fabs(q.y - q0.y) + std::fabs(q.z - q0.z) > 1e-6f) {
            c.fail(slot, "does not hold its pose");
            b = clip->bone_count;
            break;
          }
        }
      }
      continue;
    }
    const bool loop = clip_of(slot)->kind == PAF_KIND_ABSOLUTE || clip_is_loop_by_name(source.file);
    if (slot == 436 || slot == 441) {
      if (!(length >= 1.5f)) c.fail(slot, "shorter than 1.5 s");
    } else if (slot >= SCRUM_UNBIND_FIRST_SLOT && slot < SCRUM_UNBIND_FIRST_SLOT + 8) {
      // Standing up out of a scrum is a long move; its keys are checked with the bind-ins.
    } else if (slot >= MAUL_FIRST_SLOT && slot <= MAUL_LAST_SLOT) {
      // The maul's clips have lengths of their own.
    } else if (loop ? (length < 1.0f || length > 5.0f) : (length < 0.4f - 1e-6f || length > 1.5f + 1e-6f)) {
      c.fail(slot, "%s of %.3f s", loop ? "loop" : "move", length);
    }
  }
  for (int slot : {342, 364}) {
    if (!(end_of(slot) > 1.0f)) c.fail(slot, "strike shorter than 1 s");
  }
  for (int slot : {360, 365, 369, 373}) {
    if (!(end_of(slot) > 0.3f)) c.fail(slot, "follow-through shorter than 0.3 s");
  }
  for (const KICK_RUN_OUT& r : KICK_RUN_OUTS) {
    if (!(end_of(r.follow_through) >= 0.5f - 1e-6f)) c.fail(r.follow_through, "follow-through shorter than 0.5 s");
  }
}

void check_ball(CHECKER& c) {
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[slot];
    if (source.mirror_of >= 0) continue;
    const bool carried = clip_carries_ball(source.file) || (slot <= 70 && (slot & 1) != 0);
    if (!carried) continue;
    for (int32_t k = 0; k < clip_of(slot)->key_count; ++k) {
      const float t = time_of(slot, k);
      const float off = distance(bone_at(slot, BONE_WEAPON, t), hands_middle(slot, t));
      if (off > 0.02f) {
        c.fail(slot, "ball %.3f m from between the hands at key %d", off, k);
        break;
      }
    }
  }
  for (int slot : CLIP_STRIKE_SLOTS) {
    const float off = distance(bone_at(slot, BONE_WEAPON, end_of(slot)), bone_at(slot, BONE_RFOOT, end_of(slot)));
    if (off > 0.15f) c.fail(slot, "ball %.3f m from the right foot at the strike", off);
  }
  for (int slot : CLIP_GROUNDING_SLOTS) {
    const VECTOR_3D ball = bone_at(slot, BONE_WEAPON, end_of(slot));
    // The dive on a loose ball lands with it at his side, where the dive's predictor looks for it.
    const bool at_side = slot == LOOSE_BALL_DIVE;
    const bool placed = at_side ? std::fabs(ball.x - 0.5f) <= 0.05f && std::fabs(ball.z) <= 0.1f : ball.z > 0.0f;
    if (ball.y > 0.2f || !placed) {
      c.fail(slot, "ball not on the ground %s at the end (%.3f, %.3f, %.3f)", at_side ? "0.5 m to +x" : "ahead", ball.x,
             ball.y, ball.z);
    }
  }
  // The full dive grounds the ball 2.5-3.5 m on from where it started.
  const VECTOR_3D dive = anim_root_displacement(FULL_DIVE) + bone_at(FULL_DIVE, BONE_WEAPON, end_of(FULL_DIVE));
  if (!(dive.z >= 2.5f && dive.z <= 3.5f)) c.fail(FULL_DIVE, "grounds the ball %.3f m ahead, not 2.5-3.5 m", dive.z);
  // A kick out of the hands starts with the ball in them; one off the tee or the ground keeps it
  // down until the foot meets it.
  for (int slot : CLIP_STRIKE_SLOTS) {
    const bool down = slot == 342 || slot == 390 || slot == 380 || slot == 387;
    if (down) {
      for (int32_t k = 0; k < clip_of(slot)->key_count; ++k) {
        if (bone_at(slot, BONE_WEAPON, time_of(slot, k)).y > 0.2f) {
          c.fail(slot, "ball off the ground at key %d before the strike", k);
          break;
        }
      }
    } else if (distance(bone_at(slot, BONE_WEAPON, 0.0f), hands_middle(slot, 0.0f)) > 0.02f) {
      c.fail(slot, "does not start with the ball in the hands");
    }
  }
  // The tap and pass's wind-up ends with the ball out ahead of the chest.
  const float out = bone_at(TAP_PASS_WIND_UP, BONE_WEAPON, end_of(TAP_PASS_WIND_UP)).z -
                    bone_at(TAP_PASS_WIND_UP, BONE_THORAX, end_of(TAP_PASS_WIND_UP)).z;
  if (!(out >= 0.2f && out <= 0.6f)) c.fail(TAP_PASS_WIND_UP, "ends with the ball %.3f m ahead of the chest, not 0.2-0.6 m", out);
}

// A follow-through ends in the stride or step its run-out starts from, and a waiting loop of the
// run-up stays where it is.
void check_kick_run_outs(CHECKER& c) {
  for (const KICK_RUN_OUT& r : KICK_RUN_OUTS) {
    const float gap = pose_gap(r.follow_through, end_of(r.follow_through), r.run_out, 0.0f);
    if (gap > CLIP_RUN_OUT_GAP) c.fail(r.follow_through, "ends %.3f m from the pose clip %d starts in", gap, r.run_out);
  }
  for (int slot : {341, 354, 363}) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (std::sqrt(d.x * d.x + d.z * d.z) > 0.02f) c.fail(slot, "waiting loop moves %.3f m", std::sqrt(d.x * d.x + d.z * d.z));
  }
}

// The catches a pass is aimed at begin with the ball held out about 0.4 m ahead at chest height:
// 235 in front, 239 to the positive-angle side (+x), its mirror 241 to the other.
void check_catch_hands(CHECKER& c) {
  struct CATCH {
    int slot;
    int side;  // 0 in front, +1 or -1 the side of x
  };
  static constexpr CATCH catches[] = {{235, 0}, {239, 1}, {241, -1}};
  for (const CATCH& k : catches) {
    const VECTOR_3D ball = bone_at(k.slot, BONE_WEAPON, 0.0f);
    if (ball.z < 0.3f || ball.z > 0.55f || ball.y < 1.1f || ball.y > 1.3f) {
      c.fail(k.slot, "catch starts with the ball at (%.3f, %.3f, %.3f), not 0.3-0.55 m ahead at 1.1-1.3 m", ball.x,
             ball.y, ball.z);
    }
    const bool side_ok = k.side == 0 ? std::fabs(ball.x) < ball.z : ball.x * static_cast<float>(k.side) > 0.1f;
    if (!side_ok) c.fail(k.slot, "catch starts with the ball on the wrong side (x %.3f)", ball.x);
  }
}

// Clip a + 1 starts where clip a ends when it is the next part of the same capture.
void check_chains(CHECKER& c) {
  for (int a = 0; a + 1 < ANIM_FILLED_SLOT_COUNT; ++a) {
    const ANIM_SLOT_SOURCE& first = ANIM_SLOT_SOURCES[a];
    const ANIM_SLOT_SOURCE& next = ANIM_SLOT_SOURCES[a + 1];
    if (first.mirror_of >= 0 || next.mirror_of >= 0 || std::strcmp(first.folder, next.folder) != 0) continue;
    if (!clip_part_follows(clip_part(first.file), clip_part(next.file))) continue;
    const int b = a + 1;
    const float end = end_of(a);
    const float height = std::fabs(bone_at(a, BONE_ROOT, end).y - bone_at(b, BONE_ROOT, 0.0f).y);
    const float hands = std::fmax(distance(bone_at(a, BONE_LHAND, end), bone_at(b, BONE_LHAND, 0.0f)),
                                  distance(bone_at(a, BONE_RHAND, end), bone_at(b, BONE_RHAND, 0.0f)));
    const float ball = distance(bone_at(a, BONE_WEAPON, end), bone_at(b, BONE_WEAPON, 0.0f));
    if (height > POSE_TOLERANCE || hands > POSE_TOLERANCE || ball > POSE_TOLERANCE) {
      c.fail(b, "does not start where %d ends (root %.3f, hands %.3f, ball %.3f m)", a, height, hands, ball);
    }
  }
}

void check_travel(CHECKER& c) {
  for (int slot : {595, 598}) {
    if (!(anim_root_displacement(slot).x > 0.5f)) c.fail(slot, "does not travel toward +x");
  }
  for (int slot : {596, 597}) {
    if (!(anim_root_displacement(slot).x < -0.5f)) c.fail(slot, "does not travel toward -x");
  }
  // A binder starts his bind-in short of his place by its travel: forward, and between half a
  // metre and a metre and a half, or the contest leads' points and the runners-in miss their binds.
  for (int slot = 485; slot <= 570; ++slot) {
    if (slot == 495) slot = 567;
    const VECTOR_3D d = anim_root_displacement(slot);
    const float travel = std::sqrt(d.x * d.x + d.z * d.z);
    if (!(travel >= 0.5f && travel <= 1.5f)) c.fail(slot, "bind-in travels %.3f m, outside 0.5-1.5 m", travel);
    if (!(d.z > 0.0f)) c.fail(slot, "bind-in travels away from the bind (forward %.3f m)", d.z);
  }
  for (int slot : {487, 492, 567}) {
    if (!(anim_root_displacement(slot).x >= BIND_IN_SIDEWAYS_LEAST)) c.fail(slot, "the left bind-in does not come in from the left");
  }
  for (int slot : {488, 493, 568}) {
    if (!(anim_root_displacement(slot).x <= -BIND_IN_SIDEWAYS_LEAST)) c.fail(slot, "the right bind-in does not come in from the right");
  }
  for (int slot = SCRUM_UNBIND_FIRST_SLOT; slot < SCRUM_UNBIND_FIRST_SLOT + 8; ++slot) {
    if (clip_of(slot)->key_count < SCRUM_UNBIND_KEYS_LEAST) c.fail(slot, "unbinds in %d keys", clip_of(slot)->key_count);
  }
  // The ruck's push loops stay on their place: the push body moves the pack.
  for (int slot = 505; slot <= 514; ++slot) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (std::hypot(d.x, d.z) > SCRUM_PUSH_TRAVEL_MOST) c.fail(slot, "push loop travels %.3f m", std::hypot(d.x, d.z));
  }
}

// The plays from the base: each stoop ends with the ball on the ground ahead (the pick-up-and-go's
// on its spot), the run-offs turn a quarter either way into the run cycle's first pose, and the
// diving pass ends on the ground.
void check_base_play_clips(CHECKER& c) {
  for (int slot : BASE_STOOP_SLOTS) {
    const VECTOR_3D at = bone_at(slot, BONE_WEAPON, end_of(slot));
    if (at.y > BASE_BALL_ON_GROUND_HIGHEST || at.z < BASE_BALL_AHEAD_LEAST) {
      c.fail(slot, "ends with the ball %.2f m up, %.2f m ahead: not on the ground before him", at.y, at.z);
    }
  }
  for (int slot : BASE_PICK_UP_AND_GO_SLOTS) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (std::hypot(d.x, d.z) > BASE_STOOP_TRAVEL_MOST) c.fail(slot, "travels %.3f m", std::hypot(d.x, d.z));
  }
  expect_turn(c, BASE_RUN_OFF_RIGHT, -0.5f * PI, false);
  expect_turn(c, BASE_RUN_OFF_LEFT, 0.5f * PI, false);
  for (int slot : {BASE_RUN_OFF_RIGHT, BASE_RUN_OFF_LEFT}) {
    const float gap = pose_gap(slot, end_of(slot), BASE_RUN_ON_CYCLE, 0.0f);
    if (gap > BASE_RUN_ON_POSE_GAP_MOST) c.fail(slot, "ends %.3f m from run cycle %d's first pose", gap, BASE_RUN_ON_CYCLE);
  }
  const float lying = bone_at(BASE_DIVING_PASS, BONE_ROOT, end_of(BASE_DIVING_PASS)).y;
  if (lying > BASE_DIVE_ROOT_HIGHEST) c.fail(BASE_DIVING_PASS, "ends with the root %.2f m up: not on the ground", lying);
}

// The contest's steps reach their places: the short step about half a metre, the three steps
// about a metre and a half, the others more than a metre each way they go.
void check_pack_steps(CHECKER& c) {
  const float* lengths = derived_anim_tables.pack_movement_lengths;
  const auto about = [&](int slot, float want) {
    const float got = lengths[slot - PACK_STEP_FIRST_SLOT];
    if (std::fabs(got - want) > PACK_STEP_TOLERANCE) c.fail(slot, "steps %.3f m, not about %.2f m", got, want);
  };
  about(457, PACK_SHORT_STEP);
  about(458, PACK_LONG_STEP);
  const VECTOR_3D back = anim_root_displacement(459);
  if (!(back.z < -PACK_OTHER_STEP_LEAST)) c.fail(459, "steps back %.3f m", -back.z);
  for (int slot : {460, 461}) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (!(std::fabs(d.x) > PACK_OTHER_STEP_LEAST)) c.fail(slot, "steps sideways %.3f m", std::fabs(d.x));
  }
  for (int slot : {462, 463}) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (!(std::fabs(d.x) > PACK_OTHER_STEP_LEAST && d.z > PACK_OTHER_STEP_LEAST)) {
      c.fail(slot, "steps %.3f m across and %.3f m on", std::fabs(d.x), d.z);
    }
  }
}

// The computer starts a maul while the held carrier's hold, at the hold's rate, still has more
// than the maul bind-in to run; a hold no longer than that never lets it start.
void check_held_up_clips(CHECKER& c) {
  for (int slot : MAUL_HELD_UP_HOLDS) {
    const float left = end_of(slot) / MAUL_HOLD_RATE;
    if (!(left > end_of(MAUL_BIND_CLIP))) {
      c.fail(slot, "the hold lasts %.3f s at rate %.1f, not longer than clip %d (%.3f s)", left, MAUL_HOLD_RATE,
             MAUL_BIND_CLIP, end_of(MAUL_BIND_CLIP));
    }
  }
}

// The maul's clips look like a maul and carry the ball its road: short moves and loops (the bind-in
// the computer's start reads shorter still), the loops on their spot, each follow-on starting in
// the pose its first part ends in; the holder's loop holds the ball, both passes hold it up to
// their release and end with it leaving his hands, and the lead's gather closes his hands on it,
// ending after the pass back has left the passer's.
void check_maul_clips(CHECKER& c) {
  const auto from_hands = [](int slot, float t) { return distance(bone_at(slot, BONE_WEAPON, t), hands_middle(slot, t)); };
  for (int slot = MAUL_FIRST_SLOT; slot <= MAUL_LAST_SLOT; ++slot) {
    const float length = end_of(slot);
    if (!(length >= MAUL_CLIP_SHORTEST - 1e-4f && length <= MAUL_CLIP_LONGEST + 1e-4f)) c.fail(slot, "lasts %.3f s", length);
  }
  if (!(end_of(MAUL_BIND_CLIP) <= MAUL_BIND_LONGEST + 1e-4f)) c.fail(MAUL_BIND_CLIP, "the bind-in lasts %.3f s", end_of(MAUL_BIND_CLIP));
  for (int slot : MAUL_LOOPS) {
    const VECTOR_3D d = anim_root_displacement(slot);
    if (std::hypot(d.x, d.z) > MAUL_LOOP_TRAVEL_MOST) c.fail(slot, "loop travels %.3f m", std::hypot(d.x, d.z));
    const float gap = pose_gap(slot, 0.0f, slot, end_of(slot));
    if (gap > POSE_TOLERANCE) c.fail(slot, "loop ends %.3f m from its first pose", gap);
  }
  for (const auto& pair : MAUL_FOLLOW_ONS) {
    const float gap = pose_gap(pair[0], end_of(pair[0]), pair[1], 0.0f);
    if (gap > POSE_TOLERANCE) c.fail(pair[1], "starts %.3f m from the pose %d ends in", gap, pair[0]);
  }
  for (int32_t k = 0; k < clip_of(MAUL_HOLDER_LOOP)->key_count; ++k) {
    const float off = from_hands(MAUL_HOLDER_LOOP, time_of(MAUL_HOLDER_LOOP, k));
    if (off > MAUL_BALL_HELD_MOST) {
      c.fail(MAUL_HOLDER_LOOP, "ball %.3f m from his hands at key %d", off, k);
      break;
    }
  }
  for (int slot : {MAUL_PASS, MAUL_PASS_BACK}) {
    const float end = end_of(slot);
    for (int32_t k = 0; k < clip_of(slot)->key_count && time_of(slot, k) <= MAUL_RELEASE_SHARE * end; ++k) {
      const float off = from_hands(slot, time_of(slot, k));
      if (off > MAUL_BALL_HELD_MOST) {
        c.fail(slot, "ball %.3f m from his hands at key %d, before the release", off, k);
        break;
      }
    }
    const VECTOR_3D ball = bone_at(slot, BONE_WEAPON, end);
    const float gap = std::fmin(from_hands(slot, end), std::fmin(distance(ball, bone_at(slot, BONE_LHAND, end)),
                                                                 distance(ball, bone_at(slot, BONE_RHAND, end))));
    if (!(gap >= MAUL_RELEASE_GAP_LEAST)) c.fail(slot, "ends with the ball %.3f m from his hands: not let go", gap);
  }
  const float gather = end_of(MAUL_GATHER);
  const float out = from_hands(MAUL_GATHER, MAUL_GATHER_SHARE * gather);
  const float in = from_hands(MAUL_GATHER, gather);
  if (!(out >= MAUL_GATHER_GAP_LEAST) || in > MAUL_BALL_HELD_MOST) {
    c.fail(MAUL_GATHER, "the ball %.3f m from his hands half way, %.3f m at the end: not gathered", out, in);
  }
  if (!(gather > end_of(MAUL_PASS_BACK))) {
    c.fail(MAUL_GATHER, "the gather (%.3f s) ends before the pass back (%.3f s) lets the ball go", gather, end_of(MAUL_PASS_BACK));
  }
}

// The scrum's clips look like a scrum: the forwards bound down low and on their places in their
// stances and pushes, the hooker's right foot swinging out to strike, the put-in ending with the
// ball low at the tunnel's mouth, the number 8 lifting the ball from his feet into his hands, the
// scrum-half going 2-3 m round the back.
void check_scrum_clips(CHECKER& c) {
  for (int place = 0; place < 8; ++place) {
    for (int slot : {SCRUM_STANCE_FIRST_SLOT + place, SCRUM_PUSH_FIRST_SLOT + place}) {
      for (float t : {0.0f, 0.5f * end_of(slot)}) {
        const float head = bone_at(slot, BONE_HEAD, t).y;
        if (head > SCRUM_BOUND_HEAD_HIGHEST) c.fail(slot, "head %.2f m up at %.2f s: not bound down", head, t);
      }
      const VECTOR_3D d = anim_root_displacement(slot);
      if (std::hypot(d.x, d.z) > SCRUM_PUSH_TRAVEL_MOST) c.fail(slot, "leaves his place (%.3f m)", std::hypot(d.x, d.z));
    }
  }
  float reach = 0.0f;
  const auto foot_ahead = [](int slot, float t) { return bone_at(slot, BONE_RFOOT, t).z - bone_at(slot, BONE_ROOT, t).z; };
  for (int32_t k = 0; k < clip_of(SCRUM_HOOKER_PUSH_SLOT)->key_count; ++k) {
    const float t = time_of(SCRUM_HOOKER_PUSH_SLOT, k);
    reach = std::fmax(reach, foot_ahead(SCRUM_HOOKER_PUSH_SLOT, t) - foot_ahead(SCRUM_HOOKER_PUSH_SLOT, 0.0f));
  }
  if (reach < SCRUM_STRIKE_REACH_LEAST) c.fail(SCRUM_HOOKER_PUSH_SLOT, "the strike reaches %.2f m", reach);
  const VECTOR_3D fed = bone_at(SCRUM_FEED_SLOT, BONE_WEAPON, end_of(SCRUM_FEED_SLOT));
  if (fed.z < SCRUM_FEED_AHEAD_LEAST || fed.y > SCRUM_FEED_HIGHEST) {
    c.fail(SCRUM_FEED_SLOT, "ends with the ball %.2f m ahead, %.2f m up: not at the tunnel", fed.z, fed.y);
  }
  const float lifted_from = bone_at(SCRUM_NO8_PICK_UP_SLOT, BONE_WEAPON, 0.0f).y;
  const float end = end_of(SCRUM_NO8_PICK_UP_SLOT);
  const float in_hands = distance(bone_at(SCRUM_NO8_PICK_UP_SLOT, BONE_WEAPON, end), hands_middle(SCRUM_NO8_PICK_UP_SLOT, end));
  if (lifted_from > SCRUM_PICK_UP_GROUND_HIGHEST || in_hands > 0.02f) {
    c.fail(SCRUM_NO8_PICK_UP_SLOT, "ball %.2f m up at the start, %.3f m from his hands at the end", lifted_from, in_hands);
  }
  const VECTOR_3D round = anim_root_displacement(SCRUM_ROUND_SLOT);
  const float way = std::hypot(round.x, round.z);
  if (way < SCRUM_ROUND_LEAST || way > SCRUM_ROUND_MOST) c.fail(SCRUM_ROUND_SLOT, "goes %.2f m round the back", way);
}

// The lineout's clips look like a lineout: the thrower ends with the ball over his head; at the
// top of every jump, and at the start of whatever follows it, the ball and both hands are together
// above the head, the root risen by a jump's height (more when lifted); the lifted jump and the
// lifts last together; the lifters' hands stand under the jumper, and lifted jumps reach higher.
void check_lineout_clips(CHECKER& c) {
  const auto above_head_together = [&](int slot, float t, const char* when) {
    const VECTOR_3D ball = bone_at(slot, BONE_WEAPON, t);
    const float apart = std::fmax(distance(ball, bone_at(slot, BONE_LHAND, t)), distance(ball, bone_at(slot, BONE_RHAND, t)));
    const float over = ball.y - bone_at(slot, BONE_HEAD, t).y;
    if (apart > LINEOUT_HANDS_TOGETHER_MOST || !(over > 0.0f)) {
      c.fail(slot, "%s: ball %.2f m from a hand, %.2f m over the head", when, apart, over);
    }
  };
  const float thrown = end_of(LINEOUT_THROW_SLOT);
  if (!(bone_at(LINEOUT_THROW_SLOT, BONE_WEAPON, thrown).y > bone_at(LINEOUT_THROW_SLOT, BONE_HEAD, thrown).y)) {
    c.fail(LINEOUT_THROW_SLOT, "does not end with the ball over his head");
  }
  for (const auto& row : LINEOUT_RISES) {
    const int rise = row[0];
    const float top = end_of(rise);
    above_head_together(rise, top, "at the top");
    for (int k = 1; k < 5 && row[k] >= 0; ++k) above_head_together(row[k], 0.0f, "at its start");
    const float risen = bone_at(rise, BONE_ROOT, top).y - bone_at(rise - 1, BONE_ROOT, 0.0f).y;
    const bool lifted = rise == LINEOUT_LIFTED_RISE_SLOT;
    if (lifted ? !(risen >= LINEOUT_LIFTED_RISE_LEAST) : !(risen >= LINEOUT_JUMP_RISE_LEAST && risen <= LINEOUT_JUMP_RISE_MOST)) {
      c.fail(rise, "the root rises %.2f m by the top", risen);
    }
  }
  const float lifted_jump = end_of(LINEOUT_LIFTED_GATHER_SLOT) + end_of(LINEOUT_LIFTED_RISE_SLOT);
  if (std::fabs(lifted_jump - LINEOUT_LIFTED_JUMP_SECONDS) > LINEOUT_LENGTH_TOLERANCE) {
    c.fail(LINEOUT_LIFTED_RISE_SLOT, "the lifted jump lasts %.3f s", lifted_jump);
  }
  for (int slot : {LINEOUT_FRONT_LIFT_SLOT, LINEOUT_BACK_LIFT_SLOT}) {
    if (std::fabs(end_of(slot) - LINEOUT_LIFT_SHARE * lifted_jump) > LINEOUT_LENGTH_TOLERANCE) {
      c.fail(slot, "lasts %.3f s against the lifted jump's %.3f s", end_of(slot), lifted_jump);
    }
  }
  const LINEOUT_PREDICTOR_SET& set = derived_anim_tables.lineout;
  for (int i = 0; i < 2; ++i) {
    const VECTOR_3D& o = set.lifter_points[i];
    if (!(std::hypot(o.x, o.z) <= LINEOUT_LIFTER_PLACE_MOST)) {
      c.fail(i == 0 ? LINEOUT_BACK_LIFT_SLOT : LINEOUT_FRONT_LIFT_SLOT, "lifts from %.2f m off the jumper", std::hypot(o.x, o.z));
    }
  }
  float unlifted_highest = 0.0f;
  float lifted_lowest = 100.0f;
  for (int i = 0; i < LINEOUT_PREDICTOR_COUNT; ++i) {
    const float y = set.predictors[i].end_offset.y;
    if (i < 4) unlifted_highest = std::fmax(unlifted_highest, y);
    if (i >= 4) lifted_lowest = std::fmin(lifted_lowest, y);
  }
  if (!(unlifted_highest < lifted_lowest)) {
    c.fail(LINEOUT_LIFTED_RISE_SLOT, "a lifted jump reaches %.2f m, an unlifted one %.2f m", lifted_lowest, unlifted_highest);
  }
}

// A kicker sidesteps round the ball on a circle whose radius is the reach of his kick: each
// sidestep is a chord of it, so half its length must stay inside every kick point's reach for the
// turn it makes about the ball to exist.
void check_sidesteps(CHECKER& c) {
  constexpr int FIRST_SIDESTEP = 330;
  constexpr int LAST_SIDESTEP = 340;
  float reach = 1e9f;
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    const VECTOR_3D& p = kick_state.contact_points[i].point;
    reach = std::fmin(reach, std::sqrt(p.x * p.x + p.z * p.z));
  }
  for (int slot = FIRST_SIDESTEP; slot <= LAST_SIDESTEP; ++slot) {
    const VECTOR_3D d = anim_root_displacement(slot);
    const float half_chord = 0.5f * std::sqrt(d.x * d.x + d.z * d.z);
    if (!(half_chord < reach)) {
      c.fail(slot, "half its sidestep (%.3f m) reaches the nearest kick point's reach (%.3f m)", half_chord, reach);
    }
    // Full steps go 0.5-1.0 m across, small ones 0.2-0.4 m; the +30 ones turn 30 degrees.
    if (ANIM_SLOT_SOURCES[slot].mirror_of >= 0) continue;
    const char* file = ANIM_SLOT_SOURCES[slot].file;
    const bool small = std::strstr(file, "small") != nullptr;
    const float across = std::fabs(d.x);
    if (small ? (across < 0.2f || across > 0.4f) : (across < 0.5f || across > 1.0f)) {
      c.fail(slot, "steps %.3f m across, not %s", across, small ? "0.2-0.4 m" : "0.5-1.0 m");
    }
    expect_turn(c, slot, std::strstr(file, "+30") != nullptr ? PI / 6.0f : 0.0f, false);
  }
}

// Every kick meets the ball at its own point in front of the kicker, so that a getter that reads
// the wrong clip's point shows.
// A touch judge runs along his touchline on loops that go off his heading by a bearing near 80
// degrees either way, never square (a square loop would run him exactly along the pitch, where
// the pull-up test cannot tell one way from the other), and each pull-up's travel along the pitch
// is what the follow action predicts by turning it square.
void check_official_runs(CHECKER& c) {
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  const float b597 = t.official_bearings[0] * 57.29578f;
  const float b598 = t.official_bearings[1] * 57.29578f;
  if (!(b597 < -60.0f && b597 > -89.0f)) c.fail(597, "the run loop's bearing is %.1f degrees, not near -80", b597);
  if (!(b598 > 60.0f && b598 < 89.0f)) c.fail(598, "the run loop's bearing is %.1f degrees, not near +80", b598);
  for (int i = 0; i < 4; ++i) {
    int pull_up = 0;
    bool positive = false;
    float predicted = 0.0f, real = 0.0f;
    official_pull_up_travel(i, pull_up, positive, predicted, real);
    if (!(std::fabs(predicted - real) <= 0.05f)) {
      c.fail(pull_up, "on the %s touchline the pull-up goes %.3f m along the pitch, predicted %.3f",
             positive ? "positive" : "other", real, predicted);
    }
  }
}

void check_kick_points(CHECKER& c) {
  constexpr float KICK_POINT_GAP = 0.05f;
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    const VECTOR_3D& p = kick_state.contact_points[i].point;
    const int slot = KICK_CONTACT_CLIPS[i];
    if (!(p.z >= 0.35f && p.z <= 0.7f)) c.fail(slot, "the right foot meets the ball %.3f m ahead, not 0.35-0.7 m", p.z);
    // Punts and the up-and-under are struck out of the hands at knee height, the rest near the ground.
    const bool high = i == KICK_CONTACT_PUNT_STANDING || i == KICK_CONTACT_PUNT_RUNNING || i == KICK_CONTACT_CHIP;
    if (high ? (p.y < 0.4f || p.y > 0.6f) : (p.y < 0.1f || p.y > 0.2f)) {
      c.fail(slot, "the right foot meets the ball %.3f m up, not %s", p.y, high ? "0.4-0.6 m" : "0.1-0.2 m");
    }
    for (int j = 0; j < i; ++j) {
      const float gap = distance(p, kick_state.contact_points[j].point);
      if (!(gap >= KICK_POINT_GAP)) {
        c.fail(KICK_CONTACT_CLIPS[i], "meets the ball %.3f m from clip %d's point, under %.2f m", gap,
               KICK_CONTACT_CLIPS[j], KICK_POINT_GAP);
      }
    }
  }
}

// The catch set takes the ball at heights from low to leaping: the arrival table can only tell
// catches apart by them. The first is the chest-high catch.
void check_catch_heights(CHECKER& c) {
  constexpr float LOWEST = 0.3f;
  constexpr float HIGHEST = 2.6f;
  constexpr float APART = 0.01f;
  constexpr int DISTINCT_WANTED = 8;
  const ANIM_END_PREDICTOR* catches = derived_anim_tables.catches.predictors;
  int distinct = 0;
  for (int i = 0; i < CATCH_PREDICTOR_COUNT; ++i) {
    const float y = catches[i].end_offset.y;
    if (!(y >= LOWEST && y <= HIGHEST)) c.fail(catches[i].animation, "catch %d takes the ball at %.3f m, outside 0.3-2.6 m", i, y);
    bool seen = false;
    for (int j = 0; j < i && !seen; ++j) seen = std::fabs(catches[j].end_offset.y - y) < APART;
    if (!seen) ++distinct;
  }
  const float first = catches[0].end_offset.y;
  if (!(first >= 1.0f && first <= 1.4f)) c.fail(catches[0].animation, "catch 0 takes the ball at %.3f m, not at the chest (1.0-1.4 m)", first);
  if (distinct < DISTINCT_WANTED) {
    c.violations.push_back("catch set: " + std::to_string(distinct) + " heights 1 cm apart, fewer than 8");
  }
}

// The jumpers' moves along the line are decided from 1.4 s to 1.8 s before the ball arrives, and
// the throw's flight adds 1.4 s to what is left of its wind-up: a wind-up under 0.5 s leaves them no turn.
void check_throw_wind_up(CHECKER& c) {
  constexpr int THROW_WIND_UP = 394;
  if (THROW_WIND_UP >= ANIM_FILLED_SLOT_COUNT || clip_of(THROW_WIND_UP) == nullptr) return;
  const float length = end_of(THROW_WIND_UP);
  if (length < 0.5f) c.fail(THROW_WIND_UP, "the throw's wind-up lasts %.3f s, under 0.5", length);
}

}  // namespace

VECTOR_3D clip_bone_at(int slot, int bone, float t) {
  BONE_FRAME frame;
  anim_bone_frame_standard(frame, slot, bone, t, 1);
  VECTOR_3D p = frame.position;
  const float a = -root_yaw(slot, t);
  return VECTOR_3D(p.x * std::cos(a) + p.z * std::sin(a), p.y, p.z * std::cos(a) - p.x * std::sin(a));
}

float clip_pose_gap(int slot_a, float t_a, int slot_b, float t_b) {
  float gap = 0.0f;
  for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) {
    gap = std::fmax(gap, distance(clip_bone_at(slot_a, b, t_a), clip_bone_at(slot_b, b, t_b)));
  }
  return gap;
}

std::vector<std::string> check_clips() {
  CHECKER c;
  for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) {
    if (!standard_skeleton.found[b]) c.violations.push_back(std::string("standard skeleton: no object for bone ") + BONE_NAMES[b]);
  }
  check_every_slot(c);
  if (!c.violations.empty() && clip_of(0) == nullptr) return c.violations;
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    if (ANIM_SLOT_SOURCES[slot].mirror_of < 0) check_file_layout(c, slot, anim_clip_keys_removed(slot));
  }
  check_run_cycles(c);
  check_locomotion_moves(c);
  check_lengths(c);
  check_ball(c);
  check_catch_hands(c);
  check_chains(c);
  check_travel(c);
  check_scrum_clips(c);
  check_lineout_clips(c);
  check_pack_steps(c);
  check_base_play_clips(c);
  check_held_up_clips(c);
  check_maul_clips(c);
  check_sidesteps(c);
  check_kick_points(c);
  check_kick_run_outs(c);
  check_official_runs(c);
  check_catch_heights(c);
  check_throw_wind_up(c);
  return c.violations;
}
