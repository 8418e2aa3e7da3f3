// What a headless present does besides keeping the frame: it counts the frame for scripted input and,
// when asked, keeps a picture of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "input_test_support.h"
#include "platform/surface.h"
#include "platform/window.h"

using namespace platform;

namespace {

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
    unsetenv("TRYZONE_CAPTURE_DIR");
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
  surface_write_pixel(front, 5, 7, 0x1234);
  window_present_surface(window, front);
  EXPECT_EQ(headless_window::last_presented(), kept);
  EXPECT_EQ(surface_read_pixel(kept, 5, 7), 0x1234u);
  EXPECT_EQ(kept->desc.width, 64);
  EXPECT_EQ(kept->desc.height, 48);
}

TEST_F(PresentedFrames, CaptureFolderKeepsEveryFrameShown) {
  const std::filesystem::path folder = std::filesystem::current_path() / "presented_frames";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  window_present_surface(window, front);  // not asked for yet
  setenv("TRYZONE_CAPTURE_DIR", folder.c_str(), 1);
  window_present_surface(window, front);
  window_present_surface(window, front);
  EXPECT_FALSE(std::filesystem::exists(folder / "frame_00001.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "frame_00002.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "frame_00003.png"));
  std::filesystem::remove_all(folder);
}
