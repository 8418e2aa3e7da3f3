// Window icons from ".ICO" files: the largest 32-bit or 24-bit bitmap image of the directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct ICON_IMAGE {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> argb;  // row 0 at the top
};

// False when the bytes hold no image this reader takes (compressed images included); every
// offset and size is checked against the bytes.
bool icon_decode(const uint8_t* bytes, size_t size, ICON_IMAGE* out);
// Reads the file through the path resolver.
bool icon_file_read(const char* path, ICON_IMAGE* out);

}  // namespace platform
