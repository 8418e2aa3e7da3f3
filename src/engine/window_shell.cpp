/*
 * Opens the program's window, gives it a 3D driver context and turns platform messages into
 * updates of one shared shell record and calls to the callbacks stored there. Creation comes
 * first: the window is opened and measured, then the context is made from the measured client
 * size. After that the pump takes waiting events one by one and passes them to the window
 * procedure, which records new geometry before it calls the resize callback. Callbacks may be
 * null, and a nonzero answer from a key or button callback asks for a repaint. The clip table and
 * the screen-saver flags are kept outside the shell record.
 */
#include "engine/window_shell.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "engine/device_framework.h"
#include "engine/gl_context.h"
#include "platform/system.h"

using namespace platform;

uint16_t clip_rects[8][4] = {};

namespace {

constexpr const char* WINDOW_TITLE = "Tryzone";
constexpr const char* ICON_FILE = "ZPL.ICO";
constexpr int32_t MIN_TRACK_SIZE = 100;

bool saver_was_active[3] = {};
bool saver_restorer_added = false;

void shell_box(const char* text) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s", text);
  System::message_box("Error", buffer, MB_ICON_NONE);
}

void request_repaint(WINDOW* window) { window_invalidate(window); }

// The size comes from the driver context, not from client_width and client_height, so without a
// context there is nothing to report and the callback is skipped.
void call_resize_callback() {
  WINDOW_SHELL& s = window_shell();
  if (s.resize == nullptr || s.driver_context == nullptr) return;
  s.resize(s.driver_context->width, s.driver_context->height);
}

// Shift is 1 and control is 2, so both together give 3. The keys are read while the message is
// being handled.
int32_t modifier_bits() {
  int32_t bits = 0;
  if (key_state_control() != 0) bits |= 2;
  if (key_state_shift() != 0) bits |= 1;
  return bits;
}

// Key-down and character messages both end at the key callback, so the two filters share no code.
// 32 passes here and is absent from is_passed_character; accepted by both, one press could be
// reported twice.
bool is_passed_key(int32_t code) { return code == 13 || code == 27 || code == 32 || (code >= 37 && code <= 40); }

bool is_passed_character(int32_t code) {
  return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

// Steps from the outer corner to the client corner. With a frame of 4, a border of 1 and a caption
// of 20, an outer corner at 0, 0 gives a client corner at 4, 23.
void client_origin_from(int32_t x, int32_t y) {
  const WINDOW_FRAME_METRICS m = window_frame_metrics();
  window_shell().client_x = x + m.frame_width;
  window_shell().client_y = y - m.border_height + m.frame_height + m.caption_height;
}

// A window that cannot be had leaves nothing to draw into: stop, after the box.
[[noreturn]] void fail_start_up(const char* text) {
  WINDOW_SHELL& s = window_shell();
  shell_box(text);
  // The context goes before the window it was created for. Both tests are needed because start-up
  // can fail before either exists.
  if (s.driver_context != nullptr) gl_context_destroy(s.driver_context);
  if (s.window != nullptr) {
    platform::window_destroy(s.window);
    s.window = nullptr;
  }
  if (s.exit_hook != nullptr) s.exit_hook();
  System::exit_process(1);
}

void restore_saver_at_exit() { screen_saver_restore(); }

}  // namespace

WINDOW_SHELL& window_shell() {
  static WINDOW_SHELL shell;
  return shell;
}

int32_t window_open_plain(int32_t x, int32_t y, int32_t width, int32_t height, int32_t full_screen) {
  WINDOW_SHELL& s = window_shell();
  // Only x is tested for the marker; y is then replaced as well, whatever was passed.
  if (x == USE_DEFAULT_POSITION) {
    s.system_position = 1;
    x = 0;
    y = 0;
  }
  client_origin_from(x, y);
  s.client_width = width;
  s.client_height = height;

  if (!window_register_class(ICON_FILE)) fail_start_up("Failed to register window class\n");

  RECT_I rect{s.client_x, s.client_y, s.client_x + width, s.client_y + height};
  // Width and height mean the client area, so a windowed rectangle is grown by its borders here.
  // Full screen keeps the requested size.
  if (full_screen == 0) rect = outer_from_client(rect, false);
  const RECT_I outer{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  WINDOW* window = window_open(WINDOW_TITLE, outer, full_screen != 0);
  if (window == nullptr) fail_start_up("create window failed\n");
  s.window = window;
  // The system chose the place, so the stored client origin is worked out again from where the
  // window really is.
  if (s.system_position != 0) {
    const RECT_I actual = window_outer_rect(window);
    client_origin_from(actual.left, actual.top);
  }
  if (!window_get_device_context(window)) {
    char text[256];
    // Only the low 32 bits of the pointer are printed, which keeps the value within eight hex
    // digits.
    std::snprintf(text, sizeof text, "Could not get an HDC for window 0x%08lX\n",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window) & 0xFFFFFFFFu));
    fail_start_up(text);
  }
  s.has_device_context = true;
  window_show(window);
  s.visible = 1;
  window_save_rect();
  // The client size is read back because the window may not have got the size that was asked for;
  // window_create passes these values to the driver context.
  const RECT_I client = window_client_rect(window);
  s.client_width = client.right - client.left;
  s.client_height = client.bottom - client.top;
  return 1;
}

int32_t window_create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t full_screen) {
  window_open_plain(x, y, width, height, full_screen);
  WINDOW_SHELL& s = window_shell();
  DRIVER_CONTEXT* context = gl_context_create(s.window, nullptr, s.client_width, s.client_height, full_screen);
  s.driver_context = context;
  gl_make_current(context);
  return 1;
}

int32_t window_proc(WINDOW* window, const WINDOW_EVENT& e) {
  WINDOW_SHELL& s = window_shell();
  // The hook sees each message first. A result of 0 means it has dealt with the message and the
  // normal handling is skipped.
  if (s.pre_hook != nullptr && s.pre_hook(window, e.message, e.a, e.b) == 0) return 0;
  switch (e.message) {
    case MESSAGE_DESTROY: {
      s.window = nullptr;
      s.has_device_context = false;
      s.resize = nullptr;
      s.paint = nullptr;
      s.key = nullptr;
      s.mouse_move = nullptr;
      s.button_down = nullptr;
      s.button_up = nullptr;
      s.pre_hook = nullptr;
      s.exit_hook = nullptr;
      s.suspend_hook = nullptr;
      s.resume_hook = nullptr;
      window_post_quit(1);
      return 0;
    }
    case MESSAGE_MOVE:
      // The low 16 bits are taken as signed, since a window can lie left of or above the screen
      // origin: 0xFFF0 becomes -16.
      s.client_x = static_cast<int16_t>(e.a);
      s.client_y = static_cast<int16_t>(e.b);
      return 0;
    case MESSAGE_SIZE:
      s.client_width = e.a & 0xFFFF;
      s.client_height = e.b & 0xFFFF;
      if (e.c == SIZE_MINIMISED) {
        s.visible = 0;
      } else {
        s.visible = 1;
        if (s.resize_tracking != 0 && framework_windowed() != 0) {
          // The flag is down while the framework follows the new size, so a size message handled
          // during that call does not enter this block again.
          s.resize_tracking = 0;
          window_save_rect();
          framework_follow_resize();
          s.resize_tracking = 1;
        }
      }
      if (s.resize != nullptr && s.driver_context != nullptr) {
        call_resize_callback();
        request_repaint(window);
      }
      return 0;
    case MESSAGE_ACTIVATE:
      return 0;  // no palette in this system
    case MESSAGE_PAINT:
      if (s.paint != nullptr) s.paint();
      return 0;
    case MESSAGE_CLOSE:
      if (s.driver_context != nullptr) gl_context_destroy(s.driver_context);
      // Cleared before the window is destroyed, so a size message handled meanwhile finds no
      // context and skips the resize callback.
      s.driver_context = nullptr;
      if (s.window != nullptr) platform::window_destroy(s.window);
      s.window = nullptr;
      if (s.exit_hook != nullptr) s.exit_hook();
      System::exit_process(0);
    case MESSAGE_GET_MIN_MAX:
      window_set_min_size(window, MIN_TRACK_SIZE, MIN_TRACK_SIZE);
      if (s.resize != nullptr && s.driver_context != nullptr) {
        call_resize_callback();
        request_repaint(window);
      }
      return 0;
    case MESSAGE_KEY_DOWN:
      if (is_passed_key(e.a) && s.key != nullptr && s.key(e.a, modifier_bits()) != 0) request_repaint(window);
      return 0;
    case MESSAGE_CHARACTER:
      if (is_passed_character(e.a) && s.key != nullptr && s.key(e.a, modifier_bits()) != 0) request_repaint(window);
      return 0;
    case MESSAGE_MOUSE_MOVE:
      if (s.mouse_move != nullptr) s.mouse_move(e.a & 0xFFFF, e.b & 0xFFFF, e.c);
      return 0;
    case MESSAGE_BUTTON_DOWN:
      // Capture lasts from press to release, so a release outside the window still arrives here.
      window_capture_mouse(window, true);
      if (s.button_down != nullptr && s.button_down(e.a & 0xFFFF, e.b & 0xFFFF, e.c) != 0) request_repaint(window);
      return 0;
    case MESSAGE_BUTTON_UP:
      window_capture_mouse(window, false);
      if (s.button_up != nullptr && s.button_up(e.a & 0xFFFF, e.b & 0xFFFF, e.c) != 0) request_repaint(window);
      return 0;
    default:
      return 0;
  }
}

void window_set_resize_callback(RESIZE_CALLBACK callback) { window_shell().resize = callback; }

void message_pump() {
  WINDOW_EVENT e;
  while (window_next_event(&e)) {
    if (e.message == MESSAGE_QUIT) {
      if (window_shell().exit_hook != nullptr) window_shell().exit_hook();
      System::exit_process(1);
    }
    window_proc(window_shell().window, e);
  }
}

void screen_saver_disable() {
  for (int32_t i = 0; i < 3; ++i) {
    const SAVER_SETTING setting = static_cast<SAVER_SETTING>(i);
    saver_was_active[i] = saver_setting_get(setting);
    if (saver_was_active[i]) saver_setting_set(setting, false);
  }
  // Every way out of the process puts the saver back.
  if (!saver_restorer_added) {
    // Set once, so disabling the saver again does not register the same restorer twice.
    saver_restorer_added = true;
    System::add_exit_restorer(restore_saver_at_exit);
  }
}

void screen_saver_restore() {
  for (int32_t i = 0; i < 3; ++i) {
    if (saver_was_active[i]) saver_setting_set(static_cast<SAVER_SETTING>(i), true);
    // Clearing the flag makes a second restore harmless, for instance an explicit call followed by
    // the one at exit. Settings that were off beforehand are not switched on.
    saver_was_active[i] = false;
  }
}

void surface_blit(SURFACE* source, SURFACE* destination, const RECT_I* source_rect, const RECT_I* destination_rect) {
  // The platform call takes the destination first, the reverse of this function's own order.
  const RESULT r = platform::surface_blit(destination, destination_rect, source, source_rect);
  if (r != RESULT_OK) fatal_error_text("Can't blit", r, 2, __FILE__, __LINE__);
}

// The parameter order differs from the stored order: row 0 with top 10, left 20, bottom 110, right
// 220 is stored as 20, 220, 10, 110. Rows outside 0 to 7 are ignored, and values are cut to 16
// bits.
void clip_rect_set(int32_t row, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  if (row < 0 || row >= 8) return;
  clip_rects[row][0] = static_cast<uint16_t>(left);
  clip_rects[row][1] = static_cast<uint16_t>(right);
  clip_rects[row][2] = static_cast<uint16_t>(top);
  clip_rects[row][3] = static_cast<uint16_t>(bottom);
}

void clip_rect_get(int32_t row, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right) {
  // A bad row leaves the caller's variables untouched, so they need a value beforehand.
  if (row < 0 || row >= 8) return;
  if (top != nullptr) *top = clip_rects[row][2];
  if (left != nullptr) *left = clip_rects[row][0];
  if (bottom != nullptr) *bottom = clip_rects[row][3];
  if (right != nullptr) *right = clip_rects[row][1];
}

void window_destroy(WINDOW* window) {
  if (window == nullptr) return;
  platform::window_destroy(window);
  if (window_shell().window == window) window_shell().window = nullptr;
}

void window_save_rect() {
  WINDOW_SHELL& s = window_shell();
  if (s.window != nullptr) s.saved_rect = window_outer_rect(s.window);
}

// Only the record is replaced: no window or context is destroyed, and the clip table and saver
// flags keep their values.
void window_shell_reset() { window_shell() = WINDOW_SHELL{}; }
