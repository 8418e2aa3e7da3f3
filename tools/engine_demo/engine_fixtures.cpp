#include "engine_demo/engine_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/clock.h"

namespace {

TGA_PICTURE blank(int32_t width, int32_t height) {
  TGA_PICTURE p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return p;
}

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
      const bool ring = dx * dx + dy * dy < 30 * 30 && dx * dx + dy * dy > 14 * 14;
      const bool bar = x >= 28 && x < 36;
      if (ring || bar) {
        put(p, x, y, static_cast<uint8_t>(255 - x * 2), static_cast<uint8_t>(y * 3), 60, 255);
      } else {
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
      const uint8_t band = static_cast<uint8_t>((x / 20) * 50);
      put(p, x, y, band, static_cast<uint8_t>(255 - band), static_cast<uint8_t>(y * 4), 255);
    }
  }
  return p;
}

bool write_engine_fixtures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path root(folder);
  return tga_write_file((root / FIXTURE_CHECKER).string().c_str(), fixture_checker_picture(), 24, false) &&
         tga_write_file((root / FIXTURE_KEYED).string().c_str(), fixture_keyed_picture(), 32, true) &&
         tga_write_file((root / FIXTURE_STRIP).string().c_str(), fixture_strip_picture(), 24, false);
}

void enter_engine_fixture_folder(const std::string& prefix) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(getpid()));
  write_engine_fixtures(folder.string());
  // The pictures are read at load; the folder goes when the run ends.
  static std::filesystem::path kept;
  kept = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(kept, ignored);
  });
  std::filesystem::current_path(folder);
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(16);
}
