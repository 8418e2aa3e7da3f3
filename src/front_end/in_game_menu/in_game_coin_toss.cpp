/*
 * Holds a request flag for a coin toss and runs the toss over the frozen match. igm_run_coin_toss
 * freezes the screen, loads the icons, runs the toss for the current teams, then unloads and
 * unfreezes.
 */
#include "front_end/in_game_menu/in_game_coin_toss.h"

#include <cstdint>

#include "front_end/coin_toss.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/in_game_menu.h"
#include "menu/menu_icons.h"

namespace {

uint8_t requested = 0;
uint8_t running = 0;

}  // namespace

void igm_request_coin_toss() { requested = 1; }
bool igm_is_coin_toss_requested() { return requested != 0; }
bool igm_is_coin_toss_running() { return running != 0; }

void igm_run_coin_toss() {
  // Cleared before the running test, so a request made during a toss is dropped, not queued.
  requested = 0;
  if (running != 0) return;
  running = 1;
  trace_front_end("in-game coin toss");
  freeze_match_screen(1, 1, TRANSITION_AT_ONCE);
  load_igm_coin_toss_icons();
  MATCH_RECORD& current = game_state.current_match;
  run_coin_toss(current.home_team(), current.away_team(), game_state.options.home_human != 0,
                game_state.options.away_human != 0, 0, true, false);
  menu_result = 0;
  // A reset during the toss clears running, and the unloading and unfreezing are then skipped.
  if (running != 0) {
    unload_igm_icon_sets();
    unload_icon_sets();
    unfreeze_match_screen(1, 1);
    running = 0;
  }
}

void in_game_coin_toss_reset() { requested = running = 0; }
