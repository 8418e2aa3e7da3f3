// What the situation rules share: their random draws (one source, which tests may script), the
// said-once list, the zone flags last described, and the reads of teams, players, statistics and
// the clock that several rules make. Every read of a player or a team takes an absent one (null, or
// team -1) and answers as for nobody.
#pragma once
#include <cstdint>

struct PLAYER;
struct COMMENTARY_REQUEST;

// The draws of every rule come from here: random_int unless a test installs its own (null puts
// random_int back).
using RULE_DRAW = int (*)();
void install_commentary_rule_draws(RULE_DRAW draw);
int32_t rule_draw();
inline bool draw_odd() { return (rule_draw() & 1) != 0; }
inline bool draw_even() { return !draw_odd(); }
// One draw: rand() % n == 0.
inline bool one_in(int32_t n) { return rule_draw() % n == 0; }
inline int32_t draw_below(int32_t n) { return rule_draw() % n; }

// The zone flags of the last position a rule described; 0 from every match start.
extern uint32_t commentary_last_zone_flags;
// Kept only when not 0 and different.
void note_described_zone(uint32_t flags);

// The said-once list: true (and noted) when the group is not said yet.
bool take_once(int32_t group);
bool not_yet_said(int32_t group);
void note_said(int32_t group);

// Angles of the rules' headings.
constexpr float PI_8 = 0.3926991f;
constexpr float PI_3_8 = 1.1780972f;
constexpr float PI_5_8 = 1.9634955f;
constexpr float PI_7_8 = 2.7488937f;

// The team index of a player (0 home, 1 away), -1 for none or an official.
int32_t team_of(const PLAYER* player);
// The other team of 0 or 1; -1 otherwise.
int32_t other_team(int32_t team);
bool same_team(const PLAYER* a, const PLAYER* b);
bool is_human(int32_t team);
bool both_computer();
// The side the commentary speaks to: -1 with two computer teams; with two human teams that of the
// ball's previous holder (team 1 without one); else the human team.
int32_t speaking_side();
// Exactly one human team, or -1.
int32_t only_human_side();
// Entry 0 of the team's ball-distance list; null for team -1.
PLAYER* nearest_player(int32_t team);
// The team's on-field player of slot 7, whose rows name the team.
PLAYER* team_voice(int32_t team);
int32_t team_id_of(int32_t team);
int32_t team_ranking(int32_t team);

// Match statistics (0 without a record or for team -1); the times in seconds.
int32_t team_statistic(int32_t team, int32_t k);
float team_seconds(int32_t team, int32_t k);
int32_t score_of(int32_t team);
int32_t player_statistic(const PLAYER* player, int32_t j);
int32_t kicking_rating(const PLAYER* player);

struct GOAL_RECORD {
  int32_t made = 0;
  int32_t attempted = 0;
  float rate = 0.0f;  // 0 below four attempts
};
GOAL_RECORD goal_record(const PLAYER* kicker);

// The wind's direction the rules compare (the scene's).
float wind_direction_angle();
int32_t wind_setting();
bool strong_wind();
int32_t current_phase();
int32_t decision_type();
// The second half with time up.
bool end_of_match();
// The second half, stage 2 and a margin class below 4.
bool late_and_close();
// A player's attacking sign: +1 for side 0, -1 for side 1.
float attack_sign(const PLAYER& player);

// Group, players and priority at once; the variant left to the group's rotation.
void fill_request(COMMENTARY_REQUEST& request, int32_t group, PLAYER* player, PLAYER* other_player, int32_t priority);
