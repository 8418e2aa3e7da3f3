// What the commentary knows of the match's setting beyond the pitch: the game mode and knockout
// round, the venue and kick-off hour, the weather and wind settings, and what the result means in
// the competition being played. The front end installs the game's answers; the null table reads
// the running match (its options and record) and knows of no competition.
#pragma once
#include <cstdint>

// The answers of the null table outside a competition.
constexpr int32_t CONTEXT_STAKES_NOTHING = 0;
constexpr int32_t CONTEXT_NO_GAMES = -1;

struct COMMENTARY_CONTEXT_SEAM {
  int32_t (*game_mode)();
  int32_t (*knockout_round)();
  int32_t (*venue)();
  int32_t (*kickoff_hour)();
  int32_t (*weather)();
  int32_t (*wind)();
  // The stakes (0 nothing .. 5 decided) of side 0 (home) or 1 (away) at the current score.
  int32_t (*competition_stakes)(int32_t side, bool full_time);
  int32_t (*competition_games_played)(int32_t team_id);
  // The index of the next fixture of the competition of game mode 7-10; 0 before its first.
  int32_t (*next_fixture)(int32_t game_mode);
};

// The table is copied; entries left null take the null table's. Null puts the null table back.
void install_commentary_context(const COMMENTARY_CONTEXT_SEAM* seam);
const COMMENTARY_CONTEXT_SEAM& commentary_context();
