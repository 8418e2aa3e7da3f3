/*
 * Runs one screen headless under a script of timed input, and prints a trace line per pass.
 * run_harness resets the shared state, starts the display, loads the graphics, parses the script
 * and runs the screen. From then on the screen's frame handler drives everything through
 * harness_pass, which saves the pass just shown, counts the new one and feeds input for the one
 * after. In front-end mode a registered runner takes over the start-up and calls the same pass
 * functions.
 */
#include "menu_harness/menu_harness.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "core/menu_input_devices.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/window_shell.h"
#include "menu/draw_path.h"
#include "menu/menu_icons.h"
#include "menu/palettised_display.h"
#include "menu/palettised_runner.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu_harness/harness_fixtures.h"
#include "menu_harness/harness_screens.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_devices.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace menu_harness {

namespace {

enum class EVENT_KIND { key_down, key_up, mouse, button_down, button_up, end };
// For a key, a is the scan code; for the mouse, a and b are screen x and y; the other kinds use
// neither.
struct EVENT {
  EVENT_KIND kind = EVENT_KIND::end;
  int32_t a = 0, b = 0;
};

// Keyed by pass. Events of the same pass keep the order of the script, so a key can go down and up
// within one pass.
std::multimap<int32_t, EVENT> events;
std::vector<int32_t> captures_wanted;
std::vector<std::string> captures_written;
std::string capture_prefix;
std::string screen_name;
// The pass now running; 0 until the first, and finish_pass ignores that value.
int32_t pass = 0;
int32_t cap = HARNESS_DEFAULT_CAP;
MENU_SCREEN* last_screen = nullptr;

// Passes a script's events from the second on move by: the fade-in steps of a screen that fades.
int32_t script_shift = 0;

// Null is set before any start-up code runs, so a runner registered from another file's static
// initialiser is not overwritten.
FRONT_END_RUNNER front_end_runner = nullptr;

// Each line is a pass number, a device and its values, such as "12 mouse 320 240" or "20 end".
// Text after # is dropped and blank lines are skipped. The first bad line stops the parse with its
// number in the error.
bool parse_script(const std::string& text, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    int32_t at = 0;
    std::string device;
    if (!(words >> at)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      *error = "script line " + std::to_string(number) + ": no pass number";
      return false;
    }
    words >> device;
    EVENT e;
    std::string action;
    bool ok = true;
    if (device == "key") {
      std::string key;
      ok = static_cast<bool>(words >> action >> key) && (action == "down" || action == "up");
      e.kind = action == "down" ? EVENT_KIND::key_down : EVENT_KIND::key_up;
      e.a = platform::headless_input::scan_code_of(key);
      // The bounds keep the code within the byte that feed casts it to, and refuse 0.
      ok = ok && e.a > 0 && e.a < 256;
    } else if (device == "mouse") {
      e.kind = EVENT_KIND::mouse;
      ok = static_cast<bool>(words >> e.a >> e.b);
    } else if (device == "button") {
      ok = static_cast<bool>(words >> action) && (action == "down" || action == "up");
      e.kind = action == "down" ? EVENT_KIND::button_down : EVENT_KIND::button_up;
    } else if (device == "end") {
      e.kind = EVENT_KIND::end;
    } else {
      ok = false;
    }
    if (!ok || at < 1) {
      *error = "script line " + std::to_string(number) + " cannot be read: " + line;
      return false;
    }
    // Pass 1 is not shifted, because its input is fed before the screen opens. An event at pass 5
    // moves to 5 + FADE_IN_STEPS when the screen fades.
    events.emplace(at >= 2 ? at + script_shift : at, e);
  }
  return true;
}

// Feeds the input of pass `at`, so that its polls see it.
void feed(int32_t at) {
  const auto range = events.equal_range(at);
  const uint32_t now = platform::Clock::now_ms();
  for (auto it = range.first; it != range.second; ++it) {
    const EVENT& e = it->second;
    switch (e.kind) {
      case EVENT_KIND::key_down: platform::input_feed_key(static_cast<uint8_t>(e.a), true, now); break;
      case EVENT_KIND::key_up: platform::input_feed_key(static_cast<uint8_t>(e.a), false, now); break;
      case EVENT_KIND::mouse: {
        int32_t x = e.a, y = e.b;
        // Scripts give positions on the game's screen, but the cursor is set in desktop
        // coordinates.
        screen_to_desktop(&x, &y);
        platform::cursor_set_position(x, y);
        break;
      }
      case EVENT_KIND::button_down: platform::input_feed_mouse_button(0, true, now); break;
      case EVENT_KIND::button_up: platform::input_feed_mouse_button(0, false, now); break;
      // Nothing to feed: harness_pass finds the end itself through ends_at.
      case EVENT_KIND::end: break;
    }
  }
}

bool ends_at(int32_t at) {
  const auto range = events.equal_range(at);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.kind == EVENT_KIND::end) return true;
  }
  return false;
}

// Gives -1 for a null icon too, even if some placement has no live icon.
int32_t placement_index(const MENU_SCREEN* screen, const MENU_ICON* icon) {
  for (int32_t i = 0; screen != nullptr && i < screen->placement_count; ++i) {
    if (screen->placements[i].live == icon && icon != nullptr) return i;
  }
  return -1;
}

// The captures of a pass that has been presented.
void finish_pass(int32_t done) {
  if (done < 1) return;
  for (int32_t wanted : captures_wanted) {
    if (wanted != done) continue;
    // With prefix "out", screen "three" and pass 5 the file is out_three_5.png.
    const std::string path = capture_prefix + "_" + screen_name + "_" + std::to_string(done) + ".png";
    const platform::SURFACE* frame = platform::headless_window::last_presented();
    if (frame != nullptr && platform::surface_save_png(frame, path.c_str())) {
      captures_written.push_back(path);
      std::printf("capture %s\n", path.c_str());
    } else {
      std::printf("capture %s failed\n", path.c_str());
    }
  }
  std::fflush(stdout);
}

// The tracer's step: the last icon of a screen, so every other icon of the pass has been updated.
void trace_step(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN* screen) {
  if (screen == nullptr || icon->owner != screen) return;  // a frozen parent's tracer
  std::string states;
  // Stops one short to leave out the tracer itself. Three icons, the last without a live one,
  // could print as "1,0,-".
  for (int32_t i = 0; i + 1 < screen->placement_count; ++i) {
    const MENU_ICON* live = screen->placements[i].live;
    if (i > 0) states += ",";
    states += live != nullptr ? std::to_string(live->state) : "-";
  }
  std::printf("pass %d current %d states %s result %d\n", pass, placement_index(screen, current_icon), states.c_str(),
              menu_result);
  std::fflush(stdout);
}

}  // namespace

// Hidden, so it draws nothing, while every slot runs trace_step whatever its state. The caller
// must place it last.
MENU_ICON harness_tracer(MENU_SCREEN* screen) {
  MENU_ICON tracer;
  tracer.flags = ICON_HIDDEN;
  tracer.width = tracer.height = 2;  // a box, so it is never clipped away
  for (auto& slot : tracer.slots) slot.step = trace_step;
  tracer.owner = screen;
  return tracer;
}

// Call this once per pass. The previous pass is captured here because its picture is presented
// only after its own handler has returned.
void harness_pass(MENU_SCREEN* screen) {
  finish_pass(pass);
  ++pass;
  last_screen = screen;
  // With a cap of 10, passes 1 to 10 run and the eleventh call stops the program with code 3. Pass
  // 10 has already been captured by then.
  if (pass > cap) {
    std::printf("pass cap of %d reached\n", cap);
    // _Exit does not flush the streams, so the message would be lost without this.
    std::fflush(stdout);
    std::_Exit(3);
  }
  // A screen already ending (the palettised exit runs the handler) keeps its result.
  if (ends_at(pass) && menu_result == 0) menu_result = 1;
  feed(pass + 1);
}

void harness_note(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int32_t harness_pass_number() { return pass; }
void set_front_end_runner(FRONT_END_RUNNER runner) { front_end_runner = runner; }
// For a runner that opens its screen itself: feeds the input of pass 1, as run_harness does before
// run_screen.
void harness_begin_passes() { feed(1); }
const std::vector<std::string>& harness_captures() { return captures_written; }

// Returns 1 with a reason in error when something cannot be set up, and 0 after a finished run.
// Front-end mode returns its runner's code.
int32_t run_harness(const HARNESS_OPTIONS& options, std::string* error) {
  events.clear();
  captures_written.clear();
  captures_wanted = options.capture_passes;
  capture_prefix = options.capture_prefix;
  screen_name = options.screen;
  cap = options.pass_cap;
  pass = 0;
  last_screen = nullptr;

  if (options.front_end) {
    if (front_end_runner == nullptr) {
      *error = "this harness is built without the front end";
      return 1;
    }
    if (options.data.empty()) {
      *error = "--front-end needs --data DIR, a copy of the data tree";
      return 1;
    }
    script_shift = 0;
    if (!parse_script(options.script, error)) return 1;
    return front_end_runner(options, error);
  }
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(HARNESS_PRESENT_MS);
  if (!write_harness_files(error)) return 1;
  if constexpr (MENU_ENGINE_BACKEND) {
    engine_start(0, 0, 0, 0);
    // Renderer 1 is chosen on request, and also when the engine finds no 3D device.
    renderer_select(options.software || engine_has_3d_device() == 0 ? 1 : 0);
  } else {
    engine_start_2d(0, 0, 0, 0);
    palettised_display_start();
  }
  clip_rect_set(0, 0, 0, screen_height(), screen_width());
  input_init(engine_instance(), engine_window());
  init_sprite_engine();
  if (!load_harness_graphics(error)) return 1;
  MENU_SCREEN* screen = harness_screen(options.screen);
  if (screen == nullptr) {
    *error = "no test screen named " + options.screen;
    return 1;
  }
  const bool fades = (screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) == 0;
  // Depends on the chosen screen's flags, so the script can be parsed only after the screen is
  // built.
  script_shift = !MENU_ENGINE_BACKEND && fades ? FADE_IN_STEPS : 0;
  if (!parse_script(options.script, error)) return 1;
  feed(1);  // keys down as the screen opens: its priming eats them
  run_screen(screen);
  // No further harness_pass follows the last pass, so its capture is made here.
  finish_pass(pass);
  std::printf("end result %d passes %d\n", menu_result, pass);
  std::fflush(stdout);
  release_harness_graphics();
  return 0;
}

}  // namespace menu_harness
