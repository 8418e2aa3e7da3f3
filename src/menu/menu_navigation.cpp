/*
 * Turns key and joystick state into one input byte per pass and moves current_icon with it.
 * read_menu_input gathers the byte, separates fresh presses from held ones, adds timed repeats,
 * then runs the arrow, page and Tab steps in that order. Steps inside a group follow the order of
 * active_icons, while group steps compare the low seven bits of the group byte. The flags in
 * consumed link read_menu_input to release_consumed_keys, which has to run after it to clear the
 * key entries it used.
 */
#include "menu/menu_navigation.h"

#include "core/menu_input_devices.h"
#include "menu/screen_runner.h"

// Directions and select bits that went down in this pass, plus directions due for a repeat;
// menu_input_held has the whole byte.
uint8_t menu_input_new = 0;
uint8_t menu_input_held = 0;
uint8_t menu_keys_enabled = 1;
uint8_t menu_joystick_enabled = 0;
// -1 reads every joystick; another value reads just the one with that index.
int32_t menu_joystick = -1;

SCREEN_HANDLER previous_page_callback = nullptr;
SCREEN_HANDLER next_page_callback = nullptr;
SCREEN_HANDLER page_up_callback = nullptr;
SCREEN_HANDLER page_down_callback = nullptr;
SCREEN_HANDLER left_callback = nullptr;
SCREEN_HANDLER right_callback = nullptr;

namespace {

struct NAVIGATION_KEY {
  int32_t scan_code;
  uint8_t bits;
};
// Left, Right, Up, Down, Return: the keys whose entries the runner releases.
constexpr NAVIGATION_KEY NAVIGATION_KEYS[5] = {
    {KEY_LEFT, MENU_LEFT}, {KEY_RIGHT, MENU_RIGHT}, {KEY_UP, MENU_UP}, {KEY_DOWN, MENU_DOWN}, {KEY_RETURN, MENU_SELECT}};

// Parallel to NAVIGATION_KEYS: set when a key is seen down, cleared once its entry has been
// released.
uint8_t consumed[5] = {};
uint8_t previous_input = 0;
int32_t repeat_countdown = MENU_REPEAT_FIRST_MS;
uint8_t joystick_directions[MENU_JOYSTICKS] = {};
uint32_t joystick_buttons[MENU_JOYSTICKS] = {};
// Starts at 1, so the first joystick read forgets old state and counts whatever is down then as
// new.
uint8_t joystick_reset_request = 1;

// Compares the whole group byte, paged bit included, and skips clipped icons through
// icon_focusable.
bool in_group(const ACTIVE_ICON& slot, uint8_t group) {
  return slot.icon != nullptr && icon_focusable(slot.icon) && slot.group == group;
}

// Selectable, not frozen, not disabled: clipping does not matter to group steps.
bool group_candidate(const ACTIVE_ICON& slot) {
  return slot.icon != nullptr && (slot.icon->flags & ICON_SELECTABLE) != 0 && (slot.icon->flags & ICON_FROZEN) == 0 &&
         slot.icon->state != ICON_DISABLED;
}

MENU_ICON* first_in_group(uint8_t group) {
  for (const auto& slot : active_icons) {
    if (in_group(slot, group)) return slot.icon;
  }
  return nullptr;
}

MENU_ICON* last_in_group(uint8_t group) {
  for (int32_t i = ACTIVE_ICON_SLOTS - 1; i >= 0; --i) {
    if (in_group(active_icons[i], group)) return active_icons[i].icon;
  }
  return nullptr;
}

// After a page callback has moved the icons: the group's first (or last) focusable icon, or the
// current one when the page left none.
MENU_ICON* after_page(SCREEN_HANDLER callback, MENU_SCREEN* screen, bool last) {
  callback(screen);
  // The searches below skip icons flagged as clipped, so the flags have to be brought up to date
  // with the moved icons first.
  recheck_icon_clipping();
  MENU_ICON* icon = last ? last_in_group(current_group) : first_in_group(current_group);
  return icon != nullptr ? icon : current_icon;
}

// The nearest focusable icon of the current group before (step -1) or after (step +1) the current
// one in table order; at the end, a page callback or a wrap.
MENU_ICON* focus_step(MENU_SCREEN* screen, int32_t step, SCREEN_HANDLER page_callback) {
  const int32_t start = step < 0 ? ACTIVE_ICON_SLOTS - 1 : 0;
  // The walk starts at the far end of the table, so icons met before the current one lie on the
  // wrong side and are passed over. With icons in slots 3, 5 and 8 and the focus on 5, a +1 step
  // returns slot 8; from 8 the walk runs out and an unpaged group wraps to slot 3.
  bool seen_current = false;
  for (int32_t i = start; i >= 0 && i < ACTIVE_ICON_SLOTS; i += step) {
    const ACTIVE_ICON& slot = active_icons[i];
    if (slot.icon == current_icon && slot.icon != nullptr) {
      seen_current = true;
      continue;
    }
    if (seen_current && current_group != 0 && in_group(slot, current_group)) return slot.icon;
  }
  if ((current_group & GROUP_PAGED) != 0 && page_callback != nullptr) {
    // Paging forward focuses the last icon of the group and paging backward the first, so the
    // focus stays at the edge it was leaving.
    return after_page(page_callback, screen, step > 0);
  }
  MENU_ICON* wrap = step < 0 ? last_in_group(current_group) : first_in_group(current_group);
  // Group 0 neither steps nor wraps: the focus stays where it is.
  return wrap != nullptr && current_group != 0 ? wrap : current_icon;
}

// The group byte chosen by a group step, or -1 when none qualifies.
int32_t find_group(bool upward, int32_t bound_low, int32_t bound_high) {
  const int32_t current_low = current_group & GROUP_LOW_BITS;
  int32_t best = -1;
  // Starts one past the bound, so the first group in range beats it. From group 2 with groups 0x84
  // and 6 on screen, the upward search compares 4 and 6 and returns 0x84, keeping the paged bit.
  int32_t best_low = upward ? bound_high + 1 : bound_low - 1;
  for (const auto& slot : active_icons) {
    if (!group_candidate(slot)) continue;
    const int32_t low = slot.group & GROUP_LOW_BITS;
    if (low < bound_low || low > bound_high) continue;
    if (upward ? (low > current_low && low < best_low) : (low < current_low && low > best_low)) {
      best = slot.group;
      best_low = low;
    }
  }
  return best;
}

// The group byte of the smallest (or largest) low value within the bounds.
int32_t extreme_group(bool smallest, int32_t bound_low, int32_t bound_high) {
  int32_t best = -1;
  int32_t best_low = 0;
  for (const auto& slot : active_icons) {
    if (!group_candidate(slot)) continue;
    const int32_t low = slot.group & GROUP_LOW_BITS;
    if (low < bound_low || low > bound_high) continue;
    if (best < 0 || (smallest ? low < best_low : low > best_low)) {
      best = slot.group;
      best_low = low;
    }
  }
  return best;
}

MENU_ICON* enter_group(int32_t group) {
  // Staying in the same group keeps the focused icon instead of jumping to the group's first one.
  if (group == current_group) return current_icon;
  // The group becomes current even when the loop below finds no icon in it and the focus stays
  // put.
  current_group = static_cast<uint8_t>(group);
  for (const auto& slot : active_icons) {
    if (group_candidate(slot) && slot.group == group) return slot.icon;
  }
  return current_icon;
}

bool key_down(int32_t scan_code) { return key_states[scan_code] != 0; }
// Bit 0x80 marks a press not yet handled; clearing only that bit leaves key_down true if other
// bits are set.
bool key_pressed(int32_t scan_code) { return (key_states[scan_code] & 0x80) != 0; }

void read_joysticks(uint8_t* input) {
  if (joystick_reset_request != 0) {
    for (int32_t i = 0; i < MENU_JOYSTICKS; ++i) {
      joystick_directions[i] = 0;
      joystick_buttons[i] = 0;
    }
    joystick_reset_request = 0;
  }
  int32_t count = input_joystick_count();
  if (count > MENU_JOYSTICKS) count = MENU_JOYSTICKS;
  for (int32_t j = 0; j < count; ++j) {
    if (menu_joystick != -1 && j != menu_joystick) continue;
    uint8_t directions = 0;
    uint32_t buttons = 0;
    input_read_joystick(j, &directions, &buttons);
    // Only changes from up to down are passed on, so a direction held on a joystick gives its bit
    // for one pass and doesn't feed the repeat.
    const uint8_t new_directions = directions & static_cast<uint8_t>(~joystick_directions[j]);
    // The lowest four buttons are shifted into the select bits: button mask 0x04 becomes 0x40, and
    // any of them lies within MENU_SELECT.
    const uint32_t new_buttons = buttons & ~joystick_buttons[j];
    joystick_directions[j] = directions;
    joystick_buttons[j] = buttons;
    *input |= new_directions & MENU_DIRECTIONS;
    *input |= static_cast<uint8_t>((new_buttons & 0x0F) << 4);
  }
}

}  // namespace

bool icon_focusable(const MENU_ICON* icon) {
  return (icon->flags & ICON_SELECTABLE) != 0 && (icon->flags & (ICON_FROZEN | ICON_CLIPPED)) == 0 &&
         icon->state != ICON_DISABLED;
}

MENU_ICON* focus_previous(MENU_SCREEN* screen) { return focus_step(screen, -1, previous_page_callback); }
MENU_ICON* focus_next(MENU_SCREEN* screen) { return focus_step(screen, +1, next_page_callback); }

MENU_ICON* focus_next_group() {
  // Low values 1 to 126: group 127 is never chosen going forward.
  int32_t group = find_group(true, 1, 126);
  if (group < 0) group = extreme_group(true, 1, 126);
  if (group < 0) group = 127;
  return enter_group(group);
}

MENU_ICON* focus_previous_group() {
  int32_t group = find_group(false, 1, 127);
  if (group < 0) group = extreme_group(false, 1, 127);
  if (group < 0) group = 0;
  return enter_group(group);
}

void read_menu_input(MENU_SCREEN* screen) {
  MENU_ICON* const remembered = current_icon;
  uint8_t input = 0;
  if (menu_keys_enabled != 0) {
    input_poll_keyboard();
    for (int32_t i = 0; i < 5; ++i) {
      if (key_down(NAVIGATION_KEYS[i].scan_code)) {
        input |= NAVIGATION_KEYS[i].bits;
        consumed[i] = 1;
      }
    }
    if (menu_joystick_enabled != 0) read_joysticks(&input);
  }

  // With Up held and Down added, input is 0x03, previous_input is 0x01, and only 0x02 is new.
  menu_input_new = input & static_cast<uint8_t>(~previous_input);
  // Only an unchanged, non-zero byte counts down; any change restarts the longer first delay. At a
  // frame time of 10 the countdown runs 32, 22, 12, 2, -8 and then repeats the directions, but not
  // select.
  if (input != 0 && input == previous_input) {
    repeat_countdown -= menu_frame_time;
    if (repeat_countdown < 0) {
      repeat_countdown = MENU_REPEAT_NEXT_MS;
      menu_input_new |= input & MENU_DIRECTIONS;
    }
  } else {
    repeat_countdown = MENU_REPEAT_FIRST_MS;
  }
  previous_input = input;
  menu_input_held = input;

  // On such an icon Left and Right go to the callbacks, leaving Up and Down to move the focus.
  if (current_icon != nullptr && (current_icon->flags & ICON_LEFT_RIGHT_CALLBACKS) != 0) {
    if ((menu_input_new & MENU_LEFT) != 0 && left_callback != nullptr) left_callback(screen);
    if ((menu_input_new & MENU_RIGHT) != 0 && right_callback != nullptr) right_callback(screen);
    if ((menu_input_new & MENU_UP) != 0) current_icon = focus_previous(screen);
    if ((menu_input_new & MENU_DOWN) != 0) current_icon = focus_next(screen);
  } else {
    // The raw key entries count too, so an arrow steps on each pass its entry is non-zero,
    // whatever the repeat countdown says. Clearing the entry in release_consumed_keys is what
    // holds it to one step.
    if ((menu_input_new & (MENU_UP | MENU_LEFT)) != 0 || key_down(KEY_LEFT) || key_down(KEY_UP)) {
      current_icon = focus_previous(screen);
    }
    if ((menu_input_new & (MENU_DOWN | MENU_RIGHT)) != 0 || key_down(KEY_RIGHT) || key_down(KEY_DOWN)) {
      current_icon = focus_next(screen);
    }
  }

  if ((current_group & GROUP_PAGED) != 0) {
    if (key_pressed(KEY_PAGE_UP)) {
      // Cleared even without a callback, so the same press isn't handled again on the next pass.
      key_states[KEY_PAGE_UP] &= 0x7F;
      if (page_up_callback != nullptr) current_icon = after_page(page_up_callback, screen, false);
    }
    if (key_pressed(KEY_PAGE_DOWN)) {
      key_states[KEY_PAGE_DOWN] &= 0x7F;
      if (page_down_callback != nullptr) current_icon = after_page(page_down_callback, screen, false);
    }
  }

  if (key_pressed(KEY_TAB) && (key_down(KEY_LEFT_SHIFT) || key_down(KEY_RIGHT_SHIFT))) {
    // Clearing the press bit here makes the plain Tab test below fail; otherwise Shift+Tab would
    // step back and then forward again.
    key_states[KEY_TAB] &= 0x7F;
    current_icon = focus_previous_group();
  }
  if (key_pressed(KEY_TAB)) {
    key_states[KEY_TAB] &= 0x7F;
    current_icon = focus_next_group();
  }

  // The pointer moves only when the focus changed, so it isn't pulled back to the icon on every
  // pass.
  if (current_icon != remembered) move_pointer_to_icon(current_icon);
}

void release_consumed_keys() {
  if (menu_keys_enabled == 0) return;
  for (int32_t i = 0; i < 5; ++i) {
    if (consumed[i] == 0) continue;
    key_states[NAVIGATION_KEYS[i].scan_code] = 0;
    consumed[i] = 0;
  }
}

void enable_menu_keys() { menu_keys_enabled = 1; }
void enable_menu_joystick(int32_t on) { menu_joystick_enabled = on != 0 ? 1 : 0; }
// The index isn't checked; one that matches no joystick makes read_joysticks skip them all.
void select_menu_joystick(int32_t index) { menu_joystick = index; }

void menu_navigation_reset() {
  menu_input_new = menu_input_held = 0;
  menu_keys_enabled = 1;
  menu_joystick_enabled = 0;
  menu_joystick = -1;
  previous_page_callback = next_page_callback = page_up_callback = page_down_callback = nullptr;
  left_callback = right_callback = nullptr;
  for (auto& c : consumed) c = 0;
  previous_input = 0;
  repeat_countdown = MENU_REPEAT_FIRST_MS;
  // The joystick arrays are cleared by the next read_joysticks call, not here.
  joystick_reset_request = 1;
}
