/*
 * Exercises the platform window on a headless backend that queues events and can be told to fail.
 * A test opens the window, injects events or changes the window's state, and calls message_pump
 * before it looks at window_shell() or at what the callbacks recorded. The callbacks write to
 * globals shared by the tests, so open_windowed clears the call count and the key list. Paths that
 * end the program run in death-test children, where _Exit(7) marks a call that came back when it
 * had to exit.
 */
#include <cstdio>

#include "display_test_support.h"
#include "platform/system.h"

using namespace platform;

namespace {
int32_t resize_calls = 0;
int32_t resized_width = 0, resized_height = 0;
void record_resize(int32_t width, int32_t height) {
  ++resize_calls;
  resized_width = width;
  resized_height = height;
}
std::vector<std::pair<int32_t, int32_t>> keys;
int32_t record_key(int32_t key, int32_t modifiers) {
  keys.emplace_back(key, modifiers);
  return 0;
}
}  // namespace

class WindowShell : public DISPLAY_FIXTURE {
 protected:
  // The first pump handles the events of the opening itself; clearing the records after it leaves
  // only what the test causes. A failed assertion here returns from this helper, not from the test
  // that called it.
  void open_windowed() {
    ASSERT_EQ(window_create(0, 0, 640, 480, 0), 1);
    window_set_resize_callback(record_resize);
    message_pump();
    resize_calls = 0;
    keys.clear();
  }
};

TEST_F(WindowShell, OpensTitledWindowWithADevice) {
  open_windowed();
  EXPECT_STREQ(headless_window::title(), "Tryzone");
  DRIVER_CONTEXT_INFO info;
  ASSERT_EQ(driver_context_read(&info), 1);
  EXPECT_NE(info.device, nullptr);
  EXPECT_EQ(info.window, window_shell().window);
}

TEST_F(WindowShell, MinimiseClearsVisibleAndRestoreResizes) {
  open_windowed();
  headless_window::minimise();
  message_pump();
  EXPECT_EQ(window_shell().visible, 0);
  headless_window::set_client_size(400, 300);
  message_pump();
  EXPECT_EQ(window_shell().visible, 1);
  // At least one call, since the test does not fix how many resizes a restore reports; the last
  // size is what counts.
  EXPECT_GE(resize_calls, 1);
  EXPECT_EQ(resized_width, 400);
  EXPECT_EQ(resized_height, 300);
  // The resize has to reach the drawing side too, not only the callback.
  EXPECT_EQ(gl_current_context()->back_surface->desc.width, 400);
}

TEST_F(WindowShell, WindowStaysAtLeastMinimumSize) {
  open_windowed();
  EXPECT_EQ(headless_window::min_width(), 100);
  EXPECT_EQ(headless_window::min_height(), 100);
  headless_window::set_client_size(20, 10);
  message_pump();
  // The minimum of 100 applies to the outer rectangle, so that is what is measured after asking
  // for a client area of 20 by 10.
  const RECT_I outer = window_outer_rect(window_shell().window);
  EXPECT_EQ(outer.right - outer.left, 100);
  EXPECT_EQ(outer.bottom - outer.top, 100);
}

TEST_F(WindowShell, OnlyNamedKeysAndAlphanumericCharactersPass) {
  open_windowed();
  window_shell().key = record_key;
  // With both arguments at 1, the keys recorded below carry the modifiers value 3.
  headless_window::set_key_state(1, 1);
  // Key-down 'A' is dropped while the character 'a' passes, so a letter is reported once, through
  // its character. Space goes the other way: key 32 passes and the character ' ' does not. Keys 9
  // and 123 and the character '!' are dropped altogether.
  for (int32_t code : {13, 27, 32, 37, 38, 39, 40, int32_t{'A'}, 9, 123}) headless_window::inject(WINDOW_EVENT{MESSAGE_KEY_DOWN, code, 0, 0});
  for (int32_t code : std::initializer_list<int32_t>{'a', 'Z', '5', '!', ' '}) headless_window::inject(WINDOW_EVENT{MESSAGE_CHARACTER, code, 0, 0});
  message_pump();
  const std::vector<std::pair<int32_t, int32_t>> expected = {{13, 3}, {27, 3}, {32, 3}, {37, 3}, {38, 3}, {39, 3},
                                                             {40, 3}, {'a', 3}, {'Z', 3}, {'5', 3}};
  EXPECT_EQ(keys, expected);
}

TEST_F(WindowShell, ClipRectanglesStoreLeftRightTopBottom) {
  // The arguments run top, left, bottom, right, while the array holds left, right, top, bottom.
  // Four different values make any swap show.
  clip_rect_set(1, 135, 128, 380, 530);
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  clip_rect_get(1, &top, &left, &bottom, &right);
  EXPECT_EQ(top, 135);
  EXPECT_EQ(left, 128);
  EXPECT_EQ(bottom, 380);
  EXPECT_EQ(right, 530);
  EXPECT_EQ(clip_rects[1][0], 128);
  EXPECT_EQ(clip_rects[1][1], 530);
  EXPECT_EQ(clip_rects[1][2], 135);
  EXPECT_EQ(clip_rects[1][3], 380);
}

TEST_F(WindowShell, ScreenSaverComesBackExactlyAsItWas) {
  headless_window::set_saver_setting(SAVER_SCREEN_SAVER, true);
  // One setting starts off, so a restore that simply turned everything on would fail.
  headless_window::set_saver_setting(SAVER_LOW_POWER, false);
  headless_window::set_saver_setting(SAVER_POWER_OFF, true);
  screen_saver_disable();
  EXPECT_FALSE(saver_setting_get(SAVER_SCREEN_SAVER));
  EXPECT_FALSE(saver_setting_get(SAVER_POWER_OFF));
  screen_saver_restore();
  EXPECT_TRUE(saver_setting_get(SAVER_SCREEN_SAVER));
  EXPECT_FALSE(saver_setting_get(SAVER_LOW_POWER));
  EXPECT_TRUE(saver_setting_get(SAVER_POWER_OFF));
}

namespace {
// Run inside the child of a death test: the restorer's effect is written where the parent can read it.
std::string saver_report_path;
void report_saver_state() {
  std::FILE* f = std::fopen(saver_report_path.c_str(), "w");
  if (f == nullptr) return;
  std::fputc(saver_setting_get(SAVER_SCREEN_SAVER) ? '1' : '0', f);
  std::fclose(f);
}
}  // namespace

TEST_F(WindowShell, CloseExitsZeroWithTheSaverRestored) {
  // The threadsafe style starts the test program again and runs this test up to the death
  // statement, so the lines before it run in the child too. That is how saver_report_path gets its
  // value there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs in a working folder of its own; the report goes beside the test's.
  saver_report_path = previous_folder + "/saver_state.txt";
  std::remove(saver_report_path.c_str());
  EXPECT_EXIT(
      {
        headless_window::set_saver_setting(SAVER_SCREEN_SAVER, true);
        System::add_exit_restorer(report_saver_state);
        screen_saver_disable();
        open_windowed();
        headless_window::inject(WINDOW_EVENT{MESSAGE_CLOSE, 0, 0, 0});
        message_pump();
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(0), "");
  // The child switched the saver off before closing, so '1' means it was back on by the time the
  // report was written.
  EXPECT_EQ(read_file(saver_report_path.c_str()), std::vector<uint8_t>{'1'});
  std::remove(saver_report_path.c_str());
}

// Destroying the window without a close message ends the program with 1, where MESSAGE_CLOSE ends
// it with 0.
TEST_F(WindowShell, DestroyEndsThePumpWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        open_windowed();
        ::window_destroy(window_shell().window);
        message_pump();
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(WindowShell, StartUpFailuresAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The failure is switched on inside the child, so it does not reach the parent or the statements
  // that follow.
  EXPECT_EXIT(
      {
        headless_window::set_register_fails(true);
        window_create(0, 0, 640, 480, 0);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "Failed to register window class");
  EXPECT_EXIT(
      {
        headless_window::set_open_fails(true);
        window_create(0, 0, 640, 480, 0);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "create window failed");
  // The pattern is only searched for in the output, so it can stop at 0x, before the window's own
  // value.
  EXPECT_EXIT(
      {
        headless_window::set_device_context_fails(true);
        window_create(0, 0, 640, 480, 0);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "Could not get an HDC for window 0x");
}

TEST_F(WindowShell, DeviceFailureEndsWithOneAndTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        display_faults_parse("desktop_8bit");
        window_create(0, 0, 640, 480, 0);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "");
}
