/*
 * Animates a menu icon's scale, position and angle by taking over its step callbacks.
 * start_icon_animation hangs an allocated record on icon_user_data2 and points the slots at
 * icon_animation_step, which turns elapsed frame time into whole steps and advances the active
 * parts. Once the parts are done, end_icon_animation restores the saved callbacks and frees the
 * record. A new request on a running animation reuses the record, so parts already under way go on
 * beside the new ones.
 */
#include "front_end/icon_animation.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/labelled_allocator.h"
#include "menu/screen_runner.h"

namespace {

// The countdown is stored as int8_t, so a long frame must not take it below that range; time
// beyond the floor is dropped.
constexpr int32_t COUNTDOWN_FLOOR = -127;
constexpr float TURN = 6.2831853f;

int32_t animation_number = 0;

// A pulse the steps cannot carry (no acceleration, fewer than two steps) would divide by zero: it
// runs as a linear scale instead.
void start_scale(ICON_ANIMATION& a, const ICON_ANIMATION_REQUEST& r, float scale) {
  a.parts |= ANIMATION_SCALE;
  a.start_scale = scale;
  a.scale = scale;
  // A divisor of 2 takes a scale of 100 to 50; over 10 linear steps that is -5 a step.
  a.target_scale = scale / r.scale_divisor;
  a.scale_total = r.scale_steps;
  a.scale_left = r.scale_steps;
  a.scale_step = (a.target_scale - a.start_scale) / static_cast<float>(r.scale_steps);
  a.scale_mode = r.scale_mode;
  a.acceleration = r.acceleration;
  if (r.scale_mode != SCALE_PULSE_ONCE) return;
  const float n = static_cast<float>(r.scale_steps);
  // The pulse follows 0.5 * a * t * t + v * t, which is zero at t = 0 and t = n, so the icon ends
  // at its starting scale. With a = 1 and n = 10, v is -5, h is 5 and peak is -12.5. Going from
  // 100 to 50 gives a factor of 4, so step 5 shows 100 - 12.5 * 4 = 50 and step 10 shows 100
  // again.
  const float v = -0.5f * r.acceleration * n;
  const float h = r.acceleration != 0.0f ? std::trunc(-v / r.acceleration) : 0.0f;
  const float peak = 0.5f * r.acceleration * h * h + v * h;
  if (peak == 0.0f) {
    a.scale_mode = SCALE_LINEAR;
    return;
  }
  a.pulse_speed = v;
  a.pulse_peak = peak;
  a.pulse_factor = (a.target_scale - a.start_scale) / peak;
}

void start_movement(ICON_ANIMATION& a, const ICON_ANIMATION_REQUEST& r) {
  a.parts |= ANIMATION_MOVEMENT;
  const float dx = static_cast<float>(r.end_x - r.start_x), dy = static_cast<float>(r.end_y - r.start_y);
  // A step count wins over a speed when both are given.
  if (r.steps > 0) {
    a.step_x = dx / static_cast<float>(r.steps);
    a.step_y = dy / static_cast<float>(r.steps);
    a.movement_total = r.steps;
  } else {
    // The caller starts a movement only when its ends differ, so d is not zero. From (0, 0) to
    // (30, 40) at speed 4, d is 50, a step moves (2.4, 3.2) and the total is cut from 12.5 to 12.
    // end_icon_animation covers the remainder by setting the end position.
    const float d = std::sqrt(dx * dx + dy * dy);
    a.step_x = dx * static_cast<float>(r.speed) / d;
    a.step_y = dy * static_cast<float>(r.speed) / d;
    a.movement_total = static_cast<int32_t>(d / static_cast<float>(r.speed));
  }
  a.movement_left = a.movement_total;
  a.end_x = static_cast<float>(r.end_x);
  a.end_y = static_cast<float>(r.end_y);
  a.x = static_cast<float>(r.start_x);
  a.y = static_cast<float>(r.start_y);
  r.icon->x = static_cast<int16_t>(r.start_x);
  r.icon->y = static_cast<int16_t>(r.start_y);
}

void scale_one_step(ICON_ANIMATION& a, ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen, int32_t state) {
  if (a.scale_left <= 0 || a.scale_left > a.scale_total) return;
  switch (a.scale_mode) {
    case SCALE_PULSE_ONCE: {
      const float t = static_cast<float>(a.scale_total - a.scale_left + 1);
      a.scale = a.start_scale + (0.5f * a.acceleration * t * t + a.pulse_speed * t) * a.pulse_factor;
      break;
    }
    case SCALE_PULSE_CONTINUOUSLY: {
      a.scale += a.scale_step;
      // The swing goes both ways around the start: from 100 with a target of 50 it turns after
      // passing 50 and again after passing 150.
      const float band = std::trunc(std::fabs(a.start_scale - a.target_scale));
      if (a.scale < a.start_scale - band || a.scale > a.start_scale + band) {
        a.scale_step = -a.scale_step;
        // The decrement below brings this back to scale_total, which the range test at the top
        // accepts on the next step.
        a.scale_left = a.scale_total + 1;  // it never ends by itself
      }
      break;
    }
    default:
      a.scale += a.scale_step;
      break;
  }
  if (a.scale_callbacks[state] != nullptr) a.scale_callbacks[state](slot, icon, screen);
  --a.scale_left;
  if (a.scale_mode == SCALE_PULSE_CONTINUOUSLY && a.scale_left == 0) a.scale_left = a.scale_total;
  icon->scale = static_cast<uint16_t>(static_cast<int32_t>(a.scale));
}

void move_one_step(ICON_ANIMATION& a, ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen, int32_t state) {
  if (a.movement_left <= 0 || a.movement_left > a.movement_total) return;
  a.x += a.step_x;
  a.y += a.step_y;
  --a.movement_left;
  // The callback finds the new position in the record only; icon->x and icon->y are written after
  // all of the frame's steps.
  if (a.movement_callbacks[state] != nullptr) a.movement_callbacks[state](slot, icon, screen);
}

// The position stops at the end in the direction of travel.
void clamp_to_end(ICON_ANIMATION& a) {
  if ((a.step_x > 0 && a.x > a.end_x) || (a.step_x < 0 && a.x < a.end_x)) a.x = a.end_x;
  if ((a.step_y > 0 && a.y > a.end_y) || (a.step_y < 0 && a.y < a.end_y)) a.y = a.end_y;
}

bool part_ended(const ICON_ANIMATION& a, uint32_t part) {
  // A part that was not started counts as ended, so it cannot hold up the others.
  if ((a.parts & part) == 0) return true;
  if (part == ANIMATION_SCALE) return a.scale_left <= 0;
  if (part == ANIMATION_MOVEMENT) return a.movement_left <= 0;
  return false;
}

int32_t state_of(const MENU_ICON* icon, const ICON_STATE_SLOT* slot) {
  const int32_t s = static_cast<int32_t>(slot - icon->slots);
  return s >= 0 && s < ICON_STATES ? s : 0;
}

}  // namespace

ICON_ANIMATION* get_icon_animation(const MENU_ICON* icon) {
  return icon != nullptr ? static_cast<ICON_ANIMATION*>(icon->icon_user_data2) : nullptr;
}

bool is_icon_animating(const MENU_ICON* icon) { return get_icon_animation(icon) != nullptr; }

void start_icon_animation(const ICON_ANIMATION_REQUEST& r) {
  MENU_ICON* icon = r.icon;
  if (icon == nullptr) return;
  // A divisor of 0 has no target to scale to.
  const bool scale = r.scale_steps > 0 && (icon->flags & ICON_SCALED) != 0 && icon->scale != 0 && r.scale_divisor != 0.0f;
  const bool movement = (r.steps > 0 || r.speed > 0) && (r.end_x != r.start_x || r.end_y != r.start_y);
  const bool custom = r.custom_callback != nullptr;
  if (!scale && !movement && !custom) {
    if (r.step_override != nullptr) {
      for (ICON_STATE_SLOT& slot : icon->slots) slot.step = r.step_override;
    }
    return;
  }
  ICON_ANIMATION* a = get_icon_animation(icon);
  if (a == nullptr) {
    char label[80];
    std::snprintf(label, sizeof label, "%d : incoming_anim_data->icon_data->icon_user_data2.pointer", animation_number++);
    a = new (mem_alloc(static_cast<int32_t>(sizeof(ICON_ANIMATION)), label)) ICON_ANIMATION();
    // The slots' own callbacks are saved only for a new record. On a restart the slots already
    // hold icon_animation_step, and saving that would leave it in place after the end.
    for (int32_t s = 0; s < ICON_STATES; ++s) a->saved_steps[s] = r.step_override != nullptr ? r.step_override : icon->slots[s].step;
    icon->icon_user_data2 = a;
  } else if (r.step_override != nullptr) {
    for (ICON_CALLBACK& saved : a->saved_steps) saved = r.step_override;
  }
  for (int32_t s = 0; s < ICON_STATES; ++s) {
    icon->slots[s].step = s == ICON_DISABLED ? nullptr : icon_animation_step;
    // The latest request's callbacks replace the earlier ones, nulls included, even for parts
    // still running from before.
    a->scale_callbacks[s] = r.scale_callback;
    a->movement_callbacks[s] = r.movement_callback;
    a->custom_callbacks[s] = r.custom_callback;
  }
  if (movement) start_movement(*a, r);
  if (scale) start_scale(*a, r, static_cast<float>(icon->scale));
  if (custom) {
    a->parts |= ANIMATION_CUSTOM;
    a->custom_mode = r.custom_mode;
    a->angle = r.angle;
  }
}

void icon_animation_step(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  ICON_ANIMATION* a = get_icon_animation(icon);
  if (a == nullptr || slot == nullptr) return;
  const int32_t state = state_of(icon, slot);
  int32_t countdown = slot->countdown - menu_frame_time;
  if (countdown < COUNTDOWN_FLOOR) countdown = COUNTDOWN_FLOOR;
  // A slot without a frame time takes one step a frame rather than never catching up.
  int32_t steps = 0;
  if (slot->frame_time <= 0) {
    steps = 1;
    countdown = 0;
  } else {
    // With a frame time of 10, a countdown of 3 and 25 elapsed, the countdown goes from -22
    // through -12 and -2 to 8: three steps, with 8 left to wait.
    while (countdown <= 0) {
      countdown += slot->frame_time;
      ++steps;
    }
  }
  slot->countdown = static_cast<int8_t>(countdown);

  if ((a->parts & ANIMATION_SCALE) != 0) {
    for (int32_t i = 0; i < steps; ++i) scale_one_step(*a, slot, icon, screen, state);
  }
  if ((a->parts & ANIMATION_MOVEMENT) != 0) {
    for (int32_t i = 0; i < steps; ++i) move_one_step(*a, slot, icon, screen, state);
    clamp_to_end(*a);
    icon->x = static_cast<int16_t>(static_cast<int32_t>(a->x));
    icon->y = static_cast<int16_t>(static_cast<int32_t>(a->y));
  }
  bool custom_ended = true;
  if ((a->parts & ANIMATION_CUSTOM) != 0) {
    if (a->custom_callbacks[state] != nullptr) a->custom_callbacks[state](slot, icon, screen);
    // The callback may have ended the animation.
    a = get_icon_animation(icon);
    if (a == nullptr) return;
    if (a->custom_mode == 0) {
      const float turns = a->angle / TURN;
      // Taking the floor brings negative angles into range: a quarter turn back, about -1.57
      // radians, becomes 4.71 and so about 270 degrees.
      const float wrapped = a->angle - std::floor(turns) * TURN;
      icon->angle = static_cast<uint16_t>(static_cast<int32_t>(wrapped * 360.0f / TURN) % 360);
    }
    // Modes 0 and 1 do not finish here and run until end_icon_animation is called from elsewhere;
    // another mode gets its callback once.
    if (a->custom_mode == 0 || a->custom_mode == 1) {
      custom_ended = false;
    } else {
      a->parts &= ~ANIMATION_CUSTOM;
    }
  }
  if (part_ended(*a, ANIMATION_SCALE) && part_ended(*a, ANIMATION_MOVEMENT) && custom_ended) {
    // This frees the record, so the code after it may use only the icon.
    end_icon_animation(icon);
  }
  compute_icon_box(icon);
}

void end_icon_animation(MENU_ICON* icon) {
  ICON_ANIMATION* a = get_icon_animation(icon);
  if (a == nullptr) return;
  for (int32_t s = 0; s < ICON_STATES; ++s) icon->slots[s].step = a->saved_steps[s];
  // A continuous pulse can be stopped anywhere in its swing, so the starting scale is put back.
  // Other modes keep the scale they reached.
  if ((a->parts & ANIMATION_SCALE) != 0 && a->scale_mode == SCALE_PULSE_CONTINUOUSLY) {
    icon->scale = static_cast<uint16_t>(static_cast<int32_t>(a->start_scale));
  }
  // Ending early jumps to the end position instead of leaving the icon on the way.
  if ((a->parts & ANIMATION_MOVEMENT) != 0) {
    icon->x = static_cast<int16_t>(static_cast<int32_t>(a->end_x));
    icon->y = static_cast<int16_t>(static_cast<int32_t>(a->end_y));
  }
  icon->icon_user_data2 = nullptr;
  // The record was built by placement new in mem_alloc memory, so it is destroyed and released in
  // two calls; a plain delete would not match.
  a->~ICON_ANIMATION();
  mem_free(a);
  compute_icon_box(icon);
}
