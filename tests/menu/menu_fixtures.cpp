/*
 * Generates the font, icon set and backdrop that the menu tests draw with, all computed from
 * coordinates and character codes so that each run gets the same pixels. The font and the icons
 * are built in memory, turned into file bytes by their encoders and then written to disk one file
 * at a time. The backdrop is returned as pixels and touches no file.
 */
#include "menu_fixtures.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "sample_data/fixture_glyphs.h"
#include "sample_data/font_writer.h"
#include "sample_data/icon_set_writer.h"

namespace menu_test {

// The assertion on the result ends only this function, so a caller that writes several files goes
// on to the next one after a failure.
void write_game_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string real = path;
  // Backslashes become forward slashes so that the folders in the path are recognised on every
  // platform: "a\b.c" is written as b.c in folder a.
  for (char& c : real) c = c == '\\' ? '/' : c;
  const std::filesystem::path p(real);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

void write_fixture_font(const std::string& fkf_path) {
  FONT_SOURCE font;
  font.first_character = FIXTURE_FONT_FIRST;
  font.line_height = FIXTURE_FONT_LINE;
  font.space_width = FIXTURE_FONT_ADVANCE;
  // Glyphs are added in character order without gaps, so a glyph's place in the vector is its code
  // minus first_character.
  for (uint32_t c = FIXTURE_FONT_FIRST; c < FIXTURE_FONT_FIRST + FIXTURE_FONT_COUNT; ++c) {
    FONT_GLYPH_BITMAP g;
    g.width = 7;
    g.height = 8;
    g.advance = FIXTURE_FONT_ADVANCE;
    g.y_offset = 1;
    g.alpha = framed_glyph(c);
    font.glyphs.push_back(g);
  }
  std::vector<FONT_FILE_BYTES> files;
  std::string problem;
  ASSERT_TRUE(encode_font(fkf_path, font, files, problem, 128)) << problem;
  // One font can encode to several files, each with its own path.
  for (const FONT_FILE_BYTES& f : files) write_game_file(f.path, f.bytes);
}

namespace {

// Starts with every byte 0, alpha included, so pixels that are never put stay transparent.
TGA_PICTURE picture(int32_t w, int32_t h) {
  TGA_PICTURE p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  return p;
}

// Bytes are stored blue, green, red, alpha, although the arguments come red first. x and y must
// lie inside the picture.
void put(TGA_PICTURE& p, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  uint8_t* px = &p.pixels[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
  px[0] = b;
  px[1] = g;
  px[2] = r;
  px[3] = a;
}

}  // namespace

void write_fixture_icon_set(const std::string& sph_path) {
  std::vector<ICON_FRAME_PICTURE> frames(FIXTURE_ICON_FRAMES);
  frames[0].picture = picture(32, 32);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      // The lower half adds 2 and the right half adds 1, so (20, 5) gives 1, green, and (5, 20)
      // gives 2, blue. Four different quarters make a flip or a turn visible.
      const int32_t q = (y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0);
      static constexpr uint8_t QUARTERS[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
      put(frames[0].picture, x, y, QUARTERS[q][0], QUARTERS[q][1], QUARTERS[q][2]);
    }
  }
  frames[0].x_origin = 16;
  frames[0].y_origin = 16;
  frames[1].picture = picture(48, 16);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 48; ++x) {
      const bool shaft = x < 32 && y >= 5 && y < 11;
      // The head narrows to the right: at x 32 it reaches 7 rows either side of row 8, and at x 47
      // only row 8 is left.
      const bool head = x >= 32 && std::abs(y - 8) <= (47 - x) / 2;
      const bool top_half = y < 8;
      if (shaft || head) put(frames[1].picture, x, y, top_half ? 255 : 0, 160, top_half ? 0 : 255);
    }
  }
  frames[1].y_origin = 8;
  frames[2].picture = picture(16, 16);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool hole = x >= 5 && x < 11 && y >= 5 && y < 11;
      // The hole keeps its colour and has alpha 0, so only a drawer that heeds alpha shows it.
      put(frames[2].picture, x, y, 255, 230, 0, hole ? 0 : 255);
    }
  }
  frames[3].picture = picture(64, 8);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // Eight grey steps of 8 pixels each, from 31 up to 7 * 32 + 31 = 255, which still fits a
      // byte.
      const uint8_t v = static_cast<uint8_t>(x / 8 * 32 + 31);
      put(frames[3].picture, x, y, v, v, v);
    }
  }
  std::vector<ICON_SET_FILE_BYTES> files;
  std::string problem;
  ASSERT_TRUE(encode_icon_set(sph_path, frames, files, problem, 128)) << problem;
  for (const ICON_SET_FILE_BYTES& f : files) write_game_file(f.path, f.bytes);
}

std::vector<uint32_t> fixture_backdrop_picture(int32_t width, int32_t height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Each 40 by 40 square gets one number and so one colour. The second square of the top row
      // has 7, which gives red 371 & 255 = 115, green 231 and blue 89.
      const uint32_t cell = static_cast<uint32_t>((x / 40) * 7 + (y / 40) * 13);
      const uint32_t r = (cell * 53) & 0xFF, g = (cell * 97 + 64) & 0xFF, b = (cell * 31 + 128) & 0xFF;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return pixels;
}

}  // namespace menu_test
