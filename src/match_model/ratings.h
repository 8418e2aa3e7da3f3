// Ratings into simulation parameters: a player's attribute block, the match launcher's two rating
// adjustments, the random jitter of the carrier's decisions and the squad screens' rating bars.
#pragma once
#include <cstdint>

struct PLAYER_ATTRIBUTES;
struct SQUAD_PLAYER;

// A range of a rating-derived value: its bounds, mid-point and width.
struct RATING_RANGE {
  float low;
  float high;
  float mid;
  float width;
};
extern const RATING_RANGE RATING_RANGES[6];

// skill_factor 0.5 is neutral; above weakens, below strengthens. The weather comes from the match.
void derive_player_skills(PLAYER_ATTRIBUTES& block, const SQUAD_PLAYER& player, float skill_factor);
// Rescales the 13 ratings of every loaded player of a squad (a negative slot: found by team id).
void scale_squad_ratings(int32_t team_id, int32_t slot, float skill);
// Reloads both default squads and gives both sides the mean of the two. Nothing changes unless
// both reload; false then.
bool scale_squad_ratings_pair(int32_t home_team_id, int32_t away_team_id);
int32_t jitter_rating(int32_t value, int32_t count);

// The squad screens' statistics of one player.
struct PLAYER_STATS {
  // 0 backs, 1 forwards, 2 both.
  int32_t mode = 0;
  int32_t forwards[9] = {};
  int32_t backs[12] = {};
};
void build_player_stat_bars(PLAYER_STATS& record, int32_t team_id, int32_t squad_slot);
int32_t step_player_stat_bars(const PLAYER_STATS& target, PLAYER_STATS& shown);
bool stat_kind_flag(int32_t kind, uint32_t flag_word);
int32_t stat_minimum(int32_t kind);
int32_t stat_maximum(int32_t kind);
// The value of a kind in the record for its mode, or none.
int32_t* stat_value_address(int32_t kind, PLAYER_STATS& record);
