/*
 * Builds small test pictures, sprites and fonts in memory from integer arithmetic, then encodes
 * them and writes them to disk. Everything is drawn in indices of one palette, so the pixel
 * formulas depend on where its ramps begin and end. Sprites and font glyphs both start as fully
 * transparent sheets that are then painted. The final step collects the encoded files in one list
 * and writes them in turn, stopping at the first failure.
 */
#include "sample_data/palettised_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sample_data/fixture_glyphs.h"

namespace {

// Interpolates between two colours with both ends exact, since the divisor is count - 1; count
// must therefore be at least 2. The grey ramp goes from 31 to 255 in 8 entries: 31 + 224 * i / 7
// gives 31, 63, 95 and so on up to 255.
void put_ramp(std::vector<uint8_t>& p, int32_t first, int32_t count, const int32_t from[3], const int32_t to[3]) {
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t c = 0; c < 3; ++c) {
      p[static_cast<size_t>(3 * (first + i) + c)] = static_cast<uint8_t>(from[c] + (to[c] - from[c]) * i / (count - 1));
    }
  }
}

// Pixels start at -1, which is transparent and cannot clash with palette index 0, black.
PACKED_SPRITE_SOURCE blank(int32_t w, int32_t h, int32_t xo, int32_t yo) {
  PACKED_SPRITE_SOURCE s;
  s.width = w;
  s.height = h;
  s.x_origin = xo;
  s.y_origin = yo;
  s.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
  return s;
}

// Row by row addressing with no bounds check, so callers must keep x and y inside the sprite.
int16_t& at(PACKED_SPRITE_SOURCE& s, int32_t x, int32_t y) {
  return s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)];
}

}  // namespace

std::vector<uint8_t> fixture_palette() {
  std::vector<uint8_t> p(768, 0);
  static constexpr uint8_t BASIC[8][3] = {{0, 0, 0},       {220, 40, 40},  {40, 200, 60},  {40, 80, 230},
                                          {255, 255, 255}, {250, 220, 40}, {250, 140, 20}, {128, 128, 128}};
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t c = 0; c < 3; ++c) p[static_cast<size_t>(3 * i + c)] = BASIC[i][c];
  const int32_t dark_grey[3] = {31, 31, 31}, light_grey[3] = {255, 255, 255};
  // The ramps follow on from the eight basic colours without gap or overlap: 8 + 8 = 16, then 80,
  // 144, 208 and finally 256. Changing a length means moving the starts after it.
  put_ramp(p, FIXTURE_GREY_STEPS, 8, dark_grey, light_grey);
  const int32_t night[3] = {2, 4, 16}, day[3] = {140, 190, 250};
  put_ramp(p, FIXTURE_SKY, 64, night, day);
  const int32_t dark_grass[3] = {2, 10, 3}, light_grass[3] = {120, 220, 90};
  put_ramp(p, FIXTURE_GRASS, 64, dark_grass, light_grass);
  const int32_t clay[3] = {10, 5, 2}, sand[3] = {240, 200, 120};
  put_ramp(p, FIXTURE_EARTH, 64, clay, sand);
  const int32_t plum[3] = {6, 2, 8}, lilac[3] = {220, 170, 240};
  put_ramp(p, FIXTURE_DUSK, 48, plum, lilac);
  return p;
}

ILBM_SOURCE fixture_backdrop_picture() {
  ILBM_SOURCE p;
  p.width = 640;
  p.height = 480;
  p.planes = 8;
  p.colours = fixture_palette();
  p.pixels.resize(640 * 480);
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      int32_t v = 0;
      if (x < 8 || x >= 632 || y < 8 || y >= 472) {
        // Each offset keeps its region inside its own ramp: the border uses 180 to 203, below the
        // purple ramp at 208.
        v = FIXTURE_EARTH + 36 + (x + y) % 24;
      } else if (y < 240) {
        // At y = 239 this is 16 + 24 + 39 = 79, the last sky index; a larger offset would spill
        // into the greens.
        v = FIXTURE_SKY + 24 + y * 40 / 240;
      } else {
        // Stripes 40 pixels wide differ by 12 steps, and the index peaks at 80 + 28 + 12 + 14 =
        // 134.
        v = FIXTURE_GRASS + 28 + ((x / 40) % 2) * 12 + (y - 240) / 16;
      }
      p.pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(v);
    }
  }
  return p;
}

ILBM_SOURCE fixture_narrow_picture() {
  ILBM_SOURCE p;
  p.width = 300;
  p.height = 200;
  p.planes = 4;
  const std::vector<uint8_t> all = fixture_palette();
  // 48 bytes are the first 16 colours, all that 4 planes can address; the pixel values below wrap
  // at 16 to match.
  p.colours.assign(all.begin(), all.begin() + 48);
  p.pixels.resize(300 * 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) p.pixels[static_cast<size_t>(y * 300 + x)] = static_cast<uint8_t>((x / 20 + y / 20) % 16);
  return p;
}

std::vector<PACKED_SPRITE_SOURCE> fixture_bank_sprites(bool tall) {
  std::vector<PACKED_SPRITE_SOURCE> sprites;
  PACKED_SPRITE_SOURCE square = blank(32, 32, 16, 16);
  static constexpr int16_t QUARTERS[4] = {FIXTURE_RED, FIXTURE_GREEN, FIXTURE_BLUE, FIXTURE_WHITE};
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) at(square, x, y) = QUARTERS[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
  sprites.push_back(square);
  PACKED_SPRITE_SOURCE arrow = blank(48, 16, 0, 8);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 48; ++x) {
      const bool shaft = x < 32 && y >= 5 && y < 11;
      // The head narrows toward its tip: at x = 32 it covers rows 1 to 15, at x = 47 only row 8.
      const bool head = x >= 32 && std::abs(y - 8) <= (47 - x) / 2;
      if (shaft || head) at(arrow, x, y) = y < 8 ? FIXTURE_ORANGE : FIXTURE_BLUE;
    }
  }
  sprites.push_back(arrow);
  PACKED_SPRITE_SOURCE knob = blank(16, 16, 8, 8);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) at(knob, x, y) = (x >= 5 && x < 11 && y >= 5 && y < 11) ? -1 : FIXTURE_YELLOW;
  sprites.push_back(knob);
  PACKED_SPRITE_SOURCE bar = blank(64, 8, 32, 4);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 64; ++x) at(bar, x, y) = static_cast<int16_t>(FIXTURE_GREY_STEPS + x / 8);
  sprites.push_back(bar);
  // The post goes last, so the other sprites keep their indices with or without it.
  if (tall) {
    PACKED_SPRITE_SOURCE post = blank(8, 300, 4, 150);
    for (int32_t y = 0; y < 300; ++y)
      for (int32_t x = 0; x < 8; ++x) at(post, x, y) = (y / 20) % 2 == 0 ? FIXTURE_GREY : FIXTURE_WHITE;
    sprites.push_back(post);
  }
  return sprites;
}

SOFTWARE_FONT_SOURCE fixture_software_font(bool notched) {
  SOFTWARE_FONT_SOURCE font;
  font.line_height = FIXTURE_SOFT_LINE;
  font.space_width = FIXTURE_SOFT_ADVANCE;
  const int32_t w = notched ? NOTCHED_GLYPH_WIDTH : FRAMED_GLYPH_WIDTH;
  const int32_t h = notched ? NOTCHED_GLYPH_HEIGHT : FRAMED_GLYPH_HEIGHT;
  // Printable characters from 33 to 126, giving 94 glyphs with an advance for each in the same
  // order; the space has only its width.
  for (uint32_t c = 33; c < 127; ++c) {
    const std::vector<uint8_t> alpha = notched ? notched_glyph(c) : framed_glyph(c);
    PACKED_SPRITE_SOURCE g = blank(w, h, 0, -1);
    // Any non-zero alpha becomes solid white. The shape must have no more pixels than the w by h
    // sheet.
    for (size_t i = 0; i < alpha.size(); ++i) g.pixels[i] = alpha[i] != 0 ? FIXTURE_WHITE : -1;
    font.glyphs.push_back(g);
    font.advances.push_back(FIXTURE_SOFT_ADVANCE);
  }
  return font;
}

bool write_palettised_file(const std::string& folder, const PALETTISED_FILE& file, std::string* problem) {
  std::string path = file.path;
  // Backslashes become forward slashes so that the path splits into folders on every platform.
  for (char& c : path) c = c == '\\' ? '/' : c;
  const std::filesystem::path p = folder.empty() ? std::filesystem::path(path) : std::filesystem::path(folder) / path;
  // A bare file name with no folder has no parent to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  if (!out.good()) *problem = "cannot write " + p.string();
  return out.good();
}

bool write_palettised_fixtures(const std::string& folder, std::string* problem) {
  std::vector<PALETTISED_FILE> files;
  files.push_back({FIXTURE_BACKDROP_IFF, ilbm_encode(fixture_backdrop_picture())});
  files.push_back({FIXTURE_NARROW_IFF, ilbm_encode(fixture_narrow_picture())});
  if (!encode_packed_bank(FIXTURE_PACKED_BANK, fixture_bank_sprites(), files, *problem)) return false;
  if (!encode_software_font(FIXTURE_FRAMED_FONT, fixture_software_font(false), files, *problem)) return false;
  if (!encode_software_font(FIXTURE_NOTCHED_FONT, fixture_software_font(true), files, *problem)) return false;
  // Reached only when every encoder has succeeded. If a write fails, the files written before it
  // stay on disk.
  for (const PALETTISED_FILE& f : files) {
    if (!write_palettised_file(folder, f, problem)) return false;
  }
  return true;
}
