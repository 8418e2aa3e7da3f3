// Font description files (".FKF"): five 32-bit header words (glyph count, page count, line height,
// space width, first character) and one packed record per glyph placing it on a texture page; the
// pages are the font's name without its extension followed by "_%i.tga". The sample data writer
// shares these definitions with the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_file.h"

struct FONT_GLYPH {
  float u_left = 0, u_right = 0, v_top = 0, v_bottom = 0;
  uint8_t page = 0;
  uint8_t width = 0, height = 0;  // quad size in pixels
  uint8_t advance = 0;
  uint8_t x_offset = 0, y_offset = 0;  // of the quad from the pen
};

struct FONT_DESCRIPTION {
  uint32_t glyph_count = 0;
  uint32_t page_count = 0;
  uint32_t line_height = 0;
  uint32_t space_width = 0;
  uint32_t first_character = 0;
  std::vector<FONT_GLYPH> glyphs;
};

constexpr uint32_t FONT_HEADER_BYTES = 5 * 4;
constexpr uint32_t FONT_GLYPH_FILE_BYTES = 4 * 4 + 6;
// A font cannot have more pages than the texture table has rows.
constexpr uint32_t FONT_MAX_PAGES = 200;
// No line or space can be taller or wider than the largest glyph page picture.
constexpr uint32_t FONT_MAX_DIMENSION = IMAGE_MAX_SIDE;

// False with the problem for a header or glyph table beyond the file, a page count the texture
// table could not hold, a line height or space width no glyph page can hold, or a glyph on a page
// the font does not have.
bool parse_font_description(const uint8_t* bytes, size_t size, FONT_DESCRIPTION& font, std::string& problem);
std::string font_page_name(const std::string& font_name, int32_t page);
