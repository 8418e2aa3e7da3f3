/*
 * Offers the restart options after a referee's decision as icons over the frozen match and records
 * the one picked. igm_show_infringement_list builds the icons and leaves a request;
 * igm_open_infringement_list later freezes the screen, places them and turns on menu input;
 * activating an icon stores its type in info_text.restart_option_choice and takes everything down.
 * The type travels in the icon's spare field from building to choice. list.count is nonzero from
 * the request until the close, and a further request in that time is ignored.
 */
#include "front_end/infringement_list.h"

#include <cstdio>
#include <cstring>

#include "core/labelled_allocator.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/in_game_overlays.h"
#include "front_end/string_table.h"
#include "match_flow/match.h"
#include "match_flow/referee_decision.h"
#include "match_model/team.h"
#include "menu/menu_icons.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"
#include "presentation/info_text.h"

namespace {

// Indexed by option type, so type 3 reads string 198. Type 0 has no string:
// infringement_option_label answers it before the table is used, and the -1 never reaches
// string_text.
constexpr int32_t OPTION_STRINGS[RESTART_OPTION_TYPES] = {-1, 196, 197, 198, 199, 200, 201, 202};
constexpr int32_t PLAY_OPTIONS_STRING = 193;
constexpr int32_t AWARDED_STRING = 194;
constexpr int32_t METRES_STRING = 195;
constexpr int32_t OPTION_GROUP = 1;

struct LIST_STATE {
  int32_t count = 0;
  int32_t types[MOST_RESTART_OPTIONS] = {};
  MENU_ICON* icons[MOST_RESTART_OPTIONS] = {};
  MENU_ICON* description = nullptr;
  char* description_text = nullptr;
  uint8_t requested = 0;
  int32_t panel = -1;
} list;

// Rewrites the buffer the description icon shows, then centres it again because the new label has
// another width. A type without a label shows a blank.
void show_label(int32_t type) {
  if (list.description == nullptr) return;
  const char* label = infringement_option_label(type);
  std::snprintf(list.description_text, TEXT_BOX_BYTES, "%s", label != nullptr ? label : " ");
  center_text_icon_at(list.description, scale_x(320));
}

void option_highlighted(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { show_label(icon->spare); }

// Undoes igm_open_infringement_list. The icons are freed before count is zeroed, as count tells
// how many there are.
void close_list() {
  redraw_match_screen();
  igm_close_dialogue_box(1, 0, 0);
  for (int32_t i = 0; i < list.count; ++i) free_live_icon(list.icons[i]);
  free_live_icon(list.description);
  if (list.description_text != nullptr) mem_free(list.description_text);
  list.description_text = nullptr;
  list.count = 0;
  igm_menu_input_off();
  unload_igm_icon_sets();
  remove_panel_box(list.panel);
  list.panel = -1;
  set_match_screen_text(" ", 0, 0);
  // The text box may still have a deferred close to finish, so its callback stays; any other
  // overlay ends with the list.
  if (overlay_callback != text_box_frame) overlay_callback = nullptr;
  escape_callback = menu_result_none;
  unfreeze_match_screen(1, 1);
}

void option_chosen(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  // Read first, because close_list frees the icon.
  const int32_t type = icon->spare;
  info_text.restart_option_choice = type;
  trace_front_end("infringement choice %d", static_cast<int>(type));
  if (list.count > 0) close_list();
}

}  // namespace

const char* infringement_option_label(int32_t type) {
  if (type < 0 || type >= RESTART_OPTION_TYPES) return nullptr;
  if (type == 0) return "  ";
  return string_text(OPTION_STRINGS[type]);
}

void igm_show_infringement_list(const int32_t* options, int32_t count) {
  if (list.count != 0 || options == nullptr || count <= 0) return;
  if (count > MOST_RESTART_OPTIONS) count = MOST_RESTART_OPTIONS;
  for (int32_t i = 0; i < count; ++i) {
    // An unknown type becomes type 1, which keeps the template index in range: type 1 uses the
    // first infringement template, type 3 the one two places on.
    const int32_t type = options[i] >= 1 && options[i] < RESTART_OPTION_TYPES ? options[i] : 1;
    char label[64];
    std::snprintf(label, sizeof label, "icon_igm_infringement_option[ %d]", static_cast<int>(i));
    MENU_ICON* icon = copy_icon(&icon_template(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_INFRINGEMENT_FIRST + type - 1)), label);
    icon->spare = type;
    set_icon_callback(icon, ICON_FOCUSED, option_highlighted);
    set_icon_callback(icon, ICON_ACTIVATED, option_chosen);
    list.icons[i] = icon;
    list.types[i] = type;
  }
  list.description_text = static_cast<char*>(mem_alloc(TEXT_BOX_BYTES, "icon_igm_infringement_description->text_ptr"));
  std::snprintf(list.description_text, TEXT_BOX_BYTES, " ");
  list.description = new_text_icon(IN_GAME_TEXT_STYLE, list.description_text, 0, "icon_igm_infringement_description");
  if (igm_play_selection_shown()) igm_close_play_selection();
  // Set only now that every icon exists, since the loops that place and free icons run up to
  // count.
  list.count = count;
  list.requested = 1;
}

bool igm_is_infringement_list_requested() { return list.requested != 0; }

// Already true once the list is requested, before igm_open_infringement_list has put it on the
// screen.
bool igm_is_infringement_list_shown() { return list.count > 0; }

// A mark gets a fixed title without a distance. Otherwise the metres are cut, not rounded: 22.9 is
// shown as 22. The result is cut to size.
void compose_infringement_title(int32_t decision_type, float metres_to_goal, char* out, int32_t size) {
  if (decision_type == DECISION_MARK) {
    std::snprintf(out, static_cast<size_t>(size), "%s", string_text(PLAY_OPTIONS_STRING));
    return;
  }
  std::snprintf(out, static_cast<size_t>(size), "%s %d %s", string_text(AWARDED_STRING),
                static_cast<int>(metres_to_goal), string_text(METRES_STRING));
}

void igm_open_infringement_list() {
  if (list.requested == 0) return;
  freeze_match_screen(1, 1, TRANSITION_AT_ONCE);
  if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 0, 0);
  load_igm_infringement_icons();
  const DECISION_RECORD& award = match.decision.live;
  // An award to neither side measures the title's distance for team 0, while menu input is given
  // -1 instead of a team.
  const int32_t team = award.team == 1 ? 1 : 0;
  igm_menu_input_on(award.team == 0 || award.team == 1 ? team : -1);
  escape_callback = menu_result_none;
  for (int32_t i = 0; i < list.count; ++i) {
    // Three options stand in one row at x 150, 320 and 490. Any other count fills two columns, at
    // 195 and 445, with rows 50 apart: the fourth option lands at 445, 190.
    const int32_t x = list.count == 3 ? 150 + 170 * i : (i % 2 == 0 ? 195 : 445);
    const int32_t y = list.count == 3 ? 140 : 140 + 50 * (i / 2);
    add_icon(list.icons[i], scale_x(x), scale_y(y), OPTION_GROUP);
  }
  if (list.count > 0) focus_icon(list.icons[0]);
  char title[TEXT_BOX_BYTES];
  compose_infringement_title(award.type, team_at(team).distance_to_opponent_line(award.mark.x), title, sizeof title);
  set_match_screen_text(title, 320, 80);
  add_icon(list.description, scale_x(320), scale_y(240), 0);
  center_text_icon_at(list.description, scale_x(320));
  list.panel = add_panel_box(50, 50, 540, 300);
  // A text box shown or queued was closed above, so this call serves to redraw the match screen
  // with the list in place. The list's own panel is a separate slot and stays.
  igm_close_dialogue_box(0, 0, 1);
  list.requested = 0;
  char types[64] = "";
  for (int32_t i = 0; i < list.count; ++i) {
    const size_t used = std::strlen(types);
    std::snprintf(types + used, sizeof types - used, i == 0 ? "%d" : ", %d", static_cast<int>(list.types[i]));
  }
  trace_front_end("infringement list %d options %s: %s", static_cast<int>(list.count), types, title);
  mark_front_end("infringement_list");
}

INFRINGEMENT_VIEW infringement_view() {
  INFRINGEMENT_VIEW view;
  view.count = list.count;
  for (int32_t i = 0; i < list.count; ++i) {
    view.types[i] = list.types[i];
    view.x[i] = list.icons[i]->x;
    view.y[i] = list.icons[i]->y;
    if (list.icons[i] == current_icon) view.focused = i;
  }
  view.description = list.description_text;
  view.panel = list.panel;
  return view;
}

// Takes the same path as activating the icon; option_chosen ignores its slot and screen arguments,
// so null will do.
void choose_infringement_option(int32_t index) {
  if (index < 0 || index >= list.count) return;
  option_chosen(nullptr, list.icons[index], nullptr);
}

// Frees the icons and text but, unlike close_list, leaves the screen, the input and the panel slot
// as they are; in_game_overlays_reset clears the panel slots.
void infringement_list_reset() {
  for (int32_t i = 0; i < list.count; ++i) free_live_icon(list.icons[i]);
  free_live_icon(list.description);
  if (list.description_text != nullptr) mem_free(list.description_text);
  list = LIST_STATE();
}
