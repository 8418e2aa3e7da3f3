// The program's one window: creation, the window procedure that keeps its geometry and routes
// messages to installable callbacks, the message pump, the screen-saver switch, the fatal surface
// copy and the eight screen clip rectangles.
#pragma once
#include <cstdint>

#include "platform/surface.h"
#include "platform/window.h"

struct DRIVER_CONTEXT;

using RESIZE_CALLBACK = void (*)(int32_t width, int32_t height);
using PAINT_CALLBACK = void (*)();
using KEY_CALLBACK = int32_t (*)(int32_t key, int32_t modifiers);
using MOUSE_MOVE_CALLBACK = void (*)(int32_t x, int32_t y, int32_t buttons);
using BUTTON_CALLBACK = int32_t (*)(int32_t x, int32_t y, int32_t button);
using MESSAGE_HOOK = int32_t (*)(platform::WINDOW* window, uint32_t message, int32_t first, int32_t second);
using SHELL_HOOK = void (*)();

struct WINDOW_SHELL {
  platform::WINDOW* window = nullptr;
  bool has_device_context = false;
  DRIVER_CONTEXT* driver_context = nullptr;
  int32_t client_x = 0, client_y = 0;
  int32_t client_width = 0, client_height = 0;
  int32_t system_position = 0;
  int32_t visible = 0;
  platform::RECT_I saved_rect;
  int32_t resize_tracking = 0;
  RESIZE_CALLBACK resize = nullptr;
  PAINT_CALLBACK paint = nullptr;
  KEY_CALLBACK key = nullptr;
  MOUSE_MOVE_CALLBACK mouse_move = nullptr;
  BUTTON_CALLBACK button_down = nullptr;
  BUTTON_CALLBACK button_up = nullptr;
  MESSAGE_HOOK pre_hook = nullptr;
  SHELL_HOOK exit_hook = nullptr;
  SHELL_HOOK suspend_hook = nullptr;
  SHELL_HOOK resume_hook = nullptr;
};

WINDOW_SHELL& window_shell();

constexpr int32_t USE_DEFAULT_POSITION = INT32_MIN;

// 1 when the window exists. Registration, window or drawing-context failure ends the process
// with exit code 1 after its box.
int32_t window_create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t full_screen);
// The same window without the 3D driver context: for drawing paths that own their surfaces.
int32_t window_open_plain(int32_t x, int32_t y, int32_t width, int32_t height, int32_t full_screen);
// The procedure for one message (a, b, c as in platform::WINDOW_EVENT).
int32_t window_proc(platform::WINDOW* window, const platform::WINDOW_EVENT& event);
void window_set_resize_callback(RESIZE_CALLBACK callback);
// Handles every waiting message and returns without waiting.
void message_pump();
void screen_saver_disable();
void screen_saver_restore();
// Fatal "Can't blit" on failure.
void surface_blit(platform::SURFACE* source, platform::SURFACE* destination, const platform::RECT_I* source_rect,
                  const platform::RECT_I* destination_rect);
void clip_rect_set(int32_t row, int32_t top, int32_t left, int32_t bottom, int32_t right);
void clip_rect_get(int32_t row, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right);
// Stored order left, right, top, bottom.
extern uint16_t clip_rects[8][4];
void window_destroy(platform::WINDOW* window);
// The window's screen rectangle, kept for leaving full screen.
void window_save_rect();
// Tests: forget the window and every callback.
void window_shell_reset();
