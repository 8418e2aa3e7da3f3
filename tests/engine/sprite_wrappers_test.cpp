/*
 * Checks that the sprite accessors decode fields at fixed byte offsets of a packed frame, and that
 * the queue call reaches the function installed in the menu seam, which copies its arguments into
 * a global for comparison.
 */
#include "engine/sprite_wrappers.h"

#include <gtest/gtest.h>

#include "engine/menu_seam.h"

namespace {

TEST(SpriteWrappers, AccessorsReadThePackedFrameFields) {
  uint8_t frame[25] = {};
  const auto put16 = [&](int32_t at, uint16_t v) {
    frame[at] = static_cast<uint8_t>(v);
    frame[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  // Width and x offset get the same bits, 0xFFFE: the width must read as unsigned 65534, the
  // offset as signed -2.
  put16(17, 0xFFFE);
  put16(19, 48);
  put16(21, 0xFFFE);
  put16(23, 7);
  EXPECT_EQ(sprite_width(frame), 65534);
  EXPECT_EQ(sprite_height(frame), 48);
  EXPECT_EQ(sprite_x_offset(frame), -2);
  EXPECT_EQ(sprite_y_offset(frame), 7);
}

struct QUEUED {
  const void* sprite;
  int32_t x, y, mode, depth, scale, clip;
  float angle;
} queued;

TEST(SpriteWrappers, QueueCallsForwardTheirArgumentsUnchanged) {
  menu_seam().queue_sprite_rotated = [](const void* s, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                                        int32_t clip, float angle) { queued = {s, x, y, mode, depth, scale, clip, angle}; };
  const uint8_t frame[25] = {};
  sprite_queue_rotated(frame, -3, 470, 0x104, 9, 512, 7, 33.5f);
  EXPECT_EQ(queued.sprite, frame);
  EXPECT_EQ(queued.x, -3);
  EXPECT_EQ(queued.y, 470);
  EXPECT_EQ(queued.mode, 0x104);
  EXPECT_EQ(queued.depth, 9);
  EXPECT_EQ(queued.scale, 512);
  EXPECT_EQ(queued.clip, 7);
  EXPECT_FLOAT_EQ(queued.angle, 33.5f);
  // The seam is shared state, so the hook must not outlast this test.
  menu_seam().queue_sprite_rotated = nullptr;
  sprite_queue(frame, 1, 2, 3, 4, 5, 6);  // nothing installed: nothing happens
}

}  // namespace
