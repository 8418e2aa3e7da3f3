/*
 * Draws one packed sprite at eight fixed placements, erasing it after each draw, then draws it at
 * two other scales, all on a 64 by 48 surface with an 80-byte pitch. The buffers and the bit count
 * table are made on the first call and reused. The 16 bytes past each row's visible columns hold a
 * guard value, checked once after the last draw.
 */
#include "packed_sprite_draw.h"

#include <cstdlib>
#include <vector>

#include "menu/span_writers.h"
#include "menu/sprite_engine_8bit.h"

namespace {

constexpr int32_t W = 64, H = 48, PITCH = 80;
constexpr uint8_t GUARD = 0x99;

struct PLACEMENT {
  int32_t x, y, mode;
  SPRITE_CLIP_STATE clip;
};

constexpr SPRITE_CLIP_STATE WHOLE{0, W, 0, H};
// The last clip reaches 2000 both ways, so the clip alone cannot keep a sprite inside the surface.
constexpr PLACEMENT PLACEMENTS[] = {
    {30, 20, 0, WHOLE},
    {2, 1, 0, {8, 40, 10, 30}},
    {62, 46, SPRITE_MIRRORED, WHOLE},
    {-20, -20, SPRITE_PLUS_33, WHOLE},
    {60, 40, SPRITE_UNCLIPPED, WHOLE},
    {1, 0, SPRITE_UNCLIPPED | SPRITE_MIRRORED, WHOLE},
    {10, 10, SPRITE_UNCLIPPED | SPRITE_TRANSLUCENT, WHOLE},
    {30, 46, 0, {0, 2000, 0, 2000}},
};

}  // namespace

void draw_packed_sprite_every_way(const uint8_t* sprite) {
  // Exactly the surface's rows, so a write above or below it is a sanitizer fault.
  static std::vector<uint8_t> surface(static_cast<size_t>(PITCH * H), GUARD);
  static std::vector<uint8_t> background(static_cast<size_t>(PITCH * H), 0x40);
  static bool ready = false;
  if (!ready) {
    build_bit_count_table();
    ready = true;
  }
  sprite_engine_set_size(W, H, PITCH, PITCH);
  sprite_engine_set_surface(surface.data());
  sprite_engine_set_background(background.data());
  for (const PLACEMENT& p : PLACEMENTS) {
    draw_sprite_8bit(sprite, p.x, p.y, p.mode, p.clip, PLAIN_WRITERS, MIRRORED_WRITERS);
    erase_sprite_8bit(sprite, p.x, p.y, (p.mode & SPRITE_MIRRORED) != 0, p.clip);
  }
  for (int32_t scale : {128, 512}) {
    if (const uint8_t* scaled = rescaled_sprite(sprite, scale)) {
      draw_sprite_8bit(scaled, 30, 20, 0, WHOLE, PLAIN_WRITERS, MIRRORED_WRITERS);
    }
  }
  // A write left of column 0 shows up here too: one pixel left of row 5 is byte 5 * 80 - 1 = 399,
  // which is column 79 of row 4.
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = W; x < PITCH; ++x) {
      if (surface[static_cast<size_t>(y * PITCH + x)] != GUARD) std::abort();
    }
  }
  sprite_engine_set_surface(nullptr);
  sprite_engine_set_background(nullptr);
}
