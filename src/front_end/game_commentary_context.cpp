/*
 * Lets the commentary ask about the game through a table of small functions that read the game
 * state at the moment of each call, so a new mode, round or fixture needs no second install. The
 * stakes and the games played also remember their last value for a side or team, so that repeated
 * questions leave one trace line per change.
 */
#include "front_end/game_commentary_context.h"

#include "audio/commentary_context.h"
#include "front_end/competitions.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"

namespace {

int32_t next_fixture_of(int32_t mode) {
  switch (mode) {
    case GAME_MODE_TRI_NATIONS: return game_state.tri_nations.next_fixture;
    case GAME_MODE_SIX_NATIONS: return game_state.six_nations.next_fixture;
    case GAME_MODE_BLEDISLOE: return game_state.bledisloe.next_match;
    case GAME_MODE_CALCUTTA: return game_state.calcutta.next_match;
    default: return 0;
  }
}

// What the commentary hears of the stakes, traced when it changes for a side.
int32_t traced_stakes[2] = {-1, -1};
// The remembered -1 lets a first answer of 0 be traced. Any other side number still gets its
// answer, but no trace.
int32_t stakes_of(int32_t side, bool full_time) {
  const int32_t stakes = competition_stakes(side, full_time);
  if ((side == 0 || side == 1) && traced_stakes[side] != stakes) {
    traced_stakes[side] = stakes;
    trace_front_end("competition stakes side %d %d", static_cast<int>(side), static_cast<int>(stakes));
  }
  return stakes;
}

// And of the games each team has played, traced at its first reading and when it changes.
int32_t traced_games[TEAM_PLAY_CHOICE_COUNT + 1];
// A separate flag marks the first reading, since the zeroed table could not tell "0 games" from
// "not yet read".
bool games_traced[TEAM_PLAY_CHOICE_COUNT + 1] = {};
int32_t games_played_of(int32_t team_id) {
  const int32_t games = competition_games_played(team_id);
  if (team_id >= 0 && team_id <= TEAM_PLAY_CHOICE_COUNT && (!games_traced[team_id] || traced_games[team_id] != games)) {
    games_traced[team_id] = true;
    traced_games[team_id] = games;
    trace_front_end("competition games played team %d %d", static_cast<int>(team_id), static_cast<int>(games));
  }
  return games;
}

// Entries are matched by position, so two of the same signature could be swapped without an error.
const COMMENTARY_CONTEXT_SEAM GAME_COMMENTARY_CONTEXT = {
    [] { return game_state.game_mode; },
    [] { return game_state.knockout_round; },
    [] { return game_state.current_match.venue(); },
    [] { return game_state.current_match.kickoff_hour(); },
    [] { return game_state.options.weather; },
    [] { return game_state.options.wind; },
    stakes_of,
    games_played_of,
    next_fixture_of,
};

}  // namespace

void install_game_commentary_context() { install_commentary_context(&GAME_COMMENTARY_CONTEXT); }
