/*
 * Answers size and hot spot questions about sprite frames and passes sprite draws on through the
 * function table returned by menu_seam(). The table is looked up at each call, so handlers may be
 * installed at any time. Until then the size calls read the packed record, and the queue calls
 * silently drop the sprite.
 */
#include "engine/sprite_wrappers.h"

#include "engine/menu_seam.h"

namespace {

// Little-endian 16-bit field at a byte offset of the packed record.
uint16_t field_u16(const void* frame, int32_t offset) {
  // Read byte by byte, because the fields lie at odd offsets and need not be aligned.
  const uint8_t* p = static_cast<const uint8_t*>(frame) + offset;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr int32_t WIDTH_AT = 17, HEIGHT_AT = 19, X_ORIGIN_AT = 21, Y_ORIGIN_AT = 23;

}  // namespace

// The sprite banks' frames once the menu library has installed its readers; the packed record before.
int32_t sprite_width(const void* frame) {
  if (menu_seam().sprite_width != nullptr) return menu_seam().sprite_width(frame);
  return field_u16(frame, WIDTH_AT);
}
int32_t sprite_height(const void* frame) {
  if (menu_seam().sprite_height != nullptr) return menu_seam().sprite_height(frame);
  return field_u16(frame, HEIGHT_AT);
}
int32_t sprite_x_offset(const void* frame) {
  if (menu_seam().sprite_x_offset != nullptr) return menu_seam().sprite_x_offset(frame);
  // Origins are signed: bytes FE FF read as 65534 and become -2. Widths and heights stay unsigned.
  return static_cast<int16_t>(field_u16(frame, X_ORIGIN_AT));
}
int32_t sprite_y_offset(const void* frame) {
  if (menu_seam().sprite_y_offset != nullptr) return menu_seam().sprite_y_offset(frame);
  return static_cast<int16_t>(field_u16(frame, Y_ORIGIN_AT));
}

void sprite_queue(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale, int32_t clip) {
  if (menu_seam().queue_sprite != nullptr) menu_seam().queue_sprite(sprite, x, y, mode, depth, scale, clip);
}

void sprite_queue_rotated(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                          int32_t clip, float angle) {
  if (menu_seam().queue_sprite_rotated != nullptr) {
    menu_seam().queue_sprite_rotated(sprite, x, y, mode, depth, scale, clip, angle);
  }
}

void text_sprite_queue(const void* sprite, int32_t x, int32_t y, int32_t scale, int32_t clip) {
  if (menu_seam().queue_text_sprite != nullptr) menu_seam().queue_text_sprite(sprite, x, y, scale, clip);
}
