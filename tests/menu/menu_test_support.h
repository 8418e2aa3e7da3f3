// A headless engine for the menu tests, started as the program starts it (mode 0, 640 by 480), in a
// fresh working folder of the test's own, with the menu library's state forgotten.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine_test_support.h"
#include "menu/hardware_fonts.h"
#include "menu/menu_backdrop.h"
#include "menu/overlay_planes.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "platform/clock.h"

namespace menu_test {

inline void forget_menu() {
  destroy_all_backdrops();
  free_backdrop_tiles();
  hardware_fonts_reset();
  sprite_banks_reset();
  sprite_lists_reset();
  overlay_planes_reset();
}

inline void start_engine(int32_t mode = 0) {
  engine_test::forget_engine();
  platform::headless_clock::set_present_step(0);
  engine_start(0, 0, mode, 0);
  clip_rect_set(0, 0, 0, screen_height(), screen_width());
}

// Each test in its own folder below the label's working folder, entered for the test.
class MENU_FIXTURE : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    folder = previous / ("menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    start_engine();
    forget_menu();
  }
  void TearDown() override {
    forget_menu();
    std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
  std::filesystem::path folder;
};

}  // namespace menu_test
