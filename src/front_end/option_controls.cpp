/*
 * Shows the match options as up to four rows of value text with left and right arrows, plus three
 * check boxes, and edits them in settings_edit. The icons are built first, then placed, and at the
 * end removed; all three stages share the controls struct, where a null pointer means not built. A
 * press on an arrow or box goes through its callback to step_option_row or toggle_option_switch,
 * which changes the setting and refreshes what is shown. controls_form, set by
 * build_option_controls, tells those refreshes which form is up.
 */
#include "front_end/option_controls.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/string_table.h"
#include "menu/font_text.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

// The row number indexes every table below. Time of day comes last so that a form with three rows
// simply leaves it out.
constexpr int32_t ROW_HALF_LENGTH = 0, ROW_REPLAY_SIZE = 1, ROW_WEATHER = 2, ROW_TIME_OF_DAY = 3;
constexpr int32_t TEXT_X[OPTION_ROWS] = {227, 227, 430, 430};
constexpr int32_t TEXT_Y[OPTION_ROWS] = {151, 215, 279, 343};
// The arrows stand 44 to either side of the text centre (227 gives 183 and 271) and 6 below the
// text's y, so moving a row means changing all the position tables.
constexpr int32_t LEFT_ARROW_X[OPTION_ROWS] = {183, 183, 386, 386};
constexpr int32_t RIGHT_ARROW_X[OPTION_ROWS] = {271, 271, 474, 474};
constexpr int32_t ARROW_Y[OPTION_ROWS] = {157, 221, 285, 349};
// Each last value is one less than the length of that row's text table; a value added to a table
// needs its limit raised here and its count raised in row_text.
constexpr int32_t LAST_VALUE[OPTION_ROWS] = {8, 4, 4, 2};
constexpr int32_t SWITCH_X[OPTION_SWITCHES] = {430, 430, 227};
constexpr int32_t SWITCH_Y[OPTION_SWITCHES] = {153, 217, 281};
constexpr int32_t TEXT_BYTES = 256;

constexpr const char* HALF_LENGTH_TEXTS[9] = {"2 mins",  "4 mins",  "6 mins",  "8 mins", "10 mins",
                                              "15 mins", "20 mins", "30 mins", "40 mins"};
constexpr int32_t REPLAY_SIZE_STRINGS[5] = {16, 17, 18, 19, 20};
constexpr int32_t WEATHER_STRINGS[5] = {269, 272, 268, 271, 278};
constexpr int32_t TIME_OF_DAY_STRINGS[3] = {265, 266, 278};
constexpr int32_t NIGHT_AFTER_HOUR = 13;

// Each text buffer is allocated apart from the icon that shows it, so both have to be freed.
struct CONTROLS {
  MENU_ICON* texts[OPTION_ROWS] = {};
  char* buffers[OPTION_ROWS] = {};
  MENU_ICON* left[OPTION_ROWS] = {};
  MENU_ICON* right[OPTION_ROWS] = {};
  int32_t rows_placed = 0;
  MENU_ICON* switches[OPTION_SWITCHES] = {};
} controls;

int32_t row_count(int32_t form) {
  return form == OPTION_FORM_FRONT_END && game_state.game_mode == GAME_MODE_FRIENDLY ? 4 : 3;
}

// Returns a reference, so the callers read and change the setting in place. Any row past the first
// three lands on time_of_day, which is why step_option_row checks the range first.
int32_t& row_field(int32_t row) {
  switch (row) {
    case ROW_HALF_LENGTH: return settings_edit.half_length_index;
    case ROW_REPLAY_SIZE: return settings_edit.replay_size;
    case ROW_WEATHER: return settings_edit.weather;
    default: return settings_edit.time_of_day;
  }
}

uint8_t& switch_field(int32_t tag) {
  switch (tag) {
    case 0: return settings_edit.fatigue;
    case 1: return settings_edit.injuries;
    default: return settings_edit.auto_replay;
  }
}

// Gives an empty text for a value out of range or a missing string, so the result can go straight
// to a %s.
const char* text_of(const int32_t* strings, int32_t count, int32_t value) {
  if (value < 0 || value >= count) return "";
  const char* text = string_text(strings[value]);
  return text != nullptr ? text : "";
}

const char* row_text(int32_t form, int32_t row) {
  const int32_t value = row_field(row);
  switch (row) {
    case ROW_HALF_LENGTH: return value >= 0 && value <= 8 ? HALF_LENGTH_TEXTS[value] : "";
    case ROW_REPLAY_SIZE: return text_of(REPLAY_SIZE_STRINGS, 5, value);
    case ROW_WEATHER:
      // In a match the weather drawn for it, not the setting that may say random.
      return text_of(WEATHER_STRINGS, 5, form == OPTION_FORM_IN_GAME ? game_state.options.weather : value);
    default:
      if (form == OPTION_FORM_IN_GAME) {
        // A kick-off at 13 still picks the first string, one at 14 the second; the third is never
        // shown in a match.
        return text_of(TIME_OF_DAY_STRINGS, 3, game_state.current_match.kickoff_hour() > NIGHT_AFTER_HOUR ? 1 : 0);
      }
      return text_of(TIME_OF_DAY_STRINGS, 3, value);
  }
}

// The row comes from the icon's spare field, but the direction is found by looking for the icon
// itself among the left and right arrows.
void arrow_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t row = icon->spare;
  for (int32_t r = 0; r < OPTION_ROWS; ++r) {
    if (controls.left[r] == icon) step_option_row(row, -1);
    if (controls.right[r] == icon) step_option_row(row, +1);
  }
}

void switch_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { toggle_option_switch(icon->spare); }

// The front end's form steps the rows; the in-game page only shows them.
int32_t controls_form = OPTION_FORM_FRONT_END;

}  // namespace

// Only the front-end form gets arrows, which leaves the in-game rows for show. Text icons that
// already exist keep the style they were built with, so the old controls have to be removed before
// building for the other form.
void build_option_controls(int32_t form) {
  controls_form = form;
  const TEXT_STYLE& style = form == OPTION_FORM_FRONT_END ? FRONT_END_TEXT_STYLE : IN_GAME_TEXT_STYLE;
  for (int32_t row = 0; row < OPTION_ROWS; ++row) {
    if (controls.texts[row] == nullptr) {
      char label[64];
      std::snprintf(label, sizeof label, "option_value_text[ %d]->text_ptr", static_cast<int>(row));
      controls.buffers[row] = static_cast<char*>(mem_alloc(TEXT_BYTES, label));
      // The buffer must hold a valid empty text before the icon is made over it, as the real value
      // is written only by update_option_texts.
      controls.buffers[row][0] = '\0';
      std::snprintf(label, sizeof label, "option_value_text[ %d]", static_cast<int>(row));
      controls.texts[row] = new_text_icon(style, controls.buffers[row], 0, label);
    }
    if (form == OPTION_FORM_FRONT_END) {
      for (int32_t side = 0; side < 2; ++side) {
        MENU_ICON*& arrow = side == 0 ? controls.left[row] : controls.right[row];
        if (arrow != nullptr) continue;
        char label[64];
        std::snprintf(label, sizeof label, "option_%s_arrow[ %d]", side == 0 ? "left" : "right", static_cast<int>(row));
        arrow = copy_icon(&icon_template(side == 0 ? TEMPLATE_ARROW_LEFT : TEMPLATE_ARROW_RIGHT), label);
        arrow->spare = row;
        set_icon_callback(arrow, ICON_ACTIVATED, arrow_pressed);
      }
    }
  }
}

// The texts go in at their centre x and are put right by update_option_texts at the end, which
// fills them and centres them by their width.
void place_option_controls(int32_t form) {
  controls.rows_placed = row_count(form);
  for (int32_t row = 0; row < controls.rows_placed; ++row) {
    if (controls.texts[row] != nullptr) {
      add_icon(controls.texts[row], scale_x(TEXT_X[row]), scale_y(TEXT_Y[row]), OPTION_CONTROLS_GROUP);
    }
    if (form != OPTION_FORM_FRONT_END) continue;
    if (controls.left[row] != nullptr) {
      add_icon(controls.left[row], scale_x(LEFT_ARROW_X[row]), scale_y(ARROW_Y[row]), OPTION_CONTROLS_GROUP);
    }
    if (controls.right[row] != nullptr) {
      add_icon(controls.right[row], scale_x(RIGHT_ARROW_X[row]), scale_y(ARROW_Y[row]), OPTION_CONTROLS_GROUP);
    }
  }
  update_option_texts(form);
}

// Covers every row that is built, placed or not. Centring is repeated each time because a new
// value has a new width.
void update_option_texts(int32_t form) {
  for (int32_t row = 0; row < OPTION_ROWS; ++row) {
    if (controls.texts[row] == nullptr) continue;
    std::snprintf(controls.buffers[row], TEXT_BYTES, "%s", row_text(form, row));
    center_text_icon_at(controls.texts[row], scale_x(TEXT_X[row]));
  }
}

void remove_option_controls(int32_t) {
  for (int32_t row = 0; row < OPTION_ROWS; ++row) {
    // The icon goes before the buffer it points to.
    free_live_icon(controls.texts[row]);
    if (controls.buffers[row] != nullptr) mem_free(controls.buffers[row]);
    controls.buffers[row] = nullptr;
    free_live_icon(controls.left[row]);
    free_live_icon(controls.right[row]);
  }
  controls.rows_placed = 0;
}

// Makes the boxes without setting their ticks, and placing does not set them either, so
// update_option_switches has to be called for them to match the settings.
void prepare_option_switches(int32_t) {
  for (int32_t tag = 0; tag < OPTION_SWITCHES; ++tag) {
    if (controls.switches[tag] != nullptr) continue;
    char label[64];
    std::snprintf(label, sizeof label, "option_switch[ %d]", static_cast<int>(tag));
    MENU_ICON* box = copy_icon(&icon_template(TEMPLATE_CHECK_BOX), label);
    box->spare = tag;
    set_icon_callback(box, ICON_ACTIVATED, switch_pressed);
    controls.switches[tag] = box;
  }
}

void place_option_switches(int32_t) {
  for (int32_t tag = 0; tag < OPTION_SWITCHES; ++tag) {
    if (controls.switches[tag] == nullptr) continue;
    add_icon(controls.switches[tag], scale_x(SWITCH_X[tag]), scale_y(SWITCH_Y[tag]), OPTION_CONTROLS_GROUP);
  }
}

void update_option_switches(int32_t) {
  for (int32_t tag = 0; tag < OPTION_SWITCHES; ++tag) {
    MENU_ICON* box = controls.switches[tag];
    if (box == nullptr) continue;
    const uint8_t frame = switch_field(tag) != 0 ? 1 : 0;
    // The frame is set in every state slot, so the tick stays the same whichever state the box is
    // drawn in.
    for (ICON_STATE_SLOT& slot : box->slots) slot.frame = frame;
  }
}

void remove_option_switches(int32_t) {
  for (MENU_ICON*& box : controls.switches) free_live_icon(box);
}

void option_controls_frame() {
  if (busy_icon_shown == 0) show_busy_icon();
  // Stepping the replay size to 0 does not touch automatic replays, so they are switched off here.
  // They stay off when the size is raised again.
  if (settings_edit.replay_size == 0 && settings_edit.auto_replay != 0) {
    settings_edit.auto_replay = 0;
    update_option_switches(controls_form);
  }
}

// Steps by one and wraps at both ends: weather goes from 4 forward to 0 and from 0 back to 4.
void step_option_row(int32_t row, int32_t direction) {
  if (row < 0 || row >= OPTION_ROWS) return;
  int32_t& value = row_field(row);
  const int32_t last = LAST_VALUE[row];
  if (direction < 0) {
    value = value <= 0 ? last : value - 1;
  } else {
    value = value >= last ? 0 : value + 1;
  }
  update_option_texts(controls_form);
}

void toggle_option_switch(int32_t tag) {
  if (tag < 0 || tag >= OPTION_SWITCHES) return;
  uint8_t& field = switch_field(tag);
  // Automatic replays need replays.
  if (tag != 2 || settings_edit.replay_size != 0) field = field != 0 ? 0 : 1;
  // Runs even when the change was refused, so the box shows the setting as it stands.
  update_option_switches(controls_form);
}

// Reports what is really on screen: arrows and boxes count only if find_icon_slot finds them
// placed.
OPTION_CONTROLS_VIEW option_controls_view() {
  OPTION_CONTROLS_VIEW view;
  view.rows = controls.rows_placed;
  for (int32_t row = 0; row < controls.rows_placed; ++row) {
    const MENU_ICON* text = controls.texts[row];
    if (text == nullptr) continue;
    view.texts[row] = controls.buffers[row];
    select_font(text->slots[0].font);
    // The icon's x is its left edge after centring, so half the text width is added back; the font
    // must be selected first for that width to be right.
    view.centre_x[row] = text->x + text_width(text->text_ptr) / 2;
    view.y[row] = text->y;
    if (controls.left[row] != nullptr && find_icon_slot(controls.left[row]) >= 0) ++view.arrows;
    if (controls.right[row] != nullptr && find_icon_slot(controls.right[row]) >= 0) ++view.arrows;
  }
  for (int32_t tag = 0; tag < OPTION_SWITCHES; ++tag) {
    const MENU_ICON* box = controls.switches[tag];
    if (box == nullptr || find_icon_slot(box) < 0) continue;
    ++view.switches;
    view.switch_frame[tag] = box->slots[ICON_IDLE].frame;
    view.switch_x[tag] = box->x;
    view.switch_y[tag] = box->y;
  }
  return view;
}

// The icons and buffers are freed before the struct is overwritten, since that drops the only
// pointers to them.
void option_controls_reset() {
  remove_option_controls(controls_form);
  remove_option_switches(controls_form);
  controls = CONTROLS();
  controls_form = OPTION_FORM_FRONT_END;
}
