// engine_demo: the engine's test scene on the current platform backend.
//   --data DIR              working folder holding the engine's pictures
//   --frames N              frames to draw and present (default 1)
//   --compare GOLDEN.png    exit 0 only when the last presented frame matches it pixel for pixel;
//                           otherwise write engine_scene_actual.png and engine_scene_diff.png into
//                           the folder the tool was started in and exit 1
//   --save PATH.png         write the last presented frame
//   --report                print the mode, the 3D device flag and the capability test results
//   --write-fixtures DIR    write the engine's pictures into DIR and exit
//   --change-vertex-colour  draw one vertex of the Gouraud triangle in another colour
//   --sw                    start the display with the software renderer, as the "sw" option does
//   --record PATH           write the draw calls of the last frame of the test scene to PATH
//   --scene NAME            main (default), fill2 .. fill5 (software fill modes), quads, quads_tinted
//   --write-stadium PATH    write the renderer benchmark's stadium scene (bench/stadium_scene.rec) and exit
//   --replay PATH           draw a recorded scene (its pictures in the --data folder) instead of the test scene
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_start.h"
#include "engine_demo/engine_fixtures.h"
#include "engine_demo/engine_scene.h"
#include "engine_demo/png_compare.h"
#include "engine_demo/stadium_scene.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tool_support/tool_main.h"

namespace {

bool save_picture(const RGB_PICTURE& p, const std::string& path) { return platform::png_write_rgb(path.c_str(), p); }

std::string absolute(const char* path) { return std::filesystem::absolute(path).string(); }


int engine_demo_main(int argc, char** argv) {
  const char* data = nullptr;
  const char* compare = nullptr;
  const char* save = nullptr;
  const char* fixtures = nullptr;
  const char* record = nullptr;
  const char* stadium = nullptr;
  const char* replay = nullptr;
  int32_t frames = 1;
  bool report = false;
  int32_t software = 0;
  ENGINE_SCENE_OPTIONS options;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--data") == 0 && has_value) {
      data = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && has_value) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--compare") == 0 && has_value) {
      compare = argv[++i];
    } else if (std::strcmp(argv[i], "--save") == 0 && has_value) {
      save = argv[++i];
    } else if (std::strcmp(argv[i], "--write-fixtures") == 0 && has_value) {
      fixtures = argv[++i];
    } else if (std::strcmp(argv[i], "--report") == 0) {
      report = true;
    } else if (std::strcmp(argv[i], "--record") == 0 && has_value) {
      record = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 && has_value) {
      replay = argv[++i];
    } else if (std::strcmp(argv[i], "--write-stadium") == 0 && has_value) {
      stadium = argv[++i];
    } else if (std::strcmp(argv[i], "--sw") == 0) {
      software = 1;
    } else if (std::strcmp(argv[i], "--scene") == 0 && has_value) {
      if (!scene_kind_from_name(argv[++i], &options.scene)) {
        std::fprintf(stderr, "engine_demo: unknown scene %s\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--change-vertex-colour") == 0) {
      options.change_vertex_colour = true;
    } else {
      std::fprintf(stderr, "engine_demo: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (fixtures != nullptr) return write_engine_fixtures(fixtures) ? 0 : 1;
  if (stadium != nullptr) return scene_recording_write(stadium, stadium_scene()) ? 0 : 1;
  if (data == nullptr || frames < 1) {
    std::fprintf(stderr, "usage: engine_demo --data DIR [--frames N] [--compare GOLDEN.png] [--save PATH] [--report] [--sw] [--scene NAME] [--replay PATH]\n");
    return 2;
  }
  const std::string start_folder = std::filesystem::current_path().string();
  const std::string golden = compare != nullptr ? absolute(compare) : std::string();
  const std::string save_path = save != nullptr ? absolute(save) : std::string();
  const std::string record_path = record != nullptr ? absolute(record) : std::string();
  RECORDED_SCENE replayed;
  if (replay != nullptr && !scene_recording_read(absolute(replay), &replayed)) {
    std::fprintf(stderr, "engine_demo: cannot read the recorded scene %s\n", replay);
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(data, error);
  if (error) {
    std::fprintf(stderr, "engine_demo: cannot enter %s\n", data);
    return 2;
  }

  platform::select_backend_from_environment(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(16);
  engine_scene_start(software);
  if (report) {
    const ENGINE_TEST_RESULTS& t = engine_test_results();
    std::printf("%dx%d has_3d_device=%d alpha=%d colourkey=%d lastpixel=%d\n", screen_width(), screen_height(),
                engine_has_3d_device(), t.alpha, t.colour_key, t.last_pixel);
  }
  engine_scene_load();
  const std::vector<int32_t> replayed_rows = replay != nullptr ? engine_scene_load_recorded(replayed) : std::vector<int32_t>{};
  RECORDED_SCENE recorded;
  for (int32_t f = 0; f < frames; ++f) {
    if (replay != nullptr) {
      engine_scene_replay(replayed, replayed_rows);
      continue;
    }
    if (record != nullptr && f == frames - 1) engine_scene_record(&recorded);
    engine_scene_draw(options);
  }
  engine_scene_record(nullptr);
  if (record != nullptr && !scene_recording_write(record_path, recorded)) {
    std::fprintf(stderr, "engine_demo: cannot write %s\n", record_path.c_str());
    return 2;
  }

  if (save == nullptr && compare == nullptr) return 0;
  const platform::SURFACE* shown = platform::headless_window::last_presented();
  if (shown == nullptr) {
    std::fprintf(stderr, "engine_demo: no frame was presented (compare needs the headless backend)\n");
    return 2;
  }
  const RGB_PICTURE actual = platform::surface_picture(shown);
  if (save != nullptr && !save_picture(actual, save_path)) {
    std::fprintf(stderr, "engine_demo: cannot write %s\n", save_path.c_str());
    return 2;
  }
  if (compare == nullptr) return 0;
  RGB_PICTURE expected;
  if (!read_capture_png(golden, expected)) {
    std::fprintf(stderr, "engine_demo: cannot read %s\n", golden.c_str());
    return 2;
  }
  const int64_t differences = count_differences(actual, expected);
  if (differences == 0) return 0;
  const std::string actual_path = (std::filesystem::path(start_folder) / "engine_scene_actual.png").string();
  const std::string diff_path = (std::filesystem::path(start_folder) / "engine_scene_diff.png").string();
  save_picture(actual, actual_path);
  save_picture(difference_picture(actual, expected), diff_path);
  std::fprintf(stderr, "engine_demo: %lld pixels differ from %s; wrote %s and %s\n",
               static_cast<long long>(differences), golden.c_str(), actual_path.c_str(), diff_path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("engine_demo", [&] { return engine_demo_main(argc, argv); });
}
