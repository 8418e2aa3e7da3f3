/*
 * Checks what the match clock drives: the moods both teams take on late in a match, the time-up
 * flag, and the possession and territory times. The mood table is called on its own, with no match
 * running. The other tests start a match, write the running time or the ball's position by hand
 * and call the clock functions directly, without stepping frames. The order is therefore fixed:
 * start, set the state, run the check, then read the teams' mood flags, the match or the record.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "match_flow/match_clock.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"

namespace {

// One row of the mood table. The difference is positive when team 0 leads, and with set false both
// moods must be left untouched.
struct MOOD_CASE {
  float time_left;
  int32_t difference;
  bool set;
  uint32_t mood_0;
  uint32_t mood_1;
  bool second_half_time_up = false;
};

TEST(TeamMoods, TheLateGameTableByWindowAndScore) {
  // Turning the score round swaps the moods: 14 up gives 16 and 67, 14 down gives 67 and 16. The
  // rows also pin the window's edge, as 239.5 sets moods and 240 does not.
  const MOOD_CASE cases[] = {
      {239.5f, 14, true, 16, 67},  {200.0f, -14, true, 67, 16}, {180.0f, 10, true, 16, 3},
      {200.0f, 9, false, 0, 0},    {240.0f, 20, false, 0, 0},   {150.0f, 0, true, 2, 2},
      {150.0f, 11, true, 16, 67},  {150.0f, -8, true, 3, 16},   {150.0f, 5, false, 0, 0},
      {90.0f, 8, true, 16, 71},    {90.0f, -4, true, 1, 16},    {90.0f, 2, true, 48, 2},
      {90.0f, -3, true, 2, 48},    {30.0f, -8, true, 103, 16},  {30.0f, 7, true, 16, 101},
      {30.0f, 1, true, 48, 98},    {30.0f, -1, true, 98, 48},   {0.0f, 0, true, 2, 2},
      {-0.5f, 0, false, 0, 0},
      // Time up in the second half: the last window at any time left, tested after the others.
      {-5.0f, 5, true, 8, 101, true},    {-100.0f, -4, true, 101, 8, true}, {-1.0f, 3, true, 8, 102, true},
      {-0.5f, -1, true, 102, 8, true},   {300.0f, 0, true, 2, 2, true},     {0.5f, 2, true, 8, 102, true},
      {0.5f, 10, true, 16, 103, true},   {-5.0f, 8, false, 0, 0, true},
  };
  for (const MOOD_CASE& c : cases) {
    // Zero to begin with, so that a row with set false also shows that nothing was written.
    uint32_t m0 = 0;
    uint32_t m1 = 0;
    EXPECT_EQ(team_moods_for(c.time_left, c.difference, m0, m1, c.second_half_time_up), c.set) << c.time_left << " " << c.difference;
    EXPECT_EQ(m0, c.mood_0) << c.time_left << " " << c.difference;
    EXPECT_EQ(m1, c.mood_1) << c.time_left << " " << c.difference;
  }
}

using MatchClock = MatchTest;

TEST_F(MatchClock, TheClockCheckSetsMoodsAtTheWholeSecondsLeftKeepingTheHighBits) {
  start(4, 0, 150.0f);
  record_[5] = 20;
  teams[0].mood_flags = 0x80;
  teams[1].mood_flags = 0x80;
  // First half: time left counts both halves, 300 - running.
  match.half_clock.running_time = 119.5f;
  check_match_clock();
  EXPECT_EQ(teams[0].mood_flags, 0x80u | 16u);
  EXPECT_EQ(teams[1].mood_flags, 0x80u | 67u);
  teams[0].mood_flags = 0;
  // Leaves 181.5. The table alone would give moods for this time and score, but 181 is not a
  // second at which the check applies it.
  match.half_clock.running_time = 118.5f;
  check_match_clock();
  EXPECT_EQ(teams[0].mood_flags, 0u);
}

TEST_F(MatchClock, TheSecondHalfsTimeUpTakesTheLastMoodWindow) {
  start(4, 0, 300.0f);
  // Moves the match to its second half by hand, since time up there opens a mood window that other
  // times do not reach.
  match.flags &= ~MATCH_FLAG_FIRST_HALF;
  match.flags |= MATCH_FLAG_SECOND_HALF;
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  match.start_clock();
  record_word(record_, 1, STAT_SCORE) = 2;
  match.half_clock.running_time = 299.5f;
  check_match_clock();
  EXPECT_EQ(teams[0].mood_flags & 0x7fu, 98u) << "the last minute's window before time up";
  match.half_clock.running_time = 300.0f;
  // One call both marks time up and applies the last window: team 0, two points behind, goes from
  // 98 to 102.
  check_match_clock();
  ASSERT_TRUE(match.is_time_up());
  EXPECT_EQ(teams[0].mood_flags & 0x7fu, 102u);
  EXPECT_EQ(teams[1].mood_flags & 0x7fu, 8u);
}

TEST_F(MatchClock, TimeUpIsSetOnTheFirstTickAtTheHalfLength) {
  start(4, 0, 300.0f);
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  match.start_clock();
  match.half_clock.running_time = 299.99f;
  check_match_clock();
  EXPECT_FALSE(match.is_time_up());
  match.half_clock.running_time = 300.0f;
  check_match_clock();
  EXPECT_TRUE(match.is_time_up());
  // Reaching the half's length marks time up but does not by itself make it half time.
  EXPECT_FALSE(match.is_half_time());
}

TEST_F(MatchClock, PossessionAndTerritoryAreCountedForTheRightTeams) {
  // Team 1 is put on side 0, so that team number and side differ and mixing them up would credit
  // the wrong team.
  start(4, 1);
  ASSERT_EQ(teams[1].side, 0);
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  // The ball is loose, and possession still goes to the team of the player who released it.
  ball.release(teams[0].players[9]);
  ball.body.position = VECTOR_3D(10.0f, 0.0f, 0.0f);
  match.accumulate_possession(0.5f);
  EXPECT_FLOAT_EQ(record_float(record_, 0, STAT_POSSESSION_TIME), 0.5f);
  EXPECT_FLOAT_EQ(record_float(record_, 1, STAT_POSSESSION_TIME), 0.0f);
  // The ball in the half that side 0 attacks credits team 1, which plays on side 0.
  EXPECT_FLOAT_EQ(record_float(record_, 1, STAT_TERRITORY_TIME), 0.5f);
  EXPECT_FLOAT_EQ(record_float(record_, 0, STAT_TERRITORY_TIME), 0.0f);
}

}  // namespace
