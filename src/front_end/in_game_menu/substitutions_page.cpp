/*
 * Runs the substitutions page, which takes one of two forms: a squad list to choose from, or a
 * message when the side is not human or already has a substitution pending. A request stores the
 * side and any injured player, then opens the page or queues it. Choices arrive through
 * igm_try_substitution: an ordinary change goes straight to the team, while an injury replacement
 * is noted and carried out by the next page frame. How the page was opened decides its ending,
 * back to the pause menu or on with the match.
 */
#include "front_end/in_game_menu/substitutions_page.h"

#include <cstdio>

#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/squad_list.h"
#include "front_end/string_table.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TITLE_TEXT = 228, PENDING_TEXT = 229, INJURED_TEXT = 242;
constexpr int32_t INJURY_LINES = 3;
constexpr int32_t INJURY_LINE_Y[INJURY_LINES] = {380, 400, 420};
constexpr int32_t TEXT_BYTES = 256;
constexpr int32_t DONE_GROUP = 3;
// The squad sets with the in-game buttons: common, common blue, the cropped logos, the team names
// and the player statistics' headings in the language.
constexpr uint32_t SQUAD_ICONS = 0x8C5, SQUAD_ICONS_FRENCH = 0x10C5;

struct PAGE {
  bool shown = false;
  int32_t side = 0;
  // Slot of the player who must be replaced, below FIRST_REPLACEMENT_SLOT, or NO_SQUAD_SLOT for a
  // voluntary change.
  int32_t injured = NO_SQUAD_SLOT;
  // A queued request is waiting; cleared once the page has opened.
  bool requested = false;
  // The page came up by itself and not from the pause menu, so ending it resumes the match.
  bool by_request = false;
  // An injury replacement has been accepted but not yet carried out; further changes are locked
  // meanwhile.
  bool chosen = false;
  int32_t replacement = NO_SQUAD_SLOT;
  int32_t chosen_side = 0;
  MENU_ICON* title = nullptr;
  MENU_ICON* done = nullptr;
  MENU_ICON* message = nullptr;
  MENU_ICON* injury[INJURY_LINES] = {};
  char title_text[TEXT_BYTES] = {};
  char message_text[TEXT_BYTES] = {};
  char injury_texts[INJURY_LINES][TEXT_BYTES] = {};
  int32_t panel = -1;
} page;

bool valid_side(int32_t side) { return side == 0 || side == 1; }

TEAM& side_team() { return team_at(page.side); }

bool side_human() {
  return (page.side == 0 ? game_state.options.home_human : game_state.options.away_human) != 0;
}

int32_t side_team_id() {
  MATCH_RECORD& record = game_state.current_match;
  return page.side == 0 ? record.home_team() : record.away_team();
}

// Chooses the form, and is asked again on each frame, because a queued change turns the list into
// the message.
bool lists_shown() { return side_human() && !side_team().is_substitution_pending(); }

MENU_ICON* page_text(char* buffer, const char* text, int32_t x, int32_t y, const char* label) {
  // A missing text becomes an empty one, and a long one is cut to 255 characters.
  std::snprintf(buffer, TEXT_BYTES, "%s", text != nullptr ? text : "");
  MENU_ICON* icon = new_text_icon(IN_GAME_TEXT_STYLE, buffer, 0, label);
  add_icon(icon, scale_x(x), scale_y(y), 0);
  return icon;
}

// Shared by closing, by the change to the message form and by the reset. It touches neither the
// callbacks nor the match.
void remove_page_icons() {
  free_live_icon(page.done);
  free_live_icon(page.title);
  free_live_icon(page.message);
  for (MENU_ICON*& line : page.injury) free_live_icon(line);
  remove_panel_box(page.panel);
  page.panel = -1;
  free_team_squad_list();
  hide_illegal_substitution_message();
  hide_busy_icon();
}

void reload_both_kickers() {
  team_at(0).reload_kicker();
  team_at(1).reload_kicker();
}

void load_page_icons() {
  const uint32_t mask = IGM_COMMON_ICONS | (game_settings.language == 1 ? SQUAD_ICONS_FRENCH : SQUAD_ICONS);
  load_icon_sets(mask);
  load_igm_icon_sets(mask);
}

// Every ending: the page's icons gone, the match resumed when the page came by itself, else the
// pause menu's controllers back; both kickers reloaded and no injured player left on the page.
void close_page(bool redraw) {
  remove_page_icons();
  // Icon sets are unloaded only on the way back to the match; the pause menu path keeps them.
  if (page.by_request) {
    unload_icon_sets();
    unload_igm_icon_sets();
    igm_menu_input_off();
    unfreeze_match_screen(1, 1);
  } else {
    if (redraw) redraw_match_screen();
    igm_menu_input_on(-1);
  }
  reload_both_kickers();
  page.injured = NO_SQUAD_SLOT;
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
  page.shown = false;
}

void substitutions_done(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  trace_front_end("substitutions page done");
  const bool back_to_menu = !page.by_request;
  // Closing clears the callbacks, so the pause menu is opened after it and not before.
  close_page(true);
  if (back_to_menu) {
    menu_result = 0;
    igm_open_pause_menu(1);
  }
}

// Installed only for a page opened from the pause menu, so it can return there without checking.
void substitutions_cancel(MENU_SCREEN*) {
  trace_front_end("substitutions page escape");
  menu_result = 0;
  close_page(false);
  igm_open_pause_menu(0);
}

void add_done(int32_t x, int32_t y) {
  // Keeps a second call from replacing, and so losing, a button that is already there.
  if (page.done != nullptr) return;
  page.done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), "icon_igm_substitution_done");
  set_icon_callback(page.done, ICON_ACTIVATED, substitutions_done);
  add_icon(page.done, scale_x(x), scale_y(y), DONE_GROUP);
  focus_icon(page.done);
}

void add_injury_lines() {
  if (page.injury[0] != nullptr) return;
  const char* name = squad_player_name(side_team_id(), page.injured);
  const char* injured = string_text(INJURED_TEXT);
  char first[TEXT_BYTES];
  // The first line joins the player's name and text 242; the other two lines are texts 243 and
  // 244.
  std::snprintf(first, sizeof first, "%s %s", name != nullptr ? name : "", injured != nullptr ? injured : "");
  const char* lines[INJURY_LINES] = {first, string_text(INJURED_TEXT + 1), string_text(INJURED_TEXT + 2)};
  for (int32_t i = 0; i < INJURY_LINES; ++i) {
    page.injury[i] = page_text(page.injury_texts[i], lines[i], 25, INJURY_LINE_Y[i], "injury_string_icon");
  }
}

void show_list_form() {
  set_team_squad_list_team(side_team_id(), 0, page.side);
  MENU_ICON* injured_item = build_team_squad_list(SQUAD_FORM_IN_GAME, side_team_id(), page.injured, page.side);
  page.title = page_text(page.title_text, string_text(TITLE_TEXT), 60, 50, "icon_igm_substitution_title");
  focus_icon(page.title);
  if (page.panel < 0) page.panel = add_panel_box(20, 10, 620, 425);
  // Nobody is injured, so the user may leave at any time. With an injury, Done is held back until
  // the bench check below.
  if (page.injured == NO_SQUAD_SLOT) {
    add_done(555, 425);
    return;
  }
  add_injury_lines();
  if (injured_item != nullptr) focus_icon(injured_item);
  // With nobody left on the bench to choose, the paused match could never go on: Done lets it,
  // and the injury stays with the team.
  if (!bench_holds_unused(side_team_id(), CLASS_NONE)) add_done(555, 425);
}

void show_message_form() {
  page.message = page_text(page.message_text, string_text(PENDING_TEXT), 320, 240, "in_game_substitution_text_icon");
  // The measurements below depend on the selected font, so the icon's own font has to be selected
  // first.
  select_font(page.message->slots[0].font);
  const int32_t w = text_width(page.message_text), h = text_height(page.message_text);
  // Moves the text up by half its height: 20 high gives 230, centred on 240.
  page.message->y = static_cast<int16_t>(scale_y(240 - h / 2));
  center_text_icon_at(page.message, scale_x(320));
  // Top, left, width, height, sized to the text. For 200 by 20 this is 210, 160, 320, 95, and 160
  // + 320 / 2 = 320, the text's own centre.
  if (page.panel < 0) page.panel = add_panel_box(220 - h / 2, 260 - w / 2, w + 120, h + 75);
  add_done(320, 270);
}

}  // namespace

void igm_request_substitution(int32_t queue, int32_t side, int32_t injured_slot) {
  if (!valid_side(side)) return;
  page.side = side;
  // Any slot outside the starting players counts as nobody injured.
  page.injured = injured_slot >= 0 && injured_slot < FIRST_REPLACEMENT_SLOT ? injured_slot : NO_SQUAD_SLOT;
  trace_front_end("substitution requested side %d injured %d%s", static_cast<int>(side), static_cast<int>(page.injured),
                  queue == 1 ? " queued" : "");
  // Queuing only notes the request and closes an open dialogue; the page itself has to be opened
  // by a later call with from_request set.
  if (queue == 1) {
    page.requested = true;
    if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 0, 1);
    return;
  }
  igm_open_substitutions(0);
}

bool igm_is_substitution_requested() { return page.requested; }

void igm_open_substitutions(int32_t from_request) {
  if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 0, 1);
  if (from_request != 0) {
    // An Escape of the frame before would put the pause menu over the page and take its
    // callbacks: the page that must be answered comes first.
    pause_requested = 0;
    // Freezes only a running screen; one already frozen is left as it is.
    if (match_screen_frozen == 0) freeze_match_screen(1, 1, TRANSITION_AT_ONCE);
    igm_menu_input_on(page.side);
    page.by_request = true;
    // A page that came by itself cannot be dismissed with Escape.
    escape_callback = menu_result_none;
  } else {
    igm_menu_input_on(page.side);
    page.by_request = false;
    escape_callback = substitutions_cancel;
  }
  load_page_icons();
  page.shown = true;
  page.chosen = false;
  // Held in a local so that the form built and the form traced agree.
  const bool list = lists_shown();
  if (list) {
    show_list_form();
  } else {
    show_message_form();
  }
  overlay_callback = igm_substitutions_frame;
  page.requested = false;
  trace_front_end("substitutions page open side %d injured %d %s", static_cast<int>(page.side),
                  static_cast<int>(page.injured), list ? "list" : "message");
  mark_front_end("substitutions_page");
}

void igm_substitutions_frame() {
  // The message form has no work per frame; its Done button ends it.
  if (!page.shown || page.message != nullptr) return;
  if (page.chosen) {
    page.chosen = false;
    const int32_t replacement = page.replacement;
    TEAM& team = team_at(page.chosen_side);
    const bool back_to_menu = !page.by_request;
    // Closes before the team is told, which frees the list and reloads the kickers first. The
    // replacement was copied out above.
    close_page(true);
    if (back_to_menu) {
      menu_result = 0;
      igm_open_pause_menu(1);
    }
    trace_front_end("replace_injured_with %d side %d", static_cast<int>(replacement), static_cast<int>(page.chosen_side));
    team.replace_injured_with(replacement);
    return;
  }
  if (lists_shown()) {
    team_squad_list_frame();
    return;
  }
  // A replacement has just been queued: the page turns into the pending message.
  const bool by_request = page.by_request;
  // Takes the page down piece by piece instead of calling close_page, which could resume the
  // match.
  remove_page_icons();
  igm_menu_input_on(-1);
  reload_both_kickers();
  page.injured = NO_SQUAD_SLOT;
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
  igm_open_substitutions(0);
  page.by_request = by_request;
  if (by_request) escape_callback = menu_result_none;
}

bool igm_try_substitution(int32_t, int32_t a, int32_t b) {
  TEAM& team = side_team();
  const bool a_on = a >= 0 && a < FIRST_REPLACEMENT_SLOT, b_on = b >= 0 && b < FIRST_REPLACEMENT_SLOT;
  const int32_t phase = match.current_phase_id();
  const bool ball_live = phase == PHASE_OPEN_PLAY || (phase >= PHASE_SCRUM_BIND && phase <= PHASE_SCRUM_RELEASE) ||
                         phase == PHASE_RUCK_FORMING;
  // Two players on the pitch cannot swap places while the ball is live; a change involving the
  // bench is still accepted.
  if (a_on && b_on && ball_live) return false;
  if (team.is_substitution_pending()) return false;
  if (page.injured == NO_SQUAD_SLOT) {
    // Exactly one of the two is on the pitch, so that is the one marked. A swap within the pitch
    // or within the bench marks nobody.
    if (a_on != b_on) squad_mark_player(side_team_id(), a_on ? a : b, page.side);
    trace_front_end("request_substitution %d %d side %d", static_cast<int>(a), static_cast<int>(b),
                    static_cast<int>(page.side));
    team.request_substitution(a, b);
    return true;
  }
  // Only a replacement from the bench can take the injured player's place.
  const int32_t replacement = a == page.injured ? b : b == page.injured ? a : NO_SQUAD_SLOT;
  if (replacement < FIRST_REPLACEMENT_SLOT || replacement >= MATCHDAY_SQUAD_SLOTS) return false;
  // Only noted here; igm_substitutions_frame closes the page and makes the replacement.
  page.replacement = replacement;
  page.chosen_side = page.side;
  page.chosen = true;
  trace_front_end("injury replacement %d for %d side %d", static_cast<int>(page.replacement),
                  static_cast<int>(page.injured), static_cast<int>(page.side));
  return true;
}

bool igm_substitution_locked() { return side_team().is_substitution_pending() || page.chosen; }

SUBSTITUTIONS_PAGE_VIEW substitutions_page_view() {
  SUBSTITUTIONS_PAGE_VIEW view;
  view.shown = page.shown;
  view.side = page.side;
  view.injured_slot = page.injured;
  view.opened_by_request = page.by_request;
  view.list = is_team_squad_list_built();
  view.done = page.done != nullptr;
  for (int32_t i = 0; i < INJURY_LINES; ++i) {
    if (page.injury[i] == nullptr) continue;
    // Packs the lines that exist to the front, so injury_lines is also their count.
    view.injury_texts[view.injury_lines++] = page.injury_texts[i];
  }
  view.message = page.message != nullptr ? page.message_text : nullptr;
  view.panel = page.panel;
  return view;
}

MENU_ICON* igm_substitutions_done_icon() { return page.done; }

void substitutions_page_reset() {
  // Frees the icons while page still points to them; the next line forgets the pointers.
  remove_page_icons();
  page = PAGE();
}
