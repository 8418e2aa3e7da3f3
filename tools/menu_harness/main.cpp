// menu_harness --screen NAME --script FILE [--capture PASS]... [--prefix NAME] [--cap PASSES] [--software]
//              [--compare GOLDEN.png]   exit 1 unless every capture has the golden picture's pixels
//              [--front-end --data DIR]  the game's own screen NAME in the data tree DIR
//              [--team ID]  the team the team screens open on
//              [--fixture current|N]  the match the post-match screen shows
#include <cstdio>
#include <cstdlib>
#include <string>

#include "menu_harness/menu_harness.h"
#include "platform/png_file.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

// Parses the options into a HARNESS_OPTIONS, loads the script text, runs the harness, then
// optionally checks its captures against one golden picture. Usage, file and comparison failures
// return 1; otherwise the run's own code is passed on.
int menu_harness_main(int argc, char** argv) {
  menu_harness::HARNESS_OPTIONS options;
  std::string script_path;
  std::string compare;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last has no value, so it matches no branch below and ends in the usage
    // message: with "--screen" alone, argc is 2, i is 1, and 2 < 2 is false.
    const bool has_value = i + 1 < argc;
    if (arg == "--screen" && has_value) {
      // The inner ++i steps over the value, so the loop's own ++i lands on the next option.
      options.screen = argv[++i];
    } else if (arg == "--script" && has_value) {
      script_path = argv[++i];
    } else if (arg == "--capture" && has_value) {
      // Repeats add up here, while for the other valued options the last one wins: "--capture 3
      // --capture 8" leaves 3 and 8.
      options.capture_passes.push_back(std::atoi(argv[++i]));
    } else if (arg == "--prefix" && has_value) {
      options.capture_prefix = argv[++i];
    } else if (arg == "--front-end") {
      options.front_end = true;
    } else if (arg == "--data" && has_value) {
      options.data = argv[++i];
    } else if (arg == "--software") {
      options.software = true;
    } else if (arg == "--compare" && has_value) {
      compare = argv[++i];
    } else if (arg == "--cap" && has_value) {
      options.pass_cap = std::atoi(argv[++i]);
    } else if (arg == "--team" && has_value) {
      options.team = std::atoi(argv[++i]);
    } else if (arg == "--fixture" && has_value) {
      options.fixture = argv[++i];
    } else {
      std::fprintf(stderr, "usage: menu_harness --screen NAME --script FILE [--capture PASS] [--prefix NAME] [--cap N] [--software] [--compare GOLDEN.png] [--front-end --data DIR [--team ID] [--fixture current|N]]\n");
      return 1;
    }
  }
  // Without --script the run gets an empty script text.
  if (!script_path.empty()) {
    std::string problem;
    if (!read_tool_text(script_path, options.script, problem)) {
      std::fprintf(stderr, "%s: %s\n", script_path.c_str(), problem.c_str());
      return 1;
    }
  }
  std::string error;
  const int32_t code = menu_harness::run_harness(options, &error);
  // Only code 1 comes with a reason in error; code 3, the pass cap, is returned without a message
  // here.
  if (code == 1) std::fprintf(stderr, "%s\n", error.c_str());
  if (code != 0 || compare.empty()) return code;
  platform::RGB_PICTURE golden;
  std::string problem;
  if (!platform::png_read_rgb(compare.c_str(), golden, &problem)) {
    std::fprintf(stderr, "%s: %s\n", compare.c_str(), problem.c_str());
    return 1;
  }
  // The first capture that differs ends the check, so later ones are not reported.
  for (const std::string& capture : menu_harness::harness_captures()) {
    platform::RGB_PICTURE shown;
    // The read comes first, so pixels are compared only once shown is filled; an unreadable
    // capture counts as differing.
    if (!platform::png_read_rgb(capture.c_str(), shown, &problem) || !(shown == golden)) {
      std::fprintf(stderr, "%s differs from %s\n", capture.c_str(), compare.c_str());
      return 1;
    }
    std::printf("%s equals %s\n", capture.c_str(), compare.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("menu_harness", [&] { return menu_harness_main(argc, argv); });
}
