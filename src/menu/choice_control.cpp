// Choices: a title, a current option control and two arrows that step through the options; an option
// wider than a clipped choice's box gets a horizontal scroll bar.
#include "engine/window_shell.h"
#include "menu/control_tree.h"
#include "menu/menu_navigation.h"
#include "menu/sprite_banks.h"

namespace control_tree {

// Walks from the first node, so the cost grows with the index. A missing or empty list and an
// index past the end give null; a zero or negative index gives the first option.
MENU_CONTROL* option_at(const CHOICE_BODY* c, int32_t index) {
  CONTROL_NODE* node = c->options != nullptr ? c->options->first : nullptr;
  for (int32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node != nullptr ? node->control : nullptr;
}

namespace {

CHOICE_BODY* choice_of(const MENU_ICON* icon) { return static_cast<CHOICE_BODY*>(icon->owner); }

void choice_next(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) { step_choice(choice_of(icon), 1, slot, screen); }
void choice_previous(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  step_choice(choice_of(icon), -1, slot, screen);
}

// Set as the event of all the title's states, so it tells them apart by icon->state. It touches
// only the current option, which is why step_choice resets the look of an option it leaves.
void choice_title(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  CHOICE_BODY* c = choice_of(icon);
  MENU_CONTROL* option = option_at(c, c->current);
  TEXT_ENTRY_BODY* text = option != nullptr && option->kind == CONTROL_TEXT_ENTRY ? control_body<TEXT_ENTRY_BODY>(option)
                                                                                  : nullptr;
  if (icon->state == ICON_IDLE) {
    // While selected is nonzero an idle title keeps the look it had, and so does its text option.
    if (c->selected == 0) {
      restore_looks(*icon, c->saved_title_slots);
      if (text != nullptr) choice_looks(text, nullptr, ICON_IDLE);
    }
    return;
  }
  // A state at or above ICON_STATES has no saved slot; the focused look stands in and keeps the
  // index inside saved_title_slots.
  const int32_t look = icon->state < ICON_STATES ? static_cast<int32_t>(icon->state) : ICON_FOCUSED;
  show_look(*icon, c->saved_title_slots[look]);
  if (text != nullptr) {
    choice_looks(text, nullptr, look);
    // A focused title edits its text option as a focused field would.
    if (icon->state == ICON_FOCUSED && (text->header.flags & TEXT_EDITABLE) != 0) {
      take_side_keys(text);
      // The title holds the focus, not the field, so the title's icon must carry the flag for Left
      // and Right.
      icon->flags |= ICON_LEFT_RIGHT_CALLBACKS;
      text_entry_edit_step(text, slot, screen);
    }
  }
  // Every state other than idle, focused and activated ends up at the hold callback.
  const int32_t which = icon->state == ICON_FOCUSED ? CHOICE_TITLE_FOCUS
                        : icon->state == ICON_ACTIVATED ? CHOICE_TITLE_ACTIVATE
                                                        : CHOICE_TITLE_HOLD;
  if (c->callbacks[which] != nullptr) c->callbacks[which](slot, icon, screen);
}

}  // namespace

// Does nothing while shown is set, so a choice that has moved must be hidden before it can be
// placed anew.
void show_choice(MENU_CONTROL* control, CHOICE_BODY* c) {
  if (c->shown != 0) return;
  const int32_t x = control_x(control), y = control_y(control);
  MENU_ICON& title = c->icons[CHOICE_TITLE_PART];
  if (title.text_ptr != nullptr) {
    // Flags are rebuilt at each show; only the clip bits that create_control put in are carried
    // over. The arrows below also keep ICON_MODE_0.
    title.flags = static_cast<uint16_t>(c->flags[CHOICE_TITLE_PART]) | (title.flags & ICON_CLIP_MASK);
    title.result = c->title_result;
    title.owner = c;
    for (auto& title_slot : title.slots) title_slot.event = choice_title;
    on_screen(&title, x + c->title_x, y + c->title_y, c->groups[CHOICE_TITLE_PART]);
  }
  // Must come before the option is shown, because control_x subtracts the scroll value set here
  // from the option's position.
  lay_out_choice_scroll(c);
  if ((c->header.flags & CHOICE_KEEP_CLIP) == 0 && c->clip > 0) {
    // The box is relative to the choice: at x 100, with box_left 10 and box_right 90, it clips
    // from 110 to 190.
    clip_rect_set(c->clip, y + c->box_top, x + c->box_left, y + c->box_bottom, x + c->box_right);
  }
  if (MENU_CONTROL* option = option_at(c, c->current)) show_control(option);
  if (c->options != nullptr && c->options->count >= 2) {
    struct ARROW {
      int32_t part;
      int32_t dx, dy;
      ICON_CALLBACK callback;
    };
    for (const ARROW& a : {ARROW{CHOICE_NEXT_ARROW, c->next_x, c->next_y, choice_next},
                           ARROW{CHOICE_PREVIOUS_ARROW, c->previous_x, c->previous_y, choice_previous}}) {
      MENU_ICON& arrow = c->icons[a.part];
      arrow.flags = static_cast<uint16_t>(c->flags[a.part]) | (arrow.flags & (ICON_CLIP_MASK | ICON_MODE_0));
      arrow.result = 0;
      arrow.owner = c;
      arrow.slots[ICON_ACTIVATED].event = a.callback;
      on_screen(&arrow, x + a.dx, y + a.dy, c->groups[a.part]);
    }
    c->arrows_shown = 1;
  }
  c->shown = 1;
}

// Current must still name the option that is on screen, so callers hide first and change current
// afterwards.
void hide_choice(CHOICE_BODY* c) {
  for (MENU_ICON& icon : c->icons) off_screen(&icon);
  if (MENU_CONTROL* option = option_at(c, c->current)) hide_control(option);
  c->shown = 0;
  c->arrows_shown = 0;
}
namespace {

// The bar moved: the current option is shown again at the new scroll.
void choice_bar_moved(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  auto* c = static_cast<CHOICE_BODY*>(slider_of(icon)->parts.second_owner);
  if (c == nullptr) return;
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    // on_screen leaves an icon that already has a slot where it is, so the option goes off first
    // to be placed at the new scroll.
    hide_control(option);
    show_control(option);
  }
}

}  // namespace

// A current option wider than the box of a clipped choice gets a bar with arrows; else no bar, no scroll. The
// bar's arrows sit beside its track, outside a box as wide as the track, so the bar is clipped only by what
// holds the choice.
void lay_out_choice_scroll(CHOICE_BODY* c) {
  MENU_CONTROL* control = c->header.owner;
  const MENU_CONTROL* option = option_at(c, c->current);
  const int32_t width = option != nullptr ? control_width(option) : 0;
  const int32_t box = c->box_right - c->box_left;
  // An option exactly as wide as the box needs no bar: with a box of 100, a width of 100 gets none
  // and 140 gets a bar with content 140.
  if (c->clip > 0 && (c->header.flags & CHOICE_KEEP_CLIP) == 0 && width > box) {
    lay_out_bar({control, c, choice_bar_moved, &c->horizontal_bar, &c->horizontal_value, &c->horizontal_parts,
                 SLIDER_ARROWS, control_x(control) + c->horizontal_bar_x, control_y(control) + c->horizontal_bar_y, 0,
                 width, box, parent_clip(control)});
    return;
  }
  free_bar(control, &c->horizontal_bar);
  // A scroll left over from a wider option would shift the next, narrower one to the left.
  c->horizontal_value = 0;
}
}  // namespace control_tree

using namespace control_tree;

void step_choice(CHOICE_BODY* c, int32_t direction, ICON_STATE_SLOT* slot, MENU_SCREEN* screen) {
  const int32_t count = c->options != nullptr ? c->options->count : 0;
  // Also keeps the remainder below from dividing by zero. A single option steps onto itself, and
  // the callbacks still run.
  if (count == 0) return;
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    hide_control(option);
    if (option->kind == CONTROL_TEXT_ENTRY) choice_looks(control_body<TEXT_ENTRY_BODY>(option), nullptr, ICON_IDLE);
  }
  // Adding count keeps the sum from going negative: with 3 options, back from 0 gives (0 - 1 + 3)
  // % 3 = 2, and forward from 2 gives 0.
  c->current = (c->current + direction + count) % count;
  // Runs when current is already new but the option is not yet measured or shown, so a text
  // changed here counts in the layout below.
  if (c->callbacks[CHOICE_CHANGE] != nullptr) c->callbacks[CHOICE_CHANGE](slot, &c->icons[CHOICE_TITLE_PART], screen);
  lay_out_choice_scroll(c);
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    show_control(option);
    if (option->kind == CONTROL_TEXT_ENTRY) choice_looks(control_body<TEXT_ENTRY_BODY>(option), nullptr, ICON_FOCUSED);
  }
  // The layout above may have freed the bar, so it is tested again here.
  if (c->horizontal_bar != nullptr) place_slider_knob(c->horizontal_bar);
  const int32_t which = direction > 0 ? CHOICE_NEXT : CHOICE_PREVIOUS;
  // The last step, with the new option in place; the callback gets the title's icon, not the
  // arrow's.
  if (c->callbacks[which] != nullptr) c->callbacks[which](slot, &c->icons[CHOICE_TITLE_PART], screen);
}
