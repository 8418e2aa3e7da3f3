// Lineouts: two computer teams' set-up and throw timing behind the lineout camera's shot, a
// person's call marker stepping along the line, and how the contest ends and what it counts: a
// catch by the receivers, an untouched bounce, a tap-down left loose.
#include <gtest/gtest.h>

#include <vector>

#include "actions/lineout_actions.h"
#include "match_fixture.h"
#include "match_flow/lineout_phases.h"
#include "match_flow/lineout_side.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"

namespace {

// Match time before which the scene seam reports the camera as busy. SetUp puts it back to zero; a
// test moves it ahead of the current match time to hold a throw back.
float camera_busy_until = 0.0f;

struct MARKER {
  int32_t n;
  VECTOR_3D at;
};
// Markers placed since the last clear. The place_marker callback captures nothing, so it records
// here, and a test clears the list before a frame to see that frame's markers alone.
std::vector<MARKER> markers;

const MATCH_SCENE_SEAM lineout_scene = [] {
  MATCH_SCENE_SEAM t{};
  t.is_camera_busy = [] { return match.get_match_time() < camera_busy_until ? int32_t{1} : int32_t{0}; };
  return t;
}();

// The record is one flat array with the two teams' words end to end, so team 1's word 11 is at
// TEAM_STATISTICS_WORDS + 11.
int32_t words(const int32_t* record, int32_t team, int32_t word) { return record[TEAM_STATISTICS_WORDS * team + word]; }

class LineoutTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    // Replaces the recording scene that the base set-up has just installed, so it has to come
    // after it.
    install_scene_seam(&lineout_scene);
    PRESENTATION_SEAM p{};
    p.place_marker = [](int32_t n, const VECTOR_3D& at, float, float, float, const VECTOR_3D*) {
      markers.push_back({n, at});
    };
    // The seam is installed by address, so it is kept in a member that lasts as long as the test;
    // the local is gone once SetUp returns.
    presentation_ = p;
    install_presentation_seam(&presentation_);
    install_match_play();
    camera_busy_until = 0.0f;
    markers.clear();
  }
  void TearDown() override {
    remove_match_play();
    // The base tear-down does not clear this seam, which would otherwise go on pointing into a
    // destroyed fixture.
    install_presentation_seam(nullptr);
    RoadTest::TearDown();
  }
  void begin() {
    start(4, 0, 600.0f);
    match.start_clock();
  }
  // The lineout a ball in touch at the mark awards the team.
  void enter_lineout(int32_t team, const VECTOR_3D& mark) {
    // The award and the ball are in place before the phase is entered. Entering it by hand goes
    // round the match's own phase change, which is why the play-through test's road begins at the
    // throw phase and not at the set-up.
    match.decision.live.team = team;
    match.decision.live.mark = mark;
    match.decision.live.time = match.get_match_time();
    ball.place_for_restart(mark);
    match.current_phase = &lineout_setup_phase;
    lineout_setup_phase.enter();
  }
  PRESENTATION_SEAM presentation_{};
};

TEST_F(LineoutTest, TwoComputerTeamsChooseAtOnceAndThrowSevenTenthsAfterTheCameraShot) {
  begin();
  enter_lineout(0, VECTOR_3D(10.0f, 0.0f, 34.5f));
  frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_LINEOUT_THROW) << "both plays on the first tick";
  // The shot starts once the throw phase is already running, so the 0.7 can only be met by
  // counting from the shot's end, not from the phase's start.
  camera_busy_until = match.get_match_time() + 1.0f;
  const float busy_end = camera_busy_until;
  const PLAYER& thrower = lineout_thrower();
  float thrown = -1.0f;
  // 200 ticks of 16 ms are 3.2 s, enough for the one-second shot and the wait after it. The loop
  // stops on the first tick that shows the thrower in his throw action.
  for (int i = 0; i < 200 && thrown < 0.0f; ++i) {
    frame(16);
    if (thrower.current_action != nullptr && thrower.current_action->kind == LINEOUT_THROW_ACTION_KIND) {
      thrown = match.get_match_time();
    }
  }
  ASSERT_GE(thrown, 0.0f);
  // Counted in whole ticks from the first tick the camera is free.
  EXPECT_NEAR(thrown - busy_end, 0.7f, 0.033f);
  EXPECT_EQ(match.current_phase_id(), PHASE_LINEOUT_CONTEST);
  EXPECT_GE(lineout_sides[0].get_call(), 0);
  EXPECT_LT(lineout_sides[0].get_call(), lineout_line.count);
  EXPECT_GE(lineout_sides[1].get_call(), 0);

}

TEST_F(LineoutTest, APersonsMarkerStepsAlongTheLineEveryThreeTenthsAndWraps) {
  teams[0].attach_controller(0, 36);
  begin();
  enter_lineout(0, VECTOR_3D(10.0f, 0.0f, -34.5f));
  // The button is down for one frame and up for the next, so each press follows a frame with
  // nothing held. 400 rounds are 800 frames, about 12.8 s.
  for (int i = 0; i < 400 && match.current_phase_id() != PHASE_LINEOUT_THROW; ++i) {
    match_calls.pressed = 0x0100;
    frame(16);
    match_calls.pressed = 0;
    frame(16);
  }
  ASSERT_EQ(match.current_phase_id(), PHASE_LINEOUT_THROW);
  const int32_t n = lineout_line.count;
  ASSERT_GT(n, 2);
  std::vector<int32_t> indices;
  // 40 frames of 16 ms are 0.64 s for each position, about two steps of 0.3 s, so the marker goes
  // round the line roughly twice.
  for (int i = 0; i < 40 * n; ++i) {
    markers.clear();
    frame(16);
    if (indices.empty() || indices.back() != lineout_throw_phase.cycle_index) {
      indices.push_back(lineout_throw_phase.cycle_index);
    }
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].n, teams[0].get_controller_device(lineout_sides[0].get_controller()));
    EXPECT_EQ(markers[0].at, lineout_sides[0].get_line_position(lineout_throw_phase.cycle_index));
    EXPECT_EQ(markers[1].n, 40) << "a computer receiving team against a person's throw";
  }
  // At least n + 2 entries mean n + 1 steps, and n steps in a row are bound to include the one
  // from n - 1 back to 0. Without this the wrap might go unchecked.
  ASSERT_GT(indices.size(), static_cast<size_t>(n + 1));
  for (size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], (indices[i - 1] + 1) % n);
  EXPECT_EQ(match.current_phase_id(), PHASE_LINEOUT_THROW) << "no call, no throw";
}

TEST_F(LineoutTest, APersonCallsThePositionUnderTheMarkerAndTheThrowFollowsAtOnce) {
  teams[0].attach_controller(0, 36);
  begin();
  enter_lineout(0, VECTOR_3D(10.0f, 0.0f, 34.5f));
  for (int i = 0; i < 800 && match.current_phase_id() != PHASE_LINEOUT_THROW; ++i) frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_LINEOUT_THROW);
  // Waits for the marker to reach position 2 without pressing anything, so the call checked below
  // can only come from where the marker stands at the press.
  for (int i = 0; i < 200 && lineout_throw_phase.cycle_index != 2; ++i) frame(16);
  ASSERT_EQ(lineout_throw_phase.cycle_index, 2);
  EXPECT_EQ(lineout_throw_phase.decided[0], 0);
  // Held for a single frame: that frame must turn decided from 0 to 1 and take the marker's
  // position as the call.
  match_calls.pressed = 0x0100;
  frame(16);
  match_calls.pressed = 0;
  EXPECT_EQ(lineout_throw_phase.decided[0], 1);
  EXPECT_EQ(lineout_sides[0].get_call(), 2);
  frame(16);
  const PLAYER& thrower = lineout_thrower();
  ASSERT_NE(thrower.current_action, nullptr);
  EXPECT_EQ(thrower.current_action->kind, LINEOUT_THROW_ACTION_KIND) << "no wait with a person in the lineout";
}

TEST_F(LineoutTest, AComputerLineoutPlaysThroughToOpenPlayAndRemembersTheCall) {
  // Static so that the watcher's lambda, which captures nothing, can reach it; cleared because a
  // static outlives one run of the test.
  static std::vector<int32_t> road;
  road.clear();
  static const MATCH_WATCHER watcher = {[](const MATCH_PHASE& phase, int32_t) { road.push_back(phase.id); }, nullptr,
                                        nullptr};
  for (int32_t team : {0, 1}) {
    begin();
    match.watcher = &watcher;
    road.clear();
    enter_lineout(team, VECTOR_3D(team == 0 ? 10.0f : -10.0f, 0.0f, team == 0 ? 34.5f : -34.5f));
    for (int i = 0; i < 1000 && match.current_phase_id() != PHASE_OPEN_PLAY; ++i) frame(16);
    match.watcher = nullptr;
    const std::vector<int32_t> expected = {PHASE_LINEOUT_THROW, PHASE_LINEOUT_CONTEST, PHASE_LINEOUT_END,
                                           PHASE_OPEN_PLAY};
    // Asserted before the comparison, which reads the first four entries and would run past the
    // end of a shorter road.
    ASSERT_GE(road.size(), expected.size()) << "throw team " << team;
    EXPECT_EQ(std::vector<int32_t>(road.begin(), road.begin() + 4), expected) << "throw team " << team;
    const LINEOUT_KIND_HISTORY& h = lineout_sides[team].history[lineout_sides[team].call_kind];
    EXPECT_EQ(h.age, 0) << "the kind called is the kind recorded";
    const int32_t won_by = words(record_, 0, 11) + words(record_, 1, 11);
    // Word 11 counts lineouts won and word 12 those won against the throw. One lineout gives at
    // most one win for both teams together, and none if the ball bounces untouched.
    EXPECT_LE(won_by, 1);
    EXPECT_LE(words(record_, 1 - team, 12), words(record_, 1 - team, 11));
    EXPECT_EQ(words(record_, team, 12), 0) << "nobody wins his own throw against the throw";
    // The second team's pass needs a new match and an empty record, or the first lineout's words
    // would be added into its sums.
    end_match();
    match = MATCH();
    for (int32_t& w : record_) w = 0;
  }
}

// Calls the contest and end phases directly, with no frames stepped, so ball and players stay
// exactly where a test puts them and each next() judges one chosen state.
class LineoutEndTest : public LineoutTest {
 protected:
  void SetUp() override {
    LineoutTest::SetUp();
    begin();
    enter_lineout(0, VECTOR_3D(10.0f, 0.0f, 34.5f));
    // Fixes the line at seven after the set-up phase has been entered, then has both sides fill it
    // again. Kind and call are set by hand below, so no random choice decides which history entry
    // is checked.
    set_lineout_line(7, 1);
    for (LINEOUT_SIDE& side : lineout_sides) side.prepare();
    lineout_sides[0].call_kind = 2;
    lineout_sides[0].call = 3;
    lineout_thrower().kinematics.set_position(VECTOR_3D(10.0f, 0.0f, 38.0f));
    hold(lineout_thrower());
  }
  // Near touch, where the line stands.
  static void hold(PLAYER& p) {
    if (&p != &lineout_thrower()) p.kinematics.set_position(VECTOR_3D(10.0f, 0.0f, 33.0f));
    ball.give_to_player(p, 0.0f);
    ball.body.position = p.kinematics.position + VECTOR_3D(0.0f, 1.5f, 0.0f);
  }
  // A new side's history stands at five wins, so one loss makes the sum 4 and one more win leaves
  // it at 5.
  int32_t kind_two_sum() const { return lineout_sides[0].history[2].sum; }
  // Each team's words 11 and 12 against the sums of its players' own.
  void expect_words_match_players() {
    for (int32_t t = 0; t < 2; ++t) {
      int32_t won = 0;
      int32_t against = 0;
      for (int32_t s = 0; s < 15; ++s) {
        won += words(record_, t, player_statistic_word(s, 7));
        against += words(record_, t, player_statistic_word(s, 8));
      }
      EXPECT_EQ(words(record_, t, 11), won) << "team " << t;
      EXPECT_EQ(words(record_, t, 12), against) << "team " << t;
    }
  }
};

TEST_F(LineoutEndTest, ACatchByTheReceiversCountsAgainstTheThrowAndTheKindIsLost) {
  PLAYER& catcher = teams[1].players[4];
  ball.launch_with_velocity(VECTOR_3D(0.0f, 2.0f, -3.0f), 0.0f, 0, 0, &lineout_thrower());
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_contest_phase) << "in flight, untouched";
  hold(catcher);
  // next() does more than choose the phase: the call that ends the contest also counts the win, so
  // calling it again would count again.
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_end_phase);
  EXPECT_EQ(words(record_, 1, 11), 1);
  EXPECT_EQ(words(record_, 1, 12), 1);
  EXPECT_EQ(words(record_, 0, 11), 0);
  expect_words_match_players();
  lineout_end_phase.enter();
  EXPECT_EQ(lineout_end_phase.taker, &catcher);
  EXPECT_EQ(lineout_end_phase.next(), phase_by_id(PHASE_OPEN_PLAY));
  EXPECT_EQ(kind_two_sum(), 4);
  EXPECT_EQ(lineout_sides[0].history[2].results[0], 0);
}

TEST_F(LineoutEndTest, AnUntouchedBounceCountsNothingAndTheKindIsWon) {
  ball.launch_with_velocity(VECTOR_3D(0.0f, 2.0f, -3.0f), 0.0f, 0, 0, &lineout_thrower());
  // Set by hand, since no ball movement is run that could make it bounce.
  ball.state_flags |= BALL_BOUNCED;
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_end_phase);
  for (int32_t t = 0; t < 2; ++t) EXPECT_EQ(words(record_, t, 11), 0);
  lineout_end_phase.enter();
  // With nobody else on the ball, the last to touch it is the thrower. He belongs to the throwing
  // team, so the kind is recorded as won.
  EXPECT_EQ(lineout_end_phase.taker, &lineout_thrower());
  lineout_end_phase.next();
  EXPECT_EQ(kind_two_sum(), 5);
  EXPECT_EQ(lineout_sides[0].history[2].results[0], 1);
}

TEST_F(LineoutEndTest, ATapDownLeftLooseEndsTheContestWithTheToucher) {
  PLAYER& jumper = teams[0].players[5];
  hold(jumper);
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_end_phase) << "a throwers' catch ends it too";
  ball.launch_with_velocity(VECTOR_3D(0.0f, 1.0f, -1.0f), 0.0f, 0, 0, &jumper);
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_end_phase);
  // Two, because both next() calls above ended the contest and counted a win: one for the catch,
  // one for the loose ball the jumper touched last.
  EXPECT_EQ(words(record_, 0, 11), 2);
  EXPECT_EQ(words(record_, 0, 12), 0) << "the throwers' own ball";
  expect_words_match_players();
  lineout_end_phase.enter();
  EXPECT_EQ(lineout_end_phase.taker, &jumper);
}

TEST_F(LineoutEndTest, TheBallBackWithTheThrowerDoesNotEndTheContest) {
  // SetUp left the ball in the thrower's hands, and his holding it must not pass for a catch.
  EXPECT_EQ(lineout_contest_phase.next(), &lineout_contest_phase);
  EXPECT_EQ(words(record_, 0, 11), 0);
}

}  // namespace
