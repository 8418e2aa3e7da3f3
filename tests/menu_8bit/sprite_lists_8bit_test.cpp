// A frame of the sprite lists on the palettised path: what a frame drew is erased two frames later
// from the buffer it was drawn into, so nothing trails; sprites that are never erased stay; picture
// blocks, restore boxes, callbacks and text boxes.
#include <gtest/gtest.h>

#include "engine/window_shell.h"
#include "menu/font_text.h"
#include "palettised_test_support.h"

namespace {

using palettised_test::packed;
using palettised_test::PALETTISED_FIXTURE;
using palettised_test::pixel;

constexpr uint8_t BACKGROUND = 0x42;

class Lists8 : public PALETTISED_FIXTURE {
 protected:
  void SetUp() override {
    PALETTISED_FIXTURE::SetUp();
    platform::SURFACE* background = palettised_background();
    std::fill(background->pixels.begin(), background->pixels.end(), BACKGROUND);
    show_background_everywhere();
  }
  void frame() {
    draw_sprite_lists();
    flip_screen();
  }
  // Pixels of a surface's row band [y0, y1) that are not the background.
  static int32_t drawn(const platform::SURFACE* s, int32_t y0, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = 0; x < s->desc.width; ++x) n += pixel(s, x, y) != BACKGROUND ? 1 : 0;
    return n;
  }
  const std::vector<uint8_t> block = packed({"ssss", "s..s", "ssss"});
};

TEST_F(Lists8, AMovingSpriteLeavesNoTrailInEitherBuffer) {
  for (const int32_t mode : {0, SPRITE_MIRRORED, SPRITE_UNCLIPPED, SPRITE_PLUS_33}) {
    for (int32_t f = 0; f < 6; ++f) {
      queue_sprite(block.data(), 20 + 30 * f, 100, mode, 10, 256, 0);
      frame();
      // Shown: this frame's sprite only; in the back buffer: the previous frame's only.
      EXPECT_EQ(drawn(palettised_primary(), 90, 110), 10) << "mode " << mode << " frame " << f;
      EXPECT_EQ(drawn(palettised_back_buffer(), 90, 110), f == 0 ? 0 : 10) << "mode " << mode << " frame " << f;
    }
    for (int32_t f = 0; f < 3; ++f) frame();
    EXPECT_EQ(drawn(palettised_primary(), 90, 110), 0) << mode;
    EXPECT_EQ(drawn(palettised_back_buffer(), 90, 110), 0) << mode;
  }
}

TEST_F(Lists8, ASpriteThatIsNeverErasedStaysInTheBufferItWasDrawnInto) {
  queue_sprite(block.data(), 50, 200, SPRITE_NEVER_ERASED, 10, 256, 0);
  queue_sprite(block.data(), 90, 200, 0, 10, 256, 0);
  frame();
  for (int32_t f = 0; f < 4; ++f) frame();
  // Four frames on, the buffer it went into is shown again: the 0x20 sprite is there, the other gone.
  EXPECT_EQ(pixel(palettised_primary(), 50, 200), 's');
  EXPECT_EQ(pixel(palettised_primary(), 90, 200), BACKGROUND);
  EXPECT_EQ(pixel(palettised_back_buffer(), 50, 200), BACKGROUND);
}

TEST_F(Lists8, ScaledSpritesAreErasedAtTheirScaledSize) {
  queue_sprite(block.data(), 100, 300, 0, 10, 64, 0);  // four times the size
  frame();
  EXPECT_EQ(drawn(palettised_primary(), 290, 320), 10 * 4 * 4);
  for (int32_t f = 0; f < 2; ++f) frame();
  EXPECT_EQ(drawn(palettised_primary(), 290, 320), 0);
  EXPECT_EQ(drawn(palettised_back_buffer(), 290, 320), 0);
}

TEST_F(Lists8, TextSpritesAreDrawnAfterTheOverlayAndErasedTwoFramesOn) {
  const std::vector<uint8_t> solid = packed({"oooo", "oooo", "oooo"});
  queue_text_sprite(block.data(), 10, 10, 256, 0);
  queue_sprite(solid.data(), 10, 10, SPRITE_OVERLAY_LIST, 10, 256, 0);
  frame();
  EXPECT_EQ(pixel(palettised_primary(), 10, 10), 's');  // the text sprite over the overlay
  EXPECT_EQ(pixel(palettised_primary(), 11, 11), 'o');  // and the overlay through its hole
  frame();
  frame();
  EXPECT_EQ(drawn(palettised_primary(), 0, 20), 0);
}

struct CALL {
  uint32_t value;
  uint16_t x, y;
  uintptr_t data;
};
std::vector<CALL> calls;
void called(uint32_t value, uint16_t x, uint16_t y, uintptr_t data) { calls.push_back({value, x, y, data}); }

TEST_F(Lists8, CallbackCommandsAreCalledInDepthOrderAsOnTheEnginePath) {
  calls.clear();
  queue_callback(called, 7, 3, 4, 0, 30, 99);
  queue_callback(called, 8, 5, 6, SPRITE_OVERLAY_LIST, 200, 98);
  queue_callback(called, 9, 65535, 1, 0, 20, 97);
  frame();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].value, 8u);  // the overlay list first
  EXPECT_EQ(calls[1].value, 9u);
  EXPECT_EQ(calls[1].x, 65535);
  EXPECT_EQ(calls[2].data, 99u);
  frame();
  EXPECT_EQ(calls.size(), 3u);  // callbacks are never erased, nor called again
}

TEST_F(Lists8, PictureBlocksAndRestoreBoxesCopyWithinTheirClipRectangles) {
  platform::SURFACE* picture = nullptr;
  create_surface(&picture, 16, 8, SURFACE_KIND_8BIT);
  std::fill(picture->pixels.begin(), picture->pixels.end(), 0x77);
  clip_rect_set(2, 0, 0, 480, 108);  // cuts the second block at x 108
  queue_text_block(picture, 100, 50, 16, 8, 0, 2);
  queue_text_block(picture, 300, 50, 16, 8, 1, 0);
  frame();
  const platform::SURFACE* shown = palettised_primary();
  EXPECT_EQ(pixel(shown, 100, 50), 0x77);
  EXPECT_EQ(pixel(shown, 107, 57), 0x77);
  EXPECT_EQ(pixel(shown, 108, 50), BACKGROUND);
  EXPECT_EQ(pixel(palettised_background(), 100, 50), 0x77);  // count 0: into the background too
  EXPECT_EQ(pixel(palettised_background(), 300, 50), BACKGROUND);
  EXPECT_EQ(pixel(shown, 315, 57), 0x77);

  std::fill(palettised_backdrop()->pixels.begin(), palettised_backdrop()->pixels.end(), 0x11);
  queue_restore_box(nullptr, 630, 470, 40, 40, 0, 0);  // past the screen's corner: cut to it
  frame();
  EXPECT_EQ(pixel(palettised_primary(), 639, 479), 0x11);
  EXPECT_EQ(pixel(palettised_primary(), 629, 479), BACKGROUND);
  release_surface(picture);
}

TEST_F(Lists8, MarkedTextBoxesAreRetiredFromBothBuffersThenFreed) {
  std::fill(palettised_backdrop()->pixels.begin(), palettised_backdrop()->pixels.end(), 0x23);
  TEXT_BOX& box = text_boxes()[4];
  box.in_use = 1;
  box.x = 10;
  box.y = 20;
  box.width = 30;
  box.height = 5;
  box.buffer_bits = 3;
  create_surface(&box.surface, 30, 5, SURFACE_KIND_8BIT);
  mark_text_boxes();
  refresh_text_boxes();
  EXPECT_EQ(box.surface, nullptr);
  EXPECT_EQ(box.refreshed, 1);
  EXPECT_EQ(pixel(palettised_background(), 10, 20), 0x23);  // the backdrop under it
  EXPECT_EQ(pixel(palettised_background(), 40, 20), BACKGROUND);
  EXPECT_EQ(box.buffer_bits, 2);
  EXPECT_EQ(box.restore_count, 1);
  EXPECT_EQ(restore_box_count(), 1);
  frame();
  refresh_text_boxes();
  EXPECT_EQ(box.buffer_bits, 0);
  EXPECT_EQ(box.in_use, 0);
  EXPECT_EQ(box.restore_count, 2);
  clear_text_boxes();
  EXPECT_EQ(box.marked, 0);
}

}  // namespace
