// The controller configuration screen: a row per controller (at most two, joysticks first, then
// the keyboard) with its controller type, a Change button for its keys (menu result 23, the key
// assignment screen) and, in the front end, one for the set plays (menu result 24), and its
// "AI Assist" tick. The rows edit settings_edit; the same rows, in the in-game style and without
// the set-play button, make the pause menu's controller page.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr uint8_t RESULT_KEY_CONFIG = 23;
constexpr uint8_t RESULT_SET_PLAY_CONFIG = 24;
constexpr int32_t MOST_CONTROLLER_ROWS = 2;

extern MENU_SCREEN controller_config_screen;

void controller_config_open(MENU_SCREEN* screen);
void controller_config_close(MENU_SCREEN* screen);
void controller_config_frame(MENU_SCREEN* screen);

void reset_controller_rows();
// full: the front end's rows (both Change buttons); otherwise the in-game page's.
void build_controller_rows(bool full);
void build_controller_row(bool full, int32_t device);
void remove_controller_rows();
// What the in-game page does when a row's first Change is activated (null in the front end).
using CHANGE_BUTTON_HOOK = void (*)(int32_t device);
void set_in_game_change_hook(CHANGE_BUTTON_HOOK hook);

// The row callbacks, as the row's icons call them (the icon carries the device in its spare word).
void change_button_config(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void change_set_play_config(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void toggle_ai_assist(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);

struct CONTROLLER_ROW_VIEW {
  int32_t device = -1;
  int32_t y = 0;
  const char* label = nullptr;
  const char* type = nullptr;
  int32_t changes = 0;
  MENU_ICON* change_icons[2] = {};
  MENU_ICON* tick = nullptr;
  int32_t tick_frame = 0;
};
struct CONTROLLER_CONFIG_VIEW {
  int32_t rows = 0;
  CONTROLLER_ROW_VIEW row[MOST_CONTROLLER_ROWS];
};
CONTROLLER_CONFIG_VIEW controller_config_view();
void controller_config_screen_reset();
