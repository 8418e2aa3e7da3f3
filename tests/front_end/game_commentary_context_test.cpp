// The commentary's view of the game from the front end: the game state's mode, round, fixture and
// options, and the competition queries over its tables, as the rules read them.
#include "front_end/game_commentary_context.h"

#include <gtest/gtest.h>

#include "audio/commentary_context.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rules.h"
#include "front_end/competitions.h"
#include "front_end/game_settings.h"
#include "match_model/team.h"

namespace {

// Fields without a parameter stay zero from the value initialisation. The position is narrowed to
// a byte, so it has to fit 0 to 255.
STANDINGS_ENTRY row(int team, int position, int points, int won, int lost) {
  STANDINGS_ENTRY entry{};
  entry.team = team;
  entry.position = static_cast<uint8_t>(position);
  entry.points = points;
  entry.won = won;
  entry.lost = lost;
  return entry;
}

class GameCommentaryContext : public testing::Test {
 protected:
  // The context is installed over a blank game state, before a test writes its values. The tests
  // then see those values through it, so it reads the game state when called and keeps no copy
  // from installation.
  void SetUp() override {
    game_state = GAME_STATE{};
    install_game_commentary_context();
  }
  // These are globals that outlive the test. The controller count and the match review lie outside
  // the game state, so clearing that alone would leave England's human side and lead to the next
  // test.
  void TearDown() override {
    install_commentary_context(nullptr);
    game_state = GAME_STATE{};
    teams[0].controller_count = 0;
    match_review.reset();
  }
};

TEST_F(GameCommentaryContext, TheGameStateIsWhatTheCommentarySees) {
  game_state.game_mode = GAME_MODE_WORLD_CUP_KNOCKOUTS;
  game_state.knockout_round = 3;
  game_state.current_match.venue() = 14;
  game_state.current_match.kickoff_hour() = 15;
  game_state.options.weather = 2;
  game_state.options.wind = 4;
  const COMMENTARY_CONTEXT_SEAM& c = commentary_context();
  EXPECT_EQ(c.game_mode(), GAME_MODE_WORLD_CUP_KNOCKOUTS);
  EXPECT_EQ(c.knockout_round(), 3);
  EXPECT_EQ(c.venue(), 14);
  EXPECT_EQ(c.kickoff_hour(), 15);
  EXPECT_EQ(c.weather(), 2);
  EXPECT_EQ(c.wind(), 4);
  // Written after the reference was taken and read through it below, with no second install. Each
  // mode has its own counter, and a friendly, which has none, gives 0.
  game_state.tri_nations.next_fixture = 2;
  game_state.six_nations.next_fixture = 4;
  game_state.bledisloe.next_match = 1;
  game_state.calcutta.next_match = 1;
  EXPECT_EQ(c.next_fixture(GAME_MODE_TRI_NATIONS), 2);
  EXPECT_EQ(c.next_fixture(GAME_MODE_SIX_NATIONS), 4);
  EXPECT_EQ(c.next_fixture(GAME_MODE_BLEDISLOE), 1);
  EXPECT_EQ(c.next_fixture(GAME_MODE_CALCUTTA), 1);
  EXPECT_EQ(c.next_fixture(GAME_MODE_FRIENDLY), 0);
}

TEST_F(GameCommentaryContext, TheStakesComeFromTheCompetitionsTable) {
  // Six Nations: England lead the rival, Italy, and are playing France.
  game_state.game_mode = GAME_MODE_SIX_NATIONS;
  // Teams 30 to 35 fill the table first, so the rows not overwritten below (33, 34 and 35) hold no
  // real contender and no stray team 0.
  for (int i = 0; i < 6; ++i) game_state.six_nations.standings[i] = row(30 + i, i, 0, 0, 0);
  // The row index is not the rank: France sit in row 1 with position 2, Italy in row 2 with
  // position 1. England and Italy are level on 6 points and 3 wins, so only the position separates
  // them.
  game_state.six_nations.standings[0] = row(3, 0, 6, 3, 0);
  game_state.six_nations.standings[1] = row(5, 2, 2, 1, 2);
  game_state.six_nations.standings[2] = row(7, 1, 6, 3, 0);
  game_state.current_match.home_team() = 3;
  game_state.current_match.away_team() = 5;
  game_state.current_match.statistic(0, 5) = 10;
  game_state.current_match.statistic(1, 5) = 3;
  const COMMENTARY_CONTEXT_SEAM& c = commentary_context();
  // The fixed value comes first, since the comparison after it would also pass if both calls were
  // wrong in the same way.
  ASSERT_EQ(c.competition_stakes(0, false), STAKES_LEADING);
  EXPECT_EQ(c.competition_stakes(0, false), competition_stakes(0, false));
  EXPECT_EQ(c.competition_games_played(3), competition_games_played(3));
  // The rule says so when England, the one human side, lead the match.
  teams[0].controller_count = 1;
  // Side 0 is the home team, England here, and matches the side given a controller above.
  match_review.leader = 0;
  COMMENTARY_REQUEST r;
  commentary_rules().rule_competition_stakes(r);
  EXPECT_EQ(r.group(), 637);
  EXPECT_EQ(r.priority(), 103);
}

}  // namespace
