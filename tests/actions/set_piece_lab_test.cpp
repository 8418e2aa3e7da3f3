// The action lab's ruck, maul and base scenarios run end to end in a copy of the tree, each with its
// scripted contest record, and a second run repeats the first.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

TEST(BindAndBasePassLab, TheRuckMaulAndBaseScenariosKeepTheirExpectationsAndRepeat) {
  TEMP_FOLDER tree("action_lab_set_piece");
  copy_data_tree(tree.path(), "game");
  copy_data_tree(tree.path(), "data");
  for (const char* scenario : {"ruck_bind", "pick_up_and_go", "base_pass", "maul_pass_back"}) {
    const std::string command = std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                                " --scenario " + scenario + " --seed 5 2>&1";
    const PROGRAM_RUN run = run_program(command);
    EXPECT_EQ(run.exit_code, 0) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("passed"), std::string::npos) << scenario;
    if (std::string(scenario) != "base_pass") {
      EXPECT_NE(run.output.find("contest: active 1"), std::string::npos) << scenario;
    }
    EXPECT_EQ(run_program(command).output, run.output) << scenario;
  }
}
