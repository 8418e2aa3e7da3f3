/*
 * Runs the screen on which a team's squad is rearranged, and owns the loading, saving and freeing
 * of that squad around the squad list. prepare_team_from_squad chooses the team and pictures,
 * opening loads the squad and builds the list, and closing saves and frees whichever team the list
 * shows by then. switch_squad_team does the closing and opening work for the other team while the
 * screen stays up.
 */
#include "front_end/team_from_squad.h"

#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/match_launcher.h"
#include "front_end/squad_list.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr const char* BACKDROP = "front_end\\gfx\\backdrops\\team_from_squad_selection.tga";
constexpr const char* BACKDROP_FRENCH = "front_end\\gfx\\Francais\\backdrops\\fr_team_from_squad_selection.tga";
// The squad sets, with the red common set for the buttons' lit pictures.
constexpr uint32_t SQUAD_ICONS = 0xC7;

const char* backdrop_names[3] = {BACKDROP, BACKDROP, BACKDROP};
ICON_PLACEMENT bar[3];
int32_t screen_team = -1;

void exit_prompt(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN* screen) { confirm_exit_game(screen); }

// A failed save is only traced; both callers free the squad afterwards all the same.
void save_squad(int32_t team) {
  const bool saved = save_team_squad(team);
  trace_front_end("squad team %d %s", static_cast<int>(team), saved ? "saved" : "not saved");
}

void frame(MENU_SCREEN*) { team_squad_list_frame(); }

}  // namespace

MENU_SCREEN team_from_squad_screen = configuration_screen(bar, backdrop_names, team_from_squad_open, team_from_squad_close, frame);

void prepare_team_from_squad(int32_t team_id) {
  screen_team = team_id;
  const char* name = game_settings.language == 1 ? BACKDROP_FRENCH : BACKDROP;
  // The screen was set up with this array at start-up, so the language is applied by changing the
  // entries, before the screen runs.
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = name;
  load_icon_sets(SQUAD_ICONS | (game_settings.language == 1 ? 0x1000u : 0x800u));
}

void team_from_squad_open(MENU_SCREEN* screen) {
  // The third button of the bar and Escape lead to the same exit question.
  screen->placements[2].live->slots[ICON_ACTIVATED].event = exit_prompt;
  escape_callback = confirm_exit_game;
  show_configuration_tab_bar(RESULT_AUDIO_PAGE, RESULT_VIDEO_PAGE, RESULT_GAME_SETTINGS_PAGE, RESULT_CONTROLLER_PAGE, 2);
  // The squad has to be loaded before the list is built for it, and before the trace counts its
  // players.
  load_match_squad(screen_team, 0);
  set_team_squad_list_team(screen_team, 0, -1);
  build_team_squad_list(SQUAD_FORM_FRONT_END, screen_team, NO_SQUAD_SLOT, -1);
  trace_front_end("team_from_squad open team %d players %d kicker %d", static_cast<int>(screen_team),
                  static_cast<int>(squad_player_count(screen_team)), static_cast<int>(squad_get_kicker(screen_team)));
}

void team_from_squad_close(MENU_SCREEN*) {
  // Asked before the list is freed, and not taken from screen_team, which still names the first
  // team after a switch.
  const int32_t team = squad_list_team();
  free_team_squad_list();
  hide_configuration_tab_bar();
  // With no squad loaded there is nothing to write back or free.
  if (team >= 0 && find_team_squad(team) != nullptr) {
    save_squad(team);
    free_team_squad(team);
  }
  escape_callback = nullptr;
  hide_busy_icon();
}

void switch_squad_team() {
  const int32_t team = squad_list_team(), other = other_match_team(team);
  if (!is_team_squad_list_built() || squad_list_view().form != SQUAD_FORM_FRONT_END || other < 0) return;
  // The order matters: the changes are written while the old squad is still loaded, and the list
  // goes before the squad it was built for.
  save_squad(team);
  free_team_squad_list();
  free_team_squad(team);
  load_match_squad(other, 0);
  set_team_squad_list_team(other, 0, -1);
  build_team_squad_list(SQUAD_FORM_FRONT_END, other, NO_SQUAD_SLOT, -1);
  trace_front_end("squad switched to team %d", static_cast<int>(other));
}
