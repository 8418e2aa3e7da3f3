// Writes the palettised path's packed sprites: banks (".spR" data with the ".DWD" offsets, named
// after the bank's ".sph" name) and software fonts (".SPR" glyphs, ".DWD" offsets and ".WTH"
// widths, named after the font file), on the loaders' own record definitions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PACKED_SPRITE_SOURCE {
  int32_t width = 0, height = 0;
  int32_t x_origin = 0, y_origin = 0;
  std::vector<int16_t> pixels;  // width x height palette indices, the top row first; -1 transparent
  bool long_header = false;     // the 9-byte header even when the short one would do
};

struct PALETTISED_FILE {
  std::string path;  // as the game names it
  std::vector<uint8_t> bytes;
};

// Rows of ceil(width / 8) groups; false (and the problem) for more than 127 groups or values the
// chosen header cannot hold.
bool packed_sprite_encode(const PACKED_SPRITE_SOURCE& sprite, std::vector<uint8_t>& out, std::string& problem);
bool encode_packed_bank(const std::string& sph_path, const std::vector<PACKED_SPRITE_SOURCE>& sprites,
                        std::vector<PALETTISED_FILE>& files, std::string& problem);

struct SOFTWARE_FONT_SOURCE {
  int32_t line_height = 0;
  int32_t space_width = 0;
  std::vector<PACKED_SPRITE_SOURCE> glyphs;  // glyph i is character 33 + i
  std::vector<int32_t> advances;             // one per glyph, -128 to 127
};
bool encode_software_font(const std::string& font_path, const SOFTWARE_FONT_SOURCE& font,
                          std::vector<PALETTISED_FILE>& files, std::string& problem);
