// Runs the display probe as a program: headless, then on SDL under a virtual X server when one
// is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/program_run.h"

namespace {

const std::string PROBE = std::string(TRYZONE_BIN_DIR) + "/display_probe";

class DisplayProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PROBE)) GTEST_SKIP() << "display_probe is not built";
    temp_.emplace("tryzone_probe");
    ASSERT_FALSE(temp_->path().empty());
    folder = temp_->path().string();
  }
  void TearDown() override { temp_.reset(); }
  PROGRAM_RUN probe_headless() {
    return run_program("TRYZONE_PLATFORM=headless '" + PROBE + "' --data '" + folder + "' --frames 3 --report 2>/dev/null");
  }
  std::string folder;

 private:
  std::optional<TEMP_FOLDER> temp_;
};

}  // namespace

TEST_F(DisplayProbe, RemembersTheChoiceAndFollowsAnEditedMode) {
  const PROGRAM_RUN first = probe_headless();
  ASSERT_EQ(first.exit_code, 0) << first.output;
  const std::string config = folder + "/devconfig.dat";
  ASSERT_EQ(std::filesystem::file_size(config), 96u);
  EXPECT_NE(first.output.find("mode: 640x480"), std::string::npos) << first.output;
  const PROGRAM_RUN second = probe_headless();
  EXPECT_EQ(second.output, first.output);
  {
    std::fstream f(config, std::ios::in | std::ios::out | std::ios::binary);
    const char text[48] = "800 x 600 x 16";
    f.seekp(40);
    f.write(text, sizeof text);
  }
  const PROGRAM_RUN third = probe_headless();
  EXPECT_NE(third.output.find("mode: 800x600"), std::string::npos) << third.output;
}

TEST_F(DisplayProbe, OpensATryzoneWindowUnderX) {
  if (run_program("command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && echo yes").output != "yes\n")
    GTEST_SKIP() << "xvfb-run or xwininfo missing";
  // The desktop's own libraries (D-Bus under SDL's video) keep memory to the end; only the window
  // is under test here.
  // The probe runs until closed; the window is looked for for up to 20 s (a loaded machine is
  // slow to open it), then a termination request closes the probe, which must still exit 0.
  const PROGRAM_RUN r = run_program(
      "xvfb-run -a sh -c 'ASAN_OPTIONS=detect_leaks=0 TRYZONE_PLATFORM=sdl \"" + PROBE + "\" --data \"" + folder +
      "\" --frames 0 & p=$!; n=0; i=0; while [ $i -lt 200 ]; do"
      " if xwininfo -root -tree | grep -q \"\\\"Tryzone\\\"\"; then n=1; break; fi; sleep 0.1; i=$((i+1)); done;"
      " echo $n; kill -TERM $p; wait $p' 2>/dev/null");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_GE(std::atoi(r.output.c_str()), 1) << r.output;
}
