/*
 * Forwards window, cursor, key and saver calls to the SDL or headless backend, and keeps the
 * message queue and the frame arithmetic here, shared by both. Setters write the new state into
 * the window first and then, where geometry is affected, have the backend apply it from there.
 * Messages posted by these functions leave in arrival order through window_next_event, which lets
 * the backend pump native input first. Window functions mostly treat a null window as a no-op or
 * an empty result.
 */
#include "platform/window.h"

#include <deque>

#include "platform/backend.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

// One queue serves the whole process; an event carries no window, so readers cannot tell windows
// apart.
std::deque<WINDOW_EVENT>& queue() {
  static std::deque<WINDOW_EVENT> q;
  return q;
}

// Chosen anew on each call; any kind other than sdl gets the headless backend.
WINDOW_BACKEND& backend() {
  return backend_kind() == BACKEND_KIND::sdl ? sdl_window_backend() : headless_window_backend();
}

}  // namespace

WINDOW_FRAME_METRICS window_frame_metrics() { return WINDOW_FRAME_METRICS{}; }

// The caption takes height from the top only. With the default metrics, outer (100, 100, 748, 607)
// gives client (104, 123, 744, 603), which is 640 by 480.
RECT_I client_from_outer(RECT_I outer, bool full_screen) {
  if (full_screen) return outer;
  const WINDOW_FRAME_METRICS m = window_frame_metrics();
  return RECT_I{outer.left + m.frame_width, outer.top + m.frame_height + m.caption_height,
                outer.right - m.frame_width, outer.bottom - m.frame_height};
}

// Must stay the exact inverse of client_from_outer, or window_set_style would shift the client
// area on each switch.
RECT_I outer_from_client(RECT_I client, bool full_screen) {
  if (full_screen) return client;
  const WINDOW_FRAME_METRICS m = window_frame_metrics();
  return RECT_I{client.left - m.frame_width, client.top - m.frame_height - m.caption_height,
                client.right + m.frame_width, client.bottom + m.frame_height};
}

bool window_register_class(const char* icon_path) { return backend().register_class(icon_path); }

WINDOW* window_open(const char* title, RECT_I outer, bool full_screen) {
  return backend().open(title != nullptr ? title : "", outer, full_screen);
}

bool window_get_device_context(WINDOW* window) { return window != nullptr && backend().get_device_context(window); }

void window_show(WINDOW* window) {
  if (window == nullptr) return;
  window->minimised = false;
  backend().apply_geometry(window);
}

void window_destroy(WINDOW* window) {
  if (window == nullptr) return;
  backend().destroy(window);
  // Queued behind messages already waiting, so those are still read after the backend has
  // destroyed the window.
  window_post_event(WINDOW_EVENT{MESSAGE_DESTROY, 0, 0, 0});
}

void window_set_style(WINDOW* window, bool full_screen) {
  if (window == nullptr || window->full_screen == full_screen) return;
  // The client area keeps its place; the frame grows or shrinks around it.
  const RECT_I client = client_from_outer(window->outer, window->full_screen);
  // Changed only after the client rectangle was worked out, since that needs the old style's
  // frame.
  window->full_screen = full_screen;
  window->outer = outer_from_client(client, full_screen);
  backend().apply_geometry(window);
}

bool window_is_full_screen(const WINDOW* window) { return window != nullptr && window->full_screen; }

RECT_I window_outer_rect(const WINDOW* window) { return window != nullptr ? window->outer : RECT_I{}; }

RECT_I window_client_rect(const WINDOW* window) {
  return window != nullptr ? client_from_outer(window->outer, window->full_screen) : RECT_I{};
}

void window_set_outer_rect(WINDOW* window, RECT_I outer) {
  if (window == nullptr) return;
  window->outer = outer;
  backend().apply_geometry(window);
}

void window_set_min_size(WINDOW* window, int32_t width, int32_t height) {
  if (window == nullptr) return;
  window->min_width = width;
  window->min_height = height;
  backend().apply_geometry(window);
}

void window_set_top_most(WINDOW* window, bool top_most) {
  if (window == nullptr) return;
  window->top_most = top_most;
}

void window_bring_to_front(WINDOW* window) {
  if (window != nullptr) backend().bring_to_front(window);
}

bool window_next_event(WINDOW_EVENT* out) {
  // Pumped before the empty test, so input that has just arrived can be returned by this same
  // call.
  backend().pump_native();
  if (queue().empty()) return false;
  *out = queue().front();
  queue().pop_front();
  return true;
}

// Looks only at what is already queued: it neither pumps native input nor removes anything.
bool window_event_waiting(uint32_t message) {
  for (const WINDOW_EVENT& e : queue())
    if (e.message == message) return true;
  return false;
}

void window_post_event(const WINDOW_EVENT& event) { queue().push_back(event); }

void window_post_quit(int32_t code) { window_post_event(WINDOW_EVENT{MESSAGE_QUIT, code, 0, 0}); }

void window_invalidate(WINDOW* window) {
  // A paint message stops counting once taken, so invalidating while handling one queues another.
  if (window == nullptr || window_event_waiting(MESSAGE_PAINT)) return;
  window_post_event(WINDOW_EVENT{MESSAGE_PAINT, 0, 0, 0});
}

void window_capture_mouse(WINDOW* window, bool capture) {
  if (window != nullptr) backend().capture_mouse(capture);
}
void cursor_show(bool show) { backend().show_cursor(show); }
void cursor_position(int32_t* x, int32_t* y) { backend().cursor_position(x, y); }
void cursor_set_position(int32_t x, int32_t y) { backend().set_cursor_position(x, y); }
int32_t key_state_control() { return backend().key_state_control(); }
int32_t key_state_shift() { return backend().key_state_shift(); }

void window_present_surface(WINDOW* window, const SURFACE* front) {
  if (front != nullptr) backend().present(window, front);
}

bool saver_setting_get(SAVER_SETTING setting) { return backend().saver_get(setting); }
void saver_setting_set(SAVER_SETTING setting, bool active) { backend().saver_set(setting, active); }

namespace headless_window {
void clear_queue() { queue().clear(); }
}  // namespace headless_window

}  // namespace platform
