/*
 * Checks surfaces, pixel formats, palettes, injected display faults and the PNG writer by writing
 * known pixels and reading them back. Most tests build small off-screen surfaces with make, run
 * one operation and compare single pixels with values worked out by hand. The palette test goes
 * further: it opens a window, sets an 8-bit mode and follows a pixel from the back buffer through
 * the flip to the presented frame and a saved file. Display faults and the headless window are
 * state shared by the whole process, so tests that change them reset them before they end.
 */
#include <gtest/gtest.h>

#include "platform/display_device.h"
#include "platform/png_file.h"
#include "platform/surface.h"

using namespace platform;

namespace {
// The caller owns the surface and hands it back with surface_release.
SURFACE* make(const PIXEL_FORMAT& f, int32_t w, int32_t h) {
  SURFACE_DESC d;
  d.width = w;
  d.height = h;
  d.format = f;
  d.caps = SURFACE_OFFSCREEN;
  return surface_create(d);
}
}  // namespace

// Narrowing drops the low bits: 0x8F in five bits is 0x8F >> 3 = 17. Widening repeats the bits to
// fill the byte, so the 4-bit 0xA becomes 0xAA and a full channel becomes 0xFF. In 0x0821 the
// channels are all 1, which widens to 8 in five bits but to 4 in six. A format without alpha reads
// as opaque, and one-bit alpha keeps the top bit, so 0x7F becomes 0.
TEST(SurfaceCopy, ChannelsNarrowToTheirTopBitsAndWidenByRepeating) {
  struct CASE {
    PIXEL_FORMAT from;
    uint32_t pixel;
    PIXEL_FORMAT to;
    uint32_t expected;
  };
  const CASE cases[] = {
      {pixel_format_8888(), 0xFF8F4F2Fu, pixel_format_565(), (0x8Fu >> 3 << 11) | (0x4Fu >> 2 << 5) | (0x2Fu >> 3)},
      {pixel_format_565(), 0xF800u, pixel_format_8888(), 0xFFFF0000u},
      {pixel_format_565(), 0x0821u, pixel_format_8888(), 0xFF080408u},
      {pixel_format_4444(), 0x8A5Fu, pixel_format_8888(), 0x88AA55FFu},
      {pixel_format_8888(), 0x7FFFFFFFu, pixel_format_1555(), 0x7FFFu},
      {pixel_format_1555(), 0x8000u, pixel_format_4444(), 0xF000u},
  };
  for (const CASE& c : cases) {
    SURFACE* a = make(c.from, 1, 1);
    SURFACE* b = make(c.to, 1, 1);
    surface_write_pixel(a, 0, 0, c.pixel);
    ASSERT_EQ(surface_copy_between_formats(b, nullptr, a, nullptr), RESULT_OK);
    EXPECT_EQ(surface_read_pixel(b, 0, 0), c.expected) << std::hex << c.pixel;
    surface_release(a);
    surface_release(b);
  }
}

// Blending would make in-between colours at the edge that no longer equal the key. Here column x
// takes source column x * 2 / 8, so 0 to 3 are black and 4 to 7 white. Row 1 is read because it
// exists only through the vertical stretch.
TEST(SurfaceCopy, StretchTakesTheNearestPixelSoAKeyColourSurvives) {
  SURFACE* a = make(pixel_format_565(), 2, 1);
  SURFACE* b = make(pixel_format_8888(), 8, 2);
  surface_write_pixel(a, 0, 0, 0x0000);
  surface_write_pixel(a, 1, 0, 0xFFFF);
  ASSERT_EQ(surface_copy_between_formats(b, nullptr, a, nullptr), RESULT_OK);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(surface_read_pixel(b, x, 1), x < 4 ? 0xFF000000u : 0xFFFFFFFFu);
  surface_release(a);
  surface_release(b);
}

TEST(SurfaceFill, TheRectangleTakesTheValueInEveryWordSizeAndNothingElseChanges) {
  struct CASE {
    PIXEL_FORMAT format;
    uint32_t value;
  };
  const CASE cases[] = {{pixel_format_8bit(), 0xA5}, {pixel_format_565(), 0xF81F}, {pixel_format_888(), 0x123456},
                        {pixel_format_8888(), 0x89ABCDEFu}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.format.bits);
    // The width of 13 and the left edge of 2 make the filled span start and end off a 4-byte
    // boundary in several of the formats. At 8 bits it covers bytes 2 to 10 of a row.
    SURFACE* s = make(c.format, 13, 6);
    // The background is 1, not 0, so that a pixel cleared by mistake shows up as well.
    ASSERT_EQ(surface_fill(s, nullptr, 1), RESULT_OK);
    // Right and bottom are exclusive: columns 2 to 10 and rows 1 to 4 are filled.
    const RECT_I part{2, 1, 11, 5};
    ASSERT_EQ(surface_fill(s, &part, c.value), RESULT_OK);
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < 13; ++x) {
        const bool inside = x >= 2 && x < 11 && y >= 1 && y < 5;
        ASSERT_EQ(surface_read_pixel(s, x, y), inside ? c.value : 1u) << x << "," << y;
      }
    }
    // The right edge of 14 is past the width of 13. Such a rectangle is refused, not clipped.
    const RECT_I outside{10, 0, 14, 2};
    EXPECT_EQ(surface_fill(s, &outside, 0), RESULT_INVALID_ARGUMENT);
    surface_release(s);
  }
}

TEST(SurfaceBlit, SubRectangleStretchAndKeyedCopy) {
  SURFACE* a = make(pixel_format_565(), 4, 4);
  SURFACE* b = make(pixel_format_565(), 8, 8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) surface_write_pixel(a, x, y, static_cast<uint32_t>(y * 4 + x + 1));
  // The source pixels count up from 1 along the rows, so this part holds 6, 7, 10 and 11. Doubled
  // into 4 by 4, 6 fills the top left quarter and 11 the bottom right.
  const RECT_I part{1, 1, 3, 3};
  const RECT_I into{0, 0, 4, 4};
  ASSERT_EQ(surface_blit(b, &into, a, &part), RESULT_OK);
  EXPECT_EQ(surface_read_pixel(b, 0, 0), 6u);
  EXPECT_EQ(surface_read_pixel(b, 3, 3), 11u);
  ASSERT_EQ(surface_fill(b, nullptr, 0x1234), RESULT_OK);
  a->has_source_key = true;
  // The key is compared with the source pixel. Where the source is 6 the 0x1234 underneath stays,
  // and from column 2 the 7 is copied as before.
  a->source_key = 6;
  ASSERT_EQ(surface_blit(b, &into, a, &part, true), RESULT_OK);
  EXPECT_EQ(surface_read_pixel(b, 0, 0), 0x1234u);
  EXPECT_EQ(surface_read_pixel(b, 2, 0), 7u);
  // A destination reaching 10 on an 8 by 8 surface is refused too.
  const RECT_I outside{6, 6, 10, 10};
  EXPECT_EQ(surface_blit(b, &outside, a, nullptr), RESULT_INVALID_ARGUMENT);
  surface_release(a);
  surface_release(b);
}

TEST(SurfaceLoss, LostSurfaceRefusesWorkUntilRestored) {
  SURFACE* a = make(pixel_format_565(), 2, 2);
  SURFACE* b = make(pixel_format_565(), 2, 2);
  // A value other than zero, so that the check after the restore can tell emptied memory from kept
  // memory.
  surface_fill(a, nullptr, 0x5555);
  surface_mark_lost(a);
  LOCKED_SURFACE lock;
  EXPECT_EQ(surface_lock(a, &lock), RESULT_SURFACE_LOST);
  // One lost surface is enough to stop a blit; the destination here is still usable.
  EXPECT_EQ(surface_blit(b, nullptr, a, nullptr), RESULT_SURFACE_LOST);
  ASSERT_EQ(surface_restore(a), RESULT_OK);
  ASSERT_EQ(surface_lock(a, &lock), RESULT_OK);
  // Two pixels of 2 bytes make a pitch of 4, counted in bytes.
  EXPECT_EQ(lock.pitch, 4);
  EXPECT_EQ(lock.bits[0], 0);  // restored memory comes back empty
  EXPECT_EQ(surface_unlock(a), RESULT_OK);
  surface_release(a);
  surface_release(b);
}

// The count is used up by lock calls: two report busy and the third succeeds. Only that third lock
// has to be unlocked.
TEST(SurfaceLoss, InjectedLockFailuresCountDown) {
  SURFACE* a = make(pixel_format_565(), 2, 2);
  ASSERT_TRUE(display_faults_parse("lock_fails=2"));
  LOCKED_SURFACE lock;
  EXPECT_EQ(surface_lock(a, &lock), RESULT_SURFACE_BUSY);
  EXPECT_EQ(surface_lock(a, &lock), RESULT_SURFACE_BUSY);
  EXPECT_EQ(surface_lock(a, &lock), RESULT_OK);
  surface_unlock(a);
  surface_release(a);
  // The faults are global, so anything left set would reach later tests.
  display_faults_reset();
}

// The text is a comma-separated list in which a plain name switches a fault on and name=count sets
// a number. An unknown name, a count that is not a number and a negative count are refused.
TEST(DisplayFaults, ParsesNamesAndCountsAndRefusesUnknownOnes) {
  display_faults_reset();
  ASSERT_TRUE(display_faults_parse("no_hardware,device_create_fails=3,lost_surfaces=2,secondary_driver"));
  EXPECT_TRUE(display_faults().no_hardware);
  EXPECT_EQ(display_faults().device_create_fails, 3);
  EXPECT_EQ(display_faults().lost_surfaces, 2);
  EXPECT_TRUE(display_faults().secondary_driver);
  EXPECT_FALSE(display_faults_parse("no_such_fault"));
  EXPECT_FALSE(display_faults_parse("lost_surfaces=x"));
  EXPECT_FALSE(display_faults_parse("lost_surfaces=-1"));
  EXPECT_EQ(display_faults().lost_surfaces, 2);  // a refused text changes nothing
  display_faults_reset();
}

TEST(DisplayDevices, PrimaryDriverListsTheCpuDeviceTwiceWithTheModeTable) {
  display_faults_reset();
  std::vector<DISPLAY_DRIVER_ENTRY> drivers;
  ASSERT_EQ(display_enumerate_drivers(&drivers), RESULT_OK);
  ASSERT_EQ(drivers.size(), 1u);
  DIRECT_DRAW* draw = nullptr;
  // A null driver entry selects the primary driver.
  ASSERT_EQ(direct_draw_create(nullptr, &draw), RESULT_OK);
  std::vector<DEVICE_3D_ENTRY> devices;
  ASSERT_EQ(direct3d_enumerate_devices(draw, &devices), RESULT_OK);
  ASSERT_EQ(devices.size(), 2u);
  // The first device reports its abilities as hardware, the second as emulation with no hardware
  // at all. Code that picks a device has to look at both sets.
  EXPECT_TRUE(devices[0].hardware.any && devices[0].hardware.texture_perspective);
  EXPECT_TRUE(!devices[1].hardware.any && devices[1].emulation.any);
  std::vector<DISPLAY_MODE> modes;
  ASSERT_EQ(direct_draw_enumerate_modes(draw, &modes), RESULT_OK);
  EXPECT_EQ(modes.size(), 21u);  // seven sizes at 8, 16 and 32 bits
  EXPECT_EQ(modes.back().height, 1280);
  // No mode has been set yet, so 16 bits is the depth the display starts with.
  EXPECT_EQ(direct_draw_display_mode(draw).bits, 16);
  direct_draw_release(draw);
}

TEST(SurfacePng, WritesAReadablePngSignatureAndSize) {
  SURFACE* a = make(pixel_format_565(), 3, 2);
  ASSERT_TRUE(surface_save_png(a, "surface_png_test.png"));
  std::FILE* f = std::fopen("surface_png_test.png", "rb");
  ASSERT_NE(f, nullptr);
  // A PNG begins with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type.
  // Width is in bytes 16 to 19 and height in 20 to 23, so 24 bytes are enough and the last byte of
  // each holds a small size.
  uint8_t head[24] = {};
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[19], 3);  // width, big-endian
  EXPECT_EQ(head[23], 2);  // height
  std::remove("surface_png_test.png");
  surface_release(a);
}

TEST(PalettisedSurface, FlippedFrameIsShownThroughThePrimarysPalette) {
  headless_window::reset();
  WINDOW* window = window_open("Tryzone", RECT_I{0, 0, 640, 480}, true);
  DIRECT_DRAW* draw = nullptr;
  ASSERT_EQ(direct_draw_create(nullptr, &draw), RESULT_OK);
  // The order matters: the window is attached first, then the mode is set, and the primary surface
  // comes last. Its size and format are left empty, so it takes them from the mode: 8 bits and a
  // pitch of 640.
  ASSERT_EQ(direct_draw_set_cooperative_level(draw, window, true), RESULT_OK);
  ASSERT_EQ(direct_draw_set_display_mode(draw, 640, 480, 8), RESULT_OK);
  SURFACE* primary = nullptr;
  ASSERT_EQ(direct_draw_create_surface(draw, SURFACE_DESC{0, 0, {}, SURFACE_PRIMARY | SURFACE_FLIPPING}, 1, &primary),
            RESULT_OK);
  ASSERT_NE(primary->back_buffer, nullptr);
  EXPECT_EQ(primary->desc.format.bits, 8u);
  EXPECT_EQ(primary->pitch, 640);
  // The pixel holds palette index 7, not a colour, and it is drawn on the back buffer, so it is
  // shown only after the flip.
  surface_write_pixel(primary->back_buffer, 3, 2, 7);
  const uint32_t colours[2] = {0x123456u, 0xFF80C0u};
  // Two entries are set from index 6 on, so index 7 gets the second colour, 0xFF80C0.
  ASSERT_EQ(surface_set_palette(primary, 6, 2, colours), RESULT_OK);
  ASSERT_EQ(display_present_flip(draw, primary), RESULT_OK);
  const SURFACE* shown = headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(surface_pixel_argb(shown, 3, 2), 0xFFFF80C0u);
  EXPECT_EQ(surface_pixel_argb(shown, 0, 0), 0xFF000000u);  // index 0, never set
  ASSERT_TRUE(surface_save_png(shown, "palettised_frame.png"));
  RGB_PICTURE saved;
  std::string problem;
  ASSERT_TRUE(png_read_rgb("palettised_frame.png", saved, &problem)) << problem;
  // Three bytes a pixel with no padding between rows: pixel (3, 2) starts at byte 3849.
  const size_t at = (2u * 640u + 3u) * 3u;
  EXPECT_EQ(saved.rgb[at], 0xFF);  // through the palette: (0xFF, 0x80, 0xC0)
  EXPECT_EQ(saved.rgb[at + 1], 0x80);
  EXPECT_EQ(saved.rgb[at + 2], 0xC0);
  std::remove("palettised_frame.png");

  // Palettes belong to 8-bit surfaces, 256 entries of them.
  SURFACE* rgb = make(pixel_format_565(), 2, 2);
  EXPECT_EQ(surface_set_palette(rgb, 0, 1, colours), RESULT_INVALID_ARGUMENT);
  // First index plus count must not pass 256; 255 + 2 does.
  EXPECT_EQ(surface_set_palette(primary, 255, 2, colours), RESULT_INVALID_ARGUMENT);
  EXPECT_EQ(surface_set_palette(primary, -1, 1, colours), RESULT_INVALID_ARGUMENT);
  surface_mark_lost(primary);
  EXPECT_EQ(surface_set_palette(primary, 0, 1, colours), RESULT_SURFACE_LOST);
  surface_release(rgb);
  surface_release(primary);
  direct_draw_release(draw);
  headless_window::reset();
}

TEST(SurfaceFormats, FifteenAndTwentyFourBitPixelsKeepTheirChannels) {
  SURFACE* wide = make(pixel_format_888(), 3, 1);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->pitch, 12);  // 9 bytes rounded up to whole words
  surface_write_pixel(wide, 1, 0, 0x00A1B2C3u);
  EXPECT_EQ(surface_read_pixel(wide, 1, 0), 0x00A1B2C3u);
  // Pixel 1 starts at byte 3, as pixels are packed without gaps inside a row.
  EXPECT_EQ(wide->pixels[3], 0xC3);  // blue first
  SURFACE* narrow = make(pixel_format_555(), 3, 1);
  ASSERT_EQ(surface_copy_between_formats(narrow, nullptr, wide, nullptr), RESULT_OK);
  EXPECT_EQ(surface_read_pixel(narrow, 1, 0), (0xA1u >> 3 << 10) | (0xB2u >> 3 << 5) | (0xC3u >> 3));
  // Widening fills the low three bits of each channel again, so the mask compares just the five
  // bits that survived: 0xA1 comes back as 0xA0.
  EXPECT_EQ(surface_pixel_argb(narrow, 1, 0) & 0xF8F8F8u, 0xA0B0C0u);
  surface_release(wide);
  surface_release(narrow);
}
