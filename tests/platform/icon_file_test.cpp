/*
 * Builds a tiny icon file in memory, byte by byte, and checks that the decoder turns it into ARGB
 * pixels and refuses damaged input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/icon_file.h"

using namespace platform;

namespace {

// Low byte first, as icon files store their numbers.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// One 2 by 2 32-bit image: bottom row blue, top row red, then the mask rows.
std::vector<uint8_t> two_by_two_icon() {
  std::vector<uint8_t> b;
  put16(b, 0); put16(b, 1); put16(b, 1);
  b.insert(b.end(), {2, 2, 0, 0});
  put16(b, 1); put16(b, 32);
  put32(b, 40 + 16 + 8);
  // The image starts after the 6-byte header and one 16-byte entry.
  put32(b, 22);
  // The height is 4, not 2, because it counts the colour rows and the mask rows together.
  put32(b, 40); put32(b, 2); put32(b, 4); put16(b, 1); put16(b, 32);
  for (int i = 0; i < 6; ++i) put32(b, 0);
  for (int i = 0; i < 2; ++i) put32(b, 0xFF0000FFu);  // bottom: blue
  for (int i = 0; i < 2; ++i) put32(b, 0x80FF0000u);  // top: red, half alpha
  put32(b, 0); put32(b, 0);
  return b;
}

}  // namespace

TEST(IconFile, DecodesTheBitmapTopRowFirst) {
  const std::vector<uint8_t> bytes = two_by_two_icon();
  ICON_IMAGE image;
  ASSERT_TRUE(icon_decode(bytes.data(), bytes.size(), &image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.argb[0], 0x80FF0000u);
  EXPECT_EQ(image.argb[3], 0xFF0000FFu);
}

TEST(IconFile, RefusesTruncatedAndMissingFiles) {
  std::vector<uint8_t> bytes = two_by_two_icon();
  ICON_IMAGE image;
  // The cuts fall in the header, the directory entry, the bitmap header and, at 77 of 86 bytes,
  // one byte before the pixels end.
  for (size_t cut : {size_t{3}, size_t{20}, size_t{40}, bytes.size() - 9}) {
    EXPECT_FALSE(icon_decode(bytes.data(), cut, &image)) << cut;
  }
  bytes[6 + 12] = 0xF0;  // image offset past the end
  EXPECT_FALSE(icon_decode(bytes.data(), bytes.size(), &image));
  EXPECT_FALSE(icon_file_read("no_such_icon.ico", &image));
}
