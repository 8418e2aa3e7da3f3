// The main menu's game mode button.
#include "front_end/competition_flow.h"

#include <cstdio>

#include "front_end/front_end_shell.h"
#include "front_end/icon_templates.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

struct MODE_BUTTON {
  MENU_ICON* icon = nullptr;
  char text[64] = {};
};
MODE_BUTTON mode_button;

// The press only records a result; acting on it is left to the code that reads menu_result.
void mode_button_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = RESULT_GAME_MODE; }

}  // namespace

void add_game_mode_button() {
  // While a button is held, a second call changes nothing, and the caption stays that of the mode
  // when it was made.
  if (mode_button.icon != nullptr) return;
  std::snprintf(mode_button.text, sizeof mode_button.text, "%s", game_mode_name(game_state.game_mode));
  mode_button.icon = new_text_icon(FRONT_END_TEXT_STYLE, mode_button.text, ICON_SELECTABLE, "game_mode_icon");
  set_icon_callback(mode_button.icon, ICON_ACTIVATED, mode_button_pressed);
  add_icon(mode_button.icon, scale_x(320), scale_y(135), 0);
  // The caption's width varies with the mode's name, so the icon is centred on 320 after it is
  // placed.
  center_text_icon_at(mode_button.icon, scale_x(320));
}

void remove_game_mode_button() { free_live_icon(mode_button.icon); }

