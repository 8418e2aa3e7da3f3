// The coin toss over the menu, run in the test process with its draws forced by the seed: the
// call, the outcome, a person's or the computer's choice, Left, Right or the kick-off, and what the
// game state and the two decision lines say at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/coin_toss.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/string_table.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "shell_fixture.h"

namespace {

constexpr int HOME = 3;
constexpr int AWAY = 1;

std::string returns_every_500_ms(int from, int to) {
  std::string lines;
  for (int t = from; t <= to; t += 500) {
    lines += "coin_toss_screen+" + std::to_string(t) + " keyboard down return\n";
    lines += "coin_toss_screen+" + std::to_string(t + 100) + " keyboard up return\n";
  }
  return lines;
}

// The button stays down over two frames, so no frame sees it go down and up at once.
std::string click(int t, int x, int y) {
  return "coin_toss_screen+" + std::to_string(t) + " mouse cursor " + std::to_string(x) + " " + std::to_string(y) +
         "\ncoin_toss_screen+" + std::to_string(t + 100) + " mouse button 0 down\ncoin_toss_screen+" +
         std::to_string(t + 300) + " mouse button 0 up\n";
}

std::string elects(int team, const char* side) {
  return std::string(team_long_name(team)) + " elects to play " + side + " for the first half";
}
std::string kicks(int team) { return std::string(team_long_name(team)) + " is taking the kickoff"; }

class CoinToss : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    platform::headless_clock::set_present_step(100);
    platform::headless_input::declare_marks({"coin_toss_screen"});
    load_main_menu_icons();
  }
};

}  // namespace

TEST_F(CoinToss, TheDrawsAndTheChoicesDecideTheKickOffAndTheEnds) {
  struct CASE {
    const char* name;
    bool home_human, away_human;
    std::initializer_list<int> draws;  // in the toss's order: call (computer caller), outcome, choice, end
    std::string input;
    int call, outcome;
    int kick_off_team, side0;
    std::string line_1, line_2;
  };
  const CASE cases[] = {
      {"the caller wins and plays left", true, false, {0}, returns_every_500_ms(500, 6000), 0, 0, 1, 1,
       elects(HOME, "Left"), kicks(AWAY)},
      {"the caller wins and plays right", true, false, {0}, returns_every_500_ms(500, 4500) + click(4700, 400, 224) +
       returns_every_500_ms(5500, 6000), 0, 0, 1, 0, elects(HOME, "Right"), kicks(AWAY)},
      // The caller takes the kick-off; the computer's draw sends the away team left, so the home team
  // takes side 0.
      {"the caller wins and kicks off", true, false, {0, 0}, returns_every_500_ms(500, 4500) + click(4700, 320, 244) +
       returns_every_500_ms(5500, 6000), 0, 0, 0, 0, kicks(HOME), elects(AWAY, "Left")},
      // The computer wins the toss, draws the end first (even) and takes the right end.
      {"the caller loses and the computer chooses an end", true, false, {1, 0, 1}, returns_every_500_ms(500, 6000), 0, 1, 0,
       1, elects(AWAY, "Right"), kicks(HOME)},
      // The computer takes the kick-off (odd); the person chooses the end.
      {"the computer kicks off and the person plays left", true, false, {1, 1}, returns_every_500_ms(500, 6500), 0, 1, 1, 1,
       elects(HOME, "Left"), kicks(AWAY)},
      // Two computer teams: call tails, outcome heads, the winner kicks off, the loser draws right.
      {"two computer teams", false, false, {1, 0, 1, 1}, returns_every_500_ms(4500, 6000), 1, 0, 1, 0, kicks(AWAY),
       elects(HOME, "Right")},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    seed_drawing(c.draws);
    std::string error;
    ASSERT_TRUE(platform::headless_input::load_script_text(c.input, &error)) << error;
    run_coin_toss(HOME, AWAY, c.home_human, c.away_human, 0, true, true);
    platform::headless_input::clear_script();
    const COIN_TOSS_RECORD& toss = last_coin_toss();
    EXPECT_EQ(menu_result, 1);
    EXPECT_EQ(toss.state, TOSS_DECIDED);
    EXPECT_EQ(toss.call, c.call);
    EXPECT_EQ(toss.outcome, c.outcome);
    EXPECT_EQ(game_state.kick_off_team, c.kick_off_team);
    EXPECT_EQ(game_state.first_half_side0_team, c.side0);
    EXPECT_EQ(toss.decision_1, c.line_1);
    EXPECT_EQ(toss.decision_2, c.line_2);
    EXPECT_EQ(toss.coin_frames_shown, 9 * (20 - c.outcome));
    EXPECT_FALSE(is_icon_set_loaded(SET_COIN_TOSS));
  }
}

TEST_F(CoinToss, ACallOfTailsTurnsTheCoinButTheThrowStartsFromHeads) {
  // Tails called with Change Call, then the perform line clicked; the outcome is tails.
  seed_drawing({1});
  std::string error;
  const std::string input = click(200, 320, 294) + click(1000, 320, 324) + returns_every_500_ms(5000, 6500);
  ASSERT_TRUE(platform::headless_input::load_script_text(input, &error)) << error;
  run_coin_toss(HOME, AWAY, true, true, 0, true, true);
  platform::headless_input::clear_script();
  const COIN_TOSS_RECORD& toss = last_coin_toss();
  EXPECT_EQ(toss.call, 1);
  EXPECT_EQ(toss.outcome, 1);
  EXPECT_EQ(toss.coin_frames_shown, 171) << "19 half-turns from frame 0 to frame 9";
  EXPECT_EQ(std::string(toss.result_line), std::string("It's Tails ") + team_long_name(HOME) + " wins the toss");
  EXPECT_EQ(std::string(toss.caller_line), std::string(team_long_name(HOME)) + " calls Tails");
  EXPECT_EQ(toss.state, TOSS_DECIDED);
}
