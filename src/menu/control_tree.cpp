// The control tree: bodies of every kind, definitions, creating controls into lists, showing, hiding,
// refreshing and freeing a list with everything attached to it, and where a control sits and how big
// it is. Each kind's own behaviour is in its file (list_control, text_entry_control, choice_control,
// slider_control).
#include <algorithm>
#include <cstring>

#include "core/fatal_error.h"
#include "menu/control_tree.h"
#include "menu/font_text.h"
#include "menu/menu_navigation.h"
#include "menu/text_blocks.h"

namespace control_tree {
namespace {

CONTROL_HEADER& header_of(MENU_CONTROL* control) { return *static_cast<CONTROL_HEADER*>(control->body); }

// Any kind other than list, text entry and choice gets a slider body. delete_body and copy_body
// fall back the same way, and the three must agree: the body is an untyped pointer, and deleting
// it as another type is undefined.
void* new_body(int32_t kind) {
  switch (kind) {
    case CONTROL_LIST_KIND: {
      auto* b = new LIST_BODY;
      b->header.size = SIZE_LIST;
      return b;
    }
    case CONTROL_TEXT_ENTRY: {
      auto* b = new TEXT_ENTRY_BODY;
      b->header.size = SIZE_TEXT_ENTRY;
      return b;
    }
    case CONTROL_CHOICE: {
      auto* b = new CHOICE_BODY;
      b->header.size = SIZE_CHOICE;
      return b;
    }
    default: {
      auto* b = new SLIDER_BODY;
      b->header.size = SIZE_SLIDER;
      b->header.part_size = SIZE_PART_BLOCK;
      return b;
    }
  }
}

}  // namespace

// Frees the text of a text entry but not the item or option lists, which free_control releases
// beforehand.
void delete_body(int32_t kind, void* body) {
  switch (kind) {
    case CONTROL_LIST_KIND: delete static_cast<LIST_BODY*>(body); break;
    case CONTROL_TEXT_ENTRY: {
      auto* b = static_cast<TEXT_ENTRY_BODY*>(body);
      delete[] b->text;
      delete b;
      break;
    }
    case CONTROL_CHOICE: delete static_cast<CHOICE_BODY*>(body); break;
    default: delete static_cast<SLIDER_BODY*>(body); break;  // kind 4 too: its body is freed
  }
}

namespace {

// The kind passed in picks the cast, so the source body must be of that kind. create_control then
// replaces the copied text, list and bar pointers, so that the live control does not share them
// with its definition.
void* copy_body(int32_t kind, const void* body) {
  switch (kind) {
    case CONTROL_LIST_KIND: return new LIST_BODY(*static_cast<const LIST_BODY*>(body));
    case CONTROL_TEXT_ENTRY: return new TEXT_ENTRY_BODY(*static_cast<const TEXT_ENTRY_BODY*>(body));
    case CONTROL_CHOICE: return new CHOICE_BODY(*static_cast<const CHOICE_BODY*>(body));
    default: return new SLIDER_BODY(*static_cast<const SLIDER_BODY*>(body));
  }
}

// Adds at the tail, so list order is creation order. The node takes the list's flag as it is now;
// the control's own list pointer is set by create_control.
void append_node(CONTROL_LIST* list, MENU_CONTROL* control) {
  auto* node = new CONTROL_NODE;
  node->flag = list->flag;
  node->control = control;
  node->previous = list->last;
  if (list->last != nullptr) list->last->next = node;
  list->last = node;
  if (list->first == nullptr) list->first = node;
  ++list->count;
}

}  // namespace

// An icon that already has a slot is neither added twice nor moved; to change its position take it
// off screen first.
void on_screen(MENU_ICON* icon, int32_t x, int32_t y, int32_t group) {
  if (find_icon_slot(icon) < 0) add_icon(icon, x, y, group);
}

void off_screen(MENU_ICON* icon) {
  if (find_icon_slot(icon) >= 0) remove_icon(icon);
}

// Looks at the direct parent only. Zero means no clip rectangle, and callers test for a number
// above zero.
int32_t parent_clip(const MENU_CONTROL* control) {
  const MENU_CONTROL* parent = control->parent;
  if (parent == nullptr) return 0;
  if (parent->kind == CONTROL_LIST_KIND) return static_cast<const LIST_BODY*>(parent->body)->clip;
  if (parent->kind == CONTROL_CHOICE) return static_cast<const CHOICE_BODY*>(parent->body)->clip;
  return 0;
}
namespace {

void free_control(MENU_CONTROL* control);

void free_list_nodes(CONTROL_LIST* list) {
  if (list == nullptr) return;
  CONTROL_NODE* node = list->first;
  while (node != nullptr) {
    // Read before the node is deleted, since the link goes with it.
    CONTROL_NODE* next = node->next;
    free_control(node->control);
    delete node;
    node = next;
  }
  delete list;
}

// Hides first, while the body and the lists below it still exist, then frees children before the
// body. It does not unlink the control from its list; free_list_nodes, which calls it, deletes
// that node itself. The two call each other down the whole tree.
void free_control(MENU_CONTROL* control) {
  hide_control(control);
  if (control->kind == CONTROL_LIST_KIND) {
    LIST_BODY* l = control_body<LIST_BODY>(control);
    release_page_callbacks(l);
    l->vertical_bar = l->horizontal_bar = nullptr;  // freed with the sub-list
    free_list_nodes(l->items);
  } else if (control->kind == CONTROL_CHOICE) {
    control_body<CHOICE_BODY>(control)->horizontal_bar = nullptr;  // freed with the sub-list
    free_list_nodes(control_body<CHOICE_BODY>(control)->options);
  }
  free_list_nodes(control->sub_list);
  delete_body(control->kind, control->body);
  delete control;
}

}  // namespace
}  // namespace control_tree

using namespace control_tree;

// ---- Definitions ----

void new_control_def(int32_t kind, MENU_CONTROL** out) {
  // The caller owns the definition and gives it back through free_control_def. It is in no list,
  // so freeing a control list does not reach it.
  auto* control = new MENU_CONTROL;
  control->kind = kind;
  control->body = new_body(kind);
  *out = control;
}

void free_control_def(MENU_CONTROL** definition) {
  if (definition == nullptr || *definition == nullptr) return;
  MENU_CONTROL* d = *definition;
  if (d->kind == CONTROL_TEXT_ENTRY) static_cast<TEXT_ENTRY_BODY*>(d->body)->text = nullptr;  // not the definition's
  delete_body(d->kind, d->body);
  delete d;
  *definition = nullptr;
}

// A null icon leaves that part as it was. The slots are stored twice because the icon's own change
// with its state, while the saved ones keep the looks to go back to.
void set_control_def_icons(TEXT_ENTRY_BODY* body, const MENU_ICON* field, const MENU_ICON* label) {
  if (field != nullptr) {
    body->field = *field;
    std::memcpy(static_cast<void*>(body->saved_field_slots), field->slots, sizeof(body->saved_field_slots));
  }
  if (label != nullptr) {
    body->label = *label;
    std::memcpy(static_cast<void*>(body->saved_label_slots), label->slots, sizeof(body->saved_label_slots));
  }
}

void set_control_def_offset(TEXT_ENTRY_BODY* body, int32_t label_x, int32_t label_y) {
  body->label_x_offset = label_x;
  body->label_y_offset = label_y;
}

void set_control_def_groups(TEXT_ENTRY_BODY* body, int32_t field_group, int32_t label_group) {
  // Groups are stored in one byte, so only 0 to 255 survive: 257 would become 1.
  body->field_group = static_cast<uint8_t>(field_group);
  body->label_group = static_cast<uint8_t>(label_group);
}

void set_control_part_icons(CONTROL_PART_BLOCK* parts, const MENU_ICON* track, const MENU_ICON* knob,
                            const MENU_ICON* first_arrow, const MENU_ICON* second_arrow) {
  // This order is the part index used everywhere for sliders, and the flags and groups set below
  // follow it too. A null icon leaves its part unchanged.
  const MENU_ICON* icons[SLIDER_PARTS] = {track, knob, first_arrow, second_arrow};
  for (int32_t i = 0; i < SLIDER_PARTS; ++i) {
    if (icons[i] != nullptr) parts->icons[i] = *icons[i];
  }
}

void set_control_part_values(CONTROL_PART_BLOCK* parts, int16_t track, int16_t knob, int16_t first_arrow,
                             int16_t second_arrow) {
  parts->flags[0] = track;
  parts->flags[1] = knob;
  parts->flags[2] = first_arrow;
  parts->flags[3] = second_arrow;
}

void set_control_part_bytes(CONTROL_PART_BLOCK* parts, uint8_t track, uint8_t knob, uint8_t first_arrow,
                            uint8_t second_arrow) {
  parts->groups[0] = track;
  parts->groups[1] = knob;
  parts->groups[2] = first_arrow;
  parts->groups[3] = second_arrow;
}

// ---- Live controls ----

void new_control_list(CONTROL_LIST** out) { *out = new CONTROL_LIST; }

// Builds a live control in three steps: a body copied from the definition or made new, storage and
// state of its own for that body, then the links to list and parent and the clip bits taken from
// the parent. The definition is only read, so one can serve many controls.
MENU_CONTROL* create_control(CONTROL_LIST* list, MENU_CONTROL* parent, int32_t kind, const MENU_CONTROL* definition,
                             MENU_CONTROL** out) {
  auto* control = new MENU_CONTROL;
  control->kind = kind;
  control->body = definition != nullptr ? copy_body(kind, definition->body) : new_body(kind);
  // The way back from body to control; lay_out_choice_scroll, which is given only the body,
  // depends on it.
  header_of(control).owner = control;
  switch (kind) {
    case CONTROL_LIST_KIND: {
      LIST_BODY* l = control_body<LIST_BODY>(control);
      // Drops the pointer copied from the definition without freeing it, because that list is not
      // this control's.
      l->items = nullptr;
      new_control_list(&l->items);
      l->vertical_bar = l->horizontal_bar = nullptr;
      l->shown = 0;
      break;
    }
    case CONTROL_TEXT_ENTRY: {
      TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      const char* source = b->text;
      const int32_t length = source != nullptr ? static_cast<int32_t>(text_length(source)) : 0;
      // The longer of the text and the limit wins, plus one for the terminator. Text "abc" with a
      // limit of 10 gets 11 bytes; with a limit of 2 it gets 4, and the limit rises to 3 so the
      // text is not cut.
      const int32_t size = std::max(length + 1, b->maximum_length + 1);
      if (size <= 0) fatal_error_text("..ta.string->data.field.text_block length is zero", 1999, 0, __FILE__, __LINE__);
      // The buffer starts zeroed, so the copy below needs no terminator of its own.
      b->text = new char[static_cast<size_t>(size)]();
      if (source != nullptr) std::memcpy(b->text, source, static_cast<size_t>(length));
      b->maximum_length = size - 1;
      b->length = length;
      // The cursor may stand just after the last character, so length itself is in range.
      b->cursor = std::clamp(b->cursor, 0, length);
      // The icon reads the same buffer that is edited, so there is no second copy to keep in step.
      b->field.text_ptr = b->text;
      b->shown = 0;
      break;
    }
    case CONTROL_CHOICE: {
      CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      c->options = nullptr;
      new_control_list(&c->options);
      // Taken before any other look is shown, so choice_title can restore the title from it.
      std::memcpy(static_cast<void*>(c->saved_title_slots), c->icons[CHOICE_TITLE_PART].slots,
                  sizeof(c->saved_title_slots));
      c->shown = c->arrows_shown = 0;
      c->horizontal_bar = nullptr;
      break;
    }
    default: {
      SLIDER_BODY* s = control_body<SLIDER_BODY>(control);
      // Without a variable to control, the slider uses the one inside its own body. If the
      // definition names a variable, all sliders made from it share that one.
      if (s->value == nullptr) s->value = &s->own_value;
      s->parts.shown = 0;
      if ((s->header.flags & SLIDER_INVISIBLE) != 0) update_slider(control, s);
      break;
    }
  }
  control->list = list;
  control->parent = parent;
  // With a null list nothing holds the control, so no freeing of a list reaches it.
  if (list != nullptr) append_node(list, control);

  // Needs the parent link set above. The clip is read once, at creation, so a parent must have its
  // clip number before its children are created.
  const int32_t clip = parent_clip(control);
  if (clip > 0) {
    const uint32_t bits = icon_clip_bits(clip);
    if (kind == CONTROL_TEXT_ENTRY) {
      TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      b->field.flags |= bits;
      b->label.flags |= bits | ICON_MODE_0;
      b->field_group |= GROUP_PAGED;
    } else if (kind == CONTROL_CHOICE) {
      CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      // show_choice rebuilds the icon flags but keeps these bits through ICON_CLIP_MASK.
      for (MENU_ICON& icon : c->icons) icon.flags |= bits;
      c->icons[CHOICE_NEXT_ARROW].flags |= ICON_MODE_0;
      c->icons[CHOICE_PREVIOUS_ARROW].flags |= ICON_MODE_0;
      // Only a choice inside a list joins the paged group, while a text entry above joins it under
      // any clipped parent.
      if (parent->kind == CONTROL_LIST_KIND) c->groups[CHOICE_TITLE_PART] |= GROUP_PAGED;
    } else if (kind == CONTROL_SLIDER) {
      for (MENU_ICON& icon : control_body<SLIDER_BODY>(control)->parts.icons) icon.flags |= bits;
    }
  }
  if (out != nullptr) *out = control;
  return control;
}

// Shows the control but not its sub-list; show_control_list does that. hide_control, in contrast,
// hides the sub-list itself. Kinds not named here show nothing, although they have a slider body.
void show_control(MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: show_list_control(control_body<LIST_BODY>(control)); break;
    case CONTROL_TEXT_ENTRY: show_text_entry(control, control_body<TEXT_ENTRY_BODY>(control)); break;
    case CONTROL_CHOICE: show_choice(control, control_body<CHOICE_BODY>(control)); break;
    case CONTROL_SLIDER: show_slider(control_body<SLIDER_BODY>(control)); break;
    default: break;
  }
}

void show_control_list(CONTROL_LIST* list) {
  if (list == nullptr) return;
  // Parents come before their sub-lists, so the controls attached to one are put on screen after
  // it.
  for (CONTROL_NODE* n = list->first; n != nullptr; n = n->next) {
    show_control(n->control);
    show_control_list(n->control->sub_list);
  }
}

void hide_control(MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: hide_list_control(control_body<LIST_BODY>(control)); break;
    case CONTROL_TEXT_ENTRY: hide_text_entry(control_body<TEXT_ENTRY_BODY>(control)); break;
    case CONTROL_CHOICE: hide_choice(control_body<CHOICE_BODY>(control)); break;
    case CONTROL_SLIDER: hide_slider(control_body<SLIDER_BODY>(control)); break;
    default: break;
  }
  // Recursion takes everything attached at any depth off screen, which is how a choice's scroll
  // bar goes away with it.
  if (control->sub_list != nullptr) {
    for (CONTROL_NODE* n = control->sub_list->first; n != nullptr; n = n->next) hide_control(n->control);
  }
}

void update_control_list(CONTROL_LIST* list) {
  if (list == nullptr) return;
  for (CONTROL_NODE* n = list->first; n != nullptr; n = n->next) {
    MENU_CONTROL* control = n->control;
    if (control->kind == CONTROL_SLIDER) update_slider(control, control_body<SLIDER_BODY>(control));
    if (control->kind == CONTROL_LIST_KIND) update_control_list(control_body<LIST_BODY>(control)->items);
    // Goes through all the options, not just the current one, so sliders in options that are not
    // on display are refreshed too.
    if (control->kind == CONTROL_CHOICE) update_control_list(control_body<CHOICE_BODY>(control)->options);
    update_control_list(control->sub_list);
  }
}

// Only a text entry takes the focus; the call has no effect on other kinds.
void focus_control(MENU_CONTROL* control) {
  if (control->kind == CONTROL_TEXT_ENTRY) focus_icon(&control_body<TEXT_ENTRY_BODY>(control)->field);
}

// Clears the caller's pointer, so a second call does nothing. Single controls inside the list must
// not be used afterwards.
void free_control_list(CONTROL_LIST** list) {
  if (list == nullptr || *list == nullptr) return;
  free_list_nodes(*list);
  *list = nullptr;
}

namespace {
// The position set by the screen and the offset set by the layout, kept apart so that either can
// change without losing the other; control_x and control_y add them.
struct POSITION {
  int32_t x = 0, y = 0, layout_x = 0, layout_y = 0;
};
POSITION position_of(const MENU_CONTROL* c) {
  switch (c->kind) {
    case CONTROL_LIST_KIND: {
      const auto* b = static_cast<const LIST_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    case CONTROL_TEXT_ENTRY: {
      const auto* b = static_cast<const TEXT_ENTRY_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    case CONTROL_CHOICE: {
      const auto* b = static_cast<const CHOICE_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    default: {
      const auto* b = static_cast<const SLIDER_BODY*>(c->body);
      // Sliders are placed by position_x and position_y, not by the x and y that
      // set_control_position writes, and have no layout offset.
      return {b->position_x, b->position_y, 0, 0};
    }
  }
}
}  // namespace

// Only stores the numbers. Icons already on screen stay where they are until the control is hidden
// and shown again.
void set_control_position(MENU_CONTROL* control, int32_t x, int32_t y) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: control_body<LIST_BODY>(control)->x = x, control_body<LIST_BODY>(control)->y = y; break;
    case CONTROL_TEXT_ENTRY:
      control_body<TEXT_ENTRY_BODY>(control)->x = x, control_body<TEXT_ENTRY_BODY>(control)->y = y;
      break;
    case CONTROL_CHOICE: control_body<CHOICE_BODY>(control)->x = x, control_body<CHOICE_BODY>(control)->y = y; break;
    default: control_body<SLIDER_BODY>(control)->x = x, control_body<SLIDER_BODY>(control)->y = y; break;
  }
}

void set_control_layout(MENU_CONTROL* control, int32_t x, int32_t y) {
  switch (control->kind) {
    case CONTROL_LIST_KIND:
      control_body<LIST_BODY>(control)->layout_x = x, control_body<LIST_BODY>(control)->layout_y = y;
      break;
    case CONTROL_TEXT_ENTRY:
      control_body<TEXT_ENTRY_BODY>(control)->layout_x = x, control_body<TEXT_ENTRY_BODY>(control)->layout_y = y;
      break;
    case CONTROL_CHOICE:
      control_body<CHOICE_BODY>(control)->layout_x = x, control_body<CHOICE_BODY>(control)->layout_y = y;
      break;
    // A slider has no layout fields: x is ignored, and y replaces the one given to
    // set_control_position.
    default: control_body<SLIDER_BODY>(control)->y = y; break;
  }
}

// Adds up positions from the control to the root, so a child's are relative to its parent. An
// option at x 10 in a choice at x 200 scrolled by 30 comes to 10 - 30 + 200 = 180.
int32_t control_x(const MENU_CONTROL* control) {
  int32_t x = 0;
  for (const MENU_CONTROL* c = control; c != nullptr; c = c->parent) {
    const POSITION p = position_of(c);
    x += p.x + p.layout_x;
    // A choice's options move across under its box; its title, arrows and box stay.
    if (c->parent != nullptr && c->parent->kind == CONTROL_CHOICE) {
      x -= static_cast<const CHOICE_BODY*>(c->parent->body)->horizontal_value;
    }
  }
  return x;
}

// Unlike control_x it takes no scroll off, because a choice scrolls its options only sideways.
int32_t control_y(const MENU_CONTROL* control) {
  int32_t y = 0;
  for (const MENU_CONTROL* c = control; c != nullptr; c = c->parent) {
    const POSITION p = position_of(c);
    y += p.y + p.layout_y;
  }
  return y;
}

int32_t control_width(const MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: {
      return widest_item(control_body<LIST_BODY>(control));
    }
    case CONTROL_TEXT_ENTRY: {
      const TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      // Widths depend on the current font, so the field's own is selected before measuring; it
      // stays selected afterwards.
      select_font(b->field.slots[0].font);
      int32_t w = text_width(b->text != nullptr ? b->text : "");
      // Only the label's offset is added, not its width: a text of 80 with an offset of 20 counts
      // as 100.
      if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) w += b->label_x_offset;
      return w;
    }
    case CONTROL_CHOICE: {
      const CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      // The box, not the option in it, so a wide option does not widen what holds the choice.
      return c->box_right - c->box_left;
    }
    default: {
      const SLIDER_BODY* s = control_body<SLIDER_BODY>(control);
      return icon_length(s->parts.icons[PART_TRACK], 0);
    }
  }
}

int32_t control_height(const MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: return list_content_height(control_body<LIST_BODY>(control));
    case CONTROL_TEXT_ENTRY: {
      const TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      select_font(b->field.slots[0].font);
      return text_height(b->text != nullptr ? b->text : "");
    }
    case CONTROL_CHOICE: {
      const CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      // The height follows the current option while the width is fixed by the box, so a step can
      // change the height. A choice without options is 0 high.
      const MENU_CONTROL* option = option_at(c, c->current);
      return option != nullptr ? control_height(option) : 0;
    }
    default: return icon_length(control_body<SLIDER_BODY>(control)->parts.icons[PART_TRACK], 1);
  }
}
