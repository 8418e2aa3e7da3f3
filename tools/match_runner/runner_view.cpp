/*
 * Gives the runner a display and draws chosen steps of the match to it, saving some as PNG files.
 * parse_view_option collects the options, begin_match_view installs the settings, starts the
 * display and fills the match's venue options, and draw_runner_frame is then called once per step.
 * Camera globals are borrowed for an inspection view and put back after drawing. finish_match_view
 * stops the display if it was started.
 */
#include "runner_view.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/draw_interface.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "match_flow/match.h"
#include "match_flow/match_presentation.h"
#include "match_model/settings_seam.h"
#include "platform/surface.h"
#include "presentation/camera_controller.h"
#include "presentation/match_world_display.h"
#include "runner_options.h"
#include "runner_replay.h"

const char* const RUNNER_VIEW_USAGE =
    "                    [--sw] [--hour 0-18] [--detail 0-3] [--mode 1-10] [--view EX EY EZ TX TY TZ]\n"
    "                    [--capture FRAME:PATH]... [--draw]\n";

namespace {

// An inspection view sees as widely as a camera mode before it sets its own view.
constexpr float INSPECTION_FOV = 0.7853982f;

int32_t home_id = -1;
int32_t away_id = -1;
bool display_started = false;

// The lambdas capture nothing and read the file-level ids when called, so begin_match_view can set
// the teams long after this table is built. The replay size is answered by the runner's replay
// code.
const SETTINGS_SEAM runner_settings = [] {
  SETTINGS_SEAM t{};
  t.current_language = [] { return int32_t{0}; };
  t.home_team_id = [] { return home_id; };
  t.away_team_id = [] { return away_id; };
  t.replay_size = runner_replay_size;
  t.set_replay_size = set_runner_replay_size;
  return t;
}();

bool read_float(const char* text, float& out) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Asking for a value inside the limits, rather than refusing one outside, also turns away NaN;
  // exactly 1e6 is refused too.
  if (end == text || *end != '\0' || !(value > -1e6 && value < 1e6)) return false;
  out = static_cast<float>(value);
  return true;
}

bool read_capture(const char* text, RUNNER_CAPTURE& out) {
  char* end = nullptr;
  // "120:out.png" stops the number at the first colon, giving frame 120 and path out.png. Later
  // colons stay in the path; "0:out.png" and "120:" are refused.
  const long frame = std::strtol(text, &end, 10);
  if (end == text || *end != ':' || frame < 1 || end[1] == '\0') return false;
  std::error_code error;
  out.frame = frame;
  out.path = std::filesystem::absolute(end + 1, error).string();
  return !error;
}

bool is_captured(const RUNNER_VIEW_OPTIONS& o, long step) {
  for (const RUNNER_CAPTURE& capture : o.captures) {
    if (capture.frame == step) return true;
  }
  return false;
}

}  // namespace

int parse_view_option(int argc, char** argv, int& i, RUNNER_VIEW_OPTIONS& o) {
  const std::string name = argv[i];
  if (name == "--sw") {
    o.software = true;
    return 1;
  }
  if (name == "--draw") {
    o.draw_all = true;
    return 1;
  }
  if (name == "--view") {
    // Six values must follow: with i at 3 the last is argv[9], so argc has to be at least 10.
    if (i + 6 >= argc) return -1;
    float v[6];
    // Read into a local array first, so a bad number leaves the eye and target in the options
    // untouched.
    for (float& f : v) {
      if (!read_float(argv[++i], f)) return -1;
    }
    o.eye = VECTOR_3D(v[0], v[1], v[2]);
    o.target = VECTOR_3D(v[3], v[4], v[5]);
    o.has_view = true;
    return 1;
  }
  const bool takes_value = name == "--hour" || name == "--detail" || name == "--mode" || name == "--capture";
  // Returns before i moves, leaving an unknown option in place for another reader.
  if (!takes_value) return 0;
  if (i + 1 >= argc) return -1;
  const char* value = argv[++i];
  if (name == "--capture") {
    RUNNER_CAPTURE capture;
    if (!read_capture(value, capture)) return -1;
    o.captures.push_back(capture);
    return 1;
  }
  if (name == "--hour") return read_int_option(value, 0, 18, o.hour) ? 1 : -1;
  if (name == "--detail") return read_int_option(value, 0, 3, o.detail) ? 1 : -1;
  // Tells a mode that was asked for from the default 4; without it begin_match_view leaves
  // options.game_mode alone.
  o.mode_given = true;
  return read_int_option(value, 1, 10, o.mode) ? 1 : -1;
}

void begin_match_view(const RUNNER_VIEW_OPTIONS& o, int32_t home_team, int32_t away_team, int32_t venue,
                      MATCH_OPTIONS_VIEW& options) {
  // Set before the settings are installed and the display and presentation start, so a read of the
  // team ids through the seam does not meet -1.
  home_id = home_team;
  away_id = away_team;
  install_settings_seam(&runner_settings);
  start_display(o.software ? 1 : 0);
  display_started = true;
  install_match_presentation();
  options.venue = venue;
  options.kickoff_hour = o.hour;
  options.detail_level = o.detail;
  if (o.mode_given) options.game_mode = o.mode;
  // A cleared back buffer for the first picture.
  frame_present();
}

bool draw_runner_frame(const RUNNER_VIEW_OPTIONS& o, long step) {
  const bool captured = is_captured(o, step);
  if (!captured && !o.draw_all) return true;
  // An inspection view is lent to the drawing only: the director's view goes on from where it was.
  const VECTOR_3D directed_eye = camera_eye;
  // Eye, target and field of view are all saved, because an inspection view replaces all three.
  const VECTOR_3D directed_target = camera_target;
  const float directed_fov = camera_fov;
  if (o.has_view) {
    camera_eye = o.eye;
    camera_target = o.target;
    camera_fov = INSPECTION_FOV;
  }
  frame_begin();
  draw_match();
  frame_end();
  camera_eye = directed_eye;
  camera_target = directed_target;
  camera_fov = directed_fov;
  bool written = true;
  // Several captures may name the same step, and each is saved from the one drawing. A failed
  // write is reported and the rest are still tried.
  for (const RUNNER_CAPTURE& capture : o.captures) {
    if (capture.frame != step) continue;
    // The picture is read from the back surface, so saving comes after frame_end and before
    // frame_present.
    if (!platform::surface_save_png(engine_back_surface(), capture.path.c_str())) {
      std::fprintf(stderr, "match_runner: cannot write %s\n", capture.path.c_str());
      written = false;
    }
  }
  frame_present();
  return written;
}

void finish_match_view() {
  // Does nothing when begin_match_view has not run or the display was already stopped.
  if (!display_started) return;
  stop_display();
  display_started = false;
}
