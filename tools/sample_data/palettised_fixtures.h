// Fixture files of the palettised path, written with the project's own writers: a 640 by 480 by 8
// backdrop, a 300-wide 4-plane picture, a bank of packed sprites (one with the long header) and
// software fonts drawn from the fixture glyph shapes. Tests, the screen harness and
// `sample_data --fixtures` write them; the game never opens them.
#pragma once
#include <string>
#include <vector>

#include "sample_data/ilbm_writer.h"
#include "sample_data/packed_sprite_writer.h"

constexpr const char* FIXTURE_BACKDROP_IFF = "fixture_backdrop.iff";
constexpr const char* FIXTURE_NARROW_IFF = "fixture_narrow.iff";
constexpr const char* FIXTURE_PACKED_BANK = "fixture_bank.sph";
constexpr const char* FIXTURE_FRAMED_FONT = "fixture_framed.FKF";
constexpr const char* FIXTURE_NOTCHED_FONT = "fixture_notched.FKF";

// Palette indices the fixtures draw with.
enum FIXTURE_COLOUR : int16_t {
  FIXTURE_BLACK = 0, FIXTURE_RED = 1, FIXTURE_GREEN = 2, FIXTURE_BLUE = 3, FIXTURE_WHITE = 4, FIXTURE_YELLOW = 5,
  FIXTURE_ORANGE = 6, FIXTURE_GREY = 7, FIXTURE_GREY_STEPS = 8,  // 8 to 15, dark to light
  FIXTURE_SKY = 16,     // 16 to 79, a blue ramp
  FIXTURE_GRASS = 80,   // 80 to 143, a green ramp
  FIXTURE_EARTH = 144,  // 144 to 207, a warm ramp
  FIXTURE_DUSK = 208,   // 208 to 255, a purple ramp
};
// 256 colours of red, green, blue (8-bit).
std::vector<uint8_t> fixture_palette();

// A stadium evening: a sky ramp, mown stripes of grass and a warm border.
ILBM_SOURCE fixture_backdrop_picture();
// 300 by 200, 4 planes: squares of the 16 values.
ILBM_SOURCE fixture_narrow_picture();
// 0 a 32 by 32 quartered square (red, green, blue, white) with its hot spot at the centre; 1 a
// 48 by 16 arrow pointing right (hot spot at its left end); 2 a 16 by 16 yellow square with a
// transparent hole; 3 a 64 by 8 bar of grey steps; 4 (with `tall`) an 8 by 300 post whose rows
// need the long header.
constexpr int32_t FIXTURE_BANK_SPRITES = 5;
std::vector<PACKED_SPRITE_SOURCE> fixture_bank_sprites(bool tall = true);
// Glyphs from a fixture shape in white, each one pixel below the pen, advance 8, line 10, space 8.
constexpr int32_t FIXTURE_SOFT_LINE = 10;
constexpr int32_t FIXTURE_SOFT_ADVANCE = 8;
SOFTWARE_FONT_SOURCE fixture_software_font(bool notched);

// The files as the game names them, below the working folder or `folder`; false with the problem.
bool write_palettised_file(const std::string& folder, const PALETTISED_FILE& file, std::string* problem);
bool write_palettised_fixtures(const std::string& folder, std::string* problem);
