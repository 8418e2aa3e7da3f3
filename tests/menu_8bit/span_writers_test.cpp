// The span writers against a plain per-pixel reading of their families, every table and mask; the
// column clip tables at the screen's edges and beyond them.
#include "menu/span_writers.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr uint8_t UNTOUCHED = 0xEE;

// Whether the pixel at offset o of a group is visible under a clip value, read from its meaning.
bool shown(int32_t clip, int32_t o) {
  if (clip == 0) return true;
  if (clip == 8) return false;
  if (clip < 8) return o < 8 - clip;  // the rightmost `clip` hidden
  return o >= 16 - clip;              // the leftmost 16 - clip hidden
}

struct OUTCOME {
  std::array<uint8_t, 8> pixels{};
  int32_t destination_advance = 0;
  int32_t source_advance = 0;
};

OUTCOME model(int32_t table, uint8_t mask, const uint8_t* source) {
  OUTCOME out;
  out.pixels.fill(UNTOUCHED);
  const bool through_mask = table >= 16 && table <= 32;
  const bool mirrored = (table >= 33 && table < 49) || table >= 65;
  const uint8_t add = table >= 49 ? 0x21 : 0;
  const int32_t clip = table < 16 ? table : table == 32 ? 0 : table < 33 ? table - 16 : table < 49 ? table - 33
                                       : table < 65 ? table - 49 : table - 65;
  int32_t k = 0;
  for (int32_t step = 0; step < 8; ++step) {
    const int32_t bit = 7 - step;  // the leftmost pixel's bit first
    if (((mask >> bit) & 1) == 0) continue;
    if (through_mask) {
      if (shown(clip, step)) out.pixels[static_cast<size_t>(step)] = source[step];
      continue;
    }
    const int32_t offset = mirrored ? bit : step;
    if (shown(clip, offset)) out.pixels[static_cast<size_t>(offset)] = static_cast<uint8_t>(source[k] + add);
    ++k;
  }
  out.destination_advance = mirrored ? 0 : 8;
  out.source_advance = through_mask ? 8 : k;
  return out;
}

TEST(SpanWriters, EveryTableAndMaskWritesWhatItsFamilyMeans) {
  uint8_t source[16];
  for (int32_t i = 0; i < 16; ++i) source[i] = static_cast<uint8_t>(0xD0 + i);  // 0xDF + 0x21 wraps to 0x00
  for (int32_t table = 0; table < SPAN_WRITER_TABLES; ++table) {
    for (int32_t mask = 0; mask < 256; ++mask) {
      uint8_t row[24];
      std::fill(std::begin(row), std::end(row), UNTOUCHED);
      const SPAN_POINTERS after = span_writers(table)[mask](SPAN_POINTERS{row + 8, source}, static_cast<uint8_t>(mask));
      const OUTCOME expected = model(table, static_cast<uint8_t>(mask), source);
      for (int32_t o = 0; o < 8; ++o) {
        ASSERT_EQ(row[8 + o], expected.pixels[static_cast<size_t>(o)]) << "table " << table << " mask " << mask << " offset " << o;
      }
      for (int32_t g = 0; g < 8; ++g) ASSERT_EQ(row[g], UNTOUCHED) << "table " << table << " mask " << mask;
      for (int32_t g = 16; g < 24; ++g) ASSERT_EQ(row[g], UNTOUCHED) << "table " << table << " mask " << mask;
      ASSERT_EQ(after.destination - (row + 8), expected.destination_advance) << "table " << table << " mask " << mask;
      ASSERT_EQ(after.source - source, expected.source_advance) << "table " << table << " mask " << mask;
    }
  }
  for (int32_t mask = 0; mask < 256; ++mask) EXPECT_EQ(span_writers(32)[mask], span_writers(16)[mask]);
}

struct WRITTEN {
  const char* what;
  int32_t table;
  uint8_t mask;
  std::array<uint8_t, 8> expected;  // UNTOUCHED where nothing is written
};

TEST(SpanWriters, TheMaskA5AndTheColourOffset) {
  const uint8_t source[4] = {0x10, 0x11, 0x12, 0x13};
  constexpr uint8_t U = UNTOUCHED;
  const WRITTEN cases[] = {
      {"plain", PLAIN_WRITERS, 0xA5, {0x10, U, 0x11, U, U, 0x12, U, 0x13}},
      {"mirrored", MIRRORED_WRITERS, 0xA5, {0x13, U, 0x12, U, U, 0x11, U, 0x10}},
      {"plain plus 33", PLAIN_PLUS_33_WRITERS, 0x80, {0x31, U, U, U, U, U, U, U}},
      {"mirrored plus 33", MIRRORED_PLUS_33_WRITERS, 0x80, {U, U, U, U, U, U, U, 0x31}},
      // Three pixels off the screen's left edge: clip value 13 shows the five on it.
      {"plain, clip 13", PLAIN_WRITERS + 13, 0xFF, {U, U, U, 0x13, 0x13, 0x13, 0x13, 0x13}},
  };
  for (const WRITTEN& c : cases) {
    uint8_t row[8];
    std::fill(std::begin(row), std::end(row), U);
    uint8_t ramp[8];
    for (int32_t i = 0; i < 8; ++i) ramp[i] = i < 4 && c.table != PLAIN_WRITERS + 13 ? source[i] : 0x13;
    span_writers(c.table)[c.mask](SPAN_POINTERS{row, ramp}, c.mask);
    for (int32_t o = 0; o < 8; ++o) EXPECT_EQ(row[o], c.expected[static_cast<size_t>(o)]) << c.what << " offset " << o;
  }
}

TEST(ColumnClipTables, GroupsAtAndBeyondTheEdgesOfA640PixelRow) {
  build_column_clip_tables(640);
  struct CASE {
    int32_t x;
    uint8_t clip;
  };
  const CASE cases[] = {
      {-3, 13},    // three pixels off the left: five shown
      {-8, 8},     {-1, 15}, {-7, 9}, {0, 0}, {5, 0}, {632, 0},
      {633, 1},    // one past the right edge hidden
      {639, 7},    {640, 8},  {700, 8},
      {-40000, 8}, {40000, 8},  // far past either end of the tables
  };
  for (const CASE& c : cases) {
    uint8_t v = 0xAA;
    column_clip_values(c.x, 1, 8, &v);
    EXPECT_EQ(v, c.clip) << "group at " << c.x;
  }
  // A run walks one alignment: 3 left of the edge, then whole groups, then past the right edge.
  uint8_t run[83];
  column_clip_values(-3, 83, 8, run);
  EXPECT_EQ(run[0], 13);
  EXPECT_EQ(run[1], 0);
  EXPECT_EQ(run[79], 0);
  EXPECT_EQ(run[80], 5);  // 637..644: three on the screen, five past its edge
  EXPECT_EQ(run[81], 8);
  EXPECT_EQ(run[82], 8);
  // Leftward from the right edge.
  uint8_t back[3];
  column_clip_values(636, 3, -8, back);
  EXPECT_EQ(back[0], 4);
  EXPECT_EQ(back[1], 0);
  EXPECT_EQ(back[2], 0);
}

TEST(BitCountTable, HoldsTheSetBitsOfEveryByte) {
  build_bit_count_table();
  EXPECT_EQ(bit_count[0x00], 0);
  EXPECT_EQ(bit_count[0xA5], 4);
  EXPECT_EQ(bit_count[0xFF], 8);
  EXPECT_EQ(bit_count[0x80], 1);
}

}  // namespace
