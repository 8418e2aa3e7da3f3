// A headless engine for the menu tests, started as the program starts it (mode 0, 640 by 480), in a
// fresh working folder of the test's own, with the menu library's state forgotten.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/d3d_context.h"
#include "engine/device_framework.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/render_states.h"
#include "engine/texture_container_list.h"
#include "engine/texture_manager.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"
#include "menu/hardware_fonts.h"
#include "menu/menu_backdrop.h"
#include "menu/overlay_planes.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display_device.h"
#include "platform/driver_choice_dialog.h"
#include "platform/window.h"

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
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(0);
  texture_manager_reset();
  texture_list_clear();
  d3d_context_release();
  framework_reset();
  window_shell_reset();
  platform::headless_window::reset();
  platform::headless_dialog::reset();
  platform::display_faults_reset();
  render_state_cache_reset();
  render_states_set_recorder(nullptr);
  engine_camera_reset();
  draw_interface_reset();
  engine_display_reset();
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
