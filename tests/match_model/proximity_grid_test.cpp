// The proximity grid: the cell of a point, who is paired with whom each tick, the lists near the
// posts, and the people who leave the contact test for a tick.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "match_model/player.h"
#include "match_model/proximity_grid.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"

namespace {

class ProximityGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    calls = &record_ball_services();
    // Everyone far apart along the touchline side of the pitch unless a test moves him.
    for (int32_t t = 0; t < 2; ++t) {
      // Neighbours stand 8 m apart, from x = -56 to 56, and the teams 60 m apart, so nobody pairs
      // by accident and tests can count pairs exactly.
      for (int32_t s = 0; s < 15; ++s) place(teams[t].players[s], -56.0f + 8.0f * s, t == 0 ? -30.0f : 30.0f);
    }
    // The grid is global; pairs and waiting re-entries from an earlier test must not carry over.
    proximity_grid.clear();
  }
  void TearDown() override {
    stop_recording_ball_services();
    tear_down_match_teams();
  }
  // Also puts him in the contact test, since without this flag he would form no pairs.
  static void place(PERSON& p, float x, float z) {
    p.kinematics.set_position(VECTOR_3D(x, 0.0f, z));
    p.flags |= PERSON_COLLIDES;
  }
  bool paired(const PERSON* a, const PERSON* b) const {
    for (int32_t k = 0; k < proximity_grid.pair_count; ++k) {
      PERSON* first = nullptr;
      PERSON* second = nullptr;
      proximity_grid.get_pair(k, first, second);
      // The grid may report the two in either order.
      if ((first == a && second == b) || (first == b && second == a)) return true;
    }
    return false;
  }
  bool near_post(int32_t post, const PERSON* p) const {
    for (int32_t n = 0; n < proximity_grid.post_neighbour_count(post); ++n) {
      if (proximity_grid.post_neighbour(post, n) == p) return true;
    }
    return false;
  }
  BALL_SERVICE_CALLS* calls = nullptr;
};

// Columns are 4 m wide. At the posts, 50 / 4 + 15.5 = 28, and one more gives column 29. Halves go
// to the even number, and positions beyond the grid or not finite are brought to an edge cell, so
// the result is always a valid index.
TEST(ProximityGridCells, PointsFallInTheirCellsWithTiesToEven) {
  struct CASE {
    float x;
    float z;
    int32_t i;
    int32_t j;
  };
  const CASE cases[] = {
      {0.0f, 0.0f, 17, 10},       // 15.5 rounds to 16
      {-4.0f, 0.0f, 15, 10},      // 14.5 rounds to 14, where round() would give 15
      {0.0f, -0.5f, 17, 9},       // row 8.5 rounds to 8: an odd row, shifted by 2 m
      {50.0f, 2.8f, 29, 10},      // the posts
      {-50.0f, -2.8f, 5, 9},
      {-500.0f, -500.0f, 0, 0},   // off the pitch: the edge cells
      {500.0f, 500.0f, 32, 18},
      {NAN, NAN, 0, 0},           // lost positions still land somewhere
      {INFINITY, -INFINITY, 32, 0},
  };
  for (const CASE& c : cases) {
    // Starts outside the valid range, so an output left unwritten fails the check.
    int32_t i = -1;
    int32_t j = -1;
    PROXIMITY_GRID::cell_of(c.x, c.z, i, j);
    EXPECT_EQ(i, c.i) << c.x << " " << c.z;
    EXPECT_EQ(j, c.j) << c.x << " " << c.z;
  }
}

TEST(ProximityGridCells, EveryCellTouchesSixOthersThatTouchItBack) {
  // Inner cells only, because a cell on the rim lacks some of its neighbours.
  for (int32_t j = 1; j < GRID_ROWS - 1; ++j) {
    for (int32_t i = 1; i < GRID_COLUMNS - 1; ++i) {
      for (int32_t d = 0; d < GRID_DIRECTIONS; ++d) {
        int32_t ni = 0;
        int32_t nj = 0;
        ASSERT_TRUE(PROXIMITY_GRID::neighbour_of(i, j, d, ni, nj));
        int32_t bi = 0;
        int32_t bj = 0;
        // Directions are numbered so that d and GRID_DIRECTIONS - 1 - d are opposites; reordering
        // them without keeping this breaks the way back.
        ASSERT_TRUE(PROXIMITY_GRID::neighbour_of(ni, nj, GRID_DIRECTIONS - 1 - d, bi, bj));
        EXPECT_EQ(bi, i);
        EXPECT_EQ(bj, j);
      }
    }
  }
  int32_t ni = 0;
  int32_t nj = 0;
  // A step over the rim is reported as false: left from column 0, down from row 0, right from the
  // last column.
  EXPECT_FALSE(PROXIMITY_GRID::neighbour_of(0, 4, GRID_LEFT, ni, nj));
  EXPECT_FALSE(PROXIMITY_GRID::neighbour_of(5, 0, GRID_LOWER_RIGHT, ni, nj));
  EXPECT_FALSE(PROXIMITY_GRID::neighbour_of(GRID_COLUMNS - 1, 4, GRID_UPPER_RIGHT, ni, nj));
}

TEST_F(ProximityGrid, NeighbouringCellsPairTheirPeopleAndDistantRowsDoNot) {
  PLAYER& a = teams[0].players[0];
  PLAYER& b = teams[0].players[1];
  PLAYER& c = teams[0].players[2];
  // 3 m apart in one row but in neighbouring cells.
  place(a, 1.0f, 0.0f);
  place(b, 4.0f, 0.0f);
  // Two rows away from a.
  place(c, 1.0f, 8.0f);
  proximity_grid.update();
  EXPECT_TRUE(paired(&a, &b));
  EXPECT_FALSE(paired(&a, &c));
  // Each pair is found once, ticks on end.
  for (int tick = 0; tick < 3; ++tick) {
    // Each update must rebuild the pair list; one that added to the old list would find the pair
    // again on every tick.
    proximity_grid.update();
    int32_t found = 0;
    for (int32_t k = 0; k < proximity_grid.pair_count; ++k) {
      PERSON* first = nullptr;
      PERSON* second = nullptr;
      proximity_grid.get_pair(k, first, second);
      if ((first == &a && second == &b) || (first == &b && second == &a)) ++found;
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(ProximityGrid, TheOfficialsAreBinnedWithThePlayers) {
  PERSON referee;
  // The grid gets the officials through the recorded ball services, not from the teams.
  calls->officials[0] = &referee;
  place(referee, 20.0f, 10.0f);
  place(teams[1].players[3], 21.0f, 10.5f);
  proximity_grid.update();
  EXPECT_TRUE(paired(&referee, &teams[1].players[3]));
  // The referee is a local, so the recorder must drop his address before the test returns.
  calls->officials[0] = nullptr;
}

TEST_F(ProximityGrid, APlayerOutOfTheContactTestIsStillBinnedAndListedNearThePosts) {
  PLAYER& a = teams[0].players[0];
  PLAYER& b = teams[1].players[0];
  place(a, 49.5f, 2.5f);
  place(b, 50.5f, 2.5f);
  // Clears his contact flag and queues him to get it back, while he keeps his place in the grid.
  a.leave_proximity_grid();
  EXPECT_EQ(a.flags & PERSON_COLLIDES, 0u);
  proximity_grid.update();
  EXPECT_FALSE(paired(&a, &b));
  EXPECT_TRUE(near_post(0, &a));
  EXPECT_TRUE(near_post(0, &b));
  EXPECT_FALSE(near_post(2, &a));
  // The end of the collision pass lets him back in.
  proximity_grid.restore_reentries();
  EXPECT_NE(a.flags & PERSON_COLLIDES, 0u);
  // Restoring only sets the flag; the pair appears with the next update.
  proximity_grid.update();
  EXPECT_TRUE(paired(&a, &b));
}

TEST_F(ProximityGrid, NoLeaverIsEverDropped) {
  // Three rounds of leaving must queue each player only once, or the count below would pass
  // GRID_PEOPLE.
  for (int round = 0; round < 3; ++round) {
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.leave_proximity_grid();
    }
  }
  PERSON officials[3];
  for (PERSON& o : officials) proximity_grid.queue_reentry(o);
  // Queueing alone is not relied on to clear the flag, so it is cleared by hand to show that the
  // restore sets it.
  for (PERSON& o : officials) o.flags &= ~PERSON_COLLIDES;
  // Two teams of 15 and three officials: the queue is exactly full.
  EXPECT_EQ(proximity_grid.reentry_count, GRID_PEOPLE);
  proximity_grid.restore_reentries();
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) EXPECT_NE(p.flags & PERSON_COLLIDES, 0u);
  }
  for (PERSON& o : officials) EXPECT_NE(o.flags & PERSON_COLLIDES, 0u);
  EXPECT_EQ(proximity_grid.reentry_count, 0);
}

TEST_F(ProximityGrid, ACellHoldsTwentyTwoAndTheRestAreLeftOut) {
  // 23 people inside one 4 m cell.
  PLAYER* crowd[23];
  for (int32_t k = 0; k < 23; ++k) {
    crowd[k] = &teams[k < 15 ? 0 : 1].players[k < 15 ? k : k - 15];
    // Rows of five at 0.1 m steps, so the crowd covers no more than 0.4 m each way.
    place(*crowd[k], 0.1f * static_cast<float>(k % 5), 0.1f * static_cast<float>(k / 5));
  }
  proximity_grid.update();
  int32_t i = 0;
  int32_t j = 0;
  PROXIMITY_GRID::cell_of(0.0f, 0.0f, i, j);
  EXPECT_EQ(proximity_grid.cell_at(i, j).count, GRID_CELL_CAPACITY);
  // Nobody pairs with himself, so k = 0 checks crowd[1] instead.
  for (int32_t k = 0; k < 22; ++k) EXPECT_TRUE(paired(crowd[0], crowd[k == 0 ? 1 : k]));
  // Players are binned by team and then by slot, so the last of the crowd finds the cell full and
  // gets no pairs at all.
  for (int32_t k = 0; k < 22; ++k) EXPECT_FALSE(paired(crowd[22], crowd[k]));
  // Every two of the 22 pair once, 231 in all; the seven players outside the crowd add none.
  EXPECT_EQ(proximity_grid.pair_count, 22 * 21 / 2);
}

TEST_F(ProximityGrid, TheGridRefreshesTheHumanAndSlowBits) {
  PLAYER& runner = teams[0].players[4];
  PLAYER& walker = teams[0].players[5];
  // 3 m/s is not slow and 1 m/s is, so the limit lies between them.
  runner.kinematics.set_velocity(VECTOR_3D(3.0f, 0.0f, 0.0f));
  walker.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f));
  teams[0].slot_human[5] = 1;
  proximity_grid.update();
  EXPECT_EQ(runner.flags & (PERSON_HUMAN | PERSON_SLOW), 0u);
  EXPECT_EQ(walker.flags & (PERSON_HUMAN | PERSON_SLOW), PERSON_HUMAN | PERSON_SLOW);
  // The bit must also go away again: update writes it from the slot each time and does not merely
  // add it.
  teams[0].slot_human[5] = 0;
  proximity_grid.update();
  EXPECT_EQ(walker.flags & PERSON_HUMAN, 0u);
}

}  // namespace
