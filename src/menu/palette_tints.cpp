/*
 * Turns six-bit colours into what the 8-bit screen shows, and recolours pixels that hold only
 * palette indices. set_palette_entries fills master_palette without touching the screen; fading
 * and applying scale triples into the display's entries and then call set_ddpal to send them. For
 * tints, build_tint_row mixes a colour into the palette's entries and finds the nearest existing
 * ones, and tint_rect and tint_box then replace pixels by table lookup. Such rows fit one palette
 * only and must be built again when it changes.
 */
#include "menu/palette_tints.h"

#include <algorithm>

#include "menu/palettised_display.h"

uint8_t master_palette[PALETTE_ENTRIES][3] = {};

namespace {

// Square of a byte difference; a target below the palette value wraps to 256 minus the gap.
uint32_t square_of(int32_t difference) {
  const uint32_t i = static_cast<uint32_t>(difference) & 0xFF;
  return i * i;
}

// The end of the range is not tested here, so callers cut the count: first 250 with count 10
// passes and becomes 6 entries.
bool range_ok(int32_t first, int32_t count) { return first >= 0 && count > 0 && first < PALETTE_ENTRIES; }

// A level of 64 leaves a value as it is and 256 multiplies it by 4, so 63 becomes 252, while level
// 4 gives 63 * 4 / 64 = 3. The fourth byte of an entry is left alone. Nothing is cut here: first +
// count must not pass 256.
void put_entries(const uint8_t* triples, int32_t first, int32_t count, int32_t level) {
  uint8_t* entries = ddpal_entries();
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* e = entries + 4 * (first + i);
    for (int32_t c = 0; c < 3; ++c) e[c] = static_cast<uint8_t>(triples[3 * i + c] * level / 64);
  }
}

void tint_pixel(const PIXEL_BUFFER_8& b, int32_t x, int32_t y, const uint8_t* row) {
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  uint8_t& p = b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.pitch) + static_cast<size_t>(x)];
  p = row[p];
}

void tint_line(const PIXEL_BUFFER_8& b, int32_t y, int32_t x0, int32_t x1, const uint8_t* row) {
  for (int32_t x = x0; x <= x1; ++x) tint_pixel(b, x, y, row);
}

void tint_column(const PIXEL_BUFFER_8& b, int32_t x, int32_t y0, int32_t y1, const uint8_t* row) {
  for (int32_t y = y0; y <= y1; ++y) tint_pixel(b, x, y, row);
}

}  // namespace

void set_palette_entries(const uint8_t* triples, int32_t first, int32_t count) {
  if (!range_ok(first, count)) return;
  count = std::min(count, PALETTE_ENTRIES - first);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t c = 0; c < 3; ++c) master_palette[first + i][c] = triples[3 * i + c];
}

// Leaves master_palette unchanged, so a later fade without a palette returns to the master's
// colours.
void apply_palette(const uint8_t* triples, int32_t first, int32_t count) {
  if (!range_ok(first, count)) return;
  put_entries(triples, first, std::min(count, PALETTE_ENTRIES - first), 256);
  set_ddpal();
}

void read_palette(int32_t first, int32_t count, uint8_t* triples) {
  if (!range_ok(first, count)) return;
  count = std::min(count, PALETTE_ENTRIES - first);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t c = 0; c < 3; ++c) triples[3 * i + c] = master_palette[first + i][c];
}

void fade_palette(const uint8_t* palette, int32_t level) {
  if (palette != nullptr) {
    for (int32_t f = FADE_STEP; f < 256; f += FADE_STEP) {
      put_entries(palette, 0, PALETTE_ENTRIES, f);
      set_ddpal();
    }
    apply_palette(palette, 0, PALETTE_ENTRIES);
    return;
  }
  put_entries(&master_palette[0][0], 0, PALETTE_ENTRIES, level & 0xFF);
  set_ddpal();
}

uint8_t nearest_palette_colour(const uint8_t* palette, int32_t red, int32_t green, int32_t blue) {
  uint32_t best = UINT32_MAX;
  uint8_t chosen = 0;
  for (int32_t i = 0; i < PALETTE_ENTRIES; ++i) {
    const uint8_t* q = palette + 3 * i;
    const uint32_t d = square_of(red - q[0]) + square_of(green - q[1]) + square_of(blue - q[2]);
    if (d < best) {
      best = d;
      chosen = static_cast<uint8_t>(i);
    }
  }
  return chosen;
}

// Worked example: strength 128 keeps 128 parts of 256, so a colour of 40 over an entry of 20 aims
// at 20 + 10 = 30.
void build_tint_row(const uint8_t* palette, uint8_t* row, uint32_t colour) {
  const int32_t s = static_cast<int32_t>(colour & 0xFF);
  const int32_t keep = (256 - s) % 256;
  const int32_t c[3] = {static_cast<int32_t>(colour >> 24 & 0xFF), static_cast<int32_t>(colour >> 16 & 0xFF),
                        static_cast<int32_t>(colour >> 8 & 0xFF)};
  for (int32_t p = 0; p < PALETTE_ENTRIES; ++p) {
    int32_t t[3];
    for (int32_t ch = 0; ch < 3; ++ch) t[ch] = c[ch] * s / 256 + palette[3 * p + ch] * keep / 256;
    row[p] = nearest_palette_colour(palette, t[0], t[1], t[2]);
  }
}

void make_tint_tables(const uint8_t* palette, uint8_t rows[TINT_BOX_ROWS][256], uint32_t colour) {
  const uint32_t s = colour & 0xFF;
  const uint32_t c[3] = {colour >> 24 & 0xFF, colour >> 16 & 0xFF, colour >> 8 & 0xFF};
  for (int32_t r = 0; r < TINT_BOX_ROWS; ++r) {
    uint32_t v[3];
    for (int32_t ch = 0; ch < 3; ++ch) {
      switch (r) {
        case 1: v[ch] = std::min<uint32_t>(c[ch] * 2, 255); break;
        case 2: v[ch] = c[ch] / 2; break;
        case 3: v[ch] = std::min<uint32_t>(c[ch] + c[ch] / 2, 255); break;
        case 4: v[ch] = c[ch] - c[ch] / 4; break;
        default: v[ch] = c[ch]; break;
      }
    }
    build_tint_row(palette, rows[r], tint_colour(v[0], v[1], v[2], s));
  }
}

// Row 0 has strength 15 and keeps 241 parts of 256; row 15 has strength 255, keeps 1 part, and
// truncation takes even 63 down to 0. `table` must hold 16 * 256 = 4096 bytes.
void build_alpha_table(const uint8_t* palette, uint8_t* table) {
  for (int32_t k = 0; k < 16; ++k) build_tint_row(palette, table + 256 * k, tint_colour(0, 0, 0, static_cast<uint32_t>(16 * k + 15)));
}

void tint_rect(int32_t x, const uint8_t* row, const PIXEL_BUFFER_8& buffer, int32_t y, int32_t width, int32_t height) {
  const int32_t x0 = std::max(x, 0), x1 = std::min(x + width, buffer.width);
  const int32_t y0 = std::max(y, 0), y1 = std::min(y + height, buffer.height);
  for (int32_t yy = y0; yy < y1; ++yy) {
    uint8_t* p = buffer.pixels + static_cast<size_t>(yy) * static_cast<size_t>(buffer.pitch);
    for (int32_t xx = x0; xx < x1; ++xx) p[xx] = row[p[xx]];
  }
}

void tint_box(int32_t x, const uint8_t rows[TINT_BOX_ROWS][256], const PIXEL_BUFFER_8& b, int32_t y, int32_t w, int32_t h,
              int32_t border) {
  tint_rect(x, rows[0], b, y, w, h);
  // The four lines of a ring turn like a pinwheel, so each corner belongs to just one of them. A
  // pixel met twice would be tinted twice, the second lookup starting from the first's result.
  // With x = 10, w = 4 and k = 0 the top line covers 9 to 13 and the right column takes 14.
  for (int32_t k = 0; k < border; ++k) {
    tint_line(b, y - 1 - k, x - 1 - k, x + w - 1 + k, rows[1]);
    tint_line(b, y + h + k, x - k, x + w + k, rows[2]);
    tint_column(b, x - 1 - k, y - k, y + h + k, rows[3]);
    tint_column(b, x + w + k, y - 1 - k, y + h - 1 + k, rows[4]);
  }
}
