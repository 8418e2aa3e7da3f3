// The team screens in the game, end to end: a click on the home team's logo on the main menu opens
// team selection on that team; its arrows step to the next team and its players; Back returns to
// the main menu, which is then left as usual. Its OK opens the team-from-squad screen on the team
// shown, where the wings swapped are written back to the team's file as the front end is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <filesystem>

#include "game_run.h"
#include "menu_script.h"

namespace {

using SCRIPT = MENU_SCRIPT;

int index_of(const std::vector<std::string>& events, const std::string& text, int from = 0) {
  return event_index(events, text, from);
}

// A run of the script at 100 ms frames.
GAME_RUN_SETUP setup_of(const SCRIPT& script) {
  GAME_RUN_SETUP setup;
  setup.script = script.lines;
  setup.environment = {{"TRYZONE_FRAME_MS", "100"}};
  return setup;
}

}  // namespace

TEST(TeamScreens, TheHomeLogoOpensTeamSelectionOnItsTeamAndBackReturnsToTheMenu) {
  SCRIPT script;
  script.click("controller_selection_screen", 800, 138, 106)
      .click("team_selection_screen", 800, 233, 188)
      .click("team_selection_screen", 1600, 248, 223)
      .click("team_selection_screen", 2400, 512, 451)
      .leave("team_selection_screen", 6000);
  const GAME_RUN run = run_game(setup_of(script));
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  const int requested = index_of(events, "team selection requested team 3");
  const int open = index_of(events, "open team_selection_screen", requested);
  ASSERT_GE(requested, 0) << run.error_output;
  ASSERT_GT(open, requested);
  const int first = index_of(events, "team_selection team 3 player 0", open);
  const int next = index_of(events, "team_selection team 4 player 0", first);
  const int player = index_of(events, "team_selection team 4 player 1", next);
  const int closed = index_of(events, "close team_selection_screen result 2", player);
  const int menu = index_of(events, "open controller_selection_screen", closed);
  EXPECT_GT(first, open);
  EXPECT_GT(next, first);
  EXPECT_GT(player, next) << run.error_output;
  EXPECT_GT(closed, player);
  EXPECT_GT(menu, closed) << "back on the main menu";
  EXPECT_GE(index_of(events, "closing", menu), 0);
}

TEST(TeamScreens, TeamSelectionsOkOpensTheSquadWhoseSwappedWingsAreSavedOnTheWayOut) {
  SCRIPT script;
  script.click("controller_selection_screen", 800, 138, 106)
      .click("team_selection_screen", 800, 576, 451)
      .click("team_from_squad_screen", 800, 60, 267)
      .click("team_from_squad_screen", 1600, 60, 318)
      .click("team_from_squad_screen", 2400, 80, 392)
      .leave("team_from_squad_screen", 3400);
  GAME_RUN_SETUP setup = setup_of(script);
  int verify_exit = -1;
  bool rewritten = false;
  setup.change = [&](const std::filesystem::path& tree) {
    std::filesystem::last_write_time(tree / "data" / "user_teams" / "england.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  setup.inspect = [&](const std::filesystem::path& tree) {
    const std::filesystem::path file = tree / "data" / "user_teams" / "england.dat";
    rewritten = std::filesystem::last_write_time(file) > std::filesystem::file_time_type::clock::now() - std::chrono::minutes(30);
    verify_exit = std::system(("\"" + std::string(TRYZONE_BIN_DIR) + "/teamfile\" verify '" + file.string() + "' > /dev/null").c_str());
  };
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  const int open = index_of(events, "team_from_squad open team 3");
  const int swapped = index_of(events, "squad drop 10 onto 13: accepted", open);
  const int saved = index_of(events, "squad team 3 saved", swapped);
  ASSERT_GE(open, 0) << run.error_output;
  EXPECT_GT(swapped, open) << run.error_output;
  EXPECT_GT(saved, swapped) << run.error_output;
  EXPECT_GE(index_of(events, "close team_from_squad_screen result 4", saved), 0) << "left by Escape and Yes";
  EXPECT_GE(index_of(events, "closing", saved), 0);
  EXPECT_TRUE(rewritten);
  EXPECT_EQ(verify_exit, 0);
}
