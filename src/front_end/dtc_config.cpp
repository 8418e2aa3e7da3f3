/*
 * Edits the scrum and lineout plays that a team has ready, one team and one kind at a time.
 * select_dtc_team points the shared state at the team's record in settings_edit and lists its
 * plays, so a team is selected before the screen has anything to edit. The selection line offers a
 * play that is not in the current menu, and dtc_cycle steps it. Dragging between this line and the
 * slots ends in dtc_drop, which writes straight into the record. Kind, record and lists change
 * first, and the texts are then refreshed from them.
 */
#include "front_end/dtc_config.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_drag.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/input_seam.h"
#include "front_end/string_table.h"
#include "match_model/set_play_control.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TEAM_IDS = 20;
// Indexed by kind, like plays and counts in the state.
constexpr int32_t KIND_STRINGS[2] = {78, 79};
constexpr int32_t SELECTION_TAG = 4;
constexpr int32_t TEXT_BYTES = 256;
constexpr int32_t PLAYS = 12;
constexpr int32_t CENTRE_X = 320;
constexpr int32_t NAME_X = 240, NAME_Y = 100;
constexpr int32_t TITLE_Y = 170, SELECTION_Y = 206, FIRST_SLOT_Y = 241, SLOT_STEP = 48;
constexpr const char* ENGLISH_BACKDROP = "front_end\\gfx\\backdrops\\DTC_Config.tga";
constexpr const char* FRENCH_BACKDROP = "front_end\\gfx\\Francais\\backdrops\\fr_DTC_Config.tga";

struct SCREEN_STATE {
  int32_t team = DTC_NO_TEAM;
  // Points into settings_edit, so a drop changes the edit copy at once. Null while no team is
  // selected.
  TEAM_PLAY_CHOICES* record = nullptr;
  int32_t kind = DTC_KIND_SCRUMS;
  // Shared by both kinds and kept across teams, so it can lie beyond the end of a shorter list;
  // dtc_cycle brings it back into range.
  int32_t cycle_index = 0;
  // -1 when there is no play to offer.
  int32_t selected_play = -1;
  int32_t plays[2][PLAYS] = {};
  int32_t counts[2] = {};
  // Where the drag began: a slot index, or -1 for the selection line.
  int32_t drag_source = -1;
  MENU_ICON* drag = nullptr;
  char* drag_text = nullptr;
  MENU_ICON* selection = nullptr;
  char* selection_text = nullptr;
  MENU_ICON* selection_arrows[2] = {};
  MENU_ICON* slots[DTC_SLOTS] = {};
  char* slot_texts[DTC_SLOTS] = {};
  MENU_ICON* title = nullptr;
  char* title_text = nullptr;
  MENU_ICON* title_arrows[2] = {};
  MENU_ICON* logo = nullptr;
  MENU_ICON* name = nullptr;
  char* name_text = nullptr;
  MENU_ICON* team_arrows[2] = {};
} state;

const char* backdrop_names[3] = {ENGLISH_BACKDROP, ENGLISH_BACKDROP, ENGLISH_BACKDROP};

// Has the full TEXT_BYTES because set_text may write that many, and starts empty so that the icon
// has a valid string from the beginning.
char* new_text(const char* label) {
  char* text = static_cast<char*>(mem_alloc(TEXT_BYTES, label));
  text[0] = '\0';
  return text;
}

// The icon goes first because it points at the buffer. Setting the pointer to null keeps a second
// call from freeing the buffer again.
void free_text_icon(MENU_ICON*& icon, char*& text) {
  free_live_icon(icon);
  if (text != nullptr) mem_free(text);
  text = nullptr;
}

// Cuts a long name to 255 characters plus the terminator and turns null into an empty text.
void set_text(char* buffer, const char* text) { std::snprintf(buffer, TEXT_BYTES, "%s", text != nullptr ? text : ""); }

// The editing functions reach the record through this pointer, so kind decides which of the two
// menus they change.
int32_t* current_menu() {
  if (state.record == nullptr) return nullptr;
  return state.kind == DTC_KIND_SCRUMS ? state.record->scrum : state.record->lineout;
}

bool in_menu(int32_t play) {
  const int32_t* menu = current_menu();
  if (menu == nullptr) return false;
  for (int32_t i = 0; i < DTC_SLOTS; ++i) {
    if (menu[i] == play) return true;
  }
  return false;
}

const char* play_name(int32_t play) { return set_play_name(state.kind == DTC_KIND_LINEOUTS, play); }

// Does nothing without an icon, which lets dtc_cycle run while the screen is closed. The text is
// centred anew because its width changes with the play.
void show_selection() {
  if (state.selection == nullptr) return;
  set_text(state.selection_text, state.selected_play >= 0 ? play_name(state.selected_play) : "");
  center_text_icon_at(state.selection, scale_x(CENTRE_X));
}

// Takes the texts from the record each time, so the slots cannot drift from the data. Without a
// team they become empty.
void refresh_slots() {
  const int32_t* menu = current_menu();
  for (int32_t i = 0; i < DTC_SLOTS; ++i) {
    if (state.slots[i] == nullptr) continue;
    set_text(state.slot_texts[i], menu != nullptr ? play_name(menu[i]) : "");
    center_text_icon_at(state.slots[i], scale_x(CENTRE_X));
  }
}

void show_title() {
  if (state.title == nullptr) return;
  set_text(state.title_text, string_text(KIND_STRINGS[state.kind]));
  center_text_icon_at(state.title, scale_x(CENTRE_X));
}

// Wraps at both ends, because kind is used as an index into KIND_STRINGS, plays and counts.
void force_kind() {
  if (state.kind < DTC_KIND_SCRUMS) state.kind = DTC_KIND_LINEOUTS;
  if (state.kind > DTC_KIND_LINEOUTS) state.kind = DTC_KIND_SCRUMS;
}

// The team's logo and name, made anew for the team now selected.
void place_team() {
  free_live_icon(state.logo);
  if (const MENU_ICON* source = team_cropped_logo_icon(game_state.game_mode, state.team); source != nullptr) {
    state.logo = copy_icon(source, "current_dtc_team_logo_icon");
    state.logo->flags &= ~ICON_SELECTABLE;
    add_icon(state.logo, scale_x(100), scale_y(113), 0);
  }
  if (state.name != nullptr) {
    set_text(state.name_text, state.team != DTC_NO_TEAM ? team_name(state.team) : "");
    center_text_icon_at(state.name, scale_x(NAME_X));
  }
}

// The pointer lies strictly inside the icon's box.
bool pointer_inside(const MENU_ICON* icon) {
  int32_t vx = 0, vy = 0;
  if (icon == nullptr || !input_services().cursor_in_virtual_screen(&vx, &vy)) return false;
  // The cursor comes in virtual units and is scaled to match the icon's box. A point exactly on
  // the edge counts as outside.
  const int32_t x = scale_x(vx), y = scale_y(vy);
  return x > icon->box_left && x < icon->box_right && y > icon->box_top && y < icon->box_bottom;
}

// The target is an icon that took the focus during the drag, and the pointer may have left it
// since, so its place is tested again. The drag ends whether or not anything was dropped.
void dropped(MENU_ICON*) {
  MENU_ICON* target = get_icon_drop_target();
  if (target != nullptr && pointer_inside(target)) dtc_drop(state.drag_source, target);
  end_icon_drag();
}

// Moves a separate icon with a copy of the text while the source stays in place. drag_source has
// to be set by the time dropped runs, since that is how dtc_drop learns where the play came from.
void start_drag(MENU_ICON* source, int32_t from) {
  if (state.drag == nullptr || source == nullptr) return;
  set_text(state.drag_text, source->text_ptr);
  state.drag->x = source->x;
  state.drag->y = source->y;
  compute_icon_box(state.drag);
  state.drag_source = from;
  start_icon_drag(state.drag, dropped);
}

void selection_activated(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { start_drag(icon, -1); }
// spare holds the slot's index, set in dtc_open; the selection line passes -1 instead.
void slot_activated(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { start_drag(icon, icon->spare); }
void target_focused(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  if (is_icon_dragging()) set_icon_drop_target(icon);
}
void previous_team(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { dtc_step_team(-1); }
void next_team(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { dtc_step_team(+1); }
void kind_arrow(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { dtc_other_kind(); }
void previous_play(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { dtc_cycle(-1); }
void next_play(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { dtc_cycle(+1); }

MENU_ICON* arrow(bool left, const char* label, ICON_CALLBACK callback, int32_t x, int32_t y, int32_t group) {
  MENU_ICON* icon = copy_icon(&icon_template(left ? TEMPLATE_ARROW_LEFT : TEMPLATE_ARROW_RIGHT), label);
  set_icon_callback(icon, ICON_ACTIVATED, callback);
  add_icon(icon, scale_x(x), scale_y(y), group);
  return icon;
}

// Returns the icon and hands the buffer back through the reference. The buffer is made first
// because the icon is built on it, and dtc_close frees the two together.
MENU_ICON* text_icon(const TEXT_STYLE& style, char*& buffer, const char* label, const char* text_label, uint32_t flags,
                     int32_t x, int32_t y) {
  buffer = new_text(text_label);
  MENU_ICON* icon = new_text_icon(style, buffer, flags, label);
  add_icon(icon, scale_x(x), scale_y(y), 0);
  return icon;
}

void trace_menus(const char* when) {
  if (state.record == nullptr) {
    trace_front_end("dtc %s: no team", when);
    return;
  }
  const TEAM_PLAY_CHOICES& r = *state.record;
  trace_front_end("dtc %s: team %d scrum %d, %d, %d, %d lineout %d, %d, %d, %d", when, static_cast<int>(state.team),
                  static_cast<int>(r.scrum[0]), static_cast<int>(r.scrum[1]), static_cast<int>(r.scrum[2]),
                  static_cast<int>(r.scrum[3]), static_cast<int>(r.lineout[0]), static_cast<int>(r.lineout[1]),
                  static_cast<int>(r.lineout[2]), static_cast<int>(r.lineout[3]));
}

void dtc_open(MENU_SCREEN*) {
  escape_callback = nullptr;  // Escape ends the screen with result 2
  state.drag_text = new_text("dtc_drag_and_drop_icon->text_ptr");
  state.drag = new_text_icon(FRONT_END_TEXT_STYLE, state.drag_text, 0, "dtc_drag_and_drop_icon");
  state.selection = text_icon(IN_GAME_TEXT_STYLE, state.selection_text, "dtc_selection_icon", "dtc_selection_icon->text_ptr",
                              ICON_SELECTABLE, CENTRE_X, SELECTION_Y);
  state.selection->spare = SELECTION_TAG;
  set_icon_callback(state.selection, ICON_FOCUSED, target_focused);
  set_icon_callback(state.selection, ICON_ACTIVATED, selection_activated);
  state.selection_arrows[0] = arrow(true, "dtc_selection_left_arrow_icon", previous_play, 145, 212, 2);
  state.selection_arrows[1] = arrow(false, "dtc_selection_right_arrow_icon", next_play, 495, 212, 2);
  // Can run before the slots exist, because in_menu reads the record and not the icons. The step
  // starts from the stored index, so a fresh state tries list entry 1 first and entry 0 last.
  dtc_cycle(+1);
  for (int32_t i = 0; i < DTC_SLOTS; ++i) {
    char label[64], text_label[64];
    std::snprintf(label, sizeof label, "dtc_configured_icon[ %d]", static_cast<int>(i));
    std::snprintf(text_label, sizeof text_label, "dtc_configured_icon[ %d]->text_ptr", static_cast<int>(i));
    MENU_ICON* slot = text_icon(FRONT_END_TEXT_STYLE, state.slot_texts[i], label, text_label, ICON_SELECTABLE, CENTRE_X,
                                FIRST_SLOT_Y + SLOT_STEP * i);
    // dtc_drop uses this index to find the menu entry that belongs to the icon.
    slot->spare = i;
    set_icon_callback(slot, ICON_FOCUSED, target_focused);
    set_icon_callback(slot, ICON_ACTIVATED, slot_activated);
    state.slots[i] = slot;
  }
  refresh_slots();
  force_kind();
  state.title = text_icon(IN_GAME_TEXT_STYLE, state.title_text, "dtc_play_icon", "dtc_play_icon->text_ptr", 0, CENTRE_X,
                          TITLE_Y);
  show_title();
  state.title_arrows[0] = arrow(true, "dtc_play_left_arrow_icon", kind_arrow, 245, 176, 2);
  state.title_arrows[1] = arrow(false, "dtc_play_right_arrow_icon", kind_arrow, 395, 176, 2);
  state.name = text_icon(IN_GAME_TEXT_STYLE, state.name_text, "current_dtc_team_name_icon",
                         "current_dtc_team_name_icon->text_ptr", 0, NAME_X, NAME_Y);
  place_team();
  state.team_arrows[0] = arrow(true, "current_dtc_team_left_arrow_icon", previous_team, 165, 106, 0);
  state.team_arrows[1] = arrow(false, "current_dtc_team_right_arrow_icon", next_team, 315, 106, 0);
  trace_menus("open");
}

void dtc_frame(MENU_SCREEN*) {
  if (busy_icon_shown == 0) show_busy_icon();
  input_services().poll_input_devices();
  if (is_icon_dragging()) update_icon_drag();
}

void dtc_close(MENU_SCREEN*) {
  // The drag works on state.drag, so it has to end before that icon is freed.
  end_icon_drag();
  free_text_icon(state.drag, state.drag_text);
  free_text_icon(state.selection, state.selection_text);
  free_text_icon(state.title, state.title_text);
  free_text_icon(state.name, state.name_text);
  for (int32_t i = 0; i < DTC_SLOTS; ++i) free_text_icon(state.slots[i], state.slot_texts[i]);
  for (int32_t i = 0; i < 2; ++i) {
    free_live_icon(state.selection_arrows[i]);
    free_live_icon(state.title_arrows[i]);
    free_live_icon(state.team_arrows[i]);
  }
  free_live_icon(state.logo);
  hide_busy_icon();
  escape_callback = nullptr;
  // The record pointer and the play lists stay in the state, so the team is still selected at the
  // next opening.
  trace_menus("close");
}

ICON_PLACEMENT bottom_bar[3];

}  // namespace

MENU_SCREEN dtc_config_screen = configuration_screen(bottom_bar, backdrop_names, dtc_open, dtc_close, dtc_frame);

// The first group of modes admits any of the 20 ids. The four tournaments also ask for a standings
// entry. There and in the remaining modes the team must be human unless no team is: with team 3
// alone human only team 3 can pass, and with no human at all this condition falls away.
bool dtc_team_eligible(int32_t team_id) {
  if (team_id < 0 || team_id >= TEAM_IDS) return false;
  bool anyone = false;
  for (int32_t id = 0; id < TEAM_IDS; ++id) anyone = anyone || game_state.team_has_human[id] != 0;
  const bool human = game_state.team_has_human[team_id] != 0;
  switch (game_state.game_mode) {
    case 0:
    case GAME_MODE_DEMO:
    case GAME_MODE_TRAINING:
    case GAME_MODE_FRIENDLY: return true;
    case GAME_MODE_TRI_NATIONS:
    case GAME_MODE_SIX_NATIONS:
    case GAME_MODE_BLEDISLOE:
    case GAME_MODE_CALCUTTA: return find_standings_entry(team_id) != nullptr && (human || !anyone);
    default: return human || !anyone;
  }
}

// Changes the state and the backdrop but no icons, so callers refresh the screen themselves. After
// an id outside 0-19, dtc_cycle finds nothing to offer and dtc_drop returns at once. cycle_index
// and selected_play keep their old values until the next dtc_cycle.
void select_dtc_team(int32_t team_id) {
  if (team_id < 0 || team_id >= TEAM_IDS) {
    // "None yet" has no record to edit.
    state.team = DTC_NO_TEAM;
    state.record = nullptr;
    state.counts[0] = state.counts[1] = 0;
    return;
  }
  state.team = team_id;
  state.record = &settings_edit.team_play_choices[team_id];
  const char* backdrop = game_settings.language == 1 ? FRENCH_BACKDROP : ENGLISH_BACKDROP;
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = backdrop;
  state.counts[DTC_KIND_SCRUMS] = list_scrum_plays(team_id, state.plays[DTC_KIND_SCRUMS]);
  state.counts[DTC_KIND_LINEOUTS] = list_lineout_plays(team_id, state.plays[DTC_KIND_LINEOUTS]);
}

// Takes the lowest eligible id. With none eligible the selection is cleared, so no record of an
// earlier team stays open for editing.
int32_t select_first_dtc_team() {
  for (int32_t id = 0; id < TEAM_IDS; ++id) {
    if (!dtc_team_eligible(id)) continue;
    select_dtc_team(id);
    return id;
  }
  select_dtc_team(DTC_NO_TEAM);
  return DTC_NO_TEAM;
}

// Looks for the next play outside the current menu and wraps at the ends of the list. With six
// plays numbered 0 to 5, a menu of 1, 2, 3 and 4 and index 0, a step of +1 passes over 1 to 4 and
// stops at 5; the next step wraps to 0.
void dtc_cycle(int32_t step) {
  const int32_t count = state.counts[state.kind];
  int32_t index = state.cycle_index;
  // One pass over the list at most: with every play in the menu there is none to show.
  for (int32_t tried = 0; tried < count; ++tried) {
    index += step;
    if (index < 0) index = count - 1;
    // Also catches an index left by a longer list: 10 with a new count of 8 becomes 0 for a step
    // in either direction.
    if (index >= count) index = 0;
    const int32_t play = state.plays[state.kind][index];
    if (in_menu(play)) continue;
    state.cycle_index = index;
    state.selected_play = play;
    show_selection();
    return;
  }
  // Reached when the list is empty or its plays are all in the menu. cycle_index is left alone, so
  // a later search starts from the same place.
  state.selected_play = -1;
  show_selection();
}

// kind changes first, because the title, the search and the slots all read it.
void dtc_other_kind() {
  state.kind = state.kind == DTC_KIND_SCRUMS ? DTC_KIND_LINEOUTS : DTC_KIND_SCRUMS;
  show_title();
  dtc_cycle(+1);
  refresh_slots();
}

void dtc_step_team(int32_t step) {
  // Without a team the search starts from id 0, so a step of +1 tries id 1 first and id 0 last.
  int32_t id = state.team >= 0 && state.team < TEAM_IDS ? state.team : 0;
  // One pass round the ids: with no other eligible team nothing changes.
  for (int32_t tried = 0; tried < TEAM_IDS; ++tried) {
    // Adding TEAM_IDS keeps the sum from going negative: a step of -1 from id 0 gives 19.
    id = (id + step + TEAM_IDS) % TEAM_IDS;
    if (!dtc_team_eligible(id)) continue;
    if (id == state.team) return;
    // Comes before the refreshes, which read the new record and lists.
    select_dtc_team(id);
    force_kind();
    show_title();
    dtc_cycle(+1);
    refresh_slots();
    place_team();
    return;
  }
}

// A negative source is the selection line, otherwise it is a slot. The play offered by dtc_cycle
// is outside the menu, and slots exchange their plays, so a menu that starts without duplicates
// keeps none. Drops that fit no case return before anything is written or refreshed.
void dtc_drop(int32_t source, MENU_ICON* target) {
  int32_t* menu = current_menu();
  if (menu == nullptr || target == nullptr) return;
  const int32_t tag = target->spare;
  // Compares the icon itself as well as its tag, so that another icon whose spare lies in the
  // range is not taken for a slot.
  const bool onto_slot = target != state.selection && tag >= 0 && tag < DTC_SLOTS && state.slots[tag] == target;
  const bool onto_selection = target == state.selection;
  if (source < 0) {
    if (!onto_slot || state.selected_play < 0) return;
    // The play replaced here is no longer in the menu, so dtc_cycle can offer it again.
    menu[tag] = state.selected_play;
    trace_front_end("dtc drop: %s entry %d = play %d", state.kind == DTC_KIND_SCRUMS ? "scrum" : "lineout",
                    static_cast<int>(tag), static_cast<int>(state.selected_play));
  } else if (source < DTC_SLOTS) {
    if (onto_selection) {
      if (state.selected_play < 0) return;
      // Has the same result as dragging the selection onto this slot.
      menu[source] = state.selected_play;
    } else if (onto_slot) {
      // A swap loses neither play. Dropped on its own slot, the play stays where it is.
      const int32_t kept = menu[source];
      menu[source] = menu[tag];
      menu[tag] = kept;
    } else {
      return;
    }
    trace_front_end("dtc drop: %s entry %d onto %s", state.kind == DTC_KIND_SCRUMS ? "scrum" : "lineout",
                    static_cast<int>(source), onto_selection ? "the selection" : "a slot");
  } else {
    return;
  }
  // A play just placed is now in the menu, so the selection has to move on to one that is not.
  dtc_cycle(+1);
  refresh_slots();
}

// The text and icon pointers belong to the live screen and hold until dtc_close frees what they
// point to.
DTC_VIEW dtc_view() {
  DTC_VIEW view;
  view.team = state.team;
  view.kind = state.kind;
  view.cycle_index = state.cycle_index;
  view.selected_play = state.selected_play;
  view.selection = state.selection_text;
  for (int32_t i = 0; i < DTC_SLOTS; ++i) {
    view.slots[i] = state.slot_texts[i];
    view.slot_icons[i] = state.slots[i];
  }
  view.selection_icon = state.selection;
  view.title = state.title_text;
  view.team_name = state.name_text;
  return view;
}

void dtc_config_reset() {
  // Closing comes first, because clearing the state would lose the pointers that dtc_close frees.
  dtc_close(nullptr);
  state = SCREEN_STATE();
}
