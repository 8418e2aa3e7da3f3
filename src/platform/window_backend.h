// What a backend supplies behind platform/window.h. The message queue itself is shared: backends
// push into it and the shell reads from it.
#pragma once
#include "platform/window.h"

namespace platform {

struct WINDOW {
  RECT_I outer;
  bool full_screen = false;
  bool top_most = false;
  int32_t min_width = 0;
  int32_t min_height = 0;
  bool minimised = false;
  void* native = nullptr;  // the backend's own window
};

class WINDOW_BACKEND {
 public:
  virtual ~WINDOW_BACKEND() = default;
  virtual bool register_class(const char* icon_path) = 0;
  virtual WINDOW* open(const char* title, RECT_I outer, bool full_screen) = 0;
  virtual bool get_device_context(WINDOW* window) = 0;
  virtual void destroy(WINDOW* window) = 0;
  virtual void apply_geometry(WINDOW* window) = 0;  // style, rectangle, minimum size changed
  virtual void bring_to_front(WINDOW* window) = 0;
  virtual void pump_native() = 0;                    // moves native events into the queue
  virtual void present(WINDOW* window, const SURFACE* front) = 0;
  virtual void capture_mouse(bool capture) = 0;
  virtual void show_cursor(bool show) = 0;
  virtual void cursor_position(int32_t* x, int32_t* y) = 0;
  virtual void set_cursor_position(int32_t x, int32_t y) = 0;
  virtual int32_t key_state_control() = 0;
  virtual int32_t key_state_shift() = 0;
  virtual bool saver_get(SAVER_SETTING setting) = 0;
  virtual void saver_set(SAVER_SETTING setting, bool active) = 0;
};

WINDOW_BACKEND& headless_window_backend();
WINDOW_BACKEND& sdl_window_backend();


}  // namespace platform
