/*
 * Keeps the table of icons that are on screen and works out the screen box of each from its text
 * or picture frame, cut to the icon's clip rectangle. Adding an icon places it, computes its box
 * and takes a free slot, and may create a child copy that is freed again on removal. Focusing an
 * icon requires it to be in the table already, and moves the pointer using the stored box, so that
 * box has to be current.
 */
#include "menu/menu_icons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "core/menu_input_devices.h"
#include "engine/engine_camera.h"
#include "engine/sprite_wrappers.h"
#include "menu/sprite_banks.h"
#include "engine/window_shell.h"
#include "menu/font_text.h"

// A slot is free when its icon is null; add_icon takes the lowest free one.
ACTIVE_ICON active_icons[ACTIVE_ICON_SLOTS];
MENU_ICON* current_icon = nullptr;
uint8_t current_group = 0;
uint8_t menu_result = 0;
uint8_t icon_table_changed = 0;

namespace {

ICON_STATE_SLOT* pointer_slot = nullptr;

struct EXTENT {
  int32_t low = 0, high = 0;
};

// One axis of a box: position p, given size (or -1), the frame's size and hot-spot offset.
EXTENT picture_extent(const MENU_ICON* icon, int32_t p, int32_t size, int32_t frame_size, int32_t offset) {
  if (size != -1) {
    // A given size is centred on p and wins over ICON_SCALED. Halving drops the odd pixel: size 25
    // at p 100 gives 88 to 112.
    const int32_t half = static_cast<int16_t>(size) >> 1;
    return {p - half, p + half};
  }
  if ((icon->flags & ICON_SCALED) == 0) return {p - offset, p - offset + frame_size};
  // The scale divides, so larger values shrink the picture: with scale 512, p 100, offset 10 and
  // frame size 40, the extent is 95 to 115.
  const float s = static_cast<float>(icon->scale) / 256.0f;
  return {p - static_cast<int32_t>(std::lround(static_cast<float>(offset) / s)),
          p - static_cast<int32_t>(std::lround(static_cast<float>(offset - frame_size) / s))};
}

}  // namespace

void clear_icon_table() {
  for (auto& slot : active_icons) slot.icon = nullptr;
}

// Passing null finds the first free slot, which is how add_icon uses it; -1 means no match.
int32_t find_icon_slot(const MENU_ICON* icon) {
  for (int32_t i = 0; i < ACTIVE_ICON_SLOTS; ++i) {
    if (active_icons[i].icon == icon) return i;
  }
  return -1;
}

MENU_ICON* copy_icon(const MENU_ICON* source, const char* label) {
  auto* copy = static_cast<MENU_ICON*>(mem_alloc(static_cast<int32_t>(sizeof(MENU_ICON)), label));
  new (copy) MENU_ICON(*source);
  return copy;
}

void add_icon(MENU_ICON* icon, int32_t x, int32_t y, int32_t group) {
  icon->x = static_cast<int16_t>(x);
  icon->y = static_cast<int16_t>(y);
  compute_icon_box(icon);
  const int32_t slot = find_icon_slot(nullptr);
  if (slot < 0) fatal_error(208);
  active_icons[slot].icon = icon;
  active_icons[slot].group = static_cast<uint8_t>(group);
  if ((icon->flags & ICON_HAS_CHILD) != 0 && icon->child_template != nullptr) {
    MENU_ICON* child = copy_icon(icon->child_template, "Child Icon");
    icon->child = child;
    child->parent = icon;
    // The child's x and y still hold the template's offsets here; the nested call replaces them
    // with screen positions. A parent at x 100 with a child offset of 8 puts the child at 108.
    add_icon(child, x + child->x, y + child->y, 0);
  }
}

// Takes out one entry, searching from the end. The icon itself is not freed and stays with the
// caller; only the child copied by add_icon is.
void remove_icon(MENU_ICON* icon) {
  for (int32_t i = ACTIVE_ICON_SLOTS - 1; i >= 0; --i) {
    if (active_icons[i].icon != icon || icon == nullptr) continue;
    active_icons[i].icon = nullptr;
    if ((icon->flags & ICON_HAS_CHILD) != 0 && icon->child != nullptr) {
      MENU_ICON* child = icon->child;
      icon->child = nullptr;
      // The child leaves the table before its memory is freed, so no slot keeps a dangling pointer
      // and its own child is released too.
      remove_icon(child);
      mem_free(child);
    }
    break;
  }
  // Set even when the icon was not found.
  icon_table_changed = 1;
}

ICON_BOX clip_icon_box(const MENU_ICON* icon) {
  // Rectangle order is left, right, top, bottom.
  const uint16_t* rect = clip_rects[icon_clip(icon)];
  ICON_BOX box{icon->box_left, icon->box_right, icon->box_top, icon->box_bottom};
  box.left = std::max(box.left, static_cast<int32_t>(rect[0]));
  box.right = std::min(box.right, static_cast<int32_t>(rect[1]));
  box.top = std::max(box.top, static_cast<int32_t>(rect[2]));
  box.bottom = std::min(box.bottom, static_cast<int32_t>(rect[3]));
  return box;
}

ICON_BOX unclipped_icon_box(const MENU_ICON* icon) {
  const ICON_STATE_SLOT& slot = icon->slots[icon->state < ICON_STATES ? icon->state : 0];
  if (icon->text_ptr != nullptr) {
    // The font must be selected before measuring, and it stays selected afterwards.
    select_font(slot.font);
    return {icon->x, icon->x + (icon->width == -1 ? text_width(icon->text_ptr) : icon->width), icon->y,
            icon->y + (icon->height == -1 ? text_height(icon->text_ptr) : icon->height)};
  }
  // Without a frame, size and origin are zero, so the box shrinks to the icon's position unless a
  // size is given.
  const void* frame = slot.frames != nullptr ? slot.frames[slot.frame] : nullptr;
  const int32_t w = frame != nullptr ? sprite_frame_width(frame) : 0;
  const int32_t h = frame != nullptr ? sprite_frame_height(frame) : 0;
  const int32_t ox = frame != nullptr ? sprite_frame_x_origin(frame) : 0;
  const int32_t oy = frame != nullptr ? sprite_frame_y_origin(frame) : 0;
  const EXTENT across = picture_extent(icon, icon->x, icon->width, w, ox);
  const EXTENT down = picture_extent(icon, icon->y, icon->height, h, oy);
  return {across.low, across.high, down.low, down.high};
}

void compute_icon_box(MENU_ICON* icon) {
  const ICON_BOX raw = unclipped_icon_box(icon);
  const int32_t left = raw.left, right = raw.right, top = raw.top, bottom = raw.bottom;
  // The raw box is stored first because clip_icon_box reads these fields.
  icon->box_left = static_cast<int16_t>(left);
  icon->box_right = static_cast<int16_t>(right);
  icon->box_top = static_cast<int16_t>(top);
  icon->box_bottom = static_cast<int16_t>(bottom);
  const ICON_BOX box = clip_icon_box(icon);
  if (box.left > box.right) {
    // An icon wholly outside the rectangle gets an empty box instead of an inverted one: 120 to
    // 150 against a right edge of 100 becomes 100 to 100.
    icon->box_left = icon->box_right = static_cast<int16_t>(box.right);
  } else {
    icon->box_left = static_cast<int16_t>(box.left);
    icon->box_right = static_cast<int16_t>(box.right);
  }
  if (box.top > box.bottom) {
    icon->box_top = icon->box_bottom = static_cast<int16_t>(box.bottom);
  } else {
    icon->box_top = static_cast<int16_t>(box.top);
    icon->box_bottom = static_cast<int16_t>(box.bottom);
  }
}

bool icon_outside_clip(const MENU_ICON* icon) {
  // Measured on the unclipped box, so an empty text at a rectangle's edge is still inside it.
  const uint16_t* rect = clip_rects[icon_clip(icon)];
  const ICON_BOX b = unclipped_icon_box(icon);
  const bool before_across = b.right > b.left ? b.right <= rect[0] : b.right < rect[0];
  const bool before_down = b.bottom > b.top ? b.bottom <= rect[2] : b.bottom < rect[2];
  return before_across || b.left >= rect[1] || before_down || b.top >= rect[3];
}

void recheck_icon_clipping() {
  for (auto& slot : active_icons) {
    MENU_ICON* icon = slot.icon;
    if (icon == nullptr) continue;
    // Cleared first so that an icon back inside its rectangle loses the flag.
    icon->flags &= ~ICON_CLIPPED;
    if (icon_outside_clip(icon)) icon->flags |= ICON_CLIPPED;
  }
}

void set_icon_callback(MENU_ICON* icon, int32_t state, ICON_CALLBACK callback) {
  // State -1 sets the callback for all states; other values out of range are ignored.
  if (state == -1) {
    for (auto& slot : icon->slots) slot.event = callback;
  } else if (state >= 0 && state < ICON_STATES) {
    icon->slots[state].event = callback;
  }
}

void move_pointer_to_icon(const MENU_ICON* icon) {
  if (icon == nullptr) return;
  int32_t x = icon->box_left + ((icon->box_right - icon->box_left) >> 1);
  int32_t y = icon->box_top + ((icon->box_bottom - icon->box_top) >> 1);
  screen_to_desktop(&x, &y);
  input_set_cursor_pos(x, y);
}

void focus_icon(MENU_ICON* icon) {
  if (icon != current_icon) move_pointer_to_icon(icon);
  current_icon = icon;
  const int32_t slot = find_icon_slot(icon);
  // Null needs its own test, since searching for null succeeds whenever a slot is free.
  if (icon == nullptr || slot < 0) fatal_error(219);
  current_group = active_icons[slot].group;
}

void set_pointer_icon(ICON_STATE_SLOT* slot) { pointer_slot = slot; }
ICON_STATE_SLOT* pointer_icon() { return pointer_slot; }

// Forgets the icons without freeing them or their children.
void menu_icons_reset() {
  for (auto& slot : active_icons) slot = ACTIVE_ICON{};
  current_icon = nullptr;
  current_group = 0;
  menu_result = 0;
  icon_table_changed = 0;
  pointer_slot = nullptr;
}
