/*
 * Answers questions about the competition tables in game_state, and judges what the match in
 * progress means for a side. competition_stakes adds the points of the current score to both
 * teams' rows, picks a rival and compares the totals each can still reach; the two trophy series
 * branch off into rules of their own. Trophy winners come from adding up the series points of a
 * tournament, match by match. Rows are returned as pointers into game_state, so they follow later
 * changes to the tables and can be compared by address.
 */
#include "front_end/competitions.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace {

constexpr COMPETITION_RULES RULES[] = {
    {GAME_MODE_WORLD_CUP_POOLS, 3, 2, 1, 3}, {GAME_MODE_SIX_NATIONS, 2, 1, 0, 5},
    {GAME_MODE_TRI_NATIONS, 4, 2, 0, 4},     {GAME_MODE_BLEDISLOE, 4, 2, 0, 3},
    {GAME_MODE_CALCUTTA, 4, 2, 0, 1},
};

constexpr int SCORE_WORD = 5;
constexpr int TRIES_WORD = 6;
constexpr int BONUS_TRIES = 4;       // tries in a match that earn a bonus point
constexpr int LOSING_BONUS_MARGIN = 6;  // a defeat by this much or less earns a bonus point

// Words 0 and 1 of a record are the team ids, 2 the venue and 3 the day. Side 1 has its score one
// stride further on, at MATCH_STATISTICS_STRIDE + 5.
int32_t score_of(const MATCH_RECORD& record, int side) { return record.words[MATCH_STATISTICS_STRIDE * side + SCORE_WORD]; }
int32_t tries_of(const MATCH_RECORD& record, int side) { return record.words[MATCH_STATISTICS_STRIDE * side + TRIES_WORD]; }

// The rows of the current trophy or league table; empty in the World Cup and the other modes.
std::span<const STANDINGS_ENTRY> league_entries() {
  // The World Cup pools give an empty span too: their rows hold entrant numbers and are split over
  // several tables, so the row lookups handle that mode before coming here.
  switch (game_state.game_mode) {
    case GAME_MODE_SIX_NATIONS: return game_state.six_nations.standings;
    case GAME_MODE_TRI_NATIONS: return game_state.tri_nations.standings;
    case GAME_MODE_BLEDISLOE: return game_state.bledisloe.standings;
    case GAME_MODE_CALCUTTA: return game_state.calcutta.standings;
    default: return {};
  }
}

// A pool row names an entrant; a number outside the entrant table names no team.
bool pool_entry_is(const STANDINGS_ENTRY& entry, int team_id) {
  return entry.team >= 0 && entry.team < WORLD_CUP_ENTRANT_COUNT && game_state.world_cup_entrants[entry.team] == team_id;
}

int32_t saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Searches by the stored position, so the rows need not lie in table order. On duplicate positions
// the first row wins; a position nobody holds gives null.
const STANDINGS_ENTRY* entry_at_position(std::span<const STANDINGS_ENTRY> entries, int position) {
  for (const STANDINGS_ENTRY& entry : entries)
    if (entry.position == position) return &entry;
  return nullptr;
}

int32_t games_played(const STANDINGS_ENTRY& entry) { return entry.won + entry.drawn + entry.lost; }

int count_on_day(std::span<const MATCH_RECORD> fixtures) {
  return static_cast<int>(std::count_if(fixtures.begin(), fixtures.end(), [](const MATCH_RECORD& fixture) {
    return fixture.words[3] == game_state.competition_day;
  }));
}

template <typename TABLE>
int league_played_today(const TABLE& table) {
  // The index of the next fixture doubles as the number played, which holds only while fixtures
  // are played in array order. With next_fixture 4 and fixtures 3, 4 and 5 on today, the count is
  // 1.
  const int played = std::min<int>(table.next_fixture, TABLE::fixture_count);
  return count_on_day(std::span(table.fixtures, static_cast<size_t>(played)));
}

// One tournament of a trophy: its matches either stored or still in the live fixtures.
template <typename TABLE>
int32_t tournament_winner(const TABLE& table, int tournament) {
  const int matches = TABLE::match_count;
  RESULT_SUMMARY summaries[TABLE::match_count];
  for (int i = 0; i < matches; ++i) {
    // A negative tournament reads the live fixtures. Stored ones lie back to back, so with two
    // matches each, tournament 1 begins at summary 2.
    summaries[i] = tournament < 0 ? summarise_match(table.fixtures[i]) : table.stored_results[tournament * matches + i];
  }
  const int32_t team_a = summaries[0].home_team;
  const int32_t team_b = summaries[0].away_team;
  int32_t total_a = 0;
  int32_t total_b = 0;
  for (int i = 0; i < matches; ++i) {
    // The second match is played at team B's ground, with the teams the other way round.
    if (i == 1) add_series_match_points(summaries[i], total_b, total_a);
    else add_series_match_points(summaries[i], total_a, total_b);
  }
  if (total_a > total_b) return team_a;
  if (total_b > total_a) return team_b;
  return -1;
}

// A drawn tournament hands the trophy to the most recent decided one before it, and with none
// decided it stays with the holder.
template <typename TABLE>
int find_trophy_winner(const TABLE& table, bool use_holder, int tournament) {
  if (tournament == 255) tournament = CURRENT_TOURNAMENT;
  const int stored = table.stored_results ? table.stored_count : 0;
  int32_t winner = -1;
  if (tournament >= CURRENT_TOURNAMENT && tournament < stored) {
    // Walks from the requested tournament towards older ones. With -1 and 0 drawn and 1 decided,
    // it returns the winner of tournament 1.
    for (; winner < 0 && tournament < stored; ++tournament) winner = tournament_winner(table, tournament);
  }
  if (winner >= 0) return winner;
  return use_holder ? table.standings[0].team : -1;
}

struct MATCH_POINTS {
  int64_t own;
  int64_t opponent;
};

MATCH_POINTS points_at_current_score(const COMPETITION_RULES& rules, int side, bool tri_nations) {
  const MATCH_RECORD& match = game_state.current_match;
  const int64_t margin = int64_t{score_of(match, side)} - score_of(match, 1 - side);
  MATCH_POINTS points{rules.draw, rules.draw};
  if (margin > 0) points = {rules.win, rules.loss};
  if (margin < 0) points = {rules.loss, rules.win};
  if (!tri_nations) return points;
  // Bonuses count in the Tri Nations only. A side losing 20 to 25 with four tries gets 0 + 1 + 1 =
  // 2 points; the opponent gets 4, or 5 with four tries of its own.
  if (tries_of(match, side) >= BONUS_TRIES) ++points.own;
  if (tries_of(match, 1 - side) >= BONUS_TRIES) ++points.opponent;
  if (margin > 0 && margin <= LOSING_BONUS_MARGIN) ++points.opponent;
  if (margin < 0 && margin >= -LOSING_BONUS_MARGIN) ++points.own;
  return points;
}

int calcutta_stakes(int side, bool full_time, int32_t own_team) {
  const MATCH_RECORD& match = game_state.current_match;
  // At full time the answer comes from the live Calcutta fixtures, not from current_match, so the
  // result must be stored there first. A draw goes to the last earlier winner, or else to the
  // holder.
  if (full_time) return find_calcutta_cup_winner(true, CURRENT_TOURNAMENT) == own_team ? STAKES_DECIDED : STAKES_OUT_OF_REACH;
  return score_of(match, side) >= score_of(match, 1 - side) ? STAKES_LEADING : STAKES_TRAILING;
}

int bledisloe_stakes(int side, bool full_time, int32_t own_team, const STANDINGS_ENTRY& own) {
  const MATCH_RECORD& match = game_state.current_match;
  const int64_t margin = int64_t{score_of(match, side)} - score_of(match, 1 - side);
  if (full_time && game_state.bledisloe.next_match == 2) {
    return find_bledisloe_cup_winner(true, CURRENT_TOURNAMENT) == own_team ? STAKES_DECIDED : STAKES_OUT_OF_REACH;
  }
  if (full_time && ((margin > 0 && (own.won == 1 || own.lost >= 1)) || own.won > 1)) return STAKES_DECIDED;
  if (margin == 0) return own.drawn > 0 ? STAKES_TRAILING : own.won > 0 ? STAKES_LEADING : STAKES_NOTHING;
  if (margin < 0) return own.drawn > 0 ? STAKES_OUT_OF_REACH : own.lost > 0 ? STAKES_TRAILING : STAKES_NOTHING;
  // Being ahead counts as one more win: with one already in the table that makes two out of three
  // and is reported as decided, while after a defeat it only gives the lead.
  return own.won > 0 ? STAKES_DECIDED : own.lost > 0 ? STAKES_LEADING : STAKES_NOTHING;
}

// The pool team that can still reach the second-best total, the lowest placed one on a tie.
const STANDINGS_ENTRY* world_cup_rival(const COMPETITION_RULES& rules, const STANDINGS_ENTRY* own, int64_t own_max,
                                       const STANDINGS_ENTRY* opponent, int64_t opp_max) {
  const STANDINGS_ENTRY* at[WORLD_CUP_POOL_TEAMS] = {};
  int64_t maxima[WORLD_CUP_POOL_TEAMS] = {};
  int32_t sorted[WORLD_CUP_POOL_TEAMS] = {};
  int found = 0;
  for (int position = 0; position < WORLD_CUP_POOL_TEAMS; ++position) {
    const STANDINGS_ENTRY* entry = standings_entry_at_position(position, own);
    if (!entry) continue;
    at[position] = entry;
    // own and opponent bring maxima that already include the current score. The others are worked
    // out from the table: 4 points after 2 of 3 games can reach 4 + 3 * 1 = 7.
    if (entry == own) maxima[position] = own_max;
    else if (entry == opponent) maxima[position] = opp_max;
    else maxima[position] = int64_t{entry->points} + int64_t{rules.win} * (rules.games_per_team - int64_t{games_played(*entry)});
    sorted[found++] = saturate(maxima[position]);
  }
  if (found < 2) return nullptr;
  std::qsort(sorted, static_cast<size_t>(found), sizeof(sorted[0]), compare_descending);
  const STANDINGS_ENTRY* rival = nullptr;
  for (int position = 0; position < WORLD_CUP_POOL_TEAMS; ++position) {
    // Both sides are saturated, since sorted holds values cut to 32 bits. There is no break, so
    // later positions overwrite earlier ones: maxima of 9, 7, 7 and 4 pick position 2.
    if (at[position] && saturate(maxima[position]) == sorted[1]) rival = at[position];
  }
  return rival;
}

}  // namespace

const COMPETITION_RULES* find_competition_rules(int game_mode) {
  for (const COMPETITION_RULES& rules : RULES)
    if (rules.game_mode == game_mode) return &rules;
  return nullptr;
}

const STANDINGS_ENTRY* find_standings_entry(int team_id) {
  if (game_state.game_mode == GAME_MODE_WORLD_CUP_POOLS) {
    // Pool rows hold entrant numbers, so pool_entry_is translates them; comparing entry.team with
    // team_id directly could match the wrong team.
    for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools)
      for (const STANDINGS_ENTRY& entry : pool.standings)
        if (pool_entry_is(entry, team_id)) return &entry;
    return nullptr;
  }
  for (const STANDINGS_ENTRY& entry : league_entries())
    if (entry.team == team_id) return &entry;
  return nullptr;
}

int competition_games_played(int team_id) {
  switch (game_state.game_mode) {
    case GAME_MODE_WORLD_CUP_KNOCKOUTS: return -1;
    case GAME_MODE_BLEDISLOE: return game_state.bledisloe.next_match;
    case GAME_MODE_CALCUTTA: return game_state.calcutta.next_match;
    case GAME_MODE_WORLD_CUP_POOLS:
    case GAME_MODE_SIX_NATIONS:
    case GAME_MODE_TRI_NATIONS: {
      const STANDINGS_ENTRY* entry = find_standings_entry(team_id);
      return entry ? games_played(*entry) : -1;
    }
    default: return 0;
  }
}

const STANDINGS_ENTRY* standings_entry_at_position(int position, const STANDINGS_ENTRY* entry) {
  // The row argument matters only in the pools, where a position alone is ambiguous; in the other
  // modes it may be null.
  if (game_state.game_mode != GAME_MODE_WORLD_CUP_POOLS) return entry_at_position(league_entries(), position);
  if (!entry) return nullptr;
  for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools) {
    const bool holds = std::any_of(std::begin(pool.standings), std::end(pool.standings),
                                   [entry](const STANDINGS_ENTRY& row) { return row.team == entry->team; });
    if (holds) return entry_at_position(pool.standings, position);
  }
  return nullptr;
}

int competition_stakes(int side, bool full_time) {
  const COMPETITION_RULES* found_rules = find_competition_rules(game_state.game_mode);
  if (!found_rules || (side != 0 && side != 1)) return STAKES_NOTHING;
  const COMPETITION_RULES& rules = *found_rules;
  const int mode = game_state.game_mode;
  const bool tri_nations = mode == GAME_MODE_TRI_NATIONS;
  const int32_t own_team = game_state.current_match.words[side];
  const int32_t opponent_team = game_state.current_match.words[1 - side];

  // A team without a row has nothing at stake; its missing count of games is no sign of an
  // early stage.
  const STANDINGS_ENTRY* own = find_standings_entry(own_team);
  if (!own) return STAKES_NOTHING;
  const int64_t this_match = full_time ? 1 : 0;
  // The table is taken as not yet counting this match, so at full time it is subtracted here. With
  // 3 Six Nations games in the table, 5 - 3 - 1 leaves 1.
  const int64_t own_left = rules.games_per_team - int64_t{competition_games_played(own_team)} - this_match;
  const int64_t opp_left = rules.games_per_team - int64_t{competition_games_played(opponent_team)} - this_match;
  // Judging starts once no more than games_per_team - 2 games are left: 3 in the Six Nations, 1 in
  // the pools. The Calcutta Cup is exempt because its single match would give 1 > -1 and stop
  // here.
  if (mode != GAME_MODE_CALCUTTA && own_left > rules.games_per_team - 2) return STAKES_TOO_EARLY;
  const STANDINGS_ENTRY* opponent = find_standings_entry(opponent_team);
  if (!opponent) return STAKES_NOTHING;

  const MATCH_POINTS points = points_at_current_score(rules, side, tri_nations);
  const int64_t own_new = own->points + points.own;
  const int64_t opp_new = opponent->points + points.opponent;
  // The most a Tri Nations game can bring is 4 + 1, the win and the try bonus; a winner can't also
  // earn the losing bonus.
  const int64_t per_game = tri_nations ? rules.win + 1 : rules.win;
  const int64_t own_max = own_new + per_game * own_left;
  const int64_t opp_max = opp_new + per_game * opp_left;

  if (mode == GAME_MODE_CALCUTTA) return calcutta_stakes(side, full_time, own_team);
  if (mode == GAME_MODE_BLEDISLOE) return bledisloe_stakes(side, full_time, own_team, *own);

  const STANDINGS_ENTRY* rival = nullptr;
  if (mode == GAME_MODE_WORLD_CUP_POOLS) rival = world_cup_rival(rules, own, own_max, opponent, opp_max);
  else rival = standings_entry_at_position(own->position == 0 ? 1 : 0, own);
  if (!rival) return STAKES_NOTHING;

  // The opponent's total changes with the current score, so its updated points count; any other
  // rival is taken as the table has it.
  const bool rival_is_opponent = rival == opponent;
  const int64_t rival_left = rival_is_opponent ? opp_left : rules.games_per_team - int64_t{games_played(*rival)};
  const int64_t rival_points = rival_is_opponent ? opp_new : int64_t{rival->points};
  const int64_t rival_max = rival_points + per_game * rival_left;

  // The final verdicts come before the provisional ones. With own_new 8 and own_max 10, a rival on
  // 11 is out of reach but one on 10 is not; a rival on 4 that can only get to 6 means decided.
  if (own_max < rival_points) return STAKES_OUT_OF_REACH;
  if (own_new > rival_max) return STAKES_DECIDED;
  // Trailing needs a rival with at least as many games left. At 8 points with 1 game left, against
  // a rival on 9 with none left, the answer is STAKES_NOTHING.
  if (rival_left >= own_left && own_new < rival_points) return STAKES_TRAILING;
  if (own_new > rival_points) return STAKES_LEADING;
  return STAKES_NOTHING;
}

int competition_day_fixture_count() {
  switch (game_state.game_mode) {
    case GAME_MODE_FRIENDLY:
    case GAME_MODE_WORLD_CUP_KNOCKOUTS:
    case GAME_MODE_BLEDISLOE:
    case GAME_MODE_CALCUTTA: return 1;
    case GAME_MODE_WORLD_CUP_POOLS: {
      int count = 0;
      for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools) count += count_on_day(pool.fixtures);
      return count;
    }
    case GAME_MODE_TRI_NATIONS: return count_on_day(game_state.tri_nations.fixtures);
    case GAME_MODE_SIX_NATIONS: return count_on_day(game_state.six_nations.fixtures);
    default: return 0;
  }
}

int competition_day_played_count() {
  switch (game_state.game_mode) {
    case GAME_MODE_FRIENDLY:
    case GAME_MODE_WORLD_CUP_KNOCKOUTS: return 1;
    case GAME_MODE_WORLD_CUP_POOLS: {
      int count = 0;
      for (const WORLD_CUP_POOL& pool : game_state.world_cup_pools) {
        // A pool's results of the day count once it has moved past the day; a pool with no
        // fixture left (or an index outside its fixtures) has moved past every day.
        const bool has_next = pool.next_fixture >= 0 && pool.next_fixture < WORLD_CUP_POOL_FIXTURES;
        // A pool still on today's fixtures adds nothing even if some are played: with two today,
        // its count jumps from 0 to 2 after the second.
        if (has_next && pool.fixtures[pool.next_fixture].words[3] == game_state.competition_day) continue;
        count += count_on_day(pool.fixtures);
      }
      return count;
    }
    case GAME_MODE_TRI_NATIONS: return league_played_today(game_state.tri_nations);
    case GAME_MODE_SIX_NATIONS: return league_played_today(game_state.six_nations);
    case GAME_MODE_BLEDISLOE: return game_state.bledisloe.next_match + 1;
    case GAME_MODE_CALCUTTA: return game_state.calcutta.next_match + 1;
    default: return 0;
  }
}

int find_bledisloe_cup_winner(bool use_holder, int tournament) {
  return find_trophy_winner(game_state.bledisloe, use_holder, tournament);
}

int find_calcutta_cup_winner(bool use_holder, int tournament) {
  return find_trophy_winner(game_state.calcutta, use_holder, tournament);
}

void add_series_match_points(const RESULT_SUMMARY& summary, int32_t& home_total, int32_t& away_total) {
  const int64_t margin = int64_t{summary.home_statistics[0]} - summary.away_statistics[0];
  if (margin > 0) {
    // The 4 and 2 repeat the Bledisloe and Calcutta rows of RULES, so change them together. A 25
    // to 20 home win with three home and four away tries adds 4 to home and 1 + 1 to away.
    home_total += 4;
    if (margin <= LOSING_BONUS_MARGIN) away_total += 1;
  } else if (margin < 0) {
    away_total += 4;
    if (margin >= -LOSING_BONUS_MARGIN) home_total += 1;
  } else {
    home_total += 2;
    away_total += 2;
  }
  if (summary.home_statistics[1] >= BONUS_TRIES) home_total += 1;
  if (summary.away_statistics[1] >= BONUS_TRIES) away_total += 1;
}

RESULT_SUMMARY summarise_match(const MATCH_RECORD& record) {
  RESULT_SUMMARY summary{};
  summary.home_team = record.words[0];
  summary.away_team = record.words[1];
  summary.venue = record.words[2];
  for (int k = 0; k < SUMMARY_STATISTIC_COUNT; ++k) {
    summary.home_statistics[k] = record.words[SUMMARY_STATISTIC_FIRST + k];
    summary.away_statistics[k] = record.words[MATCH_STATISTICS_STRIDE + SUMMARY_STATISTIC_FIRST + k];
  }
  return summary;
}

int match_winner(const MATCH_RECORD& record) {
  const int32_t home = score_of(record, 0);
  const int32_t away = score_of(record, 1);
  if (home > away) return record.words[0];
  if (home < away) return record.words[1];
  return -1;
}

bool team_in_competition(int team_id) {
  // The span is empty in the World Cup too, so every team passes there, even in the pools where
  // rows exist.
  const std::span<const STANDINGS_ENTRY> entries = league_entries();
  if (entries.empty()) return true;
  return std::any_of(entries.begin(), entries.end(), [team_id](const STANDINGS_ENTRY& entry) { return entry.team == team_id; });
}

int compare_descending(const void* first, const void* second) {
  // Comparing instead of subtracting avoids overflow for values far apart. With a = 3 and b = 7
  // the result is 1, which puts 7 first.
  const int32_t a = *static_cast<const int32_t*>(first);
  const int32_t b = *static_cast<const int32_t*>(second);
  return (b > a) - (b < a);
}
