/*
 * Turns raw controller input into game actions through a table of control sets. Input is first
 * copied into one shared snapshot per device, and all the tests read that copy, never the live
 * device. An action is looked up by the device's control set and holds when both the condition and
 * the code of its cell are met. Snapshots must therefore be refreshed before the tests: a new
 * press stays in the copy, and keeps answering true, until the next one is taken.
 */
#include "match_model/game_actions.h"

#include "match_model/team.h"

// Indexed by device. The chosen control set lives in the same entry as the input, and taking a
// snapshot leaves it alone.
CONTROLLER_SNAPSHOT controller_snapshots[GAME_INPUT_DEVICE_COUNT];

namespace {

// Per control set, per action: {condition, code}. A held cell without a modifier carries its own
// code as its condition, which asks nothing (h0 and h2 thereby ask for the button they test).
constexpr CONTROL_CELL CONTROLLER_MAP[CONTROL_SET_COUNT][GAME_ACTION_COUNT] = {
    // Set 0, 4Btn Config 1: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {23, 9}, {23, 10}, {23, 12}, {23, 23}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {23, 9}, {23, 10}, {23, 12}, {0, 12}},
    // Set 1, 4Btn Config 2: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 10}, {0, 9}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {23, 9}, {23, 10}, {23, 12}, {23, 23}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {23, 10}, {23, 9}, {23, 12}, {0, 12}},
    // Set 2, 4Btn Config 3: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 11}, {0, 12}, {21, 21}, {0, 9}, {0, 9}, {0, 10}, {0, 11},
      {0, 11}, {21, 10}, {21, 11}, {21, 12}, {22, 22}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {21, 11}, {21, 12}, {21, 10}, {0, 9}},
    // Set 3, 6Btn Config 1: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 13}, {0, 14}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {0, 9}, {0, 10}, {0, 11}, {23, 23}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8}, {0, 5},
      {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 12}, {0, 11}},
    // Set 4, 6Btn Config 2: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {0, 11}, {0, 13}, {0, 14}, {26, 26}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {0, 13}, {0, 14}, {0, 11}, {0, 12}},
    // Set 5, 6Btn Config 3: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 11}, {0, 12}, {21, 21}, {0, 9}, {0, 9}, {0, 12}, {0, 10},
      {0, 10}, {0, 9}, {0, 13}, {0, 14}, {26, 26}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 11},
      {0, 12}, {0, 13}, {0, 14}, {0, 10}, {0, 9}},
    // Set 6, 8Btn Config 1: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 13}, {0, 14}, {24, 24}, {0, 12}, {0, 16}, {0, 10}, {0, 9},
      {0, 9}, {21, 21}, {22, 22}, {0, 11}, {23, 23}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {25, 25}, {26, 26}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 9}, {0, 10}, {0, 12}, {0, 11}},
    // Set 7, 8Btn Config 2: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 15}, {0, 16}, {24, 24}, {0, 12}, {0, 13}, {0, 10}, {0, 9},
      {0, 9}, {21, 21}, {22, 22}, {0, 11}, {23, 23}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 13}, {0, 14}, {0, 12}, {0, 11}},
    // Set 8, 8Btn Config 3: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {23, 23}, {0, 11}, {0, 15}, {0, 10}, {0, 9},
      {0, 9}, {24, 24}, {25, 25}, {0, 14}, {26, 26}, {0, 12}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 21}, {22, 22}, {24, 24}, {25, 25}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 13}, {0, 14}, {0, 12}, {0, 11}},
    // Set 9, Swinder Cfg 1: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 15}, {0, 16}, {24, 24}, {0, 12}, {0, 14}, {0, 10}, {0, 9},
      {0, 9}, {21, 21}, {22, 22}, {0, 11}, {23, 23}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 9}, {0, 10}, {0, 12}, {0, 11}},
    // Set 10, Swinder Cfg 2: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {23, 23}, {0, 11}, {0, 15}, {0, 10}, {0, 9},
      {0, 9}, {24, 24}, {25, 25}, {0, 14}, {26, 26}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 13}, {0, 14}, {0, 12}, {0, 11}},
    // Set 11, Swinder Cfg 3: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 15}, {0, 16}, {23, 23}, {0, 11}, {0, 9}, {0, 10}, {0, 9},
      {0, 9}, {24, 24}, {25, 25}, {0, 14}, {26, 26}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 9}, {0, 10}, {0, 12}, {0, 11}},
    // Set 12, Key Config 1: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {24, 24}, {0, 12}, {0, 11}, {0, 10}, {0, 9},
      {0, 9}, {25, 25}, {26, 26}, {0, 15}, {27, 27}, {0, 13}, {26, 26}, {27, 27}, {0, 13}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {21, 21}, {22, 22}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 13}, {0, 14}, {0, 11}, {0, 12}},
    // Set 13, Key Config 2: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 15}, {0, 16}, {23, 23}, {0, 11}, {0, 11}, {0, 10}, {0, 9},
      {0, 9}, {24, 24}, {25, 25}, {0, 14}, {26, 26}, {0, 9}, {22, 22}, {23, 23}, {0, 9}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {27, 27}, {28, 28}, {22, 22}, {23, 23}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10},
      {0, 9}, {0, 10}, {0, 13}, {0, 14}, {0, 12}, {0, 11}},
    // Set 14, Key Config 3: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {0, 11}, {0, 13}, {0, 14}, {26, 26}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {0, 13}, {0, 14}, {0, 11}, {0, 12}},
    // Set 15, Key Config 4: actions 0-38.
    {{17, 17}, {18, 18}, {19, 19}, {20, 20}, {0, 9}, {0, 10}, {24, 24}, {0, 12}, {0, 12}, {0, 10}, {0, 9},
      {0, 9}, {23, 9}, {23, 10}, {23, 12}, {23, 23}, {0, 11}, {21, 21}, {22, 22}, {0, 11}, {0, 7}, {0, 8},
      {0, 5}, {0, 6}, {21, 7}, {21, 8}, {21, 5}, {21, 6}, {0, 1}, {0, 2}, {0, 9}, {0, 9}, {0, 10}, {0, 9},
      {0, 10}, {23, 9}, {23, 10}, {23, 12}, {0, 12}},
};

// Returned for a set or action out of range. Code 0 lies in none of the ranges of code_holds, so
// this cell never fires. It is a constant at namespace level because controller_map_cell returns a
// reference to it.
constexpr CONTROL_CELL NO_CELL = {CONDITION_NO_MODIFIER, 0};

// The null test has to come first, since the other two read through the pointer.
bool valid_device(const int32_t* device) {
  return device != nullptr && *device >= 0 && *device < GAME_INPUT_DEVICE_COUNT;
}

bool condition_met(int32_t condition, const CONTROLLER_SNAPSHOT& s) {
  switch (condition) {
    case CONDITION_NO_MODIFIER:
      // A modifier blocks only when it was already down before this snapshot. One pressed just now
      // does not, so an action on the press of button 0 or 2 itself can still fire.
      return !((s.held & PAD_BUTTON_0) != 0 && (s.new_presses & PAD_BUTTON_0) == 0) &&
             !((s.held & PAD_BUTTON_2) != 0 && (s.new_presses & PAD_BUTTON_2) == 0);
    case CONDITION_BUTTON_0_HELD:
      return (s.held & PAD_BUTTON_0) != 0;
    case CONDITION_BUTTON_2_HELD:
      return (s.held & PAD_BUTTON_2) != 0;
    default:
      // Other conditions ask nothing, which leaves the decision to code_holds.
      return true;
  }
}

// Codes fall into ranges, each mapped to a run of bits in the new presses or the held inputs. The
// same input can have one code for its press and another for being held: code 10 is a new press of
// bit 9, code 22 is bit 9 held. A code outside the ranges is false.
bool code_holds(int32_t code, const CONTROLLER_SNAPSHOT& s) {
  // Code 3, for example, gives bit 2, the mask 0x0004.
  if (code >= 1 && code <= 4) return (s.new_presses & (1u << (code - 1))) != 0;
  // Bits 4 to 7 can be tested only as held: code 7 reads bit 6. No code asks for a new press of
  // them.
  if (code >= 5 && code <= 8) return (s.held & (1u << (code - 5 + 4))) != 0;
  if (code >= 9 && code <= 16) return (s.new_presses & (1u << (code - 9 + 8))) != 0;
  if (code >= 17 && code <= 20) return (s.held & (1u << (code - 17))) != 0;
  // Bits 8 to 15 held, the same inputs whose presses are codes 9 to 16: code 24 reads bit 11.
  if (code >= 21 && code <= 28) return (s.held & (1u << (code - 21 + 8))) != 0;
  return false;
}

}  // namespace

// Safe to call with any numbers: a bad set or action gives NO_CELL, so callers need no null check.
const CONTROL_CELL& controller_map_cell(int32_t set, int32_t action) {
  if (set < 0 || set >= CONTROL_SET_COUNT || action < 0 || action >= GAME_ACTION_COUNT) return NO_CELL;
  return CONTROLLER_MAP[set][action];
}

// Ignores a device out of range. The control set is not written, so a player's choice lasts from
// one snapshot to the next.
void take_controller_snapshot(int32_t device) {
  if (device < 0 || device >= GAME_INPUT_DEVICE_COUNT) return;
  CONTROLLER_SNAPSHOT& s = controller_snapshots[device];
  s.new_presses = get_buttons_pressed(device);
  s.held = get_buttons_held(device);
  const uint32_t* counters = get_device_up_counters(device);
  // The counters are copied one by one, so a snapshot handed out later stays as it was when taken.
  for (int i = 0; i < PAD_INPUT_COUNT; ++i) s.up_counters[i] = counters[i];
}

// Refreshes only devices attached to a team; the others keep their last snapshot. The slot number
// from get_controller_slot serves directly as the device number, and the player it also returns is
// not needed.
void update_controller_snapshots() {
  for (const TEAM& team : teams) {
    for (int32_t k = 0; k < team.get_controller_count(); ++k) {
      int32_t device = NO_INPUT_DEVICE;
      PLAYER* player = nullptr;
      team.get_controller_slot(k, device, player);
      take_controller_snapshot(device);
    }
  }
}

// With either number out of range nothing changes and the device keeps its earlier set.
void set_controller_control_set(int32_t device, int32_t set) {
  if (device < 0 || device >= GAME_INPUT_DEVICE_COUNT || set < 0 || set >= CONTROL_SET_COUNT) return;
  controller_snapshots[device].control_set = set;
}

bool test_control_action(const int32_t* device, int32_t action) {
  if (!valid_device(device) || action < 0 || action >= GAME_ACTION_COUNT) return false;
  const CONTROLLER_SNAPSHOT& s = controller_snapshots[*device];
  const CONTROL_CELL& cell = controller_map_cell(s.control_set, action);
  // Both halves must hold. Cells with one code and different conditions share an input between
  // actions: in set 0, actions 20 {0, 7} and 24 {21, 7} both read held bit 6, and the condition
  // decides which applies.
  return condition_met(cell.condition, s) && code_holds(cell.code, s);
}

uint16_t get_pressed_high_buttons(const int32_t* device) {
  if (!valid_device(device)) return 0;
  // The bits keep their places and are not shifted down, so the result can be tested with the pad
  // masks. Zero means either no new press or no valid device.
  return static_cast<uint16_t>(controller_snapshots[*device].new_presses & PAD_BUTTONS);
}

bool is_low_button_held(const int32_t* device) {
  // True if one or more of bits 0 to 3 is held, the same bits that codes 17 to 20 test one at a
  // time.
  return valid_device(device) && (controller_snapshots[*device].held & 0x000f) != 0;
}

// Copies the whole entry, control set included. With a bad device the destination is left
// untouched, so a caller who may pass one should fill it beforehand.
void copy_controller_snapshot(CONTROLLER_SNAPSHOT* destination, const int32_t* device) {
  if (destination == nullptr || !valid_device(device)) return;
  *destination = controller_snapshots[*device];
}
