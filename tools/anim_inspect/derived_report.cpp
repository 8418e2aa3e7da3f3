/*
 * Prints the tables derived from the clips and tells whether their values are finite and, for
 * gaits and turns, in rising order. The printers only read global tables, which must be built
 * beforehand. A bad value clears the result but does not stop the printing, so the whole table can
 * still be read. The lineout and pack printers serve both the set-piece report and the full one,
 * and the officials' report works out its pull-up travel through official_pull_up_travel.
 */
#include "anim_inspect/derived_report.h"

#include <cmath>
#include <cstdio>

#include "animation/contact_pairs.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "animation/turn_table.h"
#include "match_model/kick_state.h"

namespace {

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Prints before it judges, so a value that is not finite can be seen in the output. The clip
// number is not part of the verdict.
bool print_predictor(const char* set, int i, const ANIM_END_PREDICTOR& p) {
  std::printf("  %s %2d: clip %3d, end (%.3f, %.3f, %.3f) m, %.3f s\n", set, i, p.animation, p.end_offset.x,
              p.end_offset.y, p.end_offset.z, p.duration);
  return finite(p.end_offset) && std::isfinite(p.duration);
}

}  // namespace

bool print_gait_table() {
  bool ok = true;
  std::printf("gait table: %d rows\n", GAIT_TABLE_SETS * GAIT_TABLE_ROWS);
  for (int set = 0; set < GAIT_TABLE_SETS; ++set) {
    // Starts again at zero for each set, so the first row's speed must be above zero and the sets
    // are not compared with each other.
    float previous = 0.0f;
    for (int row = 0; row < GAIT_TABLE_ROWS; ++row) {
      const GAIT_TABLE_ROW& r = gait_table.rows[set][row];
      std::printf("  set %d row %d: cycle %d, run %.3f m/s, bounds %.3f-%.3f, stop %d %.3f m, turning %d/%d/%d, "
                  "longest %d %.3f m, phase %.1f%%\n",
                  set, row, r.run_cycle, r.run_speed, r.lower_bound, r.upper_bound, r.straight_stop.anim,
                  r.straight_stop.travel, r.stop_one_way.anim, r.stop_other_way.anim, r.stop_about.anim,
                  r.longest_stop.anim, r.longest_stop.travel, r.stride_phase);
      // Speeds must rise strictly: 2.0, 3.5, 3.5 fails at the third row. The tests are written as
      // negated conditions so that a NaN, for which every such comparison is false, also fails. A
      // phase of exactly 100 is refused because it is the same point of the cycle as 0.
      if (!(r.run_speed > previous) || !(r.stride_phase >= 0.0f && r.stride_phase < 100.0f)) ok = false;
      previous = r.run_speed;
    }
    // An exact comparison: the last row must hold the constant itself, not a value close to it.
    if (gait_table.rows[set][GAIT_TABLE_ROWS - 1].upper_bound != GAIT_TOP_UPPER_BOUND) ok = false;
  }
  if (!ok) std::printf("gait table: out of order\n");
  return ok;
}

bool print_turn_table() {
  bool ok = true;
  std::printf("turn table\n");
  for (int set = 0; set < 2; ++set) {
    for (int e = 0; e < TURN_TABLE_ENTRIES; ++e) {
      const TURN_ENTRY& t = turn_table.entries[set][e];
      std::printf("  set %d entry %d: clip %d, yaw %.4f rad (%.1f deg), threshold %.4f\n", set, e, t.anim, t.yaw,
                  t.yaw * 57.29578f, t.threshold);
    }
    const TURN_ENTRY* t = turn_table.entries[set];
    // Strictly rising from above zero; equal yaws or a NaN break the chain and fail.
    if (!(0.0f < t[0].yaw && t[0].yaw < t[1].yaw && t[1].yaw < t[2].yaw)) ok = false;
  }
  if (!ok) std::printf("turn table: yaws not rising below a half turn\n");
  return ok;
}

namespace {

// The lineout set: each predictor by index, the indices of its extremes and the lifter points.
bool print_lineout_set() {
  const LINEOUT_PREDICTOR_SET& set = derived_anim_tables.lineout;
  bool ok = true;
  // The call stands left of && on purpose. With ok first, the first bad predictor would
  // short-circuit the rest and they would not be printed.
  for (int i = 0; i < LINEOUT_PREDICTOR_COUNT; ++i) ok = print_predictor("lineout", i, set.predictors[i]) && ok;
  std::printf("  lineout highest %d, lowest %d, longest %d; lifter points (%.3f, %.3f, %.3f) (%.3f, %.3f, %.3f)\n",
              set.highest, set.lowest, set.longest, set.lifter_points[0].x, set.lifter_points[0].y, set.lifter_points[0].z,
              set.lifter_points[1].x, set.lifter_points[1].y, set.lifter_points[1].z);
  return ok && finite(set.lifter_points[0]) && finite(set.lifter_points[1]);
}

// The pack movement lengths of clips 457-463 and the bind offsets of 485-494 and 567-570.
bool print_pack_tables() {
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  bool ok = true;
  std::printf("pack lengths: %d:", PACK_MOVEMENT_COUNT);
  for (int i = 0; i < PACK_MOVEMENT_COUNT; ++i) {
    std::printf(" %d %.3f", 457 + i, t.pack_movement_lengths[i]);
    ok = ok && std::isfinite(t.pack_movement_lengths[i]);
  }
  std::printf("\nbind offsets: %d:", BIND_OFFSET_COUNT);
  for (int i = 0; i < BIND_OFFSET_COUNT; ++i) {
    const VECTOR_3D& v = t.bind_offsets[i];
    // The offsets cover two runs of clips: index 0 to 9 is 485 to 494, and index 10 to 13 is 567
    // to 570 (557 + 10 = 567). The height is not printed, though finite still tests it.
    std::printf(" %d (%.3f, %.3f)", i < 10 ? 485 + i : 557 + i, v.x, v.z);
    ok = ok && finite(v);
  }
  std::printf("\n");
  return ok;
}

}  // namespace

bool print_set_piece_tables() {
  // Kept in a variable so that the lineout set is printed even when the pack tables fail.
  const bool ok = print_pack_tables();
  return print_lineout_set() && ok;
}

bool print_derived_tables() {
  bool ok = true;
  std::printf("contact pairs: %d rows\n", CONTACT_PAIR_COUNT);
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    const CONTACT_PAIR& c = contact_pairs[row];
    // Needs a track with at least one key in each row, since both ends are read directly; with a
    // single key, first and last are the same.
    const DLT_KEY& first = c.track->keys[0];
    const DLT_KEY& last = c.track->keys[c.track->key_count - 1];
    std::printf("  row %2d: %3d/%4d kind %d, %d keys to %.3f s, heading offset %.4f, start (%.3f, %.3f), end (%.3f, "
                "%.3f), window %.3f..%.3f facing %.3f\n",
                row, c.primary, c.partner, c.kind, c.track->key_count, last.time, c.track->heading_offset, first.x,
                first.z, last.x, last.z, c.lower, c.upper, c.facing);
    // Only the end displacement and the heading offset count for the verdict; the key values and
    // the window are printed for reading.
    ok = ok && finite(c.end_displacement) && std::isfinite(c.track->heading_offset);
  }
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  std::printf("end predictors: %d lineout + %d catch + %d catch-and-pass + %d chain\n", LINEOUT_PREDICTOR_COUNT,
              CATCH_PREDICTOR_COUNT, CATCH_PASS_PREDICTOR_COUNT, CHAIN_PREDICTOR_COUNT);
  ok = print_lineout_set() && ok;
  for (int i = 0; i < CATCH_PREDICTOR_COUNT; ++i) ok = print_predictor("catch", i, t.catches.predictors[i]) && ok;
  std::printf("  catch highest %d, lowest %d, longest %d\n", t.catches.highest, t.catches.lowest, t.catches.longest);
  for (int i = 0; i < CATCH_PASS_PREDICTOR_COUNT; ++i) ok = print_predictor("catch-pass", i, t.catch_pass[i]) && ok;
  for (int i = 0; i < CHAIN_PREDICTOR_COUNT; ++i) {
    ok = print_predictor("chain", i, t.chains[i]) && ok;
    // Chains carry a ball point besides the usual end, and print_predictor neither prints nor
    // tests it.
    ok = ok && finite(t.chains[i].ball_point);
  }
  ok = print_pack_tables() && ok;
  std::printf("touchdown ends: %d:", TOUCHDOWN_END_COUNT);
  for (const VECTOR_3D& v : t.touchdown_ball_ends) {
    std::printf(" (%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    ok = ok && finite(v);
  }
  std::printf("\nkick points (kick state): %d\n", KICK_CONTACT_POINT_COUNT);
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    // Point i belongs to clip i of KICK_CONTACT_CLIPS; the two arrays share their order.
    const KICK_CONTACT_POINT& k = kick_state.contact_points[i];
    std::printf("  clip %d: right foot (%.3f, %.3f, %.3f) at %.3f s\n", KICK_CONTACT_CLIPS[i], k.point.x, k.point.y,
                k.point.z, k.length);
    ok = ok && finite(k.point) && std::isfinite(k.length);
  }
  std::printf("officials' ends: %d\n", OFFICIAL_END_COUNT);
  for (int i = 0; i < OFFICIAL_END_COUNT; ++i) {
    std::printf("  clip %d: (%.3f, %.3f, %.3f)\n", OFFICIAL_END_CLIPS[i], t.official_ends[i].x, t.official_ends[i].y,
                t.official_ends[i].z);
    ok = ok && finite(t.official_ends[i]);
  }
  std::printf("  bearings %.1f deg, %.1f deg\n", t.official_bearings[0] * 57.29578f, t.official_bearings[1] * 57.29578f);
  ok = ok && std::isfinite(t.official_bearings[0]) && std::isfinite(t.official_bearings[1]);
  std::printf(ok ? "derived tables: all finite\n" : "derived tables: a value is not finite\n");
  return ok;
}

namespace {

// The pitch x that a clip's displacement gives to a person with the heading.
float x_turned(const VECTOR_3D& e, float a) { return e.x * std::cos(a) + e.z * std::sin(a); }

}  // namespace

// Cases 0 and 1 are clip 599, cases 2 and 3 clip 600, the even ones on the positive touchline. All
// outputs are written, also when the result is false.
bool official_pull_up_travel(int case_index, int& pull_up, bool& positive, float& predicted, float& real) {
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  constexpr float HALF_PI = 1.5707964f;
  positive = case_index == 0 || case_index == 2;
  const bool after_598 = case_index < 2;
  pull_up = after_598 ? 599 : 600;
  // The ends are kept in the order 595, 596, 599, 600, 597, 598; the bearings of 597 and 598.
  const VECTOR_3D& e = t.official_ends[after_598 ? 2 : 3];
  const float b = after_598 ? t.official_bearings[1] : t.official_bearings[0];
  float heading = 0.0f;
  float turn = 0.0f;
  if (after_598) {
    // Taking the run clip's bearing b off a square turn makes the run itself go exactly along the
    // pitch's x axis: bearing b plus heading -b - 90 degrees is -90 degrees, toward -x. The signs
    // swap for the runs by 597.
    heading = positive ? -b - HALF_PI : -b + HALF_PI;
    turn = positive ? -HALF_PI : HALF_PI;
  } else {
    heading = positive ? -b + HALF_PI : -b - HALF_PI;
    turn = positive ? HALF_PI : -HALF_PI;
  }
  // The two differ only by b. For a pull-up of 2 m straight ahead in case 0 with b = 10 degrees,
  // the prediction is -2.000 m, while the heading of -100 degrees gives -1.970 m. With b = 0 they
  // agree.
  predicted = x_turned(e, turn);
  real = x_turned(e, heading);
  return std::isfinite(predicted) && std::isfinite(real);
}

// Shows the same points as the full report, but laid out by direction: z is ahead, y up and x
// across.
bool print_kick_points() {
  bool ok = true;
  std::printf("kick foot points: %d\n", KICK_CONTACT_POINT_COUNT);
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    const KICK_CONTACT_POINT& k = kick_state.contact_points[i];
    std::printf("  clip %d: right foot %.3f m ahead, %.3f m up, %.3f m across; struck at %.3f s\n", KICK_CONTACT_CLIPS[i],
                k.point.z, k.point.y, k.point.x, k.length);
    ok = ok && finite(k.point) && std::isfinite(k.length);
  }
  return ok;
}

// The bearings are not tested by themselves; one that is not finite reaches the verdict through
// the real x of the pull-ups that use it.
bool print_official_travel() {
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  bool ok = true;
  std::printf("officials' ends:\n");
  for (int i = 0; i < OFFICIAL_END_COUNT; ++i) {
    std::printf("  clip %d: (%.3f, %.3f, %.3f)\n", OFFICIAL_END_CLIPS[i], t.official_ends[i].x, t.official_ends[i].y,
                t.official_ends[i].z);
    ok = ok && finite(t.official_ends[i]);
  }
  std::printf("  bearings: 597 %.1f deg, 598 %.1f deg\n", t.official_bearings[0] * 57.29578f,
              t.official_bearings[1] * 57.29578f);
  for (int c = 0; c < 4; ++c) {
    int pull_up = 0;
    bool positive = false;
    float predicted = 0.0f, real = 0.0f;
    // Were ok tested first, a failure above would skip the call, and the line below would print
    // the zeros set here as if they were results.
    ok = official_pull_up_travel(c, pull_up, positive, predicted, real) && ok;
    std::printf("  pull-up %d on the %s touchline: predicted x %+.3f m, real x %+.3f m\n", pull_up,
                positive ? "positive" : "other", predicted, real);
  }
  return ok;
}
