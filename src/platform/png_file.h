// PNG pictures through libpng: 8-bit RGB written compressed, and any PNG read back as 8-bit RGB
// (palettes, grey, 16-bit channels and alpha are converted by the library).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RGB_PICTURE {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // width x height x 3, top row first

  bool operator==(const RGB_PICTURE&) const = default;
};

// Pictures larger than this on either side are refused by the reader.
constexpr int32_t PNG_MAX_SIDE = 16384;

// False when the file cannot be written whole or the picture is empty or inconsistent.
bool png_write_rgb(const char* path, const RGB_PICTURE& picture);
// False, with the picture emptied and the library's reason in problem, when the file is missing
// or is no PNG libpng can read.
bool png_read_rgb(const char* path, RGB_PICTURE& picture, std::string* problem = nullptr);

}  // namespace platform
