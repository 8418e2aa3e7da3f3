/*
 * Writes PNG files into a temporary folder and reads them back with png_read_rgb, checking size,
 * pixels and reported failures. One test goes from a 565 surface to a file and back; the other
 * reads a file written directly by libpng, then tries paths that must fail.
 */
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "platform/display_device.h"
#include "platform/surface.h"
#include "support/program_run.h"

using namespace platform;

namespace {

// A menu-like frame: a dark backdrop, a lighter panel and a few bright rows of "text".
SURFACE* menu_like_frame() {
  SURFACE_DESC d;
  d.width = 640;
  d.height = 480;
  d.format = pixel_format_565();
  d.caps = SURFACE_OFFSCREEN;
  SURFACE* s = surface_create(d);
  for (int32_t y = 0; y < d.height; ++y) {
    for (int32_t x = 0; x < d.width; ++x) {
      uint32_t argb = 0xFF102040u;
      if (x >= 100 && x < 540 && y >= 80 && y < 400) argb = 0xFF3060A0u;
      // Rows 12 pixels high repeat every 40, and x / 7 cuts them into 14 lit pixels followed by a
      // gap of 7.
      if (x >= 120 && x < 500 && y % 40 < 12 && y >= 100 && y < 380 && (x / 7) % 3 != 0) argb = 0xFFFFFFFFu;
      surface_write_pixel(s, x, y, pixel_from_argb(d.format, argb));
    }
  }
  return s;
}

}  // namespace

TEST(PngFile, CaptureIsCompressedAndReadsBackPixelForPixel) {
  TEMP_FOLDER folder("png_capture");
  SURFACE* frame = menu_like_frame();
  const std::string path = (folder.path() / "frame.png").string();
  ASSERT_TRUE(surface_save_png(frame, path.c_str()));
  // The stored form took the raw rows and a little more; a compressed capture is far smaller.
  const uintmax_t raw = 640u * 480u * 3u;
  // The raw picture is 921600 bytes, so the file must stay under 184320.
  EXPECT_LT(std::filesystem::file_size(path) * 5, raw);
  RGB_PICTURE back;
  ASSERT_TRUE(png_read_rgb(path.c_str(), back));
  // Compared with the surface's own pixels, since 565 has already rounded the colours given above.
  EXPECT_TRUE(back == surface_picture(frame));
  surface_release(frame);
}

TEST(PngFile, AnyPngReadsAsRgbAndOtherFilesAreRefusedWithAReason) {
  TEMP_FOLDER folder("png_read");
  // Grey with alpha, as another program might write a reference picture.
  const uint8_t grey_alpha[2 * 2 * 2] = {0, 255, 128, 255, 255, 255, 64, 255};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_GA;
  const std::string grey = (folder.path() / "grey.png").string();
  // A row stride of 0 means tightly packed rows; libpng returns 0 on failure.
  ASSERT_NE(png_image_write_to_file(&image, grey.c_str(), 0, grey_alpha, 0, nullptr), 0);
  RGB_PICTURE picture;
  ASSERT_TRUE(png_read_rgb(grey.c_str(), picture));
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 2);
  // Bytes 3 to 5 are the second pixel, whose grey 128 is repeated in each channel; byte 11 is the
  // last pixel's blue.
  EXPECT_EQ(picture.rgb[3], 128);
  EXPECT_EQ(picture.rgb[4], 128);
  EXPECT_EQ(picture.rgb[11], 64);

  const std::string text = (folder.path() / "not.png").string();
  std::ofstream(text) << "not a picture";
  std::string problem;
  EXPECT_FALSE(png_read_rgb(text.c_str(), picture, &problem));
  EXPECT_FALSE(problem.empty());
  // The picture still held the grey image, so a failed read has to empty it.
  EXPECT_TRUE(picture.rgb.empty());
  EXPECT_FALSE(png_read_rgb((folder.path() / "missing.png").string().c_str(), picture, &problem));
  EXPECT_FALSE(png_write_rgb((folder.path() / "no_folder" / "x.png").string().c_str(), RGB_PICTURE{1, 1, {1, 2, 3}}));
}
