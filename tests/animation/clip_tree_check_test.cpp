// The built data tree, loaded with the real clip and model loaders by anim_inspect: every clip
// rule holds and the standard body carries every bone.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

int run(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
