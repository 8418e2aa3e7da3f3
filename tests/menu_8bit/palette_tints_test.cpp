// Palettes, fades and tint rows of the palettised path.
#include "menu/palette_tints.h"

#include <gtest/gtest.h>

#include "palettised_test_support.h"

namespace {

using palettised_test::PALETTISED_FIXTURE;

// A palette of 256 six-bit colours: 0 black, 1 (10, 20, 30), 2 (40, 40, 40), 3 (63, 63, 63), then
// repeats of (50, 0, 0).
std::vector<uint8_t> small_palette() {
  std::vector<uint8_t> p(768, 0);
  const uint8_t firsts[4][3] = {{0, 0, 0}, {10, 20, 30}, {40, 40, 40}, {63, 63, 63}};
  for (int32_t i = 0; i < 256; ++i)
    for (int32_t c = 0; c < 3; ++c) p[static_cast<size_t>(3 * i + c)] = i < 4 ? firsts[i][c] : (c == 0 ? 50 : 0);
  return p;
}

TEST(TintRows, StrengthZeroGivesBlackAndTheNearestColourWeighsWrappedDifferences) {
  const std::vector<uint8_t> p = small_palette();
  uint8_t row[256];
  build_tint_row(p.data(), row, tint_colour(63, 63, 63, 0));
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(row[i], 0) << i;  // (c x 0) / 256 + (q x 0) / 256
  // Half way to white: (10, 20, 30) becomes (36, 41, 46), where (40, 40, 40) is nearer by plain
  // distance but 40 exceeds 36 and so weighs (256 - 4)^2: (10, 20, 30) stays.
  build_tint_row(p.data(), row, tint_colour(63, 63, 63, 128));
  EXPECT_EQ(row[1], 1);
  // White becomes (62, 62, 62): white itself is one above in every channel, so grey wins.
  EXPECT_EQ(row[3], 2);
  EXPECT_EQ(nearest_palette_colour(p.data(), 62, 62, 62), 2);
  EXPECT_EQ(nearest_palette_colour(p.data(), 63, 63, 63), 3);
  // Equal distances: the first entry wins (entries 4 onwards are all (50, 0, 0)).
  EXPECT_EQ(nearest_palette_colour(p.data(), 50, 0, 0), 4);
}

TEST(TintRows, BoxTablesTintTheColourDoubledHalvedAndByHalvesAndQuarters) {
  std::vector<uint8_t> p(768);
  for (int32_t i = 0; i < 256; ++i)
    for (int32_t c = 0; c < 3; ++c) p[static_cast<size_t>(3 * i + c)] = static_cast<uint8_t>(i / 4);  // greys 0..63
  uint8_t rows[TINT_BOX_ROWS][256];
  make_tint_tables(p.data(), rows, tint_colour(20, 20, 20, 255));
  // At full strength each row is the colour it names (t = c x 255 / 256 + q / 256).
  const int32_t expected_grey[TINT_BOX_ROWS] = {19, 39, 9, 29, 14};
  for (int32_t r = 0; r < TINT_BOX_ROWS; ++r) EXPECT_EQ(rows[r][0] / 4, expected_grey[r]) << "row " << r;
}

TEST(TintBox, TheRectangleAndARaisedBevelOfTwoLines) {
  uint8_t rows[TINT_BOX_ROWS][256];
  for (int32_t r = 0; r < TINT_BOX_ROWS; ++r)
    for (int32_t v = 0; v < 256; ++v) rows[r][v] = static_cast<uint8_t>(10 * (r + 1));
  std::vector<uint8_t> pixels(20 * 16, 0);
  const PIXEL_BUFFER_8 buffer{pixels.data(), 20, 20, 16};
  tint_box(5, rows, buffer, 4, 6, 5, 2);
  // Rectangle through row 0 (10).
  for (int32_t y = 4; y < 9; ++y)
    for (int32_t x = 5; x < 11; ++x) EXPECT_EQ(pixels[static_cast<size_t>(y * 20 + x)], 10) << x << ", " << y;
  struct LINE {
    int32_t x0, x1, y0, y1;
    uint8_t value;
  };
  const LINE lines[] = {
      {4, 10, 3, 3, 20},   // top k = 0: row y - 1, columns x - 1 to x + w - 1
      {3, 11, 2, 2, 20},   // top k = 1
      {5, 11, 9, 9, 30},   // bottom k = 0: row y + h, columns x to x + w
      {4, 12, 10, 10, 30}, // bottom k = 1
      {4, 4, 4, 9, 40},    // left k = 0: column x - 1, rows y to y + h
      {3, 3, 3, 10, 40},   // left k = 1
      {11, 11, 3, 8, 50},  // right k = 0: column x + w, rows y - 1 to y + h - 1
      {12, 12, 2, 9, 50},  // right k = 1
  };
  std::vector<uint8_t> expected_pixels(20 * 16, 0);
  for (int32_t y = 4; y < 9; ++y)
    for (int32_t x = 5; x < 11; ++x) expected_pixels[static_cast<size_t>(y * 20 + x)] = 10;
  for (const LINE& l : lines)
    for (int32_t y = l.y0; y <= l.y1; ++y)
      for (int32_t x = l.x0; x <= l.x1; ++x) expected_pixels[static_cast<size_t>(y * 20 + x)] = l.value;
  EXPECT_EQ(pixels, expected_pixels);

  // A box over the buffer's corner tints only what lies inside it.
  std::vector<uint8_t> corner(20 * 16, 0);
  tint_box(-3, rows, PIXEL_BUFFER_8{corner.data(), 20, 20, 16}, -2, 6, 5, 3);
  EXPECT_EQ(corner[0], 10);
  EXPECT_EQ(corner[static_cast<size_t>(3 * 20 + 0)], 30);  // bottom line 0 at row 3
}

TEST(TintRows, TheAlphaTableDarkensRowByRowTowardBlack) {
  std::vector<uint8_t> p(768);
  for (int32_t i = 0; i < 256; ++i)
    for (int32_t c = 0; c < 3; ++c) p[static_cast<size_t>(3 * i + c)] = static_cast<uint8_t>(i / 4);
  std::vector<uint8_t> table(BLEND_TABLE_BYTES);
  build_alpha_table(p.data(), table.data());
  EXPECT_EQ(table[255], 236);               // row 0: 63 x 241 / 256 = 59, first held at entry 236
  EXPECT_EQ(table[15 * 256 + 255], 0);      // row 15: black
  for (int32_t r = 1; r < 16; ++r) EXPECT_LE(table[r * 256 + 200], table[(r - 1) * 256 + 200]) << r;
}

class Palettes : public PALETTISED_FIXTURE {};

TEST_F(Palettes, FadesScaleTheMasterPaletteOntoTheDisplay) {
  uint8_t colours[6] = {63, 32, 0, 10, 20, 30};
  set_palette_entries(colours, 7, 2);
  uint8_t back[6] = {};
  read_palette(7, 2, back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 6), std::vector<uint8_t>(colours, colours + 6));
  fade_palette(nullptr, 132);
  const uint8_t* e = ddpal_entries();
  EXPECT_EQ(e[4 * 7], 63 * 132 / 64);
  EXPECT_EQ(e[4 * 7 + 1], 32 * 132 / 64);
  EXPECT_EQ(palettised_primary()->palette[7], static_cast<uint32_t>(129 << 16 | 66 << 8));
  fade_palette(nullptr, 0);
  EXPECT_EQ(palettised_primary()->palette[7], 0u);
  // With a palette of its own the fade ends on it, at eight bits = six bits x 4.
  std::vector<uint8_t> full(768, 0);
  full[3 * 8] = 63;
  fade_palette(full.data(), 0);
  EXPECT_EQ(palettised_primary()->palette[8], 252u << 16);
  apply_palette(colours, 7, 2);
  EXPECT_EQ(palettised_primary()->palette[8], static_cast<uint32_t>(40 << 16 | 80 << 8 | 120));
}

}  // namespace
