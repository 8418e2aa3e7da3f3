// What a headless present does besides keeping the frame: it counts the frame for scripted input and,
// when asked, keeps a picture of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "input_test_support.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/surface.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Gives each test a 64x48 window and a front surface of the same size, with input and windows
// reset before and after.
class PresentedFrames : public testing::Test {
 protected:
  void SetUp() override {
    input_test_support::reset_headless_input();
    headless_window::reset();
    window = window_open("Tryzone", RECT_I{0, 0, 64, 48}, true);
    SURFACE_DESC desc{64, 48, pixel_format_565(), SURFACE_PRIMARY};
    front = surface_create(desc);
  }
  void TearDown() override {
    // The environment belongs to the whole process: a variable left set would make later tests
    // write pictures or stop at the frame cap.
    unsetenv("TRYZONE_CAPTURE_DIR");
    unsetenv("TRYZONE_CAPTURE_AT");
    unsetenv("TRYZONE_MAX_FRAMES");
    surface_release(front);
    headless_window::reset();
    input_test_support::reset_headless_input();
  }
  WINDOW* window = nullptr;
  SURFACE* front = nullptr;
};

}  // namespace

TEST_F(PresentedFrames, ScriptedKeyArrivesWithItsFrame) {
  std::string error;
  ASSERT_TRUE(headless_input::load_script_text("@2 keyboard down escape\n@3 keyboard up escape\n", &error)) << error;
  // 0x8000 is the bit for a key that is held. The present itself counts the frame, so the event
  // marked @2 is visible as soon as the second present returns, and after the third the whole
  // value must be 0 again.
  const int16_t expected[] = {0, static_cast<int16_t>(0x8000), 0};
  for (int16_t state : expected) {
    window_present_surface(window, front);
    EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), state) << "after frame " << headless_input::frame_count();
  }
}

TEST_F(PresentedFrames, TheFrameShownIsKeptInOneCopyFrameAfterFrame) {
  window_present_surface(window, front);
  const SURFACE* kept = headless_window::last_presented();
  ASSERT_NE(kept, nullptr);
  // Changes the front surface between the presents, so that the kept copy has to be refreshed to
  // pass.
  surface_write_pixel(front, 5, 7, 0x1234);
  window_present_surface(window, front);
  // The same pointer means that the copy is reused rather than made anew for each frame.
  EXPECT_EQ(headless_window::last_presented(), kept);
  EXPECT_EQ(surface_read_pixel(kept, 5, 7), 0x1234u);
  EXPECT_EQ(kept->desc.width, 64);
  EXPECT_EQ(kept->desc.height, 48);
}

TEST_F(PresentedFrames, CaptureFolderKeepsEveryFrameShown) {
  const std::filesystem::path folder = std::filesystem::current_path() / "presented_frames";
  // Pictures left by an earlier run that stopped halfway would satisfy the checks below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  window_present_surface(window, front);  // not asked for yet
  setenv("TRYZONE_CAPTURE_DIR", folder.c_str(), 1);
  window_present_surface(window, front);
  window_present_surface(window, front);
  // Files are numbered by frame, not by capture: the first present counted but was not saved, so
  // the first file is 00002.
  EXPECT_FALSE(std::filesystem::exists(folder / "frame_00001.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "frame_00002.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "frame_00003.png"));
  std::filesystem::remove_all(folder);
}

TEST_F(PresentedFrames, CapturePointsKeepOnlyTheFirstFrameAtEachMarkedTime) {
  const std::filesystem::path folder = std::filesystem::current_path() / "presented_marks";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A capture point may only name a declared mark; "toss" is declared but not posted, so its point
  // must yield no file.
  headless_input::declare_marks({"menu", "toss"});
  // Each present moves the clock on by 16 ms after its frame is kept, which gives the times noted
  // below.
  headless_clock::set_present_step(16);
  setenv("TRYZONE_CAPTURE_DIR", folder.c_str(), 1);
  setenv("TRYZONE_CAPTURE_AT", "menu+0,menu+40,toss+0", 1);
  window_present_surface(window, front);  // 0: before any mark
  headless_input::post_mark("menu");       // at 16
  for (int i = 0; i < 5; ++i) window_present_surface(window, front);  // 16, 32, 48, 64, 80
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The mark stands at 16, so menu+0 takes the frame at 16. menu+40 is due at 56 and takes the
  // first frame after that, at 64; the one at 80 adds nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"menu+0.png", "menu+40.png"}));
  unsetenv("TRYZONE_CAPTURE_AT");
  headless_clock::set_present_step(0);
  headless_input::declare_marks({});
  std::filesystem::remove_all(folder);
}

TEST_F(PresentedFrames, BadCapturePointsAndTheFrameCapEndTheRun) {
  headless_input::declare_marks({"menu"});
  // EXPECT_EXIT runs its block in a child process, so the variables set and the frames shown there
  // do not reach this process or the next case.
  EXPECT_EXIT(
      {
        setenv("TRYZONE_CAPTURE_DIR", ".", 1);
        setenv("TRYZONE_CAPTURE_AT", "menu+10,nowhere+5", 1);
        window_present_surface(window, front);
      },
      testing::ExitedWithCode(1), "TRYZONE_CAPTURE_AT: cannot read \"nowhere\\+5\"");
  // The third present ends the run before it returns, so "shown 2" is the last line ahead of the
  // message. Exit code 4 tells the cap from a bad setting, which gives 1, and from a loop that ran
  // through, which gives 0.
  EXPECT_EXIT(
      {
        setenv("TRYZONE_MAX_FRAMES", "3", 1);
        for (int i = 0; i < 5; ++i) {
          window_present_surface(window, front);
          // Goes to stderr because that is the output EXPECT_EXIT matches its pattern against.
          std::fprintf(stderr, "shown %d\n", i + 1);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(4), "shown 2\nheadless: frame cap 3 reached");
  // A value that is not a number must end the run instead of counting as no cap.
  EXPECT_EXIT(
      {
        setenv("TRYZONE_MAX_FRAMES", "many", 1);
        window_present_surface(window, front);
      },
      testing::ExitedWithCode(1), "TRYZONE_MAX_FRAMES: cannot read \"many\"");
  headless_input::declare_marks({});
}
