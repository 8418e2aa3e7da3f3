// The screen runner on the palettised path: a screen with a backdrop fades in over its first
// passes and out after its last, a sub-screen runs over a tinted capture of its parent, and a closed
// screen is cleared off both buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "core/menu_input_devices.h"
#include "menu/icon_drawing.h"
#include "menu/menu_icons.h"
#include "menu/menu_navigation.h"
#include "menu/palette_tints.h"
#include "palettised_test_support.h"
#include "platform/input_test_support.h"

namespace {

using palettised_test::PALETTISED_FIXTURE;
using palettised_test::pixel;

const char* const BACKDROP = "gfx\\backdrop.iff";
const char* const NAMES[3] = {"", BACKDROP, ""};

// The red of palette entry FIXTURE_WHITE on the display, pass by pass, and the passes' count.
std::vector<int32_t> whites;
int32_t passes = 0;
int32_t end_at = 0;
MENU_SCREEN* sub = nullptr;
int32_t open_sub_at = 0;

void watch(MENU_SCREEN*) {
  ++passes;
  whites.push_back(static_cast<int32_t>(palettised_primary()->palette[FIXTURE_WHITE] >> 16));
  if (passes == open_sub_at) {
    run_screen(sub);
    menu_result = 0;
  }
  if (passes == end_at) menu_result = 1;
}

class Runner8 : public PALETTISED_FIXTURE {
 protected:
  void SetUp() override {
    input_test_support::reset_headless_input();
    PALETTISED_FIXTURE::SetUp();
    input_init(engine_instance(), engine_window());
    icon_drawing_reset();
    menu_navigation_reset();
    menu_icons_reset();
    std::memset(key_states, 0, sizeof key_states);
    palettised_test::write_files({{BACKDROP, ilbm_encode(fixture_backdrop_picture())}});
    whites.clear();
    passes = 0;
    end_at = 0;
    open_sub_at = 0;
    icon.flags = ICON_HIDDEN;
    icon.width = icon.height = 2;
    placement = {0, &icon, 10, 10, nullptr};
    screen.placement_count = 1;
    screen.placements = &placement;
    screen.focus = &placement;
    screen.frame_handler = watch;
    screen.backdrop_names = NAMES;
  }
  void TearDown() override {
    menu_icons_reset();
    icon_drawing_reset();
    PALETTISED_FIXTURE::TearDown();
  }
  MENU_ICON icon;
  ICON_PLACEMENT placement;
  MENU_SCREEN screen;
};

TEST_F(Runner8, AScreenWithABackdropFadesInAPassAStepAndOutToBlack) {
  screen.flags = SCREEN_BACKDROP;
  end_at = 25;
  const int32_t presents_before = platform::headless_window::present_count();
  run_screen(&screen);
  // The first pass is drawn before the entrance, at black; then 12, 24, ... 252; then full colour.
  ASSERT_GE(whites.size(), 25u);
  EXPECT_EQ(whites[0], 0);
  for (int32_t step = 1; step <= FADE_IN_STEPS; ++step) EXPECT_EQ(whites[static_cast<size_t>(step)], 63 * 12 * step / 64) << step;
  EXPECT_EQ(whites[22], 252);
  // The exit: the handler at 255, 243, ... 3, then black, and five passes clear the buffers.
  ASSERT_EQ(passes, 25 + FADE_OUT_PASSES);
  EXPECT_EQ(whites[25], 63 * 255 / 64);
  EXPECT_EQ(whites.back(), 63 * 3 / 64);
  EXPECT_EQ(palettised_primary()->palette[FIXTURE_WHITE], 0u);
  EXPECT_EQ(platform::headless_window::present_count() - presents_before, passes + CLOSE_PASSES);
  // The backdrop is in the background copy and both buffers.
  EXPECT_EQ(pixel(palettised_background(), 320, 100), pixel(palettised_backdrop(), 320, 100));
  EXPECT_EQ(pixel(palettised_primary(), 320, 100), pixel(palettised_backdrop(), 320, 100));
  EXPECT_EQ(pixel(palettised_back_buffer(), 320, 400), pixel(palettised_backdrop(), 320, 400));
}

TEST_F(Runner8, AScreenWithoutABackdropNeitherFadesNorLoadsOne) {
  screen.flags = 0;
  end_at = 3;
  run_screen(&screen);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(pixel(palettised_backdrop(), 320, 100), 0);
}

TEST_F(Runner8, ASubScreenRunsOverItsParentTintedAndGivesTheBackgroundBack) {
  MENU_ICON sub_icon;
  sub_icon.flags = ICON_HIDDEN;
  sub_icon.width = sub_icon.height = 2;
  ICON_PLACEMENT sub_placement{0, &sub_icon, 10, 10, nullptr};
  MENU_SCREEN subscreen;
  subscreen.placement_count = 1;
  subscreen.placements = &sub_placement;
  subscreen.focus = &sub_placement;
  subscreen.flags = SCREEN_SUBSCREEN | SCREEN_BACKDROP;
  struct SEEN {
    bool tinted = false;
    uint8_t inside = 0, outside = 0;
  };
  static SEEN seen;
  seen = SEEN{};
  subscreen.frame_handler = [](MENU_SCREEN*) {
    seen.tinted = subscreen_tinted();
    seen.inside = pixel(palettised_background(), 200, 300);
    seen.outside = pixel(palettised_background(), 20, 300);
    menu_result = 1;
  };
  sub = &subscreen;
  set_tint_box(250, 100, 300, 100, 8);
  screen.flags = SCREEN_BACKDROP;
  open_sub_at = 24;
  end_at = 26;
  run_screen(&screen);
  const uint8_t under = pixel(palettised_backdrop(), 200, 300);
  EXPECT_TRUE(seen.tinted);
  EXPECT_EQ(seen.outside, pixel(palettised_backdrop(), 20, 300));
  EXPECT_EQ(seen.inside, sprite_engine_8bit().blend[8 * 256 + under]);
  EXPECT_NE(seen.inside, under);
  EXPECT_FALSE(subscreen_tinted());
  EXPECT_EQ(pixel(palettised_background(), 200, 300), under);
}

TEST_F(Runner8, ABackdropOfTheWrongSizeIsFatalNamingIt) {
  palettised_test::write_files({{BACKDROP, ilbm_encode(fixture_narrow_picture())}});
  screen.flags = SCREEN_BACKDROP;
  EXPECT_EXIT(run_screen(&screen), ::testing::ExitedWithCode(1), "gfx.backdrop.iff is 300 x 200, not 640 x 480");
}

}  // namespace
