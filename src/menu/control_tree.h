// What the control kinds share inside the menu library: body sizes, putting icons on and off screen, the
// clip a control inherits from its parent, and the pieces one kind borrows from another (a list's and a
// choice's scroll bars are sliders; a choice edits its text option as a field would). Screens use
// menu_controls.h only.
#pragma once
#include <cstdint>

#include "menu/menu_controls.h"

namespace control_tree {

constexpr int32_t SIZE_TEXT_ENTRY = 612;
constexpr int32_t SIZE_SLIDER = 772;
constexpr int32_t SIZE_LIST = 1728;
constexpr int32_t SIZE_CHOICE = 1584;
constexpr int32_t SIZE_PART_BLOCK = 620;

void delete_body(int32_t kind, void* body);
void on_screen(MENU_ICON* icon, int32_t x, int32_t y, int32_t group);
void off_screen(MENU_ICON* icon);
int32_t parent_clip(const MENU_CONTROL* control);

// Sliders and the scroll bars made of them.
int32_t icon_length(const MENU_ICON& icon, int32_t orientation);
SLIDER_BODY* slider_of(const MENU_ICON* icon);
int32_t clamp_value(const SLIDER_BODY* s, int32_t v);
void show_slider(SLIDER_BODY* s);
void hide_slider(SLIDER_BODY* s);
void update_slider(MENU_CONTROL* control, SLIDER_BODY* s);

// A scroll bar of a list or a choice: a live slider in its owner's sub-list.
struct SCROLL_BAR {
  MENU_CONTROL* owner;
  void* second_owner;
  ICON_CALLBACK moved;
  SLIDER_BODY** bar;
  int32_t* value;
  const CONTROL_PART_BLOCK* parts;
  int32_t flags, x, y, orientation;
  int32_t content, box;
  int32_t clip;  // the bar's clip rectangle, or -1 for its owner's
};
void free_bar(MENU_CONTROL* owner, SLIDER_BODY** bar_slot);
// Makes, updates or frees one bar; true while the bar is needed.
bool lay_out_bar(const SCROLL_BAR& axis);

// Text entry.
void show_text_entry(MENU_CONTROL* control, TEXT_ENTRY_BODY* b);
void hide_text_entry(TEXT_ENTRY_BODY* b);
// A field inside a choice, and the choice's title, in the look of a state (idle: their own looks).
void choice_looks(TEXT_ENTRY_BODY* b, CHOICE_BODY* c, int32_t state);
void show_look(MENU_ICON& icon, const ICON_STATE_SLOT& look);
void restore_looks(MENU_ICON& icon, const ICON_STATE_SLOT* saved);
// The field Left and Right move the cursor of, through the menu input's side callbacks.
void take_side_keys(TEXT_ENTRY_BODY* b);

// Choices.
MENU_CONTROL* option_at(const CHOICE_BODY* c, int32_t index);
void show_choice(MENU_CONTROL* control, CHOICE_BODY* c);
void hide_choice(CHOICE_BODY* c);
void lay_out_choice_scroll(CHOICE_BODY* c);

// Lists.
int32_t list_content_height(const LIST_BODY* l);
int32_t widest_item(const LIST_BODY* l);
SCROLL_BAR horizontal_of(LIST_BODY* l);
// A list being freed gives up the page callbacks if its bar set them.
void release_page_callbacks(const LIST_BODY* l);

}  // namespace control_tree
