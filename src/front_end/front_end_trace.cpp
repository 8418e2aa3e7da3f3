/*
 * Sends timestamped lines to the debug output and named marks to the headless input backend. A
 * traced screen has its frame handler swapped for a wrapper, which posts the screen's name once
 * and passes each call on to the handler saved on a stack. Leaving the screen puts that handler
 * back.
 */
#include "front_end/front_end_trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/system.h"

void declare_front_end_marks() {
  platform::headless_input::declare_marks(std::vector<std::string>(std::begin(FRONT_END_MARKS), std::end(FRONT_END_MARKS)));
}

void trace_front_end(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  char line[300];
  // Thirteen characters of prefix, up to 10 digits, a space, 255 of text and the newline make 280,
  // so even cut text keeps its newline.
  std::snprintf(line, sizeof line, "front_end: t=%u %s\n", static_cast<unsigned>(platform::Clock::now_ms()), text);
  platform::System::debug_output(line);
}

void mark_front_end(const char* mark) { platform::headless_input::post_mark(mark); }

namespace {

// The screens running under run_traced_screen, innermost last. A screen's mark is posted at its
// first pass, once its way in has been drawn and it takes input.
struct TRACED_SCREEN {
  MENU_SCREEN* screen;
  SCREEN_HANDLER handler;
  const char* name;
  bool marked;
};
std::vector<TRACED_SCREEN> traced;

void first_pass_mark(MENU_SCREEN* screen) {
  for (auto it = traced.rbegin(); it != traced.rend(); ++it) {
    if (it->screen != screen) continue;
    if (!it->marked) {
      it->marked = true;
      mark_front_end(it->name);
    }
    // The handler may open another traced screen, whose push_back can move the vector's storage,
    // so nothing uses the iterator after this call.
    if (it->handler != nullptr) it->handler(screen);
    return;
  }
}

}  // namespace

void run_traced_screen(MENU_SCREEN* screen, const char* name) {
  trace_front_end("open %s", name);
  traced.push_back(TRACED_SCREEN{screen, screen->frame_handler, name, false});
  screen->frame_handler = first_pass_mark;
  run_screen(screen);
  screen->frame_handler = traced.back().handler;
  traced.pop_back();
  trace_front_end("close %s result %d", name, static_cast<int>(menu_result));
}
