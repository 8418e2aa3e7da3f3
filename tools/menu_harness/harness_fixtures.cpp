/*
 * Paints a font, a four-picture icon set and a tint picture from plain numbers, so the harness
 * needs no artwork of its own. Each one is built in memory, passed through its encoder and written
 * below the working folder. The work stops at the first failure, and files written before it stay
 * on disk.
 */
#include "menu_harness/harness_fixtures.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/tga_file.h"
#include "sample_data/fixture_glyphs.h"
#include "sample_data/font_writer.h"
#include "sample_data/icon_set_writer.h"

namespace menu_harness {

namespace {

// The names use the game's backslashes, so "font\harness.FKF" is opened as font/harness.FKF, after
// its folder has been made. A bare name such as tint.tga has no parent and skips that step.
bool write_file(const std::string& game_path, const std::vector<uint8_t>& bytes, std::string* problem) {
  std::string path = game_path;
  for (char& c : path) c = c == '\\' ? '/' : c;
  const std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) *problem = "cannot write " + path;
  return out.good();
}

// Pixels are stored blue, green, red, alpha, though the arguments come red first.
TGA_PICTURE filled(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  TGA_PICTURE p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    p.pixels[i] = b;
    p.pixels[i + 1] = g;
    p.pixels[i + 2] = r;
    p.pixels[i + 3] = a;
  }
  return p;
}

// Glyphs are 6 by 8 blocks with the character's low bits cut out of their middle, 8 apart.
FONT_SOURCE harness_font() {
  FONT_SOURCE font;
  font.first_character = 32;
  font.line_height = 10;
  font.space_width = 8;
  // Glyphs are found by position, so the codes 32 to 126 must go in unbroken: 95 glyphs, with 'A'
  // (65) at index 33.
  for (uint32_t c = 32; c < 127; ++c) {
    FONT_GLYPH_BITMAP g;
    g.width = 6;
    g.height = 8;
    g.advance = 8;
    g.y_offset = 1;
    g.alpha = notched_glyph(c);
    font.glyphs.push_back(g);
  }
  return font;
}

}  // namespace

bool write_harness_files(std::string* problem) {
  std::vector<FONT_FILE_BYTES> font_files;
  if (!encode_font(HARNESS_FONT, harness_font(), font_files, *problem, 128)) return false;
  for (const auto& f : font_files) {
    if (!write_file(f.path, f.bytes, problem)) return false;
  }
  std::vector<ICON_FRAME_PICTURE> frames(HARNESS_ICON_FRAMES);
  frames[0].picture = filled(32, 32, 40, 160, 255, 255);
  // Each origin is half the picture's size, here 16 of 32, so a frame is placed by its centre.
  frames[0].x_origin = frames[0].y_origin = 16;
  frames[1].picture = filled(48, 16, 255, 160, 0, 255);
  frames[1].x_origin = 24;
  frames[1].y_origin = 8;
  frames[2].picture = filled(16, 16, 255, 230, 0, 255);
  frames[2].x_origin = frames[2].y_origin = 8;
  frames[3].picture = filled(64, 8, 128, 128, 128, 255);
  frames[3].x_origin = 32;
  frames[3].y_origin = 4;
  std::vector<ICON_SET_FILE_BYTES> icon_files;
  if (!encode_icon_set(HARNESS_ICONS, frames, icon_files, *problem, 128)) return false;
  for (const auto& f : icon_files) {
    if (!write_file(f.path, f.bytes, problem)) return false;
  }
  return write_file(HARNESS_TINT, tga_encode(filled(8, 8, 0, 0, 96, 255), 32, false), problem);
}

}  // namespace menu_harness
