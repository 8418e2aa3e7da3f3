/*
 * Fills the shared table of team formations and the officials' places from constant data.
 * build_formations computes the half-time ring as table 1 and copies the other tables from data
 * rows, each through set_positions, which clamps the offsets. Readers then get pointers into the
 * shared array from get_formation_table. Both build functions must run before the places are used,
 * since everything is zero until then. Running them again writes the same values in place.
 */
#include "match_model/formations.h"

#include <cmath>

// Pointers from get_formation_table lead straight into this array, so a rebuild keeps them valid.
// Entry 34 is not filled and keeps the constructor's zeros.
FORMATION formation_tables[FORMATION_COUNT];
POINT_TRIPLE point_triples[POINT_TRIPLE_COUNT];

// The offsets have no initial value of their own, unlike the counts, so they are zeroed here.
FORMATION::FORMATION() {
  for (auto& slot : offsets) slot[0] = slot[1] = 0.0f;
}

// The flat list holds x and z in turn: slot 3 takes values 6 and 7. The array reference makes the
// compiler insist on exactly 30 floats.
void FORMATION::set_positions(const float (&values)[30]) {
  for (int slot = 0; slot < 15; ++slot) {
    offsets[slot][0] = values[2 * slot];
    offsets[slot][1] = values[2 * slot + 1];
  }
  clamp();
}

// The limits apply to offsets from the mark, not to places on the pitch. They must therefore reach
// right across it: from a mark at z -34.5, a player on the far touchline stands 69 away.
void FORMATION::clamp() {
  for (auto& slot : offsets) {
    if (slot[0] > 100.0f) slot[0] = 100.0f;
    if (slot[0] < -100.0f) slot[0] = -100.0f;
    if (slot[1] > 69.0f) slot[1] = 69.0f;
    if (slot[1] < -69.0f) slot[1] = -69.0f;
  }
}

// Stores the values as given. A line count must fit the positions, because place_lineout_players
// uses it to choose who is moved.
void FORMATION::set_counts(uint8_t lines, uint8_t variant_value, int32_t receiver) {
  line_count = lines;
  variant = variant_value;
  receiver_slot = receiver;
}

// Unlike a formation's positions, these are not clamped.
void POINT_TRIPLE::set(float x0, float z0, float x1, float z1, float x2, float z2) {
  offsets[0][0] = x0;
  offsets[0][1] = z0;
  offsets[1][0] = x1;
  offsets[1][1] = z1;
  offsets[2][0] = x2;
  offsets[2][1] = z2;
}

// Index 34 exists in the array but is refused like any other bad index, so no caller gets the
// unfilled spare. Callers must be ready for null.
const FORMATION* get_formation_table(int32_t index) {
  if (index < 0 || index >= FILLED_FORMATIONS) return nullptr;
  return &formation_tables[index];
}

namespace {

struct FORMATION_DATA {
  // The index the row is written to. Rows are found by this number and not by their order, and
  // nothing checks it, so it must stay below FORMATION_COUNT.
  int table;
  float positions[30];
  uint8_t line_count;
  uint8_t variant;
  int32_t receiver_slot;
};

// The pack's eight places, shared by every scrum table.
#define SCRUM_PACK \
  -0.633f, 0.612f, -0.6f, 0.175f, -0.694f, -0.377f, -1.157f, 0.367f, -1.154f, -0.056f, -1.178f, \
      1.036f, -1.162f, -0.748f, -1.781f, 0.191f
// Kick-off at the start of a half; the conversion's scoring team stands the same way.
#define HALF_KICK_OFF \
  -4, 33, -3, 22, -4, 29, -3.5f, 34, -3.5f, 28, -4, 20, -3.5f, 6, -8, 32, -10, 25, -26, 0.5f, -21, \
      31, -9, 5, -10, -8, -13, -15, -26, -0.5f

// Each row gives fifteen x, z pairs in slot order; table 1 is missing because it is computed.
// SCRUM_PACK supplies sixteen numbers for slots 0 to 7, which leaves seven pairs to write out. In
// a lineout row the line count must match the slots in line: table 27 has 5, with slots 0 and 2 to
// 5 at x -0.6, slot 1 apart, and slots 6 and 7 back at x -12.
const FORMATION_DATA formation_data[] = {
    {0, {-1, 0, -2, 0, -3, 0, -4, 0, -5, 0, -6, 0, -7, 0, -8, 0, -9, 0, -10, 0, -11, 0, -12, 0, -13, 0, -14, 0, -15, 0}, 0, 0, -1},
    {2, {HALF_KICK_OFF}, 0, 0, -1},
    {3, {-4.5f, 32, -3, 22, -4.5f, 29, -4, 33.5f, -4, 28, -4, 20, -3.5f, 6, -8, 32, -10, 25, -26, 0.5f, -21, 31, -9, 5, -10, -8, -13, -15, -26, -0.5f}, 0, 0, -1},
    {4, {-12, 32, -11, 10, -15, 26, -13, 33, -16, 28, -20, 34, -20, 10, -20, 19, -27, 34, -40, 19, -29, -18, -29, 5, -11, -10, -39, 34, -48, 2}, 0, 0, -1},
    {5, {-3.5f, 34, -2.5f, 18, -3.5f, 29, -3, 33, -3, 30, -2.5f, 32, -2.5f, 26, -5, 32, -8, 22, -21, 0.5f, -12, 30, -5, 7, -5, -7, -8, -20, -21, -0.5f}, 0, 0, -1},
    {6, {-12, 32, -11, 10, -15, 26, -13, 33, -16, 28, -20, 34, -30, 10, -38, 32, -34, 20, -44, 27, -24, -17, -14, 0, -14, -12, -43, 32, -50, 3}, 0, 0, -1},
    {7, {-4, 22, -3.5f, 17, -4, 29, -3.5f, 23, -3.5f, 28, -5, 13, -4, 24, -10, 20, -7, 25, -26, 0.5f, -9, 31, -4, -10, -10, -15, -19, -20, -26, -0.5f}, 0, 0, -1},
    {8, {-11, 19, -11, 10, -20, 20, -30, 29, -28, 28, -33, 30, -11, 10, -39, 19, -40, 30, -45, 19, -34, -18, -11, 5, -11, -10, -50, 30, -60, 2}, 0, 0, -1},
    {9, {-11, 19, -11, 10, -20, 20, -30, 34, -28, 29, -33, 34, -17, 10, -39, 19, -40, 34, -45, 19, -34, -18, -11, 5, -11, -10, -50, 34, -60, 2}, 0, 0, -1},
    {10, {-19, 17, -19, 11, -17, 5, -13, 15, -13, 10, -25, -9, -30, 17, -25, 10, -30, 0, -30, 7, -38, 11, -30, -7, -30, -15, -40, -10, -36, 0}, 0, 0, -1},
    {11, {-1, 15, -0.5f, 17, -1, 11, -0.5f, 14, -0.5f, 10, -2, 8, -1, 4, -10, 2, -4, 5, -26, 0.5f, -7, 1, -1, -10, -10, -15, -19, -20, -26, -0.5f}, 0, 0, -1},
    {12, {-11, 9, -12, 10, -16, 2, -11, 4, -18, 9, -13, 3, -11, 1, -15, 1, -21, 3, -14, 19, -34, -1, -11, 4, -11, -3, -15, 20, -20, 2}, 0, 0, -1},
    {13, {HALF_KICK_OFF}, 0, 0, -1},
    {14, {-35, 5, -35, 0, -35, -10, -37, 0, -35, -5, -35, 7, -35, -7, -34, 1, -40, 3, -40, -7, -40, 17, -37, 15, -37, -15, -40, -20, -40, 0}, 0, 0, -1},
    {15, {SCRUM_PACK, 0, 2, -8, -6, -12, 10, -12, -12, -18, -21, -24, -30, -30, -14}, 0, 0, 14},
    {16, {SCRUM_PACK, 0, 2, -8, -6, -12, 14, -8, 8, -14, -15, -22, -29, -30, -8}, 0, 0, 14},
    {17, {SCRUM_PACK, 0, 2, -10, -8, -12, 10, -12, -14, -17, -20, -22, -30, -22, -5}, 0, 0, 14},
    {18, {SCRUM_PACK, 0, 2, -10, -8, -12, 14, -8, 8, -12, -14, -20, -24, -22, -5}, 0, 0, 14},
    {19, {SCRUM_PACK, -1, -2, -9, -8, -9, 8, -12, -16, -15, -24, -18, -32, -25, -15}, 0, 0, 14},
    {20, {SCRUM_PACK, -1, -2, -9, -8, -12, 16, -9, 8, -12, -16, -15, -24, -23, -7}, 0, 0, 14},
    {21, {SCRUM_PACK, -1, -2, -9, -4.75f, -9, 4.75f, -12, -11, -15, -17, -19, -24, -25, -15}, 0, 0, 14},
    {22, {SCRUM_PACK, -1, -2, -9, -4.75f, -12, 11, -9, 4.75f, -12, -11, -16, -19, -23, -7}, 0, 0, 14},
    {23, {SCRUM_PACK, -1, -2, -9, -8, -12, -15, -15, -22, -18, -29, -21, -36, -25, -20}, 0, 0, 14},
    {24, {SCRUM_PACK, -1, -2, -9, 8, -15, 24, -12, 16, -9, -8, -12, -16, -20, -10}, 0, 0, 14},
    {25, {-0.6f, -5.5f, -3, -2, -0.6f, -6.75f, -0.6f, -8, -0.6f, -9.25f, -0.6f, -10.5f, -0.6f, -11.75f, -0.6f, -13, -6.5f, -11, -10, -18, -12, -2, -13, -23, -16, -28, -22, -38, -24, -20}, 7, 0, 8},
    {26, {-0.6f, -5.5f, -3, -2, -0.6f, -6.75f, -0.6f, -8, -0.6f, -9.25f, -0.6f, -10.5f, -0.6f, -11.75f, -0.6f, -13, -9.5f, -11, -10, -14.5f, -10, -2, -16, -19, -19, -26, -22, -33, -24, -20}, 7, 0, 8},
    {27, {-0.6f, -8.5f, -3, -2, -0.6f, -9.75f, -0.6f, -11, -0.6f, -12.25f, -0.6f, -13.5f, -12, -5, -12, -9, -6.5f, -11, -10, -18, -12, -2, -13, -23, -16, -28, -22, -38, -24, -20}, 5, 0, 8},
    {28, {-0.6f, -5.5f, -3, -2, -0.6f, -6.75f, -0.6f, -9.75f, -0.6f, -11, -0.6f, -12.25f, -0.6f, -13.5f, -10, -4, -6.5f, -13, -11.62f, -18.5f, -11.5f, -10.5f, -12.75f, -23, -14.5f, -28, -18, -36, -22, -20}, 6, 1, 8},
    {29, {-0.6f, -5.5f, -3, -2, -0.6f, -6.75f, -0.6f, -8, -0.6f, -11, -0.6f, -12.25f, -0.6f, -13.5f, -10, -9.35f, -6.5f, -13, -10, -18, -15, -4, -13, -23, -16, -28, -22, -38, -24, -20}, 6, 2, 7},
    {30, {-42, -32, -4, -2, -28, -29, -25, -21, -22, -13, -25.5f, -33, -32, -10, -18.5f, -17, -8.5f, -8, -12, -14, -15, -5, -15, -22, -18, -30, -21, -38, -32, -25}, 0, 0, 8},
    {31, {-30, -18, -4, -2, -30, -26, -29, -35, -23, -25, -27, -40, -25, -8, -17, -15, -6.5f, -6, -10, -12, -15, -2, -10, -9, -15, -20, -21, -30, -30, -10}, 0, 0, 11},
    {32, {-20, -8, -7, -2, -35, -30, -35, -25, -25, -37, -22, -30, -19, -23, -16, -16, -7.5f, -8, -13, -20, -10, -13, -16, -27, -19, -34, -22, -41, -32, -15}, 0, 0, 8},
    {33, {-30, -36, -4, -2, -30, -24, -15, -8, -20, -3, -25, -17, -21, -28, -18, -20, -9, -10, -10, -13, -10, -6, -11.5f, -16, -14.5f, -24, -17.5f, -32, -30, -15}, 0, 0, 8},
};

#undef SCRUM_PACK
#undef HALF_KICK_OFF

// Half time: a ring of 4.5 m, slot k at 180 - 22.5 k degrees.
void build_half_time_ring(FORMATION& ring) {
  float positions[30];
  for (int k = 0; k < 15; ++k) {
    // The steps are a sixteenth of a circle, so fifteen players leave one gap, at -157.5 degrees.
    // Slot 0 stands at (-4.5, 0), slot 4 at (0, 4.5) and slot 8 at (4.5, 0). The last factor turns
    // degrees into the radians that cos and sin need.
    const double angle = (180.0 - 22.5 * k) * 3.14159265358979323846 / 180.0;
    positions[2 * k] = static_cast<float>(4.5 * std::cos(angle));
    positions[2 * k + 1] = static_cast<float>(4.5 * std::sin(angle));
  }
  ring.set_positions(positions);
  // No lineout line, variant 0 and nobody to take a pass.
  ring.set_counts(0, 0, -1);
}

}  // namespace

// The ring and the rows write different tables, so their order does not matter. Together they fill
// tables 0 to 33.
void build_formations() {
  build_half_time_ring(formation_tables[1]);
  for (const FORMATION_DATA& data : formation_data) {
    FORMATION& table = formation_tables[data.table];
    table.set_positions(data.positions);
    table.set_counts(data.line_count, data.variant, data.receiver_slot);
  }
}

// Offsets from the mark, as in a formation. With the mark at z 0, the touch judges' 36.5 is 2 m
// outside a touchline at 34.5, and the lineout's 39 is 4.5 m outside. At a kick at goal they stand
// only 2.8 m to either side.
void build_point_triples() {
  point_triples[HALF_TIME_TRIPLE].set(0, 10, 2, 12, -2, 12);
  point_triples[KICK_OFF_TRIPLE].set(1, -4, 0, 36.5f, 0, -36.5f);
  point_triples[PENALTY_TRIPLE].set(-1, -4, 0, 36.5f, 0, -36.5f);
  point_triples[KICK_AT_GOAL_TRIPLE].set(2, -6, 0, 2.8f, 0, -2.8f);
  point_triples[LINEOUT_TRIPLE].set(-2, 2, 0, 39, 0, -39);
  point_triples[SCRUM_TRIPLE].set(-2, -3, 0, 36.5f, 0, -36.5f);
}
