// The run gaits measured from the locomotion clips: which run cycle fits a speed and how fast it
// plays, which stop lands where, and the stride phase that lets one cycle hand over to the next.
// Two sets (0 empty-handed, 1 with the ball) of four rows, slowest first.
#pragma once
#include <cstdint>

constexpr int GAIT_TABLE_ROWS = 4;
constexpr int GAIT_TABLE_SETS = 2;
constexpr float GAIT_TOP_UPPER_BOUND = 12.0f;

struct GAIT_STOP {
  int32_t anim = -1;
  float travel = 0.0f;  // metres forward, standard body
};

struct GAIT_TABLE_ROW {
  int32_t run_cycle = -1;
  float run_speed = 0.0f;  // m/s, standard body
  float lower_bound = 0.0f;
  float upper_bound = 0.0f;
  GAIT_STOP straight_stop;
  GAIT_STOP stop_one_way;    // ends turned for a positive end turn (set 0 only)
  GAIT_STOP stop_other_way;  // for a negative end turn (set 0 only)
  GAIT_STOP stop_about;      // for an end turn of 135 degrees or more (set 0 only)
  GAIT_STOP longest_stop;
  float stride_phase = 0.0f;  // percent
};

struct GAIT_TABLE {
  GAIT_TABLE_ROW rows[GAIT_TABLE_SETS][GAIT_TABLE_ROWS];

  // The rows from the loaded clips, then the bounds. A set whose run speeds are not positive and
  // rising is fatal, naming the run cycle's slot: every rate divides by them.
  void build();
  // One row from its clips (turning stops -1 for none); the longest stop among them.
  void set_row(int set, int row, int32_t run_cycle, int32_t straight_stop, int32_t one_way, int32_t other_way,
               int32_t about);
  void finish();

  int row_for(float speed, float body_scale, int set) const;
  int32_t pick_run_cycle(float speed, float body_scale, int set, float& rate, float& stride_phase) const;
  int32_t pick_stop(float speed, float body_scale, int set, float end_turn, float& travel) const;
  float next_row_stop_travel(float speed, float body_scale, int set) const;
  float stride_phase(int row, int set) const { return rows[set][row].stride_phase; }
  bool is_faster_than_row(int row, float speed, float body_scale, int set) const;
};

extern GAIT_TABLE gait_table;

// Percent of the cycle at the first key where the right foot is furthest ahead of the left.
float anim_stride_phase(int32_t run_cycle);
// The first of the problems a built set has (run speeds not positive and rising), or -1: the slot
// of the offending run cycle.
int32_t gait_set_bad_slot(const GAIT_TABLE& table, int set);
