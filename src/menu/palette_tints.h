// Palettes and tints of the 8-bit path: the master palette of six-bit colours, its trip to the
// display's entries (eight-bit = six-bit x 4), fades, and the lookup rows that map every palette
// index to the nearest colour of a tinted version, for tinted boxes and the translucent blend.
#pragma once
#include <cstdint>

constexpr int32_t PALETTE_ENTRIES = 256;
constexpr int32_t FADE_STEP = 4;
constexpr int32_t TINT_BOX_ROWS = 5;

// Red, green, blue per entry, 0 to 63.
extern uint8_t master_palette[PALETTE_ENTRIES][3];

// Six-bit triples into entries [first, first + count) of the master palette (cut at 256).
void set_palette_entries(const uint8_t* triples, int32_t first, int32_t count);
// The same triples straight to the display's entries, then onto the display.
void apply_palette(const uint8_t* triples, int32_t first, int32_t count);
void read_palette(int32_t first, int32_t count, uint8_t* triples);
// With a palette: in from black over levels 4 to 252, then the palette itself. Without: every entry
// at master x level / 64 (level 0 black, 255 nearly full), applied once.
void fade_palette(const uint8_t* palette, int32_t level);

// The colour word of a tint: strength in byte 0, then blue, green and red (six-bit) above it.
constexpr uint32_t tint_colour(uint32_t red, uint32_t green, uint32_t blue, uint32_t strength) {
  return (red & 0xFF) << 24 | (green & 0xFF) << 16 | (blue & 0xFF) << 8 | (strength & 0xFF);
}
// The entry of `palette` (256 six-bit triples) with the smallest sum of squares of the byte
// differences (t - q) & 0xFF; the first such wins.
uint8_t nearest_palette_colour(const uint8_t* palette, int32_t red, int32_t green, int32_t blue);
// For each entry p: channel = colour x s / 256 + p x ((256 - s) mod 256) / 256, each truncated, then
// its nearest colour. A strength of 0 gives black.
void build_tint_row(const uint8_t* palette, uint8_t* row, uint32_t colour);
// Five rows of one strength: the colour, doubled, halved, plus a half, less a quarter (at most 255).
void make_tint_tables(const uint8_t* palette, uint8_t rows[TINT_BOX_ROWS][256], uint32_t colour);
// The 16 rows of 256 that translucent sprites and tinted sub-screens read: row k darkens toward
// black by (k + 1) / 16.
void build_alpha_table(const uint8_t* palette, uint8_t* table);

// An 8-bit buffer of `width` by `height` pixels, rows `pitch` apart.
struct PIXEL_BUFFER_8 {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0, width = 0, height = 0;
};
// The rectangle through one lookup row; the parts outside the buffer are left out.
void tint_rect(int32_t x, const uint8_t* row, const PIXEL_BUFFER_8& buffer, int32_t y, int32_t width, int32_t height);
// The rectangle through row 0 with a raised bevel of `border` lines around it: top lines through
// row 1 and left columns through row 3 lighter, bottom through row 2 and right through row 4 darker.
void tint_box(int32_t x, const uint8_t rows[TINT_BOX_ROWS][256], const PIXEL_BUFFER_8& buffer, int32_t y, int32_t width,
              int32_t height, int32_t border);
