// The penalty's and the free kick's award and option, and the kicks at goal: their roads on the
// real actions and clips, a person's menu and the computer's choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match_fixture.h"
#include "match_flow/goal_kick_phases.h"
#include "match_flow/penalty_phases.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "presentation/info_text.h"

namespace {

// Fixture that puts a decision into a running match and then lets the phases play out frame by
// frame. The tests read the result from the phases entered, the shared kick state, the captions
// and the match record.
class SetPiecePhases : public ActionsRoadTest {
 protected:
  // Gives the team one attached controller, on device 0. The tests call it before the option phase
  // is reached, so that the phase waits for a menu answer instead of choosing by itself.
  void make_human(TEAM& team) {
    team.controller_attached[0] = 1;
    team.controller_device[0] = 0;
    team.controller_count = 1;
  }
  // Open play with the clock running and team 1 carrying; team 1 is penalised at the mark.
  void award_penalty_to_team_0(const VECTOR_3D& mark, int32_t type = DECISION_PENALTY_OFFENCE,
                               MATCH_PHASE* next = nullptr) {
    // The match is started first, then placed in open play with its clock running, and the
    // decision is posted last. The checks at the end use ASSERT, which is why this helper returns
    // void.
    start();
    watch();
    match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
    match.start_clock();
    match.half_clock.running_time = 100.0f;
    PLAYER& offender = teams[1].players[3];
    ball.release(offender);
    // The player passed second is the offender, from team 1, so the decision goes to team 0. The
    // phase passed with it is where the road begins; without one it is the penalty award.
    match.decision.post(type, &offender, nullptr, next != nullptr ? next : phase_by_id(PHASE_PENALTY_AWARD), mark,
                        match.get_match_time(), 51, 10);
    ASSERT_TRUE(match.decision.is_pending());
    ASSERT_EQ(match.decision.live.team, 0);
  }
  // Looks for the road as a subsequence of the phases entered, so other phases may lie between.
  // The search resumes at the last match, which means an id repeated back to back in the road is
  // met by a single entry.
  bool entered_in_order(std::vector<int32_t> road) {
    auto at = entered.begin();
    for (int32_t id : road) {
      at = std::find(at, entered.end(), id);
      if (at == entered.end()) return false;
    }
    return true;
  }
};

// Team 0 has no controller here, so the option is chosen by the computer's rules. The mark is
// about 25.5 m from the posts.
TEST_F(SetPiecePhases, AComputerPenaltyInRangeIsKickedAtGoalAndJudged) {
  award_penalty_to_team_0(VECTOR_3D(25.0f, 0.0f, 5.0f));
  ASSERT_TRUE(run_until_phase(PHASE_PENALTY_OPTION));
  EXPECT_EQ(kick_state.kicking_team, 0);
  ASSERT_TRUE(run_until_phase(PHASE_GOAL_KICK_SETUP));
  EXPECT_EQ(match_calls.captions.back(), get_info_string(46));
  EXPECT_EQ(info_text.restart_option_choice, 0);
  // Further out than 15 m from the line: the mark stays.
  EXPECT_FLOAT_EQ(kick_state.spot.x, 25.0f);
  // Word 4 of the kicker's statistics has already counted the attempt at setup, before the ball is
  // kicked.
  EXPECT_EQ(record_word(record_, 0, player_statistic_word(kick_state.kicker->slot, 4)), 1);
  ASSERT_TRUE(run_until_phase(PHASE_GOAL_KICK));
  ASSERT_TRUE(run_until_phase(PHASE_GOAL_KICK_RESULT));
  // Runs on until the result phase is left, with a limit of 2000 frames so that a stuck phase ends
  // the loop and fails the check below.
  for (int i = 0; i < 2000 && match.current_phase_id() == PHASE_GOAL_KICK_RESULT; ++i) frame(16);
  int32_t after = match.current_phase_id();
  // The kick's outcome is not fixed by the test, so the three phases that can follow are accepted.
  EXPECT_TRUE(after == PHASE_PENALTY_GOAL || after == PHASE_PENALTY_GOAL_MISSED || after == PHASE_SCRUM_SETUP)
      << after;
  EXPECT_TRUE(entered_in_order({PHASE_PENALTY_AWARD, PHASE_PENALTY_OPTION, PHASE_GOAL_KICK_SETUP, PHASE_GOAL_KICK,
                                PHASE_GOAL_KICK_RESULT}));
}

// The menu lists goal, touch, tap and scrum in that order. The phase keeps waiting through 300
// frames, ignores a code that is not on the list, and moves on in the frame after a listed one is
// set.
TEST_F(SetPiecePhases, APersonsTeamIsOfferedTheFourPenaltyOptionsAndWaitsForItsAnswer) {
  award_penalty_to_team_0(VECTOR_3D(10.0f, 0.0f, 34.0f));
  make_human(teams[0]);
  ASSERT_TRUE(run_until_phase(PHASE_PENALTY_OPTION));
  EXPECT_EQ(shown_options, (std::vector<int32_t>{5, 6, 7, 4}));
  for (int i = 0; i < 300; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_PENALTY_OPTION) << "a person's team is never chosen for";
  info_text.restart_option_choice = 3;  // not on the list
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_PENALTY_OPTION);
  info_text.restart_option_choice = 4;
  frame(16);
  EXPECT_EQ(entered.back(), PHASE_SCRUM_SETUP);
  EXPECT_EQ(match_calls.captions.back(), get_info_string(49));
  // The scrum stands within reach of the touchline.
  EXPECT_FLOAT_EQ(match.decision.live.mark.z, 29.5f);
}

// From 20 m across, the mark goes back 16.78 m from the line at x 50, to 33.22. The kick's spot
// and the decision's mark must agree, and z is kept.
TEST_F(SetPiecePhases, AKickAtGoalFiveMetresOutIsMovedBackAlongItsLine) {
  award_penalty_to_team_0(VECTOR_3D(45.0f, 0.0f, 20.0f));
  make_human(teams[0]);
  ASSERT_TRUE(run_until_phase(PHASE_PENALTY_OPTION));
  info_text.restart_option_choice = 5;
  ASSERT_TRUE(run_until_phase(PHASE_GOAL_KICK_SETUP, 10));
  EXPECT_NEAR(kick_state.spot.x, 33.22f, 0.01f);
  EXPECT_NEAR(match.decision.live.mark.x, 33.22f, 0.01f);
  EXPECT_FLOAT_EQ(kick_state.spot.z, 20.0f);
}

// The same helper awards a free kick when given another offence and award phase. Choosing 5 leaves
// the phase waiting, since the menu holds touch, tap and scrum. The mark at (48, 33) then becomes
// (45, 29.5) for the scrum.
TEST_F(SetPiecePhases, AFreeKickOffersTouchTapOrScrumAndItsScrumIsClampedOnBothAxes) {
  award_penalty_to_team_0(VECTOR_3D(48.0f, 0.0f, 33.0f), DECISION_KNOCK_ON, phase_by_id(PHASE_FREE_KICK_AWARD));
  make_human(teams[0]);
  ASSERT_TRUE(run_until_phase(PHASE_FREE_KICK_OPTION));
  EXPECT_EQ(shown_options, (std::vector<int32_t>{6, 7, 4}));
  info_text.restart_option_choice = 5;  // a free kick has no kick at goal
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_FREE_KICK_OPTION);
  info_text.restart_option_choice = 4;
  frame(16);
  EXPECT_EQ(entered.back(), PHASE_SCRUM_SETUP);
  EXPECT_FLOAT_EQ(match.decision.live.mark.x, 45.0f);
  EXPECT_FLOAT_EQ(match.decision.live.mark.z, 29.5f);
}

// A try is posted with no offender and the scorer as the player who gains. The kick still goes to
// the team's kicker slot, not to the scorer. Its distance is 34 x 0.839, about 28.5 m from the
// line.
TEST_F(SetPiecePhases, AConversionFromTheCornerIsTakenTwentyEightAndAHalfMetresOutAndCountedOnce) {
  start();
  watch();
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  match.start_clock();
  match.half_clock.running_time = 100.0f;
  PLAYER& scorer = teams[0].players[10];
  match.decision.post(DECISION_TRY, nullptr, &scorer, phase_by_id(PHASE_CONVERSION_SETUP),
                      VECTOR_3D(50.0f, 0.0f, 34.0f), match.get_match_time(), 0, 0);
  ASSERT_TRUE(run_until_phase(PHASE_CONVERSION_SETUP, 10));
  EXPECT_EQ(kick_state.kicking_team, 0);
  EXPECT_EQ(kick_state.kicker, &teams[0].players[teams[0].get_kicker_slot()]);
  EXPECT_NEAR(50.0f - kick_state.spot.x, 28.5f, 0.05f);
  // Its deadline is never set: with the clock running it hands over on its first tick.
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_CONVERSION_KICK);
  // Conversions are counted in word 2 of the kicker's statistics, apart from the penalty attempts
  // in word 4. The count must be 1 after the setup has run and handed over.
  EXPECT_EQ(record_word(record_, 0, player_statistic_word(kick_state.kicker->slot, 2)), 1);
  ASSERT_TRUE(run_until_phase(PHASE_CONVERSION_RESULT));
  // As with the penalty, the run is bounded and either outcome is accepted.
  for (int i = 0; i < 2000 && match.current_phase_id() == PHASE_CONVERSION_RESULT; ++i) frame(16);
  int32_t after = match.current_phase_id();
  EXPECT_TRUE(after == PHASE_CONVERSION_GOOD || after == PHASE_CONVERSION_MISSED) << after;
}

// One road for the computer. The award phase is held in its own field because it is posted with
// the decision; the road itself starts at the option phase.
struct ROAD_CASE {
  const char* what;
  uint32_t mood;
  VECTOR_3D mark;
  int32_t type;
  int32_t first;
  std::vector<int32_t> road;
};

TEST_F(SetPiecePhases, TheComputersTapsAndKicksToTouchRunTheirRoads) {
  // The moods lead to one choice apiece: bit 3 goes to touch, bits 0 and 6 tap a penalty at 25 m
  // from the line, and a free kick needs bit 5 as well to tap.
  const ROAD_CASE cases[] = {
      {"penalty kicked to touch", 1u << 3, VECTOR_3D(-10.0f, 0.0f, 10.0f), DECISION_PENALTY_OFFENCE,
       PHASE_PENALTY_AWARD,
       {PHASE_PENALTY_OPTION, PHASE_PENALTY_TOUCH_SETUP, PHASE_PENALTY_TOUCH_KICK, PHASE_PENALTY_TOUCH_FLIGHT,
        PHASE_PENALTY_TOUCH_RESULT}},
      {"penalty tapped", (1u << 0) | (1u << 6), VECTOR_3D(25.0f, 0.0f, 10.0f), DECISION_PENALTY_OFFENCE,
       PHASE_PENALTY_AWARD, {PHASE_PENALTY_OPTION, PHASE_PENALTY_TAP_SETUP, PHASE_PENALTY_TAP, PHASE_OPEN_PLAY}},
      {"free kick tapped", (1u << 0) | (1u << 5) | (1u << 6), VECTOR_3D(25.0f, 0.0f, 10.0f), DECISION_KNOCK_ON,
       PHASE_FREE_KICK_AWARD,
       {PHASE_FREE_KICK_OPTION, PHASE_FREE_KICK_TAP_SETUP, PHASE_FREE_KICK_TAP, PHASE_OPEN_PLAY}},
      {"free kick kicked to touch", 1u << 3, VECTOR_3D(-10.0f, 0.0f, 10.0f), DECISION_KNOCK_ON,
       PHASE_FREE_KICK_AWARD,
       {PHASE_FREE_KICK_OPTION, PHASE_FREE_KICK_TOUCH_SETUP, PHASE_FREE_KICK_TOUCH_KICK,
        PHASE_FREE_KICK_TOUCH_FLIGHT, PHASE_FREE_KICK_TOUCH_RESULT}},
  };
  for (const ROAD_CASE& c : cases) {
    // The rows share one test, so the fixture is taken down and set up by hand to give each a
    // fresh match. The framework's own set-up is undone in the first pass, and its final take-down
    // matches the last set-up here.
    TearDown();
    SetUp();
    award_penalty_to_team_0(c.mark, c.type, phase_by_id(c.first));
    // Set after the award has started the match and before the option phase reads it.
    teams[0].mood_flags = c.mood;
    // Waiting for the option phase first matters for the taps: their road ends in open play, which
    // is also the phase the match starts from.
    ASSERT_TRUE(run_until_phase(c.road.front())) << c.what;
    ASSERT_TRUE(run_until_phase(c.road.back(), 4000)) << c.what;
    std::vector<int32_t> road = c.road;
    // The award phase is put in front so that the order check covers the whole road.
    road.insert(road.begin(), c.first);
    EXPECT_TRUE(entered_in_order(road)) << c.what;
  }
}

// Side 0 plays toward positive x, so players from x 2 upward stand in front of a ball at 0. With
// nobody behind it, the choice falls to the last entry of the distance order, the player furthest
// from the ball.
TEST_F(SetPiecePhases, ATapTakerWhoseTeamMatesAllStandInFrontIsTheLastOfTheDistanceOrder) {
  start();
  VECTOR_3D spot(0.0f, 0.0f, 0.0f);
  ball.place_for_restart(spot);
  ASSERT_EQ(teams[0].side, 0);
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    teams[0].players[s].place(VECTOR_3D(2.0f + static_cast<float>(s), 0.0f, 1.0f), 0.0f);
  }
  // The distance order must be rebuilt after players are placed, because the choice of taker reads
  // it.
  teams[0].resort_players();
  kick_state.kicking_team = 0;
  choose_tap_taker(spot);
  EXPECT_EQ(kick_state.kicker, teams[0].by_ball_distance[TEAM_SIZE - 1]);
  // One behind the ball, beyond his contact point, takes it even though others are nearer.
  teams[0].players[6].place(VECTOR_3D(-5.0f, 0.0f, 0.0f), 0.0f);
  teams[0].resort_players();
  choose_tap_taker(spot);
  EXPECT_EQ(kick_state.kicker, &teams[0].players[6]);
}

// The contact offset is turned into the direction of play: its z becomes the distance behind the
// ball and its x the sideways shift. Side 0 gets 10 - 0.6 = 9.4 and 5 + 0.2 = 5.2; side 1 has both
// signs reversed.
TEST_F(SetPiecePhases, TheTapTakerStandsBehindTheBallFacingHisWayOfPlayBothWaysRound) {
  VECTOR_3D spot(10.0f, 0.0f, 5.0f);
  VECTOR_3D contact(0.2f, 0.0f, 0.6f);
  VECTOR_3D side_0 = tap_taker_place(spot, contact, 0);
  EXPECT_NEAR(side_0.x, 9.4f, 1e-5f);
  EXPECT_NEAR(side_0.z, 5.2f, 1e-5f);
  VECTOR_3D side_1 = tap_taker_place(spot, contact, 1);
  EXPECT_NEAR(side_1.x, 10.6f, 1e-5f);
  EXPECT_NEAR(side_1.z, 4.8f, 1e-5f);
}

// The second argument selects the free kick. Clips 381 and 383 end a tap of either kind, 385 and
// 388 a penalty's, 386 and 389 a free kick's, and the other four neither.
TEST(TapEnd, EachKindsEndClipsForPenaltyAndFreeKick) {
  const struct {
    int32_t clip;
    bool penalty;
    bool free_kick;
  } cases[] = {{381, true, true},  {383, true, true},   {385, true, false}, {388, true, false},
               {386, false, true}, {389, false, true},  {380, false, false}, {384, false, false},
               {387, false, false}, {382, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(is_tap_played(c.clip, false), c.penalty) << c.clip;
    EXPECT_EQ(is_tap_played(c.clip, true), c.free_kick) << c.clip;
  }
}

// Both negative answers for a missing controller come before a snapshot is needed. With device 0
// the answer depends on what is held: nothing held gives true, 0x0100 gives false.
TEST_F(SetPiecePhases, TheMarkCallUnderATouchKickReadsNoControllerForAComputersKicker) {
  start();
  EXPECT_FALSE(kicker_controller_leaves_mark_call(NO_KICKER_CONTROLLER));
  EXPECT_FALSE(kicker_controller_leaves_mark_call(-1));
  controller_snapshots[0] = CONTROLLER_SNAPSHOT();
  EXPECT_TRUE(kicker_controller_leaves_mark_call(0));
  controller_snapshots[0].held = 0x0100;
  EXPECT_FALSE(kicker_controller_leaves_mark_call(0));
  // The snapshots are shared outside the fixture, so the held button is cleared again for later
  // tests.
  controller_snapshots[0] = CONTROLLER_SNAPSHOT();
}

TEST_F(SetPiecePhases, AMarkInTheTwentyTwoGivesItsCatcherTheFreeKickAndTheTap) {
  start();
  watch();
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  match.start_clock();
  match.half_clock.running_time = 100.0f;
  ASSERT_EQ(teams[0].side, 0);
  // Team 0 defends the end at x -50; its full back calls a mark in his 22.
  PLAYER& catcher = teams[0].players[14];
  // If slot 14 were also the team's usual kicker, the checks below could not tell the catcher from
  // him.
  ASSERT_NE(teams[0].get_kicker_slot(), 14);
  catcher.place(VECTOR_3D(-35.0f, 0.0f, 5.0f), 1.5707964f);
  ball.release(catcher);
  catcher.mark_called = 1;
  // The catcher is passed as the player who gains and there is no offender. Entering the award
  // makes him the kicker and clears his call.
  match.decision.post(DECISION_MARK, nullptr, &catcher, phase_by_id(PHASE_FREE_KICK_AWARD),
                      VECTOR_3D(-35.0f, 0.0f, 5.0f), match.get_match_time(), 56, 8);
  ASSERT_TRUE(run_until_phase(PHASE_FREE_KICK_AWARD, 10));
  EXPECT_EQ(kick_state.kicker, &catcher);
  EXPECT_EQ(catcher.mark_called, 0);
  // Bits 0, 5 and 6 make the computer tap the free kick, as the mark is not in goal.
  teams[0].mood_flags = (1u << 0) | (1u << 5) | (1u << 6);
  ASSERT_TRUE(run_until_phase(PHASE_FREE_KICK_TAP));
  // The usual search for a tap taker could pick another player; after a mark the catcher has to
  // stay the kicker up to the tap.
  EXPECT_EQ(kick_state.kicker, &catcher) << "no walk through his team-mates";
  ASSERT_TRUE(run_until_phase(PHASE_OPEN_PLAY));
}

}  // namespace
