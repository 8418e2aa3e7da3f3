// Icon updates and drawing: the mouse and the select bits move icon states, an activated icon's
// result ends the screen, slots animate their frames, pictures slide in and out, and a parent
// screen's icons freeze under a sub-screen.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

// Picture effect kinds.
enum ICON_EFFECT : uint8_t {
  EFFECT_NONE = 0,
  EFFECT_SLIDE_OUT_LEFT = 1,
  EFFECT_SLIDE_OUT_RIGHT = 2,
  EFFECT_SLIDE_OUT_UP = 3,
  EFFECT_SLIDE_OUT_DOWN = 4,
  EFFECT_SLIDE_IN_LEFT = 5,
  EFFECT_SLIDE_IN_RIGHT = 6,
  EFFECT_SLIDE_IN_TOP = 7,
  EFFECT_SLIDE_IN_BOTTOM = 8,
};
constexpr int32_t SLIDE_UNITS_PER_MS = 16;
constexpr int32_t SLIDE_IN_MS = 40;
constexpr int32_t SLIDE_IN_DISTANCE = 640;

constexpr int32_t ICON_DEPTH = 50;
constexpr int32_t ICON_RAISED_DEPTH = 125;
constexpr int32_t POINTER_DEPTH = 250;
constexpr int32_t ICON_MODE_DEFAULT = 64;
// The longest frame time an animation step takes in one go.
constexpr int32_t ANIMATION_MAX_STEP_MS = 127;

// Set while a press-lock icon holds the mouse.
extern uint8_t press_lock;

void update_icons(MENU_SCREEN* screen);
void draw_icons(MENU_SCREEN* screen);
// Steps for icon slots; with no icon (the pointer slot) they work from the slot alone.
void animate_icon_loop(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void animate_icon_once(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void start_entrance_effect(MENU_ICON* icon);
void start_exit_effects(MENU_SCREEN* screen);
// True when every exit effect has ended; icons without one are removed at once.
bool exit_effects_step(MENU_SCREEN* screen);
// Freezing nests: each sub-screen freezes the icons on screen that are not frozen yet, and its
// restore brings back exactly those.
void freeze_parent_icons();
void restore_parent_icons();
void hide_frozen_icons();
int32_t frozen_levels();

// Forgets the freeze levels and the press lock (tests).
void icon_drawing_reset();
