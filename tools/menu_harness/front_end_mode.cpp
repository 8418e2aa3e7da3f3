// --front-end: one of the game's own front-end screens, run in a copy of the data tree with every
// layer as the game starts them (display, match resources, settings, the configuration file, the
// front end opened with the main menu's icons), under the harness's pass script, with the game's
// "front_end:" trace. Afterwards it says whether the live device records are still the ones the
// configuration file gave.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio/match_audio.h"
#include "audio/pre_seed_initialisers.h"
#include "front_end/audio_config.h"
#include "front_end/controller_config.h"
#include "front_end/controller_config_screen.h"
#include "front_end/dtc_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_input_services.h"
#include "front_end/game_settings.h"
#include "front_end/game_settings_screen.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/key_config.h"
#include "front_end/post_match_screen.h"
#include "front_end/team_from_squad.h"
#include "front_end/team_selection.h"
#include "match_flow/match.h"
#include "menu/engine_routines.h"
#include "menu/screen_runner.h"
#include "menu_harness/menu_harness.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace {

SCREEN_HANDLER screen_handler = nullptr;

// The screen's own pass, then the harness's: its script's events and captures by pass.
void harnessed_pass(MENU_SCREEN* screen) {
  if (screen_handler != nullptr) screen_handler(screen);
  menu_harness::harness_pass(screen);
}

// --fixture: "current" for the current match, else a fixture number of the game mode's table
// (pools: pool N / 6 fixture N % 6; knockouts: round N / 4 match N % 4; leagues: fixture N; trophy
// series: the current tournament's match N).
bool choose_fixture(const std::string& fixture, std::string* error) {
  if (fixture == "current") return select_statistics_fixture(-1, 1, 0, 0);
  char* end = nullptr;
  const long n = std::strtol(fixture.c_str(), &end, 10);
  if (fixture.empty() || *end != '\0' || n < 0 || n > 255) {
    *error = "--fixture takes current or a fixture number, not " + fixture;
    return false;
  }
  const int32_t index = static_cast<int32_t>(n);
  int32_t group = 0, match = index;
  switch (game_state.game_mode) {
    case GAME_MODE_WORLD_CUP_POOLS: group = index / WORLD_CUP_POOL_FIXTURES, match = index % WORLD_CUP_POOL_FIXTURES; break;
    case GAME_MODE_WORLD_CUP_KNOCKOUTS: group = index / KNOCKOUT_ROUND_SLOTS, match = index % KNOCKOUT_ROUND_SLOTS; break;
    case GAME_MODE_BLEDISLOE:
    case GAME_MODE_CALCUTTA: group = CURRENT_TOURNAMENT_GROUP; break;
    default: break;
  }
  if (select_statistics_fixture(-1, 0, group, match)) return true;
  *error = "no fixture " + fixture + " in game mode " + std::to_string(game_state.game_mode);
  return false;
}

MENU_SCREEN* front_end_screen(const std::string& name, const menu_harness::HARNESS_OPTIONS& options, std::string* error) {
  if (name == "team_selection_screen") {
    set_team_selection_team(options.team);
    return &team_selection_screen;
  }
  if (name == "team_from_squad_screen") {
    prepare_team_from_squad(options.team >= 0 ? options.team : game_state.current_match.home_team());
    return &team_from_squad_screen;
  }
  if (name == "post_match_screen") {
    if (!choose_fixture(options.fixture, error)) return nullptr;
    load_post_match_icons();
    return &post_match_screen;
  }
  if (name == "audio_config_screen") {
    prepare_audio_config_screen();
    return &audio_config_screen;
  }
  if (name == "controller_config_screen") return &controller_config_screen;
  if (name == "key_config_screen") {
    // As the keyboard row's Change button does.
    select_key_config_device(0, KEYBOARD_DEVICE_NUMBER);
    return &key_config_screen;
  }
  if (name == "game_settings_screen") {
    prepare_game_settings_screen();
    return &game_settings_screen;
  }
  if (name == "video_config_screen") return &video_config_screen;
  if (name == "dtc_config_screen") {
    // As the controller configuration's set-play button does.
    select_first_dtc_team();
    return &dtc_config_screen;
  }
  return nullptr;
}

bool same_devices(const DEVICE_SLOT* a, const DEVICE_SLOT* b) {
  for (int32_t i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    if (std::strncmp(a[i].device_name, b[i].device_name, DEVICE_NAME_BYTES) != 0 ||
        a[i].device_number != b[i].device_number || a[i].controller_type != b[i].controller_type ||
        a[i].ai_assist != b[i].ai_assist) {
      return false;
    }
  }
  return true;
}

int32_t run_front_end_screen(const menu_harness::HARNESS_OPTIONS& options, std::string* error) {
  std::error_code failed;
  std::filesystem::current_path(options.data, failed);
  if (failed) {
    *error = "cannot work in the data tree " + options.data + ": " + failed.message();
    return 1;
  }
  run_pre_seed_initialisers();
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(menu_harness::HARNESS_PRESENT_MS);
  declare_front_end_marks();
  reset_language();
  install_menu_engine_routines();
  match.init_display();
  match.load_match_resources();
  install_match_audio();
  install_game_input_services();
  install_controller_release_hook(release_controller_assignments);
  set_default_game_settings();
  open_front_end();
  settings_edit = game_settings;
  init_controller_config();
  copy_controller_settings_to_edit();
  apply_controller_config();
  init_icon_animation_tables();
  load_main_menu_icons();
  DEVICE_SLOT configured[DEVICE_SLOT_COUNT];
  std::memcpy(configured, game_settings.devices, sizeof configured);

  MENU_SCREEN* screen = front_end_screen(options.screen, options, error);
  if (screen == nullptr) {
    if (error->empty()) {
      *error = "no front-end screen named " + options.screen + " (audio_config_screen, dtc_config_screen, controller_config_screen, key_config_screen, "
               "game_settings_screen, video_config_screen, team_selection_screen, team_from_squad_screen, post_match_screen)";
    }
    close_front_end();
    match.shutdown_display();
    return 1;
  }
  screen_handler = screen->frame_handler;
  screen->frame_handler = harnessed_pass;
  menu_harness::harness_begin_passes();
  run_traced_screen(screen, options.screen.c_str());
  screen->frame_handler = screen_handler;
  std::printf("end result %d passes %d\n", menu_result, menu_harness::harness_pass_number());
  std::printf("live devices %s the configuration file's\n",
              same_devices(configured, game_settings.devices) ? "are still" : "are no longer");
  std::fflush(stdout);
  close_front_end();
  match.shutdown_display();
  return 0;
}

[[maybe_unused]] const bool registered = (menu_harness::set_front_end_runner(run_front_end_screen), true);

}  // namespace
