// Runs the display probe as a program: headless, then on SDL under a virtual X server when one
// is installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string PROBE = std::string(TRYZONE_BIN_DIR) + "/display_probe";

struct RUN {
  int code;
  std::string output;
};

RUN run(const std::string& command) {
  RUN r{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) r.output += buffer;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class DisplayProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PROBE)) GTEST_SKIP() << "display_probe is not built";
    char name[] = "/tmp/tryzone_probe_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
  RUN probe_headless() {
    return run("TRYZONE_PLATFORM=headless '" + PROBE + "' --data '" + folder + "' --frames 3 --report 2>/dev/null");
  }
  std::string folder;
};

}  // namespace

TEST_F(DisplayProbe, RemembersTheChoiceAndFollowsAnEditedMode) {
  const RUN first = probe_headless();
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string config = folder + "/devconfig.dat";
  ASSERT_EQ(std::filesystem::file_size(config), 96u);
  EXPECT_NE(first.output.find("mode: 640x480"), std::string::npos) << first.output;
  const RUN second = probe_headless();
  EXPECT_EQ(second.output, first.output);
  {
    std::fstream f(config, std::ios::in | std::ios::out | std::ios::binary);
    const char text[48] = "800 x 600 x 16";
    f.seekp(40);
    f.write(text, sizeof text);
  }
  const RUN third = probe_headless();
  EXPECT_NE(third.output.find("mode: 800x600"), std::string::npos) << third.output;
}

TEST_F(DisplayProbe, OpensATryzoneWindowUnderX) {
  if (run("command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && echo yes").output != "yes\n")
    GTEST_SKIP() << "xvfb-run or xwininfo missing";
  // The desktop's own libraries (D-Bus under SDL's video) keep memory to the end; only the window
  // is under test here.
  const RUN r = run("xvfb-run -a sh -c 'ASAN_OPTIONS=detect_leaks=0 TRYZONE_PLATFORM=sdl \"" + PROBE + "\" --data \"" + folder +
                    "\" --frames 120 & sleep 2; xwininfo -root -tree | grep -c \"\\\"Tryzone\\\"\"; wait $!' 2>/dev/null");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_GE(std::atoi(r.output.c_str()), 1) << r.output;
}
