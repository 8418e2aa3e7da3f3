// Fixed arrangements of a team's fifteen around the mark of a stoppage, and the officials' three
// places. x runs along the pitch (negative toward the team's own try line), z across, in metres.
#pragma once
#include <cstdint>

struct FORMATION {
  float offsets[15][2];
  // Players standing in a lineout line (0 for other formations).
  uint8_t line_count = 0;
  // Lineout arrangement handed to the lineout phase (0-2).
  uint8_t variant = 0;
  // Who takes the pass from the set piece while a set play runs; -1 none.
  int32_t receiver_slot = -1;

  FORMATION();
  // x0, z0, x1, z1 ... x14, z14; then clamp.
  void set_positions(const float (&values)[30]);
  // x into -100..100, z into -69..69.
  void clamp();
  void set_counts(uint8_t lines, uint8_t variant_value, int32_t receiver);
  float get_x(int slot) const { return offsets[slot][0]; }
  float get_z(int slot) const { return offsets[slot][1]; }
  uint8_t get_line_count() const { return line_count; }
  uint8_t get_variant() const { return variant; }
  int32_t get_receiver_slot() const { return receiver_slot; }
};

// Point 0 the referee's, points 1 and 2 the touch judges'; laid out like the first three slots
// of a formation.
struct POINT_TRIPLE {
  float offsets[3][2] = {};

  void set(float x0, float z0, float x1, float z1, float x2, float z2);
  float get_x(int slot) const { return offsets[slot][0]; }
  float get_z(int slot) const { return offsets[slot][1]; }
};

constexpr int FORMATION_COUNT = 35;   // tables 0-33 filled, 34 spare
constexpr int FILLED_FORMATIONS = 34;
constexpr int POINT_TRIPLE_COUNT = 6;

enum POINT_TRIPLE_INDEX {
  HALF_TIME_TRIPLE = 0,
  KICK_OFF_TRIPLE = 1,
  PENALTY_TRIPLE = 2,
  KICK_AT_GOAL_TRIPLE = 3,
  LINEOUT_TRIPLE = 4,
  SCRUM_TRIPLE = 5,
};

extern FORMATION formation_tables[FORMATION_COUNT];
extern POINT_TRIPLE point_triples[POINT_TRIPLE_COUNT];

// The table of an index 0-33, or none.
const FORMATION* get_formation_table(int32_t index);
void build_formations();
void build_point_triples();
