/*
 * Runs the real program with different arguments and judges its start-up by the exit code and the
 * "startup: " lines in its error output. Each test hands that output to one helper, which keeps
 * those lines in order, so a test can compare the whole sequence, single steps or their absence.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace {

// The lines of the text that begin with "startup: ", in order.
std::vector<std::string> startup_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a newline; ending it at the text's size keeps it, and end + 1 then
    // stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.rfind("startup: ", 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

TEST(Startup, RunsTheStartUpOrderWithTheGivenSeedAndSoftwareRenderer) {
  GAME_RUN run = run_game({"-game_num=77", "/SW=0", "-dat=12"});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  // Whole vectors are compared, so a missing, extra or reordered step fails. "/SW=0" still expects
  // sw=1, and the 77 of -game_num returns as the random state.
  EXPECT_EQ(startup_lines(run.error_output), (std::vector<std::string>{
                                                 "startup: init_display sw=1",
                                                 "startup: play_intro_movies",
                                                 "startup: load_match_resources",
                                                 "startup: front_end_main random state 77",
                                                 "startup: show_demo_end_screen 10.0",
                                                 "startup: shutdown_display",
                                             }))
      << run.error_output;
}

TEST(Startup, ArgumentWithASpaceKeepsItsValueWhole) {
  // The value of one argument reaches the parser quoted, so the "-sw" inside it is no option.
  GAME_RUN run = run_game({"-dat=5 -sw", "-game_num=1"});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  std::vector<std::string> lines = startup_lines(run.error_output);
  // Stops the test before lines[3] could be read out of range.
  ASSERT_EQ(lines.size(), 6u) << run.error_output;
  EXPECT_EQ(lines[0], "startup: init_display sw=0");
  EXPECT_EQ(lines[3], "startup: front_end_main random state 1");
}

TEST(Startup, WithoutOptionsTheHardwareRendererIsChosen) {
  GAME_RUN run = run_game(std::vector<std::string>{});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  std::vector<std::string> lines = startup_lines(run.error_output);
  ASSERT_FALSE(lines.empty()) << run.error_output;
  EXPECT_EQ(lines[0], "startup: init_display sw=0");
}

TEST(Startup, UnknownPlatformEndsBeforeStartUp) {
  GAME_RUN run = run_game({"-game_num=77"}, "vga");
  EXPECT_EQ(run.exit_code, 1);
  // No step at all may be reported, not even init_display, which comes first in a normal run.
  EXPECT_TRUE(startup_lines(run.error_output).empty()) << run.error_output;
  EXPECT_NE(run.error_output.find("TRYZONE_PLATFORM"), std::string::npos) << run.error_output;
}
