#pragma once

#include <cstdint>

// The user's choices, the game being played and the options of the next match. All three live
// for the whole run. Settings screens work on settings_edit and copy to the live block by their
// own rules; a match reads only the live block.

constexpr int DEVICE_SLOT_COUNT = 16;
constexpr int TEAM_PLAY_CHOICE_COUNT = 20;
constexpr int KEYBOARD_DEVICE_NUMBER = 14;
constexpr int MOUSE_DEVICE_NUMBER = 15;
constexpr int NO_DEVICE_NUMBER = 16;
constexpr int DEVICE_NAME_BYTES = 256;

// One input device number's record; kept byte for byte in the configuration file.
struct DEVICE_SLOT {
  char device_name[DEVICE_NAME_BYTES];  // as the input layer reports it, empty when there is none
  int32_t device_number;                // the slot's own device number
  uint8_t reserved_260;
  uint8_t controller_type;              // row of the controller type table
  uint8_t ai_assist;
  uint8_t reserved_263;
};
static_assert(sizeof(DEVICE_SLOT) == 264);

// A team's four scrum and four lineout set-play menu entries (indices into the built-in plays).
struct TEAM_PLAY_CHOICES {
  int32_t scrum[4];
  int32_t lineout[4];
  void set_defaults();
};
static_assert(sizeof(TEAM_PLAY_CHOICES) == 32);

struct GAME_SETTINGS {
  uint8_t commentary_on;
  uint8_t sfx_on;
  uint8_t crowd_on;
  uint8_t music_on;
  int32_t commentary_volume;  // each volume 0-127
  int32_t sfx_volume;
  int32_t crowd_volume;
  int32_t music_volume;
  DEVICE_SLOT devices[DEVICE_SLOT_COUNT];
  TEAM_PLAY_CHOICES team_play_choices[TEAM_PLAY_CHOICE_COUNT];
  int32_t detail_level;  // 0-3, 3 the most detailed
  float skill_friendly_home;
  float skill_friendly_away;
  float skill_world_cup;
  float skill_tri_nations;
  float skill_six_nations;
  float skill_bledisloe;
  float skill_calcutta;
  int32_t half_length_index;  // 0-8
  int32_t replay_size;        // 0 off to 4 extra large
  uint8_t auto_replay;
  uint8_t injuries;
  uint8_t fatigue;
  int32_t time_of_day;     // 0 day, 1 night, 2 random
  int32_t weather;         // 0 dry, 1 drizzle, 2 rain, 3 stormy, 4 random
  int32_t wind;            // 0 calm to 4 gale force, 5 random
  int32_t friendly_venue;
  int32_t camera;          // user camera 1-4
  int32_t language;        // 0 English, 1 French
};

constexpr int MATCH_RECORD_WORDS = 448;
constexpr int MATCH_STATISTICS_STRIDE = 211;

// One match: the set-up words, both teams' statistics and the winner. Every competition fixture
// has the same layout.
struct MATCH_RECORD {
  int32_t words[MATCH_RECORD_WORDS];

  int32_t& home_team() { return words[0]; }
  int32_t& away_team() { return words[1]; }
  int32_t& venue() { return words[2]; }
  int32_t& fixture_day() { return words[3]; }
  int32_t& kickoff_hour() { return words[4]; }  // 0-18: 12:00 plus half an hour a step
  // Statistic k (5-215) of team t (0 home, 1 away).
  int32_t& statistic(int team, int k) { return words[MATCH_STATISTICS_STRIDE * team + k]; }
  int32_t& winner() { return words[427]; }  // team id, -1 when drawn
  // Player statistic j (0-8) of matchday slot s (0-21) of team t: word 18 + 9 s + j of the team's
  // block. 0 for a team, slot or statistic outside those ranges.
  int32_t player_statistic(int team, int slot, int j) const;
  // Statistic k of team t read as the float it holds (the territory and possession times); 0
  // outside the ranges.
  float statistic_seconds(int team, int k) const;
};
static_assert(sizeof(MATCH_RECORD) == MATCH_RECORD_WORDS * 4);

struct MATCH_OPTIONS {
  int32_t detail_level;
  float half_length_seconds;
  int32_t replay_size;
  int32_t weather;  // 0-3, random resolved
  int32_t wind;     // 0-4, random resolved
  uint8_t injuries;
  uint8_t fatigue;
  uint8_t auto_replay;
  float home_skill;  // rating factor of team index 0
  float away_skill;  // of team index 1
  uint8_t average_ratings;
  int32_t camera;
  int32_t home_human;
  int32_t away_human;
};

// One row of the front end's controller-to-team table.
struct CONTROLLER_TEAM {
  int32_t device;  // NO_DEVICE_NUMBER when unused
  int32_t side;    // 0 not assigned, -1 home, +1 away
};

// Game modes.
constexpr int GAME_MODE_DEMO = 1;
constexpr int GAME_MODE_REPLAY = 2;
constexpr int GAME_MODE_TRAINING = 3;
constexpr int GAME_MODE_FRIENDLY = 4;
constexpr int GAME_MODE_WORLD_CUP_POOLS = 5;
constexpr int GAME_MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr int GAME_MODE_TRI_NATIONS = 7;
constexpr int GAME_MODE_SIX_NATIONS = 8;
constexpr int GAME_MODE_BLEDISLOE = 9;
constexpr int GAME_MODE_CALCUTTA = 10;
constexpr int KNOCKOUT_ROUND_FINAL = 4;

// One row of a competition table.
struct STANDINGS_ENTRY {
  int32_t team;  // a team id; in the World Cup pools an entrant number 0-19
  uint8_t position;  // 0 = top
  uint8_t unused_position[3];
  int32_t points;
  int32_t won;
  int32_t drawn;
  int32_t lost;
  int32_t free_words[9];  // kept by the competition flow
};
static_assert(sizeof(STANDINGS_ENTRY) == 15 * 4);

constexpr int SUMMARY_STATISTIC_FIRST = 5;  // score, then tries
constexpr int SUMMARY_STATISTIC_COUNT = 13;  // statistics 5-17

// The result of one match of an earlier trophy tournament.
struct RESULT_SUMMARY {
  int32_t home_team;
  int32_t away_team;
  int32_t venue;
  int32_t home_statistics[SUMMARY_STATISTIC_COUNT];
  int32_t away_statistics[SUMMARY_STATISTIC_COUNT];
};
static_assert(sizeof(RESULT_SUMMARY) == 29 * 4);

constexpr int WORLD_CUP_POOL_COUNT = 5;
constexpr int WORLD_CUP_POOL_FIXTURES = 6;
constexpr int WORLD_CUP_POOL_TEAMS = 4;
constexpr int WORLD_CUP_ENTRANT_COUNT = 20;
constexpr int KNOCKOUT_ROUND_COUNT = 5;
constexpr int KNOCKOUT_ROUND_SLOTS = 4;

struct WORLD_CUP_POOL {
  int32_t next_fixture;  // 0-6, 6 once all are played
  MATCH_RECORD fixtures[WORLD_CUP_POOL_FIXTURES];
  STANDINGS_ENTRY standings[WORLD_CUP_POOL_TEAMS];
};

// A round-robin competition: fixtures in playing order and one table.
template <int FIXTURES, int TEAMS>
struct LEAGUE_TABLE {
  static constexpr int fixture_count = FIXTURES;
  static constexpr int team_count = TEAMS;
  uint8_t next_fixture;
  uint8_t unused_next[3];
  MATCH_RECORD fixtures[FIXTURES];
  STANDINGS_ENTRY standings[TEAMS];
};
using SIX_NATIONS_TABLE = LEAGUE_TABLE<15, 6>;
using TRI_NATIONS_TABLE = LEAGUE_TABLE<6, 3>;

// A trophy contested by two teams, with the results of earlier tournaments (newest first,
// MATCHES summaries each). The competition flow owns the stored results.
template <int MATCHES>
struct TROPHY_TABLE {
  static constexpr int match_count = MATCHES;
  static constexpr int team_count = 2;
  uint8_t next_match;  // MATCHES once the tournament is over
  uint8_t unused_next[3];
  MATCH_RECORD fixtures[MATCHES];
  STANDINGS_ENTRY standings[2];
  uint8_t stored_count;
  uint8_t unused_count[3];
  const RESULT_SUMMARY* stored_results;
};
using BLEDISLOE_TABLE = TROPHY_TABLE<3>;
using CALCUTTA_TABLE = TROPHY_TABLE<1>;

struct GAME_STATE {
  int32_t game_mode;
  MATCH_RECORD current_match;
  MATCH_OPTIONS options;
  CONTROLLER_TEAM controller_teams[DEVICE_SLOT_COUNT];
  int32_t kick_off_team;          // team index 0 or 1, -1 while undecided
  int32_t first_half_side0_team;  // team index that takes side 0 at the start
  int32_t competition_day;  // a fixture belongs to the day in its word 3
  WORLD_CUP_POOL world_cup_pools[WORLD_CUP_POOL_COUNT];
  int32_t knockout_round;  // 0 quarter-final play-offs to 4 the final
  int32_t knockout_free_word;
  MATCH_RECORD knockout_fixtures[KNOCKOUT_ROUND_COUNT * KNOCKOUT_ROUND_SLOTS];  // round * 4 + match
  SIX_NATIONS_TABLE six_nations;
  TRI_NATIONS_TABLE tri_nations;
  BLEDISLOE_TABLE bledisloe;
  CALCUTTA_TABLE calcutta;
  uint8_t team_has_human[21];  // one per team id 0-20
  int32_t world_cup_entrants[WORLD_CUP_ENTRANT_COUNT];  // team id by entrant number
  int32_t selection_word;
};

extern GAME_SETTINGS game_settings;
extern GAME_SETTINGS settings_edit;
extern GAME_STATE game_state;

// Lets the match model read the language and the two team ids of the game state, and the match's
// sound its switches and volumes (install_game_audio_settings).
void install_game_settings_seam();
// The effect bank's, the crowd's and the commentary's switches and volumes, read from the live
// settings, and the commentary's view of the game (game_commentary_context.h).
void install_game_audio_settings();
// Writes the defaults of the settings, the game state and the match options; once at start-up.
void set_default_game_settings();
// The audio part of the defaults: every switch on but the music, the volumes.
void set_default_audio_settings(GAME_SETTINGS& settings);
// Back to English.
void reset_language();
// Fills the match options for the current game mode from the live settings.
void prepare_match_options();
// The half length of the live settings' index; 0 for an index outside the table.
float half_length_seconds();

// Constructs the set-play choices of team ids 0 and 1 afresh.
void construct_default_team_play_choices(GAME_SETTINGS& settings);
// The set-play choices of a team id; ids without a record (the all-stars) get the defaults.
const TEAM_PLAY_CHOICES& team_play_choices_for(const GAME_SETTINGS& settings, int team_id);

// The front-end shell releases the controller assignments (device settings and polling) when the
// defaults are written; it installs that step here. Null: nothing to release.
using CONTROLLER_RELEASE_HOOK = void (*)();
void install_controller_release_hook(CONTROLLER_RELEASE_HOOK hook);
