/*
 * Turns squad ratings into the numbers the match runs on and into the bars of a statistics screen.
 * derive_player_skills fills an attribute block from ratings, body size and weather, and
 * derive_speeds then works from the stored pace, so the skills have to be derived first. The two
 * squad scalers overwrite loaded ratings, which affects attributes derived afterwards. The
 * statistics half copies one player's ratings into a forwards or a backs block, moves a shown
 * record toward it in small steps and finds single values through one table of kinds.
 */
#include "match_model/ratings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"

namespace {

constexpr RATING_RANGE make_range(float low, float high) { return {low, high, (low + high) * 0.5f, high - low}; }

constexpr float DIVISOR_50 = 5000.0f;
constexpr float DIVISOR_60 = 6000.0f;

float rating(const SQUAD_PLAYER& p, RATING_INDEX r) { return static_cast<float>(p.ratings[r]); }
int32_t rating_int(const SQUAD_PLAYER& p, RATING_INDEX r) { return p.ratings[r]; }

// Clamps the value, then shrinks its spread to 0.3 around a centre of 1.2 times the mid-point. In
// the range 54 to 93 the results run from 82.35 to 94.05, and 75 gives 88.2 + 0.45 = 88.65.
float contest_value(float v, const RATING_RANGE& range) {
  v = std::clamp(v, range.low, range.high);
  return 1.2f * range.mid + 0.3f * (v - range.mid);
}

// A base error from handling is scaled, raised and capped by weather kind. Ball handling 76 gives
// (85 - 76) * 0.5 = 4.5 in the default case, 7.5 in kind 1, 11.85 in kind 2 and 18 in kind 3,
// capped from 18.1.
float catch_error_for(int32_t ball_handling, int32_t weather) {
  float e = 0.0f;
  if (ball_handling > 90) {
    e = 0.0f;
  } else if (ball_handling > 80) {
    e = static_cast<float>(90 - ball_handling) * 0.3f;
  } else {
    e = static_cast<float>(85 - ball_handling) * 0.5f;
  }
  switch (weather) {
    case 1: return std::min(9.0f, e + 3.0f);
    case 2: return std::min(13.0f, e * 1.3f + 6.0f);
    case 3: return std::min(18.0f, e * 1.8f + 10.0f);
    default: return std::min(7.0f, e);
  }
}

float pass_error_for(int32_t passing, int32_t weather) {
  const float shortfall = static_cast<float>(100 - passing);
  switch (weather) {
    case 1: return std::min(8.0f, shortfall * 0.08f);
    case 2: return std::min(13.0f, shortfall * 0.11f);
    case 3: return std::min(18.0f, shortfall * 0.15f);
    default: return 0.0f;
  }
}

// Adding 0.5 makes the truncating cast round to nearest; the clamp must come first because casting
// an out-of-range float is undefined.
uint8_t rounded_rating(float r) { return static_cast<uint8_t>(std::clamp(r + 0.5f, 0.0f, 255.0f)); }

// skip_slot lets a second search pass over the slot already found, which matters when both sides
// have the same team id. slot_out is written only on success.
SQUAD* squad_slot_of(int32_t team_id, int32_t skip_slot, int32_t& slot_out) {
  for (int32_t slot = 0; slot < SQUAD_SLOT_COUNT; ++slot) {
    SQUAD* squad = squad_for_side(slot);
    if (slot != skip_slot && squad != nullptr && squad->team_id == team_id) {
      slot_out = slot;
      return squad;
    }
  }
  return nullptr;
}

}  // namespace

// Entries 0 to 4 bound the contest values through range_of; entry 5 is the weight range in
// kilograms.
const RATING_RANGE RATING_RANGES[6] = {make_range(54, 93),     make_range(42, 96), make_range(0.01f, 0.03f),
                                       make_range(62, 94),     make_range(65, 94), make_range(66, 130)};

// The factor s alters strength_weight and the two fields copied from it; the other values depend
// on ratings, body size and weather alone.
void derive_player_skills(PLAYER_ATTRIBUTES& b, const SQUAD_PLAYER& p, float s) {
  const int32_t weather = match_seam().weather_kind();
  const float w = static_cast<float>(p.weight_kg);
  const float h = static_cast<float>(p.height_cm);
  const int32_t speed = rating_int(p, RATING_SPEED);
  const int32_t passing = rating_int(p, RATING_PASSING);
  const int32_t handling = rating_int(p, RATING_BALL_HANDLING);
  const int32_t jumping = rating_int(p, RATING_JUMPING);
  const int32_t fitness = rating_int(p, RATING_FITNESS);
  const int32_t aggression = rating_int(p, RATING_AGGRESSION);
  const int32_t tackling = rating_int(p, RATING_TACKLING);
  const int32_t kicking = rating_int(p, RATING_KICKING);

  // Speed 80 gives 0.6 and 100 gives 1; the floor of 0.3 takes over from 65 down.
  b.pace = std::max(0.3f, static_cast<float>(2 * speed - 100) * 0.01f);
  b.agility = std::max(0.5f, rating(p, RATING_AGILITY) * 0.01f);
  b.pass_range = static_cast<float>(passing) * 0.09f + 14.0f;
  b.awareness_rating = rating(p, RATING_AWARENESS);
  b.pass_error = pass_error_for(passing, weather);
  b.pass_error_spread = b.pass_error * 1.5f + 10.0f;
  b.catch_error = catch_error_for(handling, weather);
  b.pass_speed_factor = std::clamp((static_cast<float>(passing - 20) * 0.01f + 1.0f) * 0.25f, 0.25f, 0.45f);
  b.reach = h * 0.01f * 200.0f + static_cast<float>(handling) + static_cast<float>(jumping);
  b.jump_factor_a = jumping > 50 ? 0.25f + static_cast<float>(jumping - 50) * 0.006f : 0.25f;
  b.jump_factor_b = jumping > 50 ? 0.3f + static_cast<float>(jumping - 50) * 0.004f : 0.3f;
  b.kicking = static_cast<float>(std::max(kicking, 40)) * 0.01f;
  b.stamina = static_cast<float>(std::max(rating_int(p, RATING_STAMINA), 40));
  b.fitness_high = std::max(fitness, 60) - 2;
  b.fitness_low = std::max(fitness, 60) - 5;
  b.awareness = static_cast<float>(std::max(rating_int(p, RATING_AWARENESS), 30)) * 0.01f;
  b.pushing_power = aggression + rating_int(p, RATING_STRENGTH) + static_cast<int32_t>(p.weight_kg);
  const RATING_RANGE& weights = RATING_RANGES[5];
  // Above 0.5 the weight moves toward 66 kg, below it toward 130 kg, by a quarter of the gap at 1
  // and 0. A 100 kg player gets 91.5 at s = 1 and 107.5 at s = 0, where the negative (s - 0.5)
  // turns the subtraction into a gain.
  if (s > 0.5f) {
    b.strength_weight = w - 0.5f * (s - 0.5f) * (w - weights.low);
  } else if (s < 0.5f) {
    b.strength_weight = w - 0.5f * (s - 0.5f) * (weights.high - w);
  } else {
    b.strength_weight = w;
  }
  b.strength_weight_copy = b.strength_weight;
  b.contest_weight = b.strength_weight;
  b.awareness_factor = b.awareness_rating * 0.01f;
  b.awareness_factor_2 = b.awareness_factor;

  // Two groups of four, the second using kicking where the first uses tackling. Each holds two
  // integer averages, fractions dropped, and two small ratios such as 150 / 10000 = 0.015, which
  // share range 2. The order must match range_of.
  const float values[8] = {
      static_cast<float>((speed + aggression + tackling) / 3),
      static_cast<float>((fitness + tackling) / 2),
      static_cast<float>(fitness + speed) / (2.0f * DIVISOR_50),
      static_cast<float>(aggression + tackling) / (2.0f * DIVISOR_60),
      static_cast<float>((speed + aggression + kicking) / 3),
      static_cast<float>((fitness + kicking) / 2),
      static_cast<float>(jumping + fitness) / (2.0f * DIVISOR_50),
      static_cast<float>(aggression + kicking) / (2.0f * DIVISOR_60),
  };
  static constexpr int range_of[8] = {0, 1, 2, 2, 3, 4, 2, 2};
  for (int i = 0; i < 8; ++i) b.contest_attr[i] = contest_value(values[i], RATING_RANGES[range_of[i]]);
}

// Rows 0 and 1 are adjusted by body scale alone; rows 2 and 3 interpolate by pace and are capped
// at their scaled upper speed. attributes.pace must already be set.
void PERSON::derive_speeds(float s) {
  const ANIMATION_SEAM& anim = animation_seam();
  const GAIT_ROW row0 = anim.gait_row(0, 0);
  const GAIT_ROW row1 = anim.gait_row(0, 1);
  const GAIT_ROW row2 = anim.gait_row(0, 2);
  const GAIT_ROW row3 = anim.gait_row(0, 3);
  const float scale = body_scale;
  const float pace = attributes.pace;
  speed_class[0] = (row0.base_speed + 0.4f) * scale;
  speed_class[1] = row1.base_speed * scale;
  const float a = row2.base_speed - 0.4f;
  speed_class[2] = std::min(a + (row2.upper_speed - a) * pace, row2.upper_speed * scale);
  speed_class[3] = std::min(row3.base_speed + (row3.upper_speed - 1.0f - row3.base_speed) * pace,
                            row3.upper_speed * scale);
  // The margin over the top class is 1.3 at s = 0, 0.8 at 0.5 and 0.3 at 1, limited by the row's
  // unscaled upper speed.
  speed_cap = std::min(speed_class[3] + (1.0f - s) + 0.3f, row3.upper_speed);
  acceleration_limit = 8.0f * pace + 8.0f;
}

void PERSON::get_turn_rates(float& a, float& b) const {
  const GAIT_ROW row2 = animation_seam().gait_row(0, 2);
  a = body_scale * row2.upper_speed;
  // No gait rows without the animation table: no turning rather than a division by zero.
  b = row2.base_speed > 0.0f ? row2.upper_speed / row2.base_speed : 0.0f;
}

void scale_squad_ratings(int32_t team_id, int32_t slot, float k) {
  SQUAD* squad = slot >= 0 ? squad_for_side(slot) : find_team_squad(team_id);
  if (squad == nullptr) return;
  // e falls from 1 at k = 0 to -1 at k = 1. A rating of 80 becomes 50 at k = 0.75 (80 - 0.5 * 60)
  // and 90 at k = 0.25 (80 + 0.5 * 20). Results replace the loaded ratings, so repeated calls
  // compound.
  const float e = 1.0f - 2.0f * k;
  const int count = std::min<int>(squad->player_count, SQUAD_CAPACITY);
  for (int i = 0; i < count; ++i) {
    for (uint8_t& value : squad->players[i].ratings) {
      const float r = static_cast<float>(value);
      value = rounded_rating(k > 0.5f ? r + e * (r - 20.0f) : r + e * (100.0f - r));
    }
  }
}

// Players are averaged index by index from the default files, so earlier scaling of the loaded
// squads does not enter the mean.
bool scale_squad_ratings_pair(int32_t home_team_id, int32_t away_team_id) {
  int32_t home_slot = -1;
  int32_t away_slot = -1;
  SQUAD* home = squad_slot_of(home_team_id, -1, home_slot);
  SQUAD* away = squad_slot_of(away_team_id, home_team_id == away_team_id ? home_slot : -1, away_slot);
  if (home == nullptr || away == nullptr) return false;
  // Reloaded aside, so that a missing default file leaves both loaded squads as they were.
  auto fresh_home = std::make_unique<SQUAD>();
  auto fresh_away = std::make_unique<SQUAD>();
  char path[256];
  if (!team_file_path(path, DEFAULT_TEAMS_FOLDER, home_team_id) || !fresh_home->load(path)) return false;
  if (!team_file_path(path, DEFAULT_TEAMS_FOLDER, away_team_id) || !fresh_away->load(path)) return false;
  for (int i = 0; i < 22; ++i) {
    for (int r = 0; r < RATING_COUNT; ++r) {
      const int mean = (fresh_home->players[i].ratings[r] + fresh_away->players[i].ratings[r]) / 2;
      fresh_home->players[i].ratings[r] = static_cast<uint8_t>(mean);
      fresh_away->players[i].ratings[r] = static_cast<uint8_t>(mean);
    }
  }
  home->swap_with(*fresh_home);
  away->swap_with(*fresh_away);
  return true;
}

// With non-negative draws each term lies from -step to step - 1: count 4 gives steps of 25 and a
// total from -100 to 96. The clamp applies even when no term is added.
int32_t jitter_rating(int32_t value, int32_t count) {
  // More terms than 100 would make the step 0; such a count adds nothing.
  if (count > 0 && count <= 100) {
    const int32_t step = 100 / count;
    for (int32_t i = 0; i < count; ++i) value += random_int() % (2 * step) - step;
  }
  return std::clamp(value, 0, 100);
}

namespace {

enum STAT_BLOCK { BACKS_BLOCK, FORWARDS_BLOCK };

struct STAT_KIND {
  STAT_BLOCK block;
  int index;
  int flag_bit;
  int32_t minimum;
  int32_t maximum;
};

// The row number is the kind. Flag bits follow storage instead: the index itself for backs, 12 +
// index for forwards, so the 21 bits do not overlap. Indices must agree with fill_backs and
// fill_forwards; the bounds 20 to 130 belong to weight and 100 to 210 to height.
constexpr STAT_KIND STAT_KINDS[21] = {
    {BACKS_BLOCK, 0, 0, 0, 100},       {BACKS_BLOCK, 4, 4, 0, 100},     {BACKS_BLOCK, 5, 5, 0, 100},
    {BACKS_BLOCK, 11, 11, 20, 130},    {BACKS_BLOCK, 2, 2, 0, 100},     {BACKS_BLOCK, 1, 1, 100, 210},
    {BACKS_BLOCK, 3, 3, 0, 100},       {BACKS_BLOCK, 6, 6, 0, 100},     {BACKS_BLOCK, 7, 7, 0, 100},
    {BACKS_BLOCK, 8, 8, 0, 100},       {BACKS_BLOCK, 9, 9, 0, 100},     {BACKS_BLOCK, 10, 10, 0, 100},
    {FORWARDS_BLOCK, 0, 12, 0, 100},   {FORWARDS_BLOCK, 5, 17, 0, 100}, {FORWARDS_BLOCK, 8, 20, 0, 100},
    {FORWARDS_BLOCK, 7, 19, 20, 130},  {FORWARDS_BLOCK, 3, 15, 0, 100}, {FORWARDS_BLOCK, 2, 14, 0, 100},
    {FORWARDS_BLOCK, 4, 16, 0, 100},   {FORWARDS_BLOCK, 1, 13, 0, 100}, {FORWARDS_BLOCK, 6, 18, 0, 100},
};

bool valid_kind(int32_t kind) { return kind >= 0 && kind < 21; }

// Entry 0 is the rounded mean of the six ratings after it; weight and ball handling stay out of
// it. A sum of 455 gives 76.
void fill_forwards(PLAYER_STATS& r, const SQUAD_PLAYER& p) {
  const int32_t values[6] = {p.ratings[RATING_AGGRESSION], p.ratings[RATING_STRENGTH], p.ratings[RATING_STAMINA],
                             p.ratings[RATING_FITNESS],    p.ratings[RATING_SPEED],    p.ratings[RATING_TACKLING]};
  int32_t sum = 0;
  for (int32_t v : values) sum += v;
  r.forwards[0] = static_cast<int32_t>(static_cast<float>(sum) / 6.0f + 0.5f);
  for (int i = 0; i < 6; ++i) r.forwards[1 + i] = values[i];
  r.forwards[7] = p.weight_kg;
  r.forwards[8] = p.ratings[RATING_BALL_HANDLING];
}

// Entry 0 is the rounded mean of nine ratings; height in entry 1 and weight in entry 11 do not
// count in it.
void fill_backs(PLAYER_STATS& r, const SQUAD_PLAYER& p) {
  const int32_t values[9] = {p.ratings[RATING_STAMINA],   p.ratings[RATING_FITNESS],       p.ratings[RATING_SPEED],
                             p.ratings[RATING_BALL_HANDLING], p.ratings[RATING_PASSING],   p.ratings[RATING_KICKING],
                             p.ratings[RATING_AWARENESS], p.ratings[RATING_JUMPING],       p.ratings[RATING_AGILITY]};
  int32_t sum = 0;
  for (int32_t v : values) sum += v;
  r.backs[0] = static_cast<int32_t>(static_cast<float>(sum) / 9.0f + 0.5f);
  r.backs[1] = p.height_cm;
  for (int i = 0; i < 9; ++i) r.backs[2 + i] = values[i];
  r.backs[11] = p.weight_kg;
}

// Moves each value by at most 4 and lands exactly once the gap is 4 or less: 43 toward 50 shows
// 47, then 50. Returns the last entry's gap as it was before this step.
int32_t step_block(const int32_t* target, int32_t* shown, int n) {
  int32_t last = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t d = target[i] - shown[i];
    last = std::abs(d);
    shown[i] = d > 4 ? shown[i] + 4 : d < -4 ? shown[i] - 4 : target[i];
  }
  return last;
}

}  // namespace

// Clearing first means an unknown team or player leaves zeros instead of an earlier player's
// values. Slots below 8 are forwards and 8 to 14 backs; from 15 on the position decides, and one
// above 14 fills neither block. The mode is not set here.
void build_player_stat_bars(PLAYER_STATS& record, int32_t team_id, int32_t squad_slot) {
  std::fill(std::begin(record.forwards), std::end(record.forwards), 0);
  std::fill(std::begin(record.backs), std::end(record.backs), 0);
  const SQUAD* squad = find_team_squad(team_id);
  const SQUAD_PLAYER* p = squad != nullptr ? squad->player(squad_slot) : nullptr;
  if (p == nullptr) return;
  if (squad_slot < 8) {
    fill_forwards(record, *p);
  } else if (squad_slot < 15) {
    fill_backs(record, *p);
  } else if (p->position >= 8 && p->position <= 14) {
    fill_backs(record, *p);
  } else if (p->position < 8) {
    fill_forwards(record, *p);
  }
}

// The target's mode picks the blocks; the shown record's mode is not read. In mode 2 both move,
// but the result is that of the forwards.
int32_t step_player_stat_bars(const PLAYER_STATS& target, PLAYER_STATS& shown) {
  switch (target.mode) {
    case 0: return step_block(target.backs, shown.backs, 12);
    case 1: return step_block(target.forwards, shown.forwards, 9);
    case 2:
      step_block(target.backs, shown.backs, 12);
      return step_block(target.forwards, shown.forwards, 9);
    default: return target.mode - 2;
  }
}

bool stat_kind_flag(int32_t kind, uint32_t flag_word) {
  return valid_kind(kind) && ((flag_word >> STAT_KINDS[kind].flag_bit) & 1u) != 0;
}

int32_t stat_minimum(int32_t kind) { return valid_kind(kind) ? STAT_KINDS[kind].minimum : 0; }

int32_t stat_maximum(int32_t kind) { return valid_kind(kind) ? STAT_KINDS[kind].maximum : 0; }

// The pointer leads into the record itself and lives no longer than it. Kind 13 gives forwards[5]
// in modes 1 and 2, and null in mode 0.
int32_t* stat_value_address(int32_t kind, PLAYER_STATS& record) {
  if (!valid_kind(kind)) return nullptr;
  const STAT_KIND& k = STAT_KINDS[kind];
  if (k.block == BACKS_BLOCK) return record.mode == 0 || record.mode == 2 ? &record.backs[k.index] : nullptr;
  return record.mode == 1 || record.mode == 2 ? &record.forwards[k.index] : nullptr;
}
