// The game's own front-end screens under the screen harness, in a copy of the data tree: the audio
// screen left by Back still commits the moved slider, and the device records stay those the
// configuration file gave; on the set-play screen a mouse drag puts the selection into a slot.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace {

// Runs the harness on one screen in a fresh copy of the data tree, so that nothing a screen saves
// reaches the next test or the source data. The folder object has to outlive the run, since the
// command works inside it. The paths are quoted for the shell because they may contain spaces.
PROGRAM_RUN run_front_end_screen(const std::string& screen, const std::string& script) {
  const TEMP_FOLDER folder("tryzone_harness");
  copy_data_tree(folder.path());
  return run_program("TRYZONE_PLATFORM=headless \"" + std::string(TRYZONE_BIN_DIR) + "/menu_harness\" --front-end --data \"" +
                     folder.path().string() + "\" --screen " + screen + " --script \"" + std::string(TRYZONE_SOURCE_DIR) +
                     "/tests/e2e/front_end/" + script + "\" 2>&1");
}

}  // namespace

TEST(FrontEndHarness, TheAudioScreenLeftByBackCommitsTheMovedSliderAndKeepsTheDevices) {
  const PROGRAM_RUN run = run_front_end_screen("audio_config_screen", "audio_back.txt");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The level must differ between open and close, 108 against 120; otherwise the script's drag
  // never reached the slider and the commit would prove nothing.
  EXPECT_NE(run.output.find("audio_config open: live commentary 108"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("audio_config close result 2: live commentary 120"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("live devices are still the configuration file's"), std::string::npos) << run.output;
}

TEST(FrontEndHarness, TheSetPlayScreensSelectionDraggedOntoScrumSlotTwoReplacesIt) {
  const PROGRAM_RUN run = run_front_end_screen("dtc_config_screen", "dtc_drag.txt");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("dtc open: team 0 scrum 0, 4, 1, 3"), std::string::npos) << run.output;
  const size_t drop = run.output.find("dtc drop: scrum entry 2 = play ");
  ASSERT_NE(drop, std::string::npos) << run.output;
  // The play's number is taken from the output, so the test does not depend on which play the
  // script picks up. std::stoi stops at the first character that is no digit.
  const int play = std::stoi(run.output.substr(drop + std::string("dtc drop: scrum entry 2 = play ").size()));
  // Entries count from 0, so entry 2 is the 1 of "0, 4, 1, 3". Dropping play 7 there would have to
  // give "0, 4, 7, 3", with the other three unchanged.
  EXPECT_NE(run.output.find("dtc close: team 0 scrum 0, 4, " + std::to_string(play) + ", 3"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("close dtc_config_screen result 2"), std::string::npos) << run.output;
}

TEST(FrontEndHarness, AScreenItDoesNotKnowOrNoTreeIsBadUse) {
  // The script is one that exists, which leaves the screen's name as the only thing to refuse.
  const PROGRAM_RUN unknown = run_front_end_screen("no_such_screen", "audio_back.txt");
  EXPECT_EQ(unknown.exit_code, 1) << unknown.output;
  EXPECT_NE(unknown.output.find("no front-end screen named no_such_screen"), std::string::npos) << unknown.output;
  // The command is written out here because run_front_end_screen always passes --data.
  const PROGRAM_RUN no_tree = run_program("TRYZONE_PLATFORM=headless \"" + std::string(TRYZONE_BIN_DIR) +
                                          "/menu_harness\" --front-end --screen audio_config_screen --script /dev/null 2>&1");
  EXPECT_EQ(no_tree.exit_code, 1) << no_tree.output;
  EXPECT_NE(no_tree.output.find("--data DIR"), std::string::npos) << no_tree.output;
}

// After a friendly the post-match screen is the statistics display over the current match, with no
// results list (one fixture on the day), no trophy line and no Save Game; a fixture the friendly
// has no table for is bad use.
TEST(FrontEndHarness, ThePostMatchScreenOverTheCurrentFriendlyHasNoResultsList) {
  const TEMP_FOLDER folder("tryzone_harness");
  copy_data_tree(folder.path());
  const std::string harness = "TRYZONE_PLATFORM=headless \"" + std::string(TRYZONE_BIN_DIR) + "/menu_harness\" --front-end --data \"" +
                              folder.path().string() + "\" --screen post_match_screen --script \"" +
                              std::string(TRYZONE_SOURCE_DIR) + "/tests/e2e/front_end/post_match_escape.txt\"";
  const PROGRAM_RUN run = run_program(harness + " --fixture current 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("post_match fixture -1 -1 teams 3 1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("post_match teams 3 1 score 0 0\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("post_match open results 0 highlighted 0 save 0 tournaments 0"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("post_match result "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("close post_match_screen result 2"), std::string::npos) << run.output;
  const PROGRAM_RUN bad = run_program(harness + " --fixture 2 2>&1");
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  EXPECT_NE(bad.output.find("no fixture 2 in game mode 4"), std::string::npos) << bad.output;
}

// Team selection opened on team 3: seventeen clicks of the next-team arrow visit teams 4 to 19 and
// then 0, each from its first player; the player arrow's left one then shows the squad's last.
TEST(FrontEndHarness, TeamSelectionsNextTeamArrowVisitsTheTeamsInOrderAndWraps) {
  const TEMP_FOLDER folder("tryzone_harness");
  copy_data_tree(folder.path());
  const PROGRAM_RUN run = run_program("TRYZONE_PLATFORM=headless \"" + std::string(TRYZONE_BIN_DIR) +
                                      "/menu_harness\" --front-end --data \"" + folder.path().string() +
                                      "\" --screen team_selection_screen --team 3 --script \"" +
                                      std::string(TRYZONE_SOURCE_DIR) + "/tests/e2e/front_end/team_selection_next.txt\" 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  size_t at = run.output.find("team_selection team 3 player 0");
  ASSERT_NE(at, std::string::npos) << run.output;
  for (int team : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0}) {
    at = run.output.find("team_selection team " + std::to_string(team) + " player 0", at);
    ASSERT_NE(at, std::string::npos) << team << "\n" << run.output;
  }
  EXPECT_NE(run.output.find("team_selection team 0 player ", at + 1), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("close team_selection_screen result 2"), std::string::npos) << run.output;
}

// The team-from-squad screen on team 3: the two wings picked and swapped with the swap button
// exchange their slots at once, and OK writes the squad back to england.dat, which the team file
// tool still verifies, with the wings the other way round.
TEST(FrontEndHarness, TeamFromSquadSwapsTheWingsAndRewritesTheTeamFile) {
  const TEMP_FOLDER folder("tryzone_harness");
  copy_data_tree(folder.path());
  const std::string file = (folder.path() / "data" / "user_teams" / "england.dat").string();
  const std::string teamfile = "\"" + std::string(TRYZONE_BIN_DIR) + "/teamfile\"";
  const PROGRAM_RUN before = run_program(teamfile + " dump \"" + file + "\" 2>&1");
  const PROGRAM_RUN run = run_program("TRYZONE_PLATFORM=headless \"" + std::string(TRYZONE_BIN_DIR) +
                                      "/menu_harness\" --front-end --data \"" + folder.path().string() +
                                      "\" --screen team_from_squad_screen --team 3 --script \"" +
                                      std::string(TRYZONE_SOURCE_DIR) + "/tests/e2e/front_end/team_from_squad_wings.txt\" 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const size_t accepted = run.output.find("squad drop 10 onto 13: accepted, 10 ");
  ASSERT_NE(accepted, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("squad team 3 saved", accepted), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("close team_from_squad_screen result 1"), std::string::npos) << run.output;
  const PROGRAM_RUN verify = run_program(teamfile + " verify \"" + file + "\" 2>&1");
  EXPECT_EQ(verify.exit_code, 0) << verify.output;
  const PROGRAM_RUN after = run_program(teamfile + " dump \"" + file + "\" 2>&1");
  EXPECT_NE(before.output, after.output) << "the file was rewritten with the swap";
  // The names the trace gives the two slots after the swap.
  const std::string line = run.output.substr(accepted, run.output.find('\n', accepted) - accepted);
  const size_t first = line.find(", 10 ") + 5, second = line.find(", 13 ");
  ASSERT_NE(second, std::string::npos) << line;
  const std::string wing_10 = line.substr(first, second - first), wing_13 = line.substr(second + 5);
  EXPECT_NE(before.output.find(wing_10), std::string::npos) << wing_10;
  EXPECT_NE(before.output.find(wing_13), std::string::npos) << wing_13;
  EXPECT_NE(wing_10, wing_13);
}
