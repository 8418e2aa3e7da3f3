// action_lab --scenario NAME [--seconds S] [--dt STEP] [--seed N] [--data DIR] [--quiet]
//            [--capture FRAME PATH] [--sw] [--view EX EY EZ TX TY TZ]
// Runs people with actions and clips headless and prints what happens: clip starts and ends,
// motion flag changes and a line per expectation. With --capture every tick is also drawn as the
// game draws its world (--sw: the software renderer; --view: eye and target in pitch metres) and
// the frame after tick FRAME is written to PATH as PNG (--capture may be given more than once). Exits 1 when a value is not a number, the
// watchdog fires, an expectation fails or the frame was not written; 2 on a bad argument; 3 after a
// step that offered an action whose class is not built.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "action_lab/lab_view.h"
#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "core/random.h"
#include "presentation/model_loader.h"
#include "tool_support/tool_main.h"

namespace {

bool parse_float(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0';
}

int usage() {
  std::fprintf(stderr, "usage: action_lab --scenario NAME [--seconds S] [--dt STEP] [--seed N] [--data DIR] [--quiet]\n"
                       "                  [--capture FRAME PATH] [--sw] [--view EX EY EZ TX TY TZ]\n"
                       "scenarios:");
  list_scenarios();
  return 2;
}


int action_lab_main(int argc, char** argv) {
  std::string name;
  std::string data = ACTION_LAB_DATA_DIR;
  float seconds = 0.0f;
  float dt = 1.0f / 60.0f;
  long seed = 1;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--scenario") == 0 && has_value) {
      name = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && has_value) {
      if (!parse_float(argv[++i], seconds) || !(seconds > 0.0f)) return usage();
    } else if (std::strcmp(argv[i], "--dt") == 0 && has_value) {
      if (!parse_float(argv[++i], dt) || !(dt > 0.0f) || dt > 0.25f) return usage();
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      char* end = nullptr;
      seed = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || seed < 0) return usage();
    } else if (std::strcmp(argv[i], "--data") == 0 && has_value) {
      data = argv[++i];
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      lab.verbose = false;
    } else if (std::strcmp(argv[i], "--capture") == 0 && i + 2 < argc) {
      char* end = nullptr;
      const long frame = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frame < 1 || frame > 1000000) return usage();
      LAB_VIEW::CAPTURE capture;
      capture.frame = static_cast<int32_t>(frame);
      capture.path = std::filesystem::absolute(argv[++i]).string();
      lab_view.captures.push_back(capture);
    } else if (std::strcmp(argv[i], "--sw") == 0) {
      lab_view.software = 1;
    } else if (std::strcmp(argv[i], "--view") == 0 && i + 6 < argc) {
      float v[6];
      for (float& value : v) {
        if (!parse_float(argv[++i], value) || !std::isfinite(value)) return usage();
      }
      lab_view.eye = VECTOR_3D(v[0], v[1], v[2]);
      lab_view.target = VECTOR_3D(v[3], v[4], v[5]);
    } else {
      return usage();
    }
  }
  const SCENARIO* scenario = find_scenario(name);
  if (scenario == nullptr) return usage();
  std::error_code error;
  std::filesystem::current_path(data, error);
  if (error) {
    std::fprintf(stderr, "action_lab: cannot enter %s\n", data.c_str());
    return 2;
  }
  random_seed(static_cast<uint32_t>(seed));
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_lab_stand_ins();
  lab.dt = dt;
  if (!lab_view.captures.empty()) lab_view.start();
  std::printf("scenario %s, dt %.5f s, seed %ld\n", scenario->name, dt, seed);
  scenario->run(seconds);
  for (const LAB_VIEW::CAPTURE& c : lab_view.captures) {
    lab.expect(c.written, "capture: frame %d of %d drawn written to %s", c.frame, lab_view.frames_drawn, c.path.c_str());
  }
  lab_view.stop();
  lab.summary();
  std::printf("%s\n", lab.failed ? "FAILED" : "passed");
  return lab.failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("action_lab", [&] { return action_lab_main(argc, argv); });
}
