/*
 * Loads a TGA picture into a caller-owned pixel array and derives the packed name. image_load
 * returns only with a complete picture, since a failed open, read or size check ends in
 * picture_fatal, which does not return.
 */
#include "engine/image_file.h"

#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/file_log.h"
#include "engine/lzss.h"
#include "engine/tga_file.h"
#include "platform/file_system.h"

namespace {

// The format must hold exactly one %s; text past 511 characters is cut off.
[[noreturn]] void picture_fatal(const char* format, const char* name) {
  char text[512];
  std::snprintf(text, sizeof text, format, name);
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// The texture list's bitmaps stop at IMAGE_MAX_SIDE; the reader itself checks the size against the file.
bool side_fits(const TGA_PICTURE& picture) { return picture.width <= IMAGE_MAX_SIDE && picture.height <= IMAGE_MAX_SIDE; }

}  // namespace

uint32_t* image_load(const char* name, int32_t* width, int32_t* height) {
  std::FILE* stream = file_log_open_stream(name, "rb");
  if (stream == nullptr) picture_fatal("File not found: %s", name);
  TGA_PICTURE picture;
  const bool good = tga_read(stream, picture) && side_fits(picture);
  // Closed before the verdict is acted on, because picture_fatal would not come back to do it.
  std::fclose(stream);
  if (!good) picture_fatal("Not a readable 24- or 32-bit TGA picture: %s", name);
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  uint32_t* pixels = new uint32_t[count];
  std::memcpy(pixels, picture.pixels.data(), count * 4);
  *width = picture.width;
  *height = picture.height;
  return pixels;
}

// wall.01.tga gives wall.fkz; a name without a full stop just gains the ending.
std::string packed_picture_name(const char* name) {
  std::string result(name);
  const size_t dot = result.find('.');
  if (dot != std::string::npos) result.erase(dot);
  return result + ".fkz";
}
