/*
 * Checks the glyphs rendered for single-byte Windows-1252 codes: their coverage, size and advance,
 * and which codes have none. Each rendering test makes its own renderer at size 32, while the last
 * checks the code page mapping alone.
 */
#include "sample_data/glyph_renderer.h"

#include <gtest/gtest.h>

namespace {

// Zero means a blank glyph, whether its grid is empty or filled with zeros.
int total_coverage(const GLYPH& glyph) {
  int total = 0;
  for (uint8_t c : glyph.coverage) total += c;
  return total;
}

}  // namespace

TEST(GlyphRenderer, SpaceAdvancesWithoutCoverage) {
  GLYPH_RENDERER glyphs(32);
  ASSERT_TRUE(glyphs.ready());
  GLYPH space;
  ASSERT_TRUE(glyphs.render(' ', space));
  EXPECT_EQ(total_coverage(space), 0);
  EXPECT_GT(space.advance, 0);
}

TEST(GlyphRenderer, LettersAccentsAndTheEuroSignHaveCoverage) {
  GLYPH_RENDERER glyphs(32);
  // Beyond plain A, these are e acute, the euro sign, S caron and y diaeresis.
  for (uint8_t code : {uint8_t{'A'}, uint8_t{0xE9}, uint8_t{0x80}, uint8_t{0x8A}, uint8_t{0xFF}}) {
    GLYPH glyph;
    ASSERT_TRUE(glyphs.render(code, glyph)) << int(code);
    EXPECT_GT(total_coverage(glyph), 0) << int(code);
    EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    EXPECT_GT(glyph.advance, 0);
  }
  // "A" stands on the baseline and reaches most of the way to the ascender.
  GLYPH a;
  glyphs.render('A', a);
  // Top is measured up from the baseline, so a letter with no descender has a top equal to its
  // height, give or take a pixel of rounding.
  EXPECT_NEAR(a.top, a.height, 1);
  EXPECT_GT(a.top, glyphs.ascender() / 2);
}

TEST(GlyphRenderer, CodesTheCodePageLeavesUndefinedHaveNoGlyph) {
  GLYPH_RENDERER glyphs(32);
  for (uint8_t code : {uint8_t{0x81}, uint8_t{0x8D}, uint8_t{0x8F}, uint8_t{0x90}, uint8_t{0x9D}, uint8_t{0x00},
                       uint8_t{0x0A}, uint8_t{0x7F}}) {
    GLYPH glyph;
    EXPECT_FALSE(glyphs.render(code, glyph)) << int(code);
    EXPECT_TRUE(glyph.coverage.empty());
  }
  // Undefined codes add nothing to a text's width.
  EXPECT_EQ(glyphs.text_width("\x81\x8D"), 0);
}

TEST(GlyphRenderer, Windows1252MapsItsHighRangeThroughTheCodePage) {
  struct CASE {
    uint8_t code;
    uint32_t character;
  };
  // A character of 0 marks an undefined code. Codes such as 0xE9 map to themselves, while 0x80
  // becomes 0x20AC, the euro sign.
  const CASE cases[] = {{0x41, 0x41},     {0x80, 0x20AC}, {0x82, 0x201A}, {0x8C, 0x0152}, {0x99, 0x2122},
                        {0x9F, 0x0178},   {0xA0, 0xA0},   {0xE9, 0xE9},   {0x81, 0},      {0x9D, 0}};
  for (const CASE& c : cases) EXPECT_EQ(windows_1252_character(c.code), c.character) << int(c.code);
}
