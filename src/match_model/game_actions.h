// Game actions: how the match asks whether a person wants a given thing done now. Each
// controller's pad word is taken into a snapshot once per tick; an action is a number 0-38 that
// the controller's control set (one of 16 fixed button layouts) turns into a modifier condition
// and a button code tested against the snapshot. The match code never reads devices itself.
#pragma once
#include <cstdint>

#include "match_model/game_input.h"

// The actions by what their users do with them; those without a known role keep their number.
enum GAME_ACTION : int32_t {
  GAME_ACTION_UP = 0,  // 0-3 move the controlled player (and a kick's aim) in the camera's frame
  GAME_ACTION_DOWN = 1,
  GAME_ACTION_LEFT = 2,
  GAME_ACTION_RIGHT = 3,
  GAME_ACTION_PASS_LEFT = 4,
  GAME_ACTION_PASS_RIGHT = 5,
  GAME_ACTION_SPRINT = 6,
  GAME_ACTION_HAND_OFF = 7,
  GAME_ACTION_TOUCH_DOWN = 8,
  GAME_ACTION_SWITCH_PLAYER = 9,
  GAME_ACTION_DIVE_TACKLE = 10,
  GAME_ACTION_CONTEST_11 = 11,
  GAME_ACTION_PUNT = 12,  // a drop kick when in drop-goal range
  GAME_ACTION_UP_AND_UNDER = 13,
  GAME_ACTION_GRUBBER = 14,
  GAME_ACTION_SOCCER_KICK = 15,
  GAME_ACTION_TAKE_KICK = 16,  // restarts, penalties, free kicks and conversions
  GAME_ACTION_RAISE_LAUNCH_ANGLE = 17,
  GAME_ACTION_LOWER_LAUNCH_ANGLE = 18,
  GAME_ACTION_PENALTY_OPTION = 19,
  GAME_ACTION_TURN_AIM_NEGATIVE = 20,  // 20-27 aim a place kick; held screen-frame directions
  GAME_ACTION_TURN_AIM_POSITIVE = 21,
  GAME_ACTION_RAISE_ELEVATION = 22,
  GAME_ACTION_LOWER_ELEVATION = 23,
  GAME_ACTION_LOWER_CURL = 24,
  GAME_ACTION_RAISE_CURL = 25,
  GAME_ACTION_RAISE_POWER = 26,
  GAME_ACTION_LOWER_POWER = 27,
  GAME_ACTION_LINEOUT_28 = 28,
  GAME_ACTION_LINEOUT_29 = 29,
  GAME_ACTION_UNUSED_30 = 30,
  GAME_ACTION_LINEOUT_31 = 31,
  GAME_ACTION_LINEOUT_32 = 32,
  GAME_ACTION_CONTEST_33 = 33,
  GAME_ACTION_CONTEST_34 = 34,
  GAME_ACTION_CONTEST_35 = 35,
  GAME_ACTION_CONTEST_36 = 36,
  GAME_ACTION_CONTEST_37 = 37,
  GAME_ACTION_CONTEST_38 = 38,
  GAME_ACTION_COUNT = 39,
};

constexpr int32_t CONTROL_SET_COUNT = 16;

// Modifier conditions: none pressed from before (buttons 0 and 2 may only be held when newly
// pressed), button 0 held, button 2 held; any other value asks nothing.
constexpr int32_t CONDITION_NO_MODIFIER = 0;
constexpr int32_t CONDITION_BUTTON_0_HELD = 21;
constexpr int32_t CONDITION_BUTTON_2_HELD = 23;

// Button codes: 1-4 turned direction newly pressed, 5-8 screen-frame direction held, 9-16 button
// 0-7 newly pressed, 17-20 turned direction held, 21-28 button 0-7 held; others never hold.
struct CONTROL_CELL {
  int32_t condition;
  int32_t code;
};

// CONTROLLER_MAP[set][action].
const CONTROL_CELL& controller_map_cell(int32_t set, int32_t action);

struct CONTROLLER_SNAPSHOT {
  int32_t control_set = 0;
  uint16_t new_presses = 0;
  uint16_t held = 0;
  // Polls since each pad input was last down: turned up, down, left, right, buttons 0-7.
  uint32_t up_counters[PAD_INPUT_COUNT] = {};
};

// By device number.
extern CONTROLLER_SNAPSHOT controller_snapshots[GAME_INPUT_DEVICE_COUNT];

// Once per tick: the snapshot of every device that is attached to a team as a controller. A
// device no longer attached keeps its last snapshot; the control sets are left alone.
void update_controller_snapshots();
// The snapshot of one device from its current words (0-15; others are ignored).
void take_controller_snapshot(int32_t device);
// Sets outside 0-15 are not stored.
void set_controller_control_set(int32_t device, int32_t set);
// Whether the action holds for the controller; false for a device outside 0-15 or an action
// outside 0-38.
bool test_control_action(const int32_t* device, int32_t action);
// The buttons newly pressed (the new-press word without its low byte).
uint16_t get_pressed_high_buttons(const int32_t* device);
// Whether a turned direction is held.
bool is_low_button_held(const int32_t* device);
void copy_controller_snapshot(CONTROLLER_SNAPSHOT* destination, const int32_t* device);
