/*
 * Checks message boxes, debug output, error texts and the restorers that run when the process
 * ends. Output is compared as text on stderr. Tests that exit use EXPECT_EXIT, which runs the
 * statement in a child process, so restorers, environment changes and the SDL backend set there
 * never reach the test process.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace {

using platform::System;

// Recorded message boxes outlast a test, so they are cleared first. The threadsafe style starts
// the test program afresh for a death test, which does not depend on threads already running.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    platform::headless_system::clear_message_boxes();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// On stderr a line end is added only where the text has none, while the record keeps the text
// exactly as passed.
TEST_F(SystemTest, HeadlessMessageBoxesAreRecordedAndPrinted) {
  testing::internal::CaptureStderr();
  System::message_box("Error", "Sample slots full\n", platform::MB_ICON_ERROR);
  System::message_box("Notice", "no line end", platform::MB_ICON_INFO);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Sample slots full\nNotice: no line end\n");
  const auto& boxes = platform::headless_system::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text, "Sample slots full\n");
  EXPECT_EQ(boxes[0].icon, platform::MB_ICON_ERROR);
  EXPECT_EQ(boxes[1].icon, platform::MB_ICON_INFO);
}

TEST_F(SystemTest, DebugOutputGoesToStderrUnchanged) {
  testing::internal::CaptureStderr();
  System::debug_output("Too many joystick devices.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Too many joystick devices.\n");
}

TEST_F(SystemTest, LastErrorTextNamesTheFailure) {
  // The failing call comes directly before last_error_text, because another library call could
  // replace the error.
  EXPECT_EQ(std::fopen("no/such/folder/file.bin", "rb"), nullptr);
  EXPECT_EQ(System::last_error_text(), "No such file or directory");
}

// In the pattern the dot after data matches the backslash. There is no ^ at the start, so other
// output may come before the message.
TEST_F(SystemTest, AnSdlBoxWithNoDisplayFallsBackToStderr) {
  EXPECT_EXIT(
      {
        // With no display to show it on, the box must neither wait nor vanish.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        platform::select_backend(platform::BACKEND_KIND::sdl);
        System::message_box("Error", "File not found: data\\x.bin\n", platform::MB_ICON_ERROR);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "Error: File not found: data.x\\.bin\n$");
}

// Numbers the restorers in the order they run. It starts at 0 in each child process.
int restore_count = 0;
void first_restorer() { std::fprintf(stderr, "first restored %d\n", ++restore_count); }
void second_restorer() { std::fprintf(stderr, "second restored %d\n", ++restore_count); }
// Calls exit_process again while the first call is still running restorers.
void exiting_restorer() {
  std::fprintf(stderr, "exiting restorer\n");
  System::exit_process(9);
}
void exit_from_at_exit() { System::exit_process(5); }

// The anchors at both ends of the pattern prove that nothing ran twice.
TEST_F(SystemTest, ExitRunsRestorersNewestFirstOnce) {
  EXPECT_EXIT(
      {
        System::add_exit_restorer(first_restorer);
        System::add_exit_restorer(second_restorer);
        System::exit_process(3);
      },
      testing::ExitedWithCode(3), "^second restored 1\nfirst restored 2\n$");
}

// The newest restorer runs first and exits with 9, which replaces the 3. The inner exit runs only
// what is left, so the first restorer prints 1.
TEST_F(SystemTest, ARestorerThatExitsLeavesTheOthersToRunOnce) {
  EXPECT_EXIT(
      {
        System::add_exit_restorer(first_restorer);
        System::add_exit_restorer(exiting_restorer);
        System::exit_process(3);
      },
      testing::ExitedWithCode(9), "^exiting restorer\nfirst restored 1\n$");
}

// Handlers run in reverse order of registration, so this one comes before any that
// add_exit_restorer registered. Its code 5 replaces the 0.
TEST_F(SystemTest, ExitFromAnAtExitHandlerRestoresOnce) {
  EXPECT_EXIT(
      {
        System::add_exit_restorer(first_restorer);
        std::atexit(exit_from_at_exit);
        std::exit(0);
      },
      testing::ExitedWithCode(5), "^first restored 1\n$");
}

TEST_F(SystemTest, ReturningNormallyStillRestores) {
  EXPECT_EXIT(
      {
        System::add_exit_restorer(second_restorer);
        std::exit(4);
      },
      testing::ExitedWithCode(4), "^second restored 1\n$");
}

}  // namespace
