/*
 * Builds and runs a screen that lists one device's inputs and lets a row be given a new key or
 * button. The screen works on one shared state: select_key_config_device loads the stored values
 * into a committed and a working copy, key_config_open builds the icons from them, and
 * key_config_frame waits for a press once start_key_reassign has picked a row. The press goes
 * through take_value, which updates both copies and rebuilds the list. Nothing reaches
 * device_assignments before commit_key_assignments, whereas a type step changes settings_edit at
 * once. The device must be selected before the screen opens.
 */
#include "front_end/key_config.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/labelled_allocator.h"
#include "front_end/controller_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "match_model/game_actions.h"
#include "menu/menu_controls.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TEXT_BYTES = 256;
constexpr int32_t FIRST_ROW_LABEL = 64;  // "Up" .. "Right", "Button 1" .. "Button 8"
constexpr int32_t KEY_NOT_USED = 314, PRESS_A_KEY = 355, FIRE = 63, FIRST_JOYSTICK_DIRECTION = 59;
constexpr int32_t FIELD_LEFT = 165, FIELD_RIGHT = 275, FIELD_CENTRE = FIELD_LEFT + 55;
constexpr int32_t LABEL_X = 65;
// Unshifted tops and bottoms of the rows, one entry per row; build_key_list subtracts row_shift()
// from both before scaling, so the two tables must stay in step.
constexpr int32_t FIELD_TOP[KEY_ROWS] = {166, 184, 202, 222, 240, 259, 278, 296, 314, 332, 350, 368};
constexpr int32_t FIELD_BOTTOM[KEY_ROWS] = {180, 199, 218, 236, 255, 274, 292, 311, 330, 349, 368, 387};
constexpr int32_t TITLE_X = 468, NAME_X = 165, TITLE_Y = 95;
constexpr int32_t LEFT_ARROW_X = 403, RIGHT_ARROW_X = 533, ARROW_Y = 101;
constexpr int32_t PROMPT_X = 65, PROMPT_Y = 390;
constexpr int32_t HELP_TOP = 130, HELP_LEFT = 365, HELP_BOTTOM = 390, HELP_RIGHT = 765;
constexpr int32_t FIRST_HIGH_BIT = 0x10;

struct KEY_NAME {
  int32_t code;
  int32_t string_id;
};
// Codes 0x80 apart often share a string: 0x48 and 0xC8 both show string 55. The pairs 0x1D and
// 0x9D, and 0x38 and 0xB8, have a string each. A code missing here is shown as a character by
// key_name.
constexpr KEY_NAME KEY_NAMES[] = {
    {0x0E, 36}, {0x0F, 37}, {0x1C, 38}, {0x9C, 38}, {0x1D, 39}, {0x9D, 40}, {0x2A, 41}, {0x36, 42},
    {0x38, 43}, {0xB8, 44}, {0x39, 45}, {0x3A, 46}, {0x45, 47}, {0x46, 48}, {0x49, 49}, {0xC9, 49},
    {0x51, 50}, {0xD1, 50}, {0x47, 51}, {0xC7, 51}, {0x4F, 52}, {0xCF, 52}, {0x52, 53}, {0xD2, 53},
    {0x53, 54}, {0xD3, 54}, {0x48, 55}, {0xC8, 55}, {0x50, 56}, {0xD0, 56}, {0x4B, 57}, {0xCB, 57},
    {0x4D, 58}, {0xCD, 58},
};

struct SCREEN_STATE {
  bool open = false;
  int32_t style = KEY_STYLE_FRONT_END;
  int32_t device = KEYBOARD_DEVICE_NUMBER;
  // The values as last selected or taken. They are the fallback while a row waits, because its
  // entry in working is then 0.
  int32_t committed[KEY_ROWS] = {};
  int32_t working[KEY_ROWS] = {};
  // True from start_key_reassign until take_value stores a press; selected_row is the row being
  // waited for.
  bool waiting = false;
  int32_t selected_row = -1;
  int32_t rows = 0;
  bool selectable[KEY_ROWS] = {};
  MENU_ICON* labels[KEY_ROWS] = {};
  MENU_ICON* fields[KEY_ROWS] = {};
  // The text icons are created on these buffers, so the buffers live in the state and not on the
  // stack of the function that builds the list.
  char label_texts[KEY_ROWS][TEXT_BYTES] = {};
  char field_texts[KEY_ROWS][TEXT_BYTES] = {};
  MENU_ICON* title = nullptr;
  MENU_ICON* name = nullptr;
  MENU_ICON* arrows[2] = {};
  MENU_ICON* prompt = nullptr;
  char title_text[TEXT_BYTES] = {};
  char name_text[TEXT_BYTES] = {};
  char prompt_text[TEXT_BYTES] = {};
  CONTROL_LIST* help = nullptr;
  int32_t help_lines = 0;
  // The row's own field is being activated when reassigning starts: the list is built again at
  // the next frame, not under the icon that called.
  bool rebuild = false;
} state;

const TEXT_STYLE& style() { return state.style == KEY_STYLE_FRONT_END ? FRONT_END_TEXT_STYLE : IN_GAME_TEXT_STYLE; }

bool is_keyboard() { return state.device == KEYBOARD_DEVICE_NUMBER; }
bool is_mouse() { return state.device == MOUSE_DEVICE_NUMBER; }

int32_t device_buttons() { return input_services().device_button_count(state.device); }

int32_t current_type() { return settings_edit.devices[state.device].controller_type; }

int32_t type_buttons() {
  const CONTROLLER_TYPE* type = find_controller_type(current_type());
  return type != nullptr ? type->button_count : 0;
}

// A missing string becomes an empty one, since the results go to snprintf as %s arguments, where a
// null pointer is undefined.
const char* text_or_blank(int32_t id) {
  const char* text = string_text(id);
  return text != nullptr ? text : "";
}

// Index of the lowest set bit, or -1 for zero: 0x100 gives 8. The cast makes the shift work on an
// unsigned value, so a negative value is scanned bit by bit as well.
int32_t lowest_bit(int32_t value) {
  for (int32_t b = 0; b < 32; ++b) {
    if ((static_cast<uint32_t>(value) >> b & 1u) != 0) return b;
  }
  return -1;
}

// Writes the field text for a row's value into a buffer of at least TEXT_BYTES. A keyboard value
// is a scan code, a joystick value a bit mask, and a mouse row stays blank.
void assigned_name(int32_t row, int32_t value, char* out) {
  out[0] = '\0';
  if (is_keyboard()) {
    std::snprintf(out, TEXT_BYTES, "%s", key_name(value));
  } else if (!is_mouse()) {
    if (value == 0) {
      // The row being waited for also holds 0, but it is left blank so that it stands out from a
      // row that has no input.
      if (!(state.waiting && row == state.selected_row)) std::snprintf(out, TEXT_BYTES, "Unconfigured");
      return;
    }
    const int32_t b = lowest_bit(value);
    if (row < 4) {
      if (b >= 0 && b < 4) std::snprintf(out, TEXT_BYTES, "%s", text_or_blank(FIRST_JOYSTICK_DIRECTION + b));
    } else {
      // Buttons start at bit 8, so mask 0x100 is number 1 and 0x800, bit 11, is number 4.
      std::snprintf(out, TEXT_BYTES, "%s %d", text_or_blank(FIRE), static_cast<int>(b - 7));
    }
  }
}

void free_rows() {
  for (int32_t i = 0; i < KEY_ROWS; ++i) {
    free_live_icon(state.labels[i]);
    free_live_icon(state.fields[i]);
  }
  state.rows = 0;
}

// The icon's spare field carries the row number that build_key_list put there, so one callback
// serves all the rows.
void field_activated(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { start_key_reassign(icon->spare); }

// Moves the list up in unscaled pixels: the first row's top of 166 becomes 154 for a device with
// fewer than 8 buttons and 141 otherwise.
int32_t row_shift() { return device_buttons() < 8 ? 12 : 25; }

// Throws the row icons away and makes them again from the working values, the device's button
// count and the current type. Because it frees the fields, a field's own callback must not call it
// directly; start_key_reassign sets rebuild instead.
void build_key_list() {
  // A field that had the focus hands it to its row's new field.
  int32_t focused = -1;
  // The focused row has to be found before free_rows, while the old icon pointers can still be
  // compared with current_icon.
  for (int32_t i = 0; i < KEY_ROWS; ++i) {
    if (state.fields[i] != nullptr && state.fields[i] == current_icon) focused = i;
  }
  free_rows();
  // Rows follow what the device has, use follows what the type needs. With 6 device buttons and a
  // 4-button type there are 10 rows, of which rows 0 to 7 are in use and rows 8 and 9 show the
  // not-used text.
  int32_t rows = device_buttons() + 4;
  if (rows > KEY_ROWS) rows = KEY_ROWS;
  if (rows < 0) rows = 0;
  state.rows = rows;
  const int32_t used = type_buttons() + 4;
  const int32_t shift = row_shift();
  for (int32_t i = 0; i < rows; ++i) {
    std::snprintf(state.label_texts[i], TEXT_BYTES, "%s", text_or_blank(FIRST_ROW_LABEL + i));
    const bool in_use = i < used;
    if (in_use) {
      assigned_name(i, state.working[i], state.field_texts[i]);
    } else {
      std::snprintf(state.field_texts[i], TEXT_BYTES, "%s", text_or_blank(KEY_NOT_USED));
    }
    // A joystick's direction rows are its stick: they are shown, never chosen.
    state.selectable[i] = in_use && (is_keyboard() || (!is_mouse() && i >= 4));
    const int32_t top = FIELD_TOP[i] - shift, bottom = FIELD_BOTTOM[i] - shift;
    char label[48];
    std::snprintf(label, sizeof label, "key_config_row_label[%d]", static_cast<int>(i));
    state.labels[i] = new_text_icon(style(), state.label_texts[i], 0, label);
    add_icon(state.labels[i], scale_x(LABEL_X), scale_y(top), 0);
    std::snprintf(label, sizeof label, "key_config_row_field[%d]", static_cast<int>(i));
    MENU_ICON* field = new_text_icon(style(), state.field_texts[i], state.selectable[i] ? ICON_SELECTABLE : 0, label);
    field->spare = i;
    if (state.selectable[i]) set_icon_callback(field, ICON_ACTIVATED, field_activated);
    add_icon(field, scale_x(FIELD_LEFT), scale_y(top), state.selectable[i] ? 2 : 0);
    center_text_icon_at(field, scale_x(FIELD_CENTRE));
    // The field answers over its whole box, whatever the width of its text.
    field->box_left = static_cast<int16_t>(scale_x(FIELD_LEFT));
    field->box_right = static_cast<int16_t>(scale_x(FIELD_RIGHT));
    field->box_top = static_cast<int16_t>(scale_y(top));
    field->box_bottom = static_cast<int16_t>(scale_y(bottom));
    state.fields[i] = field;
  }
  if (focused >= 0) {
    if (focused < rows && state.selectable[focused]) {
      focus_icon(state.fields[focused]);
    } else {
      // The focused row has gone or can no longer be chosen, so the focus is dropped instead of
      // staying on the icon that free_rows released.
      current_icon = nullptr;
    }
  }
}

// Help lines by control set, from the game actions the set binds: what each button does.
std::string cell_text(const CONTROL_CELL& cell) {
  static constexpr const char* DIRECTIONS[4] = {"Up", "Down", "Left", "Right"};
  std::string text;
  // A cell that needs button 1 or 3 held gets that button as a prefix: code 22 with button 0 held
  // reads "B1+B2". Codes 21 and 23 are those buttons themselves and go without.
  if (cell.condition == CONDITION_BUTTON_0_HELD && cell.code != 21) text = "B1+";
  if (cell.condition == CONDITION_BUTTON_2_HELD && cell.code != 23) text = "B3+";
  const int32_t code = cell.code;
  // Codes 1 to 8 run through the four directions twice, so code 6 gives (6 - 1) % 4 = 1, "Down".
  if (code >= 1 && code <= 8) return text + DIRECTIONS[(code - 1) % 4];
  if (code >= 17 && code <= 20) return text + DIRECTIONS[code - 17];
  if (code >= 9 && code <= 16) return text + "B" + std::to_string(code - 8);
  if (code >= 21 && code <= 28) return text + "B" + std::to_string(code - 20);
  // An unknown code drops the prefix too, and the empty result makes build_help_list leave the
  // action out.
  return "";
}

struct HELP_ACTION {
  int32_t action;  // -1 starts a section
  const char* words;
};
// The table order is the order on screen. An action without an entry here gets no help line, even
// if the control set binds it.
constexpr HELP_ACTION HELP_ACTIONS[] = {
    {-1, "OPEN PLAY:"},          {0, "Run up"},           {1, "Run down"},          {2, "Run left"},
    {3, "Run right"},            {4, "Pass left"},        {5, "Pass right"},        {6, "Sprint"},
    {7, "Hand-off"},             {8, "Dive on the ball"}, {9, "Switch player"},     {10, "Dive tackle"},
    {12, "Punt or drop kick"},   {13, "Up and under"},    {14, "Grubber kick"},     {15, "Soccer kick"},
    {17, "Raise kick angle"},    {18, "Lower kick angle"}, {-1, "KICKS AT GOAL:"}, {16, "Take the kick"},
    {20, "Aim left"},            {21, "Aim right"},       {22, "Raise elevation"},  {23, "Lower elevation"},
    {24, "Less curl"},           {25, "More curl"},       {26, "More power"},       {27, "Less power"},
};

// Static storage keeps the strings alive after build_help_list returns, for as long as the control
// list points at them.
std::vector<std::string>& help_storage() {
  static std::vector<std::string> lines;
  return lines;
}

void build_help_list() {
  // The old list goes first: its text lines point into help_storage(), which is cleared and
  // refilled below.
  if (state.help != nullptr) free_control_list(&state.help);
  new_control_list(&state.help);
  MENU_CONTROL* list = new_text_line_list(state.help, scale_y(HELP_TOP), scale_x(HELP_LEFT), scale_y(HELP_BOTTOM),
                                          scale_x(HELP_RIGHT), 0);
  std::vector<std::string>& lines = help_storage();
  lines.clear();
  const CONTROLLER_TYPE* type = find_controller_type(current_type());
  if (type != nullptr) {
    for (const HELP_ACTION& entry : HELP_ACTIONS) {
      if (entry.action < 0) {
        // A blank line separates sections, but none is put above the first.
        if (!lines.empty()) lines.emplace_back("");
        lines.emplace_back(entry.words);
        continue;
      }
      const std::string keys = cell_text(controller_map_cell(type->control_set, entry.action));
      if (!keys.empty()) lines.push_back(keys + ": " + entry.words);
    }
  }
  // The list keeps pointers into the lines: they are all made before the first is handed over.
  for (const std::string& line : lines) add_text_line(list, line.c_str(), style(), 400, 0, false, nullptr);
  state.help_lines = static_cast<int32_t>(lines.size());
  show_control_list(state.help);
}

// The title icon reads title_text, so after the text changes its box has to be measured again
// before it can be centred. Without an icon only the text is updated.
void show_title() {
  const CONTROLLER_TYPE* type = find_controller_type(current_type());
  std::snprintf(state.title_text, TEXT_BYTES, "%s", type != nullptr ? type->name : "");
  if (state.title != nullptr) {
    compute_icon_box(state.title);
    center_text_icon_at(state.title, scale_x(TITLE_X));
  }
}

void previous_type(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { step_key_config_type(-1); }
void next_type(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { step_key_config_type(+1); }

MENU_ICON* type_arrow(bool left) {
  MENU_ICON* icon = copy_icon(&icon_template(left ? TEMPLATE_ARROW_LEFT : TEMPLATE_ARROW_RIGHT),
                              left ? "key_config_left_arrow_icon" : "key_config_right_arrow_icon");
  set_icon_callback(icon, ICON_ACTIVATED, left ? previous_type : next_type);
  add_icon(icon, scale_x(left ? LEFT_ARROW_X : RIGHT_ARROW_X), scale_y(ARROW_Y), 2);
  return icon;
}

void set_prompt(const char* text) {
  std::snprintf(state.prompt_text, TEXT_BYTES, "%s", text);
  if (state.prompt != nullptr) compute_icon_box(state.prompt);
}

void trace_row(int32_t row) {
  trace_front_end("key_config device %d row %d = %d", static_cast<int>(state.device), static_cast<int>(row),
                  static_cast<int>(state.working[row]));
}

// The new value of the waiting row: rows holding it take the row's old value.
void take_value(int32_t value) {
  const int32_t row = state.selected_row;
  // The old value comes from the committed copy, because start_key_reassign has set the working
  // one to 0.
  const int32_t old = state.committed[row];
  for (int32_t i = 0; i < KEY_ROWS; ++i) {
    if (i != row && state.working[i] == value) state.working[i] = old;
  }
  state.working[row] = value;
  for (int32_t i = 0; i < KEY_ROWS; ++i) state.committed[i] = state.working[i];
  state.waiting = false;
  trace_row(row);
  build_key_list();
}

// Accepts exactly one bit from 0x10 to 0x8000. 0x100 passes; two buttons going down together,
// 0x300, fail because 0x300 & 0x2FF leaves 0x200. Stick directions, bits 0 to 3, are below the
// range.
bool is_single_high_bit(int32_t value) {
  return value >= FIRST_HIGH_BIT && value <= 0xFFFF && (value & (value - 1)) == 0;
}

}  // namespace

// An unknown type fits nothing. The button count is ignored for the keyboard; a joystick with 6
// buttons accepts types that need 6 or fewer.
bool controller_type_fits(int32_t device, int32_t type, int32_t buttons) {
  const CONTROLLER_TYPE* row = find_controller_type(type);
  if (row == nullptr) return false;
  if (device == KEYBOARD_DEVICE_NUMBER) return row->kind == CONTROLLER_KIND_KEYBOARD;
  return row->kind == CONTROLLER_KIND_JOYSTICK && row->button_count <= buttons;
}

int32_t next_fitting_controller_type(int32_t device, int32_t type, int32_t buttons, int32_t step) {
  // Only the joysticks and the keyboard have types to choose from.
  if (device < 0 || device > KEYBOARD_DEVICE_NUMBER) return type;
  // Only the sign of the step counts, and 0 moves forward.
  const int32_t direction = step < 0 ? -1 : 1;
  int32_t candidate = type;
  for (int32_t tried = 0; tried < CONTROLLER_TYPE_COUNT; ++tried) {
    // The second remainder keeps the index in range when stepping down: from 0 the first gives -1,
    // adding the count and reducing again gives the last type. The final try of the loop is the
    // starting type itself.
    candidate = ((candidate + direction) % CONTROLLER_TYPE_COUNT + CONTROLLER_TYPE_COUNT) % CONTROLLER_TYPE_COUNT;
    if (controller_type_fits(device, candidate, buttons)) return candidate;
  }
  return type;
}

// The fallback returns a static buffer that the next unnamed key overwrites, so a caller must copy
// the text before asking for another name.
const char* key_name(int32_t scan_code) {
  for (const KEY_NAME& k : KEY_NAMES) {
    if (k.code == scan_code) return text_or_blank(k.string_id);
  }
  static char character[4];
  const uint8_t c = text_mode_character(TEXT_MODE_KEYBOARD, scan_code, false);
  std::snprintf(character, sizeof character, "%c", static_cast<char>(std::toupper(c)));
  return character;
}

bool is_refused_key(int32_t scan_code) {
  switch (scan_code) {
    case 0x1D:
    case 0x9D:
    case 0x9C:
    case 0x1C:
    case 0x01:
    case 0x57:
    case 0x58: return true;
    default: return scan_code >= 0x3B && scan_code <= 0x44;
  }
}

// Loads the values only, without touching icons, so it belongs before key_config_open. A device
// number out of range leaves the current selection as it was.
void select_key_config_device(int32_t, int32_t device) {
  if (device < 0 || device >= DEVICE_SLOT_COUNT) return;
  state.device = device;
  for (int32_t i = 0; i < KEY_ROWS; ++i) state.committed[i] = state.working[i] = device_assignments[device][i];
}

// Expects a selected device. The style is stored first because each text icon takes its style from
// it, and the two device calls are undone in key_config_close.
void key_config_open(int32_t form) {
  state.style = form;
  enable_controller_devices(false);
  set_menu_joysticks(false);
  state.waiting = false;
  state.rebuild = false;
  state.selected_row = -1;
  build_key_list();
  state.title = new_text_icon(style(), state.title_text, 0, "key_config_title_text_icon");
  add_icon(state.title, scale_x(TITLE_X), scale_y(TITLE_Y), 0);
  // Called once the icon exists, so that the text, the box and the centring are set together.
  show_title();
  std::snprintf(state.name_text, TEXT_BYTES, "%s", input_services().device_name(state.device));
  state.name = new_text_icon(style(), state.name_text, 0, "key_config_controller_name_icon");
  add_icon(state.name, scale_x(NAME_X), scale_y(TITLE_Y), 0);
  center_text_icon_at(state.name, scale_x(NAME_X));
  state.arrows[0] = type_arrow(true);
  state.arrows[1] = type_arrow(false);
  build_help_list();
  state.prompt = new_text_icon(style(), state.prompt_text, 0, "controller_key_assign_instruction_icon");
  set_prompt("  ");
  add_icon(state.prompt, scale_x(PROMPT_X), scale_y(PROMPT_Y), 0);
  state.open = true;
  // Twelve values of at most 12 characters each, as in " -2147483648", come to 144, so the text
  // fits the 160 bytes with its terminator.
  char values[160] = {};
  for (int32_t i = 0, used = 0; i < KEY_ROWS; ++i) {
    used += std::snprintf(values + used, sizeof values - static_cast<size_t>(used), " %d", static_cast<int>(state.working[i]));
  }
  trace_front_end("key_config open device %d type %d:%s", static_cast<int>(state.device), static_cast<int>(current_type()),
                  values);
}

// Does nothing unless the screen is open, so key_config_reset can call it at any time and the
// device calls below are not made twice. Uncommitted working values stay in the state until a
// device is selected again.
void key_config_close() {
  if (!state.open) return;
  free_rows();
  free_live_icon(state.title);
  free_live_icon(state.name);
  free_live_icon(state.arrows[0]);
  free_live_icon(state.arrows[1]);
  free_live_icon(state.prompt);
  if (state.help != nullptr) free_control_list(&state.help);
  hide_busy_icon();
  disable_controller_devices(false);
  set_menu_joysticks(true);
  state.open = false;
}

// Ignores rows that are not shown or cannot be chosen. Copying the committed values back first
// restores a row that was left waiting when another one is picked.
void start_key_reassign(int32_t row) {
  if (row < 0 || row >= state.rows || !state.selectable[row]) return;
  state.selected_row = row;
  for (int32_t i = 0; i < KEY_ROWS; ++i) state.working[i] = state.committed[i];
  // The 0 blanks the field or leaves it without a key, and makes key_assignments_complete refuse a
  // commit while the row still waits.
  state.working[row] = 0;
  state.waiting = true;
  state.rebuild = true;
  trace_front_end("key_config reassign row %d", static_cast<int>(row));
}

// Runs once per frame while the screen is open. A requested rebuild comes first, so the waiting
// row is already shown cleared and focused when the prompt is written and the input is read.
void key_config_frame(int32_t poll) {
  if (state.rebuild) {
    state.rebuild = false;
    build_key_list();
    if (state.selected_row >= 0 && state.fields[state.selected_row] != nullptr) focus_icon(state.fields[state.selected_row]);
  }
  // Blanks the prompt each frame; the branches below write it again only while a row is waiting.
  set_prompt("   ");
  if (state.waiting) {
    const int32_t row = state.selected_row;
    char text[TEXT_BYTES];
    if (is_keyboard()) {
      const char* what = row < KEY_ROWS ? state.label_texts[row] : "Invalid";
      std::snprintf(text, sizeof text, "%s %s", text_or_blank(PRESS_A_KEY), what);
      set_prompt(text);
      // In the match the match's own step has polled this frame: a second poll would hide the press.
      if (poll != 0) input_services().poll_input_devices();
      const int32_t key = input_services().find_new_key_press();
      // Besides the -1 for no key this drops 0, the value that marks a row as unassigned. A
      // refused key leaves the row waiting.
      if (key > 0 && !is_refused_key(key)) take_value(key);
    } else if (!is_mouse()) {
      char what[64];
      if (row < 4) {
        std::snprintf(what, sizeof what, "%s", text_or_blank(FIRST_JOYSTICK_DIRECTION + row));
      } else if (row < 36) {
        // Rows 4 and up are the buttons, so row 4 asks for number 1.
        std::snprintf(what, sizeof what, "%s %d", text_or_blank(FIRE), static_cast<int>(row - 3));
      } else {
        std::snprintf(what, sizeof what, "Invalid");
      }
      std::snprintf(text, sizeof text, "%s %s", text_or_blank(PRESS_A_KEY), what);
      set_prompt(text);
      if (poll != 0) input_services().poll_input_devices();
      // Only newly pressed bits count, so a direction held since an earlier poll does not spoil a
      // button press.
      const int32_t pressed = input_services().device_buttons_pressed(state.device) & 0xFFFF;
      if (is_single_high_bit(pressed)) take_value(pressed);
    }
  }
  if (busy_icon_shown == 0) show_busy_icon();
}

// Looks at all twelve working values, also those of rows the device does not show, so such a row
// needs a nonzero value too. The mouse has no rows to choose and always passes.
bool key_assignments_complete() {
  if (is_mouse()) return true;
  for (int32_t value : state.working) {
    if (value == 0) return false;
  }
  return true;
}

void commit_key_assignments(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  if (!key_assignments_complete()) {
    trace_front_end("key_config commit refused: a row is unassigned");
    report_error(REPORT_CONTROLLERS_NOT_CONFIGURED, nullptr, menu_result_ok, menu_result_yes, menu_result_no);
    // Set after the report, so the result is 0 when the refused commit returns and the screen
    // stays open.
    menu_result = 0;
    return;
  }
  for (int32_t i = 0; i < KEY_ROWS; ++i) device_assignments[state.device][i] = state.working[i];
  trace_front_end("key_config commit device %d", static_cast<int>(state.device));
  menu_result = MENU_RESULT_OK;
}

// The new type is stored before the three rebuilds, because the title, the help lines and the rows
// in use are all worked out from it. The assigned values are left alone. The rows can be rebuilt
// on the spot, since the caller is an arrow and not one of the fields being freed.
void step_key_config_type(int32_t step) {
  DEVICE_SLOT& slot = settings_edit.devices[state.device];
  slot.controller_type = static_cast<uint8_t>(
      next_fitting_controller_type(state.device, slot.controller_type, device_buttons(), step));
  show_title();
  build_help_list();
  build_key_list();
  trace_front_end("key_config type %d", static_cast<int>(slot.controller_type));
}

// The text pointers lead into the live state, so they show later changes; the numbers are a
// snapshot. Rows beyond the list have a null field text.
KEY_CONFIG_VIEW key_config_view() {
  KEY_CONFIG_VIEW view;
  view.open = state.open;
  view.device = state.device;
  view.rows = state.rows;
  view.waiting = state.waiting;
  view.selected_row = state.selected_row;
  for (int32_t i = 0; i < KEY_ROWS; ++i) {
    view.working[i] = state.working[i];
    view.committed[i] = state.committed[i];
    view.fields[i] = i < state.rows ? state.field_texts[i] : nullptr;
    view.selectable[i] = i < state.rows && state.selectable[i];
    view.field_icons[i] = state.fields[i];
  }
  view.prompt = state.prompt_text;
  view.title = state.title_text;
  view.help_lines = state.help_lines;
  return view;
}

// Closes the screen if needed and selects the keyboard's number without loading its values;
// select_key_config_device does that.
void key_config_reset() {
  key_config_close();
  state.device = KEYBOARD_DEVICE_NUMBER;
  state.waiting = false;
  state.selected_row = -1;
}

namespace {

void open_handler(MENU_SCREEN* screen) {
  escape_callback = nullptr;
  // Next commits; a refused commit keeps the screen.
  if (MENU_ICON* next = screen->placements[0].live; next != nullptr) {
    // The commit gives the result itself: the runner would put a fixed one back over a refusal.
    next->result = 0;
    set_icon_callback(next, ICON_ACTIVATED, commit_key_assignments);
  }
  key_config_open(KEY_STYLE_FRONT_END);
}
void close_handler(MENU_SCREEN*) { key_config_close(); }
void frame_handler(MENU_SCREEN*) { key_config_frame(1); }

const char* backdrop_names[3] = {"front_end\\gfx\\backdrops\\controller_config_8_buttons.tga",
                                 "front_end\\gfx\\backdrops\\controller_config_8_buttons.tga",
                                 "front_end\\gfx\\backdrops\\controller_config_8_buttons.tga"};
ICON_PLACEMENT bottom_bar[3];

}  // namespace

// Defined after the bar and the backdrop names because objects in one source file are initialised
// in the order they are defined.
MENU_SCREEN key_config_screen = configuration_screen(bottom_bar, backdrop_names, open_handler, close_handler, frame_handler);
