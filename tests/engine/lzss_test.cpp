/*
 * Builds packed pictures bit by bit and checks what the unpacker makes of them. BIT_WRITER
 * produces the stream of literals and window copies, packed puts the size in front, and the tests
 * compare the expanded bytes or expect a refusal. The stream has to end with a copy from position
 * 0.
 */
#include "engine/lzss.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/image_file.h"

namespace {

// Bits fill each byte from the top down. used counts the bits taken in the last byte; it starts at
// 8, as if a byte were full, so the first put appends one and back() is never called on an empty
// vector.
struct BIT_WRITER {
  std::vector<uint8_t> bytes;
  int32_t used = 8;
  void put(uint32_t value, int32_t count) {
    for (int32_t i = count - 1; i >= 0; --i) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      if ((value >> i) & 1u) bytes.back() |= static_cast<uint8_t>(0x80 >> used);
      ++used;
    }
  }
  void literal(uint8_t b) {
    put(1, 1);
    put(b, 8);
  }
  // A 0 bit, 12 bits of window position and 4 bits of length less 2: positions run from 0 to 4095
  // and lengths from 2 to 17. A length below 2 would wrap round.
  void copy(uint32_t position, uint32_t length) {
    put(0, 1);
    put(position, 12);
    put(length - 2, 4);
  }
};

// Width and height come first, four bytes each with the lowest byte first, and the bit stream
// follows at byte 8.
std::vector<uint8_t> packed(uint32_t width, uint32_t height, const BIT_WRITER& bits) {
  std::vector<uint8_t> out;
  for (uint32_t v : {width, height}) {
    for (int32_t i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  out.insert(out.end(), bits.bytes.begin(), bits.bytes.end());
  return out;
}

TEST(Lzss, LiteralsAndWindowCopiesExpandToThePicture) {
  BIT_WRITER w;
  for (uint8_t b : {10, 20, 30, 40}) w.literal(b);  // window positions 1 to 4
  w.copy(1, 4);                                     // the first pixel again
  // The copy before this one filled positions 5 to 8, so 7 and 8 hold 30 and 40. Positions 9 and
  // 10 are written by this copy itself before it reads them, which gives 30, 40, 30, 40.
  w.copy(7, 4);                                     // overlapping: reads bytes as it writes them
  for (uint8_t b : {99, 98, 1, 2}) w.literal(b);
  w.copy(0, 2);  // end
  const std::vector<uint8_t> data = packed(2, 2, w);
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(lzss_unpack_picture(data.data(), data.size(), &width, &height, pixels));
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 2u);
  const std::vector<uint8_t> expected{10, 20, 30, 40, 10, 20, 30, 40, 30, 40, 30, 40, 99, 98, 1, 2};
  EXPECT_EQ(pixels, expected);
}

TEST(Lzss, StreamsThatDoNotMakeThePictureAreRefused) {
  struct CASE {
    const char* what;
    uint32_t width, height;
    int32_t literals;
    bool end_marker;
    bool checked_before_expanding = false;  // refused before any pixel memory is reserved
  };
  // A 2 by 2 picture needs 16 bytes, so 15 literals fall short; 1 by 1 needs 4, so 9 are too many.
  // 70000 squared is 4,900,000,000, more than 32 bits hold. 4096 by 4096 asks for 67,108,864
  // bytes, while a 17-bit copy yields at most 17 bytes, about eight for each byte of data.
  const CASE cases[] = {
      {"too short", 2, 2, 15, true},
      {"too long", 1, 1, 9, true},
      {"no end marker", 1, 1, 4, false},
      {"size beyond any picture", 70000, 70000, 4, true, true},
      {"more than the data could ever expand to", 4096, 4096, 4, true, true},
  };
  for (const CASE& c : cases) {
    BIT_WRITER w;
    for (int32_t i = 0; i < c.literals; ++i) w.literal(static_cast<uint8_t>(i));
    if (c.end_marker) w.copy(0, 2);
    const std::vector<uint8_t> data = packed(c.width, c.height, w);
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(lzss_unpack_picture(data.data(), data.size(), &width, &height, pixels)) << c.what;
    EXPECT_TRUE(pixels.empty()) << c.what;
    if (c.checked_before_expanding) {
      // Empty alone would not be enough, since a cleared vector keeps its memory; capacity 0 shows
      // that none was ever reserved.
      EXPECT_EQ(pixels.capacity(), 0u) << c.what;
    }
  }
}

TEST(Lzss, PackedNamesReplaceEverythingFromTheFirstFullStop) {
  // Both .v2 and .tga go, because the cut is at the first full stop and not at the last.
  EXPECT_EQ(packed_picture_name("data\\pics\\pitch.v2.tga"), "data\\pics\\pitch.fkz");
  EXPECT_EQ(packed_picture_name("logo"), "logo.fkz");
  EXPECT_FALSE(IMAGE_READ_PACKED);
}

}  // namespace
