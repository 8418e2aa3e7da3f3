/*
 * Draws the fixtures of a chosen competition into game_state, keeps the match being played tied to
 * its fixture and counts results in the tables. start_competition fills one table, sets
 * current_place and copies that fixture into current_match. After the match,
 * record_competition_match copies it back, plays the day's other fixtures and orders the table;
 * end_competition_day then moves the day on. That order matters, because the recording picks its
 * fixtures by competition_day. Pool fixtures and rows hold entrant numbers while current_match and
 * the other competitions hold team ids, and team_of translates between them.
 */
#include "front_end/competition_flow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <span>

#include "core/file_io.h"
#include "core/random.h"
#include "front_end/competitions.h"
#include "front_end/front_end_trace.h"
#include "front_end/string_table.h"
#include "match_flow/match_setup.h"
#include "match_model/team_file.h"

namespace {

constexpr int32_t AUSTRALIA = 1, ENGLAND = 3, FRANCE = 5, IRELAND = 6, ITALY = 7, NEW_ZEALAND = 10,
                  SCOTLAND = 12, SOUTH_AFRICA = 13, WALES = 18;
constexpr int32_t AUCKLAND = 0, CARDIFF = 5, DUBLIN = 6, ELLIS_PARK = 7, MURRAYFIELD = 16, PARIS = 17, ROME = 18,
                  SYDNEY = 19, TWICKENHAM = 21;
constexpr int32_t FRIENDLY_HOME = 3, FRIENDLY_AWAY = 1;
// The group of every place outside the pools, leagues as well as trophies; competition_fixture
// refuses any other group there.
constexpr int32_t TROPHY_GROUP = 255;
// Stands for the bye in draw_league and for an entrant number out of range in team_of.
constexpr int32_t NO_TEAM = -1;
// The World Cup's grounds, taken in turn by the pool fixtures.
constexpr int32_t WORLD_CUP_VENUES[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 20, 21, 22};
// Kick-off hours of a day's fixtures in playing order (13:00, 15:00, 17:00, 19:00).
constexpr int32_t DAY_HOURS[] = {2, 6, 10, 14};
// By the times given above, hours count in half-hour steps from noon, so 14 is 19:00.
constexpr int32_t EVENING_HOUR = 14;
// A pool's round-robin: entrant slots of its fixtures in playing order, two a round.
constexpr int32_t POOL_PAIRS[WORLD_CUP_POOL_FIXTURES][2] = {{0, 1}, {2, 3}, {0, 2}, {3, 1}, {0, 3}, {1, 2}};

constexpr int32_t SIX_NATIONS_TEAMS[] = {ENGLAND, FRANCE, IRELAND, ITALY, SCOTLAND, WALES};
constexpr int32_t TRI_NATIONS_TEAMS[] = {NEW_ZEALAND, AUSTRALIA, SOUTH_AFRICA};

constexpr int32_t OFFERED_MODES[] = {GAME_MODE_FRIENDLY,    GAME_MODE_WORLD_CUP_POOLS, GAME_MODE_SIX_NATIONS,
                                     GAME_MODE_TRI_NATIONS, GAME_MODE_BLEDISLOE,       GAME_MODE_CALCUTTA};

// Names the fixture that current_match was copied from, so that the result can find its way back.
// It is kept here and not in game_state.
FIXTURE_PLACE current_place;

int32_t home_ground(int32_t team_id) {
  switch (team_id) {
    case AUSTRALIA: return SYDNEY;
    case ENGLAND: return TWICKENHAM;
    case FRANCE: return PARIS;
    case IRELAND: return DUBLIN;
    case ITALY: return ROME;
    case NEW_ZEALAND: return AUCKLAND;
    case SCOTLAND: return MURRAYFIELD;
    case SOUTH_AFRICA: return ELLIS_PARK;
    case WALES: return CARDIFF;
    default: return TWICKENHAM;
  }
}

// The record starts zeroed, and winner -1 marks a match without a result. The five values set here
// are also read elsewhere as words[0] to words[4], in this order.
MATCH_RECORD new_fixture(int32_t home, int32_t away, int32_t venue, int32_t day, int32_t hour) {
  MATCH_RECORD fixture{};
  fixture.home_team() = home;
  fixture.away_team() = away;
  fixture.venue() = venue;
  fixture.fixture_day() = day;
  fixture.kickoff_hour() = hour;
  fixture.winner() = -1;
  return fixture;
}

// teams must have at least as many entries as rows. The positions follow the given order until
// order_standings runs.
void set_rows(std::span<STANDINGS_ENTRY> rows, std::span<const int32_t> teams) {
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = STANDINGS_ENTRY{};
    rows[i].team = teams[i];
    rows[i].position = static_cast<uint8_t>(i);
  }
}

bool holds(std::span<const int32_t> teams, int32_t team_id) {
  return std::find(teams.begin(), teams.end(), team_id) != teams.end();
}

// Entrants shuffled into five pools of four; a pool's fixtures and rows name its teams by entrant
// number. The person's pool plays first with the next one, then the two after, then the last, so
// that the person's first match is on the first day and no day has more results than the
// post-match screen's row holds. The person's match kicks off last on its day, where the screen
// highlights the match just played.
void draw_world_cup(int32_t own_team) {
  int32_t* entrants = game_state.world_cup_entrants;
  std::iota(entrants, entrants + WORLD_CUP_ENTRANT_COUNT, 0);
  // Shuffles from the back, swapping each slot with one at or below it, so every team stays in the
  // list exactly once. The index needs a random_int that is not negative.
  for (int32_t i = WORLD_CUP_ENTRANT_COUNT - 1; i > 0; --i) std::swap(entrants[i], entrants[random_int() % (i + 1)]);
  const int32_t* own = std::find(entrants, entrants + WORLD_CUP_ENTRANT_COUNT, own_team);
  // A team that is not an entrant is replaced by the first one drawn, so there is a match to play
  // in any case.
  if (own == entrants + WORLD_CUP_ENTRANT_COUNT) own = entrants;
  // Four slots make a pool: slot 13 is in pool 3, which holds entrant numbers 12 to 15.
  const int32_t own_pool = static_cast<int32_t>(own - entrants) / WORLD_CUP_POOL_TEAMS;
  int32_t venue = 0;
  for (int32_t p = 0; p < WORLD_CUP_POOL_COUNT; ++p) {
    WORLD_CUP_POOL& pool = game_state.world_cup_pools[p];
    pool.next_fixture = 0;
    const int32_t entrant_numbers[WORLD_CUP_POOL_TEAMS] = {4 * p, 4 * p + 1, 4 * p + 2, 4 * p + 3};
    set_rows(pool.standings, entrant_numbers);
    // Distance from the person's pool, wrapping round: with own_pool 3, pools 3, 4, 0, 1, 2 get
    // order 0 to 4. Adding the pool count keeps the remainder from going negative.
    const int32_t order = (p - own_pool + WORLD_CUP_POOL_COUNT) % WORLD_CUP_POOL_COUNT;
    for (int32_t f = 0; f < WORLD_CUP_POOL_FIXTURES; ++f) {
      const int32_t round = f / 2;
      // Two pools share a day and each round takes three days: the person's pool plays on days 0,
      // 3 and 6, the last pool on 2, 5 and 8. Fixtures so lie in day order, which play_day relies
      // on.
      const int32_t day = 3 * round + order / 2;
      // The first pool of a day gets 13:00 and 15:00, the second 17:00 and 19:00.
      const int32_t hour = DAY_HOURS[(order % 2) * 2 + f % 2];
      pool.fixtures[f] = new_fixture(4 * p + POOL_PAIRS[f][0], 4 * p + POOL_PAIRS[f][1],
                                     WORLD_CUP_VENUES[venue++ % std::size(WORLD_CUP_VENUES)], day, hour);
    }
  }
  const int32_t entrant = static_cast<int32_t>(own - entrants);
  WORLD_CUP_POOL& pool = game_state.world_cup_pools[own_pool];
  // The own team's match of the first round is one of the pool's first two fixtures.
  const bool first = pool.fixtures[0].words[0] == entrant || pool.fixtures[0].words[1] == entrant;
  current_place = {own_pool, first ? 0 : 1};
  MATCH_RECORD& played = pool.fixtures[current_place.match];
  // The second fixture of the next pool, order 1, has the day's last hour, 14. After the swap the
  // person's match has it, and the other takes 2 or 6. Only the hours move, so the fixture order
  // in the pools is unchanged.
  MATCH_RECORD& last = game_state.world_cup_pools[(own_pool + 1) % WORLD_CUP_POOL_COUNT].fixtures[1];
  std::swap(played.kickoff_hour(), last.kickoff_hour());
}

// A round robin by the circle method: the own team stays in place and meets someone every round
// (with an odd count the bye sits next to it, so it never sits out the first round); `legs` 2
// plays every pairing again with the grounds swapped.
template <typename TABLE>
void draw_league(TABLE& table, std::span<const int32_t> teams, int32_t own_team, int32_t legs, bool day_per_fixture) {
  // Holds up to eight places including the bye: six teams use six, three teams use four.
  int32_t circle[8];
  int32_t n = 0;
  // A team outside the competition is replaced by the first of the list.
  const int32_t own = holds(teams, own_team) ? own_team : teams[0];
  circle[n++] = own;
  if (teams.size() % 2 != 0) circle[n++] = NO_TEAM;
  for (int32_t t : teams)
    if (t != own) circle[n++] = t;
  table.next_fixture = 0;
  set_rows(table.standings, teams);
  int32_t f = 0;
  int32_t own_first = 0;
  for (int32_t leg = 0; leg < legs; ++leg) {
    int32_t ring[8];
    // Each leg starts from the same ring, so the pairings repeat in the same order; the leg in the
    // parity test below turns the grounds round.
    std::copy(circle, circle + n, ring);
    for (int32_t round = 0; round < n - 1; ++round) {
      int32_t slot = 0;
      // The own team's pairing last: it kicks off last and ends the day's list.
      for (int32_t i = n / 2 - 1; i >= 0; --i) {
        int32_t a = ring[i], b = ring[n - 1 - i];
        if (a == NO_TEAM || b == NO_TEAM) continue;
        // Grounds alternate by round: the own team, pair 0, is at home in round 0 of the first
        // leg, away in round 1, and the other way round in the second leg.
        if ((round + i + leg) % 2 != 0) std::swap(a, b);
        // Six teams play rounds on days 0 to 4, three matches a day. With a day for each fixture,
        // three teams over two legs fill days 0 to 5, each in the evening.
        const int32_t day = day_per_fixture ? f : leg * (n - 1) + round;
        const int32_t hour = day_per_fixture ? EVENING_HOUR : DAY_HOURS[slot++];
        if (f < TABLE::fixture_count) table.fixtures[f] = new_fixture(a, b, home_ground(a), day, hour);
        // Pairs are written from the innermost out, so with six teams the own team's first match
        // is fixture 2; with three teams the bye is skipped and it is fixture 0.
        if (leg == 0 && round == 0 && i == 0) own_first = f;
        ++f;
      }
      // Moves the last place to index 1 and leaves index 0 alone: A B C D becomes A D B C, which
      // gives the own team a new opponent.
      std::rotate(ring + 1, ring + n - 1, ring + n);
    }
  }
  current_place = {TROPHY_GROUP, own_first};
}

// Match m is played on day m, so the day and next_match go up together in end_competition_day. The
// holder takes the first row and the first home match.
template <typename TABLE>
void draw_trophy(TABLE& table, int32_t holder, int32_t challenger) {
  table.next_match = 0;
  table.stored_count = 0;
  table.stored_results = nullptr;
  const int32_t teams[2] = {holder, challenger};
  set_rows(table.standings, teams);
  for (int32_t m = 0; m < TABLE::match_count; ++m) {
    // The second match is at the challenger's ground, the teams the other way round.
    const bool away_leg = m == 1;
    const int32_t home = away_leg ? challenger : holder;
    const int32_t away = away_leg ? holder : challenger;
    table.fixtures[m] = new_fixture(home, away, home_ground(home), m, EVENING_HOUR);
  }
  current_place = {TROPHY_GROUP, 0};
}

// The user file of a team the person has not played before comes from the default teams, as the
// friendly's two do at start-up; a file already there (perhaps edited) is kept.
void ensure_user_team(int32_t team_id) {
  char path[256];
  if (team_file_path(path, USER_TEAMS_FOLDER, team_id) && file_exists(path) == 0) copy_default_team(team_id);
}

// A fixture and its table name a team the same way (a team id, in the pools an entrant number).
STANDINGS_ENTRY* row_of(std::span<STANDINGS_ENTRY> rows, int32_t team) {
  for (STANDINGS_ENTRY& row : rows) {
    if (row.team == team) return &row;
  }
  return nullptr;
}

bool in_pools() { return game_state.game_mode == GAME_MODE_WORLD_CUP_POOLS; }

// The team id a fixture's or row's team word names.
int32_t team_of(int32_t team) {
  // Outside the pools the word is already a team id. In the pools it is a slot of
  // world_cup_entrants, so entrant 5 gives whichever team was drawn sixth.
  if (!in_pools()) return team;
  return team >= 0 && team < WORLD_CUP_ENTRANT_COUNT ? game_state.world_cup_entrants[team] : NO_TEAM;
}

void trace_result(const MATCH_RECORD& fixture) {
  trace_front_end("result %d %d v %d %d", static_cast<int>(team_of(fixture.words[0])),
                  static_cast<int>(fixture.words[SUMMARY_STATISTIC_FIRST]),
                  static_cast<int>(fixture.words[MATCH_STATISTICS_STRIDE + SUMMARY_STATISTIC_FIRST]),
                  static_cast<int>(team_of(fixture.words[1])));
}

// The fixtures of the current day from the next one on: the others played, every one counted in
// the table, the index moved past them.
void play_day(std::span<MATCH_RECORD> fixtures, int32_t& next, std::span<STANDINGS_ENTRY> rows,
              const MATCH_RECORD* played) {
  const COMPETITION_RULES* rules = find_competition_rules(game_state.game_mode);
  const int32_t count = static_cast<int32_t>(fixtures.size());
  // Stops at the first fixture of another day, so the list must be in day order. A pool with next
  // at 2 on day 3 plays fixtures 2 and 3 and stops at 4, which is on day 6; a pool with no match
  // today plays none.
  while (next >= 0 && next < count && fixtures[next].fixture_day() == game_state.competition_day) {
    MATCH_RECORD& fixture = fixtures[next];
    // Compares addresses, so played must point into the table itself. A pointer to a copy would
    // not match, and the person's result would be drawn over at random.
    if (&fixture != played) play_other_fixture(fixture);
    STANDINGS_ENTRY* home = row_of(rows, fixture.home_team());
    STANDINGS_ENTRY* away = row_of(rows, fixture.away_team());
    if (rules && home && away) add_result_to_standings(*rules, fixture, *home, *away);
    trace_result(fixture);
    ++next;
  }
  order_standings(rows.data(), static_cast<int32_t>(rows.size()));
}

template <typename TABLE>
void play_league_day(TABLE& table, const MATCH_RECORD* played) {
  // The table keeps its index in a byte while play_day advances an int32_t, so the value goes
  // through a local and back.
  int32_t next = table.next_fixture;
  play_day(table.fixtures, next, table.standings, played);
  table.next_fixture = static_cast<uint8_t>(next);
}

// Only the person's match exists on a trophy day, so no other fixtures are played. next_match
// stays as it is until end_competition_day.
template <typename TABLE>
void record_trophy_match(TABLE& table, const MATCH_RECORD& played) {
  const COMPETITION_RULES* rules = find_competition_rules(game_state.game_mode);
  STANDINGS_ENTRY* home = row_of(table.standings, played.words[0]);
  STANDINGS_ENTRY* away = row_of(table.standings, played.words[1]);
  if (rules && home && away) add_result_to_standings(*rules, played, *home, *away);
  trace_result(played);
  order_standings(table.standings, 2);
}

void trace_standings(std::span<const STANDINGS_ENTRY> rows) {
  for (const STANDINGS_ENTRY& row : rows) {
    const int32_t team = team_of(row.team);
    trace_front_end("standing %d team %d points %d won %d drawn %d lost %d", static_cast<int>(row.position),
                    static_cast<int>(team), static_cast<int>(row.points), static_cast<int>(row.won),
                    static_cast<int>(row.drawn), static_cast<int>(row.lost));
  }
}

// These modes take their table points from add_series_match_points instead of the win, draw and
// loss values of the rules.
bool is_bonus_competition(int32_t mode) {
  return mode == GAME_MODE_TRI_NATIONS || mode == GAME_MODE_BLEDISLOE || mode == GAME_MODE_CALCUTTA;
}

}  // namespace

int32_t next_offered_game_mode(int32_t mode) {
  const int32_t* at = std::find(std::begin(OFFERED_MODES), std::end(OFFERED_MODES), mode);
  // The last mode and one that is not offered both lead back to the friendly.
  if (at == std::end(OFFERED_MODES) || at + 1 == std::end(OFFERED_MODES)) return OFFERED_MODES[0];
  return at[1];
}

const char* game_mode_name(int32_t mode) {
  const bool french = game_settings.language == 1;
  switch (mode) {
    case GAME_MODE_FRIENDLY: return french ? "Match amical" : "Friendly Match";
    case GAME_MODE_WORLD_CUP_POOLS: return french ? "Coupe du Monde" : "World Cup";
    case GAME_MODE_TRI_NATIONS: return string_text(113);
    case GAME_MODE_SIX_NATIONS: return string_text(114);
    case GAME_MODE_BLEDISLOE: return string_text(115);
    case GAME_MODE_CALCUTTA: return string_text(116);
    default: return "";
  }
}

// The draw has to come before copy_fixture_in, because it sets current_place. An unknown mode
// returns with the mode and day already set but current_match untouched. The trophies have fixed
// teams and ignore own_team.
void start_competition(int32_t mode, int32_t own_team) {
  game_state.game_mode = mode;
  game_state.competition_day = 0;
  current_place = {};
  switch (mode) {
    case GAME_MODE_WORLD_CUP_POOLS: draw_world_cup(own_team); break;
    case GAME_MODE_SIX_NATIONS: draw_league(game_state.six_nations, SIX_NATIONS_TEAMS, own_team, 1, false); break;
    case GAME_MODE_TRI_NATIONS: draw_league(game_state.tri_nations, TRI_NATIONS_TEAMS, own_team, 2, true); break;
    case GAME_MODE_BLEDISLOE: draw_trophy(game_state.bledisloe, NEW_ZEALAND, AUSTRALIA); break;
    case GAME_MODE_CALCUTTA: draw_trophy(game_state.calcutta, ENGLAND, SCOTLAND); break;
    default: return;
  }
  copy_fixture_in(current_place);
  const MATCH_RECORD& current = game_state.current_match;
  trace_front_end("competition %d fixture %d.%d: %d v %d venue %d day %d hour %d", static_cast<int>(mode),
                  static_cast<int>(current_place.group), static_cast<int>(current_place.match),
                  static_cast<int>(current.words[0]), static_cast<int>(current.words[1]),
                  static_cast<int>(current.words[2]), static_cast<int>(current.words[3]),
                  static_cast<int>(current.words[4]));
}

void choose_game_mode(int32_t mode) {
  if (mode == GAME_MODE_FRIENDLY) {
    game_state.game_mode = mode;
    // A friendly belongs to no table: competition_fixture gives null in this mode, so
    // record_competition_match returns false and end_competition_day does nothing.
    current_place = {};
    MATCH_RECORD& current = game_state.current_match;
    current = MATCH_RECORD{};
    current.home_team() = FRIENDLY_HOME;
    current.away_team() = FRIENDLY_AWAY;
    current.venue() = game_settings.friendly_venue;
    current.kickoff_hour() = 12;
    trace_front_end("game mode %d", static_cast<int>(mode));
    return;
  }
  // The Part leaves every competition's difficulty at 0 (the people's side raised to the top
  // ratings, the computer's lowered to the bottom) until a competition screen sets it; a
  // competition started here plays at the middle, as a friendly does.
  float* skill = nullptr;
  switch (mode) {
    case GAME_MODE_WORLD_CUP_POOLS: skill = &game_settings.skill_world_cup; break;
    case GAME_MODE_SIX_NATIONS: skill = &game_settings.skill_six_nations; break;
    case GAME_MODE_TRI_NATIONS: skill = &game_settings.skill_tri_nations; break;
    case GAME_MODE_BLEDISLOE: skill = &game_settings.skill_bledisloe; break;
    case GAME_MODE_CALCUTTA: skill = &game_settings.skill_calcutta; break;
    default: return;
  }
  // Exactly 0 counts as not set; a level chosen earlier is kept.
  if (*skill == 0.0f) *skill = 0.5f;
  trace_front_end("game mode %d", static_cast<int>(mode));
  // The person plays the friendly's home team where the competition has it.
  start_competition(mode, FRIENDLY_HOME);
  // Reads current_match, not the fixture, since there even a pool match carries team ids.
  ensure_user_team(game_state.current_match.home_team());
  ensure_user_team(game_state.current_match.away_team());
}

FIXTURE_PLACE current_fixture_place() { return current_place; }

// The mode selects the table and the place selects the fixture within it; a friendly, a wrong
// group or an index out of range gives null. The pointer leads into game_state, so writing through
// it changes the stored fixture.
MATCH_RECORD* competition_fixture(FIXTURE_PLACE place) {
  const int32_t m = place.match;
  switch (game_state.game_mode) {
    case GAME_MODE_WORLD_CUP_POOLS:
      if (place.group < 0 || place.group >= WORLD_CUP_POOL_COUNT || m < 0 || m >= WORLD_CUP_POOL_FIXTURES) return nullptr;
      return &game_state.world_cup_pools[place.group].fixtures[m];
    case GAME_MODE_SIX_NATIONS:
      return place.group == TROPHY_GROUP && m >= 0 && m < SIX_NATIONS_TABLE::fixture_count ? &game_state.six_nations.fixtures[m] : nullptr;
    case GAME_MODE_TRI_NATIONS:
      return place.group == TROPHY_GROUP && m >= 0 && m < TRI_NATIONS_TABLE::fixture_count ? &game_state.tri_nations.fixtures[m] : nullptr;
    case GAME_MODE_BLEDISLOE:
      return place.group == TROPHY_GROUP && m >= 0 && m < BLEDISLOE_TABLE::match_count ? &game_state.bledisloe.fixtures[m] : nullptr;
    case GAME_MODE_CALCUTTA:
      return place.group == TROPHY_GROUP && m >= 0 && m < CALCUTTA_TABLE::match_count ? &game_state.calcutta.fixtures[m] : nullptr;
    default: return nullptr;
  }
}

bool copy_fixture_in(FIXTURE_PLACE place) {
  const MATCH_RECORD* fixture = competition_fixture(place);
  if (fixture == nullptr) return false;
  MATCH_RECORD& current = game_state.current_match;
  current = *fixture;
  // The match plays team ids; a pool fixture names entrants.
  current.home_team() = team_of(fixture->words[0]);
  current.away_team() = team_of(fixture->words[1]);
  return true;
}

bool copy_fixture_back(FIXTURE_PLACE place) {
  MATCH_RECORD* fixture = competition_fixture(place);
  if (fixture == nullptr) return false;
  // Saved before the overwrite: current_match holds team ids, which in a pool would no longer
  // match the entrant numbers in the standings.
  const int32_t home = fixture->words[0], away = fixture->words[1];
  *fixture = game_state.current_match;
  // A pool fixture keeps naming its entrants.
  if (in_pools()) {
    fixture->home_team() = home;
    fixture->away_team() = away;
  }
  return true;
}

void play_other_fixture(MATCH_RECORD& fixture) {
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t tries = random_int() % 5;
    // tries + 1 allows every tries count from none converted to all converted and keeps the
    // divisor above zero.
    const int32_t conversions = random_int() % (tries + 1);
    const int32_t penalties = random_int() % 5;
    const int32_t drops = random_int() % 6 == 0 ? 1 : 0;
    fixture.statistic(side, STAT_TRIES) = tries;
    fixture.statistic(side, STAT_CONVERSIONS) = conversions;
    fixture.statistic(side, STAT_PENALTY_GOALS) = penalties;
    fixture.statistic(side, STAT_DROP_GOALS) = drops;
    // Three tries, two conversions and one penalty give 15 + 4 + 3 = 22; the highest score this
    // can draw is 20 + 8 + 12 + 3 = 43.
    fixture.statistic(side, STAT_SCORE) = 5 * tries + 2 * conversions + 3 * penalties + 3 * drops;
  }
  // Set after the loop, as the winner depends on both sides' scores.
  fixture.winner() = match_winner(fixture);
}

// Adds to running totals, so it must run just once for each fixture. Only the rows' counts change
// here; positions wait for order_standings.
void add_result_to_standings(const COMPETITION_RULES& rules, const MATCH_RECORD& fixture, STANDINGS_ENTRY& home,
                             STANDINGS_ENTRY& away) {
  const int32_t home_score = fixture.words[SUMMARY_STATISTIC_FIRST];
  const int32_t away_score = fixture.words[MATCH_STATISTICS_STRIDE + SUMMARY_STATISTIC_FIRST];
  if (home_score > away_score) {
    ++home.won;
    ++away.lost;
  } else if (home_score < away_score) {
    ++home.lost;
    ++away.won;
  } else {
    ++home.drawn;
    ++away.drawn;
  }
  if (is_bonus_competition(rules.game_mode)) {
    add_series_match_points(summarise_match(fixture), home.points, away.points);
  } else {
    home.points += home_score > away_score ? rules.win : home_score < away_score ? rules.loss : rules.draw;
    away.points += away_score > home_score ? rules.win : away_score < home_score ? rules.loss : rules.draw;
  }
  home.free_words[POINTS_FOR_WORD] += home_score;
  home.free_words[POINTS_AGAINST_WORD] += away_score;
  away.free_words[POINTS_FOR_WORD] += away_score;
  away.free_words[POINTS_AGAINST_WORD] += home_score;
}

// Leaves the entries where they are and writes only their position, so row numbers remain valid.
// Points decide first, then points difference, then points scored; a full tie keeps the row order.
// Rows with points 4, 9, 4 and differences 10, 0, 25 get positions 2, 0, 1.
void order_standings(STANDINGS_ENTRY* entries, int32_t count) {
  int32_t order[8];
  // Matches the size of order; rows beyond the eighth would keep their old position.
  count = std::clamp(count, 0, 8);
  std::iota(order, order + count, 0);
  const auto difference = [entries](int32_t i) {
    // Subtracts in 64 bits so that large totals cannot overflow.
    return int64_t{entries[i].free_words[POINTS_FOR_WORD]} - entries[i].free_words[POINTS_AGAINST_WORD];
  };
  std::stable_sort(order, order + count, [&](int32_t a, int32_t b) {
    if (entries[a].points != entries[b].points) return entries[a].points > entries[b].points;
    if (difference(a) != difference(b)) return difference(a) > difference(b);
    return entries[a].free_words[POINTS_FOR_WORD] > entries[b].free_words[POINTS_FOR_WORD];
  });
  for (int32_t p = 0; p < count; ++p) entries[order[p]].position = static_cast<uint8_t>(p);
}

bool record_competition_match() {
  // Comes first, so that the table holds the real result when play_day reaches that fixture. Call
  // this once per match: a trophy would count the same result again.
  if (!copy_fixture_back(current_place)) return false;
  const MATCH_RECORD* played = competition_fixture(current_place);
  switch (game_state.game_mode) {
    case GAME_MODE_WORLD_CUP_POOLS:
      // Every pool is offered the day, but only those with a fixture on it play; played is found
      // in just one of them.
      for (WORLD_CUP_POOL& pool : game_state.world_cup_pools) {
        play_day(pool.fixtures, pool.next_fixture, pool.standings, played);
      }
      trace_standings(game_state.world_cup_pools[current_place.group].standings);
      break;
    case GAME_MODE_SIX_NATIONS:
      play_league_day(game_state.six_nations, played);
      trace_standings(game_state.six_nations.standings);
      break;
    case GAME_MODE_TRI_NATIONS:
      play_league_day(game_state.tri_nations, played);
      trace_standings(game_state.tri_nations.standings);
      break;
    case GAME_MODE_BLEDISLOE:
      record_trophy_match(game_state.bledisloe, *played);
      trace_standings(game_state.bledisloe.standings);
      break;
    case GAME_MODE_CALCUTTA:
      record_trophy_match(game_state.calcutta, *played);
      trace_standings(game_state.calcutta.standings);
      break;
    default: return false;
  }
  trace_front_end("competition day %d played %d of %d", static_cast<int>(game_state.competition_day),
                  competition_day_played_count(), competition_day_fixture_count());
  return true;
}

// Call after record_competition_match. Leagues and pools have moved their own index in play_day,
// so only the trophies move theirs here.
void end_competition_day() {
  if (competition_fixture(current_place) == nullptr) return;
  if (game_state.game_mode == GAME_MODE_BLEDISLOE) ++game_state.bledisloe.next_match;
  if (game_state.game_mode == GAME_MODE_CALCUTTA) ++game_state.calcutta.next_match;
  ++game_state.competition_day;
  current_place = {};
}

// Clears only the place and the button; the tables in game_state stay until the next draw.
void competition_flow_reset() {
  remove_game_mode_button();
  current_place = {};
}
