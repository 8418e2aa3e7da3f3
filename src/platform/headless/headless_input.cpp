/*
 * Plays a text script of input events into the input devices, so a headless run can press keys,
 * move the mouse or change focus at set moments. Loading parses the text into one list in file
 * order; apply_due and on_frame then walk it with a separate cursor for each kind of timing: clock
 * time, frame number, or time since a named mark. Marks must be declared before a script that uses
 * them is loaded, and their lines wait until post_mark is called. The list, cursors, frame count
 * and marks are shared without a lock.
 */
#include "platform/headless/headless_input.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform::headless_input {
namespace {

enum class ACTION { key, mouse_move, mouse_button, mouse_wheel, mouse_cursor, joystick_attach, joystick_axis,
                    joystick_button, window_focus };

enum class TIMING { clock, frame, mark };

// One parsed script line. The meaning of a, b and c depends on the action: a key keeps its scan
// code in a, a mouse move its two distances in a and b, a joystick axis its device, axis and value
// in a, b and c. down also carries "on" for window focus.
struct SCRIPT_LINE {
  TIMING timing = TIMING::clock;
  std::string mark;  // TIMING::mark: counted from its latest posting
  uint32_t when = 0;
  ACTION action = ACTION::key;
  int32_t a = 0, b = 0, c = 0;
  bool down = false;
};

// The cursors are indexes into this list, so whatever replaces or empties it must reset all three.
std::vector<SCRIPT_LINE> script;
size_t next_timed = 0;  // lines are kept in file order; each kind is walked by its own cursor
size_t next_framed = 0;
size_t next_marked = 0;
uint32_t frames = 0;
// Stays set after clear_script, so the script named by the environment is not loaded a second
// time.
bool environment_read = false;
std::vector<std::string> declared_marks;
struct POSTED_MARK {
  std::string name;
  uint32_t time = 0;
};
std::vector<POSTED_MARK> posted_marks;

struct KEY_NAME {
  const char* name;
  uint8_t code;
};
// Names must be lower case here, because scan_code_of lowers the key before it compares.
constexpr KEY_NAME KEY_NAMES[] = {
    {"escape", 0x01},   {"backspace", 0x0E}, {"tab", 0x0F},      {"return", 0x1C},  {"lctrl", 0x1D},
    {"lshift", 0x2A},   {"rshift", 0x36},    {"lalt", 0x38},     {"space", 0x39},   {"f1", 0x3B},
    {"f2", 0x3C},       {"f3", 0x3D},        {"f4", 0x3E},       {"f5", 0x3F},      {"f6", 0x40},
    {"f7", 0x41},       {"f8", 0x42},        {"f9", 0x43},       {"f10", 0x44},     {"f11", 0x57},
    {"f12", 0x58},      {"enter", 0x9C},     {"rctrl", 0x9D},    {"ralt", 0xB8},    {"home", 0xC7},
    {"up", 0xC8},       {"pageup", 0xC9},    {"left", 0xCB},     {"right", 0xCD},   {"end", 0xCF},
    {"down", 0xD0},     {"pagedown", 0xD1},  {"insert", 0xD2},   {"delete", 0xD3},
};
// Codes run on without gaps along a row, so a letter's code is its row's start plus its position:
// "s" is at position 1 of the second row, giving 0x1E + 1 = 0x1F.
constexpr const char* LETTER_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t LETTER_ROW_STARTS[] = {0x10, 0x1E, 0x2C};

bool parse_int(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 accepts hexadecimal and octal as well as decimal: "0x1C" is 28 and "010" is 8. The
  // whole word must be used up, so "12ms" is refused.
  const long value = std::strtol(text.c_str(), &end, 0);
  if (end == nullptr || *end != '\0') return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool parse_down(const std::string& word, bool* down) {
  if (word == "down") *down = true;
  else if (word == "up") *down = false;
  else return false;
  return true;
}

// Reads the time from the first word, then picks the action by device, action word and exact word
// count, so a missing or extra argument fails. *why is set on failure; *line may then be partly
// filled and must be dropped.
bool parse_line(const std::vector<std::string>& w, SCRIPT_LINE* line, std::string* why) {
  if (w.size() < 3) {
    *why = "expected <when> <device> <action>";
    return false;
  }
  int32_t when = 0;
  // A plus sign marks a time after a mark, such as "menu+250"; "@120" is a frame number and "1500"
  // a clock time. A plain "+250" is refused because it names no mark.
  if (w[0].find('+') != std::string::npos) {
    line->timing = TIMING::mark;
    if (!parse_mark_time(w[0], &line->mark, &line->when)) {
      *why = "bad time \"" + w[0] + "\" (not a declared mark and a time)";
      return false;
    }
  } else {
    line->timing = w[0][0] == '@' ? TIMING::frame : TIMING::clock;
    if (!parse_int(line->timing == TIMING::frame ? w[0].substr(1) : w[0], &when) || when < 0) {
      *why = "bad time \"" + w[0] + "\"";
      return false;
    }
    line->when = static_cast<uint32_t>(when);
  }
  const std::string& device = w[1];
  const std::string& action = w[2];
  const size_t n = w.size();
  bool ok = false;
  if (device == "keyboard" && n == 4 && parse_down(action, &line->down)) {
    line->action = ACTION::key;
    // An unknown key gives -1, which makes the line fail while loading and keeps the narrowing to
    // uint8_t in run within range.
    line->a = scan_code_of(w[3]);
    ok = line->a >= 0;
  } else if (device == "mouse" && action == "move" && n == 5) {
    line->action = ACTION::mouse_move;
    ok = parse_int(w[3], &line->a) && parse_int(w[4], &line->b);
  } else if (device == "mouse" && action == "button" && n == 5) {
    line->action = ACTION::mouse_button;
    ok = parse_int(w[3], &line->a) && line->a >= 0 && line->a <= 3 && parse_down(w[4], &line->down);
  } else if (device == "mouse" && action == "wheel" && n == 4) {
    line->action = ACTION::mouse_wheel;
    ok = parse_int(w[3], &line->a);
  } else if (device == "mouse" && action == "cursor" && n == 5) {
    line->action = ACTION::mouse_cursor;
    ok = parse_int(w[3], &line->a) && parse_int(w[4], &line->b);
  } else if (device == "joystick" && action == "attach" && n == 3) {
    line->action = ACTION::joystick_attach;
    ok = true;
  } else if (device == "joystick" && action == "axis" && n == 6) {
    line->action = ACTION::joystick_axis;
    // Any word but x or y becomes -1, which the next line rejects.
    line->b = w[4] == "x" ? 0 : w[4] == "y" ? 1 : -1;
    ok = parse_int(w[3], &line->a) && line->b >= 0 && parse_int(w[5], &line->c);
  } else if (device == "joystick" && action == "button" && n == 6) {
    line->action = ACTION::joystick_button;
    // The limit of 32 agrees with the button count that the attach action passes.
    ok = parse_int(w[3], &line->a) && parse_int(w[4], &line->b) && line->b >= 0 && line->b < 32 &&
         parse_down(w[5], &line->down);
  } else if (device == "window" && action == "focus" && n == 4 && (w[3] == "on" || w[3] == "off")) {
    line->action = ACTION::window_focus;
    line->down = w[3] == "on";
    ok = true;
  }
  if (!ok) *why = "cannot read \"" + device + " " + action + "\" with these arguments";
  return ok;
}

void run(const SCRIPT_LINE& line, uint32_t stamp) {
  switch (line.action) {
    case ACTION::key: input_feed_key(static_cast<uint8_t>(line.a), line.down, stamp); break;
    case ACTION::mouse_move: input_feed_mouse_motion(line.a, line.b, stamp); break;
    case ACTION::mouse_button: input_feed_mouse_button(static_cast<uint32_t>(line.a), line.down, stamp); break;
    case ACTION::mouse_wheel: input_feed_mouse_wheel(line.a, stamp); break;
    case ACTION::mouse_cursor: cursor_set_position(line.a, line.b); break;
    case ACTION::joystick_attach: input_attach_joystick("Scripted joystick", 2, 32); break;
    case ACTION::joystick_axis: input_set_joystick_axis(line.a, static_cast<uint32_t>(line.b), line.c); break;
    case ACTION::joystick_button: input_set_joystick_button(line.a, static_cast<uint32_t>(line.b), line.down); break;
    case ACTION::window_focus: input_set_window_focus(line.down); break;
  }
}

// Moves a cursor past lines of the other kinds and runs the due ones of its own kind in order;
// `due` gives the line's time stamp, or false while it is not due.
template <typename DUE>
void run_due(size_t* cursor, TIMING timing, DUE due) {
  // Stops at the first line of its kind that is not due, so one waiting line holds back later ones
  // of that kind. For marks this holds even when the later line names another mark that has
  // already been posted.
  while (*cursor < script.size()) {
    const SCRIPT_LINE& line = script[*cursor];
    if (line.timing != timing) {
      ++*cursor;
      continue;
    }
    uint32_t stamp = 0;
    if (!due(line, &stamp)) return;
    // Moves on before running the line, so a nested call would not run it twice.
    ++*cursor;
    run(line, stamp);
  }
}

// The pointer is into posted_marks and is good only until a mark is added or the list cleared.
const POSTED_MARK* find_posted(const std::string& name) {
  for (const POSTED_MARK& m : posted_marks) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace

int32_t scan_code_of(const std::string& key) {
  int32_t number = 0;
  // Numbers are tried before names, so "1" means scan code 1, not a key labelled 1. Numbers
  // outside 0 to 255 give -1.
  if (parse_int(key, &number)) return number >= 0 && number <= 255 ? number : -1;
  std::string lower;
  for (char ch : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const KEY_NAME& k : KEY_NAMES) {
    if (lower == k.name) return k.code;
  }
  if (lower.size() == 1) {
    const char ch = lower[0];
    for (int row = 0; row < 3; ++row) {
      const std::string letters = LETTER_ROWS[row];
      const size_t at = letters.find(ch);
      if (at != std::string::npos) return LETTER_ROW_STARTS[row] + static_cast<int32_t>(at);
    }
  }
  return -1;
}

// Builds the new script aside and swaps it in only after every line has parsed, so a bad line
// leaves the running script and its cursors as they were. The frame count and posted marks carry
// over, so lines they already satisfy are due at once or at the next frame.
bool load_script_text(const std::string& text, std::string* error) {
  std::vector<SCRIPT_LINE> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so the number in an error matches the text.
    ++number;
    std::istringstream words_in(raw);
    std::vector<std::string> words;
    for (std::string word; words_in >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    SCRIPT_LINE line;
    std::string why;
    if (!parse_line(words, &line, &why)) {
      if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    // Lines run in file order, so a time before an earlier line's would never come round.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      // Only the nearest earlier line with the same timing and mark needs comparing, since the
      // ones before it have passed the same check. Equal times are allowed: "100" may follow
      // "100", but "90" may not.
      if (it->timing != line.timing || it->mark != line.mark) continue;
      if (it->when > line.when) {
        if (error != nullptr) *error = "line " + std::to_string(number) + ": time goes back";
        return false;
      }
      break;
    }
    lines.push_back(line);
  }
  script = lines;
  next_timed = 0;
  next_framed = 0;
  next_marked = 0;
  // Lines whose time has already come, such as clock time 0, run before this returns.
  apply_due(Clock::now_ms());
  return true;
}

void load_script_from_environment() {
  if (environment_read) return;
  // Set before the variable is looked at, so an unset variable also counts as read.
  environment_read = true;
  const char* path = std::getenv("TRYZONE_INPUT_SCRIPT");
  if (path == nullptr || path[0] == '\0') return;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "TRYZONE_INPUT_SCRIPT: cannot open \"%s\"\n", path);
    System::exit_process(1);
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  // A script that cannot be read ends the process, so a run does not go on without its input.
  if (!load_script_text(text.str(), &error)) {
    std::fprintf(stderr, "TRYZONE_INPUT_SCRIPT \"%s\", %s\n", path, error.c_str());
    System::exit_process(1);
  }
}

// Also forgets the frame count and posted marks, which loading a new script does not. Declared
// marks stay, so a following script can use them without declaring again.
void clear_script() {
  script.clear();
  next_timed = 0;
  next_framed = 0;
  next_marked = 0;
  frames = 0;
  posted_marks.clear();
}

void apply_due(uint32_t now_ms) {
  // The stamp is the time written in the script, not the current time, so events keep their
  // spacing when the clock moves in large steps.
  run_due(&next_timed, TIMING::clock, [now_ms](const SCRIPT_LINE& line, uint32_t* stamp) {
    *stamp = line.when;
    return line.when <= now_ms;
  });
  // With a mark posted at 4,294,967,000 and a line at +500, the line comes due when the wrapped
  // clock reads 204, and its stamp wraps to 204 as well.
  run_due(&next_marked, TIMING::mark, [now_ms](const SCRIPT_LINE& line, uint32_t* stamp) {
    const POSTED_MARK* mark = find_posted(line.mark);
    if (mark == nullptr) return false;
    *stamp = mark->time + line.when;
    // Unsigned distance from the mark, so a clock wrap between the two changes nothing.
    return now_ms - mark->time >= line.when;
  });
}

void on_frame() {
  // Counted first, so the first call is frame 1 and runs lines for "@0" and "@1". Clock and mark
  // lines due by now go before the frame lines.
  ++frames;
  const uint32_t now = Clock::now_ms();
  apply_due(now);
  run_due(&next_framed, TIMING::frame, [now](const SCRIPT_LINE& line, uint32_t* stamp) {
    *stamp = now;
    return line.when <= frames;
  });
}

void declare_marks(const std::vector<std::string>& names) { declared_marks = names; }

bool is_declared_mark(const std::string& name) {
  for (const std::string& n : declared_marks) {
    if (n == name) return true;
  }
  return false;
}

void post_mark(const std::string& name) {
  const uint32_t now = Clock::now_ms();
  for (POSTED_MARK& m : posted_marks) {
    if (m.name == name) {
      // Posting again moves the mark, so lines still waiting count from the new time; lines that
      // have run are not repeated.
      m.time = now;
      return;
    }
  }
  posted_marks.push_back(POSTED_MARK{name, now});
}

bool mark_time(const std::string& name, uint32_t* ms) {
  const POSTED_MARK* mark = find_posted(name);
  if (mark == nullptr) return false;
  // A null ms asks only whether the mark has been posted.
  if (ms != nullptr) *ms = mark->time;
  return true;
}

bool parse_mark_time(const std::string& text, std::string* mark, uint32_t* ms) {
  // Splits at the last plus sign, so a mark's name may itself contain one.
  const size_t plus = text.rfind('+');
  if (plus == std::string::npos || plus == 0) return false;
  // Decimal only: a leading zero is not octal here.
  const std::string digits = text.substr(plus + 1);
  // Nine digits at most keeps the value at 999,999,999 or less, which fits even a 32-bit long.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const long after = std::strtol(digits.c_str(), nullptr, 10);
  const std::string name = text.substr(0, plus);
  // Checked before either output is written, so a misspelt mark fails at load instead of waiting
  // for a post that never comes.
  if (!is_declared_mark(name)) return false;
  *mark = name;
  *ms = static_cast<uint32_t>(after);
  return true;
}

uint32_t frame_count() { return frames; }

}  // namespace platform::headless_input
