/*
 * Ties one window to the device framework and the transform layer, and presents its back buffer.
 * gl_context_create builds a context but does not make it current; gl_make_current must follow
 * before presenting, reading or changing the device does anything, because those work on the
 * file's single current pointer. The window shell holds a second pointer to the context, so both
 * are cleared if they name it before it is deleted.
 */
#include "engine/gl_context.h"

#include <cstdio>

#include "engine/d3d_context.h"
#include "engine/device_framework.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"
#include "platform/system.h"

using namespace platform;

namespace {
DRIVER_CONTEXT* current = nullptr;

// A resize callback in the window shell takes over entirely; the viewport is set here only when
// none is installed.
void call_resize_handler(DRIVER_CONTEXT* context) {
  if (window_shell().resize != nullptr) {
    window_shell().resize(context->width, context->height);
  } else {
    gl_viewport(0, 0, context->width, context->height);
  }
}
}  // namespace

DRIVER_CONTEXT* gl_context_create(WINDOW* window, void* instance, int32_t width, int32_t height, int32_t full_screen) {
  DRIVER_CONTEXT* context = new DRIVER_CONTEXT();
  context->window = window;
  context->instance = instance;
  context->width = width;
  context->height = height;
  context->full_screen = full_screen;
  context->present_enabled = 1;
  window_shell().driver_context = context;
  if (device_setup(context) != 0) {
    context->gl = gl_context_new();
    if (context->gl != nullptr) return context;
  }
  std::fputs("ERROR ( Direct3d non initialize  ) \n\n ", stdout);
  std::fflush(stdout);
  ::window_destroy(window);
  framework_release();
  if (current == context) current = nullptr;
  if (window_shell().driver_context == context) window_shell().driver_context = nullptr;
  delete context;
  if (window_shell().exit_hook != nullptr) window_shell().exit_hook();
  // A display that never came up is a failure, whatever the message says.
  System::exit_process(1);
}

void gl_context_destroy(DRIVER_CONTEXT* context) {
  if (context == nullptr) return;
  framework_release();
  gl_context_free(context->gl);
  if (current == context) current = nullptr;
  if (window_shell().driver_context == context) window_shell().driver_context = nullptr;
  delete context;
}

void gl_make_current(DRIVER_CONTEXT* context) {
  // Stored first, so the resize callback below already sees this context through
  // gl_current_context.
  current = context;
  gl_make_context_current(context != nullptr ? context->gl : nullptr);
  if (context == nullptr) return;
  d3d_install_routines(context->gl);
  call_resize_handler(context);
}

DRIVER_CONTEXT* gl_current_context() { return current; }

int32_t driver_context_read(DRIVER_CONTEXT_INFO* out) {
  if (current == nullptr || out == nullptr) return 0;
  out->window = current->window;
  out->instance = current->instance;
  out->front_surface = current->front_surface;
  out->back_surface = current->back_surface;
  out->direct3d = current->direct3d;
  out->device = current->device;
  out->viewport = current->viewport;
  out->has_3d_device = current->has_3d_device;
  return 1;
}

void gl_swap_buffers() {
  DRIVER_CONTEXT* c = current;
  if (c == nullptr || c->present_enabled == 0 || c->front_surface == nullptr || c->back_surface == nullptr) return;
  if (c->full_screen != 0) {
    // A lost surface costs this frame: both are restored but the flip is not repeated, unlike the
    // windowed blit.
    if (display_present_flip(c->direct3d, c->front_surface) == RESULT_SURFACE_LOST) {
      surface_restore(c->front_surface);
      surface_restore(c->back_surface);
    }
    return;
  }
  const RECT_I client = window_client_rect(c->window);
  const RECT_I source{0, 0, c->width, c->height};
  // The size comes from the context and only the corner from the window, so the blit does not
  // scale: 640 x 480 with the client corner at 100, 80 fills 100, 80 to 740, 560.
  const RECT_I destination{client.left, client.top, client.left + c->width, client.top + c->height};
  if (display_present_blit(c->direct3d, c->front_surface, destination, c->back_surface, source) == RESULT_SURFACE_LOST) {
    surface_restore(c->front_surface);
    surface_restore(c->back_surface);
    display_present_blit(c->direct3d, c->front_surface, destination, c->back_surface, source);
  }
}

void driver_change_device() {
  DRIVER_CONTEXT* c = current;
  if (c == nullptr) return;
  device_change(c);
  // Runs whether or not the dialog changed anything, since device_change's outcome is not looked
  // at.
  call_resize_handler(c);
}
