/*
 * Draws test glyphs straight from the bits of a character code, without any font.
 */
#include "sample_data/fixture_glyphs.h"

std::vector<uint8_t> framed_glyph(uint32_t c) {
  std::vector<uint8_t> alpha(FRAMED_GLYPH_WIDTH * FRAMED_GLYPH_HEIGHT, 0);
  for (int32_t r = 0; r < FRAMED_GLYPH_HEIGHT; ++r) {
    for (int32_t x = 0; x < FRAMED_GLYPH_WIDTH; ++x) {
      const bool edge = r == 0 || r == 7 || x == 0 || x == 6;
      // Row r shows bit r - 1 on alternate columns: bit 0 lights columns 2 and 4 of row 1.
      const bool bit = r >= 1 && r <= 6 && x >= 1 && x <= 5 && ((c >> ((r - 1) % 7)) & 1) != 0 && ((x + r) & 1) != 0;
      alpha[static_cast<size_t>(r * FRAMED_GLYPH_WIDTH + x)] = edge || bit ? 255 : 0;
    }
  }
  return alpha;
}

std::vector<uint8_t> notched_glyph(uint32_t c) {
  std::vector<uint8_t> alpha(NOTCHED_GLYPH_WIDTH * NOTCHED_GLYPH_HEIGHT, 255);
  for (int32_t bit = 0; bit < 6; ++bit) {
    // Bit 3 clears row 4, column 3, which is index 27.
    if (((c >> bit) & 1) != 0) alpha[static_cast<size_t>((1 + bit) * 6 + 2 + (bit & 1))] = 0;
  }
  return alpha;
}
