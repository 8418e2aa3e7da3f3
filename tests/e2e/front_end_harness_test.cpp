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
