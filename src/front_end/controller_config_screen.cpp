/*
 * Lists the configurable controllers and lets each row edit its device's entry in settings_edit or
 * lead on to the key and set-play screens. Opening zeroes the row counters, walks the device
 * numbers and appends rows that own their live icons; closing frees those icons. The icons of a
 * row carry the device number in their spare word, and the callbacks that work on one device find
 * its settings entry through it. The front end and the in-game page share one static state, so old
 * rows must be removed and the counters reset before the next build.
 */
#include "front_end/controller_config_screen.h"

#include <cstdio>

#include "engine/window_shell.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/controller_config.h"
#include "front_end/dtc_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/input_seam.h"
#include "front_end/key_config.h"
#include "front_end/string_table.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TEXT_BYTES = 64;
constexpr int32_t KEYBOARD_LABEL = 33, JOYSTICK_LABEL = 34, CHANGE = 35;
constexpr int32_t FIRST_ROW_Y = 150, ROW_STEP = 50;
constexpr int32_t LABEL_X = 164, TYPE_X = 248, KEYS_CHANGE_X = 320, PLAYS_CHANGE_X = 402, IN_GAME_CHANGE_X = 390;
constexpr int32_t TICK_X = 508, TICK_DY = 5;
// Joysticks with 3 to 50 buttons get a row; a count above 8 is taken as 10 when a type is matched.
constexpr int32_t FEWEST_BUTTONS = 3, MOST_BUTTONS = 50, MANY_BUTTONS = 8, MANY_BUTTONS_COUNT = 10;
constexpr int32_t CLIP_ROW = 1;

// change[0] leads to the keys and change[1] to the set plays; change[1] stays null in in-game
// rows.
struct ROW {
  int32_t device = -1;
  int32_t y = 0;
  MENU_ICON* label = nullptr;
  MENU_ICON* type = nullptr;
  MENU_ICON* change[2] = {};
  MENU_ICON* tick = nullptr;
  char label_text[TEXT_BYTES] = {};
  char type_text[TEXT_BYTES] = {};
};

struct STATE {
  ROW rows[MOST_CONTROLLER_ROWS];
  int32_t row_count = 0;
  int32_t joystick_rows = 0;
  CHANGE_BUTTON_HOOK in_game_change = nullptr;
} state;

const TEXT_STYLE& row_style(bool full) { return full ? FRONT_END_TEXT_STYLE : IN_GAME_TEXT_STYLE; }

// The callbacks receive the icon but no row, so spare has to hold the device. The x given is the
// middle of the text, which is why the icon is centred again once add_icon has placed it.
MENU_ICON* row_text(bool full, const char* text, uint32_t flags, const char* label, int32_t device, int32_t centre,
                    int32_t y, int32_t group) {
  MENU_ICON* icon = new_text_icon(row_style(full), text, flags, label);
  icon->spare = device;
  add_icon(icon, scale_x(centre), scale_y(y), group);
  center_text_icon_at(icon, scale_x(centre));
  return icon;
}

void show_tick(MENU_ICON* tick, int32_t device) {
  if (tick == nullptr) return;
  const uint8_t frame = settings_edit.devices[device].ai_assist != 0 ? 1 : 0;
  // The frame goes into each state slot, so the tick looks the same whichever state the icon is
  // in.
  for (ICON_STATE_SLOT& slot : tick->slots) slot.frame = frame;
}

// Device numbers below the keyboard's are the joysticks; one that reports no buttons is not
// counted.
int32_t detected_joysticks() {
  int32_t count = 0;
  for (int32_t d = 0; d < KEYBOARD_DEVICE_NUMBER; ++d) {
    if (input_services().device_button_count(d) > 0) ++count;
  }
  return count;
}

void trace_rows() {
  for (int32_t r = 0; r < state.row_count; ++r) {
    const ROW& row = state.rows[r];
    trace_front_end("controller_config row %d device %d type %d ai %d", static_cast<int>(r), static_cast<int>(row.device),
                    static_cast<int>(settings_edit.devices[row.device].controller_type),
                    static_cast<int>(settings_edit.devices[row.device].ai_assist));
  }
}

void open_handler(MENU_SCREEN* screen) { controller_config_open(screen); }
void close_handler(MENU_SCREEN* screen) { controller_config_close(screen); }
void frame_handler(MENU_SCREEN* screen) { controller_config_frame(screen); }

const char* backdrop_names[3] = {"front_end\\gfx\\backdrops\\controller_config_8_buttons.tga",
                                 "front_end\\gfx\\backdrops\\controller_config_8_buttons.tga",
                                 "front_end\\gfx\\backdrops\\controller_config_8_buttons.tga"};
ICON_PLACEMENT bottom_bar[3];

MENU_SCREEN make_screen() {
  MENU_SCREEN screen = configuration_screen(bottom_bar, backdrop_names, open_handler, close_handler, frame_handler);
  bottom_bar[0].icon = &icon_templates[TEMPLATE_DONE_BUTTON];
  return screen;
}

}  // namespace

MENU_SCREEN controller_config_screen = make_screen();

void controller_config_open(MENU_SCREEN*) {
  escape_callback = nullptr;  // Escape ends the screen with result 2
  // Rows are appended at row_count, so a count left at 2 by an earlier visit would keep the build
  // from adding any.
  reset_controller_rows();
  show_configuration_tabs_but(RESULT_CONTROLLER_PAGE, 2);
  clip_rect_set(CLIP_ROW, 135, 128, 380, 530);
  build_controller_rows(true);
  trace_rows();
}

void controller_config_close(MENU_SCREEN*) {
  hide_configuration_tab_bar();
  escape_callback = nullptr;
  remove_controller_rows();
  hide_busy_icon();
}

void controller_config_frame(MENU_SCREEN*) {
  if (busy_icon_shown == 0) show_busy_icon();
  input_services().poll_input_devices();
}

void reset_controller_rows() {
  state.row_count = 0;
  state.joystick_rows = 0;
}

// Goes up the device numbers and stops at two rows. One joystick gives a joystick row and the
// keyboard row; two accepted joysticks fill both, and the keyboard gets none.
void build_controller_rows(bool full) {
  const int32_t joysticks = detected_joysticks();
  for (int32_t i = 0; i < DEVICE_SLOT_COUNT && state.row_count < MOST_CONTROLLER_ROWS; ++i) {
    if (i == MOUSE_DEVICE_NUMBER) continue;
    if (i == KEYBOARD_DEVICE_NUMBER) {
      build_controller_row(full, i);
    } else if (state.joystick_rows < joysticks && input_services().device_button_count(i) > 0) {
      build_controller_row(full, i);
    }
  }
}

void build_controller_row(bool full, int32_t device) {
  if (state.row_count >= MOST_CONTROLLER_ROWS || device < 0 || device >= MOUSE_DEVICE_NUMBER) return;
  const bool keyboard = device == KEYBOARD_DEVICE_NUMBER;
  int32_t buttons = input_services().device_button_count(device);
  if (!keyboard) {
    // A joystick with 2 or 51 buttons returns here with row_count unchanged, so the next device
    // takes the same place. One with 8 keeps its 8, while one with 12 goes on as 10.
    if (buttons < FEWEST_BUTTONS || buttons > MOST_BUTTONS) return;
    if (buttons > MANY_BUTTONS) buttons = MANY_BUTTONS_COUNT;
  }
  const int32_t r = state.row_count;
  ROW& row = state.rows[r];
  // Clears what an earlier build left, icon pointers included; remove_controller_rows must have
  // freed those icons before.
  row = ROW();
  row.device = device;
  // The two rows stand at y 150 and 200.
  row.y = FIRST_ROW_Y + ROW_STEP * r;
  if (keyboard) {
    std::snprintf(row.label_text, TEXT_BYTES, "%s", string_text(KEYBOARD_LABEL));
  } else {
    // Joysticks come before the keyboard, so the row number also numbers them: 1, then 2.
    std::snprintf(row.label_text, TEXT_BYTES, "%s %d", string_text(JOYSTICK_LABEL), static_cast<int>(r + 1));
    ++state.joystick_rows;
  }
  // A chosen type that still suits the device stays; only one that does not is stepped on.
  DEVICE_SLOT& slot = settings_edit.devices[device];
  if (!controller_type_fits(device, slot.controller_type, buttons)) {
    // Building a row can therefore change settings_edit, before the user has touched anything.
    slot.controller_type = static_cast<uint8_t>(next_fitting_controller_type(device, slot.controller_type, buttons, +1));
  }
  const CONTROLLER_TYPE* type = find_controller_type(slot.controller_type);
  std::snprintf(row.type_text, TEXT_BYTES, "%s", type != nullptr ? type->name : "");
  // The front end's screen sets its clip rectangle for the rows; the match's pages keep theirs.
  const uint32_t clip = full ? icon_clip_bits(CLIP_ROW) : 0;
  row.label = row_text(full, row.label_text, clip, "controller_config_label_icon", device, LABEL_X, row.y, 0);
  row.type = row_text(full, row.type_text, clip, "controller_config_type_icon", device, TYPE_X, row.y, 0);
  const char* change = string_text(CHANGE);
  // With a single button in the in-game row it stands at x 390; the front end has it at 320 to
  // leave room for the second at 402.
  row.change[0] = row_text(full, change, ICON_SELECTABLE | clip, "controller_config_change_keys_icon", device,
                           full ? KEYS_CHANGE_X : IN_GAME_CHANGE_X, row.y, 2);
  set_icon_callback(row.change[0], ICON_ACTIVATED, change_button_config);
  if (full) {
    row.change[1] = row_text(full, change, ICON_SELECTABLE | clip, "controller_config_change_plays_icon", device,
                             PLAYS_CHANGE_X, row.y, 2);
    set_icon_callback(row.change[1], ICON_ACTIVATED, change_set_play_config);
  }
  // Each row gets its own copy of the check box, so its flags, device and frame can differ from
  // the other row's.
  row.tick = copy_icon(&icon_template(TEMPLATE_CHECK_BOX), "controller_config_ai_assist_icon");
  row.tick->flags |= ICON_SELECTABLE | clip;
  row.tick->spare = device;
  set_icon_callback(row.tick, ICON_ACTIVATED, toggle_ai_assist);
  add_icon(row.tick, scale_x(TICK_X), scale_y(row.y + TICK_DY), 2);
  show_tick(row.tick, device);
  // Counted last: until here the row is outside what trace_rows and controller_config_view read.
  ++state.row_count;
}

// Goes through both row slots, whatever row_count says, so free_live_icon also receives null for
// icons that were not made. The counters are left alone; reset_controller_rows zeroes them.
void remove_controller_rows() {
  for (ROW& row : state.rows) {
    free_live_icon(row.label);
    free_live_icon(row.type);
    free_live_icon(row.change[0]);
    free_live_icon(row.change[1]);
    free_live_icon(row.tick);
  }
}

// The hook stays in force until it is set again or controller_config_screen_reset clears it;
// opening the front end's screen does not touch it.
void set_in_game_change_hook(CHANGE_BUTTON_HOOK hook) { state.in_game_change = hook; }

void change_button_config(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t device = icon->spare;
  if (device < 0 || device >= DEVICE_SLOT_COUNT) return;
  // The device is selected before control passes on, as both the hook and the key screen come
  // after this choice.
  select_key_config_device(settings_edit.devices[device].controller_type, device);
  trace_front_end("controller_config change keys device %d", static_cast<int>(device));
  if (state.in_game_change != nullptr) {
    state.in_game_change(device);
  } else {
    menu_result = RESULT_KEY_CONFIG;
  }
}

// Set plays belong to teams and not to a device, so the row's icon is not looked at.
void change_set_play_config(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  select_first_dtc_team();
  menu_result = RESULT_SET_PLAY_CONFIG;
}

void toggle_ai_assist(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t device = icon->spare;
  if (device < 0 || device >= DEVICE_SLOT_COUNT) return;
  DEVICE_SLOT& slot = settings_edit.devices[device];
  // Any non-zero value counts as on and goes to 0; 0 goes to 1. The change is made in
  // settings_edit alone.
  slot.ai_assist = slot.ai_assist != 0 ? 0 : 1;
  show_tick(icon, device);
  trace_front_end("controller_config ai assist device %d %d", static_cast<int>(device), static_cast<int>(slot.ai_assist));
}

// The texts and icons in the view point into the live state, so they hold until the rows are
// removed or built again.
CONTROLLER_CONFIG_VIEW controller_config_view() {
  CONTROLLER_CONFIG_VIEW view;
  view.rows = state.row_count;
  for (int32_t r = 0; r < state.row_count; ++r) {
    const ROW& row = state.rows[r];
    CONTROLLER_ROW_VIEW& v = view.row[r];
    v.device = row.device;
    v.y = row.y;
    v.label = row.label_text;
    v.type = row.type_text;
    v.changes = (row.change[0] != nullptr ? 1 : 0) + (row.change[1] != nullptr ? 1 : 0);
    v.change_icons[0] = row.change[0];
    v.change_icons[1] = row.change[1];
    v.tick = row.tick;
    // Slot 0 can speak for the whole tick because show_tick gives all slots one frame.
    v.tick_frame = row.tick != nullptr ? row.tick->slots[0].frame : 0;
  }
  return view;
}

// The icons are freed first; the counters and the hook follow, leaving the state ready for either
// kind of page.
void controller_config_screen_reset() {
  remove_controller_rows();
  reset_controller_rows();
  state.in_game_change = nullptr;
}
