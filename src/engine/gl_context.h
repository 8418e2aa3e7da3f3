// The driver context: binds the engine to the display surfaces and the 3D device that the device
// framework creates for the game window. One instance, current while the window exists.
#pragma once
#include <cstdint>

#include "platform/display_device.h"
#include "platform/window.h"

struct GL_CONTEXT;  // the transform layer's context

struct DRIVER_CONTEXT {
  platform::WINDOW* window = nullptr;
  void* instance = nullptr;
  platform::SURFACE* front_surface = nullptr;  // primary surface
  platform::SURFACE* back_surface = nullptr;   // render target
  platform::DIRECT_DRAW* direct3d = nullptr;   // our Direct3D object is the driver's display object
  platform::DEVICE_3D* device = nullptr;
  platform::VIEWPORT_3D* viewport = nullptr;
  int16_t has_3d_device = 0;  // hardware device with perspective-correct texturing
  GL_CONTEXT* gl = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t full_screen = 0;
  int32_t present_enabled = 0;
};

// What driver_context_read copies out.
struct DRIVER_CONTEXT_INFO {
  platform::WINDOW* window = nullptr;
  void* instance = nullptr;
  platform::SURFACE* front_surface = nullptr;
  platform::SURFACE* back_surface = nullptr;
  platform::DIRECT_DRAW* direct3d = nullptr;
  platform::DEVICE_3D* device = nullptr;
  platform::VIEWPORT_3D* viewport = nullptr;
  int16_t has_3d_device = 0;
};

// Stores the window and size and runs the device framework. When that fails the process ends
// with exit code 0 after "ERROR ( Direct3d non initialize  ) \n\n " on standard output.
DRIVER_CONTEXT* gl_context_create(platform::WINDOW* window, void* instance, int32_t width, int32_t height,
                                  int32_t full_screen);
// Releases the framework's device and surfaces and frees the record.
void gl_context_destroy(DRIVER_CONTEXT* context);
// Makes it current (null clears) and calls the window shell's resize callback with its size.
void gl_make_current(DRIVER_CONTEXT* context);
DRIVER_CONTEXT* gl_current_context();
// 0 when there is no current context.
int32_t driver_context_read(DRIVER_CONTEXT_INFO* out);
// Present: a flip full screen, a blit to the client area in a window; lost surfaces are restored
// once per present.
void gl_swap_buffers();
// F12: the driver dialog and, on a change, the re-created surfaces and device.
void driver_change_device();
