// The painter's pictures, their files through the game's TGA reader, and the front end's pictures
// and icon in the built tree.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/tga_file.h"
#include "platform/icon_file.h"
#include "sample_data/ico_writer.h"
#include "sample_data/picture_painter.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;

namespace {

// Pixels lie row by row, four bytes each, with blue at 0, green at 1 and red at 2. In a picture
// 120 wide, x = 3 and y = 2 give (2 * 120 + 3) * 4 = byte 972. Nothing is range-checked, so
// callers must keep x and y inside the picture.
const uint8_t* pixel(const TGA_PICTURE& picture, int32_t x, int32_t y) {
  return &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
}

// Each colour byte must pass 200, so a letter's faint edge pixels do not count; the fourth byte is
// ignored.
bool is_white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The rows that hold white label pixels, counted per row.
std::vector<int> white_per_row(const TGA_PICTURE& picture) {
  std::vector<int> rows(static_cast<size_t>(picture.height), 0);
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) rows[static_cast<size_t>(y)] += is_white(pixel(picture, x, y));
  }
  return rows;
}

// Goes through a real file because the reader takes a path. A failed read is recorded but does not
// stop the test, so the caller must check the size before it looks at pixels.
TGA_PICTURE read_back(const std::vector<uint8_t>& bytes) {
  const fs::path path = fresh_folder("read") / "picture.tga";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  // Closing flushes the buffered bytes; the reader could otherwise see a short file.
  std::fclose(out);
  TGA_PICTURE picture;
  EXPECT_TRUE(tga_read_file(path.c_str(), picture));
  return picture;
}

}  // namespace

// Runs the same picture through plain and run-length encoding. The file keeps 24 bits a pixel
// while the comparison covers all four bytes, so the reader has to fill in the fourth byte as 255,
// the value both paint colours carry here.
TEST(PicturePainter, LabelIsUprightInMemoryAndThroughTheFile) {
  // A "T": its bar is the widest row of white, above the middle of the letter.
  TGA_PICTURE picture = paint_new_picture(120, 120, PAINT_COLOUR{0, 0, 80, 255});
  ASSERT_TRUE(paint_label(picture, "T", PAINT_COLOUR{255, 255, 255, 255}, 80, 10));
  for (bool run_length : {false, true}) {
    const TGA_PICTURE back = read_back(tga_encode(picture, 24, run_length));
    ASSERT_EQ(back.width, 120);
    ASSERT_EQ(back.height, 120);
    EXPECT_TRUE(back.pixels == picture.pixels);
    const std::vector<int> rows = white_per_row(back);
    int first = -1, last = -1, widest = 0;
    for (int y = 0; y < 120; ++y) {
      if (rows[static_cast<size_t>(y)] == 0) continue;
      if (first < 0) first = y;
      last = y;
      // The strict comparison keeps the topmost of equally wide rows, so a bar several rows thick
      // is placed at its upper edge.
      if (rows[static_cast<size_t>(y)] > rows[static_cast<size_t>(widest)]) widest = y;
    }
    ASSERT_GE(first, 0);
    // With letter rows 30 to 89 the midpoint is 59: an upright bar lies near row 30, while a
    // picture flipped on its way through the file would put it near row 89 and fail.
    EXPECT_LT(widest, (first + last) / 2) << "the bar of the T is not at its top";
  }
}

TEST(PicturePainter, LongLabelsBreakAtUnderscoresAndFitTheMargins) {
  TGA_PICTURE picture = paint_new_picture(640, 480, PAINT_COLOUR{20, 20, 20, 255});
  ASSERT_TRUE(paint_label(picture, "fr_Bledisloe_Cup_Controller_Selection_CPU_L.tga", PAINT_COLOUR{255, 255, 255, 255}, 64, 40));
  const std::vector<int> rows = white_per_row(picture);
  for (int y = 0; y < 40; ++y) EXPECT_EQ(rows[static_cast<size_t>(y)], 0) << y;
  for (int y = 440; y < 480; ++y) EXPECT_EQ(rows[static_cast<size_t>(y)], 0) << y;
  for (int32_t y = 0; y < 480; ++y) {
    // The last argument of paint_label is the margin, here 40. Columns 39 and 601 lie just outside
    // the 40 to 600 span and 0 and 639 are the picture's edges.
    for (int32_t x : {0, 39, 601, 639}) EXPECT_FALSE(is_white(pixel(picture, x, y))) << x << "," << y;
  }
  // A piece too wide for the picture at every size is refused.
  TGA_PICTURE small = paint_new_picture(20, 20, PAINT_COLOUR{});
  // The text has no underscore to break at, and margins of 2 leave 16 pixels of width for 24
  // letters.
  EXPECT_FALSE(paint_label(small, "WWWWWWWWWWWWWWWWWWWWWWWW", PAINT_COLOUR{255, 255, 255, 255}, 16, 2));
}

TEST(PicturePainter, GradientRunsFromTopToBottom) {
  TGA_PICTURE picture = paint_new_picture(4, 11, PAINT_COLOUR{});
  paint_vertical_gradient(picture, PAINT_COLOUR{200, 0, 100, 255}, PAINT_COLOUR{0, 200, 100, 255});
  EXPECT_EQ(pixel(picture, 3, 0)[2], 200);
  EXPECT_EQ(pixel(picture, 3, 10)[2], 0);
  // Eleven rows make ten steps, so row 5 is exactly halfway: green is (0 + 200) / 2 = 100. Blue is
  // 100 at both ends and must stay so in between.
  EXPECT_EQ(pixel(picture, 0, 5)[1], 100);
  EXPECT_EQ(pixel(picture, 0, 5)[0], 100);
}

TEST(FrontEndPictures, EveryListedPictureReadsAtScreenSizeThroughTheGameReader) {
  int pictures = 0;
  for (const LISTED_FILE& file : read_manifest()) {
    if (file.family != "front_end_pictures") continue;
    const std::string path = std::string(TRYZONE_DATA_DIR) + "/" + file.path;
    TGA_PICTURE picture;
    ASSERT_TRUE(tga_read_file(path.c_str(), picture)) << file.path;
    // The search is case-sensitive, and leaving out the first letter lets "intBox" match
    // "TintBox.tga" as well as a spelling with a small t. These pictures are smaller than the
    // screen and carry no label, so they skip the checks below and are not counted.
    if (file.path.find("intbox") != std::string::npos || file.path.find("intBox") != std::string::npos) {
      EXPECT_LT(picture.width, 640);
      continue;
    }
    ++pictures;
    ASSERT_EQ(picture.width, 640) << file.path;
    ASSERT_EQ(picture.height, 480) << file.path;
    // Labelled: white text in the middle band, none at the top edge.
    const std::vector<int> rows = white_per_row(picture);
    int labelled = 0;
    // Sums the white pixels of rows 100 to 379, so one long title or several short lines can both
    // reach the 500.
    for (int y = 100; y < 380; ++y) labelled += rows[static_cast<size_t>(y)];
    EXPECT_GT(labelled, 500) << file.path;
    EXPECT_EQ(rows[5], 0) << file.path;
  }
  // Without this the test would pass on a manifest that lists no full-screen picture.
  EXPECT_GT(pictures, 0);
}

TEST(FrontEndPictures, FilesHaveTheHeaderTheReaderExpects) {
  struct CASE {
    const char* path;
    uint8_t type;
    uint8_t depth;
    uint8_t descriptor;
  };
  // Type 10 is run-length true colour and type 2 is uncompressed. A descriptor of 0x08 declares
  // eight alpha bits, which goes with the 32-bit depth; the origin bits are clear in all four, so
  // rows are stored from the bottom up.
  const CASE cases[] = {
      {"front_end/gfx/loading_screens/intro_splash_screen.tga", 10, 24, 0x00},
      {"front_end/gfx/loading_screens/loading_screen_0000.tga", 2, 24, 0x00},
      {"front_end/gfx/Francais/backdrops/fr_coin_toss.tga", 10, 24, 0x00},
      {"front_end/gfx/loading_screens/TintBox.tga", 2, 32, 0x08},
  };
  for (const CASE& c : cases) {
    const std::string bytes = file_bytes(fs::path(TRYZONE_DATA_DIR) / c.path);
    // The header is 18 bytes long, and the checks below index up to byte 17.
    ASSERT_GE(bytes.size(), 18u) << c.path;
    EXPECT_EQ(bytes[0], 0) << c.path << ": no identification field";
    EXPECT_EQ(bytes[1], 0) << c.path << ": no colour map";
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), c.type) << c.path;
    EXPECT_EQ(static_cast<uint8_t>(bytes[16]), c.depth) << c.path;
    EXPECT_EQ(static_cast<uint8_t>(bytes[17]), c.descriptor) << c.path;
  }
}

TEST(WindowIcon, IconFileHoldsOne32BitImageOfDoubleHeight) {
  const std::string bytes = file_bytes(fs::path(TRYZONE_DATA_DIR) / "ZPL.ICO");
  // Reads the low byte first. The casts matter where char is signed: a byte of 0xFF would
  // otherwise become -1 and spoil the combined value.
  const auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
  const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  // 22 bytes of icon directory, 40 of bitmap header, 4096 of colour and a mask of 32 rows at 4
  // bytes each make 4286. The checks that follow index freely on the strength of this.
  ASSERT_EQ(bytes.size(), 22u + 40u + 32u * 32u * 4u + 32u * 4u);
  EXPECT_EQ(u16(0), 0);
  EXPECT_EQ(u16(2), 1);
  EXPECT_EQ(u16(4), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 32);
  EXPECT_EQ(static_cast<uint8_t>(bytes[7]), 32);
  EXPECT_EQ(u16(12), 32);
  EXPECT_EQ(u32(14), bytes.size() - 22);
  EXPECT_EQ(u32(18), 22u);
  EXPECT_EQ(u32(22), 40u);
  EXPECT_EQ(u32(26), 32u);
  // The bitmap header counts the colour rows and the mask rows together, so a 32-row icon states
  // 64.
  EXPECT_EQ(u32(30), 64u);
  EXPECT_EQ(u16(36), 32);
  // Keyed alpha only, and some of each.
  int clear = 0, solid = 0;
  // Colour data starts at 22 + 40 = 62 and alpha is the fourth byte of each pixel, hence 65 first.
  // The loop ends at 4158, where the mask begins.
  for (size_t i = 62 + 3; i < 62 + 32 * 32 * 4; i += 4) {
    const uint8_t alpha = static_cast<uint8_t>(bytes[i]);
    EXPECT_TRUE(alpha == 0 || alpha == 255) << i;
    clear += alpha == 0;
    solid += alpha == 255;
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(solid, 0);
}

TEST(WindowIcon, IconReadsBackThroughTheWindowsIconReader) {
  const std::string bytes = file_bytes(fs::path(TRYZONE_DATA_DIR) / "ZPL.ICO");
  platform::ICON_IMAGE icon;
  ASSERT_TRUE(platform::icon_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &icon));
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // Clear corners, the ball's leather in the middle.
  EXPECT_EQ(icon.argb[0] >> 24, 0u);
  // Row 16, column 4, with alpha in the top byte of each value.
  EXPECT_EQ(icon.argb[16 * 32 + 4] >> 24, 255u);
}

TEST(WindowIcon, PicturesOfAnUnusableSizeGiveNoFile) {
  EXPECT_TRUE(ico_file_bytes(paint_new_picture(0, 0, PAINT_COLOUR{})).empty());
  // The icon directory stores each side in a single byte, where 0 stands for 256, so 257 cannot be
  // written.
  EXPECT_TRUE(ico_file_bytes(paint_new_picture(257, 16, PAINT_COLOUR{})).empty());
  // The bottom row comes first.
  TGA_PICTURE two = paint_new_picture(1, 2, PAINT_COLOUR{1, 2, 3, 255});
  // Recolours only the lower of the two rows, so the two rows can be told apart in the file.
  paint_box(two, 0, 1, 1, 1, PAINT_COLOUR{9, 8, 7, 255});
  const std::vector<uint8_t> bytes = ico_file_bytes(two);
  ASSERT_EQ(bytes.size(), 22u + 40u + 8u + 8u);
  // The lower row's blue, 7, opens the colour data and the upper row's blue, 3, follows one pixel
  // later. The size above allows 8 bytes for two pixels and 8 for two mask rows padded to 4 bytes.
  EXPECT_EQ(bytes[62], 7);
  EXPECT_EQ(bytes[66], 3);
}
