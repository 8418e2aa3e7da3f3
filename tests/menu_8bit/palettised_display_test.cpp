// The 8-bit display: its buffers, flips and palette, the surface kinds, and the fatal codes of the
// surface calls with the names of their steps.
#include "menu/palettised_display.h"

#include <gtest/gtest.h>

#include "palettised_test_support.h"
#include "platform/display_device.h"
#include "platform/window.h"

namespace {

using palettised_test::PALETTISED_FIXTURE;
using palettised_test::pixel;

// Draws into the 8-bit display as a program would: lock the back buffer, write bytes, unlock,
// flip, then read back what was presented. The fixture opens the display before each test, so the
// tests share no buffers or palette. Fatal paths run inside EXPECT_EXIT, whose child process takes
// the exit and the injected fault, and the parent checks the exit code and the step named in the
// message.
class PalettisedDisplay : public PALETTISED_FIXTURE {};

TEST_F(PalettisedDisplay, TheDrawingSurfaceIsShownByTheFlipAndTheBuffersTakeTurns) {
  ASSERT_TRUE(palettised_display_running());
  EXPECT_EQ(palettised_primary()->desc.format.bits, 8u);
  EXPECT_EQ(palettised_primary()->desc.width, 640);
  uint8_t* drawing = lock_surface(0);
  EXPECT_EQ(drawing, palettised_back_buffer()->pixels.data());
  // Row 3, column 5 at 640 bytes a row is byte 1925, which the later checks read back as (5, 3).
  drawing[3 * 640 + 5] = 9;
  unlock_surface(0, drawing);
  const uint32_t colour = 0x00FF00u;
  // The buffer holds only index 9, so the index needs a colour before the flip for the presented
  // pixel to be recognisable as green.
  ASSERT_EQ(platform::surface_set_palette(palettised_primary(), 9, 1, &colour), platform::RESULT_OK);
  EXPECT_EQ(current_back_buffer_bit(), 1);
  flip_screen();
  EXPECT_EQ(current_back_buffer_bit(), 2);
  const platform::SURFACE* shown = platform::headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(platform::surface_pixel_argb(shown, 5, 3), 0xFF00FF00u);
  EXPECT_EQ(pixel(palettised_back_buffer(), 5, 3), 0);  // the other buffer is drawn next
  flip_screen();
  EXPECT_EQ(current_back_buffer_bit(), 1);
  EXPECT_EQ(pixel(palettised_back_buffer(), 5, 3), 9);  // and then this one again
}

TEST_F(PalettisedDisplay, SurfaceKindsHaveTheirFormats) {
  struct CASE {
    int32_t kind;
    uint32_t bits, red;
  };
  // Eight-bit surfaces hold indices and so have no red mask. Kind 9 expects the same format as
  // kind 0.
  const CASE cases[] = {{0, 8, 0}, {1, 16, 0x7C00}, {2, 16, 0xF800}, {3, 16, 0x7C00}, {4, 24, 0xFF0000}, {5, 32, 0xFF0000}, {9, 8, 0}};
  for (const CASE& c : cases) {
    platform::SURFACE* s = nullptr;
    uint8_t* memory = create_surface(&s, 30, 20, c.kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(memory, s->pixels.data());
    EXPECT_EQ(s->desc.format.bits, c.bits) << c.kind;
    EXPECT_EQ(s->desc.format.red_mask, c.red) << c.kind;
    EXPECT_NE(s->desc.caps & platform::SURFACE_SYSTEM_MEMORY, 0u);
    release_surface(s);
  }
  platform::SURFACE* s = nullptr;
  create_surface(&s, 4, 2, SURFACE_KIND_8BIT);
  const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  copy_to_surface(rows, s, 4, 2);
  EXPECT_EQ(pixel(s, 1, 1), 6);
  // 2 by 4 covers the same eight bytes as 4 by 2, so this passes only if the sides are compared
  // and not just the byte count.
  EXPECT_EXIT(copy_to_surface(rows, s, 2, 4), ::testing::ExitedWithCode(1), "Wrong sized surface.*copy_to_surface");
  release_surface(s);
}

TEST_F(PalettisedDisplay, FailedSurfaceCallsAreFatalWithTheirCodeAndStep) {
  EXPECT_EXIT(
      {
        platform::surface_fail_next_locks(1);
        lock_surface(0);
      },
      ::testing::ExitedWithCode(1), "Can't lock DirectDraw Surface.*lock_surface");
  EXPECT_EXIT(unlock_surface(0, nullptr), ::testing::ExitedWithCode(1), "Can't unlock DirectDraw Surface.*unlock_surface");
  EXPECT_EXIT(
      {
        platform::display_faults().lost_surfaces = 1;
        flip_screen();
      },
      ::testing::ExitedWithCode(1), "Can't flip.*flip_screen");
  EXPECT_EXIT(
      {
        platform::surface_mark_lost(palettised_primary());
        set_ddpal();
      },
      ::testing::ExitedWithCode(1), "Can't set palette.*set_ddpal");
  EXPECT_EXIT(
      {
        platform::SURFACE* s = nullptr;
        create_surface(&s, 0, 10, SURFACE_KIND_8BIT);
      },
      ::testing::ExitedWithCode(1), "Can't create DirectDraw Surface.*create_surface");
}

}  // namespace
