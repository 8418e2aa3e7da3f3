/*
 * Paints four small pictures in memory from fixed formulas and saves them as TGA files. Each
 * painter starts from a zeroed buffer and sets every pixel through one helper, so the byte order
 * is decided in a single place. The folder set-up must run before textures are acquired, because
 * it writes the files and then makes their folder the working one, where bare file names resolve.
 */
#include "engine_demo/engine_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/clock.h"

namespace {

// Four bytes per pixel, all zero. The sizes are widened before multiplying so that the product is
// formed in size_t, not in 32 bits.
TGA_PICTURE blank(int32_t width, int32_t height) {
  TGA_PICTURE p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return p;
}

// Stores blue, green, red, alpha, although the arguments come as red, green, blue. There is no
// bounds check, so x and y must lie inside the picture; in a 64 wide picture, (1, 2) starts at
// byte (2 * 64 + 1) * 4 = 516.
void put(TGA_PICTURE& p, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t* px = &p.pixels[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
  px[0] = b;
  px[1] = g;
  px[2] = r;
  px[3] = a;
}

}  // namespace

TGA_PICTURE fixture_checker_picture() {
  TGA_PICTURE p = blank(64, 64);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // Cells are 8 pixels square: x 8, y 0 gives 1 + 0, odd, so a dark cell.
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      // A red top row and a blue left column show which way the picture is up.
      if (y < 4) {
        put(p, x, y, 230, 40, 40, 255);
      } else if (x < 4) {
        put(p, x, y, 40, 40, 230, 255);
      } else {
        put(p, x, y, light ? 240 : 30, light ? 240 : 120, light ? 200 : 30, 255);
      }
    }
  }
  return p;
}

TGA_PICTURE fixture_keyed_picture() {
  TGA_PICTURE p = blank(64, 64);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t dx = x - 32, dy = y - 32;
      // Squared distances from the centre (32, 32) avoid a square root; the ring lies strictly
      // between radius 14 and 30.
      const bool ring = dx * dx + dy * dy < 30 * 30 && dx * dx + dy * dy > 14 * 14;
      const bool bar = x >= 28 && x < 36;
      if (ring || bar) {
        // Both ramps fit a byte: at 63 red is 255 - 126 = 129 and green is 189.
        put(p, x, y, static_cast<uint8_t>(255 - x * 2), static_cast<uint8_t>(y * 3), 60, 255);
      } else {
        // The cut-out pixels keep a loud magenta under alpha 0, so they show at once if alpha is
        // ignored.
        put(p, x, y, 255, 0, 255, 0);
      }
    }
  }
  return p;
}

TGA_PICTURE fixture_strip_picture() {
  TGA_PICTURE p = blank(100, 60);
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      // Five bands 20 pixels wide with values 0, 50, 100, 150 and 200; x 45 falls in band 2 and
      // gives 100.
      const uint8_t band = static_cast<uint8_t>((x / 20) * 50);
      put(p, x, y, band, static_cast<uint8_t>(255 - band), static_cast<uint8_t>(y * 4), 255);
    }
  }
  return p;
}

// Six regions of 128 by 64 or 256 by 64: crowd, boards; grass, sky; home kit, away kit; skin.
TGA_PICTURE fixture_atlas_picture() {
  TGA_PICTURE p = blank(256, 256);
  uint32_t seed = 12345;
  const auto noise = [&seed]() {
    // Unsigned arithmetic wraps by definition, and the seed is fixed, so each run paints the same
    // atlas. Bits 16 to 23 are returned, a value from 0 to 255.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0xFF);
  };
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      // Drawn for every pixel, even where the region ignores it, so changing one region's use of
      // noise leaves the others as they are.
      const int32_t n = noise();
      uint8_t r = 0, g = 0, b = 0;
      if (y < 64 && x < 128) {  // crowd: faces and shirts in rows
        const bool face = (y % 8) < 3 && (x % 4) != 0;
        const int32_t shirt = (x / 4 + y / 8) % 5;
        static const uint8_t shirts[5][3] = {{200, 30, 40}, {230, 230, 230}, {30, 60, 180}, {240, 200, 40}, {60, 60, 60}};
        // The noise scales a shirt colour by 160 to 255 over 255: a red of 200 ranges from 125 to
        // 200.
        r = face ? static_cast<uint8_t>(210 + n % 30) : static_cast<uint8_t>(shirts[shirt][0] * (160 + n % 96) / 255);
        g = face ? static_cast<uint8_t>(160 + n % 30) : static_cast<uint8_t>(shirts[shirt][1] * (160 + n % 96) / 255);
        b = face ? static_cast<uint8_t>(130 + n % 30) : static_cast<uint8_t>(shirts[shirt][2] * (160 + n % 96) / 255);
      } else if (y < 64) {  // boards: coloured panels with a white band of blocks
        const int32_t panel = (x - 128) / 32;
        static const uint8_t panels[4][3] = {{200, 20, 30}, {20, 90, 190}, {250, 200, 0}, {0, 140, 70}};
        // The block band spans rows 24 to 39 and keeps a margin inside each 32 pixel panel, using
        // offsets 4 to 28.
        const bool letter = y >= 24 && y < 40 && ((x / 3) % 3) != 0 && ((x - 128) % 32) > 3 && ((x - 128) % 32) < 29;
        r = letter ? 250 : panels[panel][0];
        g = letter ? 250 : panels[panel][1];
        b = letter ? 250 : panels[panel][2];
      } else if (y < 128 && x < 128) {  // grass
        r = static_cast<uint8_t>(40 + n % 20);
        g = static_cast<uint8_t>(120 + n % 50);
        b = static_cast<uint8_t>(30 + n % 20);
      } else if (y < 128) {  // sky, light to deep
        r = static_cast<uint8_t>(120 + (y - 64));
        g = static_cast<uint8_t>(160 + (y - 64));
        b = 240;
      } else if (y < 192) {  // kits: hooped red and white, blue with a white collar
        const bool home = x < 128;
        const bool hoop = ((y - 128) / 8) % 2 == 0;
        const bool collar = y < 136;
        r = home ? (hoop ? 210 : 240) : (collar ? 240 : 20);
        g = home ? (hoop ? 30 : 240) : (collar ? 240 : 50);
        b = home ? (hoop ? 40 : 240) : (collar ? 240 : 150);
      } else {  // skin, with dark hair at the top
        const bool hair = y < 204;
        r = hair ? 50 : static_cast<uint8_t>(220 - n % 20);
        g = hair ? 35 : static_cast<uint8_t>(170 - n % 20);
        b = hair ? 20 : static_cast<uint8_t>(130 - n % 20);
      }
      put(p, x, y, r, g, b, 255);
    }
  }
  return p;
}

bool write_engine_fixtures(const std::string& folder) {
  // This overload throws when the folder cannot be created. The writes below stop at the first one
  // that fails.
  std::filesystem::create_directories(folder);
  const std::filesystem::path root(folder);
  return tga_write_file((root / FIXTURE_CHECKER).string().c_str(), fixture_checker_picture(), 24, false) &&
         tga_write_file((root / FIXTURE_KEYED).string().c_str(), fixture_keyed_picture(), 32, true) &&
         tga_write_file((root / FIXTURE_STRIP).string().c_str(), fixture_strip_picture(), 24, false) &&
         tga_write_file((root / FIXTURE_ATLAS).string().c_str(), fixture_atlas_picture(), 24, false);
}

void enter_engine_fixture_folder(const std::string& prefix) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(getpid()));
  write_engine_fixtures(folder.string());
  // The pictures are read at load; the folder goes when the run ends.
  static std::filesystem::path kept;
  // Static, so the captureless exit handler can reach it. It is constructed before the handler is
  // registered, so it is still alive when the handler runs.
  kept = folder;
  std::atexit([] {
    std::error_code ignored;
    // The error_code form reports failure without throwing, as an exception leaving an exit
    // handler would terminate the program.
    std::filesystem::remove_all(kept, ignored);
  });
  std::filesystem::current_path(folder);
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(16);
}
