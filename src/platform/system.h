// Process-level services: message boxes, debugger output, the last OS error text and process exit
// with the at-exit restorers (the screen saver setting, for one).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum MESSAGE_BOX_ICON : uint32_t { MB_ICON_NONE = 0, MB_ICON_ERROR = 1, MB_ICON_WARNING = 2, MB_ICON_INFO = 3 };

struct MESSAGE_BOX_RECORD {
  std::string title;
  std::string text;
  uint32_t icon;
};

using EXIT_RESTORER = void (*)();

struct System {
  // Shows a modal box (SDL) or records it and prints "title: text" to stderr (headless, never waits).
  static void message_box(const char* title, const char* text, uint32_t icon);
  // Debugger output: stderr on both backends.
  static void debug_output(const char* text);
  // Text of the last failed OS call (errno), as the system formats it.
  static std::string last_error_text();
  // Registers a restorer run once by exit_process, newest first.
  static void add_exit_restorer(EXIT_RESTORER restorer);
  // Runs the restorers once, newest first, then ends the process with the code.
  [[noreturn]] static void exit_process(int code);
};

namespace headless_system {
const std::vector<MESSAGE_BOX_RECORD>& message_boxes();
void clear_message_boxes();
}  // namespace headless_system

}  // namespace platform
