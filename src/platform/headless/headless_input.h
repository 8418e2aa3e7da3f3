// Scripted input for headless runs. A script is lines of "<when> <device> <action> <args>", where
// <when> is a clock time in milliseconds or "@<frame>" (counted by on_frame), applied in file order
// once the clock or the frame count reaches it:
//   <when> keyboard down|up <key>            key: a scan code (0x01, 28) or a name (escape, return, a, ...)
//   <when> mouse move <dx> <dy>
//   <when> mouse button <0-3> down|up
//   <when> mouse wheel <dz>
//   <when> mouse cursor <x> <y>
//   <when> joystick attach                   the next joystick (2 axes, 32 buttons)
//   <when> joystick axis <joystick> x|y <raw -32768..32767>
//   <when> joystick button <joystick> <0-31> down|up
//   <when> window focus on|off
// Blank lines and lines starting with '#' are skipped. A line that cannot be read, or whose time is
// before the previous line's of its kind, is an error.
#pragma once
#include <cstdint>
#include <string>

namespace platform::headless_input {

// Reads the file named by TRYZONE_INPUT_SCRIPT once (a bad file prints the line and exits 1).
void load_script_from_environment();
// Replaces the script; false with the reason in *error for a line that cannot be read.
bool load_script_text(const std::string& text, std::string* error);
void clear_script();
// Applies the lines whose time has come.
void apply_due(uint32_t now_ms);
// The headless present calls this once a frame: it counts the frame and applies its lines.
void on_frame();
uint32_t frame_count();
// The scan code of a key name or number (a number is always a scan code); -1 when it is neither.
int32_t scan_code_of(const std::string& key);

}  // namespace platform::headless_input
