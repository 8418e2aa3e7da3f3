// Fixture files for the menu tests, written by the game's own font and icon-set writers from
// built-in pixel patterns, so that pictures drawn with them depend only on this code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace menu_test {

// Writes bytes at a path spelled as the game spells it ("a\\b.sph"), below the working folder.
void write_game_file(const std::string& path, const std::vector<uint8_t>& bytes);

// A font of 8-pixel cells: characters 32 to 126 (first 32), line height 10, space width 8; each
// glyph a 7 by 8 shape drawn from its code's bits, alpha 0 or 255.
constexpr int32_t FIXTURE_FONT_LINE = 10;
constexpr int32_t FIXTURE_FONT_ADVANCE = 8;
constexpr uint32_t FIXTURE_FONT_FIRST = 32;
constexpr uint32_t FIXTURE_FONT_COUNT = 95;
void write_fixture_font(const std::string& fkf_path);

// An icon set of four frames: 0 a 32 by 32 quartered square (red, green, blue, white quarters) with
// its hot spot at the centre; 1 a 48 by 16 arrow pointing right (hot spot at its left end); 2 a
// 16 by 16 yellow square with a transparent hole; 3 a 64 by 8 bar of grey steps.
constexpr int32_t FIXTURE_ICON_FRAMES = 4;
void write_fixture_icon_set(const std::string& sph_path);

// A 640 by 480 picture of coloured 40-pixel squares (blue, green, red, alpha 255 in memory).
std::vector<uint32_t> fixture_backdrop_picture(int32_t width = 640, int32_t height = 480);

}  // namespace menu_test
