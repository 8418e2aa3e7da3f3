// What a match is given when it starts: the game's match record, whose two statistics blocks the
// match writes, and a view of the per-match options it reads. The front end owns both and fills
// them before every launch; the match keeps pointers to them until it ends.
#pragma once
#include <cstdint>
#include <cstring>

// The record: 448 int32 words, statistic k of team t at word 211 t + k.
constexpr int MATCH_RECORD_WORD_COUNT = 448;
constexpr int TEAM_STATISTICS_WORDS = 211;
// The set-up words the match reads: the venue index.
constexpr int MATCH_RECORD_VENUE_WORD = 2;

enum TEAM_STATISTIC : int32_t {
  STAT_SCORE = 5,
  STAT_TRIES = 6,
  STAT_CONVERSIONS = 7,
  STAT_PENALTY_GOALS = 8,
  STAT_DROP_GOALS = 9,
  STAT_LINEOUTS_WON = 11,
  STAT_LINEOUTS_AGAINST_THROW = 12,
  STAT_SCRUMS_WON = 14,
  STAT_SCRUMS_AGAINST_HEAD = 15,
  // Float seconds, kept bit for bit in their words.
  STAT_TERRITORY_TIME = 16,
  STAT_POSSESSION_TIME = 17,
};

// Player statistic j (0-8) of matchday slot s (0-21): word 18 + 9 s + j of the team's block. The
// last slot's words reach into the away block's first five, which hold nothing.
constexpr int32_t FIRST_PLAYER_STATISTIC_WORD = 18;
constexpr int32_t PLAYER_STATISTIC_COUNT = 9;
constexpr int32_t MATCHDAY_SLOTS = 22;
constexpr int32_t player_statistic_word(int32_t slot, int32_t j) {
  return FIRST_PLAYER_STATISTIC_WORD + PLAYER_STATISTIC_COUNT * slot + j;
}
static_assert(TEAM_STATISTICS_WORDS + player_statistic_word(MATCHDAY_SLOTS - 1, PLAYER_STATISTIC_COUNT - 1) <
                  MATCH_RECORD_WORD_COUNT,
              "every player statistic of both teams lies inside the record");

struct MATCH_OPTIONS_VIEW {
  float half_length = 2400.0f;                  // seconds
  float team_strength[2] = {0.5f, 0.5f};        // skill factor of team index 0 and 1
  int32_t weather_kind = 0;
  int32_t wind = 0;
  int32_t camera = 1;
  int32_t kick_off_team = 0;                    // team index
  int32_t side0_team = 0;                       // the team index initialised first, on side 0
  uint8_t auto_replay = 0;
  int32_t game_mode = 4;                        // 3: training, the referee off
  int32_t replay_size = 0;                      // 0: no replays
  int32_t venue = 21;                           // 0-22
  int32_t kickoff_hour = 0;                     // 0-18, kick-off at 12:00 plus half an hour each
  int32_t detail_level = 1;                     // 0-3, 3 the most detailed
};

inline int32_t& record_word(int32_t* record, int32_t team, int32_t k) {
  return record[TEAM_STATISTICS_WORDS * team + k];
}

inline float record_float(const int32_t* record, int32_t team, int32_t k) {
  float value;
  std::memcpy(&value, &record[TEAM_STATISTICS_WORDS * team + k], sizeof value);
  return value;
}

inline void add_record_float(int32_t* record, int32_t team, int32_t k, float dt) {
  float value = record_float(record, team, k) + dt;
  std::memcpy(&record[TEAM_STATISTICS_WORDS * team + k], &value, sizeof value);
}
