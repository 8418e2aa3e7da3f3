/*
 * Opens the window in a chosen screen mode and keeps a record of the size, surfaces and device
 * that other code reads through the accessors. The full start also loads the camera, resets the
 * render states and runs the capability tests, whose results adjust colour keying, fonts and
 * sprites. The surface and device fields are copies of the driver context, renewed by
 * engine_refresh_surfaces.
 */
#include "engine/engine_start.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "engine/capability_tests.h"
#include "engine/engine_camera.h"
#include "engine/frame_present.h"
#include "engine/gl_context.h"
#include "engine/menu_seam.h"
#include "engine/render_states.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"

namespace {

ENGINE_DISPLAY display;
ENGINE_TEST_RESULTS test_results;

// Indexed by mode number, so the order of the entries is part of the interface.
constexpr int32_t MODE_SIZES[SCREEN_MODE_COUNT][2] = {
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}, {1600, 1280},
};

void copy_from_driver_context() {
  DRIVER_CONTEXT_INFO info;
  // A failed read leaves the previous values in place.
  if (driver_context_read(&info) == 0) return;
  display.window = info.window;
  display.instance = info.instance;
  display.front_surface = info.front_surface;
  display.back_surface = info.back_surface;
  display.device = info.device;
  display.has_3d_device = info.has_3d_device;
}

}  // namespace

bool screen_mode_size(int32_t mode, int32_t* width, int32_t* height) {
  if (mode < 0 || mode >= SCREEN_MODE_COUNT) return false;
  *width = MODE_SIZES[mode][0];
  *height = MODE_SIZES[mode][1];
  return true;
}

namespace {

// An unknown mode ends in fatal_error_text, which does not return, so a zero size is never stored.
void set_mode_size(int32_t mode) {
  int32_t width = 0, height = 0;
  if (!screen_mode_size(mode, &width, &height)) {
    char text[96];
    std::snprintf(text, sizeof text, "Unknown screen mode %d (modes are 0 to 6)\n", mode);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  display.screen_width = width;
  display.screen_height = height;
}

}  // namespace

int32_t engine_start(int32_t x, int32_t y, int32_t mode, int32_t windowed) {
  const int32_t full_screen = windowed == 0 ? 1 : 0;
  // Must precede window creation: the resize handler divides by the screen size to work out the
  // overlay factor and projection scale.
  set_mode_size(mode);
  const int32_t width = display.screen_width, height = display.screen_height;
  // Before the window exists: making its context current runs the handler once.
  window_set_resize_callback(viewport_on_resize);
  window_create(x, y, width, height, full_screen);
  copy_from_driver_context();
  error_window_set(display.window);
  // During creation the handler loads the camera before it reads the driver context, when a first
  // start has no device recorded yet. Loading again here, after the copy, gets the matrices in.
  camera_apply();
  render_reset_states();
  window_set_resize_callback(viewport_on_resize);
  // Lets the snapshot picture be copied to memory before its surface goes.
  gl_set_device_lost_callback(snapshot_on_device_lost);

  test_results.alpha = test_alpha_support();
  test_results.colour_key = test_colour_key_support();
  // Colour keying is given up just when alpha works in its place; if both tests fail the setting
  // stays as it was.
  if (test_results.colour_key == 0 && test_results.alpha != 0) render_set_colour_key_ok(0);
  int32_t correction = 0;
  test_results.last_pixel = test_last_pixel(&correction);
  if (test_results.last_pixel == 2) {
    set_font_last_pixel(0);
    set_sprite_last_pixel(0);
  }
  return 1;
}

int32_t engine_start_2d(int32_t x, int32_t y, int32_t mode, int32_t windowed) {
  set_mode_size(mode);
  window_open_plain(x, y, display.screen_width, display.screen_height, windowed == 0 ? 1 : 0);
  // Taken from the window shell, since this path does not read the driver context.
  display.window = window_shell().window;
  error_window_set(display.window);
  return 1;
}

platform::WINDOW* engine_window() { return display.window; }
void* engine_instance() { return display.instance; }
platform::SURFACE* engine_front_surface() { return display.front_surface; }
platform::SURFACE* engine_back_surface() { return display.back_surface; }
platform::DEVICE_3D* engine_device() { return display.device; }
int32_t screen_width() { return display.screen_width; }
int32_t screen_height() { return display.screen_height; }
int32_t engine_has_3d_device() { return display.has_3d_device; }
void engine_refresh_surfaces() { copy_from_driver_context(); }
const ENGINE_TEST_RESULTS& engine_test_results() { return test_results; }

void engine_display_reset() {
  display = ENGINE_DISPLAY{};
  test_results = ENGINE_TEST_RESULTS{};
}
