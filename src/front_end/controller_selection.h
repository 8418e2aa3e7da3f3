// The main menu: the two teams of the coming game and one row per detected controller, slid to
// the left (home), left in the middle (computer) or slid to the right (away). Its next button
// records who is human, attaches the chosen controllers to the match teams and, with the hardware
// renderer, runs the coin toss over the menu.
//
// Only the first two rows have icons: they alone answer their pads, slide and are attached. The
// rows of further devices are listed and never move.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t CONTROLLER_ROW_SLOTS = 16;
constexpr int32_t SHOWN_CONTROLLER_ROWS = 2;
constexpr int32_t NO_INDICATOR = 58;
constexpr int32_t FIRST_INDICATOR = 36;
constexpr int32_t MOST_ASSIGNED_ROWS = 4;

enum ROW_MOTION : int32_t { ROW_LOCKED = -1, ROW_STILL = 0, ROW_TO_HOME = 1, ROW_TO_MIDDLE = 2, ROW_TO_AWAY = 3 };
enum ROW_POSITION : int32_t { ROW_NOWHERE = -1, ROW_HOME = 4, ROW_MIDDLE = 5, ROW_AWAY = 6 };
enum ROW_DIRECTION : int32_t { MOVE_LEFT = 4, MOVE_RIGHT = 8 };

// Bits of the sides a row may be slid to.
constexpr int32_t HOME_ALLOWED = 0x1;
constexpr int32_t AWAY_ALLOWED = 0x2;

struct CONTROLLER_ROW {
  int32_t motion = ROW_STILL;
  int32_t position = ROW_MIDDLE;
  int32_t indicator_shown = -1;  // the row's own index while its indicator is on screen
  const MENU_ICON* picture = nullptr;
  int32_t x = 0, y = 0;  // where the row icon starts (virtual 640 by 480)
  MENU_ICON* icon = nullptr;
  int32_t device = 16;
  int32_t indicator = NO_INDICATOR;
};

extern MENU_SCREEN controller_selection_screen;

// Before each run: the sides that may be chosen and the backdrop picture, by game mode.
void prepare_controller_selection();
void controller_selection_next(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void request_controller_move(int32_t row, int32_t device, int32_t direction);

// The screen's state, for inspection.
CONTROLLER_ROW* controller_rows();
int32_t controller_row_count();
int32_t allowed_controller_sides();
const char* controller_selection_backdrop();
