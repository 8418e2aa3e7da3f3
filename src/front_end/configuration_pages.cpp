/*
 * Runs configuration screens one after another in a single loop, using the menu result each one
 * leaves as the key for what runs next. Screens edit settings_edit, while game_settings stays live
 * until a commit copies the one over the other. The small helpers all switch on the same result
 * number, so a new page needs its entry in the screen lookup and the name lookup alike.
 */
#include "front_end/configuration_pages.h"

#include "front_end/audio_config.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/controller_config.h"
#include "front_end/controller_config_screen.h"
#include "front_end/dtc_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/game_settings_screen.h"
#include "front_end/key_config.h"
#include "menu/screen_runner.h"

namespace {

const char* page_name(int32_t result) {
  switch (result) {
    case RESULT_AUDIO_PAGE: return "audio_config_screen";
    case RESULT_VIDEO_PAGE: return "video_config_screen";
    case RESULT_GAME_SETTINGS_PAGE: return "game_settings_screen";
    case RESULT_CONTROLLER_PAGE: return "controller_config_screen";
    case RESULT_KEY_CONFIG: return "key_config_screen";
    case RESULT_SET_PLAY_CONFIG: return "dtc_config_screen";
    default: return "";
  }
}

void prepare_page(int32_t result) {
  if (result == RESULT_AUDIO_PAGE) prepare_audio_config_screen();
  if (result == RESULT_GAME_SETTINGS_PAGE) prepare_game_settings_screen();
  if (result == RESULT_VIDEO_PAGE) prepare_video_config_screen();
}

bool saves_controllers(int32_t page) {
  return page == RESULT_CONTROLLER_PAGE || page == RESULT_KEY_CONFIG || page == RESULT_SET_PLAY_CONFIG;
}

// The copy comes first because both apply_controller_config and the save read game_settings, not
// settings_edit.
void commit(int32_t page) {
  game_settings = settings_edit;
  trace_front_end("%s commit", page_name(page));
  if (!saves_controllers(page)) return;
  apply_controller_config();
  const int saved = save_config_default_path();
  trace_front_end("configuration %s", saved != 0 ? "saved" : "not saved");
}

void discard(int32_t page) {
  settings_edit = game_settings;
  trace_front_end("%s discard", page_name(page));
}

}  // namespace

MENU_SCREEN* configuration_page_for(int32_t result) {
  switch (result) {
    case RESULT_AUDIO_PAGE: return &audio_config_screen;
    case RESULT_VIDEO_PAGE: return &video_config_screen;
    case RESULT_GAME_SETTINGS_PAGE: return &game_settings_screen;
    case RESULT_CONTROLLER_PAGE: return &controller_config_screen;
    case RESULT_KEY_CONFIG: return &key_config_screen;
    case RESULT_SET_PLAY_CONFIG: return &dtc_config_screen;
    default: return nullptr;
  }
}

// Covers only 15 to 18. Results 23 and 24 also have screens, but they are reached from the
// controller page, so they do not count here.
bool is_configuration_page_result(int32_t result) {
  return result >= RESULT_AUDIO_PAGE && result <= RESULT_CONTROLLER_PAGE;
}

int32_t run_configuration_pages(int32_t first_result) {
  int32_t page = first_result;
  for (;;) {
    MENU_SCREEN* screen = configuration_page_for(page);
    // A first result that is no page comes straight back with no screen run.
    if (screen == nullptr) return page;
    prepare_page(page);
    run_traced_screen(screen, page_name(page));
    const int32_t result = menu_result;
    const bool sub_page = page == RESULT_KEY_CONFIG || page == RESULT_SET_PLAY_CONFIG;
    switch (result) {
      case MENU_RESULT_OK:
        commit(page);
        if (!sub_page) return result;
        // A sub-page's Next or Back ends only that sub-page, and the loop goes on with the
        // controller page.
        page = RESULT_CONTROLLER_PAGE;
        break;
      case MENU_RESULT_CANCEL:
        discard(page);
        if (!sub_page) return result;
        page = RESULT_CONTROLLER_PAGE;
        break;
      case MENU_RESULT_YES:
        quit_program = 1;
        return result;
      default:
        // Moving to another page neither commits nor discards, so this loop leaves settings_edit
        // as it stands: 15, then 17, then Next makes one commit.
        if (configuration_page_for(result) == nullptr) return result;
        page = result;
        break;
    }
  }
}
