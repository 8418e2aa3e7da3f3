/*
 * Runs the squad list of the match and front-end screens: player names, a position diagram, the
 * kicker's selector, rating bars and rule messages. One static record holds the state;
 * build_team_squad_list fills it and free_team_squad_list empties it, and without a built list
 * clicks and kicker moves do nothing. Presses and drops are turned into slot numbers. The swap
 * button and a finished drag both reach squad_drop_slots, which asks the substitution rules,
 * changes the squad and has the names rebuilt. team_squad_list_frame must run every frame to step
 * the bars, move the drag and time out messages.
 */
#include "front_end/squad_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_drag.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu/substitutions_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/input_seam.h"
#include "front_end/rating_bars.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "menu/font_text.h"
#include "menu/menu_controls.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TEXT_BYTES = 256;
constexpr int32_t NAME_BYTES = 64;
// Slots 0 to 14 are the players on the field, and there the slot number doubles as the position
// number given to position_name. The bench is 15 to 21; from 22 on come the front end's unselected
// players.
constexpr int32_t FIELD_SLOTS = FIRST_REPLACEMENT_SLOT;
constexpr int32_t LAST_KICKER_SLOT = FIELD_SLOTS - 1;
constexpr int32_t NORMAL_POSITION_TEXT = 137;
constexpr int32_t DESIGNATED_KICKER_TEXT = 136;
// The lists' rows line up with the kicker's marker, 17 pixels apart from y 95.
constexpr int32_t FIRST_ROW_Y = 95, ROW_STEP = 17;
constexpr int32_t FIELD_LIST_X = 45, BENCH_LIST_X = 200;
constexpr int32_t MESSAGE_X = 230, MESSAGE_Y[2] = {240, 265};
constexpr int32_t PLAYER_TEXT_X = 490, PLAYER_TEXT_Y = 210, PLAYER_TEXT_RIGHT = 635;
constexpr int32_t POSITION_TEXT_X = 524, POSITION_TEXT_Y = 61;
constexpr int32_t KICKER_GROUP = 6, SWAP_GROUP = 4;
// The statistic headings of the forwards (the first 7) or of the backs: the block's own heading
// centred on (464, 317), the others from y 332 in steps of 20 with their left edge at x 412.
constexpr int32_t STAT_HEADINGS = 7;
constexpr int32_t HEADING_X = 464, HEADING_Y = 317, STAT_LEFT = 412, STAT_Y = 332, STAT_STEP = 20;
constexpr const char* CLASS_WORDS[] = {"forward", "scrum_half", "back"};
constexpr int32_t DIAGRAM_X = 430, DIAGRAM_Y = 65, DIAGRAM_GROUP = 3;
constexpr const auto& POSITION_DIAGRAM = SQUAD_POSITION_DIAGRAM;

// What one built list owns and remembers. Assigning a fresh SQUAD_LIST empties the fields but
// frees nothing, so the icons and the control list have to be freed before that.
struct SQUAD_LIST {
  bool built = false;
  int32_t form = SQUAD_FORM_IN_GAME;
  int32_t team_id = -1;
  int32_t side = -1;
  int32_t injured = NO_SQUAD_SLOT;
  int32_t current = 0;
  // An empty entry is NO_SQUAD_SLOT. With an injury the first entry starts as the injured slot, so
  // one click on a replacement completes the pair for the swap button.
  int32_t selections[2] = {NO_SQUAD_SLOT, NO_SQUAD_SLOT};
  int32_t item_count = 0;
  // Indexed by slot, not by screen row: a player scrolled out of the window has no icon here, so
  // users of the array test the pointer first.
  MENU_ICON* items[SQUAD_LIST_SLOTS] = {};
  MENU_ICON* positions[MATCHDAY_SQUAD_SLOTS] = {};
  MENU_ICON* stat_icons[STAT_HEADINGS] = {};
  char item_texts[SQUAD_LIST_SLOTS][NAME_BYTES] = {};
  // The front end's unselected players: the first row shown and the scroll arrows.
  int32_t scroll = 0;
  MENU_ICON* scroll_arrows[2] = {};
  MENU_ICON* switch_arrow = nullptr;
  MENU_ICON* drag = nullptr;
  char drag_text[NAME_BYTES] = {};
  // Kept apart because the drag icon is neither a list item nor a diagram icon, so item_slot could
  // not tell where the drag began.
  int32_t drag_slot = NO_SQUAD_SLOT;
  MENU_ICON* logo = nullptr;
  MENU_ICON* name = nullptr;
  MENU_ICON* player = nullptr;
  MENU_ICON* position = nullptr;
  char player_text[TEXT_BYTES] = {};
  char position_text[NAME_BYTES] = {};
  MENU_ICON* swap = nullptr;
  MENU_ICON* kicker_instruction = nullptr;
  char kicker_text[NAME_BYTES] = {};
  MENU_ICON* kicker_marker = nullptr;
  MENU_ICON* kicker_select = nullptr;
  MENU_ICON* kicker_arrows[2] = {};
  MENU_ICON* message[2] = {};
  char message_texts[2][TEXT_BYTES] = {};
  // -1 while no message stands; 0 and above are message numbers, hence the tests against 0.
  int32_t message_type = -1;
  float message_time = 0.0f;
  CONTROL_LIST* controls = nullptr;
  // target takes the current slot's ratings at once; shown is the record the sliders are bound to,
  // and it is stepped towards target frame by frame.
  PLAYER_STATS target;
  PLAYER_STATS shown;
} list;

// Held outside the record so that a team chosen for the next build survives free_team_squad_list.
int32_t pending_team = -1, pending_side = -1;

const TEXT_STYLE& list_style() { return list.form == SQUAD_FORM_IN_GAME ? IN_GAME_TEXT_STYLE : FRONT_END_TEXT_STYLE; }

bool in_matchday(int32_t slot) { return slot >= 0 && slot < MATCHDAY_SQUAD_SLOTS; }
bool in_list(int32_t slot) { return slot >= 0 && slot < list.item_count && slot < SQUAD_LIST_SLOTS; }
bool unselected(int32_t slot) { return slot >= MATCHDAY_SQUAD_SLOTS; }
// The rows of unselected players shown at once, below the bench.
constexpr int32_t UNSELECTED_ROWS = 8, UNSELECTED_TOP = 230, SCROLL_X = 360, SCROLL_GROUP = 7, SWITCH_GROUP = 5;
// With a scroll of 2 the window holds slots 24 (24 - 22 - 2 = 0) to 31 (31 - 22 - 2 = 7). Field
// and bench slots pass whatever the scroll.
bool row_shown(int32_t slot) { return !unselected(slot) || (slot - MATCHDAY_SQUAD_SLOTS - list.scroll >= 0 && slot - MATCHDAY_SQUAD_SLOTS - list.scroll < UNSELECTED_ROWS); }

const char* class_word(int32_t player_class) {
  return player_class >= CLASS_FORWARD && player_class <= CLASS_BACK ? CLASS_WORDS[player_class] : "none";
}

// Takes unscaled coordinates, the units of the layout constants, and scales them here. The style
// follows the list's form, which must therefore be set before the first call.
MENU_ICON* add_text_icon(char* text, uint32_t flags, int32_t x, int32_t y, int32_t group, const char* label) {
  MENU_ICON* icon = new_text_icon(list_style(), text, flags, label);
  add_icon(icon, scale_x(x), scale_y(y), group);
  return icon;
}

// A null pressed sets no callback, which is how the logo, the team name and the kicker's markers
// are added as plain pictures.
MENU_ICON* add_copy(const MENU_ICON* source, int32_t x, int32_t y, int32_t group, const char* label, ICON_CALLBACK pressed) {
  MENU_ICON* icon = copy_icon(source, label);
  if (pressed != nullptr) set_icon_callback(icon, ICON_ACTIVATED, pressed);
  add_icon(icon, scale_x(x), scale_y(y), group);
  return icon;
}

MENU_ICON* add_picture(ICON_TEMPLATE_ID id, int32_t x, int32_t y, int32_t group, const char* label, ICON_CALLBACK pressed) {
  return add_copy(&icon_template(id), x, y, group, label, pressed);
}

// Also used after a text buffer was rewritten, since the new text has another width and would no
// longer be centred.
void centre_text(MENU_ICON* icon, int32_t x, int32_t y) {
  if (icon == nullptr) return;
  icon->y = static_cast<int16_t>(scale_y(y));
  center_text_icon_at(icon, scale_x(x));
}

int32_t item_x(int32_t slot) { return slot < FIELD_SLOTS ? FIELD_LIST_X : BENCH_LIST_X; }
// Slot 17 is the third bench row: 95 + 17 * 2 = 129. Slot 25 with a scroll of 2 is the second row
// of the window: 230 + 17 * 1 = 247.
int32_t row_y(int32_t slot) {
  if (unselected(slot)) return UNSELECTED_TOP + ROW_STEP * (slot - MATCHDAY_SQUAD_SLOTS - list.scroll);
  return FIRST_ROW_Y + ROW_STEP * (slot < FIELD_SLOTS ? slot : slot - FIELD_SLOTS);
}

// The slot of a list item or a position icon of the diagram; 47 for any other icon.
int32_t item_slot(const MENU_ICON* icon) {
  // The null test matters because rows out of the window are null entries, which a null icon would
  // otherwise match.
  for (int32_t s = 0; s < SQUAD_LIST_SLOTS; ++s) {
    if (icon == nullptr) break;
    if ((s < list.item_count && list.items[s] == icon) || (in_matchday(s) && list.positions[s] == icon)) return s;
  }
  return NO_SQUAD_SLOT;
}

// Which items a person may pick: in the front end every player of a matchday position; in game with no injury the
// players on the field and the replacements not yet used, with an injury the injured player and
// the unused replacements.
bool item_selectable(int32_t slot) {
  if (list.form != SQUAD_FORM_IN_GAME) return squad_player_position(list.team_id, slot) < MATCHDAY_SQUAD_SLOTS;
  // Field players are not tested for the mark, only replacements. With slot 4 injured, slots 4 and
  // an unmarked 17 can be picked, while 9 and a marked 18 cannot.
  const bool used = slot >= FIELD_SLOTS && squad_player_marked(list.team_id, slot);
  if (list.injured == NO_SQUAD_SLOT) return !used;
  return slot == list.injured || (slot >= FIELD_SLOTS && !used);
}

bool item_selected(int32_t slot) {
  return slot == list.injured || slot == list.selections[0] || slot == list.selections[1];
}

// A selected item keeps its lit font whatever its state; a disabled one shows the disabled font.
void style_item(MENU_ICON* icon, int32_t slot) {
  const TEXT_STYLE& style = list_style();
  const bool selectable = item_selectable(slot);
  for (int32_t s = 0; s < ICON_STATES; ++s) {
    const int32_t font = item_selected(slot) ? style.fonts[ICON_ACTIVATED] : selectable ? style.fonts[s] : style.fonts[ICON_DISABLED];
    icon->slots[s].font = front_end_font(font);
  }
  // A selectable item keeps the state it is in. The other case forces the disabled state, so that
  // an item which may not be picked is not left focused or activated.
  if (selectable) {
    icon->flags |= ICON_SELECTABLE;
  } else {
    icon->flags &= ~ICON_SELECTABLE;
    icon->state = ICON_DISABLED;
  }
}

// Enough after a click, which changes fonts but no names or places. The icons stay the same ones,
// so the pressed item can still give the drag its starting point.
void restyle_items() {
  for (int32_t s = 0; s < list.item_count; ++s) {
    if (list.items[s] != nullptr) style_item(list.items[s], s);
  }
}

// The current slot's position icon shows its highlighted picture in every state.
void mark_squad_position_icons() {
  for (int32_t s = 0; s < MATCHDAY_SQUAD_SLOTS; ++s) {
    MENU_ICON* icon = list.positions[s];
    if (icon == nullptr) continue;
    // The frames come from the template on each call, which also takes the highlight off the slot
    // that was current before.
    const MENU_ICON& plain = icon_template(TEMPLATE_POSITION_MARKER);
    for (int32_t state = 0; state < ICON_STATES; ++state) {
      icon->slots[state].frames = plain.slots[s == list.current ? ICON_FOCUSED : state].frames;
    }
  }
}

void remove_position_stat_icons() {
  for (MENU_ICON*& icon : list.stat_icons) free_live_icon(icon);
}

// Measured on the first idle frame. Without a picture the width is 0, which puts the heading's
// centre on the left edge itself.
int32_t picture_width(const MENU_ICON* icon) {
  const void* frame = icon->slots[ICON_IDLE].frames != nullptr ? icon->slots[ICON_IDLE].frames[0] : nullptr;
  return frame != nullptr ? sprite_frame_width(frame) : 0;
}

// The backs' templates follow the forwards' seven, so their first is 7 further on. For i = 3 the
// heading is at y 332 + 20 * 2 = 372, and a picture 60 wide is centred at 412 + 30 = 442 to bring
// its left edge to 412.
void add_position_stat_icons(bool forwards) {
  remove_position_stat_icons();
  const int32_t first = TEMPLATE_PLAYER_STAT_FIRST + (forwards ? 0 : STAT_HEADINGS);
  for (int32_t i = 0; i < STAT_HEADINGS; ++i) {
    MENU_ICON* icon = copy_icon(&icon_template(static_cast<ICON_TEMPLATE_ID>(first + i)), "team_from_squad_position_stats_icons");
    const int32_t x = i == 0 ? HEADING_X : STAT_LEFT + picture_width(icon) / 2;
    add_icon(icon, scale_x(x), scale_y(i == 0 ? HEADING_Y : STAT_Y + STAT_STEP * (i - 1)), 0);
    list.stat_icons[i] = icon;
  }
}

// Makes a slot the current one without touching the focus or the selections: the diagram's
// highlight, both text lines, the bars' target and the headings follow it. A slot out of range is
// ignored and the previous one stays current.
void show_current_slot(int32_t slot) {
  if (slot < 0 || slot >= SQUAD_LIST_SLOTS) return;
  list.current = slot;
  mark_squad_position_icons();
  const int32_t position = squad_player_position(list.team_id, slot);
  const char* name = squad_player_name(list.team_id, slot);
  const char* normal = string_text(NORMAL_POSITION_TEXT);
  // position_name is asked for numbers 0 to 29 only; for any other the line ends after the colon.
  const char* position_text = position >= 0 && position < 30 ? position_name(position) : nullptr;
  std::snprintf(list.player_text, TEXT_BYTES, "%s - %s : %s", name != nullptr ? name : "", normal != nullptr ? normal : "",
                position_text != nullptr ? position_text : "");
  if (list.player != nullptr) {
    centre_text(list.player, PLAYER_TEXT_X, PLAYER_TEXT_Y);
    const int32_t right = scale_x(PLAYER_TEXT_RIGHT);
    // A long line centred on x 490 can run past x 635 and is moved left by the excess. At a scale
    // of 1, a right edge of 650 moves it by 15; the box is then computed again to match the new x.
    if (list.player->box_right > right) {
      list.player->x = static_cast<int16_t>(list.player->x - (list.player->box_right - right));
      compute_icon_box(list.player);
    }
  }
  // This names the position of the slot, whoever stands in it, while the line above gives the
  // player's own. A bench slot has no position and shows a blank.
  const char* slot_name = slot < FIELD_SLOTS ? position_name(slot) : nullptr;
  std::snprintf(list.position_text, NAME_BYTES, "%s", slot_name != nullptr ? slot_name : " ");
  centre_text(list.position, POSITION_TEXT_X, POSITION_TEXT_Y);
  // The bars show the forwards' ratings of a forward, the backs' of anyone else.
  build_player_stat_bars(list.target, list.team_id, slot);
  list.target.mode = squad_slot_class(list.team_id, slot) == CLASS_FORWARD ? 1 : 0;
  // The mode is copied at once instead of waiting for the bars' steps, so that bars and headings
  // change between forwards and backs together.
  list.shown.mode = list.target.mode;
  add_position_stat_icons(list.target.mode == 1);
}

void item_focused(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*);
void item_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*);

// A position icon per slot; a locked list has no bench to offer.
void add_position_icons() {
  for (int32_t s = 0; s < MATCHDAY_SQUAD_SLOTS; ++s) {
    MENU_ICON* icon = copy_icon(&icon_template(TEMPLATE_POSITION_MARKER), "team_from_squad_position_icon");
    // Carries the slot to the callbacks, which are handed the icon but no slot number.
    icon->spare = s;
    set_icon_callback(icon, ICON_FOCUSED, item_focused);
    set_icon_callback(icon, ICON_ACTIVATED, item_pressed);
    add_icon(icon, scale_x(DIAGRAM_X + POSITION_DIAGRAM[s][0]), scale_y(DIAGRAM_Y + POSITION_DIAGRAM[s][1]), DIAGRAM_GROUP);
    list.positions[s] = icon;
  }
}

// The position icons follow the items: a slot that may not be picked may not be dragged either.
void style_position_icons() {
  // Needs both the diagram's icons and item_count, so the icons are added before the first
  // build_player_lists, which calls this last. In a locked list of 15, slots 15 to 21 fail the
  // count test and are disabled.
  for (int32_t s = 0; s < MATCHDAY_SQUAD_SLOTS; ++s) {
    MENU_ICON* icon = list.positions[s];
    if (icon == nullptr) continue;
    if (s < list.item_count && item_selectable(s)) {
      icon->flags |= ICON_SELECTABLE;
    } else {
      icon->flags &= ~ICON_SELECTABLE;
      icon->state = ICON_DISABLED;
    }
  }
}

// The items of the matchday slots: 22, or the 15 on the field while no exchange is allowed; in the
// front end the whole squad, the unselected players a scrolled window of rows below the bench.
void build_player_lists() {
  // The whole array is freed, not just the first item_count entries, because the new count can be
  // smaller: going from 22 to a locked 15 would otherwise leave seven bench names standing.
  for (MENU_ICON*& item : list.items) free_live_icon(item);
  const bool locked = list.form == SQUAD_FORM_IN_GAME && igm_substitution_locked();
  list.item_count = locked ? FIELD_SLOTS : MATCHDAY_SQUAD_SLOTS;
  if (list.form == SQUAD_FORM_FRONT_END) list.item_count = std::clamp(squad_player_count(list.team_id), 0, SQUAD_LIST_SLOTS);
  // A squad of 35 can scroll by 35 - 22 - 8 = 5 rows; with 30 players or fewer the limit is 0.
  // Clamping here lets callers change the scroll freely before a rebuild.
  const int32_t most_scroll = std::max(0, list.item_count - MATCHDAY_SQUAD_SLOTS - UNSELECTED_ROWS);
  list.scroll = std::clamp(list.scroll, 0, most_scroll);
  for (int32_t slot = 0; slot < list.item_count; ++slot) {
    if (!row_shown(slot)) continue;
    const char* name = squad_player_name(list.team_id, slot);
    std::snprintf(list.item_texts[slot], NAME_BYTES, "%s", name != nullptr ? name : " ");
    char label[64];
    std::snprintf(label, sizeof label, "team_squad_list_item[%d]", static_cast<int>(slot));
    // The text is placed 7 above the row's line, so slot 3 goes to 95 + 51 - 7 = 139.
    MENU_ICON* item = add_text_icon(list.item_texts[slot], ICON_SELECTABLE, item_x(slot), row_y(slot) - 7, 1, label);
    item->spare = slot;
    set_icon_callback(item, ICON_FOCUSED, item_focused);
    set_icon_callback(item, ICON_ACTIVATED, item_pressed);
    style_item(item, slot);
    list.items[slot] = item;
  }
  style_position_icons();
}

void trace_items() {
  for (int32_t slot = 0; slot < list.item_count; ++slot) {
    const MENU_ICON* item = list.items[slot];
    if (item == nullptr) continue;
    trace_front_end("squad item %d %s box %d %d %d %d%s", static_cast<int>(slot),
                    class_word(squad_slot_class(list.team_id, slot)), item->box_left, item->box_top, item->box_right,
                    item->box_bottom, item_selectable(slot) ? "" : " disabled");
  }
}

// Reads the kicker back from the squad: slot 4 puts the marker at y 95 + 17 * 4 = 163. The marker
// is left alone when there is no selector, as in a list built for an injury, or when the kicker is
// outside slots 0 to 14.
void place_kicker_marker() {
  const int32_t k = squad_get_kicker(list.team_id);
  if (list.kicker_select == nullptr || k < 0 || k > LAST_KICKER_SLOT) return;
  list.kicker_select->x = static_cast<int16_t>(scale_x(27));
  list.kicker_select->y = static_cast<int16_t>(scale_y(FIRST_ROW_Y + ROW_STEP * k));
  compute_icon_box(list.kicker_select);
}

void kicker_up_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { squad_kicker_up(); }
void kicker_down_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { squad_kicker_down(); }
void swap_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { squad_swap_selected(); }

// The instruction and its marker sit 30 lower in game than in the front end. The selecting marker
// is first added at the top row, and the last call then moves it to the kicker's row.
void add_kicker_selector() {
  const bool in_game = list.form == SQUAD_FORM_IN_GAME;
  const char* text = string_text(DESIGNATED_KICKER_TEXT);
  std::snprintf(list.kicker_text, NAME_BYTES, "%s", text != nullptr ? text : "");
  list.kicker_instruction = add_text_icon(list.kicker_text, 0, 65, in_game ? 390 : 360, 0, "icon_team_kicker_instruction");
  list.kicker_marker =
      add_picture(TEMPLATE_KICKER_INSTRUCTION_MARKER, 50, in_game ? 395 : 365, 0, "icon_team_kicker_template", nullptr);
  list.kicker_select = add_picture(TEMPLATE_KICKER_SELECT, 27, FIRST_ROW_Y, 0, "icon_team_kicker_select", nullptr);
  list.kicker_arrows[0] = add_picture(TEMPLATE_KICKER_UP, 27, 77, KICKER_GROUP, "icon_team_kicker_up_arrow", kicker_up_pressed);
  list.kicker_arrows[1] =
      add_picture(TEMPLATE_KICKER_DOWN, 27, 350, KICKER_GROUP, "icon_team_kicker_down_arrow", kicker_down_pressed);
  place_kicker_marker();
}

// Resetting the type also stops the timing in team_squad_list_frame and makes the view leave the
// message's texts out.
void free_message_icons() {
  for (MENU_ICON*& icon : list.message) free_live_icon(icon);
  list.message_type = -1;
}

// The squad is changed first because place_kicker_marker takes the slot from there.
void set_kicker(int32_t k) {
  squad_set_kicker(list.team_id, k);
  place_kicker_marker();
  trace_front_end("squad kicker %d", static_cast<int>(k));
}

// Both selections are cleared before the rebuild, since the item fonts depend on them. The slots
// keep their numbers while the players change, so show_current_slot describes whoever now stands
// in the dragged slot.
void after_exchange(int32_t dragged, int32_t target) {
  list.selections[0] = list.selections[1] = NO_SQUAD_SLOT;
  build_player_lists();
  trace_items();
  show_current_slot(dragged);
  // The target may lie outside a shortened list, be scrolled out of the window or have become a
  // used replacement; the focus is then not moved to it.
  if (in_list(target) && list.items[target] != nullptr &&
      (list.items[target]->flags & ICON_SELECTABLE) != 0) {
    focus_icon(list.items[target]);
  }
}

// A drag of the slot's player's name from where it was pressed.
void start_name_drag(int32_t slot, const MENU_ICON* from) {
  if (from == nullptr || list.drag == nullptr) return;
  // The name is taken from the list's text even when a diagram icon was pressed, since that icon
  // has no name of its own.
  std::snprintf(list.drag_text, NAME_BYTES, "%s", list.item_texts[slot]);
  list.drag->x = from->x;
  list.drag->y = from->y;
  compute_icon_box(list.drag);
  list.drag_slot = slot;
  start_icon_drag(list.drag, squad_drop);
}

void item_focused(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  // Moving over the names changes nothing unless something is being dragged. During a drag the
  // focused icon becomes the drop target and its slot the current one.
  if (!is_icon_dragging()) return;
  set_icon_drop_target(icon);
  show_current_slot(icon->spare);
}

void item_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  if (icon == list.positions[icon->spare]) {
    squad_position_click(icon->spare);
  } else {
    squad_item_click(icon->spare);
  }
}

// build_player_lists does the limiting: with a limit of 5, a step down from 5 gives 6, is brought
// back to 5 and is not traced. The arrows are not part of that rebuild, so the pressed one stays.
void scroll_unselected(int32_t step) {
  const int32_t before = list.scroll;
  list.scroll += step;
  build_player_lists();
  if (list.scroll != before) trace_front_end("squad unselected from %d", static_cast<int>(list.scroll));
}

void scroll_up_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { scroll_unselected(-1); }
void scroll_down_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { scroll_unselected(1); }
void switch_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { switch_squad_team(); }

// The front end's own parts: the unselected players' scroll arrows and, with both teams of the
// match played by people, the arrow to the other team's squad (pointing to its side).
void add_front_end_parts() {
  // Beyond 30 players the window of eight rows no longer holds all the unselected ones. The arrows
  // stand at its first and last rows, y 230 and 230 + 17 * 7 = 349.
  if (list.item_count > MATCHDAY_SQUAD_SLOTS + UNSELECTED_ROWS) {
    list.scroll_arrows[0] = add_picture(TEMPLATE_KICKER_UP, SCROLL_X, UNSELECTED_TOP, SCROLL_GROUP,
                                        "team_squad_unselected_up_arrow", scroll_up_pressed);
    list.scroll_arrows[1] = add_picture(TEMPLATE_KICKER_DOWN, SCROLL_X, UNSELECTED_TOP + ROW_STEP * (UNSELECTED_ROWS - 1),
                                        SCROLL_GROUP, "team_squad_unselected_down_arrow", scroll_down_pressed);
  }
  const bool both_human = game_state.options.home_human == 1 && game_state.options.away_human == 1;
  const int32_t other = other_match_team(list.team_id);
  // No switching while an injury has to be dealt with, with only one human side, or when the shown
  // team is not in the current match.
  if (list.injured != NO_SQUAD_SLOT || !both_human || other < 0) return;
  const bool to_away = list.team_id == game_state.current_match.home_team();
  list.switch_arrow = add_picture(to_away ? TEMPLATE_ARROW_RIGHT : TEMPLATE_ARROW_LEFT, 381, 195, SWITCH_GROUP,
                                  "team_squad_switch_arrow", switch_pressed);
}

}  // namespace

// Gives -1 for a team that is on neither side of the current match, which add_front_end_parts
// takes as nothing to switch to.
int32_t other_match_team(int32_t team) {
  MATCH_RECORD& current = game_state.current_match;
  if (team == current.home_team()) return current.away_team();
  if (team == current.away_team()) return current.home_team();
  return -1;
}

int32_t squad_list_team() { return list.built ? list.team_id : pending_team; }

// Takes effect at the next build and leaves a standing list as it is. The second argument is
// ignored.
void set_team_squad_list_team(int32_t team_id, int32_t, int32_t side) {
  pending_team = team_id;
  pending_side = side;
}

// Replaces any standing list. The order matters: show_current_slot fills texts and highlights
// icons that must already exist, the bars need the control list and a filled record, and the front
// end's arrows depend on the item count from build_player_lists.
MENU_ICON* build_team_squad_list(int32_t form, int32_t team_id, int32_t injured_slot, int32_t side) {
  free_team_squad_list();
  list = SQUAD_LIST();
  list.form = form == SQUAD_FORM_FRONT_END ? SQUAD_FORM_FRONT_END : SQUAD_FORM_IN_GAME;
  list.team_id = pending_team;
  list.side = pending_side;
  // The team set beforehand wins over the arguments, except when an injured slot is given or no
  // team was set.
  if (injured_slot != NO_SQUAD_SLOT || list.team_id < 0) {
    list.team_id = team_id;
    list.side = side;
  }
  // Only a field slot counts as injured. A slot of 16 still makes the arguments choose the team
  // above, but the list is then built as one without an injury.
  list.injured = in_matchday(injured_slot) && injured_slot < FIELD_SLOTS ? injured_slot : NO_SQUAD_SLOT;
  if (list.injured != NO_SQUAD_SLOT) list.selections[0] = list.injured;
  list.built = true;

  list.drag = new_text_icon(list_style(), list.drag_text, 0, "drag_and_drop_icon");
  if (const MENU_ICON* logo = team_cropped_logo_icon(game_state.game_mode, list.team_id); logo != nullptr) {
    list.logo = add_copy(logo, 380, 115, 0, "team_from_squad_select_logo_icon", nullptr);
    list.logo->flags &= ~ICON_SELECTABLE;
  }
  if (const MENU_ICON* name = team_name_icon(list.team_id); name != nullptr) {
    list.name = add_copy(name, 380, 165, 0, "team_from_squad_select_name_icon", nullptr);
    list.name->flags &= ~ICON_SELECTABLE;
  }
  list.player = add_text_icon(list.player_text, 0, PLAYER_TEXT_X, PLAYER_TEXT_Y, 0, "team_from_squad_player_name_icon");
  list.position = add_text_icon(list.position_text, 0, POSITION_TEXT_X, POSITION_TEXT_Y, 0, "team_from_squad_position_name_icon");
  add_position_icons();
  list.swap = add_picture(TEMPLATE_SQUAD_SWAP, 80, list.form == SQUAD_FORM_IN_GAME ? 362 : 392, SWAP_GROUP,
                          "team_squad_swap_button", swap_pressed);
  if (list.injured == NO_SQUAD_SLOT) add_kicker_selector();
  new_control_list(&list.controls);
  show_current_slot(list.injured != NO_SQUAD_SLOT ? list.injured : 0);
  // The bars start at the first player's values; from then on shown follows target in steps. The
  // panel is built over this record, so it has to stay in place while the panel stands.
  list.shown = list.target;
  build_rating_bars_panel(list.controls, list.shown, list_style(), RATING_BARS_LAYOUT{});
  build_player_lists();
  trace_items();
  if (list.form == SQUAD_FORM_FRONT_END) add_front_end_parts();
  MENU_ICON* focus = list.items[list.current];
  if (focus != nullptr && (focus->flags & ICON_SELECTABLE) != 0) focus_icon(focus);
  // The caller gets the injured player's item in game, and null when there is no injury or in the
  // front end.
  return list.form == SQUAD_FORM_IN_GAME && list.injured != NO_SQUAD_SLOT ? list.items[list.injured] : nullptr;
}

void free_team_squad_list() {
  if (!list.built) return;
  // The drag is ended before its icon is freed below.
  end_icon_drag();
  free_message_icons();
  for (MENU_ICON*& item : list.items) free_live_icon(item);
  for (MENU_ICON*& icon : list.positions) free_live_icon(icon);
  remove_position_stat_icons();
  for (MENU_ICON** icon : {&list.drag, &list.logo, &list.name, &list.player, &list.position, &list.swap,
                           &list.kicker_instruction, &list.kicker_marker, &list.kicker_select, &list.kicker_arrows[0],
                           &list.kicker_arrows[1], &list.scroll_arrows[0], &list.scroll_arrows[1], &list.switch_arrow}) {
    free_live_icon(*icon);
  }
  // The same default layout was used to build the panel, so the type released is the one that was
  // taken. This release also frees the panel.
  rating_bar_release(RATING_BARS_LAYOUT{}.bar_type);
  if (list.controls != nullptr) free_control_list(&list.controls);
  list = SQUAD_LIST();
}

bool is_team_squad_list_built() { return list.built; }

void team_squad_list_frame() {
  if (!list.built) return;
  input_services().poll_input_devices();
  // Stepped before the control list is updated, so that the sliders see this frame's values.
  step_player_stat_bars(list.target, list.shown);
  update_control_list(list.controls);
  if (busy_icon_shown == 0) show_busy_icon();
  if (is_icon_dragging()) update_icon_drag();
  if (list.message_type >= 0 && match_screen_clock - list.message_time >= SUBSTITUTION_MESSAGE_SECONDS) {
    hide_illegal_substitution_message();
  }
}

// A click toggles the slot. From an empty pair, clicks on 3, 17 and 5 give {3, -}, {3, 17} and {3,
// 5}: a third choice replaces the second. Clicking 3 again leaves {-, 5}, and the next choice
// fills the first place. The injured slot cannot be deselected.
void squad_item_click(int32_t slot) {
  if (!list.built || !in_list(slot)) return;
  show_current_slot(slot);
  if (slot != list.injured) {
    if (slot == list.selections[0]) {
      list.selections[0] = NO_SQUAD_SLOT;
    } else if (slot == list.selections[1]) {
      list.selections[1] = NO_SQUAD_SLOT;
    } else if (list.selections[0] == NO_SQUAD_SLOT) {
      list.selections[0] = slot;
    } else {
      list.selections[1] = slot;
    }
    restyle_items();
  }
  // Each click also begins a drag, so pressing a name can end as a selection or as a drop on
  // another slot.
  start_name_drag(slot, list.items[slot]);
}

// Unlike a click on a name this leaves the selections alone. In a locked list a bench slot such as
// 17 is beyond item_count and does nothing.
void squad_position_click(int32_t slot) {
  if (!list.built || !in_matchday(slot) || slot >= list.item_count) return;
  show_current_slot(slot);
  start_name_drag(slot, list.positions[slot]);
}

void squad_drop(MENU_ICON*) {
  MENU_ICON* target = get_icon_drop_target();
  const int32_t dragged = list.drag_slot;
  // The drop target is the icon focused last and may have been left since, so the pointer must
  // still be inside it. The icon is turned into a slot here because an accepted drop frees the
  // list's items.
  const int32_t slot = target != nullptr && is_pointer_inside_icon(target) ? item_slot(target) : NO_SQUAD_SLOT;
  end_icon_drag();
  if (slot == NO_SQUAD_SLOT) {
    trace_front_end("squad drop %d onto nothing", static_cast<int>(dragged));
    return;
  }
  squad_drop_slots(dragged, slot);
}

void squad_drop_slots(int32_t dragged, int32_t target) {
  if (!list.built) return;
  // Three outcomes: MOVE_IGNORED does nothing, 0 and above is the number of the message to show,
  // and any other value lets the exchange go on.
  const int32_t result = substitution_rule_result(list.form, list.team_id, dragged, target);
  if (result == MOVE_IGNORED) {
    trace_front_end("squad drop %d onto %d: nothing", static_cast<int>(dragged), static_cast<int>(target));
    return;
  }
  if (result >= 0) {
    trace_front_end("squad drop %d onto %d: message %d", static_cast<int>(dragged), static_cast<int>(target),
                    static_cast<int>(result));
    show_illegal_substitution_message(result);
    return;
  }
  if (list.form == SQUAD_FORM_IN_GAME) {
    // A move the rules allow can still be refused here. The message is then shown and the list,
    // with its selections, stays as it was.
    if (!igm_try_substitution(list.team_id, dragged, target)) {
      trace_front_end("squad drop %d onto %d: message %d", static_cast<int>(dragged), static_cast<int>(target),
                      static_cast<int>(MESSAGE_BALL_NOT_DEAD));
      show_illegal_substitution_message(MESSAGE_BALL_NOT_DEAD);
      return;
    }
  } else {
    squad_swap_players(list.team_id, dragged, target);
  }
  const char* now_dragged = squad_player_name(list.team_id, dragged);
  const char* now_target = squad_player_name(list.team_id, target);
  trace_front_end("squad drop %d onto %d: accepted, %d %s, %d %s", static_cast<int>(dragged), static_cast<int>(target),
                  static_cast<int>(dragged), now_dragged != nullptr ? now_dragged : "", static_cast<int>(target),
                  now_target != nullptr ? now_target : "");
  after_exchange(dragged, target);
}

// The first selection plays the dragged slot and the second the target, so the same rules apply as
// to a drop. In game two replacements are turned away here without a message.
void squad_swap_selected() {
  const int32_t a = list.selections[0], b = list.selections[1];
  if (!list.built || a == NO_SQUAD_SLOT || b == NO_SQUAD_SLOT || a == b) return;
  if (list.form == SQUAD_FORM_IN_GAME && a >= FIELD_SLOTS && b >= FIELD_SLOTS) return;
  squad_drop_slots(a, b);
}

void squad_kicker_up() {
  if (!list.built) return;
  const int32_t k = squad_get_kicker(list.team_id);
  // Steps through the field slots and wraps: 5 gives 4, and 0 gives 14. A kicker outside 0 to 14
  // also starts at 14.
  set_kicker(k <= 0 || k > LAST_KICKER_SLOT ? LAST_KICKER_SLOT : k - 1);
}

void squad_kicker_down() {
  if (!list.built) return;
  const int32_t k = squad_get_kicker(list.team_id);
  // The mirror of the step up: 14 gives 0, and a kicker outside the field slots starts at 0.
  set_kicker(k < 0 || k >= LAST_KICKER_SLOT ? 0 : k + 1);
}

void show_illegal_substitution_message(int32_t message) {
  if (!list.built) return;
  // A new message replaces the one still standing, and its time starts afresh.
  free_message_icons();
  if (list.form == SQUAD_FORM_FRONT_END) {
    // The front end asks in its report box: the two lines joined by a blank.
    char joined[2 * TEXT_BYTES + 2];
    const char* first = string_text(substitution_message_string(message, 0));
    const char* second = string_text(substitution_message_string(message, 1));
    std::snprintf(joined, sizeof joined, "%s %s", first != nullptr ? first : "", second != nullptr ? second : "");
    for (int32_t line = 0; line < 2; ++line) {
      const char* text = line == 0 ? first : second;
      std::snprintf(list.message_texts[line], TEXT_BYTES, "%s", text != nullptr ? text : "");
    }
    list.message_type = message;
    list.message_time = match_screen_clock;
    trace_front_end("squad message: %s", joined);
    report_error(REPORT_DETAIL_OK, joined, menu_result_ok, menu_result_yes, menu_result_no);
    // The report box has run to its end and left its answer in menu_result; clearing it keeps that
    // answer from being taken as a choice made on the squad screen.
    menu_result = 0;
    return;
  }
  for (int32_t line = 0; line < 2; ++line) {
    const char* text = string_text(substitution_message_string(message, line));
    std::snprintf(list.message_texts[line], TEXT_BYTES, "%s", text != nullptr ? text : "");
    list.message[line] = add_text_icon(list.message_texts[line], 0, MESSAGE_X, MESSAGE_Y[line], 0,
                                       "illegal_substitution_message_icon");
    // The icon was added with its left edge in mind, so each line is centred on x 230 once its
    // text is known.
    centre_text(list.message[line], MESSAGE_X, MESSAGE_Y[line]);
  }
  list.message_type = message;
  list.message_time = match_screen_clock;
}

void hide_illegal_substitution_message() { free_message_icons(); }

SQUAD_LIST_VIEW squad_list_view() {
  SQUAD_LIST_VIEW view;
  view.built = list.built;
  if (!list.built) return view;
  view.form = list.form;
  view.team_id = list.team_id;
  view.side = list.side;
  view.injured_slot = list.injured;
  view.current_slot = list.current;
  view.selections[0] = list.selections[0];
  view.selections[1] = list.selections[1];
  view.item_count = list.item_count;
  for (int32_t s = 0; s < list.item_count; ++s) {
    SQUAD_ITEM_VIEW& item = view.items[s];
    item.slot = s;
    item.player_class = squad_slot_class(list.team_id, s);
    // A row scrolled out of the window has no icon, so it counts as not selectable and its box is
    // left at the view's defaults.
    item.selectable = list.items[s] != nullptr && (list.items[s]->flags & ICON_SELECTABLE) != 0;
    item.selected = item_selected(s);
    item.name = list.item_texts[s];
    if (const MENU_ICON* icon = list.items[s]; icon != nullptr) {
      item.box[0] = icon->box_left;
      item.box[1] = icon->box_top;
      item.box[2] = icon->box_right;
      item.box[3] = icon->box_bottom;
    }
  }
  view.message = list.message_type;
  if (list.message_type >= 0) {
    view.message_lines[0] = list.message_texts[0];
    view.message_lines[1] = list.message_texts[1];
  }
  view.kicker_slot = squad_get_kicker(list.team_id);
  view.kicker_selector = list.kicker_select != nullptr;
  view.swap_button = list.swap != nullptr;
  view.player_text = list.player_text;
  view.position_text = list.position_text;
  for (const MENU_ICON* icon : list.stat_icons) view.stat_icons += icon != nullptr ? 1 : 0;
  view.forwards_headings = list.shown.mode == 1;
  view.switch_arrow = list.switch_arrow != nullptr;
  // Filled in whether or not an arrow stands, so it has a meaning only together with switch_arrow.
  view.switch_points_right = list.team_id == game_state.current_match.home_team() ? 1 : 0;
  view.unselected_scroll = list.scroll;
  return view;
}

// Null without a built list, for a slot outside it, and for an unselected player scrolled out of
// the window.
MENU_ICON* squad_item_icon(int32_t slot) {
  return list.built && in_list(slot) ? list.items[slot] : nullptr;
}

MENU_ICON* squad_position_icon(int32_t slot) { return list.built && in_matchday(slot) ? list.positions[slot] : nullptr; }
