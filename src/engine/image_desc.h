// A picture handed to the texture calls: 32-bit pixels in memory order blue, green, red, alpha,
// row 0 at the top.
#pragma once
#include <cstdint>

struct IMAGE_DESC {
  int32_t type = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;  // bytes per row, width x 4
  int16_t planes = 1;
  int16_t bits_per_pixel = 32;
  const void* pixels = nullptr;
};

// A 32-bit picture of the given size with rows packed one after another.
inline IMAGE_DESC packed_image(const void* pixels, int32_t width, int32_t height) {
  IMAGE_DESC d;
  d.width = width;
  d.height = height;
  d.pitch = width * 4;
  d.pixels = pixels;
  return d;
}
