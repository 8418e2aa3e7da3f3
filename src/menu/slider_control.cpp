// Sliders: a track, a knob and two optional arrows over a bound value; also the scroll bars of lists and
// choices, made and freed as their content outgrows or fits their box.
#include <algorithm>

#include "engine/engine_camera.h"
#include "menu/control_tree.h"
#include "menu/menu_navigation.h"
#include "menu/sprite_banks.h"

namespace control_tree {

// An icon's length along an axis: its given size, else its frame's.
int32_t icon_length(const MENU_ICON& icon, int32_t orientation) {
  const int16_t given = orientation == 0 ? icon.width : icon.height;
  // A length of -1 means none was given. The shift and doubling drop the lowest bit, so a given 15
  // measures 14 while a given 16 stays 16.
  if (given != -1) return (given >> 1) * 2;
  // A state at or past ICON_STATES would read beyond the slots, so slot 0 is measured instead.
  const ICON_STATE_SLOT& slot = icon.slots[icon.state < ICON_STATES ? icon.state : 0];
  const void* frame = slot.frames != nullptr ? slot.frames[slot.frame] : nullptr;
  if (frame == nullptr) return 0;
  return orientation == 0 ? sprite_frame_width(frame) : sprite_frame_height(frame);
}

SLIDER_BODY* slider_of(const MENU_ICON* icon) { return static_cast<SLIDER_BODY*>(icon->owner); }

int32_t clamp_value(const SLIDER_BODY* s, int32_t v) {
  // std::clamp requires its low bound not to exceed its high one, so an empty or reversed range is
  // answered with the minimum first.
  if (s->maximum <= s->minimum) return s->minimum;
  return std::clamp(v, s->minimum, s->maximum);
}

namespace {

int32_t box_start(const MENU_ICON& icon, int32_t orientation) { return orientation == 0 ? icon.box_left : icon.box_top; }

// The value from the knob's place on the track.
void value_from_knob(SLIDER_BODY* s) {
  const MENU_ICON& track = s->parts.icons[PART_TRACK];
  const MENU_ICON& knob = s->parts.icons[PART_KNOB];
  // The distance the knob's start can travel, which stands for the whole value range.
  const int32_t room = icon_length(track, s->orientation) - icon_length(knob, s->orientation);
  if (s->maximum <= s->minimum || room <= 0) {
    *s->value = s->minimum;
    return;
  }
  // Multiplying before dividing keeps the fraction until the end. With a track of 100, a knob of
  // 20 and a range of 0 to 40, the room is 80, and a knob 20 along the track gives 20 * 40 / 80 =
  // 10.
  const int32_t offset = box_start(knob, s->orientation) - box_start(track, s->orientation);
  *s->value = clamp_value(s, s->minimum + offset * (s->maximum - s->minimum) / room);
}

// Moves the knob so its box centre is at `centre` along the axis; the knob never leaves the track.
void put_knob_centre(SLIDER_BODY* s, int32_t centre) {
  MENU_ICON& track = s->parts.icons[PART_TRACK];
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t t0 = box_start(track, s->orientation);
  const int32_t length = icon_length(track, s->orientation);
  const int32_t k = icon_length(knob, s->orientation);
  int32_t start = centre - k / 2;
  // The far end is limited first and the near end last, so a knob longer than its track ends up at
  // the track's start. For a track from 10 to 110 and a knob of 20, centre 115 gives start 105,
  // which is pulled back to 90.
  if (start + k > t0 + length) start = t0 + length - k;
  if (start < t0) start = t0;
  // The icon's x or y need not be the edge of its box, so it is moved by the distance the box has
  // to go instead of being set to the start.
  const int32_t shift = start - box_start(knob, s->orientation);
  if (s->orientation == 0) {
    knob.x = static_cast<int16_t>(knob.x + shift);
  } else {
    knob.y = static_cast<int16_t>(knob.y + shift);
  }
  // The box must follow at once: slider_drag reads the value back from it straight after this
  // call.
  compute_icon_box(&knob);
}

// The common end of an arrow or track press. The knob is placed before the callback runs, and the
// callback runs even when the value was already at its limit.
void slider_changed(SLIDER_BODY* s, int32_t part, ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  place_slider_knob(s);
  if (s->callbacks[part] != nullptr) s->callbacks[part](slot, icon, screen);
}

void slider_first_arrow(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  // A step of zero or less counts as 1, so an arrow can still move the value.
  const int32_t step = s->step_down > 0 ? s->step_down : 1;
  if (*s->value > s->minimum) *s->value = std::max(s->minimum, *s->value - step);
  slider_changed(s, PART_FIRST_ARROW, slot, icon, screen);
}

void slider_second_arrow(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const int32_t step = s->step_up > 0 ? s->step_up : 1;
  // The last step is cut short at the limit: from 98 with a step of 5 and a maximum of 100 the
  // value becomes 100.
  if (*s->value < s->maximum) *s->value = std::min(s->maximum, *s->value + step);
  slider_changed(s, PART_SECOND_ARROW, slot, icon, screen);
}

void slider_track(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  // Only the knob's start is compared: a press before it goes one page back, any other press one
  // page forward.
  const int32_t knob_at = box_start(knob, s->orientation);
  *s->value = clamp_value(s, *s->value + (pointer < knob_at ? -s->page_step : s->page_step));
  slider_changed(s, PART_TRACK, slot, icon, screen);
}

void slider_knob_pressed(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  // Measured from the knob's x or y, not from its box; slider_drag subtracts the same distance, so
  // the knob does not jump when it is grabbed.
  s->drag_offset = pointer - (s->orientation == 0 ? icon->x : icon->y);
  s->dragging = 1;
  if (s->callbacks[PART_KNOB] != nullptr) s->callbacks[PART_KNOB](slot, icon, screen);
}

// The knob follows the pointer while it is dragged; the value follows the knob.
void slider_drag(SLIDER_BODY* s) {
  // With the first button up the drag ends, and knob and value stay where the last update put
  // them.
  if ((mouse_state().mouse_buttons_held & 1) == 0) {
    s->dragging = 0;
    return;
  }
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  const int32_t place = pointer - s->drag_offset;
  // Turns the wanted x or y into the box centre that put_knob_centre expects. If the place is 125,
  // the box starts 10 before the knob's x and the knob is 20 long, the box start is 115 and the
  // centre 125.
  const int32_t centre = place - (s->orientation == 0 ? knob.x - knob.box_left : knob.y - knob.box_top) +
                         icon_length(knob, s->orientation) / 2;
  put_knob_centre(s, centre);
  // Read after the knob was held to the track, so a pointer beyond either end gives that end's
  // value.
  value_from_knob(s);
  if (find_icon_slot(&knob) >= 0) focus_icon(&knob);
}

}  // namespace

void show_slider(SLIDER_BODY* s) {
  if ((s->header.flags & SLIDER_INVISIBLE) != 0 || s->parts.shown != 0) return;
  CONTROL_PART_BLOCK& p = s->parts;
  // Paired with the icons by position in the loop below, so the order must match the PART_
  // indexes.
  static constexpr ICON_CALLBACK ACTIVATE[SLIDER_PARTS] = {slider_track, slider_knob_pressed, slider_first_arrow,
                                                           slider_second_arrow};
  for (int32_t i = 0; i < SLIDER_PARTS; ++i) {
    MENU_ICON& icon = p.icons[i];
    // The flags are rebuilt from the part's own; only the clip bits survive, because lay_out_bar
    // writes those straight into the icons.
    icon.flags = static_cast<uint16_t>(p.flags[i]) | (icon.flags & ICON_CLIP_MASK);
    icon.result = p.result;
    // The handlers get only the icon and find their slider through this pointer, by way of
    // slider_of.
    icon.owner = s;
    icon.icon_user_data2 = p.second_owner;
    icon.slots[ICON_ACTIVATED].event = ACTIVATE[i];
  }
  // Added after the loop, which would otherwise overwrite these flags.
  p.icons[PART_KNOB].flags |= ICON_PRESS_LOCK | ICON_RAISED;
  // Arrows repeat while held.
  p.icons[PART_FIRST_ARROW].slots[ICON_HELD].event = slider_first_arrow;
  p.icons[PART_SECOND_ARROW].slots[ICON_HELD].event = slider_second_arrow;
  on_screen(&p.icons[PART_TRACK], s->x, s->y, p.groups[PART_TRACK]);
  on_screen(&p.icons[PART_KNOB], s->x, s->y, p.groups[PART_KNOB]);
  if ((s->header.flags & SLIDER_ARROWS) != 0) {
    const int32_t arrow = icon_length(p.icons[PART_FIRST_ARROW], s->orientation);
    const int32_t track = icon_length(p.icons[PART_TRACK], s->orientation);
    // Half of each length plus a gap of 2. A track of 100 and an arrow of 16 give 50 + 8 + 2 = 60,
    // so around a centre of 200 the arrows go to 140 and 260.
    const int32_t reach = arrow / 2 + track / 2 + 2;
    const MENU_ICON& t = p.icons[PART_TRACK];
    const int32_t centre = s->orientation == 0 ? t.box_left + track / 2 : t.box_top + track / 2;
    for (int32_t i : {PART_FIRST_ARROW, PART_SECOND_ARROW}) {
      const int32_t at = centre + (i == PART_FIRST_ARROW ? -reach : reach);
      on_screen(&p.icons[i], s->orientation == 0 ? at : s->x, s->orientation == 0 ? s->y : at, p.groups[i]);
    }
  }
  // Set before the knob is placed, because place_slider_knob does nothing while this is 0.
  p.shown = 1;
  place_slider_knob(s);
}

void hide_slider(SLIDER_BODY* s) {
  for (MENU_ICON& icon : s->parts.icons) off_screen(&icon);
  s->parts.shown = 0;
  // Otherwise a slider hidden in mid-drag could go on following the pointer once it is shown
  // again.
  s->dragging = 0;
}

void update_slider(MENU_CONTROL* control, SLIDER_BODY* s) {
  // An invisible slider has no icons to work, so each update clamps the value and reports it as a
  // percentage: 100 in a range of 50 to 250 gives 50 * 100 / 200 = 25. An empty range reports 0.
  if ((s->header.flags & SLIDER_INVISIBLE) != 0) {
    *s->value = clamp_value(s, *s->value);
    if (s->change != nullptr) {
      const int32_t range = s->maximum - s->minimum;
      const int32_t percent = range > 0 ? (*s->value - s->minimum) * 100 / range : 0;
      s->change(control, s->x, s->y, s->user[0], s->user[1], percent);
    }
    return;
  }
  if (s->dragging != 0) slider_drag(s);
}

void free_bar(MENU_CONTROL* owner, SLIDER_BODY** bar_slot) {
  if (*bar_slot == nullptr) return;
  // Fetched now, since the pointer lives in the body that is deleted below.
  MENU_CONTROL* control = (*bar_slot)->header.owner;
  hide_slider(*bar_slot);
  // The bar sits in its owner's sub-list; take it out and free it.
  CONTROL_LIST* sub = owner != nullptr ? owner->sub_list : nullptr;
  if (sub != nullptr) {
    for (CONTROL_NODE* n = sub->first; n != nullptr; n = n->next) {
      if (n->control != control) continue;
      if (n->previous != nullptr) n->previous->next = n->next;
      if (n->next != nullptr) n->next->previous = n->previous;
      if (sub->first == n) sub->first = n->next;
      if (sub->last == n) sub->last = n->previous;
      --sub->count;
      delete n;
      // The node is gone, so the loop must not step on to its next pointer.
      break;
    }
  }
  // The body goes first, while the control still holds its kind and pointer. Clearing the caller's
  // slot afterwards lets lay_out_bar make a new bar later.
  delete_body(control->kind, control->body);
  delete control;
  *bar_slot = nullptr;
}

// Returns whether the axis needs a bar. It can be called again after content or box changes: an
// existing bar is kept and its range, value and knob are brought up to date.
bool lay_out_bar(const SCROLL_BAR& axis) {
  if (axis.content <= axis.box) {
    free_bar(axis.owner, axis.bar);
    return false;
  }
  if (*axis.bar == nullptr) {
    MENU_CONTROL* owner = axis.owner;
    if (owner->sub_list == nullptr) new_control_list(&owner->sub_list);
    MENU_CONTROL definition;
    SLIDER_BODY bar_def;
    bar_def.header.size = SIZE_SLIDER;
    bar_def.header.flags = axis.flags != 0 ? axis.flags : 1;
    bar_def.parts = *axis.parts;
    bar_def.x = axis.x;
    bar_def.y = axis.y;
    bar_def.orientation = axis.orientation;
    // The value is the scroll offset, so it stops when the last boxful is in view: content 300 in
    // a box of 100 gives a maximum of 200 and pages of 100.
    bar_def.maximum = axis.content - axis.box;
    bar_def.visible_size = bar_def.page_step = axis.box;
    bar_def.parts.second_owner = axis.second_owner;
    for (auto& callback : bar_def.callbacks) callback = axis.moved;
    definition.kind = CONTROL_SLIDER;
    definition.body = &bar_def;
    MENU_CONTROL* bar = create_control(owner->sub_list, owner, CONTROL_SLIDER, &definition, nullptr);
    *axis.bar = control_body<SLIDER_BODY>(bar);
    (*axis.bar)->value = axis.value;
    // A negative clip leaves the clip bits as the parts had them.
    if (axis.clip >= 0) {
      for (MENU_ICON& icon : (*axis.bar)->parts.icons) {
        icon.flags = (icon.flags & ~ICON_CLIP_MASK) | icon_clip_bits(axis.clip);
      }
    }
  }
  (*axis.bar)->maximum = axis.content - axis.box;
  *axis.value = clamp_value(*axis.bar, *axis.value);
  show_slider(*axis.bar);  // again after the owner was hidden; nothing when on screen
  // show_slider returns early for a bar already shown, so a changed range or value reaches the
  // knob only through this call.
  place_slider_knob(*axis.bar);
  return true;
}

}  // namespace control_tree

using namespace control_tree;

void place_slider_knob(SLIDER_BODY* s) {
  if (s->parts.shown == 0) return;
  MENU_ICON& track = s->parts.icons[PART_TRACK];
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t t0 = box_start(track, s->orientation);
  const int32_t length = icon_length(track, s->orientation);
  const int32_t k = icon_length(knob, s->orientation);
  // An empty range or a track no longer than its knob leaves the knob at the start.
  if (s->maximum <= s->minimum || length <= k) {
    *s->value = s->minimum;
    put_knob_centre(s, t0 + k / 2);
    return;
  }
  // Only a local copy is clamped here; the bound value is not written back.
  const int32_t v = clamp_value(s, *s->value);
  // The reverse of value_from_knob: with a track of 100, a knob of 20 and a range of 0 to 40,
  // value 10 puts the knob's start 80 * 10 / 40 = 20 along the track.
  put_knob_centre(s, t0 + (length - k) * (v - s->minimum) / (s->maximum - s->minimum) + k / 2);
}
