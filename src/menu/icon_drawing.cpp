/*
 * Runs a pass of input and animation over the active icons, draws them, and handles their entrance
 * and exit effects and their freezing under a sub-screen. update_icons settles focus and press
 * states from the mouse and then from the menu input, sets menu_result, and runs the icons' step
 * and event callbacks. draw_icons then queues sprites or text according to the states left behind,
 * and moves running effects on. Both work on the shared active_icons table and current_icon, which
 * can change in the middle of a pass. Freezes are stacked, so restore_parent_icons undoes the
 * latest freeze_parent_icons.
 */
#include "menu/icon_drawing.h"

#include <cstring>
#include <vector>

#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/sprite_wrappers.h"
#include "menu/draw_path.h"
#include "menu/sprite_banks.h"
#include "menu/font_text.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_effects.h"

// Set by a press on an icon with ICON_PRESS_LOCK. While it is set and the button stays down, no
// icon counts as under the pointer; update_icons clears it on release.
uint8_t press_lock = 0;

namespace {

constexpr uint8_t MOUSE_BUTTON_1 = 0x01;

// One sub-screen's freeze: the icons it froze, their states, and the focus to give back.
struct FREEZE_LEVEL {
  MENU_ICON* remembered = nullptr;
  // Indexed like active_icons. Null means this level did not touch the slot, which is how icons
  // frozen by an outer level are told apart.
  MENU_ICON* icons[ACTIVE_ICON_SLOTS] = {};
  uint8_t states[ACTIVE_ICON_SLOTS] = {};
};
std::vector<FREEZE_LEVEL> freeze_levels;

bool inside(const ICON_BOX& box, int32_t x, int32_t y) {
  // Right and bottom are exclusive: a box from 10 to 20 holds 10 to 19, so two boxes sharing an
  // edge are not both hit.
  return box.left <= x && x < box.right && box.top <= y && y < box.bottom;
}

// The raised test is strict on the left, as the current icon's box is seen from other icons.
bool inside_current(int32_t x, int32_t y) {
  const MENU_ICON* c = current_icon;
  return c != nullptr && c->box_left < x && x < c->box_right && c->box_top <= y && y < c->box_bottom;
}

// Makes the icon current and picks its state from the button. A held button counts only if the
// icon was activated or held in the pass before, so dragging a pressed button onto it gives plain
// focus.
void press_current(MENU_ICON* icon, uint8_t group, const MOUSE_STATE& mouse) {
  current_icon = icon;
  current_group = group;
  if ((mouse.mouse_buttons_pressed & MOUSE_BUTTON_1) != 0) {
    icon->state = ICON_ACTIVATED;
    if ((icon->flags & ICON_PRESS_LOCK) != 0) press_lock = 1;
  } else if ((mouse.mouse_buttons_held & MOUSE_BUTTON_1) != 0 &&
             (icon->previous_state == ICON_ACTIVATED || icon->previous_state == ICON_HELD)) {
    icon->state = ICON_HELD;
  } else {
    icon->state = ICON_FOCUSED;
  }
}

const void* shown_frame(const ICON_STATE_SLOT& slot) {
  // A frame number past the end shows the first frame; a slot without frames gives null, which
  // callers test before drawing.
  return slot.frames != nullptr && slot.frame < slot.frame_count ? slot.frames[slot.frame]
         : slot.frames != nullptr                                 ? slot.frames[0]
                                                                  : nullptr;
}

// The frame time an animation step takes: never more than 127 ms at once.
int32_t step_time() {
  // A negative time would add to the countdown instead of running it down.
  if (menu_frame_time < 0) return 0;
  return menu_frame_time > ANIMATION_MAX_STEP_MS ? ANIMATION_MAX_STEP_MS : menu_frame_time;
}

// Steps shared by both animators: continue an animation shared with the previous state's slot,
// then count the frame time down. False when the slot stands still this pass.
bool animation_prologue(ICON_STATE_SLOT* slot, MENU_ICON* icon, int32_t* countdown) {
  if (icon != nullptr && icon->state != icon->previous_state && icon->previous_state < ICON_STATES) {
    const ICON_STATE_SLOT& before = icon->slots[icon->previous_state];
    // The same frames array means the same animation, so its position is carried over and a change
    // of state does not restart it.
    if (&before != slot && before.frames == slot->frames) {
      slot->frame = before.frame;
      slot->countdown = before.countdown;
    }
  }
  *countdown = slot->countdown;
  // Hidden icons use up no time. The pointer has no icon and its countdown runs on.
  if (icon == nullptr || (icon->flags & ICON_HIDDEN) == 0) *countdown -= step_time();
  // A slot without a positive frame time would never catch up: it stands still.
  return slot->frame_time > 0;
}

bool picture_off_screen(const MENU_ICON* icon, const void* frame, uint8_t kind) {
  const int32_t w = frame != nullptr ? sprite_frame_width(frame) : 0;
  const int32_t h = frame != nullptr ? sprite_frame_height(frame) : 0;
  // The origin is the frame's anchor at the icon's position. With origin 10 and width 20 a slide
  // to the left is over at x -11, where the right edge reaches -1. Without a frame the size counts
  // as zero.
  const int32_t left = icon->x - (frame != nullptr ? sprite_frame_x_origin(frame) : 0);
  const int32_t top = icon->y - (frame != nullptr ? sprite_frame_y_origin(frame) : 0);
  switch (kind) {
    case EFFECT_SLIDE_OUT_LEFT: return left + w < 0;
    case EFFECT_SLIDE_OUT_RIGHT: return left > screen_width();
    case EFFECT_SLIDE_OUT_UP: return top + h < 0;
    case EFFECT_SLIDE_OUT_DOWN: return top > screen_height();
    default: return false;
  }
}

// Shifts the icon out by the slide distance, away from its resting place, so that move_picture can
// bring it back within SLIDE_IN_MS. Other effects leave position and countdown alone.
void start_picture_effect(MENU_ICON* icon) {
  const int32_t dx = scale_x(SLIDE_IN_DISTANCE), dy = scale_y(SLIDE_IN_DISTANCE);
  switch (icon->running_effect) {
    case EFFECT_SLIDE_IN_LEFT: icon->x = static_cast<int16_t>(icon->x - dx); break;
    case EFFECT_SLIDE_IN_RIGHT: icon->x = static_cast<int16_t>(icon->x + dx); break;
    case EFFECT_SLIDE_IN_TOP: icon->y = static_cast<int16_t>(icon->y - dy); break;
    case EFFECT_SLIDE_IN_BOTTOM: icon->y = static_cast<int16_t>(icon->y + dy); break;
    default: return;
  }
  icon->slide_countdown = SLIDE_IN_MS;
}

// One draw's movement of a running picture effect; may take the icon off screen.
void move_picture(MENU_ICON* icon, const void* frame) {
  const int32_t t = menu_frame_time;
  const uint8_t kind = icon->running_effect;
  if (kind >= EFFECT_SLIDE_OUT_LEFT && kind <= EFFECT_SLIDE_OUT_DOWN) {
    const int32_t dx = scale_x(SLIDE_UNITS_PER_MS * t), dy = scale_y(SLIDE_UNITS_PER_MS * t);
    if (kind == EFFECT_SLIDE_OUT_LEFT) icon->x = static_cast<int16_t>(icon->x - dx);
    if (kind == EFFECT_SLIDE_OUT_RIGHT) icon->x = static_cast<int16_t>(icon->x + dx);
    if (kind == EFFECT_SLIDE_OUT_UP) icon->y = static_cast<int16_t>(icon->y - dy);
    if (kind == EFFECT_SLIDE_OUT_DOWN) icon->y = static_cast<int16_t>(icon->y + dy);
    // A slide-out has no countdown: it lasts until the picture has left the screen, and removal
    // from the table ends it.
    if (picture_off_screen(icon, frame, kind)) remove_icon(icon);
    return;
  }
  if (kind < EFFECT_SLIDE_IN_LEFT || kind > EFFECT_SLIDE_IN_BOTTOM) return;
  icon->slide_countdown -= t;
  int32_t moved = t;
  if (icon->slide_countdown <= 0) {
    // With 10 ms left and a frame of 16 ms the countdown is -6, so the move covers 16 - 6 = 10 ms
    // and does not overshoot.
    moved = t + icon->slide_countdown;  // the time left lands the icon exactly
    icon->running_effect = EFFECT_NONE;
  }
  const int32_t dx = scale_x(SLIDE_UNITS_PER_MS * moved), dy = scale_y(SLIDE_UNITS_PER_MS * moved);
  if (kind == EFFECT_SLIDE_IN_LEFT) icon->x = static_cast<int16_t>(icon->x + dx);
  if (kind == EFFECT_SLIDE_IN_RIGHT) icon->x = static_cast<int16_t>(icon->x - dx);
  if (kind == EFFECT_SLIDE_IN_TOP) icon->y = static_cast<int16_t>(icon->y + dy);
  if (kind == EFFECT_SLIDE_IN_BOTTOM) icon->y = static_cast<int16_t>(icon->y - dy);
}

void draw_one_icon(MENU_SCREEN* screen, MENU_ICON* icon) {
  if ((icon->flags & ICON_HIDDEN) != 0) return;
  const bool disabled = icon->state == ICON_DISABLED;
  // Disabled icons and the others have separate gates, so a caller can draw either group alone.
  if (disabled ? draw_disabled_gate == 0 : draw_others_gate == 0) return;
  const ICON_STATE_SLOT& slot = icon->slots[icon->state < ICON_STATES ? icon->state : 0];
  if (icon->text_ptr != nullptr) {
    if ((screen->flags & SCREEN_TEXTS) == 0) return;
    select_font(slot.font);
    if (icon->running_effect != EFFECT_NONE) {
      // Text effects draw on the palettised path only: on the engine path such a text is not drawn.
      if constexpr (!MENU_ENGINE_BACKEND) {
        // Published before the draw and advanced after it, so the first draw of an effect runs at
        // time 0.
        publish_effect_timer(icon->effect_timer);
        if (draw_text_with_effect(icon->text_ptr, icon->x, icon->y, icon->running_effect, 0)) {
          icon->running_effect = EFFECT_NONE;
        }
        icon->effect_timer += menu_frame_time;
      }
      return;
    }
    draw_text(icon->text_ptr, icon->x, icon->y, icon_clip(icon));
    return;
  }
  if ((screen->flags & SCREEN_PICTURES) == 0) return;
  const void* frame = shown_frame(slot);
  const int32_t scale = (icon->flags & ICON_SCALED) != 0 ? icon->scale : 256;
  int32_t depth = (icon->flags & ICON_RAISED) != 0 ? ICON_RAISED_DEPTH : ICON_DEPTH;
  const int32_t overlay = (icon->flags & ICON_OVERLAY) != 0 ? SPRITE_OVERLAY_LIST : 0;
  if (icon->running_effect != EFFECT_NONE) {
    // A moving picture is queued with clip 0 and without its own mode or angle; those return once
    // the effect is over.
    move_picture(icon, frame);
    if (frame != nullptr) sprite_queue(frame, icon->x, icon->y, overlay, depth, scale, 0);
    return;
  }
  int32_t mode = ICON_MODE_DEFAULT;
  // Takes precedence over ICON_MODE_0 and raises the depth even without ICON_RAISED.
  if ((icon->flags & ICON_MODE_192) != 0) {
    mode = 192;
    depth = ICON_RAISED_DEPTH;
  } else if ((icon->flags & ICON_MODE_0) != 0) {
    mode = 0;
  }
  mode += overlay;
  if (frame == nullptr) return;
  if ((icon->flags & ICON_ROTATED) != 0) {
    sprite_queue_rotated(frame, icon->x, icon->y, mode, depth, scale, icon_clip(icon), static_cast<float>(icon->angle));
  } else {
    sprite_queue(frame, icon->x, icon->y, mode, depth, scale, icon_clip(icon));
  }
}

}  // namespace

void update_icons(MENU_SCREEN* screen) {
  ACTIVE_ICON table[ACTIVE_ICON_SLOTS];
  // The passes run over a copy, because callbacks may add or remove icons. The second loop
  // compares it with the live table before it touches an icon again.
  std::memcpy(static_cast<void*>(table), static_cast<const void*>(active_icons), sizeof(table));
  const MOUSE_STATE& mouse = mouse_state();
  const bool button_down = (mouse.mouse_buttons_held & MOUSE_BUTTON_1) != 0;
  if (!button_down) press_lock = 0;
  const int32_t px = mouse.mouse_x, py = mouse.mouse_y;
  MENU_ICON* seen_without_pointer = nullptr;

  for (const ACTIVE_ICON& entry : table) {
    MENU_ICON* icon = entry.icon;
    if (icon == nullptr) continue;
    // Saved before the state changes: press_current needs it to tell a continued press, and
    // animation_prologue to notice a change of state.
    icon->previous_state = icon->state;
    icon->flags &= ~ICON_CLIPPED;
    const ICON_BOX box = clip_icon_box(icon);
    // An icon outside its rectangle sideways is clipped too, not only one outside it downward.
    if (box.left > box.right || box.top >= box.bottom || icon_outside_clip(icon)) icon->flags |= ICON_CLIPPED;
    // These icons keep the state they have; a disabled one stays disabled whatever the pointer
    // does.
    if ((icon->flags & ICON_SELECTABLE) == 0 || (icon->flags & ICON_CLIPPED) != 0 || icon->state == ICON_DISABLED) {
      continue;
    }
    const bool over = inside(box, px, py) && !(press_lock != 0 && button_down);
    if (over && icon != current_icon) {
      // The pointer is over this icon and the current one at once. A raised current icon stays
      // current; otherwise the later table entry takes over, button state included.
      if (inside_current(px, py)) {
        if ((current_icon->flags & ICON_RAISED) != 0) {
          icon->state = ICON_FOCUSED;
          continue;
        }
        current_icon->state = ICON_IDLE;
        press_current(icon, entry.group, mouse);
        continue;
      }
      // Coming from elsewhere gives focus alone; the mouse button is not looked at for this icon
      // until the next pass.
      current_icon = icon;
      current_group = entry.group;
      icon->state = ICON_FOCUSED;
      continue;
    }
    if (over) {
      press_current(icon, entry.group, mouse);
      continue;
    }
    if (icon == current_icon) {
      icon->state = ICON_FOCUSED;
      // Remembered because a later entry may still take the focus, and this icon would then be
      // left looking focused too.
      seen_without_pointer = icon;
    } else {
      icon->state = ICON_IDLE;
    }
  }

  if (current_icon != nullptr) {
    // Keeps a locked press held after the pointer has left the icon. The pass of the press itself
    // is excluded so that ICON_ACTIVATED is not overwritten.
    if (press_lock != 0 && button_down && (mouse.mouse_buttons_pressed & MOUSE_BUTTON_1) == 0) {
      current_icon->state = ICON_HELD;
    }
  }
  if (seen_without_pointer != nullptr && seen_without_pointer != current_icon) seen_without_pointer->state = ICON_IDLE;
  if (current_icon != nullptr) {
    // The menu input acts on the current icon only when the mouse has not already pressed it, with
    // the same rule for a continued press.
    if (current_icon->state != ICON_ACTIVATED && current_icon->state != ICON_HELD) {
      if ((menu_input_new & MENU_SELECT) != 0) {
        current_icon->state = ICON_ACTIVATED;
      } else if ((menu_input_held & MENU_SELECT) != 0 &&
                 (current_icon->previous_state == ICON_ACTIVATED || current_icon->previous_state == ICON_HELD)) {
        current_icon->state = ICON_HELD;
      }
    }
    if (current_icon->state == ICON_ACTIVATED) menu_result = current_icon->result;
  }

  for (int32_t i = 0; i < ACTIVE_ICON_SLOTS; ++i) {
    MENU_ICON* icon = table[i].icon;
    if (icon == nullptr) continue;
    // An earlier callback changed the table, so an icon that is no longer in it must not have its
    // callbacks run.
    if (icon_table_changed != 0 && find_icon_slot(icon) < 0) continue;
    if ((icon->flags & ICON_CLIPPED) != 0) continue;
    ICON_STATE_SLOT* slot = &icon->slots[icon->state < ICON_STATES ? icon->state : 0];
    if (slot->step != nullptr) slot->step(slot, icon, screen);
    if (active_icons[i].icon != icon) continue;
    // Looked up again because the step callback may have changed the icon's state, and with it the
    // slot whose event applies.
    slot = &icon->slots[icon->state < ICON_STATES ? icon->state : 0];
    if (slot->event != nullptr) slot->event(slot, icon, screen);
    // Catches an icon that a callback has just activated. A result already set is kept.
    if (active_icons[i].icon == icon && icon->state == ICON_ACTIVATED && menu_result == 0) menu_result = icon->result;
  }
  icon_table_changed = 0;
}

void animate_icon_loop(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN*) {
  int32_t countdown = 0;
  if (!animation_prologue(slot, icon, &countdown)) return;
  // Catches up over several frames after a long pass: a countdown of 5 less 28 ms is -23, and a
  // frame time of 10 brings it to 7 after three frames.
  while (countdown <= 0) {
    countdown += slot->frame_time;
    slot->frame = static_cast<uint8_t>(slot->frame + 1);
    if (slot->frame >= slot->frame_count) slot->frame = 0;
  }
  slot->countdown = static_cast<int8_t>(countdown);
}

void animate_icon_once(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN*) {
  int32_t countdown = 0;
  if (!animation_prologue(slot, icon, &countdown)) return;
  while (countdown <= 0) {
    countdown += slot->frame_time;
    slot->frame = static_cast<uint8_t>(slot->frame + 1);
    if (slot->frame >= slot->frame_count) {
      slot->frame = 0;
      if (icon != nullptr) {
        // Cleared in all the states' slots, because a change of state would otherwise start the
        // run again from another slot.
        for (auto& s : icon->slots) s.step = nullptr;
      } else {
        slot->step = nullptr;
      }
      break;
    }
  }
  slot->countdown = static_cast<int8_t>(countdown);
}

void start_entrance_effect(MENU_ICON* icon) {
  if (icon->text_ptr != nullptr) {
    icon->running_effect = icon->entrance_effect;
    icon->effect_timer = 0;
    return;
  }
  // Pictures slide in only when they also slide out.
  if (icon->exit_effect == EFFECT_NONE) return;
  icon->running_effect = icon->entrance_effect;
  icon->effect_timer = 0;
  start_picture_effect(icon);
}

void start_exit_effects(MENU_SCREEN* screen) {
  screen->effect_timer = 0;
  screen->running_effect = screen->exit_effect;
  for (auto& entry : active_icons) {
    MENU_ICON* icon = entry.icon;
    // Hidden icons would have nothing to show, and frozen ones belong to a parent screen that is
    // not leaving.
    if (icon == nullptr || (icon->flags & (ICON_HIDDEN | ICON_FROZEN)) != 0) continue;
    if (icon->text_ptr != nullptr) {
      icon->effect_timer = 0;
      icon->running_effect = icon->exit_effect;
    } else if (icon->exit_effect != EFFECT_NONE) {
      icon->running_effect = icon->exit_effect;
      icon->effect_timer = 0;
      // For a slide-out this changes nothing: the picture leaves from where it stands.
      start_picture_effect(icon);
    }
  }
}

// Reports true once neither the screen nor an unfrozen icon has an effect running, and removes
// icons as theirs end. Effects advance while drawing and not here, so draws have to go on between
// calls.
bool exit_effects_step(MENU_SCREEN* screen) {
  bool done = screen->running_effect == EFFECT_NONE;
  if (done) screen->flags &= static_cast<uint16_t>(~SCREEN_OWN_TEXT);
  for (auto& entry : active_icons) {
    MENU_ICON* icon = entry.icon;
    if (icon == nullptr || (icon->flags & ICON_FROZEN) != 0) continue;
    if (icon->running_effect != EFFECT_NONE) {
      done = false;
    } else {
      remove_icon(icon);
    }
  }
  return done;
}

void draw_icons(MENU_SCREEN* screen) {
  refresh_text_boxes();
  ICON_STATE_SLOT* pointer = pointer_icon();
  if ((screen->flags & SCREEN_POINTER) != 0 && pointer != nullptr) {
    const void* frame = shown_frame(*pointer);
    const MOUSE_STATE& mouse = mouse_state();
    if (frame != nullptr) sprite_queue(frame, mouse.mouse_x, mouse.mouse_y, 0, POINTER_DEPTH, 256, 0);
    // The pointer is stepped here since it has no place in the table update_icons walks. The icon
    // is null, which both animators allow for.
    if (pointer->step != nullptr) pointer->step(pointer, nullptr, nullptr);
  }
  if ((screen->flags & SCREEN_OWN_TEXT) != 0 && screen->text_ptr != nullptr) {
    if (screen->running_effect == EFFECT_NONE) {
      // The screen's text position is scaled here, while icon positions are used as they stand.
      draw_text(screen->text_ptr, scale_x(screen->x), scale_y(screen->y), 0);
    } else if constexpr (!MENU_ENGINE_BACKEND) {
      publish_effect_timer(screen->effect_timer);
      if (draw_text_with_effect(screen->text_ptr, scale_x(screen->x), scale_y(screen->y), screen->running_effect, 0)) {
        screen->running_effect = EFFECT_NONE;
      }
      screen->effect_timer += menu_frame_time;
    }
  }
  for (auto& entry : active_icons) {
    if (entry.icon != nullptr) draw_one_icon(screen, entry.icon);
  }
}

void freeze_parent_icons() {
  FREEZE_LEVEL level;
  level.remembered = current_icon;
  for (int32_t i = 0; i < ACTIVE_ICON_SLOTS; ++i) {
    MENU_ICON* icon = active_icons[i].icon;
    // Icons frozen by an outer level are left out, so that level keeps their true state and alone
    // brings them back.
    if (icon == nullptr || (icon->flags & ICON_FROZEN) != 0) continue;
    level.icons[i] = icon;
    if ((icon->flags & ICON_HIDE_UNDER_SUBSCREEN) != 0) {
      icon->flags |= ICON_HIDDEN;
      continue;
    }
    ICON_STATE_SLOT& shown = icon->slots[icon->state < ICON_STATES ? icon->state : 0];
    ICON_STATE_SLOT& disabled = icon->slots[ICON_DISABLED];
    // The disabled look goes on from the frame on show, so the animation does not jump. If it has
    // too few frames, such as 2 when frame 3 is shown, it keeps its own position.
    if (shown.frame < disabled.frame_count) {
      disabled.frame = shown.frame;
      disabled.countdown = shown.countdown;
      disabled.frame_time = shown.frame_time;
    }
    level.states[i] = icon->state;
    icon->state = ICON_DISABLED;
    icon->flags |= ICON_FROZEN;
  }
  // Pushed even when no icon was frozen, so that each freeze has a level for its restore to take
  // off.
  freeze_levels.push_back(level);
}

void restore_parent_icons() {
  if (freeze_levels.empty()) return;
  const FREEZE_LEVEL& level = freeze_levels.back();
  for (int32_t i = 0; i < ACTIVE_ICON_SLOTS; ++i) {
    MENU_ICON* icon = active_icons[i].icon;
    // An icon must still be in the slot it was frozen in; slots refilled in the meantime are left
    // alone.
    if (icon == nullptr || icon != level.icons[i] || (icon->flags & ICON_HIDE_UNDER_SUBSCREEN) != 0) continue;
    const uint8_t state = level.states[i];
    // A press comes back as focus, so the icon that opened the sub-screen does not appear pressed
    // on return.
    icon->state = (state == ICON_ACTIVATED || state == ICON_HELD) ? static_cast<uint8_t>(ICON_FOCUSED) : state;
    icon->flags &= ~(ICON_HIDDEN | ICON_FROZEN);
  }
  current_icon = level.remembered;
  const int32_t slot = find_icon_slot(current_icon);
  if (current_icon != nullptr && slot >= 0) current_group = active_icons[slot].group;
  // Has to come last, since level refers to the element being removed.
  freeze_levels.pop_back();
}

void hide_frozen_icons() {
  for (auto& entry : active_icons) {
    // restore_parent_icons clears this flag together with ICON_FROZEN, so the hiding ends with the
    // freeze.
    if (entry.icon != nullptr && (entry.icon->flags & ICON_FROZEN) != 0) entry.icon->flags |= ICON_HIDDEN;
  }
}

int32_t frozen_levels() { return static_cast<int32_t>(freeze_levels.size()); }

void icon_drawing_reset() {
  // Drops the saved levels without giving the icons their states back.
  freeze_levels.clear();
  press_lock = 0;
}
