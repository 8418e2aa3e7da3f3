/*
 * Loads pictures as three bytes per pixel and compares them exactly, with no tolerance, giving
 * either a count or a picture of the differences.
 */
#include "engine_demo/png_compare.h"

#include <cstring>

bool read_capture_png(const std::string& path, RGB_PICTURE& out) { return platform::png_read_rgb(path.c_str(), out); }

int64_t count_differences(const RGB_PICTURE& a, const RGB_PICTURE& b) {
  // Returning here also keeps the loop from indexing past the end of a smaller b.
  if (a.width != b.width || a.height != b.height) return static_cast<int64_t>(a.width) * a.height;
  int64_t count = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    if (std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0) ++count;
  }
  return count;
}

RGB_PICTURE difference_picture(const RGB_PICTURE& actual, const RGB_PICTURE& expected) {
  RGB_PICTURE d = actual;
  const bool same_size = actual.width == expected.width && actual.height == expected.height;
  for (size_t i = 0; i + 2 < d.rgb.size(); i += 3) {
    // The size test comes first, so expected is not read when sizes differ.
    const bool differs = !same_size || std::memcmp(&actual.rgb[i], &expected.rgb[i], 3) != 0;
    if (differs) {
      d.rgb[i] = 255;
      d.rgb[i + 1] = 0;
      d.rgb[i + 2] = 0;
    } else {
      // A channel of 200 becomes 50.
      for (int32_t c = 0; c < 3; ++c) d.rgb[i + static_cast<size_t>(c)] = static_cast<uint8_t>(actual.rgb[i + static_cast<size_t>(c)] / 4);
    }
  }
  return d;
}
