/*
 * Checks loading, drawing, measuring and refusal of bitmap fonts against a small font written at
 * run time. The fixture loads that font into row 0 and selects it. Tests then draw text and read
 * back the quads waiting in the font's page buffers, or compare measured sizes with multiples of
 * the fixture's advance and line height. The font rows, the selected font and the text queue are
 * state shared by these calls, so the expected row numbers depend on the order of loads and frees.
 */
#include "menu/hardware_fonts.h"

#include "menu/font_text.h"
#include "menu_fixtures.h"
#include "menu_test_support.h"
#include "sample_data/byte_writer.h"
#include "sample_data/font_writer.h"

namespace {

using menu_test::FIXTURE_FONT_ADVANCE;
using menu_test::FIXTURE_FONT_LINE;
using menu_test::MENU_FIXTURE;

const char* const FONT = "font\\fixture.FKF";

// Leaves the fixture font selected in row 0, so a test can call draw_text at once and can expect
// its own first load to return 1.
class Fonts : public MENU_FIXTURE {
 protected:
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    menu_test::write_fixture_font(FONT);
    handle = load_font(FONT);
    ASSERT_EQ(handle, 0);
    select_font(handle);
  }
  // The top-left corners of the quads queued on page 0, in screen pixels.
  std::vector<std::pair<float, float>> quad_corners() const {
    const FONT_PAGE& page = font_at(handle)->pages[0];
    std::vector<std::pair<float, float>> out;
    for (int32_t q = 0; q < page.quads; ++q) {
      // A quad owns four consecutive vertices, the top-left one first, measured from the centre of
      // a 640 by 480 screen. Adding half of each size turns x -220 into pixel 100.
      const QUAD_POINT& p = page.vertices[static_cast<size_t>(q * 4)];
      out.emplace_back(p.x + 320.0f, p.y + 240.0f);
    }
    return out;
  }
  int32_t handle = -1;
  TEXT_POSITION position;
};

using CORNERS = std::vector<std::pair<float, float>>;

TEST_F(Fonts, LineFeedStartsANewLineAndCarriageReturnDoesNothing) {
  draw_text("A\nB", 100, 50, 0);
  EXPECT_EQ(quad_corners(), (CORNERS{{100, 51}, {100, 51 + FIXTURE_FONT_LINE}}));
  font_at(handle)->pages[0].quads = 0;
  draw_text("A\rB", 100, 50, 0);
  EXPECT_EQ(quad_corners(), (CORNERS{{100, 51}, {100 + FIXTURE_FONT_ADVANCE, 51}}));
}

TEST_F(Fonts, CodeTwoPutsThePenAtTheStartPlusItsValue) {
  // Code 2 takes a two-byte operand, low byte first: 0x0020 = 32 puts C at 100 + 32 = 132. The
  // zero byte must not end the text. The literal is split before C because C is a hex digit and
  // would join the escape.
  draw_text("AB\x02\x20\x00" "C", 100, 50, 0);
  EXPECT_EQ(quad_corners(), (CORNERS{{100, 51}, {108, 51}, {132, 51}}));
}

TEST_F(Fonts, ACharacterPastTheLastGlyphDrawsNothingAndStaysPut) {
  int32_t x = 10, y = 20;
  const char text[] = {'A', static_cast<char>(menu_test::FIXTURE_FONT_FIRST + menu_test::FIXTURE_FONT_COUNT), 0};
  draw_font_text(text, &x, &y, 0, handle);
  EXPECT_EQ(x, 10 + FIXTURE_FONT_ADVANCE);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(font_at(handle)->pages[0].quads, 1);
  // Codes below the first glyph too; the space always moves by the space width.
  draw_font_text("\x05 ", &x, &y, 0, handle);
  EXPECT_EQ(x, 10 + 2 * FIXTURE_FONT_ADVANCE);
}

TEST_F(Fonts, OneFileLoadedTwiceSharesGlyphsButNotBuffersOrColour) {
  const int32_t twin = load_font(FONT);
  ASSERT_EQ(twin, 1);
  // The twin does not read the file again.
  std::filesystem::remove(std::string("font/fixture.FKF"));
  EXPECT_EQ(load_font(FONT), 2);
  FK_FONT_HW* a = font_at(handle);
  FK_FONT_HW* b = font_at(twin);
  EXPECT_EQ(b->description.glyph_count, a->description.glyph_count);
  EXPECT_EQ(b->description.glyphs[33].u_left, a->description.glyphs[33].u_left);
  set_font_colour(twin, 0x80FF0000u);
  EXPECT_EQ(a->colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(b->colour_components[0], 1.0f);
  EXPECT_FLOAT_EQ(b->colour_components[1], 0.0f);
  draw_text_at("AB", (position = TEXT_POSITION{0, 0, 0}), twin);
  EXPECT_EQ(a->pages[0].quads, 0);
  EXPECT_EQ(b->pages[0].quads, 2);
  EXPECT_EQ(b->pages[0].colours[0], 0x80FF0000u);
}

TEST_F(Fonts, MeasuresFollowTheControlCodes) {
  EXPECT_EQ(text_width("ab\ncde"), 24);
  EXPECT_EQ(text_height("ab\ncde"), 2 * FIXTURE_FONT_LINE);
  // A carriage return restarts the width, giving 3 x 8 = 24 and not 5 x 8 = 40, yet it adds no
  // line to the height. Drawing differs: there the pen does not move back.
  EXPECT_EQ(text_width("ab\rcde"), 24);
  EXPECT_EQ(text_height("ab\rcde"), FIXTURE_FONT_LINE);
  EXPECT_EQ(text_height("ab\n\rcd"), 2 * FIXTURE_FONT_LINE);
  EXPECT_EQ(text_width("a\x02\x64\x00" "bc"), 100 + 16);
  // The jump back to 16 plus b ends at 24, but the 14 x 8 = 112 reached before the jump is the
  // widest point and wins.
  EXPECT_EQ(text_width("abcdefghijklmn\x02\x10\x00" "b"), 14 * 8);
  // Code 1 is skipped with one operand byte and code 3 with two, which leaves a, b and c: 3 x 8 =
  // 24.
  EXPECT_EQ(text_width("\x01\x05" "ab\x03\x01\x01" "c"), 24);
  EXPECT_EQ(text_width("\xC0"), 0);  // no glyph: nothing
  // The font's own width counts a code's operand bytes of 32 or more as characters.
  EXPECT_EQ(font_text_width("a\x02\x41\x42" "c", handle), 32);
  EXPECT_EQ(font_text_width("ab\r\ncde\n\rf", handle), 24);
  EXPECT_EQ(font_text_height("abc", handle), FIXTURE_FONT_LINE);
  EXPECT_EQ(font_char_width(' ', handle), FIXTURE_FONT_ADVANCE);
  EXPECT_EQ(font_char_width(3, handle), 0);
}

TEST_F(Fonts, CodeTwoInTheWidthIsScaledToTheScreen) {
  int32_t mode = 0, w = 0, h = 0;
  while (screen_mode_size(mode, &w, &h) && w != 800) ++mode;
  menu_test::start_engine(mode);
  // Operands count in units of a 640-wide screen: 100 x 800 / 640 = 125.
  EXPECT_EQ(text_width("\x02\x64\x00"), 125);
}

TEST_F(Fonts, AGlyphHalfOutsideItsClipRectangleKeepsTheInsideHalf) {
  // The last two arguments are bottom, then right: the glyph starts at x 100 and is cut at 104,
  // while its y is far inside 480.
  clip_rect_set(2, 0, 0, 480, 104);
  draw_text("A", 100, 50, 2);
  const FONT_PAGE& page = font_at(handle)->pages[0];
  ASSERT_EQ(page.quads, 1);
  const FONT_GLYPH& g = font_at(handle)->description.glyphs['A' - 32];
  // Vertex 1 is the top-right corner and index 2 of texcoords is its u. Of the glyph's 7 pixels 4
  // remain, so u must stop 4/7 of the way; moving the vertex alone would squeeze the picture.
  EXPECT_FLOAT_EQ(page.vertices[1].x + 320.0f, 104.0f);
  EXPECT_NEAR(page.texcoords[2], g.u_left + (g.u_right - g.u_left) * 4.0f / 7.0f, 1e-5f);
  draw_text("A", 200, 50, 2);  // wholly outside
  EXPECT_EQ(page.quads, 1);
}

TEST_F(Fonts, DeferredTextsDrawInCallOrderAndUndeferredOnesByFont) {
  const int32_t second = load_font(FONT), third = load_font(FONT);
  std::vector<platform::RECORDED_DRAW> draws;
  // Collapses a run of draws with one texture into a single entry, so the list shows the order of
  // fonts whatever the number of draw calls.
  const auto textures_drawn = [&] {
    std::vector<platform::SURFACE*> order;
    for (const platform::RECORDED_DRAW& d : draws) {
      if (order.empty() || order.back() != d.texture) order.push_back(d.texture);
    }
    return order;
  };
  // Each font's page is its own texture row; make them tell apart by loading distinct files.
  menu_test::write_fixture_font("font\\other.FKF");
  menu_test::write_fixture_font("font\\third.FKF");
  // Freeing both rows lets the next two loads take rows 1 and 2, which the grouping check below
  // relies on.
  free_font(second);
  free_font(third);
  const int32_t f2 = load_font("font\\other.FKF"), f3 = load_font("font\\third.FKF");
  platform::DEVICE_3D* device = engine_device();
  platform::device_record_draws(device, &draws);
  // The call order differs from the row order, so that drawing by call and drawing by row give
  // different lists.
  const int32_t order[3] = {f3, handle, f2};
  const auto draw_three = [&] {
    for (int32_t f : order) {
      select_font(f);
      draw_text("A", 10, 10, 0);
    }
    frame_begin();
    draw_queued_text();
    frame_end();
  };
  defer_text(1);
  draw_three();
  const std::vector<platform::SURFACE*> deferred = textures_drawn();
  ASSERT_EQ(deferred.size(), 3u);
  EXPECT_EQ(queued_text_count(), 0);
  draws.clear();
  defer_text(0);
  draw_three();
  platform::device_record_draws(device, nullptr);
  // Grouped in table order: rows 0 (handle), 1 (f2), 2 (f3).
  EXPECT_EQ(textures_drawn(), (std::vector<platform::SURFACE*>{deferred[1], deferred[2], deferred[0]}));
  EXPECT_EQ(f2, 1);
  EXPECT_EQ(f3, 2);
}

TEST_F(Fonts, TheSixteenthFontIsRefusedAndMinusOneDrawsNothing) {
  for (int32_t i = 1; i < FONT_ROWS; ++i) EXPECT_EQ(load_font(FONT), i);
  EXPECT_EQ(load_font(FONT), -1);
  select_font(-1);
  draw_text("A", 0, 0, 0);
  EXPECT_EQ(text_width("AB"), 0);
  free_font(4);
  EXPECT_EQ(load_font(FONT), 4);
}

TEST_F(Fonts, MoreQueuedTextsOrGlyphsThanTheBuffersHoldAreFatal) {
  defer_text(1);
  for (int32_t i = 0; i < TEXT_QUEUE_RECORDS; ++i) draw_text("A", 0, 0, 0);
  // EXPECT_EXIT runs its statement in a child process, so the fatal exit does not end this test
  // and the checks below still run.
  EXPECT_EXIT(draw_text("A", 0, 0, 0), ::testing::ExitedWithCode(1), "Too many texts queued.*fixture.FKF");
  defer_text(0);
  const int32_t small_pages[1] = {3};
  const int32_t small = load_font(FONT, small_pages);
  draw_text_at("AAA", (position = TEXT_POSITION{}), small);
  EXPECT_EXIT(draw_text_at("A", position, small), ::testing::ExitedWithCode(1), "Too many glyphs.*fixture.FKF");
}

struct MALFORMED_FONT {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

// Builds a 20-byte header followed by 22-byte glyph records. The glyph count in the header and the
// number of records written are separate arguments, so a file can claim more glyphs than it holds.
std::vector<uint8_t> font_bytes(uint32_t glyphs, uint32_t pages, int32_t records, uint8_t page_byte,
                                uint32_t line_height = 10, uint32_t space_width = 8) {
  BYTE_WRITER w;
  w.put_u32(glyphs);
  w.put_u32(pages);
  w.put_u32(line_height);
  w.put_u32(space_width);
  w.put_u32(32);
  for (int32_t i = 0; i < records; ++i) {
    for (int32_t k = 0; k < 4; ++k) w.put_f32(0);
    w.put_u8(page_byte);
    w.put_zeros(5);
  }
  return w.bytes;
}

TEST_F(Fonts, MalformedFontFilesStopWithAnErrorNamingTheFile) {
  // With one page the valid page byte is 0, so 1 is refused. The cut file has 20 + 2 x 22 = 64
  // bytes less one. The huge count times the record size does not fit in 32 bits, so a wrapped
  // product could look small enough.
  const MALFORMED_FONT cases[] = {
      {"bad_page.FKF", font_bytes(2, 1, 2, 1), "page 1 of 1"},
      {"cut.FKF", [] { auto b = font_bytes(2, 1, 2, 0); b.resize(b.size() - 1); return b; }(), "beyond the file"},
      {"huge.FKF", font_bytes(0xFFFFFFFFu, 1, 1, 0), "beyond the file"},
      {"header.FKF", std::vector<uint8_t>(12, 0), "header cut short"},
      {"pages.FKF", font_bytes(1, 0xFFFFFFFFu, 1, 0), "page count"},
      {"tall.FKF", font_bytes(1, 1, 1, 0, 0x7FFF), "line height 32767 .* larger than any glyph page"},
      {"tallest.FKF", font_bytes(1, 1, 1, 0, 0x7FFFFFFF), "line height 2147483647 .* larger than any glyph page"},
      {"wide.FKF", font_bytes(1, 1, 1, 0, 10, 0x7FFFFFFF), "space width 2147483647 larger than any glyph page"},
  };
  for (const MALFORMED_FONT& c : cases) {
    menu_test::write_game_file(c.name, c.bytes);
    EXPECT_EXIT(load_font(c.name), ::testing::ExitedWithCode(1), std::string(c.message) + ".*" + c.name) << c.name;
  }
  EXPECT_EXIT(load_font("absent.FKF"), ::testing::ExitedWithCode(1), "File not found: absent.FKF");
}

// The tallest and widest font the reader takes: every measure of a text long enough to pass the
// largest int stops there instead of wrapping.
TEST_F(Fonts, MeasuresOfTheLargestFontTheReaderTakesStopAtTheLargestInt) {
  FONT_SOURCE big;
  big.first_character = 'A';
  big.line_height = FONT_MAX_DIMENSION;
  big.space_width = FONT_MAX_DIMENSION;
  FONT_GLYPH_BITMAP glyph;
  glyph.width = glyph.height = 2;
  glyph.advance = 255;
  glyph.alpha.assign(4, 255);
  big.glyphs.push_back(glyph);
  std::vector<FONT_FILE_BYTES> files;
  std::string problem;
  ASSERT_TRUE(encode_font("font\\big.FKF", big, files, problem, 16)) << problem;
  for (const FONT_FILE_BYTES& f : files) menu_test::write_game_file(f.path, f.bytes);
  const int32_t font = load_font("font\\big.FKF");
  ASSERT_GE(font, 0);
  select_font(font);
  // A sum of 300000 steps passes 2147483647 once a step is 7159 or more, where plain signed
  // addition would overflow instead of stopping.
  const std::string spaces(300000, ' '), lines(300000, '\n');
  EXPECT_EQ(text_width(spaces.c_str()), INT32_MAX);
  EXPECT_EQ(text_height(lines.c_str()), INT32_MAX);
  EXPECT_EQ(font_text_width(spaces.c_str(), font), INT32_MAX);
  EXPECT_EQ(font_text_height(lines.c_str(), font), INT32_MAX);
  EXPECT_EQ(text_width("A A"), 255 + static_cast<int32_t>(FONT_MAX_DIMENSION) + 255);
}

TEST(FontFileNames, PagesAreTheNameWithoutItsExtensionAndTheNumber) {
  EXPECT_EQ(font_page_name("front_end\\font\\alpha\\alpha_rugby_large.FKF", 1),
            "front_end\\font\\alpha\\alpha_rugby_large_1.tga");
  // Counts a, code 2 with its two operand bytes, and b; strlen would stop at the zero operand and
  // give 3.
  EXPECT_EQ(text_length_with_operands("a\x02\x20\x00" "b"), 5u);
}

}  // namespace
