// The attacking back line: who joins it, its V of offsets, the pivot moving along it, the squeeze
// between the touch lines and the holder's pitch zone.
#include <gtest/gtest.h>

#include <cmath>

#include "match_model/back_line.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"
#include "team_fixture.h"

namespace {

// Works on the global teams. Everyone starts committed and parked in one spot, so a line holds
// only the players a test places and frees, plus the pivot it names.
class BackLine : public testing::Test {
 protected:
  // Also called by hand inside a test to start a case afresh, so it must leave nothing over from
  // an earlier line or placement.
  void SetUp() override {
    set_up_match_teams();
    install_recording_actions();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        p.kinematics.set_position(VECTOR_3D(-45.0f, 0.0f, 30.0f));
        p.set_committed();
      }
      team.back_line.clear();
    }
  }
  void TearDown() override {
    tear_down_match_teams();
    clear_squad_slots();
  }
  // Slot s standing at z (x 0), free when asked; the lists re-sorted.
  static PLAYER& put(TEAM& team, int32_t s, float x, float z, bool free = true) {
    PLAYER& p = team.players[s];
    p.reset_motion(VECTOR_3D(x, 0.0f, z), 1.5707964f);
    if (free) {
      p.set_free();
    } else {
      p.set_committed();
    }
    return p;
  }
  static void expect_near(const VECTOR_3D& got, const VECTOR_3D& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
  }
  // Turns a place in the line, counted from the lowest z, into the player's slot in the team; the
  // two numbers are unrelated.
  static int32_t slot_at(const PLAYER_LINE& line, int32_t place) { return line.slots[place].player->slot; }
};

}  // namespace

TEST_F(BackLine, FiveInLineFormAVBehindThePivotMirroredForSideOne) {
  for (int32_t side_team : {0, 1}) {
    TEAM& team = teams[side_team];
    // The step back is 4 / sqrt(3) = 2.309 m for 4 m sideways, 30 degrees behind the pivot. Its
    // sign follows the team's side, as the teams attack in opposite directions.
    const float back = team.side == 0 ? -2.3094011f : 2.3094011f;
    for (int32_t k = 0; k < 5; ++k) put(team, 8 + k, 0.0f, -8.0f + 4.0f * static_cast<float>(k));
    // Placing players does not sort the lists, so each test does it once after its last put and
    // before the build.
    team.resort_all_lists();
    PLAYER& pivot = team.players[10];
    team.back_line.build(pivot);
    const PLAYER_LINE& line = team.back_line.line;
    ASSERT_EQ(line.count, 5);
    EXPECT_EQ(line.pivot, 2);
    // Each offset is measured from the neighbour one place nearer the pivot, not from the pivot
    // himself, which is why both places on a wing hold the same value.
    const VECTOR_3D want[5] = {{back, 0, -4}, {back, 0, -4}, {0, 0, 0}, {back, 0, 4}, {back, 0, 4}};
    for (int32_t i = 0; i < 5; ++i) expect_near(line.slots[i].offset, want[i], "offset");
    int32_t between = 0;
    // Adding up the two steps from place 0 gives the whole distance to the pivot, twice back and
    // -8 m across; between receives the number of steps.
    expect_near(line.sum_offsets_from(0, between), VECTOR_3D(2.0f * back, 0.0f, -8.0f), "outermost low");
    EXPECT_EQ(between, 2);
    expect_near(line.sum_offsets_from(4, between), VECTOR_3D(2.0f * back, 0.0f, 8.0f), "outermost high");
    EXPECT_EQ(between, 2);
    expect_near(line.sum_offsets_from(2, between), ZERO_VECTOR, "pivot");
    EXPECT_EQ(between, 0);
  }
}

// The pivot belongs to the line though he is committed, while the committed slot 11 is left out.
// Ordered by z, the line reads 9, 4, 10.
TEST_F(BackLine, TheCommittedPivotLeadsOnlyFreePlayers) {
  TEAM& team = teams[0];
  PLAYER& forward = put(team, 4, 0.0f, 0.0f, false);
  put(team, 9, -2.0f, -5.0f);
  put(team, 10, -2.0f, 5.0f);
  put(team, 11, -2.0f, 9.0f, false);
  team.resort_all_lists();
  team.back_line.build(forward);
  const PLAYER_LINE& line = team.back_line.line;
  ASSERT_EQ(line.count, 3);
  EXPECT_EQ(line.get_pivot_player(), &forward);
  EXPECT_EQ(slot_at(line, 0), 9);
  EXPECT_EQ(slot_at(line, 2), 10);
  EXPECT_EQ(line.find_player(&team.players[11]), -1);
}

TEST_F(BackLine, NineFreePlayersLeaveThePivotAndTheSevenNearestHim) {
  TEAM& team = teams[0];
  // Ten free across the pitch; the pivot (slot 5) in the middle, slots 0 and 14 farthest out.
  const int32_t slots[10] = {0, 1, 2, 3, 5, 9, 10, 11, 12, 14};
  // With the pivot at 0, the farthest are 31 and -30. Dropping those two leaves eight, which fills
  // LINE_PLACES.
  const float zs[10] = {-30.0f, -12.0f, -8.0f, -4.0f, 0.0f, 4.0f, 8.0f, 12.0f, 16.0f, 31.0f};
  for (int32_t k = 0; k < 10; ++k) put(team, slots[k], 0.0f, zs[k]);
  team.resort_all_lists();
  PLAYER& pivot = team.players[5];
  team.back_line.build(pivot);
  const PLAYER_LINE& line = team.back_line.line;
  ASSERT_EQ(line.count, LINE_PLACES);
  EXPECT_EQ(line.get_pivot_player(), &pivot);
  EXPECT_EQ(line.find_player(&team.players[0]), -1);
  EXPECT_EQ(line.find_player(&team.players[14]), -1);
  // Strictly rising z: dropping the outer players must not disturb the order across the pitch.
  for (int32_t i = 1; i < line.count; ++i) {
    EXPECT_LT(line.slots[i - 1].player->kinematics.position.z, line.slots[i].player->kinematics.position.z);
  }
}

// When the pivot is too close to a touchline, one member from the cramped side goes to the far end
// of the other side. In the first case places 0 to 3 stand at z -45, -41, -37 and -33: the member
// at place 1 moves to place 3, those above him shift down, and the pivot's index drops from 3 to
// 2. With nobody on the cramped side there is nobody to move.
TEST_F(BackLine, ThePivotNearATouchlineSendsOneMemberAcross) {
  struct CASE {
    const char* what;
    float pivot_z;
    int32_t count;
    int32_t pivot;
    bool moves;
    int32_t new_pivot;
    int32_t moved_place;  // where the member taken across ends, -1 none
    int32_t moved_from;   // his place before
  };
  const CASE cases[] = {
      {"low: three below", -33.0f, 4, 3, true, 2, 3, 1},
      {"low: one below", -30.0f, 3, 1, true, 0, 2, 0},
      {"low: pivot at the end", -36.0f, 3, 0, false, 0, -1, -1},
      {"high: three above", 33.0f, 4, 0, true, 1, 0, 2},
      {"high: pivot last", 34.0f, 3, 2, false, 2, -1, -1},
      {"room on both sides", 0.0f, 5, 2, false, 2, -1, -1},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& team = teams[0];
    for (int32_t k = 0; k < c.count; ++k) {
      put(team, 8 + k, 0.0f, c.pivot_z + 4.0f * static_cast<float>(k - c.pivot));
    }
    team.resort_all_lists();
    team.back_line.build(team.players[8 + c.pivot]);
    PLAYER_LINE& line = team.back_line.line;
    ASSERT_EQ(line.pivot, c.pivot) << c.what;
    // A different speed for each place serves as a label, to show that a member's run speed
    // travels with him.
    for (int32_t i = 0; i < line.count; ++i) line.set_run_speed(i, 1.0f + static_cast<float>(i));
    VECTOR_3D offsets[LINE_PLACES];
    PLAYER* before[LINE_PLACES];
    for (int32_t i = 0; i < line.count; ++i) {
      offsets[i] = line.slots[i].offset;
      before[i] = line.slots[i].player;
    }
    // This call also reorders the line. It returns true when it took a member across and false
    // when it left the line alone.
    EXPECT_EQ(team.back_line.fits_between_touchlines(), c.moves) << c.what;
    EXPECT_EQ(line.pivot, c.new_pivot) << c.what;
    EXPECT_EQ(line.get_pivot_player(), &team.players[8 + c.pivot]) << c.what;
    // Offsets belong to the places, not to the players, so they stay as they were even when the
    // players change places.
    for (int32_t i = 0; i < line.count; ++i) expect_near(line.slots[i].offset, offsets[i], c.what);
    if (c.moved_place >= 0) {
      EXPECT_EQ(line.slots[c.moved_place].player, before[c.moved_from]) << c.what;
      EXPECT_EQ(line.get_run_speed(c.moved_place), 1.0f + static_cast<float>(c.moved_from)) << c.what;
    } else {
      for (int32_t i = 0; i < line.count; ++i) EXPECT_EQ(line.slots[i].player, before[i]) << c.what;
    }
  }
}

TEST_F(BackLine, PassingAlongTheLineMovesThePivotElseTheLineIsBuiltAgain) {
  TEAM& team = teams[0];
  for (int32_t k = 0; k < 4; ++k) put(team, 9 + k, 0.0f, -6.0f + 4.0f * static_cast<float>(k));
  team.resort_all_lists();
  BACK_LINE& back_line = team.back_line;
  // Any value other than 0 will do; rebuild_around has to reset it.
  team.defence_state = 2;
  back_line.rebuild_around(team.players[9]);
  EXPECT_EQ(team.defence_state, 0);
  EXPECT_EQ(back_line.line.pivot, 0);
  // Every member but the pivot is offered his place in the line.
  for (int32_t k = 10; k < 13; ++k) {
    EXPECT_EQ(recorded(team.players[k]).kind, LINE_ACTION_KIND);
    EXPECT_EQ(recorded(team.players[k]).priority, LINE_ACTION_PRIORITY);
  }
  EXPECT_NE(recorded(team.players[9]).kind, LINE_ACTION_KIND);

  // The ball passed to a member: same places, the pivot index moves, the offsets follow it.
  back_line.line.set_run_speed(3, 4.5f);
  back_line.rebuild_around(team.players[11]);
  EXPECT_EQ(back_line.line.pivot, 2);
  EXPECT_EQ(back_line.line.get_run_speed(3), 4.5f);
  expect_near(back_line.line.slots[0].offset, VECTOR_3D(-2.3094011f, 0.0f, -4.0f), "respread");

  // An old pivot who is no longer free: the line is built again from scratch.
  team.players[11].set_committed();
  // Cleared so that only the committed old pivot can be the cause of the fresh build, not a
  // request left standing by an earlier change.
  back_line.line.rebuild_needed = 0;
  back_line.rebuild_around(team.players[10]);
  // Slots 9, 10 and 12 remain, so place 2 now belongs to slot 12, who had the 4.5 before the
  // build.
  EXPECT_EQ(back_line.line.count, 3);
  EXPECT_EQ(back_line.line.find_player(&team.players[11]), -1);
  EXPECT_EQ(back_line.line.get_run_speed(2), 0.0f);

  // Someone becoming free asks for a fresh build at the next upkeep.
  team.players[11].set_free();
  EXPECT_EQ(back_line.line.rebuild_needed, 1);
  // The pivot is the same as before and free, so it is the request alone that brings slot 11 back
  // in and is then cleared.
  back_line.rebuild_around(team.players[10]);
  EXPECT_EQ(back_line.line.count, 4);
  EXPECT_EQ(back_line.line.rebuild_needed, 0);
}

TEST_F(BackLine, ALineBuiltWhileASetPlayRunsKeepsItsSpacing) {
  TEAM& team = teams[0];
  for (int32_t k = 0; k < 3; ++k) put(team, 9 + k, 0.0f, -4.0f + 4.0f * static_cast<float>(k));
  team.resort_all_lists();
  team.back_line.build(team.players[10]);
  // A spacing the normal spread never gives, so it is plain whether a build kept it or wrote over
  // it.
  team.back_line.line.slots[0].offset = VECTOR_3D(-1.0f, 0.0f, -7.0f);
  team.set_play_control.flags |= SET_PLAY_RUNNING;
  team.back_line.build(team.players[10]);
  expect_near(team.back_line.line.slots[0].offset, VECTOR_3D(-1.0f, 0.0f, -7.0f), "kept while the play runs");
  team.set_play_control.flags &= ~SET_PLAY_RUNNING;
  team.back_line.build(team.players[10]);
  expect_near(team.back_line.line.slots[0].offset, VECTOR_3D(-2.3094011f, 0.0f, -4.0f), "respread after it");
}

TEST_F(BackLine, ThePitchZoneCountsBandsFromTheTeamsOwnLine) {
  struct CASE {
    int32_t team;
    VECTOR_3D at;
    int32_t zone;
  };
  // The values follow 3 * length band + cross band, with length bands counted from the team's own
  // end and cross bands from high z for team 0. So (-25, -11.5) lies in band 1 both ways and gives
  // 4, which also shows to which side the edges belong. Team 1 sees the pitch turned round, 11
  // minus that: 7. Points beyond the pitch, such as (-80, -50), count to the outermost bands.
  const CASE cases[] = {
      {0, {-40.0f, 0.0f, 30.0f}, 0},   {1, {-40.0f, 0.0f, 30.0f}, 11}, {0, {50.0f, 0.0f, 0.0f}, 10},
      {0, {49.0f, 0.0f, 34.5f}, 9},    {0, {-80.0f, 0.0f, -50.0f}, 2}, {0, {-25.0f, 0.0f, -11.5f}, 4},
      {1, {-25.0f, 0.0f, -11.5f}, 7},  {0, {24.99f, 0.0f, 11.49f}, 7},
  };
  for (const CASE& c : cases) {
    BACK_LINE& line = teams[c.team].back_line;
    line.set_pitch_zone(c.at);
    EXPECT_EQ(line.get_tactic_zone(), c.zone) << c.team << " at " << c.at.x << ", " << c.at.z;
  }
}

TEST_F(BackLine, ClearingForgetsTheLineAndTheRestPoint) {
  BACK_LINE& line = teams[1].back_line;
  line.set_rest_point(VECTOR_3D(3.0f, 0.0f, -4.0f));
  EXPECT_TRUE(line.has_rest_point());
  expect_near(line.get_rest_point(), VECTOR_3D(3.0f, 0.0f, -4.0f), "rest point");
  // Set by hand, without players behind them, as only the resetting of these fields is under test.
  line.line.count = 3;
  line.line.pivot = 1;
  line.line.rebuild_needed = 1;
  line.clear();
  EXPECT_FALSE(line.has_rest_point());
  EXPECT_EQ(line.line.count, 0);
  EXPECT_EQ(line.line.pivot, 0);
  EXPECT_EQ(line.line.rebuild_needed, 0);
  EXPECT_FALSE(line.line.has_target());
}
