#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>

#include "engine/tga_file.h"

namespace {

bool read_tga_bytes(const std::vector<uint8_t>& bytes, TGA_PICTURE& picture) {
  std::FILE* stream = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  const bool result = tga_read(stream, picture);
  std::fclose(stream);
  return result;
}

// Runs of equal pixels, lone pixels and translucent ones, 5 by 3.
TGA_PICTURE sample_picture() {
  TGA_PICTURE picture;
  picture.width = 5;
  picture.height = 3;
  picture.identification = "sample";
  for (int i = 0; i < 15; ++i) {
    const uint8_t shade = i < 7 ? 40 : static_cast<uint8_t>(i * 16);
    picture.pixels.insert(picture.pixels.end(), {shade, static_cast<uint8_t>(i), 200, static_cast<uint8_t>(i == 3 ? 128 : 255)});
  }
  return picture;
}

std::vector<uint8_t> header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth) {
  return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(width), 0, static_cast<uint8_t>(height), 0,
          depth, 0};
}

TEST(TgaFile, EveryEncodingReadsBackItsPixels) {
  const TGA_PICTURE picture = sample_picture();
  for (int bits : {24, 32}) {
    for (bool run_length : {false, true}) {
      TGA_PICTURE read;
      ASSERT_TRUE(read_tga_bytes(tga_encode(picture, bits, run_length), read)) << bits << run_length;
      EXPECT_EQ(read.width, 5);
      EXPECT_EQ(read.height, 3);
      EXPECT_EQ(read.identification, "sample");
      TGA_PICTURE expected = picture;
      if (bits == 24) expected.pixels[3 * 4 + 3] = 255;  // no alpha in the file
      EXPECT_EQ(read.pixels, expected.pixels) << bits << run_length;
    }
  }
}

TEST(TgaFile, FilesStoreTheBottomRowFirst) {
  std::vector<uint8_t> bytes = header(TGA_TYPE_TRUE_COLOUR, 1, 2, 24);
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6});  // bottom row, then top row
  TGA_PICTURE picture;
  ASSERT_TRUE(read_tga_bytes(bytes, picture));
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{4, 5, 6, 255, 1, 2, 3, 255}));
}

// Several common tools save with the origin at the top left (descriptor bit 5): those rows come top
// first, in every encoding; the alpha bits beside the origin bit change nothing.
TEST(TgaFile, TopLeftOriginFilesStoreTheTopRowFirst) {
  struct CASE {
    uint8_t type, depth, descriptor;
    std::vector<uint8_t> data;  // two rows of one pixel, in file order
    std::vector<uint8_t> top_row;
  };
  const CASE cases[] = {
      {TGA_TYPE_TRUE_COLOUR, 24, 0x20, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255}},
      {TGA_TYPE_TRUE_COLOUR, 32, 0x28, {1, 2, 3, 9, 4, 5, 6, 8}, {1, 2, 3, 9}},
      {TGA_TYPE_RUN_LENGTH, 32, 0x28, {0x01, 1, 2, 3, 9, 4, 5, 6, 8}, {1, 2, 3, 9}},
      {TGA_TYPE_TRUE_COLOUR, 32, 0x08, {1, 2, 3, 9, 4, 5, 6, 8}, {4, 5, 6, 8}},  // bottom left
  };
  for (const CASE& c : cases) {
    std::vector<uint8_t> bytes = header(c.type, 1, 2, c.depth);
    bytes[17] = c.descriptor;
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    TGA_PICTURE picture;
    ASSERT_TRUE(read_tga_bytes(bytes, picture)) << int(c.type) << " " << int(c.descriptor);
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels.begin(), picture.pixels.begin() + 4), c.top_row)
        << int(c.type) << " " << int(c.descriptor);
  }
}

// A header claiming a picture the rest of the file could not hold is refused before the reader
// takes memory for its pixels (a run-length packet covers at most 128 pixels of 4 bytes and more).
TEST(TgaFile, SizesTheFileCannotHoldAreRefusedBeforeAnyPixelMemory) {
  struct CASE {
    uint8_t type;
    uint16_t side;
    size_t data_bytes;
  };
  const CASE cases[] = {{TGA_TYPE_TRUE_COLOUR, 65535, 64}, {TGA_TYPE_RUN_LENGTH, 65535, 64}, {TGA_TYPE_RUN_LENGTH, 8192, 4096}};
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (const CASE& c : cases) {
    std::vector<uint8_t> bytes = header(c.type, 0, 0, 32);
    bytes[12] = static_cast<uint8_t>(c.side);
    bytes[13] = static_cast<uint8_t>(c.side >> 8);
    bytes[14] = static_cast<uint8_t>(c.side);
    bytes[15] = static_cast<uint8_t>(c.side >> 8);
    bytes.resize(bytes.size() + c.data_bytes, 0x7F);  // literal packets of 128 pixels
    TGA_PICTURE picture;
    EXPECT_FALSE(read_tga_bytes(bytes, picture)) << int(c.type) << " " << c.side;
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // The smallest of these pictures would have taken 256 MB.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes taken";
}

TEST(TgaFile, RunLengthPacketsRunOnAcrossRowEnds) {
  std::vector<uint8_t> bytes = header(TGA_TYPE_RUN_LENGTH, 2, 2, 32);
  bytes.insert(bytes.end(), {0x82, 9, 8, 7, 6, 0x00, 1, 2, 3, 4});  // a run of 3, then one literal
  TGA_PICTURE picture;
  ASSERT_TRUE(read_tga_bytes(bytes, picture));
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{9, 8, 7, 6, 1, 2, 3, 4, 9, 8, 7, 6, 9, 8, 7, 6}));
}

TEST(TgaFile, RefusesPicturesItCannotRead) {
  std::vector<std::vector<uint8_t>> cases = {
      {},
      header(1, 1, 1, 24),                    // colour-mapped
      header(3, 1, 1, 24),                    // grey
      header(TGA_TYPE_TRUE_COLOUR, 1, 1, 16),  // 16 bits
      header(TGA_TYPE_TRUE_COLOUR, 0, 1, 24),  // empty
      header(TGA_TYPE_TRUE_COLOUR, 2, 2, 24),  // no pixels
  };
  std::vector<uint8_t> mapped = header(TGA_TYPE_TRUE_COLOUR, 1, 1, 24);
  mapped[1] = 1;
  cases.push_back(mapped);
  std::vector<uint8_t> long_run = header(TGA_TYPE_RUN_LENGTH, 2, 1, 24);
  long_run.insert(long_run.end(), {0x82, 1, 2, 3});  // three pixels into a picture of two
  cases.push_back(long_run);
  std::vector<uint8_t> cut = tga_encode(sample_picture(), 32, true);
  cut.pop_back();
  cases.push_back(cut);
  for (size_t i = 0; i < cases.size(); ++i) {
    TGA_PICTURE picture;
    EXPECT_FALSE(read_tga_bytes(cases[i], picture)) << "case " << i;
    EXPECT_TRUE(picture.pixels.empty());
  }
}

}  // namespace
