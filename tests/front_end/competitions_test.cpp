/*
 * Checks the rules behind the competitions: points per result, match and cup winners, standings
 * look-ups, what is at stake in a match, and the fixtures of a day. The tests fill the global
 * game_state by hand, set game_mode to choose which competition's tables count, and compare the
 * answers with tables of cases. The fixture clears game_state around each test, and the helpers
 * row, set_result and summary build the records. Teams are plain numbers, but World Cup pool rows
 * hold entrant numbers, which lead to a team through world_cup_entrants.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <span>

#include "front_end/competitions.h"

namespace {

// Positions count from 0 at the top and are stored in a byte, so callers keep within 0 to 255. In
// a World Cup pool the team given here is an entrant number.
STANDINGS_ENTRY row(int team, int position, int points, int won, int drawn, int lost) {
  STANDINGS_ENTRY entry{};
  entry.team = team;
  entry.position = static_cast<uint8_t>(position);
  entry.points = points;
  entry.won = won;
  entry.drawn = drawn;
  entry.lost = lost;
  return entry;
}

// Statistic 5 is the score and 6 the tries, with 0 for the home side and 1 for the away side.
// Tries left out are written as 0, so a record used again keeps none from the result before.
void set_result(MATCH_RECORD& record, int home, int away, int home_score, int away_score, int home_tries = 0,
                int away_tries = 0) {
  record.home_team() = home;
  record.away_team() = away;
  record.statistic(0, 5) = home_score;
  record.statistic(1, 5) = away_score;
  record.statistic(0, 6) = home_tries;
  record.statistic(1, 6) = away_tries;
}

// A summary's statistics begin at match statistic 5, so the score sits at element 0 and the tries
// at element 1. The teams stay 0; stored_match fills them in where they matter.
RESULT_SUMMARY summary(int home_score, int away_score, int home_tries, int away_tries) {
  RESULT_SUMMARY result{};
  result.home_statistics[0] = home_score;
  result.away_statistics[0] = away_score;
  result.home_statistics[1] = home_tries;
  result.away_statistics[1] = away_tries;
  return result;
}

class CompetitionsTest : public testing::Test {
 protected:
  void SetUp() override { game_state = GAME_STATE{}; }
  // stored_results may point at an array local to a test, so clearing the state afterwards also
  // drops a pointer that would outlive its array.
  void TearDown() override { game_state = GAME_STATE{}; }
};

TEST_F(CompetitionsTest, EachCompetitionHasItsPointsPerResult) {
  struct CASE {
    int mode, win, draw, loss, games;
  };
  const CASE cases[] = {{GAME_MODE_WORLD_CUP_POOLS, 3, 2, 1, 3}, {GAME_MODE_SIX_NATIONS, 2, 1, 0, 5},
                        {GAME_MODE_TRI_NATIONS, 4, 2, 0, 4},     {GAME_MODE_BLEDISLOE, 4, 2, 0, 3},
                        {GAME_MODE_CALCUTTA, 4, 2, 0, 1}};
  for (const CASE& c : cases) {
    const COMPETITION_RULES* rules = find_competition_rules(c.mode);
    ASSERT_NE(rules, nullptr) << c.mode;
    EXPECT_EQ(rules->win, c.win) << c.mode;
    EXPECT_EQ(rules->draw, c.draw) << c.mode;
    EXPECT_EQ(rules->loss, c.loss) << c.mode;
    EXPECT_EQ(rules->games_per_team, c.games) << c.mode;
  }
  // Modes without a points table give null, so a caller has to check before reading the rules.
  for (int mode : {0, GAME_MODE_DEMO, GAME_MODE_FRIENDLY, GAME_MODE_WORLD_CUP_KNOCKOUTS, 11})
    EXPECT_EQ(find_competition_rules(mode), nullptr) << mode;
}

TEST_F(CompetitionsTest, SeriesMatchPointsCountWinsDrawsAndBonuses) {
  struct CASE {
    const char* name;
    RESULT_SUMMARY result;
    int home, away;
  };
  // A win is worth 4 and a draw 2. Four tries add one point for either side, and a loser by fewer
  // than seven gets one: 20-24 with four home tries gives the home team 1 + 1 = 2. A margin of
  // exactly seven earns the loser nothing. The last case has a difference that does not fit an
  // int, so the scores cannot simply be subtracted.
  const CASE cases[] = {
      {"draw with four tries each", summary(10, 10, 4, 4), 3, 3},
      {"scoreless draw", summary(0, 0, 0, 0), 2, 2},
      {"home win by four", summary(24, 20, 0, 0), 4, 1},
      {"home win by six", summary(26, 20, 0, 0), 4, 1},
      {"home win by seven", summary(24, 17, 0, 0), 4, 0},
      {"away win by four, home try bonus", summary(20, 24, 4, 1), 2, 4},
      {"away win by seven", summary(17, 24, 3, 5), 0, 5},
      {"extreme scores do not overflow", summary(INT_MIN, INT_MAX, 0, 0), 0, 4},
  };
  for (const CASE& c : cases) {
    // Different starting totals show that points are added, not assigned, and that the two sides
    // are not swapped.
    int32_t home = 10;
    int32_t away = 20;
    add_series_match_points(c.result, home, away);
    EXPECT_EQ(home, 10 + c.home) << c.name;
    EXPECT_EQ(away, 20 + c.away) << c.name;
  }
}

// The answer is a team number, not a side, and -1 when the scores are level.
TEST_F(CompetitionsTest, MatchWinnerIsTheHigherScoreOrNoneWhenLevel) {
  MATCH_RECORD record{};
  set_result(record, 3, 1, 21, 14);
  EXPECT_EQ(match_winner(record), 3);
  set_result(record, 3, 1, 6, 14);
  EXPECT_EQ(match_winner(record), 1);
  set_result(record, 3, 1, 14, 14);
  EXPECT_EQ(match_winner(record), -1);
}

TEST_F(CompetitionsTest, SummaryOfAMatchKeepsTeamsVenueAndStatisticsFiveToSeventeen) {
  MATCH_RECORD record{};
  set_result(record, 4, 7, 30, 12, 4, 1);
  record.venue() = 9;
  record.statistic(0, 17) = 77;
  record.statistic(1, 17) = 88;
  // Statistic 18 lies just past the range a summary keeps. Statistic n goes to element n - 5, so
  // 17 is the last one, at element 12.
  record.statistic(0, 18) = 99;
  const RESULT_SUMMARY s = summarise_match(record);
  EXPECT_EQ(s.home_team, 4);
  EXPECT_EQ(s.away_team, 7);
  EXPECT_EQ(s.venue, 9);
  EXPECT_EQ(s.home_statistics[0], 30);
  EXPECT_EQ(s.home_statistics[1], 4);
  EXPECT_EQ(s.home_statistics[12], 77);
  EXPECT_EQ(s.away_statistics[0], 12);
  EXPECT_EQ(s.away_statistics[1], 1);
  EXPECT_EQ(s.away_statistics[12], 88);
}

TEST_F(CompetitionsTest, GamesPlayedPerModeAndTeam) {
  // Games played are the sum of won, drawn and lost: 2 + 1 + 1 = 4 for team 3.
  game_state.six_nations.standings[0] = row(3, 0, 5, 2, 1, 1);
  game_state.tri_nations.standings[2] = row(1, 2, 4, 1, 0, 2);
  // Entrant 6 is team 12, and the pool row below holds the 6. Asking for team 12 finds its one
  // game, while asking for team 6 gives -1, because 6 is only an entrant number here.
  game_state.world_cup_entrants[6] = 12;
  game_state.world_cup_pools[1].standings[2] = row(6, 1, 3, 1, 0, 0);
  game_state.world_cup_pools[0].standings[0] = row(25, 0, 3, 9, 9, 9);  // no such entrant
  // Entrant numbers outside the table must be passed over, not used as an index. Both bad rows
  // stand in the first pool, ahead of the row the search needs.
  game_state.world_cup_pools[0].standings[1] = row(-3, 1, 3, 9, 9, 9);
  // The two cups take their count from next_match and not from a row, so even team 99 gets 2 in
  // the Bledisloe case.
  game_state.bledisloe.next_match = 2;
  game_state.calcutta.next_match = 1;
  struct CASE {
    int mode, team, expected;
  };
  // 0 says that no games count in this mode; -1 says that there is no entry to count from.
  const CASE cases[] = {
      {GAME_MODE_FRIENDLY, 3, 0},           {GAME_MODE_DEMO, 3, 0},
      {GAME_MODE_WORLD_CUP_KNOCKOUTS, 3, -1}, {GAME_MODE_SIX_NATIONS, 3, 4},
      {GAME_MODE_SIX_NATIONS, 1, -1},       {GAME_MODE_SIX_NATIONS, 99, -1},
      {GAME_MODE_SIX_NATIONS, -5, -1},      {GAME_MODE_TRI_NATIONS, 1, 3},
      {GAME_MODE_WORLD_CUP_POOLS, 12, 1},   {GAME_MODE_WORLD_CUP_POOLS, 6, -1},
      {GAME_MODE_WORLD_CUP_POOLS, 13, -1},  {GAME_MODE_BLEDISLOE, 99, 2},
      {GAME_MODE_CALCUTTA, 3, 1},
  };
  for (const CASE& c : cases) {
    game_state.game_mode = c.mode;
    EXPECT_EQ(competition_games_played(c.team), c.expected) << "mode " << c.mode << " team " << c.team;
  }
}

TEST_F(CompetitionsTest, EntriesAreFoundByTeamAndByPositionOfTheirTable) {
  game_state.game_mode = GAME_MODE_SIX_NATIONS;
  // Positions run against the order of the rows, so position 0 is at index 5 and a look-up that
  // used the position as an index would return the wrong row.
  for (int i = 0; i < 6; ++i) game_state.six_nations.standings[i] = row(10 + i, 5 - i, 0, 0, 0, 0);
  EXPECT_EQ(find_standings_entry(12), &game_state.six_nations.standings[2]);
  EXPECT_EQ(standings_entry_at_position(0, nullptr), &game_state.six_nations.standings[5]);
  EXPECT_EQ(standings_entry_at_position(6, nullptr), nullptr);

  game_state.game_mode = GAME_MODE_WORLD_CUP_POOLS;
  for (int e = 0; e < WORLD_CUP_ENTRANT_COUNT; ++e) {
    game_state.world_cup_entrants[e] = e;
    // Entrant 9 goes to pool 9 / 4 = 2, row 9 % 4 = 1, at position 3 - 1 = 2. The top of that pool
    // is therefore row 3.
    game_state.world_cup_pools[e / 4].standings[e % 4] = row(e, 3 - e % 4, 0, 0, 0, 0);
  }
  const STANDINGS_ENTRY* entry = find_standings_entry(9);
  ASSERT_EQ(entry, &game_state.world_cup_pools[2].standings[1]);
  EXPECT_EQ(standings_entry_at_position(0, entry), &game_state.world_cup_pools[2].standings[3]);
  // There are several pools, so a position means nothing without an entry to say which pool; the
  // single Six Nations table needs none.
  EXPECT_EQ(standings_entry_at_position(0, nullptr), nullptr);
  EXPECT_EQ(find_standings_entry(20), nullptr);

  for (int mode : {GAME_MODE_FRIENDLY, GAME_MODE_WORLD_CUP_KNOCKOUTS}) {
    game_state.game_mode = mode;
    EXPECT_EQ(find_standings_entry(9), nullptr);
    EXPECT_EQ(standings_entry_at_position(0, entry), nullptr);
  }
}

TEST_F(CompetitionsTest, TeamInCompetitionChecksOnlyTablesOfEntries) {
  game_state.six_nations.standings[1] = row(8, 1, 0, 0, 0, 0);
  game_state.calcutta.standings[0] = row(3, 0, 0, 0, 0, 0);
  struct CASE {
    int mode, team;
    bool expected;
  };
  // Friendlies and both World Cup modes accept any team, even 99, without looking at a table. Six
  // Nations and the Calcutta Cup demand a row for the team.
  const CASE cases[] = {{GAME_MODE_FRIENDLY, 99, true},         {GAME_MODE_WORLD_CUP_POOLS, 99, true},
                        {GAME_MODE_WORLD_CUP_KNOCKOUTS, 5, true}, {GAME_MODE_SIX_NATIONS, 8, true},
                        {GAME_MODE_SIX_NATIONS, 9, false},      {GAME_MODE_CALCUTTA, 3, true},
                        {GAME_MODE_CALCUTTA, 5, false}};
  for (const CASE& c : cases) {
    game_state.game_mode = c.mode;
    EXPECT_EQ(team_in_competition(c.team), c.expected) << "mode " << c.mode << " team " << c.team;
  }
}

// A round-robin table: the own team plays at home against the opponent; a third team is placed
// where the rival rule looks; the other rows sit below with nothing.
struct LEAGUE_CASE {
  const char* name;
  int mode;
  STANDINGS_ENTRY own, opponent, other;
  // The score and tries of the match in progress, which the standings rows do not include yet.
  int own_score, opp_score, own_tries, opp_tries;
  bool full_time;
  int expected;
};

void set_league(const LEAGUE_CASE& c) {
  game_state = GAME_STATE{};
  game_state.game_mode = c.mode;
  // A span lets one loop fill either table, whatever its length.
  std::span<STANDINGS_ENTRY> rows = c.mode == GAME_MODE_SIX_NATIONS ? std::span<STANDINGS_ENTRY>(game_state.six_nations.standings)
                                                                   : std::span<STANDINGS_ENTRY>(game_state.tri_nations.standings);
  // Filler teams from 30 up, without points, keep the rows a case does not set from matching a
  // team in the current match.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = row(static_cast<int>(30 + i), static_cast<int>(i), 0, 0, 0, 0);
  rows[0] = c.own;
  rows[1] = c.opponent;
  rows[2] = c.other;
  set_result(game_state.current_match, c.own.team, c.opponent.team, c.own_score, c.opp_score, c.own_tries, c.opp_tries);
}

TEST_F(CompetitionsTest, LeagueStakesFollowTheRival) {
  constexpr int SIX = GAME_MODE_SIX_NATIONS;
  // The Tri Nations cases turn on bonus points. From 8 points, a defeat by four with four tries
  // brings 2 and draws level with the rival's 10, so nothing is settled. With three tries it
  // brings 1, and 9 stays short. From 9 points, a defeat by seven brings nothing and 9 stays short
  // again.
  constexpr int TRI = GAME_MODE_TRI_NATIONS;
  // The points of the match as it stands are added before comparing with the rival. Leading: 6 + 2
  // = 8 against 6. Level: a draw makes 6 + 1 = 7 against 7, so there is nothing to tell. Decided:
  // 10 + 2 = 12, while the rival has 6 and one game left, for 8 at most. The first two cases
  // differ only in full time, which is what turns "too early" into a verdict after one game.
  const LEAGUE_CASE cases[] = {
      {"one game played: too early until full time", SIX, row(3, 0, 2, 1, 0, 0), row(5, 2, 0, 0, 0, 1),
       row(7, 1, 2, 1, 0, 0), 10, 3, 0, 0, false, STAKES_TOO_EARLY},
      {"one game played: its verdict at full time", SIX, row(3, 0, 2, 1, 0, 0), row(5, 2, 0, 0, 0, 1),
       row(7, 1, 2, 1, 0, 0), 10, 3, 0, 0, true, STAKES_LEADING},
      {"leading the rival", SIX, row(3, 0, 6, 3, 0, 0), row(5, 2, 2, 1, 0, 2), row(7, 1, 6, 3, 0, 0), 10, 3, 0, 0,
       false, STAKES_LEADING},
      {"trailing the rival", SIX, row(3, 1, 6, 3, 0, 0), row(5, 2, 2, 1, 0, 2), row(7, 0, 8, 3, 0, 0), 3, 10, 0, 0,
       false, STAKES_TRAILING},
      {"decided", SIX, row(3, 0, 10, 4, 0, 0), row(5, 2, 2, 1, 0, 3), row(7, 1, 6, 3, 0, 1), 10, 3, 0, 0, true,
       STAKES_DECIDED},
      {"out of reach", SIX, row(3, 2, 0, 0, 0, 4), row(5, 3, 2, 1, 0, 3), row(7, 0, 8, 4, 0, 0), 3, 10, 0, 0, true,
       STAKES_OUT_OF_REACH},
      {"level with the rival: nothing to tell", SIX, row(3, 1, 6, 3, 0, 0), row(5, 2, 2, 1, 0, 2),
       row(7, 0, 7, 3, 1, 0), 10, 10, 0, 0, false, STAKES_NOTHING},
      {"rival is the opponent", SIX, row(3, 1, 6, 3, 0, 0), row(5, 0, 6, 3, 0, 0), row(7, 2, 0, 0, 0, 3), 10, 3, 0,
       0, false, STAKES_LEADING},
      {"try and losing bonus keep it open", TRI, row(1, 1, 8, 2, 0, 1), row(2, 2, 0, 0, 0, 3),
       row(4, 0, 10, 2, 1, 1), 20, 24, 4, 0, true, STAKES_NOTHING},
      {"losing bonus alone is not enough", TRI, row(1, 1, 8, 2, 0, 1), row(2, 2, 0, 0, 0, 3),
       row(4, 0, 10, 2, 1, 1), 20, 24, 3, 0, true, STAKES_OUT_OF_REACH},
      {"a seven-point defeat without tries earns nothing", TRI, row(1, 1, 9, 2, 0, 1), row(2, 2, 0, 0, 0, 3),
       row(4, 0, 10, 2, 1, 1), 17, 24, 0, 0, true, STAKES_OUT_OF_REACH},
  };
  for (const LEAGUE_CASE& c : cases) {
    set_league(c);
    // Side 0 is the home side, where set_league puts the own team.
    EXPECT_EQ(competition_stakes(0, c.full_time), c.expected) << c.name;
  }
}

TEST_F(CompetitionsTest, StakesAreNothingWithoutATableOrAnEntry) {
  set_result(game_state.current_match, 3, 1, 10, 3);
  for (int mode : {GAME_MODE_FRIENDLY, GAME_MODE_WORLD_CUP_KNOCKOUTS, GAME_MODE_DEMO, 0, 42}) {
    game_state.game_mode = mode;
    EXPECT_EQ(competition_stakes(0, false), STAKES_NOTHING) << mode;
    EXPECT_EQ(competition_stakes(1, true), STAKES_NOTHING) << mode;
  }
  // Six Nations with neither team in the table; with only the home team; a side out of range.
  game_state.game_mode = GAME_MODE_SIX_NATIONS;
  EXPECT_EQ(competition_stakes(0, false), STAKES_NOTHING);
  // The home team's entry alone is not enough for a verdict while its opponent is missing from the
  // table.
  game_state.six_nations.standings[0] = row(3, 0, 8, 4, 0, 0);
  EXPECT_EQ(competition_stakes(0, true), STAKES_NOTHING);
  EXPECT_EQ(competition_stakes(1, true), STAKES_NOTHING);
  // Only 0 and 1 are sides; other values must give nothing instead of reaching outside the match
  // record.
  EXPECT_EQ(competition_stakes(2, true), STAKES_NOTHING);
  EXPECT_EQ(competition_stakes(-1, true), STAKES_NOTHING);
}

class WorldCupStakesTest : public CompetitionsTest {
 protected:
  // Pool C: entrants 8-11 are teams 3 (own, home), 1 (opponent), 7 and 9.
  void set_pool(int own_score, int opp_score, int opp_points, int opp_lost) {
    const int teams[] = {3, 1, 7, 9};
    // The match record holds team numbers and the pool rows entrant numbers, so the stakes can
    // only be found by going through this table.
    for (int i = 0; i < 4; ++i) game_state.world_cup_entrants[8 + i] = teams[i];
    game_state.game_mode = GAME_MODE_WORLD_CUP_POOLS;
    STANDINGS_ENTRY* pool = game_state.world_cup_pools[2].standings;
    // The own team has two games behind it and 6 points. The two teams not in this match have 5
    // and 4 points and one game left, worth 3 for a win.
    pool[0] = row(8, 0, 6, 2, 0, 0);
    pool[1] = row(9, 3, opp_points, 0, 0, opp_lost);
    pool[2] = row(10, 1, 5, 1, 1, 0);
    pool[3] = row(11, 2, 4, 1, 0, 1);
    set_result(game_state.current_match, 3, 1, own_score, opp_score);
  }
};

TEST_F(WorldCupStakesTest, RivalIsTheTeamThatCanReachTheSecondBestTotal) {
  // Winning makes 6 + 3 = 9. The best the others can reach is 5 + 3 = 8, so the place is decided,
  // at full time or before.
  set_pool(20, 3, 2, 2);
  EXPECT_EQ(competition_stakes(0, true), STAKES_DECIDED);
  EXPECT_EQ(competition_stakes(0, false), STAKES_DECIDED);
  // Trailing at full time the own team ties for second with team 9, the lower placed of the two.
  set_pool(3, 20, 2, 2);
  // Losing still brings 1, for 7 in total. That is ahead of team 9's present 4 but not beyond the
  // 4 + 3 = 7 it can reach, so the verdict is leading and not decided.
  EXPECT_EQ(competition_stakes(0, true), STAKES_LEADING);
}

TEST_F(WorldCupStakesTest, APoolWithoutPlacedRowsGivesNoRival) {
  set_pool(20, 3, 2, 2);
  // No place in the pool has the number 200, so the search for a rival comes back empty and there
  // is no verdict.
  for (int i = 1; i < 4; ++i) game_state.world_cup_pools[2].standings[i].position = 200;
  EXPECT_EQ(competition_stakes(0, true), STAKES_NOTHING);
  game_state.world_cup_pools[2].standings[0].team = 99;  // an entrant number outside the table
  EXPECT_EQ(competition_stakes(0, true), STAKES_NOTHING);
}

// won, drawn and lost are the own team's record before this match. next_match counts from 0, so 2
// is the third and last match of the series.
struct SERIES_CASE {
  const char* name;
  int won, drawn, lost, next_match;
  int own_score, opp_score;
  bool full_time;
  int expected;
};

TEST_F(CompetitionsTest, BledisloeStakesFollowTheSeriesSoFar) {
  // The record does not have to add up to next_match: "level after a draw" has one game behind it
  // in the third match. That lets a case show what a single column does. With a win and a defeat
  // behind it, a trailing team is STAKES_TRAILING; with the win alone it gets STAKES_NOTHING. An
  // earlier draw together with a defeat puts it out of reach.
  const SERIES_CASE cases[] = {
      {"first match is always too early", 0, 0, 0, 0, 10, 3, true, STAKES_TOO_EARLY},
      {"second match too early before full time", 1, 0, 0, 1, 10, 3, false, STAKES_TOO_EARLY},
      {"two wins at full time", 1, 0, 0, 1, 10, 3, true, STAKES_DECIDED},
      {"level after a draw", 0, 1, 0, 2, 10, 10, false, STAKES_TRAILING},
      {"level after a win", 1, 0, 1, 2, 10, 10, false, STAKES_LEADING},
      {"level after a defeat", 0, 0, 1, 2, 10, 10, false, STAKES_NOTHING},
      {"trailing after a draw", 0, 1, 1, 2, 3, 10, false, STAKES_OUT_OF_REACH},
      {"trailing after a defeat", 1, 0, 1, 2, 3, 10, false, STAKES_TRAILING},
      {"trailing after a win", 1, 0, 0, 2, 3, 10, false, STAKES_NOTHING},
      {"leading after a win", 1, 0, 1, 2, 10, 3, false, STAKES_DECIDED},
      {"leading after a defeat", 0, 0, 2, 2, 10, 3, false, STAKES_LEADING},
  };
  for (const SERIES_CASE& c : cases) {
    game_state = GAME_STATE{};
    game_state.game_mode = GAME_MODE_BLEDISLOE;
    game_state.bledisloe.next_match = static_cast<uint8_t>(c.next_match);
    game_state.bledisloe.standings[0] = row(1, 0, 0, c.won, c.drawn, c.lost);
    game_state.bledisloe.standings[1] = row(2, 1, 0, 0, 0, 0);
    set_result(game_state.current_match, 1, 2, c.own_score, c.opp_score);
    EXPECT_EQ(competition_stakes(0, c.full_time), c.expected) << c.name;
  }
}

TEST_F(CompetitionsTest, TrophyStakesAtFullTimeFollowTheWinner) {
  game_state.game_mode = GAME_MODE_BLEDISLOE;
  game_state.bledisloe.next_match = 2;
  game_state.bledisloe.standings[0] = row(1, 0, 0, 1, 0, 1);
  game_state.bledisloe.standings[1] = row(2, 1, 0, 1, 0, 1);
  set_result(game_state.bledisloe.fixtures[0], 1, 2, 30, 3);
  set_result(game_state.bledisloe.fixtures[1], 2, 1, 30, 3);
  // The third fixture repeats the score of the current match. Team 2 has then won two of the
  // three, so side 0, team 1, is out of reach and side 1 has the cup.
  set_result(game_state.bledisloe.fixtures[2], 1, 2, 3, 30);
  set_result(game_state.current_match, 1, 2, 3, 30);
  EXPECT_EQ(competition_stakes(0, true), STAKES_OUT_OF_REACH);
  EXPECT_EQ(competition_stakes(1, true), STAKES_DECIDED);

  game_state = GAME_STATE{};
  game_state.game_mode = GAME_MODE_CALCUTTA;
  // The first row is the holder, team 3, which is what settles a drawn match further down.
  game_state.calcutta.standings[0] = row(3, 0, 0, 0, 0, 0);
  game_state.calcutta.standings[1] = row(4, 1, 0, 0, 0, 0);
  set_result(game_state.current_match, 3, 4, 10, 10);
  set_result(game_state.calcutta.fixtures[0], 3, 4, 10, 10);
  // Before full time a level score shows both sides as leading; the holder's advantage counts only
  // at the end.
  EXPECT_EQ(competition_stakes(0, false), STAKES_LEADING);
  EXPECT_EQ(competition_stakes(1, false), STAKES_LEADING);
  // A drawn match leaves the cup with the holder.
  EXPECT_EQ(competition_stakes(0, true), STAKES_DECIDED);
  EXPECT_EQ(competition_stakes(1, true), STAKES_OUT_OF_REACH);
  // The fixture still says 10-10, so the verdicts before full time must come from the current
  // match.
  set_result(game_state.current_match, 3, 4, 3, 10);
  EXPECT_EQ(competition_stakes(0, false), STAKES_TRAILING);
  EXPECT_EQ(competition_stakes(1, false), STAKES_LEADING);
}

class TrophyWinnerTest : public CompetitionsTest {
 protected:
  // Australia (1) against New Zealand (2): one win each and a draw; New Zealand ahead on bonus
  // points unless Australia scores four tries in the second match.
  void set_current_series(int australia_tries_in_second) {
    // Australia takes 4 and New Zealand 1 for losing by four. The second match gives New Zealand
    // 4, and the draw gives 2 each. That makes 6 against 7, or 7 each when Australia's four tries
    // in the second match earn a point.
    set_result(game_state.bledisloe.fixtures[0], 1, 2, 24, 20);
    set_result(game_state.bledisloe.fixtures[1], 2, 1, 30, 10, 0, australia_tries_in_second);
    set_result(game_state.bledisloe.fixtures[2], 1, 2, 15, 15);
    // The first row names the holder, New Zealand.
    game_state.bledisloe.standings[0] = row(2, 0, 0, 0, 0, 0);
  }
  RESULT_SUMMARY stored_match(int home, int away, int home_score, int away_score) {
    RESULT_SUMMARY s = summary(home_score, away_score, 0, 0);
    s.home_team = home;
    s.away_team = away;
    return s;
  }
};

TEST_F(TrophyWinnerTest, ADrawnSeriesIsDecidedOnBonusPoints) {
  set_current_series(0);
  EXPECT_EQ(find_bledisloe_cup_winner(false, CURRENT_TOURNAMENT), 2);
  // 255 asks about the series in progress as well.
  EXPECT_EQ(find_bledisloe_cup_winner(false, 255), 2);
}

TEST_F(TrophyWinnerTest, LevelTotalsFallBackToTheLatestDecidedSeriesThenTheHolder) {
  set_current_series(4);
  // The first argument says whether the holder may be the answer: without it a level series has no
  // winner, with it the cup stays with team 2.
  EXPECT_EQ(find_bledisloe_cup_winner(false, CURRENT_TOURNAMENT), -1);
  EXPECT_EQ(find_bledisloe_cup_winner(true, CURRENT_TOURNAMENT), 2);

  // Newest first: a drawn series, then one Australia won.
  const RESULT_SUMMARY stored[6] = {stored_match(1, 2, 10, 10), stored_match(2, 1, 10, 10), stored_match(1, 2, 10, 10),
                                    stored_match(1, 2, 30, 3),  stored_match(2, 1, 3, 30),  stored_match(1, 2, 30, 3)};
  game_state.bledisloe.stored_results = stored;
  game_state.bledisloe.stored_count = 2;
  // The level current series passes over the drawn tournament 0 and takes its answer from
  // tournament 1.
  EXPECT_EQ(find_bledisloe_cup_winner(false, CURRENT_TOURNAMENT), 1);
  // Asking for the drawn tournament 0 also moves on to the older one, not back to the newer
  // series.
  EXPECT_EQ(find_bledisloe_cup_winner(false, 0), 1);
  EXPECT_EQ(find_bledisloe_cup_winner(false, 1), 1);
  // Tournaments that are not stored decide nothing.
  EXPECT_EQ(find_bledisloe_cup_winner(false, 2), -1);
  // A number outside the stored range, even a negative one, leads to the holder without reading
  // the results.
  EXPECT_EQ(find_bledisloe_cup_winner(true, 200), 2);
  EXPECT_EQ(find_bledisloe_cup_winner(true, -7), 2);
  // A count without its results reads nothing.
  game_state.bledisloe.stored_results = nullptr;
  // stored_count is still 2 here, so the pointer has to be checked as well as the count.
  EXPECT_EQ(find_bledisloe_cup_winner(true, 0), 2);
  EXPECT_EQ(find_bledisloe_cup_winner(true, CURRENT_TOURNAMENT), 2);
}

TEST_F(TrophyWinnerTest, CalcuttaCupIsOneMatchPerTournament) {
  game_state.calcutta.standings[0] = row(4, 0, 0, 0, 0, 0);
  set_result(game_state.calcutta.fixtures[0], 3, 4, 13, 13);
  EXPECT_EQ(find_calcutta_cup_winner(false, CURRENT_TOURNAMENT), -1);
  EXPECT_EQ(find_calcutta_cup_winner(true, CURRENT_TOURNAMENT), 4);
  // One result per tournament, newest first: a draw, then a 16-6 away win for team 3.
  const RESULT_SUMMARY stored[2] = {stored_match(4, 3, 9, 9), stored_match(4, 3, 6, 16)};
  game_state.calcutta.stored_results = stored;
  game_state.calcutta.stored_count = 2;
  // The current match and the newest stored one are both drawn, so the older win decides, ahead of
  // the holder, team 4.
  EXPECT_EQ(find_calcutta_cup_winner(true, CURRENT_TOURNAMENT), 3);
  set_result(game_state.calcutta.fixtures[0], 3, 4, 13, 20);
  // Once the current match has a winner, the stored results no longer matter.
  EXPECT_EQ(find_calcutta_cup_winner(false, 255), 4);
}

TEST_F(CompetitionsTest, DayCountsOfEachMode) {
  // Fixtures that are not filled in keep day 0, so day 2 counts only those set below.
  game_state.competition_day = 2;
  // World Cup: pool A has two fixtures on day 2 and has moved past it; pool B has two and is
  // on it; pool C has one and every fixture played; pool D's next index is outside its fixtures.
  game_state.world_cup_pools[0].fixtures[2].fixture_day() = 2;
  game_state.world_cup_pools[0].fixtures[3].fixture_day() = 2;
  game_state.world_cup_pools[0].next_fixture = 4;
  game_state.world_cup_pools[1].fixtures[2].fixture_day() = 2;
  game_state.world_cup_pools[1].fixtures[3].fixture_day() = 2;
  game_state.world_cup_pools[1].next_fixture = 3;
  game_state.world_cup_pools[2].fixtures[5].fixture_day() = 2;
  game_state.world_cup_pools[2].next_fixture = 6;
  game_state.world_cup_pools[3].fixtures[0].fixture_day() = 2;
  game_state.world_cup_pools[3].next_fixture = -40;
  // These belong to day 7 and must stay out of both counts.
  for (int i = 0; i < 5; ++i) game_state.world_cup_pools[4].fixtures[i].fixture_day() = 7;
  // Six Nations: three on day 2, one of them played; Tri Nations: an index past its fixtures.
  for (int i : {3, 4, 5}) game_state.six_nations.fixtures[i].fixture_day() = 2;
  game_state.six_nations.next_fixture = 4;
  for (int i : {0, 5}) game_state.tri_nations.fixtures[i].fixture_day() = 2;
  game_state.tri_nations.next_fixture = 250;
  game_state.bledisloe.next_match = 1;
  struct CASE {
    int mode, fixtures, played;
  };
  // A fixture of the day counts as played when its index is below next_fixture. The pools have 2 +
  // 2 + 1 + 1 = 6 fixtures and 2 + 1 + 1 + 0 = 4 played; the index of -40 counts as none played
  // and the 250 of Tri Nations as both. The cups have one fixture a day, and their played count is
  // next_match + 1: 2 for Bledisloe and 1 for Calcutta.
  const CASE cases[] = {
      {GAME_MODE_FRIENDLY, 1, 1},     {GAME_MODE_WORLD_CUP_KNOCKOUTS, 1, 1}, {GAME_MODE_WORLD_CUP_POOLS, 6, 4},
      {GAME_MODE_SIX_NATIONS, 3, 1},  {GAME_MODE_TRI_NATIONS, 2, 2},        {GAME_MODE_BLEDISLOE, 1, 2},
      {GAME_MODE_CALCUTTA, 1, 1},     {GAME_MODE_DEMO, 0, 0},               {GAME_MODE_TRAINING, 0, 0},
  };
  for (const CASE& c : cases) {
    game_state.game_mode = c.mode;
    EXPECT_EQ(competition_day_fixture_count(), c.fixtures) << c.mode;
    EXPECT_EQ(competition_day_played_count(), c.played) << c.mode;
  }
  // A day outside the calendar has nothing on it.
  game_state.competition_day = -1000;
  game_state.game_mode = GAME_MODE_SIX_NATIONS;
  EXPECT_EQ(competition_day_fixture_count(), 0);
  EXPECT_EQ(competition_day_played_count(), 0);
}

TEST_F(CompetitionsTest, CompareDescendingSortsLargestFirstWithoutOverflow) {
  // Subtracting INT_MAX from INT_MIN would overflow and could turn the order round, so both
  // extremes are in the list. The two 9s check that equal values are accepted.
  int32_t values[] = {3, INT_MIN, 9, INT_MAX, -4, 9};
  std::qsort(values, 6, sizeof(values[0]), compare_descending);
  const int32_t expected[] = {INT_MAX, 9, 9, 3, -4, INT_MIN};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
}

}  // namespace
