// The match runner's camera: the user camera the match starts with, a script of camera requests
// applied before chosen steps, and a trace of the director's view after every step.
// A script line is "<frame> request <mode>", "<frame> user <mode>" or "<frame> return" (the
// request rules, saving a user mode, the return to the saved one); blank lines and lines starting
// with # are skipped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class CAMERA_SCRIPT_ACTION { request, user, back_to_user };

struct CAMERA_SCRIPT_LINE {
  long frame = 0;  // applied before this step (1 the first)
  CAMERA_SCRIPT_ACTION action = CAMERA_SCRIPT_ACTION::request;
  int32_t mode = 0;
};

struct RUNNER_CAMERA_OPTIONS {
  int32_t user_mode = 0;  // 1-4, 0 leaves the options' camera
  std::vector<CAMERA_SCRIPT_LINE> script;
  bool trace = false;
};

// The options' part of the usage text.
extern const char* const RUNNER_CAMERA_USAGE;

// Reads the camera option at argv[i], moving i past its value: 1 read, 0 not a camera option, -1 a
// bad or missing value, or a script that cannot be read or has a line that does not parse (named
// with its line on standard error).
int parse_camera_option(int argc, char** argv, int& i, RUNNER_CAMERA_OPTIONS& o);
// The script's text read into lines; false with the first bad line's number (from 1) and text.
bool parse_camera_script(const std::string& text, std::vector<CAMERA_SCRIPT_LINE>& lines, int& bad_line,
                         std::string& bad_text);

// Before step n: the script's lines for that step, in file order.
void apply_camera_script(const RUNNER_CAMERA_OPTIONS& o, long step);
// After step n: with the trace on, the current and the user mode, eye, target and field of view.
void trace_camera(const RUNNER_CAMERA_OPTIONS& o, long step);
