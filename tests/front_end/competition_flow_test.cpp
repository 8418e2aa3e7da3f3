/*
 * Checks the life of a competition: the draw, the person's first match, the recorded result, the
 * other matches of the day, the standings and the step to the next day. The functions under test
 * share the global game_state, so a test usually calls start_competition, writes a score into
 * current_match, calls record_competition_match and then reads the tables. A FIXTURE_PLACE names a
 * fixture by group and match: groups 0 to 4 are the World Cup pools, and 255 stands for the single
 * table of a league or trophy. Draws and simulated scores come from the game's random generator,
 * so its seed fixes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <utility>

#include "core/random.h"
#include "front_end/competition_flow.h"
#include "front_end/competitions.h"

namespace {

// Team numbers as they appear in a match's words[0] (home) and words[1] (away). Pool fixtures are
// the exception: they hold entrant numbers there.
constexpr int ENGLAND = 3, NEW_ZEALAND = 10, AUSTRALIA = 1, SCOTLAND = 12;

// Gives each test a blank game state and a known seed. The state is global, so without this a test
// would start inside the competition the previous one left behind.
class CompetitionFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    game_state = GAME_STATE{};
    competition_flow_reset();
    random_seed(1);
  }
  // Clears the same state again, so that tests of other suites in this process do not find a
  // half-played competition.
  void TearDown() override {
    game_state = GAME_STATE{};
    competition_flow_reset();
  }
};

// Side 0 is home and side 1 away; statistic 5 is the score and 6 the tries. The two are written
// independently, so a score here need not add up from its tries: 30 points with 4 tries is
// accepted.
void set_score(MATCH_RECORD& record, int home_score, int away_score, int home_tries, int away_tries) {
  record.statistic(0, 5) = home_score;
  record.statistic(1, 5) = away_score;
  record.statistic(0, 6) = home_tries;
  record.statistic(1, 6) = away_tries;
}

// The two sides in ascending order, so that a return match with home and away exchanged, 10
// against 3 after 3 against 10, gives the same key. The pair returned holds copies, not the
// references std::minmax yields.
std::pair<int, int> pairing(const MATCH_RECORD& fixture) {
  return std::minmax(fixture.words[0], fixture.words[1]);
}

TEST_F(CompetitionFlowTest, TheWorldCupDrawPutsEveryTeamInOnePoolAndTheOwnTeamOnTheFirstDay) {
  // 0 and 19 are the lowest and highest team numbers. 20 lies past the last team and stands for no
  // choice of a team of one's own.
  for (int own : {ENGLAND, 0, 19, 20}) {
    SCOPED_TRACE(own);
    start_competition(GAME_MODE_WORLD_CUP_POOLS, own);
    std::set<int> teams(game_state.world_cup_entrants, game_state.world_cup_entrants + WORLD_CUP_ENTRANT_COUNT);
    // Twenty distinct whole numbers with least 0 and greatest 19 can only be 0 to 19, so no team
    // is missing or drawn twice.
    EXPECT_EQ(teams.size(), 20u);
    EXPECT_EQ(*teams.begin(), 0);
    EXPECT_EQ(*teams.rbegin(), 19);
    std::map<int, int> per_day;
    for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools) {
      EXPECT_EQ(pool.next_fixture, 0);
      std::set<std::pair<int, int>> pairings;
      for (const MATCH_RECORD& fixture : pool.fixtures) {
        pairings.insert(pairing(fixture));
        // words[3] is the day of the fixture, counted from 0. The map gathers all the pools,
        // because the limit of four matches a day holds across them.
        ++per_day[fixture.words[3]];
      }
      // A round robin: every two of the four meet once.
      EXPECT_EQ(pairings.size(), 6u);
    }
    for (const auto& [day, count] : per_day) EXPECT_LE(count, 4) << "day " << day;
    const MATCH_RECORD& current = game_state.current_match;
    // With own at 20 the first entrant drawn takes the part of the person's team.
    const int expected = own == 20 ? game_state.world_cup_entrants[0] : own;
    EXPECT_TRUE(current.words[0] == expected || current.words[1] == expected);
    EXPECT_EQ(current.words[3], 0);
    EXPECT_EQ(game_state.competition_day, 0);
    // The queries see the draw: the own team has a row and nothing played.
    EXPECT_EQ(competition_games_played(expected), 0);
    EXPECT_EQ(competition_day_fixture_count(), 4);
    EXPECT_EQ(competition_day_played_count(), 0);
  }
}

TEST_F(CompetitionFlowTest, TheDrawComesFromTheGamesGeneratorSoTheSameSeedDrawsTheSame) {
  random_seed(7);
  start_competition(GAME_MODE_WORLD_CUP_POOLS, ENGLAND);
  // A copy by value, so the second draw, which writes over game_state, cannot change what it is
  // compared with.
  const GAME_STATE first = game_state;
  random_seed(7);
  start_competition(GAME_MODE_WORLD_CUP_POOLS, ENGLAND);
  EXPECT_TRUE(std::equal(std::begin(first.world_cup_entrants), std::end(first.world_cup_entrants),
                         game_state.world_cup_entrants));
  EXPECT_EQ(first.current_match.words[0], game_state.current_match.words[0]);
  EXPECT_EQ(first.current_match.words[1], game_state.current_match.words[1]);
}

TEST_F(CompetitionFlowTest, EachLeagueAndTrophyStartsWithTheOwnTeamsMatchOnItsFirstDay) {
  struct CASE {
    // An away of -1 leaves the opponent open, since the draw picks it. fixtures is the size of the
    // whole table and meetings how often two teams play each other: six teams meeting once make 6
    // * 5 / 2 = 15, three teams meeting twice make 3 * 2 = 6.
    int mode, own, home, away, fixtures, meetings;
  };
  const CASE cases[] = {
      {GAME_MODE_SIX_NATIONS, ENGLAND, ENGLAND, -1, 15, 1},
      {GAME_MODE_TRI_NATIONS, NEW_ZEALAND, NEW_ZEALAND, -1, 6, 2},
      // A team outside the Tri Nations plays as its first team.
      {GAME_MODE_TRI_NATIONS, ENGLAND, NEW_ZEALAND, -1, 6, 2},
      {GAME_MODE_BLEDISLOE, ENGLAND, NEW_ZEALAND, AUSTRALIA, 3, 3},
      {GAME_MODE_CALCUTTA, ENGLAND, ENGLAND, SCOTLAND, 1, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mode);
    start_competition(c.mode, c.own);
    const MATCH_RECORD& current = game_state.current_match;
    EXPECT_EQ(current.words[0], c.home);
    if (c.away >= 0) {
      EXPECT_EQ(current.words[1], c.away);
    }
    EXPECT_EQ(current.words[3], 0);
    EXPECT_NE(current.words[0], current.words[1]);
    std::map<std::pair<int, int>, int> meetings;
    for (int m = 0; m < c.fixtures; ++m) {
      const MATCH_RECORD* fixture = competition_fixture({255, m});
      ASSERT_NE(fixture, nullptr);
      ++meetings[pairing(*fixture)];
    }
    // The first index past the table gives a null pointer, which together with the loop above pins
    // the exact number of fixtures.
    EXPECT_EQ(competition_fixture({255, c.fixtures}), nullptr);
    for (const auto& [pair, count] : meetings) EXPECT_EQ(count, c.meetings);
    EXPECT_EQ(competition_games_played(c.home), 0);
    EXPECT_TRUE(team_in_competition(c.home));
  }
}

// The post-match screen lists the day by kick-off (the pools) or fixture order (the leagues) and
// highlights the last entry as the match just played.
TEST_F(CompetitionFlowTest, ThePersonsMatchIsTheLastOfItsDay) {
  for (int mode : {GAME_MODE_WORLD_CUP_POOLS, GAME_MODE_SIX_NATIONS, GAME_MODE_TRI_NATIONS}) {
    SCOPED_TRACE(mode);
    start_competition(mode, ENGLAND);
    const FIXTURE_PLACE place = current_fixture_place();
    // words[4] is the kick-off hour, which orders the matches within a day.
    const int hour = game_state.current_match.words[4];
    const std::vector<int> groups = mode == GAME_MODE_WORLD_CUP_POOLS ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{255};
    for (int group : groups) {
      // 15 is the longest table, that of the Six Nations. Shorter tables return null for the
      // remaining indices, and the loop skips those.
      for (int m = 0; m < 15; ++m) {
        const MATCH_RECORD* fixture = competition_fixture({group, m});
        // The null test has to come first, as the next one reads through the pointer. Fixtures of
        // later days and the person's own match are left out of the comparison.
        if (fixture == nullptr || fixture->words[3] != 0 || (group == place.group && m == place.match)) continue;
        EXPECT_LT(fixture->words[4], hour) << group << "." << m;
        // The leagues are listed in fixture order, so there the person's match also needs the
        // highest index of the day. The pools go by hour alone.
        if (mode != GAME_MODE_WORLD_CUP_POOLS) {
          EXPECT_LT(m, place.match);
        }
      }
    }
  }
}

TEST_F(CompetitionFlowTest, APoolFixtureNamesEntrantsAndTheMatchPlaysTheirTeams) {
  start_competition(GAME_MODE_WORLD_CUP_POOLS, ENGLAND);
  const FIXTURE_PLACE place = current_fixture_place();
  const MATCH_RECORD& fixture = game_state.world_cup_pools[place.group].fixtures[place.match];
  // Taken as copies before the match is copied back, because fixture is a reference into the table
  // that copy_fixture_back writes to.
  const int home_entrant = fixture.words[0], away_entrant = fixture.words[1];
  // Pool g owns the entrants 4g to 4g + 3, so pool 2 has 8 to 11. An entrant number is an index
  // into world_cup_entrants, which gives the team.
  ASSERT_GE(home_entrant, 4 * place.group);
  ASSERT_LT(away_entrant, 4 * place.group + 4);
  EXPECT_EQ(game_state.current_match.words[0], game_state.world_cup_entrants[home_entrant]);
  EXPECT_EQ(game_state.current_match.words[1], game_state.world_cup_entrants[away_entrant]);
  set_score(game_state.current_match, 12, 6, 0, 0);
  ASSERT_TRUE(copy_fixture_back(place));
  // The fixture must keep its entrant numbers while current_match holds team numbers. If the whole
  // record were copied back, later lookups would take a team for an entrant.
  EXPECT_EQ(fixture.words[0], home_entrant);
  EXPECT_EQ(fixture.words[1], away_entrant);
  EXPECT_EQ(fixture.words[5], 12);
}

TEST_F(CompetitionFlowTest, AFixtureIsCopiedInAndItsStatisticsComeBack) {
  start_competition(GAME_MODE_BLEDISLOE, ENGLAND);
  MATCH_RECORD& current = game_state.current_match;
  EXPECT_EQ(current.words[2], game_state.bledisloe.fixtures[0].words[2]);
  EXPECT_EQ(current.words[4], game_state.bledisloe.fixtures[0].words[4]);
  set_score(current, 24, 20, 3, 2);
  current.winner() = NEW_ZEALAND;
  ASSERT_TRUE(copy_fixture_back({255, 0}));
  EXPECT_EQ(game_state.bledisloe.fixtures[0].statistic(0, 5), 24);
  EXPECT_EQ(game_state.bledisloe.fixtures[0].winner(), NEW_ZEALAND);
  // The second fixture comes in whole, with nothing of the first match left.
  ASSERT_TRUE(copy_fixture_in({255, 1}));
  // The second match of the series has Australia at home, so the sides change over between the
  // first two fixtures.
  EXPECT_EQ(current.words[0], AUSTRALIA);
  EXPECT_EQ(current.statistic(0, 5), 0);
  // Places outside the tables change nothing.
  for (FIXTURE_PLACE place : {FIXTURE_PLACE{255, 3}, FIXTURE_PLACE{255, -1}, FIXTURE_PLACE{0, 0}, FIXTURE_PLACE{}}) {
    // The Bledisloe Cup has matches 0 to 2, so 3 and -1 fall just outside it, and group 0 is a
    // pool, which this mode does not have.
    EXPECT_FALSE(copy_fixture_in(place));
    EXPECT_FALSE(copy_fixture_back(place));
  }
  EXPECT_EQ(current.words[0], AUSTRALIA);
}

TEST_F(CompetitionFlowTest, AResultEarnsThePointsOfItsCompetition) {
  struct CASE {
    int mode, home_score, away_score, home_tries, away_tries, home_points, away_points;
  };
  // A win, draw and loss earn 3, 2 and 1 in the pools, and 2, 1 and 0 in the Six Nations. In the
  // Tri Nations a win earns 4; losing 20-24 with four tries earns 1 for the tries and 1 for the
  // narrow margin, while losing 17-24 with two tries earns nothing. The Bledisloe draw gives 2
  // plus the try bonus to both sides.
  const CASE cases[] = {
      {GAME_MODE_WORLD_CUP_POOLS, 20, 10, 4, 0, 3, 1},
      {GAME_MODE_WORLD_CUP_POOLS, 10, 10, 0, 0, 2, 2},
      {GAME_MODE_SIX_NATIONS, 3, 9, 0, 0, 0, 2},
      {GAME_MODE_SIX_NATIONS, 6, 6, 0, 0, 1, 1},
      // Try bonus and losing bonus.
      {GAME_MODE_TRI_NATIONS, 20, 24, 4, 2, 2, 4},
      {GAME_MODE_TRI_NATIONS, 17, 24, 2, 2, 0, 4},
      {GAME_MODE_BLEDISLOE, 10, 10, 4, 4, 3, 3},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.home_score << "-" << c.away_score);
    MATCH_RECORD fixture{};
    set_score(fixture, c.home_score, c.away_score, c.home_tries, c.away_tries);
    STANDINGS_ENTRY home{}, away{};
    add_result_to_standings(*find_competition_rules(c.mode), fixture, home, away);
    EXPECT_EQ(home.points, c.home_points);
    EXPECT_EQ(away.points, c.away_points);
    // One result adds to exactly one of the three counters, whatever the score.
    EXPECT_EQ(home.won + home.drawn + home.lost, 1);
    EXPECT_EQ(home.won, away.lost);
    EXPECT_EQ(home.free_words[POINTS_FOR_WORD], c.home_score);
    EXPECT_EQ(home.free_words[POINTS_AGAINST_WORD], c.away_score);
  }
}

TEST_F(CompetitionFlowTest, StandingsAreOrderedByPointsThenDifferenceThenPointsScored) {
  struct ROW {
    int points, scored, conceded, position;
  };
  struct CASE {
    const char* name;
    std::vector<ROW> rows;
  };
  // Each case ties on the earlier criteria to reach the next one. In "difference" all have 4
  // points and the differences are 10, 25 and 0, giving positions 1, 0 and 2. Complete ties keep
  // their row order.
  const CASE cases[] = {
      {"points", {{1, 50, 0, 2}, {5, 0, 50, 0}, {3, 10, 10, 1}}},
      {"difference", {{4, 20, 10, 1}, {4, 30, 5, 0}, {4, 0, 0, 2}}},
      {"scored", {{4, 10, 10, 1}, {4, 30, 30, 0}}},
      {"row order", {{2, 10, 10, 0}, {2, 10, 10, 1}, {2, 10, 10, 2}, {2, 10, 10, 3}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<STANDINGS_ENTRY> entries(c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      entries[i].team = static_cast<int>(i);
      // No row can end at 9, so a position that order_standings failed to write would show up.
      entries[i].position = 9;
      entries[i].points = c.rows[i].points;
      entries[i].free_words[POINTS_FOR_WORD] = c.rows[i].scored;
      entries[i].free_words[POINTS_AGAINST_WORD] = c.rows[i].conceded;
    }
    order_standings(entries.data(), static_cast<int>(entries.size()));
    // Rows stay where they are and only their position changes, so entry i still belongs to row i
    // of the case.
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(entries[i].position, c.rows[i].position) << i;
  }
}

TEST_F(CompetitionFlowTest, AfterTheWorldCupMatchTheDaysOtherFixturesArePlayedAndThePoolsMoveOn) {
  start_competition(GAME_MODE_WORLD_CUP_POOLS, ENGLAND);
  const FIXTURE_PLACE place = current_fixture_place();
  set_score(game_state.current_match, 30, 3, 4, 0);
  ASSERT_TRUE(record_competition_match());
  int moved = 0;
  for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools) {
    // A pool plays either no match on the first day or two, and next_fixture moves on by the
    // number played. Four matches that day therefore move two pools.
    EXPECT_TRUE(pool.next_fixture == 0 || pool.next_fixture == 2) << pool.next_fixture;
    if (pool.next_fixture == 0) continue;
    ++moved;
    int games = 0;
    for (const STANDINGS_ENTRY& row : pool.standings) games += row.won + row.drawn + row.lost;
    // Two matches, each counted once for both of its teams.
    EXPECT_EQ(games, 4);
    for (int f = 0; f < 2; ++f) {
      // The person's match is left out because its score was set by hand and does not add up from
      // tries and kicks as the simulated ones must.
      if (&pool == &game_state.world_cup_pools[place.group] && f == place.match) continue;
      MATCH_RECORD fixture = pool.fixtures[f];
      EXPECT_EQ(fixture.winner(), match_winner(fixture));
      EXPECT_EQ(fixture.statistic(0, 5), 5 * fixture.statistic(0, 6) + 2 * fixture.statistic(0, 7) +
                                             3 * fixture.statistic(0, 8) + 3 * fixture.statistic(0, 9));
    }
  }
  EXPECT_EQ(moved, 2);
  // The person's result is the one kept, and the day's results all count as played.
  WORLD_CUP_POOL& own_pool = game_state.world_cup_pools[place.group];
  EXPECT_EQ(own_pool.fixtures[place.match].statistic(0, 5), 30);
  EXPECT_EQ(competition_day_played_count(), competition_day_fixture_count());
  std::set<int> positions;
  for (const STANDINGS_ENTRY& row : own_pool.standings) positions.insert(row.position);
  EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
  const STANDINGS_ENTRY* winner = find_standings_entry(game_state.current_match.words[0]);
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->points, 3);
  EXPECT_EQ(competition_games_played(game_state.current_match.words[0]), 1);
}

TEST_F(CompetitionFlowTest, TheOtherResultsAreTheSameForTheSameSeed) {
  int scores[2][2] = {};
  for (auto& run : scores) {
    random_seed(3);
    start_competition(GAME_MODE_SIX_NATIONS, ENGLAND);
    ASSERT_TRUE(record_competition_match());
    // Six teams play three matches a day. The person's is the last of them, index 2, so fixtures 0
    // and 1 read below hold simulated results.
    EXPECT_EQ(game_state.six_nations.next_fixture, 3);
    run[0] = game_state.six_nations.fixtures[0].statistic(0, 5);
    run[1] = game_state.six_nations.fixtures[1].statistic(1, 5);
  }
  EXPECT_EQ(scores[0][0], scores[1][0]);
  EXPECT_EQ(scores[0][1], scores[1][1]);
}

TEST_F(CompetitionFlowTest, ATrophyMatchCountsBeforeTheScreenAndTheSeriesMovesOnAfterIt) {
  start_competition(GAME_MODE_BLEDISLOE, ENGLAND);
  set_score(game_state.current_match, 14, 21, 2, 3);
  ASSERT_TRUE(record_competition_match());
  BLEDISLOE_TABLE& cup = game_state.bledisloe;
  // Recording updates the standings but leaves next_match alone, so the post-match screen still
  // shows the match just played. end_competition_day makes the step.
  EXPECT_EQ(cup.next_match, 0);
  EXPECT_EQ(competition_day_played_count(), 1);
  EXPECT_EQ(cup.standings[1].team, AUSTRALIA);
  EXPECT_EQ(cup.standings[1].won, 1);
  EXPECT_EQ(cup.standings[1].points, 4);
  EXPECT_EQ(cup.standings[0].points, 0);
  // Row 1 leads the table although it comes second in the array; position, not row, gives the
  // rank.
  EXPECT_EQ(cup.standings[1].position, 0);
  // The series so far goes to the winner of its one match played.
  EXPECT_EQ(find_bledisloe_cup_winner(true, CURRENT_TOURNAMENT), AUSTRALIA);
  end_competition_day();
  EXPECT_EQ(cup.next_match, 1);
  EXPECT_EQ(game_state.competition_day, 1);
  EXPECT_EQ(competition_games_played(NEW_ZEALAND), 1);
  // Nothing more is recorded once the day is over.
  EXPECT_FALSE(record_competition_match());
  // With no newly recorded match, ending the day again must not skip a fixture.
  end_competition_day();
  EXPECT_EQ(cup.next_match, 1);
}

TEST_F(CompetitionFlowTest, TheCalcuttaCupIsWonInItsOneMatch) {
  start_competition(GAME_MODE_CALCUTTA, ENGLAND);
  set_score(game_state.current_match, 9, 13, 0, 1);
  ASSERT_TRUE(record_competition_match());
  EXPECT_EQ(competition_day_played_count(), 1);
  EXPECT_EQ(find_calcutta_cup_winner(true, CURRENT_TOURNAMENT), SCOTLAND);
}

TEST_F(CompetitionFlowTest, AFriendlyRecordsNothing) {
  // Set directly, as a friendly has no draw or table for start_competition to prepare.
  game_state.game_mode = GAME_MODE_FRIENDLY;
  EXPECT_FALSE(record_competition_match());
}

TEST_F(CompetitionFlowTest, TheModeButtonStepsThroughTheCompetitionsAndBack) {
  int mode = GAME_MODE_FRIENDLY;
  std::vector<int> seen;
  // Five competitions and the return to the friendly make six steps.
  for (int i = 0; i < 6; ++i) {
    mode = next_offered_game_mode(mode);
    seen.push_back(mode);
    EXPECT_STRNE(game_mode_name(mode), "");
  }
  EXPECT_EQ(seen, (std::vector<int>{GAME_MODE_WORLD_CUP_POOLS, GAME_MODE_SIX_NATIONS, GAME_MODE_TRI_NATIONS,
                                     GAME_MODE_BLEDISLOE, GAME_MODE_CALCUTTA, GAME_MODE_FRIENDLY}));
  // A mode outside the cycle leads to its beginning, the friendly.
  EXPECT_EQ(next_offered_game_mode(GAME_MODE_TRAINING), GAME_MODE_FRIENDLY);
}

}  // namespace
