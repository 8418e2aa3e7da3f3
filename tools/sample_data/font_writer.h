// Writes bitmap fonts in the game's ".FKF" form: the glyphs are packed in rows onto 32-bit pages
// of at most 256 by 256 (white, the shape in alpha), named "<font without extension>_%i.tga".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FONT_GLYPH_BITMAP {
  int32_t width = 0, height = 0;       // 0 by 0: a character without a shape (it still advances)
  int32_t x_offset = 0, y_offset = 0;  // of the shape from the pen at the line's top, 0 to 255
  int32_t advance = 0;
  std::vector<uint8_t> alpha;          // width x height, the top row first
};

struct FONT_SOURCE {
  uint32_t first_character = 32;
  uint32_t line_height = 0;
  uint32_t space_width = 0;
  std::vector<FONT_GLYPH_BITMAP> glyphs;  // glyph i is character first_character + i
};

struct FONT_FILE_BYTES {
  std::string path;  // as the game names it
  std::vector<uint8_t> bytes;
};

// The description file first, then its pages. A glyph larger than a page, or values that do not
// fit the file's byte fields, give no files and the problem.
bool encode_font(const std::string& fkf_path, const FONT_SOURCE& font, std::vector<FONT_FILE_BYTES>& files,
                 std::string& problem, int32_t page_size = 256);
