// The program's window as the window shell sees it: a class registered once, one window with a
// title, icon, outer rectangle and full-screen or captioned style, and a message queue read without
// ever waiting. SDL2 gives a real window; headless gives a memory window whose client size and
// events tests set. Also the screen-saver and power settings the display switches off for a run.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace platform {

struct WINDOW;  // opaque; null is no window

// Messages, in the words of the window procedure that handles them.
enum WINDOW_MESSAGE : uint32_t {
  MESSAGE_NONE = 0,
  MESSAGE_DESTROY,
  MESSAGE_MOVE,          // a = client x, b = client y (screen)
  MESSAGE_SIZE,          // a = client width, b = client height, c = SIZE_KIND
  MESSAGE_ACTIVATE,      // a = 1 active, 0 inactive
  MESSAGE_PAINT,
  MESSAGE_CLOSE,
  MESSAGE_GET_MIN_MAX,
  MESSAGE_KEY_DOWN,      // a = virtual-key code
  MESSAGE_CHARACTER,     // a = character code
  MESSAGE_MOUSE_MOVE,    // a = x, b = y, c = button bits (1 left, 2 right, 4 middle)
  MESSAGE_BUTTON_DOWN,   // a = x, b = y, c = button (1, 2 or 4)
  MESSAGE_BUTTON_UP,     // a = x, b = y, c = button
  MESSAGE_QUIT,          // a = exit code
};

enum SIZE_KIND : int32_t { SIZE_RESTORED = 0, SIZE_MINIMISED = 1, SIZE_MAXIMISED = 2 };

struct WINDOW_EVENT {
  uint32_t message = MESSAGE_NONE;
  int32_t a = 0, b = 0, c = 0;
};

// Virtual-key codes the shell passes on.
enum VIRTUAL_KEY : int32_t {
  VK_RETURN_KEY = 13, VK_ESCAPE_KEY = 27, VK_SPACE_KEY = 32,
  VK_LEFT_KEY = 37, VK_UP_KEY = 38, VK_RIGHT_KEY = 39, VK_DOWN_KEY = 40,
  VK_F12_KEY = 123,
};

// Frame sizes of a captioned window, used to turn client rectangles into outer ones.
struct WINDOW_FRAME_METRICS {
  int32_t frame_width = 4;
  int32_t frame_height = 4;
  int32_t border_height = 1;
  int32_t caption_height = 19;
};
WINDOW_FRAME_METRICS window_frame_metrics();
// The client rectangle a window of this style has inside an outer rectangle, and back.
RECT_I client_from_outer(RECT_I outer, bool full_screen);
RECT_I outer_from_client(RECT_I client, bool full_screen);

// False when the class cannot be registered. The icon file is optional (missing: default icon).
bool window_register_class(const char* icon_path);
// Creates the window; null on failure. full_screen picks the pop-up style without a caption.
WINDOW* window_open(const char* title, RECT_I outer, bool full_screen);
// The window's drawing context; false when it cannot be had.
bool window_get_device_context(WINDOW* window);
void window_show(WINDOW* window);
// Posts MESSAGE_DESTROY and forgets the window; the shell's procedure then sees it.
void window_destroy(WINDOW* window);
void window_set_style(WINDOW* window, bool full_screen);
bool window_is_full_screen(const WINDOW* window);
// Outer rectangle and client rectangle, both in screen coordinates.
RECT_I window_outer_rect(const WINDOW* window);
RECT_I window_client_rect(const WINDOW* window);
void window_set_outer_rect(WINDOW* window, RECT_I outer);
void window_set_min_size(WINDOW* window, int32_t width, int32_t height);
void window_set_top_most(WINDOW* window, bool top_most);
// Raises the window and asks for the input focus (a foreground reader can only be acquired then).
void window_bring_to_front(WINDOW* window);

// Takes the oldest waiting message; false at once when none waits.
bool window_next_event(WINDOW_EVENT* out);
// True when a message of that kind waits for the window.
bool window_event_waiting(uint32_t message);
void window_post_event(const WINDOW_EVENT& event);
void window_post_quit(int32_t code);
// Asks for a paint message (none is added while one already waits).
void window_invalidate(WINDOW* window);

void window_capture_mouse(WINDOW* window, bool capture);
void cursor_show(bool show);
void cursor_position(int32_t* x, int32_t* y);
void cursor_set_position(int32_t x, int32_t y);
// Non-zero while the key is held.
int32_t key_state_control();
int32_t key_state_shift();

// Shows a front surface in the window (SDL: scaled and letterboxed, with vsync; headless: kept
// for capture, and the manual clock steps once).
void window_present_surface(WINDOW* window, const SURFACE* front);

// Screen saver, low-power and power-off settings of the desktop.
enum SAVER_SETTING : int32_t { SAVER_SCREEN_SAVER = 0, SAVER_LOW_POWER = 1, SAVER_POWER_OFF = 2 };
bool saver_setting_get(SAVER_SETTING setting);
void saver_setting_set(SAVER_SETTING setting, bool active);

// Headless test controls.
namespace headless_window {
void reset();                                   // no window, empty queue, settings as on a fresh desktop
WINDOW* current();                              // the open window or null
const char* title();
void set_client_size(int32_t width, int32_t height);  // posts a size message like a user resize
void minimise();
void restore();
void inject(const WINDOW_EVENT& event);
void set_register_fails(bool fails);
void set_open_fails(bool fails);
void set_device_context_fails(bool fails);
void set_key_state(int32_t control, int32_t shift);
const SURFACE* last_presented();                // a copy of the last front surface shown
int32_t present_count();
int32_t bring_to_front_count();                 // window_bring_to_front calls since the reset
int32_t min_width();
int32_t min_height();
void set_saver_setting(SAVER_SETTING setting, bool active);  // the desktop's setting before the run
}  // namespace headless_window

}  // namespace platform
