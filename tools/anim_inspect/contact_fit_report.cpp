/*
 * Tries the contact table's rows against their animation clips and collects a line for each broken
 * rule. Each row that has a track is set up at the track's first key, tested with the fit
 * functions, then played to the end of the mover's clip so that the end positions can be compared.
 * A second pass checks fixed clip numbers against each other: lengths, ball positions, holds and
 * fall directions. Both passes write to one report, and they read the loaded animation and gait
 * tables, so those must be filled first.
 */
#include "anim_inspect/contact_fit_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "actions/contact_moves.h"
#include "actions/locomotion.h"
#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/gait_table.h"
#include "animation/skeleton.h"
#include "sample_data/contact_clips.h"

namespace {

constexpr float DEG = 0.017453292f;
// Where the anchor stands and faces while a row is tried: anywhere will do.
constexpr float ANCHOR_HEADING = 0.3f;
// Held in radians, about 0.1745, because it is compared with an atan2 result.
constexpr float END_ALONG_HEADING = 10.0f * DEG;
constexpr float TRACK_FOLLOWS_CLIPS = 0.05f;  // metres
constexpr float START_LIMIT = 5.4772258f;     // sqrt(30)

// Passes and failures go through the same call: printing is optional, but a failure is kept in
// problems whether or not it is printed.
struct REPORT {
  bool print = false;
  std::vector<std::string> problems;

  void line(bool ok, const char* format, ...) {
    // vsnprintf cuts a longer message at 399 characters. The stored text lacks the BROKEN suffix,
    // which is added only to the printed line.
    char text[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (print) std::printf("%s%s\n", text, ok ? "" : ": BROKEN");
    if (!ok) problems.push_back(text);
  }
};

float length_of(int slot) { return anim_get_end_time(anim_slot(slot).clip); }

// Height is dropped after the turn, so positions built from the result compare on the ground plane
// only.
VECTOR_3D turned(VECTOR_3D v, float h) {
  v.rotate_y(h);
  v.y = 0.0f;
  return v;
}

float flat_length(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The root's movement of a clip from 0 to t (m), carried on by a second clip past the first one's end.
VECTOR_3D travel_until(int slot, float t, int then = -1) {
  VECTOR_3D out;
  int32_t cache = 0;
  const float end = length_of(slot);
  // Time is clamped to the clip's end; the rest of t goes to the second clip, if there is one.
  // With a 1.0 s first clip and t = 1.2, all of the first and 0.2 s of the second are used.
  anim_root_displacement_between(slot, 0.0f, std::fmin(t, end), out, cache);
  // Root displacements come in centimetres; everything here is compared in metres.
  out = out * 0.01f;
  if (then >= 0 && t > end) {
    float turn = 0.0f;
    anim_root_yaw(turn, slot, end);
    VECTOR_3D more;
    int32_t more_cache = 0;
    anim_root_displacement_between(then, 0.0f, std::fmin(t - end, length_of(then)), more, more_cache);
    // The second clip's travel is in its own starting frame, so it is turned by the yaw the first
    // clip ended with before being added.
    out += turned(more * 0.01f, -turn);
  }
  out.y = 0.0f;
  return out;
}

// A bone at the clip's last time code on the standard skeleton, the root's travel included (m).
VECTOR_3D end_bone(int slot, int bone) {
  BONE_FRAME frame;
  anim_bone_frame_standard(frame, slot, bone, length_of(slot), 0);
  return frame.position;
}

// Valid for rows 0 to 3 only; callers test row < 4 first.
int charge_strike(int row) { return CHARGE_DOWN_STRIKES[row]; }

// The anchor's movement over the mover's clip, in the anchor's frame.
VECTOR_3D anchor_travel(int row, float t) {
  const CONTACT_PAIR& pair = contact_pairs[row];
  // The strike may end before the charger's clip does, so the clip numbered one higher carries the
  // kicker on.
  if (row < 4) return travel_until(charge_strike(row), t, charge_strike(row) + 1);
  switch (pair.kind) {
    case CONTACT_DYNAMIC_TACKLE:
      // A running anchor has no clip to sample here: he goes straight ahead at a gait table speed,
      // row 8 using a different column from the other dynamic tackles.
      return VECTOR_3D(0.0f, 0.0f, gait_table.rows[1][row == 8 ? 2 : 1].run_speed * t);
    case CONTACT_STATIC_TACKLE:
      return ZERO_VECTOR;
    default:
      return travel_until(pair.partner, t);
  }
}

CONTACT_FIT_LIMITS computer_limits(int row) {
  CONTACT_FIT_LIMITS limits;
  // Only the charge-down rows widen the limits; other rows keep the struct's defaults.
  if (row < 4) {
    limits.lower = -16.0f;
    limits.tolerance = 16.0f;
  }
  return limits;
}

const char* row_name(int row) {
  switch (contact_pairs[row].kind) {
    case CONTACT_STATIC_TACKLE:
      return "static tackle";
    case CONTACT_DYNAMIC_TACKLE:
      return "dynamic tackle";
    case CONTACT_LOW_IMPACT_TACKLE:
      return "low-impact tackle";
    default:
      return row < 4 ? "charge-down" : "hand-off";
  }
}

void check_row(REPORT& r, int row) {
  const CONTACT_PAIR& pair = contact_pairs[row];
  const DLT_TRACK& track = *pair.track;
  const VECTOR_3D anchor;
  const float h = wrap_angle(ANCHOR_HEADING + track.heading_offset);
  const DLT_KEY& first = track.keys[0];
  const DLT_KEY& last = track.keys[track.key_count - 1];
  const VECTOR_3D start(first.x, 0.0f, first.z);
  // The key's offset is in the mover's frame, so it is turned by his heading h and not by the
  // anchor's.
  const VECTOR_3D mover = anchor + turned(start, h);
  CONTACT_FIT fit;
  if (pair.kind == CONTACT_STATIC_TACKLE) {
    CONTACT_FIT_LIMITS limits;
    limits.lower = -9.0f;
    fit_static_pair(anchor, mover, h, 1.0f, row, limits, fit);
  } else {
    fit_contact_row(anchor, ANCHOR_HEADING, mover, h, 1.0f, row, computer_limits(row), fit);
  }
  const VECTOR_3D e = pair.end_displacement;
  // Zero is straight ahead along +z. An end displacement of x 0.1, z 1.0 gives about 5.7 degrees
  // and passes; x 0.2, z 1.0 gives about 11.3 and fails.
  const float e_bearing = std::atan2(e.x, e.z);
  // Played on: the mover by his clip along his heading, the anchor by his own motion.
  const float t = length_of(pair.primary);
  const VECTOR_3D mover_end = mover + turned(e, h);
  const VECTOR_3D anchor_end = anchor + turned(anchor_travel(row, t), ANCHOR_HEADING);
  const float apart = flat_length(mover_end - anchor_end);
  // The last key is an offset from where the anchor ends, not from where he started, so the
  // anchor's travel has to be added first.
  const VECTOR_3D track_end = anchor_end + turned(VECTOR_3D(last.x, 0.0f, last.z), h);
  const float off_clips = flat_length(track_end - mover_end);
  const float starts = flat_length(start);
  const bool fits = fit.fits && std::fabs(fit.g) < 0.01f;
  r.line(fits, "row %2d %s (%d with %d): g %.4f, bearing %.4f, facing %.4f at the first key", row, row_name(row),
         pair.primary, pair.partner, fit.g, fit.bearing, fit.facing);
  r.line(std::fabs(e_bearing) <= END_ALONG_HEADING, "row %2d: clip %d ends %.2f m away at %.1f deg off his heading", row,
         pair.primary, flat_length(e), e_bearing / DEG);
  r.line(off_clips < TRACK_FOLLOWS_CLIPS, "row %2d: the track ends %.3f m from where the clips take him", row, off_clips);
  if (row < 4) {
    // The foot point at the strike, in the kicker's frame; the charger ends in front of it.
    const VECTOR_3D foot = end_bone(charge_strike(row), BONE_WEAPON);
    // Turning back by the anchor's heading puts the charger in the kicker's starting frame, the
    // one the foot point is measured in.
    const VECTOR_3D charger = turned(mover_end - anchor, -ANCHOR_HEADING);
    const float gap = charger.z - foot.z;
    const float overrun = t - length_of(charge_strike(row));
    r.line(starts >= 4.0f && starts <= 6.0f, "row %2d: starts %.2f m off the kicker", row, starts);
    r.line(gap >= 1.0f && gap <= 2.0f && std::fabs(charger.x - foot.x) < 1.0f,
           "row %2d: ends %.2f m in front of the foot point of %d, %.2f m across", row, gap, charge_strike(row),
           charger.x - foot.x);
    // The 1e-4 margins keep float rounding from failing a clip that sits exactly on a bound. A
    // 1.10 s charge over a 1.00 s strike gives 0.10 and passes.
    r.line(overrun >= 0.05f - 1e-4f && overrun <= 0.15f + 1e-4f, "row %2d: clip %d outlasts strike %d by %.3f s", row,
           pair.primary, charge_strike(row), overrun);
  } else if (pair.kind == CONTACT_HAND_OFF_OR_CHARGE_DOWN) {
    r.line(starts >= 1.5f && starts <= 2.0f, "row %2d: starts %.2f m apart", row, starts);
    r.line(apart >= 0.6f && apart <= 0.9f, "row %2d: ends %.2f m apart, at arm's length", row, apart);
  } else {
    r.line(starts < START_LIMIT, "row %2d: starts %.2f m apart", row, starts);
    r.line(apart >= 0.4f && apart <= 0.8f, "row %2d: ends %.2f m apart", row, apart);
  }
}

// The ball at the end of a carrier's clip, from the moment his half of the tackle starts: on the
// turf ahead of him.
VECTOR_3D ball_from(int slot, float from) {
  BONE_FRAME frame;
  anim_bone_frame_standard(frame, slot, BONE_WEAPON, length_of(slot), 0);
  VECTOR_3D before;
  int32_t cache = 0;
  anim_root_displacement_between(slot, 0.0f, from, before, cache);
  // Subtracting the root's travel up to that moment makes the carrier's position then the origin:
  // a ball 3.0 m along with 1.2 m already covered counts as 1.8 m ahead.
  return frame.position - before * 0.01f;
}

void check_relations(REPORT& r) {
  // Each triple is tackler, carrier and longer-reaching carrier clip, with -1 where there is no
  // third.
  static constexpr int PAIRS[][3] = {{71, 75, -1}, {79, 83, 87}, {89, 93, 97}, {109, 111, -1}};
  for (const auto& p : PAIRS) {
    const int tackler = p[0], carrier = p[1], reach = p[2];
    r.line(length_of(carrier) > length_of(tackler), "clip %d (%.3f s) outlasts %d (%.3f s)", carrier, length_of(carrier),
           tackler, length_of(tackler));
    BONE_FRAME hands[2], ball;
    anim_bone_frame_standard(hands[0], carrier, BONE_LHAND, 0.0f, 1);
    anim_bone_frame_standard(hands[1], carrier, BONE_RHAND, 0.0f, 1);
    anim_bone_frame_standard(ball, carrier, BONE_WEAPON, 0.0f, 1);
    const VECTOR_3D middle = (hands[0].position + hands[1].position) * 0.5f;
    const VECTOR_3D off = ball.position - middle;
    const float held = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    BONE_FRAME put;
    anim_bone_frame_standard(put, carrier, BONE_WEAPON, length_of(carrier), 1);
    r.line(held < 0.05f && put.position.y < 0.2f && put.position.z > 0.0f,
           "clip %d carries the ball (%.3f m from his hands) and ends with it on the turf %.2f m ahead, %.2f m up",
           carrier, held, put.position.z, put.position.y);
    if (reach < 0) continue;
    // The carrier clips are measured from the time the tackler's clip ends, which is why they must
    // outlast it.
    const float from = length_of(tackler);
    const VECTOR_3D plain = ball_from(carrier, from);
    const VECTOR_3D stretched = ball_from(reach, from);
    // The reach clip must put the ball 0.9 to 1.1 m further on: 1.60 m against 0.65 m is 0.95 and
    // passes.
    r.line(length_of(reach) > from && std::fabs(stretched.z - plain.z - 1.0f) < 0.1f,
           "clip %d puts the ball %.2f m beyond %d's", reach, stretched.z - plain.z, carrier);
  }
  const float bind = length_of(MAUL_BIND_CLIP);
  for (int slot : {159, 172}) {
    r.line(length_of(slot) > MAUL_HOLD_RATE * bind, "hold %d lasts %.3f s, over %.1f x %d's %.3f s", slot, length_of(slot),
           MAUL_HOLD_RATE, MAUL_BIND_CLIP, bind);
  }
  for (int slot : {153, 159, 166, 172}) {
    r.line(flat_length(anim_root_displacement(slot)) < 0.05f, "hold %d stays in place (%.3f m)", slot,
           flat_length(anim_root_displacement(slot)));
  }
  for (int slot : {73, 77, 81, 85, 91, 95, 113, 156, 163, 169, 176}) {
    r.line(length_of(slot) >= 0.5f - 1e-4f && flat_length(anim_root_displacement(slot)) < 0.05f,
           "lying clip %d loops at %.3f s in place", slot, length_of(slot));
  }
  r.line(length_of(131) > 0.5f, "dive 131 lasts %.3f s", length_of(131));
  // The static outcomes: the carrier goes down along the push, from bearing -rel of his frame.
  static constexpr struct {
    int carrier;
    // Radians: 1.3744468 is 78.75 degrees and 2.3561945 is 135.
    float rel;
  } OUTCOMES[] = {{117, 0.0f}, {119, -1.3744468f}, {121, 1.3744468f}, {123, 2.3561945f}, {125, -2.3561945f}, {127, 3.1415927f}};
  for (const auto& o : OUTCOMES) {
    const VECTOR_3D d = anim_root_displacement(o.carrier);
    // Taken as an angle difference, not a plain subtraction, because the band at pi straddles the
    // wrap: a fall at 179 degrees is 1 degree off -180, not 359.
    const float off = angle_difference(std::atan2(d.x, d.z), -o.rel);
    // The minimum travel matters as well, since the bearing of a near-zero displacement means
    // nothing.
    r.line(std::fabs(off) < 15.0f * DEG && flat_length(d) > 0.3f,
           "static clip %d goes down %.2f m at %.1f deg, %.1f deg off its band's middle", o.carrier, flat_length(d),
           std::atan2(d.x, d.z) / DEG, off / DEG);
  }
}

}  // namespace

std::vector<std::string> check_contact_fit(bool print) {
  REPORT r;
  r.print = print;
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    if (contact_pairs[row].track == nullptr) {
      // A missing track is reported and the row skipped, because check_row dereferences the track
      // at once.
      r.line(false, "row %d has no track", row);
      continue;
    }
    check_row(r, row);
  }
  // Runs even when rows have failed, so one call lists all the problems; an empty result means
  // every rule held.
  check_relations(r);
  return r.problems;
}
