// The 8-bit engine's drawing, erasing and rescaling against a per-pixel reading of the placement
// rules, on a small memory surface whose rows are followed by guard bytes.
#include "menu/sprite_engine_8bit.h"

#include <gtest/gtest.h>

#include "menu/span_writers.h"
#include "palettised_test_support.h"

namespace {

using palettised_test::packed;

// Each 80-byte row holds 64 surface bytes and 16 guard bytes; with 4 guard rows above and below
// that makes 80 * 56 = 4480 bytes.
constexpr int32_t W = 64, H = 48, PITCH = 80, GUARD_ROWS = 4;
constexpr uint8_t FLOOR = 0x05, GUARD = 0x99;

// Building one makes it the engine's drawing target, and its destructor sets the engine's pointers
// back to null. Keep a single one alive at a time: destroying a second would leave the first
// without a target.
struct SURFACE_8 {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(PITCH * (H + 2 * GUARD_ROWS)), GUARD);
  std::vector<uint8_t> background = std::vector<uint8_t>(static_cast<size_t>(PITCH * H), 0);
  SURFACE_8() {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) at(x, y) = FLOOR;
    // Background values run from 0x80 to 0x9F, so none equals FLOOR, and a copy taken one pixel
    // off in x or y gives another value.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) background[static_cast<size_t>(y * PITCH + x)] = static_cast<uint8_t>(0x80 + (x + y) % 32);
    sprite_engine_set_size(W, H, PITCH, PITCH);
    // The engine gets the address 320 bytes in, where row 0 starts, so a write up to four rows too
    // high lands on guard bytes inside the vector.
    sprite_engine_set_surface(bytes.data() + GUARD_ROWS * PITCH);
    sprite_engine_set_background(background.data());
    build_bit_count_table();
  }
  ~SURFACE_8() {
    sprite_engine_set_surface(nullptr);
    sprite_engine_set_background(nullptr);
  }
  uint8_t& at(int32_t x, int32_t y) { return bytes[static_cast<size_t>((y + GUARD_ROWS) * PITCH + x)]; }
  // Every byte outside the W by H surface still holds the guard.
  bool guards_intact() const {
    for (int32_t y = -GUARD_ROWS; y < H + GUARD_ROWS; ++y)
      for (int32_t x = 0; x < PITCH; ++x) {
        const bool outside = y < 0 || y >= H || x >= W;
        if (outside && bytes[static_cast<size_t>((y + GUARD_ROWS) * PITCH + x)] != GUARD) return false;
      }
    return true;
  }
};

// 13 by 5 with a hot spot at (4, 2); rows of mixed masks and a transparent hole.
const std::vector<std::string> SHAPE = {
    "abcdefghijklm",
    ".bc.ef..ijk.m",
    "a...........m",
    "abcdef.hijklm",
    "..c.e.g.i.k..",
};
constexpr int32_t SHAPE_XO = 4, SHAPE_YO = 2;

struct PLACEMENT {
  const char* what;
  int32_t x, y, mode;
  SPRITE_CLIP_STATE clip;
};

// The per-pixel reading: where each visible pixel of the shape lands and with what value.
void expect_drawn(SURFACE_8& s, const std::vector<uint8_t>& before, const PLACEMENT& p) {
  const int32_t width = 13, rows = 5;
  // SPRITE_UNCLIPPED wins over SPRITE_MIRRORED: with both bits set the shape is expected
  // unmirrored.
  const bool mirrored = (p.mode & SPRITE_MIRRORED) != 0 && (p.mode & SPRITE_UNCLIPPED) == 0;
  const bool unclipped = (p.mode & SPRITE_UNCLIPPED) != 0;
  // Mirroring turns the shape about p.x. At x 20 the plain shape covers columns 16 to 28, the
  // mirrored one 11 to 23.
  const int32_t left = p.x - SHAPE_XO, right = p.x + SHAPE_XO;
  // The clip's left and right only decide whether the whole sprite is dropped. At x 12 with clip
  // left 10, 8 + 13 = 21 is past 10, so columns 8 and 9 are drawn too; at x 4 with clip left 20, 0
  // + 13 = 13 is not, so nothing is.
  const bool rejected = unclipped ? false
                        : mirrored ? (right <= p.clip.left || right - width >= p.clip.right)
                                   : (left >= p.clip.right || left + width <= p.clip.left);
  std::vector<int32_t> expected(before.begin(), before.end());
  for (int32_t r = 0; r < rows && !rejected; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      const char v = SHAPE[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (v == '.') continue;
      const int32_t px = mirrored ? right - 1 - c : left + c;
      const int32_t py = p.y - SHAPE_YO + r;
      // Rows, unlike columns, are cut at the clip as well as at the surface, so a bottom of 2000
      // becomes 48. An unclipped sprite ignores the rectangle.
      const int32_t top = unclipped ? 0 : std::max(p.clip.top, 0), bottom = unclipped ? H : std::min(p.clip.bottom, H);
      if (px < 0 || px >= W || py < top || py >= bottom) continue;
      // With SPRITE_PLUS_33 'a' (0x61) becomes 0x82. Holes were skipped above, so they keep what
      // was there before.
      expected[static_cast<size_t>((py + GUARD_ROWS) * PITCH + px)] = (v + ((p.mode & SPRITE_PLUS_33) != 0 ? 0x21 : 0)) & 0xFF;
    }
  }
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      ASSERT_EQ(s.at(x, y), expected[static_cast<size_t>((y + GUARD_ROWS) * PITCH + x)]) << p.what << " at " << x << ", " << y;
  EXPECT_TRUE(s.guards_intact()) << p.what;
}

void draw(const std::vector<uint8_t>& sprite, const PLACEMENT& p) {
  const bool plus_33 = (p.mode & SPRITE_PLUS_33) != 0;
  draw_sprite_8bit(sprite.data(), p.x, p.y, p.mode, p.clip, plus_33 ? PLAIN_PLUS_33_WRITERS : PLAIN_WRITERS,
                   plus_33 ? MIRRORED_PLUS_33_WRITERS : MIRRORED_WRITERS);
}

// The order is left, right, top, bottom; right and bottom are exclusive.
constexpr SPRITE_CLIP_STATE WHOLE{0, W, 0, H};

TEST(SpriteEngine8, PlacementAndClippingMatchThePixelByPixelRules) {
  const PLACEMENT cases[] = {
      {"inside", 20, 20, 0, WHOLE},
      {"three pixels off the left edge", 1, 10, 0, WHOLE},
      {"across the right edge", 60, 10, 0, WHOLE},
      {"across the clip top", 30, 21, 0, {0, W, 20, H}},
      {"across the clip bottom", 30, 40, 0, {0, W, 0, 41}},
      {"above the clip: nothing", 30, 5, 0, {0, W, 20, H}},
      // Columns are cut at the screen's edges only: a sprite reaching into the rectangle is drawn whole.
      {"crossing the clip's left side", 12, 20, 0, {10, W, 0, H}},
      {"wholly left of the clip: nothing", 4, 20, 0, {20, W, 0, H}},
      {"far left", -30000, 20, 0, WHOLE},
      {"far right", 30000, 20, 0, WHOLE},
      {"plus 33", 20, 20, SPRITE_PLUS_33, WHOLE},
      {"mirrored", 20, 20, SPRITE_MIRRORED, WHOLE},
      {"mirrored across the left edge and the clip top", 6, 21, SPRITE_MIRRORED, {0, W, 20, H}},
      {"mirrored across the right edge", 62, 30, SPRITE_MIRRORED, WHOLE},
      {"mirrored plus 33", 30, 30, SPRITE_MIRRORED | SPRITE_PLUS_33, WHOLE},
      {"mirrored left of the clip: nothing", 3, 20, SPRITE_MIRRORED, {8, W, 0, H}},
      {"unclipped inside", 30, 30, SPRITE_UNCLIPPED, {0, 1, 0, 1}},
      {"unclipped half off the surface", 62, 46, SPRITE_UNCLIPPED, WHOLE},
      {"unclipped off the top left", 1, 0, SPRITE_UNCLIPPED | SPRITE_MIRRORED, WHOLE},
      {"clip rectangle past the surface", 30, 46, 0, {0, 2000, 0, 2000}},
  };
  const std::vector<uint8_t> sprite = packed(SHAPE, SHAPE_XO, SHAPE_YO);
  for (const PLACEMENT& p : cases) {
    SURFACE_8 s;
    const std::vector<uint8_t> before = s.bytes;
    draw(sprite, p);
    expect_drawn(s, before, p);
  }
}

TEST(SpriteEngine8, AWideSpriteIsCutAtBothEdgesOfTheSurface) {
  // 1016 columns make 127 groups of eight. With the hot spot at 500 and x 30 the sprite starts at
  // -470, so its columns 470 to 533 fall on the surface.
  std::vector<std::string> rows(3, std::string(8 * 127, 'w'));
  rows[1][500] = '.';
  const std::vector<uint8_t> sprite = packed(rows, 500, 1);
  SURFACE_8 s;
  draw(sprite, PLACEMENT{"wide", 30, 10, 0, WHOLE});
  for (int32_t x = 0; x < W; ++x) EXPECT_EQ(s.at(x, 9), 'w') << x;
  EXPECT_EQ(s.at(30, 10), FLOOR);  // the hole sat under the hot spot
  EXPECT_TRUE(s.guards_intact());
}

TEST(SpriteEngine8, EraseCopiesTheBackgroundUnderTheFootprintOnly) {
  const std::vector<uint8_t> sprite = packed(SHAPE, SHAPE_XO, SHAPE_YO);
  // Across the screen's left edge, and wholly inside it.
  const std::pair<int32_t, bool> places[] = {{2, false}, {2, true}, {30, false}, {30, true}};
  // At x 2 the plain shape starts at column -2 and the mirrored one at -7. y 21 puts the first row
  // at 19, above the clip top, so neither drawing nor erasing may touch it.
  for (const auto& [x_at, mirrored] : places) {
    SURFACE_8 s;
    const PLACEMENT p{"erased", x_at, 21, mirrored ? SPRITE_MIRRORED : 0, {0, W, 20, H}};
    draw(sprite, p);
    erase_sprite_8bit(sprite.data(), p.x, p.y, mirrored, p.clip);
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        // This undoes the mapping in expect_drawn, from a screen pixel back to a shape column.
        // Mirrored at x 30, screen column 33 is shape column 0.
        const int32_t c = mirrored ? p.x + SHAPE_XO - 1 - x : x - (p.x - SHAPE_XO);
        const int32_t r = y - (p.y - SHAPE_YO);
        const bool under = r >= 0 && r < 5 && c >= 0 && c < 13 && y >= 20 &&
                           SHAPE[static_cast<size_t>(r)][static_cast<size_t>(c)] != '.';
        // Holes expect FLOOR, not background, which shows that erasing follows the sprite's masks
        // and not its bounding box.
        const uint8_t expected = under ? s.background[static_cast<size_t>(y * PITCH + x)] : FLOOR;
        ASSERT_EQ(s.at(x, y), expected) << (mirrored ? "mirrored " : "") << p.x << ": " << x << ", " << y;
      }
    }
    EXPECT_TRUE(s.guards_intact());
  }
}

TEST(SpriteEngine8, TranslucentRowsReadTheBlendRowOfEachPixelCappedAt15) {
  SURFACE_8 s;
  uint8_t* blend = sprite_engine_8bit().blend;
  // Up to row 15 an entry holds its row in the high four bits and the destination's low four bits
  // below, so a drawn value tells which entry was read: pixel 3 over FLOOR gives 3 * 16 + 5 = 53.
  for (int32_t r = 0; r < BLEND_ROWS; ++r)
    for (int32_t d = 0; d < 256; ++d) blend[r * 256 + d] = static_cast<uint8_t>(r * 16 + (d & 15));
  const std::vector<uint8_t> sprite = packed({"\x01\x03.\xC8"}, 0, 0);
  draw_sprite_8bit(sprite.data(), 10, 10, SPRITE_UNCLIPPED | SPRITE_TRANSLUCENT, WHOLE, PLAIN_WRITERS, MIRRORED_WRITERS);
  EXPECT_EQ(s.at(10, 10), 1 * 16 + FLOOR);
  EXPECT_EQ(s.at(11, 10), 3 * 16 + FLOOR);
  EXPECT_EQ(s.at(12, 10), FLOOR);
  EXPECT_EQ(s.at(13, 10), 15 * 16 + FLOOR);  // 200 reads row 15
  EXPECT_TRUE(s.guards_intact());
}

TEST(SpriteEngine8, UnclippedRowCountIsItsLowEightBits) {
  SURFACE_8 s;
  // 257 is 0x101, so its low eight bits are 1; the clipped drawing further down uses the full
  // count.
  std::vector<std::string> rows(257, "u");
  const std::vector<uint8_t> sprite = packed(rows, 0, 0, true);
  draw_sprite_8bit(sprite.data(), 5, 3, SPRITE_UNCLIPPED, WHOLE, PLAIN_WRITERS, MIRRORED_WRITERS);
  EXPECT_EQ(s.at(5, 3), 'u');  // 257 rows read as 1
  EXPECT_EQ(s.at(5, 4), FLOOR);
  draw_sprite_8bit(sprite.data(), 7, 3, 0, WHOLE, PLAIN_WRITERS, MIRRORED_WRITERS);
  EXPECT_EQ(s.at(7, 47), 'u');  // clipped, all rows down to the surface's last
  EXPECT_TRUE(s.guards_intact());
}

TEST(SpriteEngine8, LongHeaderOriginsAreReadAsStored) {
  SURFACE_8 s;
  // Origins are subtracted, so a negative one moves the sprite down: the left column is 10 - 3 = 7
  // and the top row 10 + 2 = 12.
  const std::vector<uint8_t> sprite = packed({"ab", "cd"}, 3, -2, true);
  ASSERT_EQ(sprite[0], 0x81);
  draw_sprite_8bit(sprite.data(), 10, 10, 0, WHOLE, PLAIN_WRITERS, MIRRORED_WRITERS);
  EXPECT_EQ(s.at(7, 12), 'a');
  EXPECT_EQ(s.at(8, 13), 'd');
}

// The pixel (column, row) of a packed sprite, -1 when transparent.
int32_t pixel_of(const uint8_t* sprite, int32_t column, int32_t row) {
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  // Rows vary in length, as holes take no bytes, so earlier rows have to be walked over and cannot
  // be reached by multiplying.
  const uint8_t* p = skip_sprite_rows(sprite + h.header_bytes, row, h.groups);
  for (int32_t u = 0; u < h.groups; ++u) {
    // A group is a mask byte, highest bit leftmost, then one byte for each set bit. With mask
    // 0xA0, column 2 is the second stored byte: the clear bit for column 1 does not move p.
    const uint8_t m = *p++;
    for (int32_t b = 0; b < 8; ++b) {
      if ((m & (0x80 >> b)) == 0) continue;
      if (8 * u + b == column) return *p;
      ++p;
    }
  }
  return -1;
}

TEST(SpriteEngine8, Scale128DoublesTwoGroupsOfTenRowsIntoFourOfTwenty) {
  // No SURFACE_8 exists here to fill this table in its constructor, so the test does it.
  build_bit_count_table();
  std::vector<std::string> rows;
  for (int32_t r = 0; r < 10; ++r) {
    std::string row;
    for (int32_t c = 0; c < 16; ++c) row += (r + c) % 3 == 0 ? '.' : static_cast<char>('A' + (r * 16 + c) % 26);
    rows.push_back(row);
  }
  const std::vector<uint8_t> sprite = packed(rows, 6, 3);
  std::vector<uint8_t> scratch;
  // Sizes go by 256 / scale, so 128 doubles: 10 rows become 20 and the origin (6, 3) becomes (12,
  // 6).
  const uint8_t* big = scale_sprite_up(sprite.data(), scratch, 128);
  ASSERT_NE(big, nullptr);
  const PACKED_SPRITE_HEADER h = read_packed_header(big);
  EXPECT_EQ(h.header_bytes, 5);
  EXPECT_EQ(h.groups, 4);
  EXPECT_EQ(h.rows, 20);
  EXPECT_EQ(h.width, 32);
  EXPECT_EQ(h.x_origin, 12);
  EXPECT_EQ(h.y_origin, 6);
  for (int32_t r = 0; r < 20; ++r)
    for (int32_t c = 0; c < 32; ++c) ASSERT_EQ(pixel_of(big, c, r), pixel_of(sprite.data(), c / 2, r / 2)) << c << ", " << r;

  // big lies in scratch, which the next call writes to, so the sprite is copied out first. 725
  // bytes is the most it can take: a 5-byte header, then 20 rows of 4 groups, each a mask and up
  // to eight pixels.
  const std::vector<uint8_t> copy(big, big + 5 + 20 * 4 * 9);
  const uint8_t* half = scale_sprite_down(copy.data(), scratch, 512);
  ASSERT_NE(half, nullptr);
  const PACKED_SPRITE_HEADER hh = read_packed_header(half);
  EXPECT_EQ(hh.groups, 2);
  EXPECT_EQ(hh.rows, 10);
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 16; ++c) ASSERT_EQ(pixel_of(half, c, r), pixel_of(sprite.data(), c, r)) << c << ", " << r;
}

TEST(SpriteEngine8, RescaledHeadersAndCopiesThatCannotBeHeld) {
  build_bit_count_table();
  std::vector<uint8_t> scratch;
  struct CASE {
    const char* what;
    std::vector<uint8_t> sprite;
    int32_t scale;
    int32_t header;  // 0: refused
    int32_t rows, x_origin;
  };
  // 10 rows at scale 8 give 320, past 255, so the header takes 9 bytes instead of 5. An origin of
  // 63 doubles to 126 and still fits the short form, while 64 gives 128 and does not. 300 rows at
  // 512 give 150 and return to the short form. Among the refused, 100 groups double to 200 and 100
  // rows at scale 4 give 6400.
  const CASE cases[] = {
      {"rows past 255", packed(std::vector<std::string>(10, "ab"), 1, 1), 8, 9, 320, 32},
      {"an origin of 128", packed({"ab"}, 64, 0), 128, 9, 2, 128},
      {"an origin of -128", packed({"ab"}, -64, 0), 128, 9, 2, -128},
      {"short enough", packed({"ab"}, 63, 0), 128, 5, 2, 126},
      {"a long header read", packed(std::vector<std::string>(300, "ab"), 200, 0, true), 512, 5, 150, 100},
      {"a long copy from a long header", packed(std::vector<std::string>(600, "ab"), 0, 0, true), 384, 9, 400, 0},
      {"groups past 127", packed({std::string(800, 'w')}, 0, 0), 128, 0, 0, 0},
      {"rows past 4096", packed(std::vector<std::string>(100, "ab"), 0, 0), 4, 0, 0, 0},
      {"scale 0", packed({"ab"}, 0, 0), 0, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    const uint8_t* out = c.scale < 256 ? scale_sprite_up(c.sprite.data(), scratch, c.scale)
                                       : scale_sprite_down(c.sprite.data(), scratch, c.scale);
    if (c.header == 0) {
      EXPECT_EQ(out, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(out, nullptr) << c.what;
    const PACKED_SPRITE_HEADER h = read_packed_header(out);
    EXPECT_EQ(h.header_bytes, c.header) << c.what;
    EXPECT_EQ(h.rows, c.rows) << c.what;
    EXPECT_EQ(h.x_origin, c.x_origin) << c.what;
    EXPECT_NE(packed_sprite_size(out, scratch.size()), 0u) << c.what;  // whole inside the scratch buffer
  }
}

}  // namespace
