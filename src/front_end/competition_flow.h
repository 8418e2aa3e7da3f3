// The competitions as a person plays them: the game mode chosen on the main menu, the tables
// drawn afresh at the competition's first day, the person's fixture copied into the current match
// record, and after the match the record copied back, the day's other fixtures given results, the
// standings updated and ordered and the next-fixture indices moved on. One match a run: nothing of
// a competition is kept from one run to the next.
#pragma once
#include <cstdint>

#include "front_end/competitions.h"
#include "front_end/game_settings.h"

// The main menu's result that asks for the next game mode.
constexpr uint8_t RESULT_GAME_MODE = 26;

// The modes the main menu's game mode button steps through, in order, wrapping: the friendly,
// the World Cup pools, the Six Nations, the Tri Nations, the Bledisloe Cup, the Calcutta Cup.
int32_t next_offered_game_mode(int32_t mode);
// The button's text for a mode.
const char* game_mode_name(int32_t mode);
// Sets the game mode: a competition is drawn from its first day with the person's match in the
// current match record; the friendly gets its default teams and venue back.
void choose_game_mode(int32_t mode);

// Draws a competition (entrants into pools, fixtures, days, kick-off hours, standings) from the
// game's random generator and copies the fixture of `own_team` on the first day into the current
// match record. A team outside the competition plays as its first team.
void start_competition(int32_t mode, int32_t own_team);

// Where the current match came from: pool (World Cup) or 255, and the fixture index.
struct FIXTURE_PLACE {
  int32_t group = -1;
  int32_t match = -1;
};
FIXTURE_PLACE current_fixture_place();
// The fixture at a place of the current competition, or null outside its tables.
MATCH_RECORD* competition_fixture(FIXTURE_PLACE place);

// The current match record copied into the fixture at the place, and back. A fixture brings its
// teams, venue, day and kick-off hour; the match brings its statistics and winner back.
bool copy_fixture_in(FIXTURE_PLACE place);
bool copy_fixture_back(FIXTURE_PLACE place);

// A result for a fixture nobody plays, drawn from the game's random generator: each side's tries,
// conversions, penalty goals and drop goals, the score from them and the winner.
void play_other_fixture(MATCH_RECORD& fixture);
// A played fixture's result added to its two standings rows: won, drawn or lost, the points of
// the rules (in the Tri Nations and the trophy series with the bonus points), points for and
// against.
void add_result_to_standings(const COMPETITION_RULES& rules, const MATCH_RECORD& fixture, STANDINGS_ENTRY& home,
                             STANDINGS_ENTRY& away);
// Positions 0 (top) on: more points first, then the better points difference, then more points
// scored, then the row order.
void order_standings(STANDINGS_ENTRY* entries, int32_t count);
// Standings words kept besides the queries' ones.
constexpr int POINTS_FOR_WORD = 0;
constexpr int POINTS_AGAINST_WORD = 1;

// After the person's match played to full time: copied back, the day's other fixtures played,
// the standings updated and ordered; in the World Cup and the leagues the next-fixture indices move
// past the day (the post-match screen then lists the day's results). False when no competition
// fixture was being played.
bool record_competition_match();
// After the post-match screen: a trophy series' next match index moves past the match played.
void end_competition_day();

// The main menu's game mode button: the current mode's name centred on (320, 135); activating it
// ends the menu with RESULT_GAME_MODE.
void add_game_mode_button();
void remove_game_mode_button();

void competition_flow_reset();
