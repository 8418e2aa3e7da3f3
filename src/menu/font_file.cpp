/*
 * Turns the raw bytes of a font file into a FONT_DESCRIPTION and builds the file names of its page
 * pictures. The parser reads the header, checks its counts and sizes against the data and the
 * limits, and only then sizes the glyph table and fills it record by record. It stops at the first
 * problem and describes it in the caller's string; the description may then be partly filled, so
 * use it only after a true result.
 */
#include "menu/font_file.h"

#include <cstdio>
#include <cstring>

namespace {

// Lowest byte first, whatever the host's byte order or the alignment: 1, 2, 0, 0 gives 513.
uint32_t read_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

float read_f32(const uint8_t* p) {
  const uint32_t bits = read_u32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

bool parse_font_description(const uint8_t* bytes, size_t size, FONT_DESCRIPTION& font, std::string& problem) {
  font = FONT_DESCRIPTION{};
  if (size < FONT_HEADER_BYTES) {
    problem = "header cut short";
    return false;
  }
  font.glyph_count = read_u32(bytes);
  font.page_count = read_u32(bytes + 4);
  font.line_height = read_u32(bytes + 8);
  font.space_width = read_u32(bytes + 12);
  font.first_character = read_u32(bytes + 16);
  // The product is taken in 64 bits so a huge count cannot wrap and pass. With 22 bytes a glyph,
  // 10 glyphs need 220 bytes after the header.
  if (static_cast<uint64_t>(font.glyph_count) * FONT_GLYPH_FILE_BYTES > size - FONT_HEADER_BYTES) {
    problem = "glyph count " + std::to_string(font.glyph_count) + " beyond the file's " + std::to_string(size) + " bytes";
    return false;
  }
  if (font.page_count > FONT_MAX_PAGES) {
    problem = "page count " + std::to_string(font.page_count) + " above " + std::to_string(FONT_MAX_PAGES);
    return false;
  }
  if (font.line_height > FONT_MAX_DIMENSION || font.space_width > FONT_MAX_DIMENSION) {
    problem = "line height " + std::to_string(font.line_height) + " or space width " + std::to_string(font.space_width) +
              " larger than any glyph page (" + std::to_string(FONT_MAX_DIMENSION) + " pixels)";
    return false;
  }
  font.glyphs.resize(font.glyph_count);
  const uint8_t* p = bytes + FONT_HEADER_BYTES;
  for (uint32_t i = 0; i < font.glyph_count; ++i, p += FONT_GLYPH_FILE_BYTES) {
    FONT_GLYPH& g = font.glyphs[i];
    g.u_left = read_f32(p);
    g.u_right = read_f32(p + 4);
    g.v_top = read_f32(p + 8);
    g.v_bottom = read_f32(p + 12);
    g.page = p[16];
    g.width = p[17];
    g.height = p[18];
    g.advance = p[19];
    g.x_offset = p[20];
    g.y_offset = p[21];
    // With a page count of zero any glyph at all fails here.
    if (g.page >= font.page_count) {
      problem = "glyph " + std::to_string(i) + " on page " + std::to_string(g.page) + " of " +
                std::to_string(font.page_count);
      return false;
    }
  }
  return true;
}

std::string font_page_name(const std::string& font_name, int32_t page) {
  // Cuts at the last dot: "menu.fkf" with page 0 gives "menu_0.tga".
  const size_t dot = font_name.find_last_of('.');
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_%i.tga", page);
  return (dot == std::string::npos ? font_name : font_name.substr(0, dot)) + suffix;
}
