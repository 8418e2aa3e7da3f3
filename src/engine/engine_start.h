// The engine's display: engine_start opens it once per run in one of seven screen modes, with the
// game window, the device and the start-up capability tests; the accessors hand out the window,
// surfaces and device, which every resize re-reads, so callers fetch them afresh each time.
#pragma once
#include <cstdint>

#include "platform/display_device.h"
#include "platform/window.h"

struct ENGINE_DISPLAY {
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  platform::WINDOW* window = nullptr;
  void* instance = nullptr;
  platform::SURFACE* front_surface = nullptr;
  platform::SURFACE* back_surface = nullptr;
  platform::DEVICE_3D* device = nullptr;
  int16_t has_3d_device = 0;
};

constexpr int32_t SCREEN_MODE_COUNT = 7;
// Width and height of a screen mode 0 to 6; false for another number.
bool screen_mode_size(int32_t mode, int32_t* width, int32_t* height);

// windowed 0 asks for full screen. A mode outside 0 to 6 is fatal.
int32_t engine_start(int32_t x, int32_t y, int32_t mode, int32_t windowed);
// The display without a 3D device, for a drawing path that makes its own surfaces: the screen size
// and the window only; the surface and device accessors stay null.
int32_t engine_start_2d(int32_t x, int32_t y, int32_t mode, int32_t windowed);
platform::WINDOW* engine_window();
void* engine_instance();
platform::SURFACE* engine_front_surface();
platform::SURFACE* engine_back_surface();
platform::DEVICE_3D* engine_device();
int32_t screen_width();
int32_t screen_height();
int32_t engine_has_3d_device();
void engine_refresh_surfaces();

// The results of the start-up capability tests (alpha, colour key, last pixel).
struct ENGINE_TEST_RESULTS {
  int32_t alpha = 0;
  int32_t colour_key = 0;
  int32_t last_pixel = 0;
};
const ENGINE_TEST_RESULTS& engine_test_results();

// Forgets the display record (tests).
void engine_display_reset();
