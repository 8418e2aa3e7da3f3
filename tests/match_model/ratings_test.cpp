/*
 * Checks the arithmetic that turns a squad player's 0 to 100 ratings into match attributes, speeds
 * and stat-screen bars. The derivation tests set all of a player's ratings to one level, override
 * at most one, derive the block and compare the result with worked numbers. The squad tests fill
 * shared squad slots, change or read them through the functions under test, and clear the slots at
 * the end. Weather and gait data come from fakes that a test installs first and removes last, so
 * that later tests don't inherit them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "fake_clip_table.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_teams_fixture.h"
#include "team_fixture.h"

namespace {

// Returns the same player it was given, so a test can set the level and override one rating in a
// single expression. Height and weight are fixed because the build also feeds some of the derived
// values.
SQUAD_PLAYER& rated_player(SQUAD_PLAYER& p, uint8_t all) {
  for (uint8_t& r : p.ratings) r = all;
  p.height_cm = 180;
  p.weight_kg = 90;
  return p;
}

// The seam holds plain function pointers, which can't capture, so a case passes its weather to the
// derivation through this variable.
int32_t weather_now = 0;
int32_t weather() { return weather_now; }
float strength(int32_t) { return 0.5f; }
float no_time() { return 0.0f; }
int32_t no_phase() { return 0; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
// Starts from a value-initialised table and fills in neutral answers, leaving the weather as the
// one input a case varies. A derivation that begins to call another entry needs that entry added
// here.
const MATCH_SEAM weather_match = [] {
  MATCH_SEAM t{};
  t.team_strength = strength;
  t.frame_time = no_time;
  t.weather_kind = weather;
  t.phase_id = no_phase;
  t.scrum_record = no_scrums;
  return t;
}();

}  // namespace

// The handling rows fit two slopes. Above 80 the error is 0.3 per point short of 90, so 85 gives 5
// * 0.3 = 1.5; from 80 down it is 2.5 plus 0.5 per point below 80. The rows for 81 and 80 pin the
// join, where the error drops from 2.7 to 2.5. Passing is level up to 20, then rises by 0.0025 a
// point.
TEST(Ratings, DerivedParameterTable) {
  struct CASE {
    RATING_INDEX rating;
    uint8_t value;
    // A pointer to member lets one loop check a different derived field in each row.
    float PLAYER_ATTRIBUTES::*field;
    float expected;
  };
  const CASE cases[] = {
      {RATING_SPEED, 40, &PLAYER_ATTRIBUTES::pace, 0.3f},
      {RATING_SPEED, 100, &PLAYER_ATTRIBUTES::pace, 1.0f},
      {RATING_BALL_HANDLING, 91, &PLAYER_ATTRIBUTES::catch_error, 0.0f},
      {RATING_BALL_HANDLING, 85, &PLAYER_ATTRIBUTES::catch_error, 1.5f},
      {RATING_BALL_HANDLING, 81, &PLAYER_ATTRIBUTES::catch_error, 2.7f},
      {RATING_BALL_HANDLING, 80, &PLAYER_ATTRIBUTES::catch_error, 2.5f},
      {RATING_BALL_HANDLING, 0, &PLAYER_ATTRIBUTES::catch_error, 7.0f},  // 42.5, capped in fine weather
      {RATING_PASSING, 20, &PLAYER_ATTRIBUTES::pass_speed_factor, 0.25f},
      {RATING_PASSING, 100, &PLAYER_ATTRIBUTES::pass_speed_factor, 0.45f},
      {RATING_PASSING, 0, &PLAYER_ATTRIBUTES::pass_speed_factor, 0.25f},
      {RATING_KICKING, 10, &PLAYER_ATTRIBUTES::kicking, 0.4f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "rating " << c.rating << " = " << int(c.value));
    SQUAD_PLAYER p;
    rated_player(p, 70).ratings[c.rating] = c.value;
    PLAYER_ATTRIBUTES block;
    derive_player_skills(block, p, 0.5f);
    EXPECT_NEAR(block.*c.field, c.expected, 1e-5f);
  }
}

TEST(Ratings, WetWeatherRaisesCatchAndPassErrors) {
  install_match_seam(&weather_match);
  struct CASE {
    int32_t weather;
    uint8_t handling;
    float catch_error;
    float pass_error;
  };
  // Passing 70 throughout: (100 - 70) = 30.
  const CASE cases[] = {{0, 0, 7.0f, 0.0f}, {1, 85, 4.5f, 2.4f}, {2, 85, 7.95f, 3.3f}, {3, 0, 18.0f, 4.5f}};
  for (const CASE& c : cases) {
    weather_now = c.weather;
    SQUAD_PLAYER p;
    rated_player(p, 70).ratings[RATING_BALL_HANDLING] = c.handling;
    PLAYER_ATTRIBUTES block;
    derive_player_skills(block, p, 0.5f);
    EXPECT_NEAR(block.catch_error, c.catch_error, 1e-4f) << "weather " << c.weather;
    EXPECT_NEAR(block.pass_error, c.pass_error, 1e-4f) << "weather " << c.weather;
  }
  // The checks in the loop are EXPECTs, so a failed case still gets here and the fake weather is
  // removed.
  install_match_seam(nullptr);
}

// At a factor of 0.5 the result is the plain 90 kg. A factor of 1 takes off 0.25 * 24 = 6, giving
// 84, and a factor of 0 adds 0.25 * 40 = 10, giving 100, so the two halves have different slopes.
TEST(Ratings, StrengthWeightFollowsTheSkillFactor) {
  SQUAD_PLAYER p;
  rated_player(p, 70);
  PLAYER_ATTRIBUTES block;
  derive_player_skills(block, p, 0.5f);
  EXPECT_EQ(block.strength_weight, 90.0f);
  derive_player_skills(block, p, 1.0f);
  EXPECT_NEAR(block.strength_weight, 90.0f - 0.25f * 24.0f, 1e-4f);
  derive_player_skills(block, p, 0.0f);
  EXPECT_NEAR(block.strength_weight, 90.0f + 0.25f * 40.0f, 1e-4f);
  EXPECT_EQ(block.contest_weight, block.strength_weight);
}

TEST(Ratings, ContestAttributesStayInsideTheirRanges) {
  for (const uint8_t all : {uint8_t{0}, uint8_t{100}}) {
    SQUAD_PLAYER p;
    rated_player(p, all);
    PLAYER_ATTRIBUTES block;
    derive_player_skills(block, p, 0.5f);
    EXPECT_NEAR(block.contest_attr[0], all == 0 ? 82.35f : 94.05f, 1e-3f);
    // Ratings of 100 reach only the middle of the third range.
    EXPECT_NEAR(block.contest_attr[2], all == 0 ? 0.021f : 0.024f, 1e-5f);
  }
}

TEST(Ratings, SpeedClassesFromTheGaitRows) {
  install_fake_clip_table();
  PERSON p;
  p.body_scale = 1.0f;
  p.attributes.pace = 0.5f;
  // Pace and the argument are both 0.5, so a 0.5 in the sums below can stand for either of them.
  p.derive_speeds(0.5f);
  // Rows: 2.5 / 3.25, 4 / 5, 6 / 7, 8 / 12.
  EXPECT_NEAR(p.speed_class[0], 2.9f, 1e-5f);
  EXPECT_NEAR(p.speed_class[1], 4.0f, 1e-5f);
  EXPECT_NEAR(p.speed_class[2], 5.6f + 1.4f * 0.5f, 1e-5f);
  EXPECT_NEAR(p.speed_class[3], 8.0f + 3.0f * 0.5f, 1e-5f);
  EXPECT_NEAR(p.speed_cap, 9.5f + 0.5f + 0.3f, 1e-5f);
  EXPECT_NEAR(p.acceleration_limit, 12.0f, 1e-5f);
  float a = 0.0f;
  float b = 0.0f;
  p.get_turn_rates(a, b);
  EXPECT_NEAR(a, 7.0f, 1e-5f);
  EXPECT_NEAR(b, 7.0f / 6.0f, 1e-5f);
  remove_fake_clip_table();
}

// The first three results fit 20 + (r - 20) / 2: 60 becomes 40, 100 becomes 60, and 20 stays where
// it is. The later call with factor 0 starts from the 40 already in the slot and raises it to 100.
TEST(Ratings, ScalingBySkill) {
  SQUAD& squad = fill_match_squad(0, 3, 60);
  squad.players[1].ratings[RATING_SPEED] = 20;
  squad.players[2].ratings[RATING_SPEED] = 100;
  scale_squad_ratings(3, -1, 0.75f);
  EXPECT_EQ(squad.players[0].ratings[RATING_SPEED], 40);
  EXPECT_EQ(squad.players[1].ratings[RATING_SPEED], 20);
  EXPECT_EQ(squad.players[2].ratings[RATING_SPEED], 60);
  EXPECT_EQ(squad.players[0].height_cm, 180) << "the build is not a rating";
  scale_squad_ratings(3, 0, 0.0f);
  EXPECT_EQ(squad.players[0].ratings[RATING_SPEED], 100);
  clear_squad_slots();
}

// One missing file must leave both squads as they were, including the side whose own file is
// present.
TEST(Ratings, PairAveragingLeavesBothSquadsWhenAReloadFails) {
  SCOPED_TEAM_FOLDER folder("ratings_pair");
  SQUAD on_disk;
  fill_small_squad(on_disk, 3, "home");
  write_bytes("data/teams/england.dat", squad_bytes(on_disk));  // no file for the away side
  fill_match_squad(0, 3, 55);
  fill_match_squad(1, 1, 77);
  EXPECT_FALSE(scale_squad_ratings_pair(3, 1));
  EXPECT_EQ(squad_for_side(0)->players[0].ratings[0], 55);
  EXPECT_EQ(squad_for_side(1)->players[0].ratings[0], 77);
  EXPECT_EQ(squad_for_side(1)->team_id, 1);

  write_bytes("data/teams/australia.dat", squad_bytes(on_disk));
  SQUAD away_disk;
  fill_small_squad(away_disk, 1, "away");
  away_disk.players[0].ratings[0] = 91;
  on_disk.players[0].ratings[0] = 40;
  write_bytes("data/teams/england.dat", squad_bytes(on_disk));
  write_bytes("data/teams/australia.dat", squad_bytes(away_disk));
  EXPECT_TRUE(scale_squad_ratings_pair(3, 1));
  // The average is taken from the files, not from the squads in memory: (40 + 91) / 2 truncates to
  // 65, whereas the 55 and 77 held in the slots would give 66.
  EXPECT_EQ(squad_for_side(0)->players[0].ratings[0], (40 + 91) / 2);
  EXPECT_EQ(squad_for_side(1)->players[0].ratings[0], (40 + 91) / 2);
  clear_squad_slots();
}

TEST(Ratings, JitterStaysInRangeAndCountsBeyondTheStepAddNothing) {
  random_seed(5);
  EXPECT_EQ(jitter_rating(120, 0), 100);
  EXPECT_EQ(jitter_rating(-3, 0), 0);
  // A second argument above 100 leaves the rating alone, while 0 still clamps it to 0 to 100, as
  // the two checks above show.
  EXPECT_EQ(jitter_rating(64, 101), 64);
  EXPECT_EQ(jitter_rating(64, 5000), 64);
  for (int i = 0; i < 200; ++i) {
    const int32_t v = jitter_rating(50, 4);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }
}

TEST(Ratings, StatBarsStepByFourAndNameTheirKinds) {
  PLAYER_STATS target;
  PLAYER_STATS shown;
  target.mode = 1;
  target.forwards[8] = 10;
  // The return value is the gap before the step: 10 at first, then 10 - 4 = 6. The third step
  // stops at 10 and does not overshoot to 12.
  EXPECT_EQ(step_player_stat_bars(target, shown), 10);
  EXPECT_EQ(shown.forwards[8], 4);
  EXPECT_EQ(step_player_stat_bars(target, shown), 6);
  step_player_stat_bars(target, shown);
  EXPECT_EQ(shown.forwards[8], 10);
  target.mode = 5;
  EXPECT_EQ(step_player_stat_bars(target, shown), 3);

  EXPECT_TRUE(stat_kind_flag(14, 1u << 20));
  EXPECT_FALSE(stat_kind_flag(14, 1u << 19));
  EXPECT_EQ(stat_minimum(5), 100);
  EXPECT_EQ(stat_maximum(15), 130);
  PLAYER_STATS record;
  record.mode = 0;
  EXPECT_EQ(stat_value_address(1, record), &record.backs[4]);
  // Some kinds have no stored value, so a caller must expect null.
  EXPECT_EQ(stat_value_address(13, record), nullptr);
  EXPECT_EQ(stat_value_address(21, record), nullptr);
}

TEST(Ratings, StatBarsOfAForwardAndAReplacementBack) {
  SQUAD& squad = fill_match_squad(0, 3, 60);
  // The position, not the place in the squad, decides which group of bars is filled, so
  // replacement 16 counts as a back once given position 10.
  squad.players[16].position = 10;
  PLAYER_STATS record;
  build_player_stat_bars(record, 3, 2);
  EXPECT_EQ(record.forwards[0], 60);
  EXPECT_EQ(record.backs[0], 0);
  build_player_stat_bars(record, 3, 16);
  // The record is reused on purpose: building a back must clear the bars left by the forward
  // before him.
  EXPECT_EQ(record.forwards[0], 0);
  EXPECT_EQ(record.backs[0], 60);
  EXPECT_EQ(record.backs[1], 180);
  clear_squad_slots();
}
