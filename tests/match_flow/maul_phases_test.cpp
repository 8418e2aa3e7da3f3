// Mauls: the struggle between a held carrier and his tackler, where a maul may form, open play
// handing over to a ruck or a maul, the maul contest called unplayable when its holder keeps the
// ball, and the pass back's flag cleared once the maul is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match_fixture.h"
#include "match_flow/contest_state.h"
#include "match_flow/maul_phases.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"

namespace {

// The watcher's lambdas capture nothing, so what they see is kept here at file scope and outlives
// a single test; SetUp empties both lists before installing the watcher.
std::vector<int32_t> entered;
std::vector<DECISION_RECORD> handled;

const MATCH_WATCHER entry_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { entered.push_back(phase.id); },
    [](const DECISION_RECORD& decision) { handled.push_back(decision); },
    nullptr,
};

// The ratio in the rows is the gap between the scores over their sum: 101.5 against 98.5 gives 3 /
// 200 = 0.015, enough at 2 s but not at 1.9 s, while 103 against 97 gives 0.03 and decides at
// once. State 0 means still undecided, 1 the carrier wins, 2 the tackler. The zero row has a sum
// of 0, where that ratio has no value, and must stay undecided.
TEST(MaulStruggle, TheScoresDecideOnceTheyDrawApartOrTimeRunsOutAndTheCarrierWinsTies) {
  struct CASE {
    const char* what;
    float t;
    float carrier;
    float tackler;
    int32_t state;
  };
  const CASE cases[] = {
      {"nothing scored at the start", 0.0f, 0.0f, 0.0f, 0},
      {"equal scores just short of 4 s", 3.9f, 50.0f, 50.0f, 0},
      {"equal scores at 4 s: the carrier", 4.0f, 50.0f, 50.0f, 1},
      {"ratio 0.015 just short of 2 s", 1.9f, 101.5f, 98.5f, 0},
      {"ratio 0.015 at 2 s, the carrier ahead", 2.0f, 101.5f, 98.5f, 1},
      {"ratio 0.015 at 2 s, the tackler ahead", 2.0f, 98.5f, 101.5f, 2},
      {"ratio 0.005 at 3 s", 3.0f, 100.5f, 99.5f, 0},
      {"ratio 0.03 at once", 0.0f, 103.0f, 97.0f, 1},
      {"ratio 0.03 at once, the tackler ahead", 0.0f, 97.0f, 103.0f, 2},
  };
  for (const CASE& c : cases) EXPECT_EQ(maul_struggle_state(c.t, c.carrier, c.tackler), c.state) << c.what;
}

// The rows put the try lines at x = 50 and x = -50: x = 40 is 10 m out and x = 30 is 20 m out.
// Both conditions must hold to refuse a maul, so being near but at z = 10, or at z = 2.8 but far
// out, still allows it.
TEST(MaulStruggle, NoMaulFormsWithinFifteenMetresOfATryLineInLineWithAPost) {
  struct CASE {
    const char* what;
    VECTOR_3D mark;
    bool may_maul;
  };
  const CASE cases[] = {
      {"in line with a post 10 m out", VECTOR_3D(40.0f, 0.0f, 2.8f), false},
      {"in line with the other post at the other end", VECTOR_3D(-36.0f, 0.0f, -3.5f), false},
      {"10 m out but wide of the posts", VECTOR_3D(40.0f, 0.0f, 10.0f), true},
      {"in line with a post 20 m out", VECTOR_3D(30.0f, 0.0f, 2.8f), true},
  };
  for (const CASE& c : cases) EXPECT_EQ(maul_may_form_at(c.mark), c.may_maul) << c.what;
}

class OpenPlayHandOver : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    start();
    match.start_clock();
    match.current_phase = &open_play_phase;
    open_play_phase.enter();
    // Cleared after the direct enter and before the watcher goes in, so entered.front() is the
    // first phase change the test itself causes.
    entered.clear();
    handled.clear();
    match.watcher = &entry_watcher;
  }
  void TearDown() override {
    match.watcher = nullptr;
    // The maul phase and state are globals that outlive the fixture; a pair left here would point
    // a later test at these players.
    maul_forming_phase.set_pair(nullptr, nullptr);
    reset_maul_state();
    RoadTest::TearDown();
  }
};

TEST_F(OpenPlayHandOver, TwoRuckRequestsInOneTickEnterTheRuckOnceAndARequestBeatsAMaulCarrier) {
  teams[0].back_line.set_rest_point(VECTOR_3D(-5.0f, 0.0f, 3.0f));
  teams[1].back_line.set_rest_point(VECTOR_3D(-5.0f, 0.0f, 3.0f));
  // All the hand-overs are on offer in the same tick: a ruck request from both sides and a held
  // pair for the maul.
  maul_forming_phase.set_pair(&teams[0].players[4], &teams[1].players[6]);
  frame(16);
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), PHASE_RUCK_FORMING);
  EXPECT_EQ(std::count(entered.begin(), entered.end(), PHASE_RUCK_FORMING), 1);
  // Team 0 asked first: the ruck is its.
  EXPECT_EQ(contest_state.team, &teams[0]);
}

TEST_F(OpenPlayHandOver, AHeldCarrierTakesOpenPlayIntoTheFormingMaulAndOpenPlayClearsHim) {
  ball.place_for_restart(teams[0].players[4].kinematics.position);
  ball.give_to_player(teams[0].players[4], 0.0f);
  maul_forming_phase.set_pair(&teams[0].players[4], &teams[1].players[6]);
  frame(16);
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), PHASE_MAUL_FORMING);
  EXPECT_EQ(contest_state.team, &teams[0]);
  EXPECT_EQ(contest_state.opponent, &teams[1]);
  open_play_phase.enter();
  EXPECT_EQ(maul_forming_phase.carrier, nullptr);
  EXPECT_EQ(maul_forming_phase.tackler, nullptr);
}

TEST_F(OpenPlayHandOver, APassBackStillRunningOutsideTheMaulContestIsClearedOnTheNextTick) {
  maul_state.pass_back_running = 1;
  maul_state.ball_passing = 1;
  frame(16);
  EXPECT_EQ(maul_state.pass_back_running, 0);
  EXPECT_EQ(maul_state.ball_passing, 0);
}

}  // namespace
