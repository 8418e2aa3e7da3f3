// Comparison of a presented frame with a reference picture written by the surface capture (8-bit
// RGB, stored deflate blocks, no row filters).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RGB_PICTURE {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // width x height x 3, top row first
};

// False when the file is missing or not in the capture's form.
bool read_capture_png(const std::string& path, RGB_PICTURE& out);
// Pixels that differ; a size mismatch counts every pixel.
int64_t count_differences(const RGB_PICTURE& a, const RGB_PICTURE& b);
// Same size as `actual`: differing pixels red, equal ones a dim copy of the actual picture.
RGB_PICTURE difference_picture(const RGB_PICTURE& actual, const RGB_PICTURE& expected);
