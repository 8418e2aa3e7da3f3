// Mauls: the struggle between a held carrier and his tackler, where a maul may form, open play
// handing over to a ruck or a maul, the maul contest called unplayable when its holder keeps the
// ball, and the pass back's flag cleared once the maul is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actions/locomotion.h"
#include "actions/tackled_action.h"
#include "animation/anim_table.h"
#include "match_fixture.h"
#include "match_flow/contest_state.h"
#include "match_flow/maul_phases.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"

namespace {

// These lists live at namespace level and outlast a single test, so whatever one test records
// would still be there for the next. OpenPlayHandOver::SetUp clears both for that reason.
std::vector<int32_t> entered;
std::vector<DECISION_RECORD> handled;

const MATCH_WATCHER entry_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { entered.push_back(phase.id); },
    [](const DECISION_RECORD& decision) { handled.push_back(decision); },
    nullptr,
};

// State 0 is undecided, 1 goes to the carrier and 2 to the tackler. The lead needed shrinks with
// time: 0.03 settles it at 0 s, 0.015 is refused at 1.9 s but enough at 2 s, 0.005 is still too
// little at 3 s, and at 4 s even equal scores end it.
TEST(MaulStruggle, TheScoresDecideOnceTheyDrawApartOrTimeRunsOutAndTheCarrierWinsTies) {
  struct CASE {
    const char* what;
    float t;
    float carrier;
    float tackler;
    int32_t state;
  };
  // The ratio in the labels is the difference of the scores over their sum: (101.5 - 98.5) / 200 =
  // 0.015. The rows at 1.9 s and 2 s, and at 3.9 s and 4 s, sit either side of a limit, so a moved
  // threshold shows up.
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

TEST(MaulStruggle, NoMaulFormsWithinFifteenMetresOfATryLineInLineWithAPost) {
  struct CASE {
    const char* what;
    VECTOR_3D mark;
    bool may_maul;
  };
  // The labels put the try lines at x = 50 and x = -50, so x = -36 is 14 m out, just inside the
  // limit. A refusal needs both conditions, and the last two rows each break one of them.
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
    entered.clear();
    handled.clear();
    // Attached only after open play has been entered by hand and the lists emptied, so
    // entered.front() is the first phase change that the test itself causes.
    match.watcher = &entry_watcher;
  }
  void TearDown() override {
    match.watcher = nullptr;
    // The forming phase is a global that outlives the fixture, so the pair must be cleared or its
    // pointers to this test's players would carry over into the next test.
    maul_forming_phase.set_pair(nullptr, nullptr);
    reset_maul_state();
    RoadTest::TearDown();
  }
};

TEST_F(OpenPlayHandOver, TwoRuckRequestsInOneTickEnterTheRuckOnceAndARequestBeatsAMaulCarrier) {
  teams[0].back_line.set_rest_point(VECTOR_3D(-5.0f, 0.0f, 3.0f));
  teams[1].back_line.set_rest_point(VECTOR_3D(-5.0f, 0.0f, 3.0f));
  // A held pair is set as well, so open play has a ruck request and a maul to choose from in the
  // same tick; the ruck has to come first.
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
  // The pair's carrier is also given the ball here, and no rest point is set, so nothing competes
  // with the maul.
  ball.give_to_player(teams[0].players[4], 0.0f);
  maul_forming_phase.set_pair(&teams[0].players[4], &teams[1].players[6]);
  frame(16);
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), PHASE_MAUL_FORMING);
  EXPECT_EQ(contest_state.team, &teams[0]);
  EXPECT_EQ(contest_state.opponent, &teams[1]);
  // Entering open play again is what drops the pair; it is called directly, without waiting for
  // the maul to finish.
  open_play_phase.enter();
  EXPECT_EQ(maul_forming_phase.carrier, nullptr);
  EXPECT_EQ(maul_forming_phase.tackler, nullptr);
}

TEST_F(OpenPlayHandOver, APassBackStillRunningOutsideTheMaulContestIsClearedOnTheNextTick) {
  // Both flags are raised while open play is the current phase, a state the maul contest would
  // normally own, and one tick must lower the two together.
  maul_state.pass_back_running = 1;
  maul_state.ball_passing = 1;
  frame(16);
  EXPECT_EQ(maul_state.pass_back_running, 0);
  EXPECT_EQ(maul_state.ball_passing, 0);
}

// On the real actions and clips: a computer team's carrier held up a few metres from the
// opponents' line is bound at the front of a maul while his hold (at its rate) still has more than
// a binder's bind-in to run, so the binders reach him before he is let go.
class HeldCarrier : public ActionsRoadTest {
 protected:
  void TearDown() override {
    maul_forming_phase.set_pair(nullptr, nullptr);
    reset_maul_state();
    ActionsRoadTest::TearDown();
  }
};

TEST_F(HeldCarrier, NearTheLineAComputerTeamsHeldCarrierIsBoundAtTheFrontOfAMaulBeforeHisHoldEnds) {
  constexpr int32_t HOLD = 159;
  constexpr int32_t BIND_IN = 568;
  constexpr float HOLD_RATE = 1.5f;
  start();
  match.start_clock();
  match.current_phase = &open_play_phase;
  open_play_phase.enter();
  TEAM& attack = teams[0];
  ASSERT_EQ(attack.get_controller_count(), 0);
  // Which end team 0 attacks depends on its side, so the end within 5 m of the opponents' line is
  // picked and then asserted. The mark is later put at z = 10, wide of the posts, because this
  // close to the line a maul in line with a post would be refused.
  const float x = attack.distance_to_opponent_line(47.0f) < 5.0f ? 47.0f : -47.0f;
  ASSERT_LT(attack.distance_to_opponent_line(x), 5.0f);
  const float toward = x > 0.0f ? 1.0f : -1.0f;
  // Each team's forwards close behind the pair and its backs spread behind them, facing the
  // pair.
  for (TEAM& team : teams) {
    const float s = &team == &attack ? toward : -toward;
    for (PLAYER& p : team.players) {
      const int32_t k = p.slot;
      // Slots below 9 stand 1.5 to 3.3 m back in a tight block, the others from 7 m back and 4 m
      // apart. Slot 6, for example, gets back = 1.5 + 0.6 * 2 = 2.7 and across = 1.4 * 1 - 2.8 =
      // -1.4.
      const float back = k < 9 ? 1.5f + 0.6f * static_cast<float>(k % 4) : 6.0f + static_cast<float>(k - 8);
      const float across = k < 9 ? 1.4f * static_cast<float>(k % 5) - 2.8f : 4.0f * static_cast<float>(k - 11);
      p.reset_motion(VECTOR_3D(x - s * back, 0.0f, 10.0f + across), s * 1.5707964f);
      p.set_free();
      p.current_action->set_done();
      p.drop_finished_action();
    }
    team.resort_all_lists();
  }
  PLAYER& carrier = attack.players[4];
  PLAYER& tackler = teams[1].players[6];
  // Overrides the places the loop gave these two: they now stand 0.6 m apart, face to face.
  carrier.reset_motion(VECTOR_3D(x, 0.0f, 10.0f), toward * 1.5707964f);
  tackler.reset_motion(VECTOR_3D(x + 0.6f * toward, 0.0f, 10.0f), -toward * 1.5707964f);
  ball.place_for_restart(carrier.kinematics.position);
  ball.give_to_player(carrier, 0.0f);
  carrier.force_action(TACKLED_ACTION(&carrier, TACKLED_PRIORITY, TACKLED_HELD));
  carrier.set_animation(HOLD, 0.0f, 0, 1);
  carrier.anim_state.set_rate(HOLD_RATE);
  maul_forming_phase.set_pair(&carrier, &tackler);
  watch();
  // Stays at -1 until the carrier first appears at the front of the contest group. That ends the
  // loop, so the clip and its time left are those of the very frame in which he was bound.
  float left_at_start = -1.0f;
  int32_t clip_at_start = -1;
  for (int i = 0; i < 200 && left_at_start < 0.0f; ++i) {
    frame(16);
    const CONTEST_GROUP& group = attack.contest_group;
    if (group.member_count > 0 && group.members[0] == &carrier) {
      left_at_start = anim_time_left(carrier);
      clip_at_start = carrier.anim_state.get_anim();
    }
  }
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), PHASE_MAUL_FORMING);
  ASSERT_GE(left_at_start, 0.0f) << "no maul started";
  EXPECT_EQ(clip_at_start, HOLD);
  EXPECT_GT(left_at_start, anim_get_end_time(BIND_IN));
  // At 1.5 times the normal rate the whole hold lasts its end time divided by 1.5, and some of it
  // has already run when the maul starts.
  EXPECT_LT(left_at_start, anim_get_end_time(HOLD) / HOLD_RATE);
  // The binders bind on and the maul is contested.
  for (int i = 0; i < 600 && match.current_phase_id() == PHASE_MAUL_FORMING; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MAUL_CONTEST);
}

}  // namespace
