// Software fonts and the palettised text calls: the three files of a font, widths and line breaks,
// the glyph sprites a text queues, the per-character callback and its result, and malformed fonts.
#include "menu/software_fonts.h"

#include <gtest/gtest.h>

#include "menu/font_text.h"
#include "palettised_test_support.h"

namespace {

using palettised_test::PALETTISED_FIXTURE;

// Loads a font from its three files, then measures and draws text with it and reads the result
// back from the sprite lists. SetUp loads and selects the font in handle 0, and drawing uses
// whichever font is selected. Drawn characters become queued sprites, so the tests judge a text by
// the positions and counts in the lists and by the text cursor, not by pixels, and they reset the
// lists where earlier glyphs would be counted too.
class SoftwareFonts : public PALETTISED_FIXTURE {
 protected:
  void SetUp() override {
    PALETTISED_FIXTURE::SetUp();
    font = palettised_test::load_fixture_font();
    ASSERT_EQ(font, 0);
    select_font(font);
  }
  // The main list's glyphs (x, y) in queue order.
  std::vector<std::pair<int32_t, int32_t>> queued_glyphs() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    const COMMAND_LIST_VIEW v = current_main_list();
    for (int32_t i = 0; i < v.count; ++i) out.emplace_back(v.start[i].x, v.start[i].y);
    return out;
  }
  int32_t font = -1;
};

TEST_F(SoftwareFonts, AFontFileNamesItsThreeFilesAndTheirWidths) {
  EXPECT_EQ(software_font_file("font\\fixture.FKF", "SPR"), "font\\fixture.SPR");
  EXPECT_EQ(font_line_height(font), FIXTURE_SOFT_LINE);
  EXPECT_EQ(font_char_width(' ', font), FIXTURE_SOFT_ADVANCE);
  EXPECT_EQ(font_char_width('A', font), FIXTURE_SOFT_ADVANCE);
  EXPECT_EQ(font_char_width(200, font), 0);  // beyond the font's tables
  // The width is that of the widest line: "cde" is three characters of 8.
  EXPECT_EQ(text_width("ab\ncde"), 24);
  EXPECT_EQ(text_height("ab\ncde"), 2 * FIXTURE_SOFT_LINE);
  // Here the lone CR does end a line: "bc" gives 16, where an unbroken line of three characters
  // would give 24.
  EXPECT_EQ(text_width("a\rbc"), 16);
  EXPECT_EQ(text_height("a\rbc"), FIXTURE_SOFT_LINE);  // a lone CR starts no line for the height
  EXPECT_EQ(font_count(), 1);
}

TEST_F(SoftwareFonts, LineBreaksBeforeTheFirstCharacterCountTwice) {
  struct CASE {
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> glyphs;
  };
  // Codes 2 and 3 are followed by a two-byte position, low byte first, so the zero in 0x20 0x00 is
  // part of the value 32 and does not end the text. C then lands at x 40, one advance after B at
  // 32. Code 1 takes a single byte, and neither byte is drawn or moves the cursor.
  const CASE cases[] = {
      {"\r\nA", {{100, 50 + 2 * FIXTURE_SOFT_LINE}}},
      {"A\r\nB", {{100, 50}, {100, 50 + FIXTURE_SOFT_LINE}}},
      {"\nA\nB", {{100, 50 + 2 * FIXTURE_SOFT_LINE}, {100, 50 + 3 * FIXTURE_SOFT_LINE}}},
      {"A B", {{100, 50}, {116, 50}}},
      {"A\x02\x20\x00" "B\x03\x05\x00" "C", {{100, 50}, {32, 50}, {40, 5}}},  // absolute x, then y
      {"A\x01\x07" "B", {{100, 50}, {108, 50}}},
      {"A\xC9" "B", {{100, 50}, {108, 50}}},  // a character beyond the tables: no glyph, no advance
  };
  for (const CASE& c : cases) {
    // Without this the glyphs of earlier cases would still be in the list and be compared too.
    sprite_lists_reset();
    draw_text(c.text, 100, 50, 3);
    EXPECT_EQ(queued_glyphs(), c.glyphs) << c.text;
    const COMMAND_LIST_VIEW v = current_main_list();
    for (int32_t i = 0; i < v.count; ++i) {
      EXPECT_EQ(v.start[i].mode, SOFTWARE_FONT_MODE);
      EXPECT_EQ(v.start[i].depth, SOFTWARE_FONT_DEPTH);
      EXPECT_EQ(v.start[i].clip, 3);
    }
  }
}

struct SEEN {
  std::vector<int32_t> indices;
  int32_t clear_at = -1;
};
// The callback is a plain function with no argument for a context, so it reports through this
// variable. Assign a fresh SEEN before each call, or indices from the last string stay in it.
SEEN seen;

void record(const void**, int32_t* x, int32_t*, int32_t* scale, int32_t index, uint8_t* result) {
  seen.indices.push_back(index);
  // The cleared result lasts to the end of the string but does not stop it: the character at index
  // 4 is still passed on after index 3 cleared it.
  if (index == seen.clear_at) *result = 0;
  *x += 1000;
  *scale = 128;
}

TEST_F(SoftwareFonts, DrawString8BitCallsBackForEachCharacterWithItsIndexAndResult) {
  EXPECT_EQ(draw_string_8bit("AB", 10, 20, nullptr, 0), 1);
  EXPECT_EQ(current_text_sprite_count(), 2);
  int32_t x = 0, y = 0;
  text_cursor(&x, &y);
  // Two characters of 8 from x 10.
  EXPECT_EQ(x, 26);
  EXPECT_EQ(y, 20);
  sprite_lists_reset();
  seen = SEEN{};
  seen.clear_at = 3;
  // Spaces count; bytes 128 to 255 are not drawn and not counted.
  EXPECT_EQ(draw_string_8bit("Ab c\xE9" "d", 10, 20, record, 2), 0);
  // The space uses up index 2 without a callback, while the byte 0xE9 takes no index, so "d" is 4.
  EXPECT_EQ(seen.indices, (std::vector<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(current_text_sprite_count(), 4);
  seen = SEEN{};
  // With clear_at at -1 no index matches, so the result stays 1.
  EXPECT_EQ(draw_string_8bit("xyz", 0, 0, record, 0), 1);
  EXPECT_EQ(seen.indices.front(), 0);
}

TEST_F(SoftwareFonts, DrawCharQueuesATextSpriteAndMovesTheCursor) {
  draw_char('Q', 30, 40, 1);
  EXPECT_EQ(current_text_sprite_count(), 1);
  int32_t x = 0, y = 0;
  text_cursor(&x, &y);
  EXPECT_EQ(x, 38);
  draw_char(' ', 50, 40, 1);
  text_cursor(&x, &y);
  // A space moves the cursor by its width but queues no sprite.
  EXPECT_EQ(x, 58);
  EXPECT_EQ(current_text_sprite_count(), 1);
  draw_char(static_cast<char>(0xE9), 70, 40, 1);  // below 32 as a signed byte
  text_cursor(&x, &y);
  EXPECT_EQ(x, 58);
  EXPECT_EQ(current_text_sprite_count(), 1);
}

TEST_F(SoftwareFonts, TheSeventeenthFontIsRefused) {
  // Counting starts at 1 because SetUp already holds handle 0; the loop fills the remaining rows.
  for (int32_t i = 1; i < SOFTWARE_FONT_ROWS; ++i) ASSERT_EQ(load_font("font\\fixture.FKF"), i);
  EXPECT_EQ(load_font("font\\fixture.FKF"), -1);
  free_font(5);
  // Row 5 is the only free one, so its handle is given out again.
  EXPECT_EQ(load_font("font\\fixture.FKF"), 5);
}

TEST_F(SoftwareFonts, MalformedFontsStopWithAnErrorNamingTheFile) {
  const std::vector<uint8_t> glyph = palettised_test::packed({"ab"});
  const std::vector<uint8_t> wth = {0, 10, 0, 8, 8};
  struct CASE {
    const char* name;
    std::vector<uint8_t> spr, dwd, wth;
    const char* message;
    const char* named;
  };
  const CASE cases[] = {
      {"odd", glyph, {0, 0, 0}, wth, "32-bit", "odd.DWD"},
      {"far", glyph, {40, 0, 0, 0}, wth, "outside the glyph", "far.DWD"},
      {"short_glyph", {glyph.begin(), glyph.end() - 1}, {0, 0, 0, 0}, wth, "outside the glyph", "short_glyph.DWD"},
      {"no_height", glyph, {0, 0, 0, 0}, {0}, "line height", "no_height.WTH"},
  };
  for (const CASE& c : cases) {
    const std::string name = std::string(c.name) + ".FKF";
    // All three files are written for each case so that the load gets as far as the malformed one
    // instead of stopping at a file not found.
    palettised_test::write_files({{software_font_file(name, "SPR"), c.spr},
                                  {software_font_file(name, "DWD"), c.dwd},
                                  {software_font_file(name, "WTH"), c.wth}});
    EXPECT_EXIT(load_font(name.c_str()), ::testing::ExitedWithCode(1), std::string(c.message) + ".*" + c.named) << c.name;
  }
  // With no files at all the error names the .SPR, so that one is looked for first.
  EXPECT_EXIT(load_font("none.FKF"), ::testing::ExitedWithCode(1), "File not found: none.SPR");
}

}  // namespace
