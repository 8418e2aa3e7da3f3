// The key assignment screen: one device's twelve inputs (four directions, up to eight buttons) in
// a list, the device's controller type stepped with two arrows (with the type's help lines), and
// an input reassigned by choosing its row and pressing the new key or button. The same screen
// runs inside the match as the pause menu's key page, in the in-game style, without polling.
#pragma once
#include <cstdint>

#include "front_end/input_seam.h"
#include "menu/menu_icons.h"

constexpr int32_t KEY_ROWS = DEVICE_MAP_ENTRIES;
constexpr int32_t KEY_STYLE_IN_GAME = 0;
constexpr int32_t KEY_STYLE_FRONT_END = 1;

extern MENU_SCREEN key_config_screen;

// The next type from `type` by `step` (+1 or -1, wrapping through the sixteen) of the device's kind
// (the keyboard's for device 14, a joystick's for 0-13) that needs no more buttons than it has; the
// type itself when none does (a search of one pass).
int32_t next_fitting_controller_type(int32_t device, int32_t type, int32_t buttons, int32_t step);
// Whether the type suits the device: its kind, and for a joystick no more buttons than it has.
bool controller_type_fits(int32_t device, int32_t type, int32_t buttons);

// The text a key shows: its name from the key-name table, else its upper-cased character.
const char* key_name(int32_t scan_code);
// Keys that are never taken: Ctrl, both Enters, Escape, F1-F12.
bool is_refused_key(int32_t scan_code);

// The device and both copies of its twelve values (the type argument is not read).
void select_key_config_device(int32_t type, int32_t device);
void key_config_open(int32_t style);
void key_config_close();
// One frame; `poll` nonzero reads the devices first (the front end), 0 as the in-game page.
void key_config_frame(int32_t poll);
// Writes the working values to the device's row unless one is 0 (then report 43, menu result 0).
void commit_key_assignments(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
bool key_assignments_complete();
// Starts reassigning row r, as its field's activation does.
void start_key_reassign(int32_t row);
// The type arrows: the device's type in the edit copy stepped to the next that fits.
void step_key_config_type(int32_t step);

struct KEY_CONFIG_VIEW {
  bool open = false;
  int32_t device = -1;
  int32_t rows = 0;
  bool waiting = false;
  int32_t selected_row = -1;
  int32_t working[KEY_ROWS] = {};
  int32_t committed[KEY_ROWS] = {};
  const char* fields[KEY_ROWS] = {};
  bool selectable[KEY_ROWS] = {};
  MENU_ICON* field_icons[KEY_ROWS] = {};
  const char* prompt = nullptr;
  const char* title = nullptr;
  int32_t help_lines = 0;
};
KEY_CONFIG_VIEW key_config_view();
void key_config_reset();
