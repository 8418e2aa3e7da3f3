/*
 * Checks how the front end's settings get their defaults and how they become the options of a
 * match. Three global blocks carry the data: the live settings, their edit copy and the game
 * state. Most tests plant values in them, call set_default_game_settings or prepare_match_options,
 * and read the result back. Since the blocks outlive a test, the fixture clears them before each
 * one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/random.h"
#include "fake_input.h"
#include "front_end/game_settings.h"
#include "match_model/settings_seam.h"

namespace {

// Values are held as double so that one table can cover whole numbers and fractions, and the field
// name tells which row failed.
struct DEFAULT_CASE {
  const char* field;
  double actual;
  double expected;
};

class GameSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    game_settings = GAME_SETTINGS{};
    settings_edit = GAME_SETTINGS{};
    game_state = GAME_STATE{};
  }
  // Built anew for each test before SetUp runs, so the records start empty and the services are
  // already installed when the defaults detach the teams.
  FAKE_INPUT input;
};

TEST_F(GameSettingsTest, DefaultsDescribeAFriendlyEnglandAgainstAustraliaAtTwickenham) {
  set_default_game_settings();
  const GAME_SETTINGS& s = game_settings;
  MATCH_RECORD& match = game_state.current_match;
  const MATCH_OPTIONS& o = game_state.options;
  // The half length in the options is still 0 here, although index 1 already means 240 seconds:
  // the defaults don't work it out, prepare_match_options does.
  const DEFAULT_CASE cases[] = {
      {"game_mode", double(game_state.game_mode), 4},
      {"home_team", double(match.home_team()), 3},
      {"away_team", double(match.away_team()), 1},
      {"venue", double(match.venue()), 21},
      {"kickoff_hour", double(match.kickoff_hour()), 12},
      {"friendly_venue", double(s.friendly_venue), 21},
      {"half_length_index", double(s.half_length_index), 1},
      {"half_length_seconds()", double(half_length_seconds()), 240},
      {"replay_size", double(s.replay_size), 2},
      {"auto_replay", double(s.auto_replay), 1},
      {"weather", double(s.weather), 0},
      {"wind", double(s.wind), 0},
      {"time_of_day", double(s.time_of_day), 0},
      {"detail_level", double(s.detail_level), 1},
      {"camera", double(s.camera), 1},
      {"skill_friendly_home", double(s.skill_friendly_home), 0.5},
      {"skill_friendly_away", double(s.skill_friendly_away), 0.5},
      {"skill_world_cup", double(s.skill_world_cup), 0},
      {"commentary_on", double(s.commentary_on), 1},
      {"sfx_on", double(s.sfx_on), 1},
      {"crowd_on", double(s.crowd_on), 1},
      {"music_on", double(s.music_on), 0},
      {"commentary_volume", double(s.commentary_volume), 108},
      {"sfx_volume", double(s.sfx_volume), 114},
      {"crowd_volume", double(s.crowd_volume), 114},
      {"music_volume", double(s.music_volume), 0},
      {"injuries", double(s.injuries), 0},
      {"fatigue", double(s.fatigue), 0},
      {"language", double(s.language), 0},
      {"options.home_skill", double(o.home_skill), 0.5},
      {"options.away_skill", double(o.away_skill), 0.5},
      {"options.average_ratings", double(o.average_ratings), 0},
      {"options.home_human", double(o.home_human), 1},
      {"options.away_human", double(o.away_human), 1},
      {"options.detail_level", double(o.detail_level), 1},
      {"options.camera", double(o.camera), 1},
      {"options.auto_replay", double(o.auto_replay), 1},
      {"options.replay_size", double(o.replay_size), 2},
      {"options.weather", double(o.weather), 0},
      {"options.wind", double(o.wind), 0},
      {"options.half_length_seconds", double(o.half_length_seconds), 0},
      {"kick_off_team", double(game_state.kick_off_team), 0},
      {"first_half_side0_team", double(game_state.first_half_side0_team), 0},
  };
  // Exact comparison is right even for the skills, because 0.5 has an exact binary form.
  for (const DEFAULT_CASE& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;

  for (const CONTROLLER_TEAM& entry : game_state.controller_teams) {
    EXPECT_EQ(entry.device, NO_DEVICE_NUMBER);
    EXPECT_EQ(entry.side, 0);
  }
}

TEST_F(GameSettingsTest, DefaultsConstructOnlyTheFirstTwoSetPlayRecords) {
  // A value that differs from the default 0 in this place, so that a write to the third record
  // would show.
  game_settings.team_play_choices[2].scrum[0] = 7;
  set_default_game_settings();
  for (int team = 0; team < 2; ++team) {
    const TEAM_PLAY_CHOICES& plays = game_settings.team_play_choices[team];
    EXPECT_EQ(std::vector<int>(plays.scrum, plays.scrum + 4), (std::vector<int>{0, 4, 1, 3}));
    EXPECT_EQ(std::vector<int>(plays.lineout, plays.lineout + 4), (std::vector<int>{0, 1, 2, 6}));
  }
  // The other records are left as they were (all zero at start-up).
  EXPECT_EQ(game_settings.team_play_choices[2].scrum[0], 7);
  EXPECT_EQ(game_settings.team_play_choices[3].lineout[3], 0);
}

TEST_F(GameSettingsTest, DefaultsKeepTheEarlierLiveBlockInTheEditCopyAndClearTheGameState) {
  // These values differ from the defaults, so it can be seen where each one ends up: the live
  // volume 17 moves to the edit copy while the live block gets 114.
  game_settings.sfx_volume = 17;
  game_settings.language = 1;
  game_state.knockout_round = 3;
  game_state.current_match.statistic(1, 5) = 24;
  game_state.controller_teams[4] = {4, -1};

  set_default_game_settings();

  EXPECT_EQ(settings_edit.sfx_volume, 17);
  EXPECT_EQ(settings_edit.language, 1);
  EXPECT_EQ(game_settings.sfx_volume, 114);
  EXPECT_EQ(game_state.knockout_round, 0);
  EXPECT_EQ(game_state.current_match.statistic(1, 5), 0);
  EXPECT_EQ(game_state.controller_teams[4].device, NO_DEVICE_NUMBER);
}

// Kept outside the test so that a plain function without arguments can count. The test sets it to
// zero before use.
int release_calls = 0;
void count_release() { ++release_calls; }

TEST_F(GameSettingsTest, DefaultsReleaseTheControllersAndDetachBothTeams) {
  release_calls = 0;
  install_controller_release_hook(count_release);
  set_default_game_settings();
  // Taken out again because the hook outlives the test, and later tests also set the defaults.
  install_controller_release_hook(nullptr);
  EXPECT_EQ(release_calls, 1);
  EXPECT_EQ(input.detached_teams, (std::vector<int>{0, 1}));
}

TEST_F(GameSettingsTest, ResetLanguageGoesBackToEnglish) {
  game_settings.language = 1;
  reset_language();
  EXPECT_EQ(game_settings.language, 0);
}

TEST_F(GameSettingsTest, TeamsWithoutASetPlayRecordGetTheDefaults) {
  game_settings.team_play_choices[19].scrum[2] = 9;
  EXPECT_EQ(team_play_choices_for(game_settings, 19).scrum[2], 9);
  // Team 19 is the last with a record of its own. 20 is the first number past the records, and -1
  // and 1000 are far from valid; each gets the default plays and no read outside the array.
  for (int team_id : {20, -1, 1000}) {
    const TEAM_PLAY_CHOICES& plays = team_play_choices_for(game_settings, team_id);
    EXPECT_EQ(std::vector<int>(plays.scrum, plays.scrum + 4), (std::vector<int>{0, 4, 1, 3})) << team_id;
    EXPECT_EQ(std::vector<int>(plays.lineout, plays.lineout + 4), (std::vector<int>{0, 1, 2, 6})) << team_id;
  }
}

// One row of the skill table: the mode, the round and who plays, then the setting and the two
// factors it must give.
struct SKILL_CASE {
  int mode;
  int knockout_round;
  int home_human;
  int away_human;
  float setting;  // the mode's skill setting (the friendly's home and away)
  float expected_home;
  float expected_away;
};

TEST_F(GameSettingsTest, MatchOptionsTakeTheSkillOfTheGameMode) {
  // Round 0 of mode 6 already adds one step, so 0.5 becomes 0.56. By round 2 the sum passes 1 from
  // 0.9 and is cut to 1, and a computer side then gets 1 - 1 = 0. Mode 5 adds nothing: 0.3 stays
  // 0.3 for a person and gives 0.7 for the computer, on both sides if nobody plays.
  const SKILL_CASE cases[] = {
      {6, 2, 1, 1, 0.9f, 1.0f, 1.0f},    // knockout rounds add 0.06 each, up to 1
      {6, 2, 1, 0, 0.9f, 1.0f, 0.0f},    // a computer side plays the complement
      {6, 0, 1, 1, 0.5f, 0.56f, 0.56f},
      {5, 0, 1, 0, 0.3f, 0.3f, 0.7f},
      {5, 0, 0, 0, 0.3f, 0.7f, 0.7f},
      {4, 0, 0, 0, 0.2f, 0.2f, 0.2f},    // friendlies never take the complement
      {4, 0, 1, 0, 0.8f, 0.8f, 0.8f},
      {7, 0, 1, 0, 0.25f, 0.25f, 0.75f},
      {8, 0, 1, 0, 0.25f, 0.25f, 0.75f},
      {9, 0, 1, 0, 0.25f, 0.25f, 0.75f},
      {10, 0, 1, 0, 0.25f, 0.25f, 0.75f},
      {3, 0, 1, 0, 0.9f, 0.5f, 0.5f},    // training, demo and replay play at 0.5
      {1, 0, 1, 1, 0.9f, 0.5f, 0.5f},
  };
  for (const SKILL_CASE& c : cases) {
    game_settings = GAME_SETTINGS{};
    // The same value goes into each mode's setting, so a row needs only the mode number to say
    // which rule applies.
    game_settings.skill_friendly_home = c.setting;
    game_settings.skill_friendly_away = c.setting;
    game_settings.skill_world_cup = c.setting;
    game_settings.skill_tri_nations = c.setting;
    game_settings.skill_six_nations = c.setting;
    game_settings.skill_bledisloe = c.setting;
    game_settings.skill_calcutta = c.setting;
    game_state.game_mode = c.mode;
    game_state.knockout_round = c.knockout_round;
    game_state.options.home_human = c.home_human;
    game_state.options.away_human = c.away_human;
    prepare_match_options();
    // The factors come from float sums and differences such as 1 - 0.3, so they are compared with
    // a small tolerance.
    EXPECT_FLOAT_EQ(game_state.options.home_skill, c.expected_home) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(game_state.options.away_skill, c.expected_away) << "mode " << c.mode;
  }
}

TEST_F(GameSettingsTest, AnUnknownGameModeLeavesTheSkillFactorsAsTheyWere) {
  // Mode 11 is one past the highest mode in the skill table. The factors set below are neither 0
  // nor 0.5, so a reset or a fallback value would be noticed.
  game_state.game_mode = 11;
  game_state.options.home_human = 1;
  game_state.options.away_human = 1;
  game_state.options.home_skill = 0.3f;
  game_state.options.away_skill = 0.4f;
  prepare_match_options();
  EXPECT_FLOAT_EQ(game_state.options.home_skill, 0.3f);
  EXPECT_FLOAT_EQ(game_state.options.away_skill, 0.4f);
}

TEST_F(GameSettingsTest, HalfLengthsFollowTheIndexAndAnythingElseIsZero) {
  const std::pair<int, float> cases[] = {{0, 120},  {1, 240},  {2, 360},  {3, 480}, {4, 600}, {5, 900},
                                         {6, 1200}, {7, 1800}, {8, 2400}, {9, 0},   {-1, 0},  {1000, 0}};
  // Each index is checked twice: by the function itself and by the copy that prepare_match_options
  // puts in the options. Index 9 is the first without a length, and it gives 0, as -1 and 1000 do.
  for (const auto& [index, seconds] : cases) {
    game_settings.half_length_index = index;
    EXPECT_EQ(half_length_seconds(), seconds) << index;
    game_state.game_mode = 4;
    prepare_match_options();
    EXPECT_EQ(game_state.options.half_length_seconds, seconds) << index;
  }
}

TEST_F(GameSettingsTest, MatchOptionsCopyThePlainSettings) {
  game_state.game_mode = 4;
  game_settings.detail_level = 3;
  game_settings.fatigue = 1;
  game_settings.injuries = 1;
  game_settings.auto_replay = 0;
  game_settings.replay_size = 4;
  game_settings.camera = 3;
  // Weather 2 and wind 3 are fixed kinds and pass through unchanged; the values 4 and 5 would ask
  // for a random draw.
  game_settings.weather = 2;
  game_settings.wind = 3;
  prepare_match_options();
  const MATCH_OPTIONS& o = game_state.options;
  EXPECT_EQ(o.detail_level, 3);
  EXPECT_EQ(o.fatigue, 1);
  EXPECT_EQ(o.injuries, 1);
  EXPECT_EQ(o.auto_replay, 0);
  EXPECT_EQ(o.replay_size, 4);
  EXPECT_EQ(o.camera, 3);
  EXPECT_EQ(o.weather, 2);
  EXPECT_EQ(o.wind, 3);
}

TEST_F(GameSettingsTest, RandomWeatherAndWindStayWithinTheirKinds) {
  std::set<int> weathers;
  std::set<int> winds;
  game_state.game_mode = 4;
  // Weather 4 and wind 5 lie one past the last real kind and mean random. They must never reach
  // the options themselves.
  game_settings.weather = 4;
  game_settings.wind = 5;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    random_seed(seed);
    prepare_match_options();
    weathers.insert(game_state.options.weather);
    winds.insert(game_state.options.wind);
  }
  // Comparing whole sets checks two things at once: no draw falls outside the kinds, and each
  // kind, the last included, does come up within the 1000 seeds.
  EXPECT_EQ(weathers, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(winds, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(GameSettingsTest, TheWorldCupFinalIsAlwaysDry) {
  game_state.game_mode = 6;
  // Round 4 is the final, where the weather setting is overruled, whether it is fixed or random.
  game_state.knockout_round = 4;
  for (int weather = 0; weather <= 4; ++weather) {
    game_settings.weather = weather;
    // Random weather is tried with each of the 1000 seeds, since a single lucky draw of 0 would
    // prove nothing. Fixed weather needs few tries, so its step of 250 leaves seeds 1, 251, 501
    // and 751.
    for (uint32_t seed = 1; seed <= 1000; seed += weather == 4 ? 1 : 250) {
      random_seed(seed);
      prepare_match_options();
      ASSERT_EQ(game_state.options.weather, 0) << "weather " << weather << " seed " << seed;
    }
  }
  // The semi-finals keep their weather.
  game_state.knockout_round = 3;
  game_settings.weather = 3;
  prepare_match_options();
  EXPECT_EQ(game_state.options.weather, 3);
}

}  // namespace

namespace {

// With null installed the seam answers -1 for the home team. After reset_language it reads the
// live blocks, so values written later are seen without another call.
TEST(GameSettingsSeam, TheMatchModelReadsTheLiveLanguageAndTeams) {
  install_settings_seam(nullptr);
  EXPECT_EQ(settings_seam().home_team_id(), -1);
  reset_language();
  game_state.current_match.home_team() = 12;
  game_state.current_match.away_team() = 18;
  // Set after reset_language, which would put it back to 0.
  game_settings.language = 1;
  EXPECT_EQ(settings_seam().current_language(), 1);
  EXPECT_EQ(settings_seam().home_team_id(), 12);
  EXPECT_EQ(settings_seam().away_team_id(), 18);
  // The seam is global, so it is put back to its answers without a game for the tests that follow.
  install_settings_seam(nullptr);
}

}  // namespace
