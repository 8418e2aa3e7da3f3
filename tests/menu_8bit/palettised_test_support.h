// The palettised path under test: a 640 by 480 by 8 display opened as the 8-bit harness opens it,
// in a working folder of the test's own, with the menu library's state forgotten; and small
// helpers for packed sprites written by the project's own sprite writer.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "menu/hardware_fonts.h"
#include "menu/palettised_display.h"
#include "menu/palettised_runner.h"
#include "menu/screen_runner.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_engine_8bit.h"
#include "menu/sprite_lists.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "sample_data/packed_sprite_writer.h"
#include "sample_data/palettised_fixtures.h"

namespace palettised_test {

inline void forget_menu() {
  palettised_display_stop();
  hardware_fonts_reset();
  sprite_banks_reset();
  sprite_lists_reset();
  screen_runner_reset();
}

// A packed sprite from rows of characters: '.' transparent, other characters their code as the
// palette index ('a' is 97).
inline std::vector<uint8_t> packed(const std::vector<std::string>& rows, int32_t x_origin = 0, int32_t y_origin = 0,
                                   bool long_header = false) {
  PACKED_SPRITE_SOURCE s;
  s.height = static_cast<int32_t>(rows.size());
  s.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  s.x_origin = x_origin;
  s.y_origin = y_origin;
  s.long_header = long_header;
  for (const std::string& r : rows)
    for (char c : r) s.pixels.push_back(c == '.' ? int16_t{-1} : static_cast<int16_t>(static_cast<uint8_t>(c)));
  std::vector<uint8_t> out;
  std::string problem;
  EXPECT_TRUE(packed_sprite_encode(s, out, problem)) << problem;
  return out;
}

// Writes files named as the game names them below the working folder.
inline void write_files(const std::vector<PALETTISED_FILE>& files) {
  std::string problem;
  for (const PALETTISED_FILE& f : files) ASSERT_TRUE(write_palettised_file("", f, &problem)) << problem;
}

// Writes the framed fixture font under `name` and loads it; the handle.
inline int32_t load_fixture_font(const char* name = "font\\fixture.FKF") {
  std::vector<PALETTISED_FILE> files;
  std::string problem;
  EXPECT_TRUE(encode_software_font(name, fixture_software_font(false), files, problem)) << problem;
  write_files(files);
  return load_font(name);
}

inline void start_display() {
  engine_test::forget_engine();
  platform::headless_clock::set_present_step(16);
  engine_start_2d(0, 0, 0, 0);
  clip_rect_set(0, 0, 0, screen_height(), screen_width());
  palettised_display_start();
}

// The byte at (x, y) of an 8-bit surface.
inline uint8_t pixel(const platform::SURFACE* s, int32_t x, int32_t y) {
  return s->pixels[static_cast<size_t>(y) * static_cast<size_t>(s->pitch) + static_cast<size_t>(x)];
}

// Each test in its own folder below the label's working folder, with the display open.
class PALETTISED_FIXTURE : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = previous / ("p8_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    forget_menu();
    start_display();
  }
  void TearDown() override {
    forget_menu();
    std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
  std::filesystem::path folder;
};

}  // namespace palettised_test
