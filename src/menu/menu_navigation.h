// Menu input: the arrow keys, Return and the joysticks become one byte of menu input each pass; the
// focus moves within the current group, paged groups scroll through page callbacks, Tab and
// Shift+Tab step between groups, and the pointer follows a newly focused icon.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

// Menu input bits.
constexpr uint8_t MENU_UP = 0x01;
constexpr uint8_t MENU_DOWN = 0x02;
constexpr uint8_t MENU_LEFT = 0x04;
constexpr uint8_t MENU_RIGHT = 0x08;
constexpr uint8_t MENU_DIRECTIONS = 0x0F;
constexpr uint8_t MENU_SELECT = 0xF0;

// Scan codes the menus read.
constexpr int32_t KEY_UP = 0xC8;
constexpr int32_t KEY_DOWN = 0xD0;
constexpr int32_t KEY_LEFT = 0xCB;
constexpr int32_t KEY_RIGHT = 0xCD;
constexpr int32_t KEY_RETURN = 0x1C;
constexpr int32_t KEY_PAGE_UP = 0xC9;
constexpr int32_t KEY_PAGE_DOWN = 0xD1;
constexpr int32_t KEY_TAB = 0x0F;
constexpr int32_t KEY_LEFT_SHIFT = 0x2A;
constexpr int32_t KEY_RIGHT_SHIFT = 0x36;
constexpr int32_t KEY_ESCAPE = 0x01;
constexpr int32_t KEY_F12 = 0x58;

constexpr int32_t MENU_REPEAT_FIRST_MS = 32;
constexpr int32_t MENU_REPEAT_NEXT_MS = 3;
constexpr int32_t MENU_JOYSTICKS = 16;

extern uint8_t menu_input_new;
extern uint8_t menu_input_held;
extern uint8_t menu_keys_enabled;
extern uint8_t menu_joystick_enabled;
extern int32_t menu_joystick;

extern SCREEN_HANDLER previous_page_callback;
extern SCREEN_HANDLER next_page_callback;
extern SCREEN_HANDLER page_up_callback;
extern SCREEN_HANDLER page_down_callback;
extern SCREEN_HANDLER left_callback;
extern SCREEN_HANDLER right_callback;

void read_menu_input(MENU_SCREEN* screen);
MENU_ICON* focus_previous(MENU_SCREEN* screen);
MENU_ICON* focus_next(MENU_SCREEN* screen);
MENU_ICON* focus_previous_group();
MENU_ICON* focus_next_group();
void enable_menu_keys();
void enable_menu_joystick(int32_t on);
void select_menu_joystick(int32_t index);

// Clears the key-state entries of the navigation keys read in this pass, so a held key acts once.
void release_consumed_keys();
// Focusable by the arrows and paging: selectable, neither frozen nor clipped, not disabled.
bool icon_focusable(const MENU_ICON* icon);

// Back to the start values (tests).
void menu_navigation_reset();
