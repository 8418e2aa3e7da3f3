// Icon animation: an icon moved from one place to another, scaled linearly or in a pulse, and
// turned or otherwise stepped by a custom callback, over whole animation steps of the icon's frame
// time. The record lives in the icon's second user word from the start until every part in use
// has ended; the icon's own step functions are put back then.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

enum ICON_SCALE_MODE : int32_t {
  SCALE_LINEAR = 1,
  SCALE_PULSE_ONCE = 2,
  SCALE_PULSE_CONTINUOUSLY = 3,
};

struct ICON_ANIMATION_REQUEST {
  MENU_ICON* icon = nullptr;
  int32_t start_x = 0, start_y = 0;
  int32_t end_x = 0, end_y = 0;  // pixels
  int32_t steps = 0;             // 0: from the speed
  int32_t speed = 0;             // pixels a step
  int32_t scale_mode = 0;
  float scale_divisor = 0.0f;  // the target scale is the current one divided by it
  int32_t scale_steps = 0;
  float scale_parameter = 0.0f;
  float acceleration = 0.0f;  // the pulse once
  int32_t custom_mode = 0;    // 0 turns the icon to the angle, 1 only calls back, others once
  float angle = 0.0f;         // radians
  ICON_CALLBACK scale_callback = nullptr;
  ICON_CALLBACK movement_callback = nullptr;
  ICON_CALLBACK custom_callback = nullptr;
  ICON_CALLBACK step_override = nullptr;
};

constexpr uint32_t ANIMATION_MOVEMENT = 0x2;
constexpr uint32_t ANIMATION_SCALE = 0x4;
constexpr uint32_t ANIMATION_CUSTOM = 0x8;

struct ICON_ANIMATION {
  uint32_t parts = 0;
  float end_x = 0, end_y = 0;
  float x = 0, y = 0;
  float step_x = 0, step_y = 0;
  int32_t movement_left = 0, movement_total = 0;
  float start_scale = 0, scale = 0, scale_step = 0, target_scale = 0;
  float pulse_peak = 0, pulse_factor = 0;
  int32_t scale_left = 0, scale_total = 0;
  int32_t scale_mode = 0;
  float acceleration = 0, pulse_speed = 0;
  int32_t custom_mode = 0;
  float angle = 0;
  ICON_CALLBACK scale_callbacks[ICON_STATES] = {};
  ICON_CALLBACK movement_callbacks[ICON_STATES] = {};
  ICON_CALLBACK custom_callbacks[ICON_STATES] = {};
  ICON_CALLBACK saved_steps[ICON_STATES] = {};
};

// Starts an animation, or changes the one the icon has.
void start_icon_animation(const ICON_ANIMATION_REQUEST& request);
// The step installed in an animated icon's state slots.
void icon_animation_step(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
// Stops it: the step functions back, the start scale after a continuous pulse, the end position
// after a movement; the record freed. Nothing for an icon without one.
void end_icon_animation(MENU_ICON* icon);
bool is_icon_animating(const MENU_ICON* icon);
ICON_ANIMATION* get_icon_animation(const MENU_ICON* icon);
