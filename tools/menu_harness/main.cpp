// menu_harness --screen NAME --script FILE [--capture PASS]... [--prefix NAME] [--cap PASSES] [--software]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "menu_harness/menu_harness.h"

int main(int argc, char** argv) {
  menu_harness::HARNESS_OPTIONS options;
  std::string script_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--screen" && has_value) {
      options.screen = argv[++i];
    } else if (arg == "--script" && has_value) {
      script_path = argv[++i];
    } else if (arg == "--capture" && has_value) {
      options.capture_passes.push_back(std::atoi(argv[++i]));
    } else if (arg == "--prefix" && has_value) {
      options.capture_prefix = argv[++i];
    } else if (arg == "--software") {
      options.software = true;
    } else if (arg == "--cap" && has_value) {
      options.pass_cap = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: menu_harness --screen NAME --script FILE [--capture PASS] [--prefix NAME] [--cap N] [--software]\n");
      return 1;
    }
  }
  if (!script_path.empty()) {
    std::ifstream in(script_path);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", script_path.c_str());
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    options.script = text.str();
  }
  std::string error;
  const int32_t code = menu_harness::run_harness(options, &error);
  if (code == 1) std::fprintf(stderr, "%s\n", error.c_str());
  return code;
}
