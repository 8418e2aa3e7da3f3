// The action lab's lineouts run end to end in a copy of the tree, each on its scripted lineout
// record, and a second run repeats the first.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

TEST(LineoutLab, TheLineoutScenariosKeepTheirExpectationsAndRepeat) {
  TEMP_FOLDER tree("action_lab_lineout");
  copy_data_tree(tree.path(), "game");
  copy_data_tree(tree.path(), "data");
  for (const char* scenario :
       {"lineout_unlifted", "lineout_lifted", "lineout_decoy", "lineout_maul", "lineout_tap", "lineout_never"}) {
    const std::string command = std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                                " --scenario " + scenario + " --seed 5 2>&1";
    const PROGRAM_RUN run = run_program(command);
    EXPECT_EQ(run.exit_code, 0) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("passed"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("jumper team 0 slot"), std::string::npos) << scenario;
    EXPECT_EQ(run_program(command).output, run.output) << scenario;
  }
}
