// The memory window: geometry kept in the record, events injected by tests, the last front surface
// kept for capture and the manual clock stepped at every present.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/system.h"
#include "platform/window_backend.h"

namespace platform {
namespace headless_window {
void clear_queue();
}

namespace {

// Everything the backend remembers between calls. The test hooks in headless_window write the same
// record that the backend methods read, so a setting takes effect at the next call that looks at
// it.
struct HEADLESS_STATE {
  // Owned here: open() deletes the previous window before making a new one, destroy() forgets it
  // and reset() frees it.
  WINDOW* window = nullptr;
  std::string title;
  // While one of these three flags is set, the matching backend call reports failure, which lets a
  // test walk the caller's error paths.
  bool register_fails = false;
  bool open_fails = false;
  bool device_context_fails = false;
  int32_t control = 0;
  int32_t shift = 0;
  int32_t cursor_x = 0, cursor_y = 0;
  bool saver[3] = {true, false, false};
  // Null until the first present, and again after reset().
  std::unique_ptr<SURFACE> presented;
  int32_t presents = 0;
  int32_t raises = 0;
};

HEADLESS_STATE& state() {
  static HEADLESS_STATE s;
  return s;
}

// A setting read at every present, parsed again only when its text changes (tests set it between
// frames).
struct CAPTURE_POINT {
  std::string mark;
  uint32_t ms = 0;
  // Set once the picture is written, so later frames past the same point do not write it again.
  bool taken = false;
};
// Parsed copies of the two environment settings, each kept beside the text it came from so that a
// present can tell whether it must parse again.
struct RUN_LIMITS {
  std::string capture_text;  // TRYZONE_CAPTURE_AT as last parsed
  std::vector<CAPTURE_POINT> points;
  std::string cap_text;  // TRYZONE_MAX_FRAMES as last parsed
  // 0 while no cap is set; a parsed cap is at least 1.
  int32_t max_frames = 0;
};

RUN_LIMITS& limits() {
  static RUN_LIMITS l;
  return l;
}

// Ends the process with code 1, so the parsers that call it need no path for carrying on with a
// bad value.
[[noreturn]] void refuse_setting(const char* variable, const std::string& entry) {
  std::fprintf(stderr, "%s: cannot read \"%s\"\n", variable, entry.c_str());
  System::exit_process(1);
}

// "<mark>+<ms>,..." of declared marks; a bad entry ends the run naming it.
void parse_capture_points(const std::string& text) {
  RUN_LIMITS& l = limits();
  l.capture_text = text;
  l.points.clear();
  size_t start = 0;
  // The test is <= so that the piece after the last comma is read too. "a+5,b+10" has 8
  // characters: the entries start at 0 and 4, then start becomes 9 and the loop ends. A trailing
  // comma leaves an empty last entry, which goes through the same check as the others.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    CAPTURE_POINT point;
    if (!headless_input::parse_mark_time(entry, &point.mark, &point.ms)) refuse_setting("TRYZONE_CAPTURE_AT", entry);
    l.points.push_back(point);
    start = end + 1;
  }
}

// With TRYZONE_CAPTURE_DIR set, every frame shown is kept there as frame_NNNNN.png (from 1); with
// TRYZONE_CAPTURE_AT as well, only the first frame shown at or after each of its points, as
// "<mark>+<ms>.png".
void capture_presented(const SURFACE& front, int32_t number) {
  const char* folder = std::getenv("TRYZONE_CAPTURE_DIR");
  if (folder == nullptr || folder[0] == '\0') return;
  const char* at = std::getenv("TRYZONE_CAPTURE_AT");
  if (at == nullptr || at[0] == '\0') {
    char name[32];
    // Frame 7 becomes "/frame_00007.png"; numbers beyond five digits are written in full, and the
    // buffer has room for the largest int32_t.
    std::snprintf(name, sizeof name, "/frame_%05d.png", static_cast<int>(number));
    surface_save_png(&front, (std::string(folder) + name).c_str());
    return;
  }
  // Parsing again would clear the taken flags and repeat every picture, so it happens only when
  // the text differs from the last one parsed.
  if (limits().capture_text != at) parse_capture_points(at);
  const uint32_t now = Clock::now_ms();
  for (CAPTURE_POINT& point : limits().points) {
    uint32_t posted = 0;
    // A point waits until its mark has been posted and its delay has passed. With the mark posted
    // at 1000 and a delay of 250, a frame at 1240 is skipped and one at 1260 is saved. The
    // unsigned subtraction still gives the elapsed time when the millisecond clock wraps past zero
    // between the two.
    if (point.taken || !headless_input::mark_time(point.mark, &posted) || now - posted < point.ms) continue;
    point.taken = true;
    const std::string name = point.mark + "+" + std::to_string(point.ms) + ".png";
    surface_save_png(&front, (std::string(folder) + "/" + name).c_str());
  }
}

// TRYZONE_MAX_FRAMES: a scripted run that loses its way ends instead of waiting for ever.
void check_frame_cap(int32_t presents) {
  const char* text = std::getenv("TRYZONE_MAX_FRAMES");
  RUN_LIMITS& l = limits();
  // Unset and empty both mean no cap. Forgetting the old text makes a later setting parse afresh,
  // even if it is the same number.
  if (text == nullptr || text[0] == '\0') {
    l.cap_text.clear();
    l.max_frames = 0;
    return;
  }
  if (l.cap_text != text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to INT32_MAX: "", "12x" and "0" are all refused. The
    // upper check also protects the narrowing cast where long is 64 bits.
    if (end == text || *end != '\0' || n < 1 || n > INT32_MAX) refuse_setting("TRYZONE_MAX_FRAMES", text);
    l.cap_text = text;
    l.max_frames = static_cast<int32_t>(n);
  }
  // A cap of 3 lets presents 1 and 2 return and ends the run with exit code 4 during the third.
  if (presents < l.max_frames) return;
  std::fprintf(stderr, "headless: frame cap %d reached\n", static_cast<int>(l.max_frames));
  System::exit_process(4);
}

class HEADLESS_WINDOW_BACKEND final : public WINDOW_BACKEND {
 public:
  bool register_class(const char*) override { return !state().register_fails; }
  WINDOW* open(const char* title, RECT_I outer, bool full_screen) override {
    if (state().open_fails) return nullptr;
    // Only one window exists at a time, so any pointer from an earlier open() is dead after this.
    delete state().window;
    WINDOW* w = new WINDOW();
    w->outer = outer;
    w->full_screen = full_screen;
    state().window = w;
    state().title = title;
    // A new window is asked for its limits before anything else.
    window_post_event(WINDOW_EVENT{MESSAGE_GET_MIN_MAX, 0, 0, 0});
    return w;
  }
  bool get_device_context(WINDOW*) override { return !state().device_context_fails; }
  // The record is cleared first when it names this window, so current() cannot hand out a deleted
  // pointer.
  void destroy(WINDOW* window) override {
    if (state().window == window) state().window = nullptr;
    delete window;
  }
  // The top left corner stays and the right and bottom edges move out. With min_width 640, an
  // outer rectangle from 100 to 300 ends at 740.
  void apply_geometry(WINDOW* w) override {
    // The desktop holds a window to its minimum tracking size.
    if (w->outer.right - w->outer.left < w->min_width) w->outer.right = w->outer.left + w->min_width;
    if (w->outer.bottom - w->outer.top < w->min_height) w->outer.bottom = w->outer.top + w->min_height;
  }
  void bring_to_front(WINDOW*) override { ++state().raises; }
  // There is no desktop to ask for messages; events enter the queue through window_post_event
  // instead.
  void pump_native() override {}
  // The order matters. The frame is copied and captured before the manual clock steps, so capture
  // points are judged by the time at which the frame was shown. The script then sees the new time
  // and frame count, and the cap is checked last so that the final frame has already been
  // captured.
  void present(WINDOW*, const SURFACE* front) override {
    // One front copy, its memory reused frame after frame.
    if (state().presented == nullptr) state().presented = std::make_unique<SURFACE>();
    surface_copy_pixels(state().presented.get(), front);
    ++state().presents;
    capture_presented(*front, state().presents);
    headless_clock::on_present();
    // Scripted input is the run's hardware, there from the first frame on.
    headless_input::load_script_from_environment();
    headless_input::on_frame();
    check_frame_cap(state().presents);
  }
  void capture_mouse(bool) override {}
  void show_cursor(bool) override {}
  void cursor_position(int32_t* x, int32_t* y) override {
    if (x != nullptr) *x = state().cursor_x;
    if (y != nullptr) *y = state().cursor_y;
  }
  void set_cursor_position(int32_t x, int32_t y) override {
    state().cursor_x = x;
    state().cursor_y = y;
  }
  int32_t key_state_control() override { return state().control; }
  int32_t key_state_shift() override { return state().shift; }
  // The range check keeps an unknown setting from indexing past the three flags; it reads as off,
  // and saver_set ignores it.
  bool saver_get(SAVER_SETTING s) override { return s >= 0 && s < 3 && state().saver[s]; }
  void saver_set(SAVER_SETTING s, bool active) override {
    if (s >= 0 && s < 3) state().saver[s] = active;
  }
};

}  // namespace

// The one backend object holds no data of its own; its methods work on state(), so reset() need
// not replace it.
WINDOW_BACKEND& headless_window_backend() {
  static HEADLESS_WINDOW_BACKEND backend;
  return backend;
}

namespace headless_window {

// Puts a test back to a process without a window. Pointers from current() and last_presented() are
// invalid afterwards.
void reset() {
  HEADLESS_STATE& s = state();
  delete s.window;
  s.window = nullptr;
  s.title.clear();
  s.register_fails = s.open_fails = s.device_context_fails = false;
  s.control = s.shift = 0;
  s.saver[0] = true;
  s.saver[1] = s.saver[2] = false;
  s.presented.reset();
  s.presents = 0;
  s.raises = 0;
  // Dropping the parsed settings also drops the taken flags, so the next run writes its capture
  // points again.
  limits() = RUN_LIMITS{};
  clear_queue();
}

WINDOW* current() { return state().window; }
const char* title() { return state().title.c_str(); }

// Acts as a user dragging the window border: ask for the limits, convert the wanted client size to
// an outer rectangle, hold it to the minimum, then report the size. Does nothing without a window.
void set_client_size(int32_t width, int32_t height) {
  WINDOW* w = state().window;
  if (w == nullptr) return;
  window_post_event(WINDOW_EVENT{MESSAGE_GET_MIN_MAX, 0, 0, 0});
  RECT_I client = window_client_rect(w);
  client.right = client.left + width;
  client.bottom = client.top + height;
  w->outer = outer_from_client(client, w->full_screen);
  headless_window_backend().apply_geometry(w);
  w->minimised = false;
  // Measured again after the minimum was applied, so the size event carries what the window really
  // got, not what was asked for.
  const RECT_I now = window_client_rect(w);
  window_post_event(WINDOW_EVENT{MESSAGE_SIZE, now.right - now.left, now.bottom - now.top, SIZE_RESTORED});
}

// Only the flag and the event change; the outer rectangle is kept, which is how restore() can
// report the old size.
void minimise() {
  WINDOW* w = state().window;
  if (w == nullptr) return;
  w->minimised = true;
  window_post_event(WINDOW_EVENT{MESSAGE_SIZE, 0, 0, SIZE_MINIMISED});
}

void restore() {
  WINDOW* w = state().window;
  if (w == nullptr) return;
  w->minimised = false;
  const RECT_I now = window_client_rect(w);
  window_post_event(WINDOW_EVENT{MESSAGE_SIZE, now.right - now.left, now.bottom - now.top, SIZE_RESTORED});
}

void inject(const WINDOW_EVENT& event) { window_post_event(event); }
void set_register_fails(bool fails) { state().register_fails = fails; }
void set_open_fails(bool fails) { state().open_fails = fails; }
void set_device_context_fails(bool fails) { state().device_context_fails = fails; }
void set_key_state(int32_t control, int32_t shift) {
  state().control = control;
  state().shift = shift;
}
// Each present writes into this same surface, so a caller that wants to compare two frames must
// copy the first.
const SURFACE* last_presented() { return state().presented.get(); }
int32_t present_count() { return state().presents; }
int32_t bring_to_front_count() { return state().raises; }
int32_t min_width() { return state().window != nullptr ? state().window->min_width : 0; }
int32_t min_height() { return state().window != nullptr ? state().window->min_height : 0; }
void set_saver_setting(SAVER_SETTING setting, bool active) {
  if (setting >= 0 && setting < 3) state().saver[setting] = active;
}

}  // namespace headless_window
}  // namespace platform
