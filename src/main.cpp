// The program entry: reads the command line, seeds the generator and runs the start-up order of the
// whole system, then hands over to the front end.
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/match_audio.h"
#include "audio/pre_seed_initialisers.h"
#include "core/command_line.h"
#include "core/random.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_input_services.h"
#include "front_end/game_settings.h"
#include "match_flow/match.h"
#include "menu/engine_routines.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace {

// Read from option "dat"; nothing uses it.
int32_t data_option_value = 0;

// The command text as the system receives it: the arguments after the program name, joined by
// spaces, with the value of an argument that holds a space put in double quotes.
std::string command_text(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    const char* argument = argv[i];
    const char* separator = std::strchr(argument, ' ') != nullptr ? std::strpbrk(argument + 1, ":=") : nullptr;
    if (separator == nullptr || separator[1] == '"') {
      text += argument;
      continue;
    }
    text.append(argument, static_cast<size_t>(separator - argument) + 1);
    text += '"';
    text += separator + 1;
    text += '"';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Built before anything draws from the generator, as static start-up would build them.
  run_pre_seed_initialisers();
  platform::select_backend_from_environment(platform::BACKEND_KIND::sdl);
  if (platform::backend_kind() == platform::BACKEND_KIND::headless) {
    // A headless run's clock moves only as frames are shown.
    std::string error;
    if (!platform::headless_clock::set_present_step_from_environment(16, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    declare_front_end_marks();
  }

  std::string text = command_text(argc, argv);
  parse_command_line(text.c_str());

  data_option_value = 0;
  if (const char* dat = find_option("dat")) scan_decimal(dat, &data_option_value);

  int32_t seed = default_seed();
  if (const char* game_num = find_option("game_num")) scan_decimal(game_num, &seed);
  random_seed(static_cast<uint32_t>(seed));

  reset_language();
  // The engine sets the text and sprite switches as it starts: the menu library takes them.
  install_menu_engine_routines();
  match.init_display();
  play_intro_movies();
  match.load_match_resources();
  install_match_audio();
  // The front end's controller screens and configuration reach the match's devices from here on.
  install_game_input_services();
  install_controller_release_hook(release_controller_assignments);
  set_default_game_settings();
  front_end_main();
  show_demo_end_screen(10.0f);
  match.shutdown_display();

  // The at-exit restorers and the static destructors run as the process ends.
  return 0;
}
