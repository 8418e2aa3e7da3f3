/*
 * Answers the questions the situation rules share about teams, players, statistics, wind and
 * clock, reading the live match state anew on each call. Team indexes pass valid_team before they
 * reach an array, and a player's statistics pass team_of first, so a bad side turns into -1, 0 or
 * null rather than an access out of range. goal_record rests on player_statistic, which rests on
 * team_of and the match record. The state held here is the installed draw and the last zone flags;
 * the said groups live in commentary_topics.
 */
#include "audio/commentary_rule_support.h"

#include "audio/commentary_context.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_topics.h"
#include "core/random.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/squad.h"
#include "match_model/team.h"

uint32_t commentary_last_zone_flags = 0;

namespace {

RULE_DRAW installed_draw = nullptr;

constexpr int32_t TEAM_VOICE_SLOT = 7;
constexpr int32_t PLAYER_CONVERSIONS_MADE = 1;
constexpr int32_t PLAYER_CONVERSIONS_TRIED = 2;
constexpr int32_t PLAYER_PENALTY_GOALS_MADE = 3;
constexpr int32_t PLAYER_PENALTY_GOALS_TRIED = 4;
// Fewer attempts than this leave the rate at 0, so a rate of 0 means either no goal kicked or too
// few attempts; the attempted count tells the two apart.
constexpr int32_t RATE_ATTEMPTS = 4;

bool valid_team(int32_t team) { return team == 0 || team == 1; }

}  // namespace

void install_commentary_rule_draws(RULE_DRAW draw) { installed_draw = draw; }

// An installed draw must not return negative numbers: draw_below takes a plain remainder, and -5 %
// 3 is -2, which is no usable index.
int32_t rule_draw() { return installed_draw != nullptr ? installed_draw() : random_int(); }

void note_described_zone(uint32_t flags) {
  if (flags != 0 && flags != commentary_last_zone_flags) commentary_last_zone_flags = flags;
}

bool not_yet_said(int32_t group) { return commentary_topics.group_not_yet_said(group); }
void note_said(int32_t group) { commentary_topics.remember_said_group(group); }
// Tests and marks in one step, so it belongs last in a condition: a test that failed after it
// would have spent the group with nothing said.
bool take_once(int32_t group) {
  if (!not_yet_said(group)) return false;
  note_said(group);
  return true;
}

int32_t team_of(const PLAYER* player) {
  return player != nullptr && valid_team(player->team_index) ? player->team_index : -1;
}
int32_t other_team(int32_t team) { return valid_team(team) ? 1 - team : -1; }
// Two players without a team both give -1, and the first test keeps them from passing as
// team-mates.
bool same_team(const PLAYER* a, const PLAYER* b) { return team_of(a) >= 0 && team_of(a) == team_of(b); }
bool is_human(int32_t team) { return valid_team(team) && teams[team].get_controller_count() > 0; }
bool both_computer() { return !is_human(0) && !is_human(1); }

int32_t speaking_side() {
  const bool h0 = is_human(0);
  const bool h1 = is_human(1);
  if (!h0 && !h1) return -1;
  if (h0 && h1) {
    const int32_t t = team_of(ball.previous_holder);
    return t >= 0 ? t : 1;
  }
  return h0 ? 0 : 1;
}

int32_t only_human_side() {
  const bool h0 = is_human(0);
  const bool h1 = is_human(1);
  // Equal flags cover both cases without an answer, two human teams and none.
  if (h0 == h1) return -1;
  return h0 ? 0 : 1;
}

PLAYER* nearest_player(int32_t team) { return valid_team(team) ? teams[team].by_ball_distance[0] : nullptr; }
PLAYER* team_voice(int32_t team) { return valid_team(team) ? &teams[team].players[TEAM_VOICE_SLOT] : nullptr; }
int32_t team_id_of(int32_t team) { return valid_team(team) ? teams[team].get_team_id() : -1; }
int32_t team_ranking(int32_t team) { return valid_team(team) ? teams[team].get_team_ranking() : 0; }

int32_t team_statistic(int32_t team, int32_t k) {
  if (!valid_team(team) || match.match_record == nullptr) return 0;
  return record_word(match.match_record, team, k);
}
float team_seconds(int32_t team, int32_t k) {
  if (!valid_team(team) || match.match_record == nullptr) return 0.0f;
  return record_float(match.match_record, team, k);
}
int32_t score_of(int32_t team) { return valid_team(team) ? match.get_score(team) : 0; }

int32_t player_statistic(const PLAYER* player, int32_t j) {
  const int32_t team = team_of(player);
  // A null player already gives team -1, and that test stands first, so the slot is not read
  // through a null pointer.
  if (team < 0 || match.match_record == nullptr || player->slot < 0 || player->slot >= MATCHDAY_SLOTS) return 0;
  return record_word(match.match_record, team, player_statistic_word(player->slot, j));
}

// The rating comes from the linked squad entry, so a player without one rates 0, just as nobody
// does.
int32_t kicking_rating(const PLAYER* player) {
  return player != nullptr && player->squad_player != nullptr ? player->squad_player->ratings[RATING_KICKING] : 0;
}

// Adds conversions and penalty goals together: 2 of 3 conversions and 1 of 2 penalty goals make 3
// of 5, a rate of 0.6.
GOAL_RECORD goal_record(const PLAYER* kicker) {
  GOAL_RECORD r;
  r.made = player_statistic(kicker, PLAYER_CONVERSIONS_MADE) + player_statistic(kicker, PLAYER_PENALTY_GOALS_MADE);
  r.attempted =
      player_statistic(kicker, PLAYER_CONVERSIONS_TRIED) + player_statistic(kicker, PLAYER_PENALTY_GOALS_TRIED);
  // The attempts test also keeps the division from a zero divisor, and the casts keep it from
  // being whole-number division, where 3 / 5 would be 0.
  if (r.attempted >= RATE_ATTEMPTS) r.rate = static_cast<float>(r.made) / static_cast<float>(r.attempted);
  return r;
}

float wind_direction_angle() { return scene_seam().wind_angle(); }
int32_t wind_setting() { return commentary_context().wind(); }
bool strong_wind() { return wind_setting() == 3 || wind_setting() == 4; }
int32_t current_phase() { return match.current_phase_id(); }
int32_t decision_type() { return match.decision.live.type; }
bool end_of_match() { return match.is_second_half() && match.is_time_up(); }
bool late_and_close() { return match.is_second_half() && match_review.stage == 2 && match_review.margin < 4; }
float attack_sign(const PLAYER& player) { return player.side == 0 ? 1.0f : -1.0f; }

void fill_request(COMMENTARY_REQUEST& request, int32_t group, PLAYER* player, PLAYER* other_player, int32_t priority) {
  request.set_group(group);
  request.set_player(player);
  request.set_other_player(other_player);
  request.set_priority(priority);
}
