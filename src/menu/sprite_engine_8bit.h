// The 8-bit sprite engine: packed masked sprites drawn into a palettised surface through the span
// writers (clipped, mirrored, colour-offset, translucent through the blend table), erased later by
// copying the background copy back under their masks, and rescaled through one scratch buffer.
#pragma once
#include <cstdint>
#include <vector>

#include "menu/packed_sprite.h"

constexpr int32_t ROW_OFFSET_ROWS = 1024;
constexpr int32_t BLEND_ROWS = 16;
constexpr int32_t BLEND_TABLE_BYTES = BLEND_ROWS * 256;

// Mode bits the 8-bit engine reads (the low byte of a sprite command's mode).
constexpr int32_t SPRITE_PLUS_33 = 0x02;
constexpr int32_t SPRITE_MIRRORED = 0x04;
constexpr int32_t SPRITE_NEVER_ERASED = 0x20;
constexpr int32_t SPRITE_UNCLIPPED = 0x40;
constexpr int32_t SPRITE_TRANSLUCENT = 0x80;  // with SPRITE_UNCLIPPED

// A screen clip rectangle as the engine uses it: left and top inclusive, right and bottom not.
struct SPRITE_CLIP_STATE {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
};

// Where the engine draws and what it erases from: the locked drawing surface and the background
// copy, each with its 1,024-row offset table, and the blend table of translucent sprites.
struct SPRITE_ENGINE_8BIT {
  uint8_t* surface = nullptr;
  int32_t surface_rows[ROW_OFFSET_ROWS] = {};
  const uint8_t* background = nullptr;
  int32_t background_rows[ROW_OFFSET_ROWS] = {};
  int32_t width = 0;   // W
  int32_t height = 0;  // H, at most ROW_OFFSET_ROWS
  uint8_t blend[BLEND_TABLE_BYTES] = {};
  std::vector<uint8_t> scratch;  // one rescaled sprite
};
SPRITE_ENGINE_8BIT& sprite_engine_8bit();

// Surface size and the two row tables (row y at y x pitch); the bases are set as surfaces lock.
void sprite_engine_set_size(int32_t width, int32_t height, int32_t surface_pitch, int32_t background_pitch);
void sprite_engine_set_surface(uint8_t* base);
void sprite_engine_set_background(const uint8_t* base);
// The clip state of screen clip rectangle `clip`, held inside the surface.
SPRITE_CLIP_STATE sprite_clip_state(int32_t clip);

// Draws the sprite with its hot spot at (x, y). Mode 0x04 mirrors about the hot spot (right edge at
// x + x origin), 0x40 draws without the clip rectangle (still inside the surface; 8-bit row count),
// with 0x80 as well through the blend table. plain_table and mirrored_table are writer tables 0 and
// 33, or 49 and 65 for the plus-33 colours.
void draw_sprite_8bit(const uint8_t* sprite, int32_t x, int32_t y, int32_t mode, const SPRITE_CLIP_STATE& clip,
                      int32_t plain_table, int32_t mirrored_table);
// Copies the background back under the sprite's mask, placed and clipped as a clipped draw; a
// mirrored sprite's mirrored footprint.
void erase_sprite_8bit(const uint8_t* sprite, int32_t x, int32_t y, bool mirrored, const SPRITE_CLIP_STATE& clip);
// The pointer after `rows` rows of `groups` units.
const uint8_t* skip_sprite_rows(const uint8_t* rows_data, int32_t rows, int32_t groups);
// One sprite row through the blend table: each set bit's destination pixel d becomes
// blend[min(pixel, 15) x 256 + d]; groups with clip value 8 (or hidden pixels) are skipped.
const uint8_t* draw_translucent_row(const uint8_t* row, uint8_t* destination, int32_t groups, const uint8_t* clips);

// Rescaled copies in the scratch buffer: drawn size = natural size x 256 / scale. New groups =
// ceil(groups x 256 / scale), rows, width and origins x 256 / scale truncated; nearest source
// pixel through an 8.8 accumulator restarting every row. Null when the copy cannot be held (more
// than 127 groups or 4,096 rows, or scale 0). Scaling up writes the long header when a size passes
// 255 or an origin reaches 128; scaling down writes the short one unless the copy needs the long.
const uint8_t* scale_sprite_up(const uint8_t* sprite, std::vector<uint8_t>& scratch, int32_t scale);
const uint8_t* scale_sprite_down(const uint8_t* sprite, std::vector<uint8_t>& scratch, int32_t scale);
// scale_sprite_up below 256, scale_sprite_down above, the sprite itself at 256.
const uint8_t* rescaled_sprite(const uint8_t* sprite, int32_t scale);
constexpr int32_t RESCALED_MAX_ROWS = 4096;
