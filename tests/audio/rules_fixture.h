// The situation rules over a still match: two squads with team ids and rankings, the match record
// the statistics are read from, the options, the nearest players, the commentary's once lists and
// the rules' draws scripted one by one (a test says every draw it expects; a draw past the script
// is counted and answers 0).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "audio/commentary_context.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "audio/commentary_rule_support.h"
#include "audio/field_zones.h"
#include "commentary_match_fixture.h"
#include "match_flow/match_setup.h"
#include "match_flow/scene_seam.h"
#include "match_model/squad.h"

// Player statistics the rules read.
constexpr int32_t PLAYER_TRIES = 0;
// These count within one player's block of statistics: they go in as j to set_player_statistic.
// The sweep in the topic tests fills words 0 to 4 in one loop, so the five must stay contiguous.
constexpr int32_t CONVERSIONS_MADE = 1;
constexpr int32_t CONVERSIONS_TRIED = 2;
constexpr int32_t PENALTIES_MADE = 3;
constexpr int32_t PENALTIES_TRIED = 4;

namespace rules_fixture {

// A static local of an inline function is one object for the whole program, so each test file that
// includes this header works on the same queue.
inline std::deque<int>& script() {
  static std::deque<int> q;
  return q;
}
inline int& draws_past_script() {
  static int n = 0;
  return n;
}
// The empty case must come first, since front() on an empty deque is undefined. With {0, 2}
// scripted, the calls give 0, 2, then 0 with the counter at 1.
inline int scripted_draw() {
  if (script().empty()) {
    ++draws_past_script();
    return 0;
  }
  const int v = script().front();
  script().pop_front();
  return v;
}
inline float& wind_angle_value() {
  static float a = 0.0f;
  return a;
}

}  // namespace rules_fixture

// Squads, record and options are members, and the match is pointed at them for the length of one
// test.
class RulesTest : public CommentaryMatchTest {
 protected:
  void SetUp() override {
    // The base goes first, so that what it sets up does not undo the fields written below.
    CommentaryMatchTest::SetUp();
    std::fill(std::begin(record), std::end(record), 0);
    match.match_record = record;
    options = MATCH_OPTIONS_VIEW();
    // Seconds. A second-half clock of 100 thus stands for 2500 s played.
    options.half_length = 2400.0f;
    match.match_options = &options;
    for (int32_t t = 0; t < 2; ++t) {
      squads[t].team_id = t == 0 ? 3 : 1;
      squads[t].ranking = static_cast<uint8_t>(t == 0 ? 5 : 2);
      teams[t].squad = &squads[t];
      for (int32_t i = 0; i < TEAM_SIZE; ++i) {
        PLAYER& p = teams[t].players[i];
        p.squad_player = &squads[t].players[i];
        squads[t].players[i].team_id = squads[t].team_id;
        squads[t].players[i].squad_index = static_cast<uint8_t>(i);
        // Slot order doubles as distance order, so the nearest player of a side is slot 0. That is
        // why tests expect player(0, 0) or player(1, 0).
        teams[t].by_ball_distance[i] = &p;
      }
      teams[t].injury_pending = 0;
      teams[t].substitution_pending = 0;
      teams[t].contest_group.member_count = 0;
      teams[t].contest_group.lead_player = nullptr;
    }
    match.flags = MATCH_FLAG_FIRST_HALF;
    match.half_clock.running_time = 0.0f;
    commentary_last_said.clear();
    commentary_last_zone_flags = 0;
    rules_fixture::script().clear();
    rules_fixture::draws_past_script() = 0;
    install_commentary_rule_draws(rules_fixture::scripted_draw);
    install_commentary_context(nullptr);
    rules_fixture::wind_angle_value() = 0.0f;
    MATCH_SCENE_SEAM scene = {};
    // Reads the value at each call, so a test can turn the wind after SetUp.
    scene.wind_angle = [] { return rules_fixture::wind_angle_value(); };
    install_scene_seam(&scene);
  }
  // The pointers into this fixture's members must go before the members do.
  void TearDown() override {
    install_commentary_rule_draws(nullptr);
    install_commentary_context(nullptr);
    install_scene_seam(nullptr);
    commentary_last_said.clear();
    commentary_topics.reset();
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].squad = nullptr;
      teams[t].controller_count = 0;
      for (int32_t i = 0; i < TEAM_SIZE; ++i) {
        teams[t].players[i].squad_player = nullptr;
        teams[t].by_ball_distance[i] = nullptr;
      }
    }
    match.match_record = nullptr;
    match.match_options = nullptr;
    CommentaryMatchTest::TearDown();
  }

  // The draws the rule under test will make, in order.
  static void draws(const std::vector<int>& values) {
    // Replaces whatever was left over, so expect_draws_used judges only the latest script.
    rules_fixture::script().assign(values.begin(), values.end());
    rules_fixture::draws_past_script() = 0;
  }
  // Every scripted draw was made and none more.
  static void expect_draws_used() {
    // A leftover means the rule drew less often than the test says, a counted draw that it drew
    // more often.
    EXPECT_TRUE(rules_fixture::script().empty()) << rules_fixture::script().size() << " draws left";
    EXPECT_EQ(rules_fixture::draws_past_script(), 0) << "draws past the script";
  }
  void set_score(int32_t team, int32_t points) { record_word(record, team, STAT_SCORE) = points; }
  void set_statistic(int32_t team, int32_t k, int32_t v) { record_word(record, team, k) = v; }
  void set_seconds(int32_t team, int32_t k, float v) {
    // The word holds the float's bit pattern. A plain assignment would store the integer 500 for
    // 500.0f, which reads back as a tiny fraction.
    std::memcpy(&record[TEAM_STATISTICS_WORDS * team + k], &v, sizeof v);
  }
  void set_player_statistic(const PLAYER& p, int32_t j, int32_t v) {
    record_word(record, p.team_index, player_statistic_word(p.slot, j)) = v;
  }
  void second_half(bool time_up = false) {
    // Assigns the whole word, so the first-half flag from SetUp is gone.
    match.flags = MATCH_FLAG_SECOND_HALF | (time_up ? MATCH_FLAG_TIME_UP : 0u);
  }
  void human(int32_t team) { teams[team].controller_count = 1; }
  void last_said(int32_t group, int32_t priority) {
    commentary_last_said.group_id = group;
    commentary_last_said.priority_level = priority;
  }
  // The topic rules are asked by priority: the topic's number goes in there.
  static COMMENTARY_REQUEST asked(int32_t priority) {
    COMMENTARY_REQUEST r;
    r.set_priority(priority);
    return r;
  }

  int32_t record[MATCH_RECORD_WORD_COUNT] = {};
  MATCH_OPTIONS_VIEW options;
  SQUAD squads[2];
};
