/*
 * Checks the built formation tables and the officials' point triples against expected numbers for
 * chosen slots. The tables are global and are read through get_formation_table, so the suite
 * builds them once, before its first test. The first two tests work on a FORMATION of their own
 * instead.
 */
#include "match_model/formations.h"

#include <gtest/gtest.h>

namespace {

class Formations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    build_formations();
    build_point_triples();
  }
};

TEST_F(Formations, NewFormationHasNoLineAndNoReceiver) {
  const FORMATION f;
  EXPECT_EQ(f.get_receiver_slot(), -1);
  EXPECT_EQ(f.get_line_count(), 0);
  EXPECT_EQ(f.get_variant(), 0);
}

TEST_F(Formations, SetPositionsClampsToThePitchFrame) {
  FORMATION f;
  // Thirty values are x and z in turn for 15 slots. The limits are 100 for x and 69 for z, with
  // either sign: -101 becomes -100, while 99.5 and -68.5 lie inside and pass unchanged.
  float values[30] = {};
  values[0] = 120;
  values[1] = -80;
  values[2] = -101;
  values[3] = 69.5f;
  values[4] = 99.5f;
  values[5] = -68.5f;
  f.set_positions(values);
  EXPECT_EQ(f.get_x(0), 100.0f);
  EXPECT_EQ(f.get_z(0), -69.0f);
  EXPECT_EQ(f.get_x(1), -100.0f);
  EXPECT_EQ(f.get_z(1), 69.0f);
  EXPECT_EQ(f.get_x(2), 99.5f);
  EXPECT_EQ(f.get_z(2), -68.5f);
}

TEST_F(Formations, HalfTimeRing) {
  const FORMATION& ring = *get_formation_table(1);
  struct RING_POINT {
    int slot;
    float x;
    float z;
  };
  // The ring has radius 4.5 and steps of 22.5 degrees a slot from (-4.5, 0). Slot 6 is 135 degrees
  // on, where both coordinates are 4.5 * 0.7071 = 3.182.
  const RING_POINT points[] = {{0, -4.5f, 0}, {4, 0, 4.5f}, {6, 3.182f, 3.182f}, {8, 4.5f, 0},
                               {10, 3.182f, -3.182f}, {12, 0, -4.5f}, {14, -3.182f, -3.182f}};
  for (const RING_POINT& p : points) {
    // The expected values are rounded to three decimals, hence the tolerance.
    EXPECT_NEAR(ring.get_x(p.slot), p.x, 5e-4f) << p.slot;
    EXPECT_NEAR(ring.get_z(p.slot), p.z, 5e-4f) << p.slot;
  }
  EXPECT_EQ(ring.get_receiver_slot(), -1);
}

TEST_F(Formations, ConversionTableMatchesHalfKickOffAndScrumsSharePack) {
  const FORMATION& kick_off = *get_formation_table(2);
  const FORMATION& conversion = *get_formation_table(13);
  for (int slot = 0; slot < 15; ++slot) {
    EXPECT_EQ(conversion.get_x(slot), kick_off.get_x(slot));
    EXPECT_EQ(conversion.get_z(slot), kick_off.get_z(slot));
  }
  const FORMATION& first_scrum = *get_formation_table(15);
  EXPECT_EQ(first_scrum.get_x(7), -1.781f);
  EXPECT_EQ(first_scrum.get_z(7), 0.191f);
  // Starts at the reference table itself, so that its receiver slot is checked as well.
  for (int table = 15; table <= 24; ++table) {
    const FORMATION& scrum = *get_formation_table(table);
    for (int slot = 0; slot < 8; ++slot) {
      EXPECT_EQ(scrum.get_x(slot), first_scrum.get_x(slot)) << table;
      EXPECT_EQ(scrum.get_z(slot), first_scrum.get_z(slot)) << table;
    }
    EXPECT_EQ(scrum.get_receiver_slot(), 14) << table;
  }
}

TEST_F(Formations, LineoutCountsAndSampleSlots) {
  struct COUNTS {
    int table;
    int line_count;
    int variant;
    int receiver;
    int slot;
    float x;
    float z;
  };
  // Tables 28 and 29 have the same line count of 6 and are told apart by their variant. The last
  // row holds three tables of other kinds, which have no receiver (-1).
  const COUNTS cases[] = {
      {25, 7, 0, 8, 14, -24, -20},   {26, 7, 0, 8, 9, -10, -14.5f},   {27, 5, 0, 8, 6, -12, -5},
      {28, 6, 1, 8, 9, -11.62f, -18.5f}, {29, 6, 2, 7, 7, -10, -9.35f}, {30, 0, 0, 8, 0, -42, -32},
      {31, 0, 0, 11, 5, -27, -40},   {32, 0, 0, 8, 13, -22, -41},     {33, 0, 0, 8, 14, -30, -15},
      {0, 0, 0, -1, 14, -15, 0},     {4, 0, 0, -1, 14, -48, 2},        {12, 0, 0, -1, 9, -14, 19},
  };
  for (const COUNTS& c : cases) {
    const FORMATION& f = *get_formation_table(c.table);
    EXPECT_EQ(f.get_line_count(), c.line_count) << c.table;
    EXPECT_EQ(f.get_variant(), c.variant) << c.table;
    EXPECT_EQ(f.get_receiver_slot(), c.receiver) << c.table;
    EXPECT_EQ(f.get_x(c.slot), c.x) << c.table;
    EXPECT_EQ(f.get_z(c.slot), c.z) << c.table;
  }
}

TEST_F(Formations, SharedPointsAreKeptAsWritten) {
  // Slots 1 and 6 share a point here, and slots 3 and 11 do in table 12. The placement tests
  // expect shared points in these two tables.
  const FORMATION& other = *get_formation_table(8);
  EXPECT_EQ(other.get_x(1), other.get_x(6));
  EXPECT_EQ(other.get_z(1), other.get_z(6));
  const FORMATION& tapped = *get_formation_table(12);
  EXPECT_EQ(tapped.get_x(3), tapped.get_x(11));
  EXPECT_EQ(tapped.get_z(3), tapped.get_z(11));
}

TEST_F(Formations, OnlyFilledTablesAreHandedOut) {
  EXPECT_NE(get_formation_table(0), nullptr);
  EXPECT_NE(get_formation_table(33), nullptr);
  // 33 is the last filled table; the two numbers after it must give null, as a negative one does.
  EXPECT_EQ(get_formation_table(34), nullptr);
  EXPECT_EQ(get_formation_table(35), nullptr);
  EXPECT_EQ(get_formation_table(-1), nullptr);
}

TEST_F(Formations, OfficialsTriples) {
  // Points 1 and 2 stand opposite each other across the pitch, at the same distance from its
  // middle.
  EXPECT_EQ(point_triples[KICK_OFF_TRIPLE].get_z(1), 36.5f);
  EXPECT_EQ(point_triples[KICK_OFF_TRIPLE].get_z(2), -36.5f);
  EXPECT_EQ(point_triples[HALF_TIME_TRIPLE].get_x(2), -2.0f);
  EXPECT_EQ(point_triples[KICK_AT_GOAL_TRIPLE].get_z(1), 2.8f);
  EXPECT_EQ(point_triples[LINEOUT_TRIPLE].get_z(2), -39.0f);
  EXPECT_EQ(point_triples[SCRUM_TRIPLE].get_x(0), -2.0f);
  EXPECT_EQ(point_triples[PENALTY_TRIPLE].get_x(0), -1.0f);
}

}  // namespace
