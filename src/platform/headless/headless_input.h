// Scripted input for headless runs. A script is lines of "<when> <device> <action> <args>", where
// <when> is a clock time in milliseconds, "@<frame>" (counted by on_frame) or "<mark>+<ms>" (that
// many milliseconds after the latest posting of a mark the program declared), applied in file
// order once the clock, the frame count or the mark's time reaches it:
//   <when> keyboard down|up <key>            key: a scan code (0x01, 28) or a name (escape, return, a, ...)
//   <when> mouse move <dx> <dy>
//   <when> mouse button <0-3> down|up
//   <when> mouse wheel <dz>
//   <when> mouse cursor <x> <y>
//   <when> joystick attach                   the next joystick (2 axes, 32 buttons)
//   <when> joystick axis <joystick> x|y <raw -32768..32767>
//   <when> joystick button <joystick> <0-31> down|up
//   <when> window focus on|off
// Blank lines and lines starting with '#' are skipped. A line that cannot be read, that names a mark
// the program did not declare, or whose time is before the previous line's of its kind (for marks:
// of the same mark), is an error. Marked lines wait in file order: one whose mark has not been
// posted holds back the marked lines after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The names a script and TRYZONE_CAPTURE_AT may use as marks (the game declares its screens and
// pictures before its first frame). Replaces any earlier list.
void declare_marks(const std::vector<std::string>& names);
bool is_declared_mark(const std::string& name);
// The program reached the mark now (a screen opened, a picture came up); a later posting of the
// same mark moves the time its lines count from.
void post_mark(const std::string& name);
// The clock time of the mark's latest posting; false when it was never posted.
bool mark_time(const std::string& name, uint32_t* ms);
// "<mark>+<ms>" into its parts; false for text of another form or a mark not declared.
bool parse_mark_time(const std::string& text, std::string* mark, uint32_t* ms);
// The scan code of a key name or number (a number is always a scan code); -1 when it is neither.
int32_t scan_code_of(const std::string& key);

}  // namespace platform::headless_input
