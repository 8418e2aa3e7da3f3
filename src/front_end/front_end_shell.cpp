#include "front_end/front_end_shell.h"

#include <cstdio>

#include "core/random.h"
#include "platform/system.h"

void play_intro_movies() { platform::System::debug_output("startup: play_intro_movies\n"); }

void front_end_main() {
  // The first draws show how the generator was seeded.
  int first = random_int();
  int second = random_int();
  int third = random_int();
  char line[80];
  std::snprintf(line, sizeof(line), "startup: front_end_main draws %d %d %d\n", first, second, third);
  platform::System::debug_output(line);
}

void show_demo_end_screen(float seconds) {
  char line[64];
  std::snprintf(line, sizeof(line), "startup: show_demo_end_screen %.1f\n", static_cast<double>(seconds));
  platform::System::debug_output(line);
}
