// The action lab's scrum scenario runs end to end in a copy of the tree on its scripted scrum
// record, and a second run repeats the first.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

TEST(ScrumLab, ThePutInStrikeAndPlaysAtTheBaseKeepTheirExpectationsAndRepeat) {
  TEMP_FOLDER tree("action_lab_scrum");
  copy_data_tree(tree.path(), "game");
  copy_data_tree(tree.path(), "data");
  const std::string command = std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                              " --scenario scrum_put_in --seed 5 2>&1";
  const PROGRAM_RUN run = run_program(command);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("passed"), std::string::npos);
  EXPECT_NE(run.output.find("world: set_scrum_struck team 0"), std::string::npos);
  EXPECT_NE(run.output.find("half_done 1 no8_done 1 other_half_done 1"), std::string::npos);
  EXPECT_EQ(run_program(command).output, run.output);
}
