#include "engine/image_file.h"

#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/file_log.h"
#include "engine/lzss.h"
#include "engine/tga_file.h"
#include "platform/file_system.h"

namespace {

[[noreturn]] void picture_fatal(const char* format, const char* name) {
  char text[512];
  std::snprintf(text, sizeof text, format, name);
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

long stream_size(std::FILE* stream) {
  if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(stream);
  std::fseek(stream, 0, SEEK_SET);
  return size;
}

// The header's sizes against what the file can hold, before any pixel memory is taken.
bool plausible_header(std::FILE* stream, long size) {
  uint8_t h[18];
  if (size < 18 || std::fread(h, 1, sizeof h, stream) != sizeof h) return false;
  std::fseek(stream, 0, SEEK_SET);
  const int64_t width = h[12] | h[13] << 8;
  const int64_t height = h[14] | h[15] << 8;
  const int64_t bytes_per_pixel = h[16] / 8;
  if (width == 0 || height == 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE || bytes_per_pixel == 0) {
    return false;
  }
  const int64_t data = size - 18 - h[0];
  if (data <= 0) return false;
  const int64_t pixels = width * height;
  // A run-length packet covers at most 128 pixels.
  if (h[2] == TGA_TYPE_RUN_LENGTH) return data * 128 >= pixels;
  return data >= pixels * bytes_per_pixel;
}

}  // namespace

uint32_t* image_load(const char* name, int32_t* width, int32_t* height) {
  std::FILE* stream = file_log_open_stream(name, "rb");
  if (stream == nullptr) picture_fatal("File not found: %s", name);
  TGA_PICTURE picture;
  const bool good = plausible_header(stream, stream_size(stream)) && tga_read(stream, picture);
  std::fclose(stream);
  if (!good) picture_fatal("Not a readable 24- or 32-bit TGA picture: %s", name);
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  uint32_t* pixels = new uint32_t[count];
  std::memcpy(pixels, picture.pixels.data(), count * 4);
  *width = picture.width;
  *height = picture.height;
  return pixels;
}

std::string packed_picture_name(const char* name) {
  std::string result(name);
  const size_t dot = result.find('.');
  if (dot != std::string::npos) result.erase(dot);
  return result + ".fkz";
}
