/*
 * Measures the run cycles and stops once, then picks a clip, playback rate or stopping distance
 * for a given speed. build fills the rows with set_row, finish turns neighbouring run speeds into
 * speed bands, and a check then stops the game if the speeds do not rise. Stored speeds and
 * distances are for the standard body, so each lookup applies body_scale. The clip table must be
 * loaded and trimmed first.
 */
#include "animation/gait_table.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "animation/anim_table.h"
#include "animation/skeleton.h"
#include "core/fatal_error.h"

GAIT_TABLE gait_table;

namespace {

constexpr float QUARTER_TURN_HALF = 0.7853982f;
constexpr float THREE_EIGHTHS_TURN = 2.3561945f;

GAIT_STOP measured_stop(int32_t anim) {
  GAIT_STOP stop;
  stop.anim = anim;
  // A negative slot means the row has no such stop; it gets zero travel and the clip table is not
  // indexed.
  stop.travel = anim >= 0 ? anim_forward_distance(anim) : 0.0f;
  return stop;
}

}  // namespace

// Finds the key where the right foot is furthest ahead of the left and returns its time as a
// percentage of the last key's: 0.2 s in a 0.8 s clip gives 25. Only whole keys are tested, and if
// the right foot never leads the first key is used.
float anim_stride_phase(int32_t run_cycle) {
  const PAF_ANIMATION* clip = anim_slot(run_cycle).clip;
  if (clip == nullptr || clip->key_count < 2) return 0.0f;
  int32_t best = 0;
  float largest = 0.0f;
  for (int32_t i = 0; i < clip->key_count; ++i) {
    const float t = clip->time_codes[i];
    BONE_FRAME right;
    BONE_FRAME left;
    anim_bone_frame_standard(right, run_cycle, BONE_RFOOT, t, 1);
    anim_bone_frame_standard(left, run_cycle, BONE_LFOOT, t, 1);
    const float d = right.position.z - left.position.z;
    if (d > largest) {
      largest = d;
      best = i;
    }
  }
  const float last = clip->time_codes[clip->key_count - 1];
  return last > 0.0f ? 100.0f * clip->time_codes[best] / last : 0.0f;
}

void GAIT_TABLE::set_row(int set, int row, int32_t run_cycle, int32_t straight_stop, int32_t one_way,
                         int32_t other_way, int32_t about) {
  GAIT_TABLE_ROW& r = rows[set][row];
  r.run_cycle = run_cycle;
  r.run_speed = anim_average_forward_speed(run_cycle);
  r.straight_stop = measured_stop(straight_stop);
  r.stop_one_way = measured_stop(one_way);
  r.stop_other_way = measured_stop(other_way);
  r.stop_about = measured_stop(about);
  r.longest_stop = GAIT_STOP();
  // Starting from zero, only a stop with positive travel can win; otherwise the row keeps an empty
  // stop with no travel.
  r.longest_stop.travel = 0.0f;
  for (const GAIT_STOP* s : {&r.straight_stop, &r.stop_one_way, &r.stop_other_way, &r.stop_about}) {
    if (s->anim >= 0 && s->travel > r.longest_stop.travel) r.longest_stop = *s;
  }
  r.stride_phase = anim_stride_phase(run_cycle);
}

void GAIT_TABLE::finish() {
  for (auto& set : rows) {
    set[0].lower_bound = 0.0f;
    for (int r = 0; r + 1 < GAIT_TABLE_ROWS; ++r) {
      // The band edge lies halfway between neighbours: run speeds 2 and 4 meet at 3. This needs
      // the next row's speed, so every row must be set beforehand.
      const float mid = set[r].run_speed + (set[r + 1].run_speed - set[r].run_speed) * 0.5f;
      set[r].upper_bound = mid;
      set[r + 1].lower_bound = mid;
    }
    set[GAIT_TABLE_ROWS - 1].upper_bound = GAIT_TOP_UPPER_BOUND;
  }
}

int32_t gait_set_bad_slot(const GAIT_TABLE& table, int set) {
  float previous = 0.0f;
  for (const GAIT_TABLE_ROW& r : table.rows[set]) {
    // The negated comparison also catches a NaN speed. The first row must exceed zero, which keeps
    // the division in pick_run_cycle away from a zero run speed. The result is the clip slot, not
    // the row.
    if (!(r.run_speed > previous) || !std::isfinite(r.run_speed)) return r.run_cycle;
    previous = r.run_speed;
  }
  return -1;
}

void GAIT_TABLE::build() {
  for (int row = 0; row < GAIT_TABLE_ROWS; ++row) {
    // Row 1 takes cycle 4 with stops 12, 19, 23 and 27 here, and cycle 5 with stop 13 alone in the
    // second set.
    set_row(0, row, 2 + 2 * row, 10 + 2 * row, 18 + row, 22 + row, 26 + row);
    set_row(1, row, 3 + 2 * row, 11 + 2 * row, -1, -1, -1);
  }
  finish();
  for (int set = 0; set < GAIT_TABLE_SETS; ++set) {
    const int32_t bad = gait_set_bad_slot(*this, set);
    if (bad < 0) continue;
    char text[160];
    std::snprintf(text, sizeof text, "Run cycle in animation slot %d has no forward speed above the slower gait's",
                  static_cast<int>(bad));
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
}

int GAIT_TABLE::row_for(float speed, float body_scale, int set) const {
  for (int r = 0; r + 1 < GAIT_TABLE_ROWS; ++r) {
    // A speed exactly on the edge stays in the slower row. An edge of 3 with body scale 1.1 is
    // tested as 3.3, and anything faster than the last edge tested falls to the top row.
    if (speed <= body_scale * rows[set][r].upper_bound) return r;
  }
  return GAIT_TABLE_ROWS - 1;
}

int32_t GAIT_TABLE::pick_run_cycle(float speed, float body_scale, int set, float& rate, float& phase) const {
  const GAIT_TABLE_ROW& r = rows[set][row_for(speed, body_scale, set)];
  // Stretches the cycle to match the ground speed: 5.5 with body scale 1.1 and run speed 4 plays
  // at 1.25.
  rate = speed / (body_scale * r.run_speed);
  phase = r.stride_phase;
  return r.run_cycle;
}

int32_t GAIT_TABLE::pick_stop(float speed, float body_scale, int set, float end_turn, float& travel) const {
  const GAIT_TABLE_ROW& r = rows[set][row_for(speed, body_scale, set)];
  const GAIT_STOP* stop = &r.straight_stop;
  // Only set 0 has turning stops; the other set uses the straight one whatever the turn.
  if (set == 0) {
    const float a = std::fabs(end_turn);
    // Under an eighth of a turn stops straight, three eighths or more stops about, and between
    // them the sign picks the side: -1.57 takes stop_other_way. The angle is not wrapped here, so
    // 6.1 counts as about.
    if (a < QUARTER_TURN_HALF) {
      stop = &r.straight_stop;
    } else if (a >= THREE_EIGHTHS_TURN) {
      stop = &r.stop_about;
    } else if (end_turn > 0.0f) {
      stop = &r.stop_one_way;
    } else {
      stop = &r.stop_other_way;
    }
  }
  travel = stop->travel * body_scale;
  return stop->anim;
}

float GAIT_TABLE::next_row_stop_travel(float speed, float body_scale, int set) const {
  const int r = row_for(speed, body_scale, set);
  // The top row has no faster neighbour, so the answer is zero.
  if (r == GAIT_TABLE_ROWS - 1) return 0.0f;
  return body_scale * rows[set][r + 1].longest_stop.travel;
}

bool GAIT_TABLE::is_faster_than_row(int row, float speed, float body_scale, int set) const {
  // The strict comparison agrees with row_for: a speed exactly on a row's lower edge still belongs
  // to the row below.
  return rows[set][row].lower_bound * body_scale < speed;
}
