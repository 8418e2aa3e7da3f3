/*
 * Measures the clips for passing, catching and picking up the ball against the limits in the clip
 * rules, and gathers each failure as a line that starts with its slot. Poses are sampled in a
 * frame where the root faces +z, so z reads as ahead and x as sideways even after a clip that
 * turns. A clip and the one that follows it are compared at the moment of the change, mostly the
 * next slot at time 0. Catch heights and durations come from the derived predictors, so those must
 * be built as well as the clip table.
 */
#include "anim_inspect/pass_catch_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "actions/ball_action_clips.h"
#include "anim_inspect/clip_checks.h"
#include "animation/anim_slot_list.h"
#include "animation/anim_table.h"
#include "animation/end_predictors.h"
#include "animation/skeleton.h"
#include "sample_data/anim_clips_rules.h"

namespace {

// About 1.1 degrees.
constexpr float TURN_TOLERANCE = 0.02f;  // radians
constexpr float POSE_TOLERANCE = 0.01f;  // metres
constexpr float BALL_BETWEEN_HANDS = 0.02f;
constexpr float CHEST_LOW = 1.0f, CHEST_HIGH = 1.4f;
constexpr float APART = 0.01f;             // metres, heights told apart
constexpr float DURATIONS_APART = 0.001f;  // seconds
constexpr float HALF_TURN = 3.14159265f;

// The message is cut at 299 characters, before the slot prefix is put in front.
void fail(std::vector<std::string>& out, int slot, const char* format, ...) {
  char text[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out.push_back("slot " + std::to_string(slot) + ": " + text);
}

float end_of(int slot) { return anim_get_end_time(anim_slot(slot).clip); }

float distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

VECTOR_3D hands_middle(int slot, float t) {
  return (clip_bone_at(slot, BONE_LHAND, t) + clip_bone_at(slot, BONE_RHAND, t)) * 0.5f;
}

float ball_off_hands(int slot, float t) { return distance(clip_bone_at(slot, BONE_WEAPON, t), hands_middle(slot, t)); }

// A mirrored clip puts each bone where its counterpart is in the shape it shows; the shape is what
// must carry on, as the blend between a mirrored and a plain clip takes it.
float shape_gap(int slot_a, float t_a, int slot_b, float t_b) {
  // Only slot_a's flag chooses the way of comparing; slot_b's bones are read as they stand. Both
  // ways give the largest distance over the body bones and leave out the ball.
  if (!anim_slot(slot_a).mirrored) return clip_pose_gap(slot_a, t_a, slot_b, t_b);
  float gap = 0.0f;
  for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) {
    gap = std::fmax(gap, distance(clip_bone_at(slot_a, b, t_a), clip_bone_at(slot_b, BONE_COUNTERPARTS[b], t_b)));
  }
  return gap;
}

// Mirror slots share their source's height and length; only clips of their own must differ.
bool own_clips_apart(int a, int b) {
  // False only when one slot is the direct mirror of the other.
  return ANIM_SLOT_SOURCES[a].mirror_of != b && ANIM_SLOT_SOURCES[b].mirror_of != a;
}

float horizontal_travel(int slot) {
  const VECTOR_3D d = anim_root_displacement(slot);
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// Starts of catches only: the slot after each is the clip that carries on from it. The even slots
// 268 to 278 are left out because they are pick-ups with checks of their own.
bool is_catch(int slot) {
  return slot == 209 || slot == 212 || slot == 217 || slot == 220 || slot == 223 || slot == 226 || slot == 228 ||
         slot == 230 || (slot >= 232 && slot <= 266 && slot % 2 == 0) || slot == 280 || slot == 284;
}

void check_wind_ups(std::vector<std::string>& out) {
  for (const PASS_WIND_UP& w : PASS_WIND_UPS) {
    const int slot = w.clip;
    const float length = end_of(slot);
    // Written as a negated range so that a NaN fails too. The extra millisecond at each end
    // absorbs rounding in the clip's length.
    if (!(length >= CLIP_WIND_UP_SHORTEST - 1e-3f && length <= CLIP_WIND_UP_LONGEST + 1e-3f)) {
      fail(out, slot, "wind-up lasts %.3f s, not %.2f-%.2f", length, CLIP_WIND_UP_SHORTEST, CLIP_WIND_UP_LONGEST);
    }
    const float end = end_of(slot);
    const VECTOR_3D ball = clip_bone_at(slot, BONE_WEAPON, end);
    const VECTOR_3D chest = clip_bone_at(slot, BONE_THORAX, end);
    // Taken against the chest and not the root, so a body that leans forward does not count as
    // reach.
    const float ahead = ball.z - chest.z;
    if (!(ahead >= CLIP_WIND_UP_REACH_LEAST && ahead <= CLIP_WIND_UP_REACH_MOST)) {
      fail(out, slot, "wind-up ends with the ball %.3f m ahead of the chest, not %.1f-%.1f", ahead,
           CLIP_WIND_UP_REACH_LEAST, CLIP_WIND_UP_REACH_MOST);
    }
    // Toward the pass: a turn toward +x throws to +x.
    if (w.turn != 0.0f && !(ball.x * w.turn > 0.0f)) fail(out, slot, "wind-up ends with the ball away from the pass (x %.3f)", ball.x);
    const float turn = anim_slot(slot).total_turn;
    // Signed, so a wind-up that turns the right amount the wrong way fails: -1.57 against 1.57 is
    // 3.14 off.
    if (std::fabs(turn - w.turn) > TURN_TOLERANCE) fail(out, slot, "wind-up turns %.3f rad, not %.3f", turn, w.turn);
    // The follow-through lies in the slot right after its wind-up; moving either one in the table
    // breaks this pairing.
    const int through = slot + 1;
    if (std::fabs(anim_slot(through).total_turn) > TURN_TOLERANCE) {
      fail(out, through, "follow-through turns %.3f rad, not about none", anim_slot(through).total_turn);
    }
    // The change at the release must not show: no body bone may be more than 1 cm from where the
    // wind-up left it.
    const float gap = clip_pose_gap(slot, end, through, 0.0f);
    if (gap > POSE_TOLERANCE) fail(out, through, "follow-through starts %.3f m from the release pose", gap);
  }
}

void check_catches(std::vector<std::string>& out) {
  for (int slot = 209; slot <= 284; ++slot) {
    if (!is_catch(slot)) continue;
    const float end = end_of(slot);
    const float off = ball_off_hands(slot, end);
    if (off > BALL_BETWEEN_HANDS) fail(out, slot, "catch ends with the ball %.3f m from between the hands", off);
    const float gap = clip_pose_gap(slot, end, slot + 1, 0.0f);
    // clip_pose_gap leaves the ball out, so its jump from one clip to the next is measured
    // separately.
    const float ball = distance(clip_bone_at(slot, BONE_WEAPON, end), clip_bone_at(slot + 1, BONE_WEAPON, 0.0f));
    if (gap > POSE_TOLERANCE || ball > POSE_TOLERANCE) {
      fail(out, slot + 1, "does not start in the catch's end pose (%.3f m, ball %.3f m)", gap, ball);
    }
  }
  const ANIM_END_PREDICTOR* catches = derived_anim_tables.catches.predictors;
  for (int i = 0; i < CATCH_PREDICTOR_COUNT; ++i) {
    const ANIM_END_PREDICTOR& p = catches[i];
    const float y = p.end_offset.y;
    if (!(y >= CLIP_CATCH_LOWEST && y <= CLIP_CATCH_HIGHEST)) fail(out, p.animation, "catch %d at %.3f m", i, y);
    // Looks only at earlier catches, so each pair is compared once and the later one is named.
    for (int j = 0; j < i; ++j) {
      if (!own_clips_apart(p.animation, catches[j].animation)) continue;
      // Heights of 1.204 m and 1.212 m are 0.008 m apart and fail. Length is held to the same kind
      // of rule below, with a millisecond as the least difference.
      if (std::fabs(catches[j].end_offset.y - y) < APART) {
        fail(out, p.animation, "catch %d at %.3f m, within 1 cm of catch %d", i, y, j);
      }
      if (std::fabs(catches[j].duration - p.duration) < DURATIONS_APART) {
        fail(out, p.animation, "catch %d lasts %.3f s as catch %d does", i, p.duration, j);
      }
    }
  }
  const float chest = catches[0].end_offset.y;
  if (!(chest >= CHEST_LOW && chest <= CHEST_HIGH)) fail(out, catches[0].animation, "catch 0 at %.3f m, not the chest", chest);
  for (int slot : {220, 223, 226, 228}) {
    const float travel = horizontal_travel(slot);
    if (!(travel >= CLIP_REACH_TRAVEL_LEAST && travel <= CLIP_REACH_TRAVEL_MOST)) {
      fail(out, slot, "reaching catch travels %.3f m, not %.1f-%.1f", travel, CLIP_REACH_TRAVEL_LEAST,
           CLIP_REACH_TRAVEL_MOST);
    }
  }
  // These are places in the predictor array, not slots. The lower limit needs no test here,
  // because the loop above has already applied it to all catches.
  for (int i = 21; i <= 23; ++i) {
    if (!(catches[i].end_offset.y <= CLIP_BOUNCED_CATCH_HIGHEST)) {
      fail(out, catches[i].animation, "bounced ball's catch at %.3f m, over %.1f", catches[i].end_offset.y,
           CLIP_BOUNCED_CATCH_HIGHEST);
    }
  }
}

void check_run_out(std::vector<std::string>& out, const BALL_CLIP_FOLLOW_ON& on) {
  // Past the follow-on's end there is no pose to compare, so the check stops after reporting it.
  if (!(on.start < end_of(on.follow_on))) {
    fail(out, on.ended, "follow-on %d starts at %.3f s, past its end", on.follow_on, on.start);
    return;
  }
  // The follow-on is entered at on.start, which may lie inside the clip, so the end pose is
  // compared with that moment and not with time 0.
  const float gap = shape_gap(on.ended, end_of(on.ended), on.follow_on, on.start);
  if (gap > CLIP_RUN_OUT_GAP) {
    fail(out, on.ended, "ends %.3f m from clip %d's pose at %.3f s", gap, on.follow_on, on.start);
  }
}

void check_run_outs(std::vector<std::string>& out) {
  for (const BALL_CLIP_FOLLOW_ON& on : CATCH_RUN_OUTS) check_run_out(out, on);
  for (const BALL_CLIP_FOLLOW_ON& on : REACH_RUN_ONS) check_run_out(out, on);
}

void check_pick_ups(std::vector<std::string>& out) {
  for (int slot = 268; slot <= 278; slot += 2) {
    const float end = end_of(slot);
    const VECTOR_3D hands = hands_middle(slot, end);
    const VECTOR_3D ball = clip_bone_at(slot, BONE_WEAPON, end);
    // Hands and ball must each be inside the same box of height and reach. The break keeps it to
    // one line per clip when both are outside.
    for (const VECTOR_3D& at : {hands, ball}) {
      if (!(at.y >= CLIP_PICKUP_LOWEST && at.y <= CLIP_PICKUP_HIGHEST && at.z >= CLIP_PICKUP_NEAREST &&
            at.z <= CLIP_PICKUP_FARTHEST)) {
        fail(out, slot, "pick-up ends with hands or ball at %.3f m high, %.3f m ahead", at.y, at.z);
        break;
      }
    }
    if (horizontal_travel(slot) > CLIP_PICKUP_TRAVEL_MOST + 1e-4f) {
      fail(out, slot, "pick-up travels %.3f m, over %.2f", horizontal_travel(slot), CLIP_PICKUP_TRAVEL_MOST);
    }
    const int next = slot + 1;
    // Only the ball's place between the hands is tested at the change; the body poses are not
    // compared.
    if (ball_off_hands(next, 0.0f) > BALL_BETWEEN_HANDS) fail(out, next, "does not start holding the ball");
  }
  // The inner fabs accepts a turn to either side: -3.13 rad becomes 3.13, which is 0.012 from half
  // a turn and passes.
  if (std::fabs(std::fabs(anim_slot(279).total_turn) - HALF_TURN) > TURN_TOLERANCE) {
    fail(out, 279, "turns %.3f rad, not about", anim_slot(279).total_turn);
  }
}

void print_predictor(const char* set, int i, const ANIM_END_PREDICTOR& p) {
  std::printf("%s %2d: clip %3d end (%.3f, %.3f, %.3f) m, %.3f s\n", set, i, p.animation, p.end_offset.x, p.end_offset.y,
              p.end_offset.z, p.duration);
}

}  // namespace

std::vector<std::string> check_pass_catch_clips() {
  std::vector<std::string> out;
  check_wind_ups(out);
  check_catches(out);
  check_run_outs(out);
  check_pick_ups(out);
  return out;
}

// The result covers the height and duration of the catches only; the catch-and-pass and chain
// lines are printed without being judged.
bool print_catch_predictors() {
  bool ok = true;
  const auto& catches = derived_anim_tables.catches;
  for (int i = 0; i < CATCH_PREDICTOR_COUNT; ++i) {
    print_predictor("catch", i, catches.predictors[i]);
    ok = ok && std::isfinite(catches.predictors[i].end_offset.y) && std::isfinite(catches.predictors[i].duration);
  }
  std::printf("catch highest %d, lowest %d, longest %d\n", catches.highest, catches.lowest, catches.longest);
  for (int i = 0; i < CATCH_PASS_PREDICTOR_COUNT; ++i) print_predictor("catch-and-pass", i, derived_anim_tables.catch_pass[i]);
  // Prints the first seven chains, so the array must hold at least that many.
  for (int i = 0; i <= 6; ++i) print_predictor("chain", i, derived_anim_tables.chains[i]);
  int distinct = 0;
  for (int i = 0; i < CATCH_PREDICTOR_COUNT; ++i) {
    const float y = catches.predictors[i].end_offset.y;
    bool seen = false;
    // Compares with all earlier catches, counted or not, so close heights can link up: 1.200,
    // 1.206 and 1.212 m count as one, although the first and last are more than 1 cm apart. A NaN
    // height matches nothing, and the range test then keeps it out of the count.
    for (int j = 0; j < i && !seen; ++j) seen = std::fabs(catches.predictors[j].end_offset.y - y) < APART;
    if (!seen && y >= CLIP_CATCH_LOWEST && y <= CLIP_CATCH_HIGHEST) ++distinct;
  }
  std::printf("%d distinct catch heights in %.1f-%.1f m\n", distinct, CLIP_CATCH_LOWEST, CLIP_CATCH_HIGHEST);
  return ok;
}
