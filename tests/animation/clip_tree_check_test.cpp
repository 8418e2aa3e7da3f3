// The built data tree, loaded with the real clip and model loaders by anim_inspect: every clip
// rule holds and the standard body carries every bone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/program_run.h"

namespace {

int run(const std::string& command, std::string& output) {
  PROGRAM_RUN run = run_program(command + " 2>&1");
  output = std::move(run.output);
  return run.exit_code;
}

}  // namespace

TEST(ClipTree, BuiltTreeKeepsEveryClipRule) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  ASSERT_TRUE(std::filesystem::exists(TRYZONE_DATA_DIR)) << TRYZONE_DATA_DIR;
  std::string output;
  const int code = run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --check", output);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("642 slots, 609 filled, 446 loads, 419 files, 163 mirrors, 27 repeated loads\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("\n0 violations\n"), std::string::npos) << output;
}

TEST(ClipTree, InspectShowsOneSlot) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  ASSERT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --slot 22", output), 0) << output;
  EXPECT_NE(output.find("slot 22: kind 1,"), std::string::npos) << output;
  EXPECT_NE(output.find("mirror of 18"), std::string::npos) << output;
  EXPECT_NE(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --slot 642", output), 0);
}
