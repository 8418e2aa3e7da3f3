/*
 * Turns camera options and a small text script into camera calls made at chosen steps of a match.
 * The script is parsed completely while the options are read, so a bad line stops the run before
 * any step uses it. During the match the stored lines are matched against the step number before a
 * step, and the resulting view can be printed after it. The camera state itself belongs to the
 * director; nothing is kept here between calls.
 */
#include "match_runner/runner_camera.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

#include "presentation/camera_controller.h"
#include "presentation/camera_director.h"
#include "runner_options.h"
#include "tool_support/tool_files.h"

const char* const RUNNER_CAMERA_USAGE = "                    [--camera 1-4] [--camera-script FILE] [--camera-trace]\n";

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// Reads up to four words, the fourth only to refuse a line that is too long. "120 request 3" gives
// frame 120 and mode 3. A remark after the command counts as extra words, so "12 return # end" is
// refused.
bool parse_line(const std::string& line, CAMERA_SCRIPT_LINE& out) {
  std::istringstream words(line);
  std::string frame;
  std::string action;
  std::string mode;
  std::string extra;
  words >> frame >> action >> mode >> extra;
  int32_t frame_number = 0;
  if (!extra.empty() || !read_int_option(frame.c_str(), 1, INT32_MAX, frame_number)) return false;
  out.frame = frame_number;
  if (action == "return") {
    out.action = CAMERA_SCRIPT_ACTION::back_to_user;
    // A return takes no mode, so a third word makes the line bad.
    return mode.empty();
  }
  if (action == "request") {
    out.action = CAMERA_SCRIPT_ACTION::request;
  } else if (action == "user") {
    out.action = CAMERA_SCRIPT_ACTION::user;
  } else {
    return false;
  }
  // Any 32-bit number is accepted here; the mode is not checked against the cameras that exist.
  return read_int_option(mode.c_str(), INT32_MIN, INT32_MAX, out.mode);
}

}  // namespace

bool parse_camera_script(const std::string& text, std::vector<CAMERA_SCRIPT_LINE>& lines, int& bad_line,
                         std::string& bad_text) {
  std::istringstream input(text);
  std::string line;
  int number = 0;
  while (std::getline(input, line)) {
    ++number;
    // Files with CRLF endings leave a carriage return on the line. Without this a blank line would
    // not look blank and would fail to parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    CAMERA_SCRIPT_LINE parsed;
    if (!parse_line(line, parsed)) {
      bad_line = number;
      bad_text = line;
      return false;
    }
    // Lines are appended, so a second --camera-script adds to the first, and lines read before a
    // bad one stay in the list.
    lines.push_back(parsed);
  }
  return true;
}

int parse_camera_option(int argc, char** argv, int& i, RUNNER_CAMERA_OPTIONS& o) {
  const std::string name = argv[i];
  if (name == "--camera-trace") {
    o.trace = true;
    return 1;
  }
  if (name != "--camera" && name != "--camera-script") return 0;
  if (i + 1 >= argc) return -1;
  const std::string value = argv[++i];
  if (name == "--camera") {
    return read_int_option(value.c_str(), 1, 4, o.user_mode) ? 1 : -1;
  }
  std::string text;
  std::string problem;
  if (!read_tool_text(value, text, problem)) {
    std::fprintf(stderr, "match_runner: camera script %s %s\n", value.c_str(), problem.c_str());
    return -1;
  }
  int bad_line = 0;
  std::string bad_text;
  if (!parse_camera_script(text, o.script, bad_line, bad_text)) {
    std::fprintf(stderr,
                 "match_runner: %s:%d: \"%s\" is not a camera line (<frame> request <mode>, <frame> user <mode> or "
                 "<frame> return)\n",
                 value.c_str(), bad_line, bad_text.c_str());
    return -1;
  }
  return 1;
}

// Looks through the whole script at each step, so the lines need not be sorted by frame.
void apply_camera_script(const RUNNER_CAMERA_OPTIONS& o, long step) {
  for (const CAMERA_SCRIPT_LINE& line : o.script) {
    if (line.frame != step) continue;
    switch (line.action) {
      case CAMERA_SCRIPT_ACTION::request:
        request_camera_mode(line.mode);
        break;
      case CAMERA_SCRIPT_ACTION::user:
        set_user_camera_mode(line.mode);
        break;
      case CAMERA_SCRIPT_ACTION::back_to_user:
        return_to_user_camera();
        break;
    }
  }
}

void trace_camera(const RUNNER_CAMERA_OPTIONS& o, long step) {
  if (!o.trace) return;
  std::printf("camera: %ld mode %d user %d eye (%.4f, %.4f, %.4f) target (%.4f, %.4f, %.4f) fov %.3f state %d busy %d\n", step,
              static_cast<int>(current_camera_mode), static_cast<int>(user_camera_mode), static_cast<double>(camera_eye.x),
              static_cast<double>(camera_eye.y), static_cast<double>(camera_eye.z), static_cast<double>(camera_target.x),
              static_cast<double>(camera_target.y), static_cast<double>(camera_target.z),
              static_cast<double>(camera_fov) * DEGREES_PER_RADIAN, static_cast<int>(current_camera_state()),
              static_cast<int>(is_camera_busy()));
}
