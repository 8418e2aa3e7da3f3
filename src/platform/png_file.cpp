/*
 * Writes and reads whole RGB pictures through libpng's simplified API, where one png_image carries
 * size, format and error text through each call.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>

namespace platform {

bool png_write_rgb(const char* path, const RGB_PICTURE& picture) {
  // The buffer must match the size exactly, as libpng gets no length: 2 by 2 needs 12 bytes.
  if (path == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3) {
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const int written = png_image_write_to_stdio(&image, file, 0, picture.rgb.data(), 0, nullptr);
  png_image_free(&image);
  // Closing comes first, so the file is closed even after a failed write, and a failed final flush
  // counts as failure.
  return std::fclose(file) == 0 && written != 0;
}

bool png_read_rgb(const char* path, RGB_PICTURE& picture, std::string* problem) {
  picture = RGB_PICTURE{};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto refuse = [&](const char* why) {
    // Copied before the free, since why may point into image.
    if (problem != nullptr) *problem = why;
    png_image_free(&image);
    picture = RGB_PICTURE{};
    return false;
  };
  if (path == nullptr) return refuse("no path");
  if (png_image_begin_read_from_file(&image, path) == 0) return refuse(image.message);
  if (image.width == 0 || image.height == 0 || image.width > PNG_MAX_SIDE || image.height > PNG_MAX_SIDE) {
    return refuse("picture size outside 1 to 16384");
  }
  // Replaces the format found in the header, so libpng converts while reading.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int32_t>(image.width);
  picture.height = static_cast<int32_t>(image.height);
  // The new bytes are zero, so transparent pixels blend onto black.
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) return refuse(image.message);
  return true;
}

}  // namespace platform
