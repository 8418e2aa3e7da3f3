// The action lab run end to end on the built data tree: every scenario keeps its expectations, the
// jogger given fidgets keeps running, and a seed repeats its output.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "animation/anim_slot_list.h"
#include "support/program_run.h"

namespace {

// The redirect folds standard error into standard output, so the text searches in the tests see
// messages from either stream. The arguments are pasted in unquoted, so each word becomes its own
// argument and an empty string adds none.
PROGRAM_RUN run_lab(const std::string& arguments) {
  return run_program(std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + TRYZONE_DATA_DIR + " " + arguments +
                     " 2>&1");
}

// Each scenario run with the seed on a copy of the built tree keeps every expectation.
void expect_scenarios_in_a_copy(const char* folder, std::initializer_list<const char*> scenarios, const char* seed) {
  TEMP_FOLDER tree(folder);
  copy_data_tree(tree.path(), "game");
  copy_data_tree(tree.path(), "data");
  // One copy serves the whole list, so a file changed by one run would still be changed for the
  // next.
  for (const char* scenario : scenarios) {
    const PROGRAM_RUN run = run_program(std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                                        " --scenario " + scenario + " --seed " + seed + " 2>&1");
    // Three checks back each other up: a run could print a failure and still exit with 0, and
    // empty output holds no FAIL either, so the word passed must be there as well.
    EXPECT_EQ(run.exit_code, 0) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("passed"), std::string::npos) << scenario;
  }
}

// Two runs with the same arguments print alike.
void expect_repeats(const std::string& arguments) {
  // The whole text is compared, standard error included, so a printed time or address that differs
  // between runs would break this. The first exit code is checked too, so that two runs failing in
  // the same way don't count as a repeat.
  const PROGRAM_RUN first = run_lab(arguments);
  const PROGRAM_RUN again = run_lab(arguments);
  EXPECT_EQ(first.exit_code, 0) << first.output;
  EXPECT_EQ(first.output, again.output);
}

}  // namespace

TEST(ActionLab, EveryScenarioKeepsItsExpectations) {
  for (const char* scenario : {"run_grid", "turn_about", "line", "pass_targeting", "defensive_line",
                               "set_piece_stance", "intercept", "official_position", "timed_approach", "idle",
                               "celebrate_near_touch", "contact_pairs", "punt_left_footed", "kick_off",
                               "grubber_computer", "soccer_kick_taken", "run_up_conversion_left_footed",
                               "tap_pass_side1", "try_dive", "try_computer_waits", "referee_signals",
                               "lineout_flag", "touch_judge_follow"}) {
    // No seed is given and the built tree itself is used, unlike the two copied-tree tests below,
    // which fix a seed and work on a temporary folder.
    const PROGRAM_RUN run = run_lab(std::string("--quiet --scenario ") + scenario);
    EXPECT_EQ(run.exit_code, 0) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("passed"), std::string::npos) << scenario;
  }
}

TEST(ActionLab, TheBallsActionsKeepTheirExpectationsInACopyOfTheTree) {
  expect_scenarios_in_a_copy("action_lab_ball",
                             {"catch_pass", "catch_high_kick", "catch_and_pass", "catch_contested",
                              "catch_unreachable", "pass_grid", "pass_cancel", "gather_loose", "gather_touchline",
                              "gather_in_goal_dive", "gather_round_teammate"},
                             "3");
}

TEST(ActionLab, TheContactMovesKeepTheirExpectationsInACopyOfTheTree) {
  expect_scenarios_in_a_copy("action_lab_contact",
                             {"tackle_head_on", "tackle_side", "tackle_from_behind", "tackle_static",
                              "tackle_low_impact", "tackle_near_line", "tackle_offside", "tackle_late",
                              "tackle_pass_off", "hand_off_human", "charge_down", "punt_charged_down"},
                             "5");
}

TEST(ActionLab, ATackleRepeatsItsOutputForASeed) { expect_repeats("--scenario tackle_head_on --seed 5"); }

TEST(ActionLab, APlayerLyingByARuckGetsUpOnceItIsGoneWithoutTheWatchdog) {
  const PROGRAM_RUN run = run_lab("--scenario lying_by_ruck --seconds 10");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // Exit code 0 isn't enough here: a run that printed anything about the watchdog fails too, so
  // getting up by that route doesn't count.
  EXPECT_EQ(run.output.find("watchdog"), std::string::npos) << run.output;
}

TEST(ActionLab, ACutCatchClipStopsTheLoadNamingItsFile) {
  TEMP_FOLDER tree("action_lab_cut");
  copy_data_tree(tree.path(), "game");
  copy_data_tree(tree.path(), "data");
  // The clip to damage is looked up in the slot table, so its path follows the table if the folder
  // or file there is renamed.
  const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[217];
  const std::string name = std::string(ANIM_FOLDER_PREFIX) + source.folder + "/" + source.file;
  const std::filesystem::path clip = tree.path() / name;
  // Stops with the path in the message, because file_size and resize_file below would throw on a
  // missing file.
  ASSERT_TRUE(std::filesystem::exists(clip)) << clip;
  // Half the bytes remain, so the file is still found and opened; what the load has to notice is
  // that its end is gone.
  std::filesystem::resize_file(clip, std::filesystem::file_size(clip) / 2);
  const PROGRAM_RUN run = run_program(std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                                      " --scenario catch_high_kick --seed 3 2>&1");
  EXPECT_NE(run.exit_code, 0) << run.output;
  // The name is expected as the table spells it, relative to the tree. Together with the nonzero
  // exit and no passed, this rejects a run that reports the file and then plays the scenario
  // anyway.
  EXPECT_NE(run.output.find("Couldn't load file: " + name), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("passed"), std::string::npos);
}

TEST(ActionLab, ABallScenarioRepeatsItsOutputForASeed) { expect_repeats("--scenario gather_loose --seed 3"); }

TEST(ActionLab, AJoggerGivenAFidgetEveryTickStillRunsAfterTenSeconds) {
  const PROGRAM_RUN run = run_lab("--scenario idle_running --seconds 10");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("watchdog"), std::string::npos);
}

TEST(ActionLab, ASeedRepeatsItsOutput) {
  const PROGRAM_RUN first = run_lab("--scenario idle --seconds 20 --seed 9");
  const PROGRAM_RUN again = run_lab("--scenario idle --seconds 20 --seed 9");
  // Guards the comparison of the first two runs: if the seed were ignored they would still match,
  // and only a third run with another seed would show it.
  const PROGRAM_RUN other = run_lab("--scenario idle --seconds 20 --seed 10");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.output, again.output);
  EXPECT_NE(first.output, other.output);
}

TEST(ActionLab, BadArgumentsAreRefusedWithUsage) {
  // In order: no scenario at all, an unknown scenario, a zero time step, seconds that aren't a
  // number and a negative seed. Each must both fail and print the usage line.
  for (const char* arguments : {"", "--scenario nowhere", "--scenario idle --dt 0", "--scenario idle --seconds x",
                                "--scenario idle --seed -3"}) {
    const PROGRAM_RUN run = run_lab(arguments);
    EXPECT_NE(run.exit_code, 0) << arguments;
    EXPECT_NE(run.output.find("usage: action_lab"), std::string::npos) << arguments;
  }
}
