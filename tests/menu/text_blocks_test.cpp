/*
 * Breaks text into allocated lines with a fixed-width test font and checks the breaks, the height
 * and the freeing of the lines, then the placing of text icons and the measuring of text with
 * control codes. The lines live until free_text_lines, so the wrap helper copies them into strings
 * before freeing.
 */
#include "menu/text_blocks.h"

#include <string>
#include <vector>

#include "core/labelled_allocator.h"
#include "menu/font_text.h"
#include "menu_screen_support.h"

namespace {

using menu_test::FIXTURE_FONT_ADVANCE;
using menu_test::FIXTURE_FONT_LINE;
using menu_test::MENU_SCREEN_FIXTURE;

class TextBlocks : public MENU_SCREEN_FIXTURE {
 protected:
  std::vector<std::string> wrap(const std::string& text, int32_t width, int32_t* height = nullptr) {
    int32_t count = -7;
    const int32_t h = format_text_block(lines, &count, text.c_str(), width, font);
    if (height != nullptr) *height = h;
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(lines[i] != nullptr ? lines[i] : "<null>");
    // The entry after the last line must be null; the test on count keeps the index in range when
    // the formatter has left the -7 alone.
    EXPECT_EQ(lines[count > 0 ? count : 0], nullptr);
    free_text_lines();
    return out;
  }
  char* lines[TEXT_BLOCK_LINES] = {};
};

using LINES = std::vector<std::string>;
constexpr int32_t W = FIXTURE_FONT_ADVANCE;  // every fixture character is this wide

}  // namespace

TEST_F(TextBlocks, LinesAimAtEqualWidths) {
  struct CASE {
    const char* text;
    int32_t max_width;
    LINES lines;
  };
  // A space at a break stays on its line, while one at the end of the text and the newline itself
  // are dropped. 29 characters against 11.6 per line is 2.5, rounded up to three lines of some 9.7
  // each.
  const CASE cases[] = {
      {"one two three", 200, {"one two three"}},
      // 29 characters at two and a half times the width: three lines of about a third each.
      {"aaaa bbbb cccc dddd eeee ffff", 29 * W * 2 / 5, {"aaaa bbbb ", "cccc dddd ", "eeee ffff"}},
      {"Yes ", 200, {"Yes"}},
      // A word wider than the width: alone on its line, and line 0 stays empty.
      {"abcdefghijklmnop xy", 8 * W, {"", "abcdefghijklmnop ", "xy"}},
      {"one\ntwo three", 200, {"one", "two three"}},
      {"one\ntwo three", 5 * W, {"one", "two ", "three"}},
      // A negative width takes every word to a line of its own.
      {"ab cd", -5, {"", "ab ", "cd"}},
  };
  for (const CASE& c : cases) EXPECT_EQ(wrap(c.text, c.max_width), c.lines) << c.text;
}

TEST_F(TextBlocks, TheHeightIsLineZerosHeightTimesTheLines) {
  int32_t height = 0;
  EXPECT_EQ(wrap("aaaa bbbb cccc dddd eeee ffff", 29 * W * 2 / 5, &height).size(), 3u);
  EXPECT_EQ(height, 3 * FIXTURE_FONT_LINE);
  // Empty text returns 0 without writing the count, so a caller has to set it beforehand.
  int32_t count = 42;
  EXPECT_EQ(format_text_block(lines, &count, "", 100, font), 0);
  EXPECT_EQ(count, 42);
}

TEST_F(TextBlocks, LongWordsAndLongLinesStayInsideTheirBuffers) {
  const std::string long_word(300, 'a');
  EXPECT_EQ(wrap(long_word, 100000), LINES{long_word});
  std::string many = "x\n";
  for (int32_t i = 0; i < 200; ++i) many += "abcdefg ";
  many += "end";
  const LINES out = wrap(many, 100000);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "x");
  // The second line would be 200 * 8 + 3 = 1603 characters; it is cut, leaving one byte for the
  // terminating zero.
  EXPECT_EQ(out[1].size(), static_cast<size_t>(TEXT_LINE_BYTES - 1));
}

TEST_F(TextBlocks, FreeingTwiceFreesNothingTheSecondTime) {
  const int32_t blocks = mem_block_count();
  int32_t count = 0;
  format_text_block(lines, &count, "one two", 8, font);
  EXPECT_EQ(free_text_lines(), count);
  EXPECT_EQ(free_text_lines(), 0);
  EXPECT_EQ(mem_block_count(), blocks);
  EXPECT_EQ(lines[0], nullptr);
}

TEST_F(TextBlocks, PlacingMeasuresInTheIdleFont) {
  MENU_ICON icon = text("abcd");
  // The focused slot gets font -1 and the icon is put in that state, so a width of 4 * W shows
  // that the idle slot was measured.
  icon.slots[ICON_FOCUSED].font = -1;
  icon.state = ICON_FOCUSED;
  EXPECT_EQ(center_text_icon(&icon), 1);
  EXPECT_EQ(icon.x, (640 - 4 * W) / 2);
  right_align_text_icon(&icon, 600);
  EXPECT_EQ(icon.x, 600 - 4 * W);
  center_text_icon_at(&icon, 101);
  EXPECT_EQ(icon.x, 101 - 2 * W);
  MENU_ICON pic = picture(0);
  pic.x = 5;
  EXPECT_EQ(center_text_icon(&pic), 0);
  EXPECT_EQ(pic.x, 5);
}

TEST_F(TextBlocks, TextLengthStepsOverControlOperands) {
  // Code 2 carries two operand bytes and code 1 carries one, and an operand may be zero. Stepping
  // over them gives 1 + 3 + 1 + 2 + 1 = 8; string_length stops at the first zero and gives 2.
  const char text[] = {'a', 2, 0, 0, 'b', 1, 0, 'c', 0};
  EXPECT_EQ(text_length(text), 8u);
  EXPECT_EQ(string_length(text), 2);
}
