/*
 * Keeps one static record holding a copy of the dragged icon. Starting a drag samples the left
 * button and stores the pointer's offset; each update moves the copy by that offset and, once the
 * button is up, runs the drop callback and ends the drag. The target functions, the update and the
 * end all check the dragging flag first.
 */
#include "front_end/icon_drag.h"

#include "front_end/input_seam.h"
#include "menu/sprite_lists.h"

namespace {

struct ICON_DRAG {
  MENU_ICON icon;
  uint8_t dragging = 0;
  int32_t offset_x = 0, offset_y = 0;
  ICON_DROP_CALLBACK on_drop = nullptr;
} drag;

// The drop target is kept inside the copy, as a screen reading the copy may look for it.
MENU_ICON*& drop_target() { return reinterpret_cast<MENU_ICON*&>(drag.icon.icon_user_data2); }

bool left_button_down() { return (input_services().button_word(MOUSE_INPUT_DEVICE) & MOUSE_LEFT_BUTTON) != 0; }

// The pointer in screen pixels, the icons' own coordinates.
bool pointer_on_screen(int32_t& x, int32_t& y) {
  int32_t vx = 0, vy = 0;
  if (!input_services().cursor_in_virtual_screen(&vx, &vy)) return false;
  x = scale_x(vx);
  y = scale_y(vy);
  return true;
}

}  // namespace

void start_icon_drag(const MENU_ICON* source, ICON_DROP_CALLBACK on_drop) {
  input_services().enable_input_device(MOUSE_INPUT_DEVICE);
  input_services().poll_input_devices();
  if (drag.dragging != 0 || source == nullptr || !left_button_down()) return;
  drag.icon = *source;
  // The copy is only carried: it takes no focus (so the icons under it still can) and has no child.
  drag.icon.flags &= ~(ICON_SELECTABLE | ICON_HAS_CHILD);
  drag.icon.child = drag.icon.parent = nullptr;
  drag.icon.state = ICON_IDLE;
  // Must follow the struct copy, which brings the source's own second user word; left there, it
  // would be read as a drop target.
  drop_target() = nullptr;
  int32_t x = source->x, y = source->y;
  pointer_on_screen(x, y);
  // Keeps the grabbed point under the pointer: icon at 100 and pointer at 112 give 12, so a
  // pointer at 150 puts the copy at 138. With no pointer position the offset is 0.
  drag.offset_x = x - source->x;
  drag.offset_y = y - source->y;
  add_icon(&drag.icon, source->x, source->y, 0);
  drag.on_drop = on_drop;
  drag.dragging = 1;
}

void update_icon_drag() {
  if (drag.dragging == 0) return;
  int32_t x = 0, y = 0;
  const bool pointer = pointer_on_screen(x, y);
  if (left_button_down()) {
    if (pointer) {
      drag.icon.x = static_cast<int16_t>(x - drag.offset_x);
      drag.icon.y = static_cast<int16_t>(y - drag.offset_y);
      compute_icon_box(&drag.icon);
    }
    return;
  }
  // Runs while the drag is still active, so the callback can read the target; it may also end the
  // drag itself.
  if (drag.on_drop != nullptr) drag.on_drop(&drag.icon);
  if (drag.dragging != 0) end_icon_drag();
}

bool is_icon_dragging() { return drag.dragging != 0; }

void set_icon_drop_target(MENU_ICON* icon) {
  if (drag.dragging != 0 && icon != &drag.icon) drop_target() = icon;
}

MENU_ICON* get_icon_drop_target() { return drag.dragging != 0 ? drop_target() : nullptr; }

bool is_pointer_inside_icon(const MENU_ICON* icon) {
  int32_t x = 0, y = 0;
  if (icon == nullptr || !pointer_on_screen(x, y)) return false;
  // Right and bottom are exclusive: a box from 10 to 20 holds 10 but not 20.
  return x >= icon->box_left && x < icon->box_right && y >= icon->box_top && y < icon->box_bottom;
}

void end_icon_drag() {
  if (drag.dragging == 0) return;
  remove_icon(&drag.icon);
  input_services().disable_input_device(MOUSE_INPUT_DEVICE);
  drag.dragging = 0;
  drag.on_drop = nullptr;
}

MENU_ICON* icon_drag_copy() { return &drag.icon; }
