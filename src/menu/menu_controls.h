// Menu controls: composite controls made of icons and kept in control lists that form a tree: a
// scrolling list of further controls, a text entry field with an optional label, a choice that
// steps through option controls with two arrows, and a slider (also the scroll bar of lists). A
// screen describes a control once as a definition, creates live controls from it into a list,
// shows the list (its icons go on screen), refreshes it each pass from its frame handler, hides it
// and frees it.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

enum CONTROL_KIND : int32_t {
  CONTROL_LIST_KIND = 0,
  CONTROL_TEXT_ENTRY = 1,
  CONTROL_CHOICE = 2,
  CONTROL_SLIDER = 3,
  CONTROL_SLIDER_LIKE = 4,  // a slider body that no operation handles
};

struct MENU_CONTROL;

struct CONTROL_NODE {
  uint8_t flag = 0;
  MENU_CONTROL* control = nullptr;
  CONTROL_NODE* next = nullptr;
  CONTROL_NODE* previous = nullptr;
};

struct CONTROL_LIST {
  uint8_t flag = 0;
  int32_t count = 0;
  CONTROL_NODE* first = nullptr;
  CONTROL_NODE* last = nullptr;
};

struct MENU_CONTROL {
  int32_t kind = 0;
  void* body = nullptr;
  CONTROL_LIST* list = nullptr;      // the list that holds it
  CONTROL_LIST* sub_list = nullptr;  // controls attached to it, hidden and freed with it
  MENU_CONTROL* parent = nullptr;    // the list or choice it sits in
};

struct CONTROL_HEADER {
  int32_t size = 0;
  MENU_CONTROL* owner = nullptr;
  int32_t part_size = 0;
  int32_t flags = 0;
};

// Track, knob, first arrow, second arrow.
constexpr int32_t SLIDER_PARTS = 4;
enum SLIDER_PART : int32_t { PART_TRACK = 0, PART_KNOB = 1, PART_FIRST_ARROW = 2, PART_SECOND_ARROW = 3 };

struct CONTROL_PART_BLOCK {
  int32_t word = 0;
  uint8_t groups[SLIDER_PARTS] = {};
  int16_t flags[SLIDER_PARTS] = {};
  uint8_t result = 0;
  MENU_ICON icons[SLIDER_PARTS];
  uint8_t shown = 0;
  void* second_owner = nullptr;  // given to every icon's icon_user_data2
};

using CHANGE_CALLBACK = void (*)(MENU_CONTROL* control, int32_t x, int32_t y, int32_t user0, int32_t user1,
                                 int32_t percent);

// Slider flags.
constexpr int32_t SLIDER_ARROWS = 0x1;
constexpr int32_t SLIDER_INVISIBLE = 0x2;

struct SLIDER_BODY {
  CONTROL_HEADER header;
  int32_t x = 0, y = 0;  // the track's hot spot on screen
  int32_t position_x = 0, position_y = 0;
  int32_t user[2] = {};
  int32_t orientation = 0;  // 0 across, 1 down
  int32_t minimum = 0, maximum = 0;
  int32_t visible_size = 0;
  int32_t page_step = 0;
  int32_t step_up = 0, step_down = 0;
  int32_t* value = nullptr;
  int32_t own_value = 0;  // where value points when nothing else is bound
  int32_t drag_offset = 0;
  uint8_t dragging = 0;
  ICON_CALLBACK callbacks[SLIDER_PARTS] = {};  // track, knob, first arrow, second arrow
  CHANGE_CALLBACK change = nullptr;
  CONTROL_PART_BLOCK parts;
};

// Text entry flags.
constexpr int32_t TEXT_EDITABLE = 0x1;
constexpr int32_t TEXT_LABEL_BESIDE = 0x2;
constexpr int32_t TEXT_LABEL_ALWAYS = 0x4;

// Input modes.
enum TEXT_MODE : int32_t { TEXT_MODE_NONE = 0, TEXT_MODE_KEYBOARD = 1, TEXT_MODE_HEX = 2, TEXT_MODE_DECIMAL = 3 };

enum TEXT_CALLBACK : int32_t {
  TEXT_FIELD_FOCUS = 0,
  TEXT_FIELD_ACTIVATE = 1,
  TEXT_FIELD_HOLD = 2,
  TEXT_LABEL_FOCUS = 3,
  TEXT_LABEL_ACTIVATE = 4,
  TEXT_LABEL_HOLD = 5,
  TEXT_CHANGE = 6,
};

struct TEXT_ENTRY_BODY {
  CONTROL_HEADER header;
  int32_t cursor_clip = 0;
  int32_t layout_x = 0, layout_y = 0;
  int32_t x = 0, y = 0;
  int32_t maximum_length = 0;
  char insert_cursor = '_', overwrite_cursor = '#';
  int32_t cursor = 0;
  int32_t length = 0;
  int32_t blink_period = 0;
  int32_t blink_countdown = 0;
  int32_t input_mode = TEXT_MODE_NONE;
  uint8_t insert_mode = 1;
  char* text = nullptr;
  uint8_t label_shown = 0;
  int32_t label_x_offset = 0, label_y_offset = 0;
  ICON_CALLBACK callbacks[7] = {};
  uint8_t field_group = 0, label_group = 0;
  int16_t field_flags = 0, label_flags = 0;
  uint8_t field_result = 0, label_result = 0;
  MENU_ICON field;
  MENU_ICON label;
  ICON_STATE_SLOT saved_field_slots[ICON_STATES];
  ICON_STATE_SLOT saved_label_slots[ICON_STATES];
  uint8_t shown = 0;
  uint8_t field_restored = 0;
};

// List flags.
constexpr int32_t LIST_NO_VERTICAL_BAR = 0x1000;
constexpr int32_t LIST_NO_HORIZONTAL_BAR = 0x2000;
constexpr int32_t LIST_KEEP_CLIP = 0x4000;

struct LIST_BODY {
  CONTROL_HEADER header;
  int32_t box_top = 0, box_left = 0, box_bottom = 0, box_right = 0;  // screen pixels
  int32_t clip = 0;
  int32_t layout_x = 0, layout_y = 0;
  int32_t x = 0, y = 0;
  int32_t vertical_bar_x = 0, vertical_bar_y = 0;
  int32_t horizontal_bar_x = 0, horizontal_bar_y = 0;
  int32_t horizontal_bar_flags = 0, vertical_bar_flags = 0;
  int32_t vertical_value = 0, horizontal_value = 0;
  SLIDER_BODY* horizontal_bar = nullptr;
  SLIDER_BODY* vertical_bar = nullptr;
  CONTROL_LIST* items = nullptr;
  int32_t spacing = 0;
  int32_t start_offset = 0;
  int32_t end_margin = 0;
  int32_t scroll = 0;
  CONTROL_PART_BLOCK horizontal_parts;
  CONTROL_PART_BLOCK vertical_parts;
  uint8_t shown = 0;
};

// Choice flags.
constexpr int32_t CHOICE_KEEP_CLIP = 0x2;

enum CHOICE_CALLBACK : int32_t {
  CHOICE_TITLE_FOCUS = 0,
  CHOICE_TITLE_ACTIVATE = 1,
  CHOICE_TITLE_HOLD = 2,
  CHOICE_CHANGE = 3,
  CHOICE_NEXT = 4,
  CHOICE_PREVIOUS = 5,
};
enum CHOICE_PART : int32_t { CHOICE_TITLE_PART = 0, CHOICE_NEXT_ARROW = 1, CHOICE_PREVIOUS_ARROW = 2 };

struct CHOICE_BODY {
  CONTROL_HEADER header;
  int32_t layout_x = 0, layout_y = 0;
  int32_t x = 0, y = 0;
  int32_t title_x = 0, title_y = 0;
  int32_t next_x = 0, next_y = 0;
  int32_t previous_x = 0, previous_y = 0;
  int32_t box_top = 0, box_left = 0, box_bottom = 0, box_right = 0;  // relative to the control
  int32_t clip = 0;
  int32_t horizontal_bar_x = 0, horizontal_bar_y = 0;  // the track's hot spot, relative to the control
  SLIDER_BODY* horizontal_bar = nullptr;
  int32_t horizontal_value = 0;  // moves the options left under the box; title, arrows and box stay
  int32_t current = 0;
  CONTROL_LIST* options = nullptr;
  ICON_CALLBACK callbacks[6] = {};
  CONTROL_PART_BLOCK horizontal_parts;
  uint8_t groups[3] = {};
  int16_t flags[3] = {};
  uint8_t title_result = 0;
  MENU_ICON icons[3];  // title, next arrow, previous arrow
  ICON_STATE_SLOT saved_title_slots[ICON_STATES];
  uint8_t shown = 0;
  uint8_t arrows_shown = 0;
  uint8_t selected = 0;
};

// Definitions.
void new_control_def(int32_t kind, MENU_CONTROL** out);
void free_control_def(MENU_CONTROL** definition);
void set_control_def_icons(TEXT_ENTRY_BODY* body, const MENU_ICON* field, const MENU_ICON* label);
void set_control_def_offset(TEXT_ENTRY_BODY* body, int32_t label_x, int32_t label_y);
void set_control_def_groups(TEXT_ENTRY_BODY* body, int32_t field_group, int32_t label_group);
void set_control_part_icons(CONTROL_PART_BLOCK* parts, const MENU_ICON* track, const MENU_ICON* knob,
                            const MENU_ICON* first_arrow, const MENU_ICON* second_arrow);
void set_control_part_values(CONTROL_PART_BLOCK* parts, int16_t track, int16_t knob, int16_t first_arrow,
                             int16_t second_arrow);
void set_control_part_bytes(CONTROL_PART_BLOCK* parts, uint8_t track, uint8_t knob, uint8_t first_arrow,
                            uint8_t second_arrow);

// Live controls.
void new_control_list(CONTROL_LIST** out);
// A text entry's text is copied from the definition's text pointer (null for none).
MENU_CONTROL* create_control(CONTROL_LIST* list, MENU_CONTROL* parent, int32_t kind, const MENU_CONTROL* definition,
                             MENU_CONTROL** out);
void show_control_list(CONTROL_LIST* list);
void hide_control(MENU_CONTROL* control);
void update_control_list(CONTROL_LIST* list);
void focus_control(MENU_CONTROL* control);
void free_control_list(CONTROL_LIST** list);
void show_control(MENU_CONTROL* control);

void set_control_position(MENU_CONTROL* control, int32_t x, int32_t y);
void set_control_layout(MENU_CONTROL* control, int32_t x, int32_t y);
int32_t control_x(const MENU_CONTROL* control);
int32_t control_y(const MENU_CONTROL* control);
int32_t control_width(const MENU_CONTROL* control);
int32_t control_height(const MENU_CONTROL* control);

void place_slider_knob(SLIDER_BODY* slider);
void show_list_control(LIST_BODY* list);
void hide_list_control(LIST_BODY* list);
// The whole edit step of a focused editable field: keys, cursor blink and drawing, change callback.
void text_entry_edit_step(TEXT_ENTRY_BODY* body, ICON_STATE_SLOT* slot, MENU_SCREEN* screen);
// The character a key gives in an input mode (0 for none), with Shift held or not.
uint8_t text_mode_character(int32_t mode, int32_t scan_code, bool shift);
// Steps a choice to its next or previous option, as its arrows do.
void step_choice(CHOICE_BODY* choice, int32_t direction, ICON_STATE_SLOT* slot, MENU_SCREEN* screen);

template <typename BODY>
BODY* control_body(const MENU_CONTROL* control) {
  return static_cast<BODY*>(control->body);
}
