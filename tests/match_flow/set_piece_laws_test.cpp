/*
 * Puts the match into a set-piece phase, places a ball by hand as if just kicked, calls one law
 * check directly and reads the decision it posts. kick_from sets the teams, phase and kicker,
 * loose_ball then describes the kick, and live() is the decision under test. The receipt and touch
 * checks have three outcomes: true hands over to open play, false with a pending decision is a
 * ruling, and false with none means wait. Decisions persist in the shared match object, so cases
 * clear them or end the match in between.
 */
#include <gtest/gtest.h>

#include "laws_fixture.h"
#include "match_flow/set_piece_state.h"
#include "match_model/kick_state.h"

namespace {

class SetPieceLaws : public Laws {
 protected:
  // Stands in for a real kick: the laws read the kicker and his team from kick_state, so both are
  // filled from attack_ once play() has run.
  void kick_from(int32_t side0_team, int32_t side, int32_t phase) {
    play(side0_team, side);
    match.current_phase = phase_by_id(phase);
    kicker_ = &attack_->players[attack_->get_kicker_slot()];
    kick_state.kicker = kicker_;
    kick_state.kicking_team = attack_->team_index;
    // The time-wasting cases that set just the running clock count on this zero: 31.0f then means
    // 31 seconds of waiting.
    match.decision.live.time = 0.0f;
  }
  // Call it after loose_ball, so that the ball ends up held.
  void carried_by(PLAYER& player) {
    ball.holder = &player;
    ball.carrier = &player;
  }
  PLAYER* kicker_ = nullptr;
};

// A restart is kicked from x = 0, so x is also the distance gone. A short ball is a fault once it
// rests or the kickers take it, while the receivers may play it at any distance: caught at 5 m it
// is in play for them and a fault for the others.
TEST_F(SetPieceLaws, ARestartMustGoTenMetres) {
  struct CASE {
    const char* what;
    float x;
    uint32_t flags;
    bool at_rest;
    int carrier;  // 0 none, 1 the kicking team, 2 the receivers
    bool in_play;
    bool posts;
  };
  // The rows come in pairs that differ in one thing: rest at 8 m, the bounce at 12 m, the catcher
  // at 5 m. No row sets both in_play and posts; a row with neither expects the law to go on
  // waiting.
  const CASE cases[] = {
      {"lands at 8 m and rests", 8, BALL_KICKED | BALL_BOUNCED, true, 0, false, true},
      {"lands at 8 m still rolling", 8, BALL_KICKED | BALL_BOUNCED, false, 0, false, false},
      {"lands at 12 m", 12, BALL_KICKED | BALL_BOUNCED, false, 0, true, false},
      {"in the air at 12 m", 12, BALL_KICKED, false, 0, false, false},
      {"caught at 5 m by the kickers", 5, BALL_KICKED, false, 1, false, true},
      {"caught at 5 m by the receivers", 5, BALL_KICKED, false, 2, true, false},
  };
  for (int32_t phase : {PHASE_KICK_OFF_RECEIPT, PHASE_RESTART_RECEIPT}) {
    BOTH_WAYS_ROUND {
      for (const CASE& c : cases) {
        kick_from(side0_team, side, phase);
        // The height is 0.1 in every row, so BALL_BOUNCED, not height, is what separates the
        // landed ball at 12 m from the one in the air.
        loose_ball(kicker_, c.flags, ZONE_FIELD_OF_PLAY, at(c.x, 0.1f, 3), at(0, 0, 0), at(0, 0, 0));
        ball.body.velocity = c.at_rest ? VECTOR_3D() : VECTOR_3D(4.0f, 0, 0);
        if (c.carrier == 1) carried_by(attack_->players[13]);
        if (c.carrier == 2) carried_by(defence_->players[13]);
        // Raised by hand, so that the zero expected after a fault shows that the check cleared it.
        match.laws.restart_kick_in_flight = 1;
        std::string what = std::string(c.what) + " side0 team " + std::to_string(side0_team) + " side " +
                           std::to_string(side) + " phase " + std::to_string(phase);
        EXPECT_EQ(match.laws.check_restart_receipt(), c.in_play) << what;
        EXPECT_EQ(match.decision.is_pending(), c.posts) << what;
        if (c.posts) {
          EXPECT_EQ(live().type, DECISION_KICK_OFF_FAULT) << what;
          EXPECT_EQ(phase_id_of(live().next_phase), phase == PHASE_KICK_OFF_RECEIPT ? PHASE_KICK_OFF_OPTION
                                                                                     : PHASE_RESTART_OPTION)
              << what;
          // The kicker is blamed even in the row where his team's players[13] made the catch,
          // while the decision's team is the receiving side.
          EXPECT_EQ(live().offender, kicker_) << what;
          EXPECT_EQ(live().team, defence_->team_index) << what;
          EXPECT_EQ(match.laws.restart_kick_in_flight, 0) << what;
        }
        end_match();
      }
    }
  }
}

// At the far end touch and dead differ in type and text, 1 and 2. Dead at x = -52, behind the
// kicker, must return true: false with nothing posted would read as still waiting, and the phase
// would never end.
TEST_F(SetPieceLaws, ARestartInTouchOrDeadAtTheFarEndGivesTheOptionsAndAtTheKickersOwnEndIsLeftToOpenPlay) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, PHASE_KICK_OFF_RECEIPT);
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(30, 0, 35), at(0, 0, 0), at(0, 0, 0));
    EXPECT_FALSE(match.laws.check_restart_receipt());
    EXPECT_EQ(live().type, DECISION_BALL_IN_TOUCH);
    EXPECT_EQ(live().info_text, 1);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(52, 0, 0), at(0, 0, 0), at(0, 0, 0));
    EXPECT_FALSE(match.laws.check_restart_receipt());
    EXPECT_EQ(live().type, DECISION_BALL_DEAD);
    EXPECT_EQ(live().info_text, 2);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(-52, 0, 0), at(0, 0, 0), at(0, 0, 0));
    EXPECT_TRUE(match.laws.check_restart_receipt()) << "a restart dead behind the kicker must not hold the phase";
    EXPECT_FALSE(match.decision.is_pending());
    end_match();
  }
}

// The 22 lies at x = -28, which is 22 m from the goal line at -50. Unlike a short restart, a short
// drop-out is a fault even when the opponents catch it, as at -30. The next step moves just the
// ball, to -26, with the same holder, so the crossing alone turns the answer to true.
TEST_F(SetPieceLaws, ADropOutMustCrossTheTwentyTwo) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, PHASE_DROP_OUT_RECEIPT);
    // From the kicker's own 22: x = -30 toward his own line is short, -26 has crossed.
    loose_ball(kicker_, BALL_KICKED, ZONE_FIELD_OF_PLAY, at(-30, 1, 0), at(-28, 0, 0), at(-28, 0, 0));
    carried_by(defence_->players[14]);
    EXPECT_FALSE(match.laws.check_drop_out_receipt());
    EXPECT_EQ(live().type, DECISION_DROP_OUT_FAULT);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_DROP_OUT_OPTION);
    match.decision.clear();
    ball.body.position = at(-26, 1, 0);
    EXPECT_TRUE(match.laws.check_drop_out_receipt());
    EXPECT_FALSE(match.decision.is_pending());
    loose_ball(kicker_, BALL_KICKED, ZONE_FIELD_OF_PLAY, at(-20, 3, 0), at(-28, 0, 0), at(-28, 0, 0));
    EXPECT_FALSE(match.laws.check_drop_out_receipt()) << "still in the air";
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(52, 0, 0), at(-28, 0, 0), at(-28, 0, 0));
    EXPECT_TRUE(match.laws.check_drop_out_receipt()) << "dead: open play judges it";
    loose_ball(kicker_, BALL_KICKED, ZONE_IN_GOAL, at(55, 0, 0), at(-28, 0, 0), at(-28, 0, 0));
    carried_by(defence_->players[14]);
    EXPECT_TRUE(match.laws.check_drop_out_receipt()) << "held in-goal: open play judges it";
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(0, 0, 35), at(-28, 0, 0), at(-28, 0, 0));
    EXPECT_FALSE(match.laws.check_drop_out_receipt());
    EXPECT_EQ(live().type, DECISION_BALL_IN_TOUCH);
    EXPECT_EQ(live().info_text, 4);
    end_match();
  }
}

// Both kicks into touch would post a decision with the referee on. Nothing is cleared between the
// two checks, so the one look at is_pending() at the end covers both.
TEST_F(SetPieceLaws, WithTheRefereeOffAFaultyRestartPlaysOn) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, PHASE_KICK_OFF_RECEIPT);
    match.flags |= MATCH_FLAG_REFEREE_OFF;
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(30, 0, 35), at(0, 0, 0), at(0, 0, 0));
    EXPECT_TRUE(match.laws.check_restart_receipt());
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(0, 0, 35), at(-28, 0, 0), at(-28, 0, 0));
    EXPECT_TRUE(match.laws.check_drop_out_receipt());
    EXPECT_FALSE(match.decision.is_pending());
    end_match();
  }
}

// Kicked from x = 10 and out at x = 30, the lineout is back at 10; kicked from -35, behind the 22
// at -28, it stays at -5 where the ball went out. The mark's z is pulled in from 34.6 to 34.5 on
// the side of the exit. A ball dead at the far end at z = 4 gives a drop-out at z = 15, keeping
// the sign.
TEST_F(SetPieceLaws, AFreeKickStraightIntoTouchGivesTheLineoutLevelWithTheKickUnlessFromInsideTheOwn22) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, 19);
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(30, 0, 34.6f), at(10, 0.5f, 0), at(10, 0, 0));
    EXPECT_FALSE(match.laws.check_free_kick_touch_result());
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(10, 0, 34.5f), 12, "from x = 10");
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(-5, 0, -34.6f), at(-35, 0.5f, 0), at(-35, 0, 0));
    EXPECT_FALSE(match.laws.check_free_kick_touch_result());
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(-5, 0, -34.5f), 12, "from x = -35");
    match.decision.clear();
    // Dead at his own end goes on to open play, whose laws then post the restart.
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(-52, 0, 0), at(-35, 0.5f, 0), at(-35, 0, 0));
    EXPECT_TRUE(match.laws.check_free_kick_touch_result());
    EXPECT_FALSE(match.decision.is_pending()) << "dead at his own end posts nothing itself";
    match.laws.check_ball_in_play();
    EXPECT_TRUE(match.decision.is_pending()) << "open play judges the dead ball";
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(52, 0, 4), at(10, 0.5f, 0), at(10, 0, 0));
    EXPECT_FALSE(match.laws.check_free_kick_touch_result());
    expect_decision(DECISION_BALL_DEAD, PHASE_DROP_OUT_SETUP, at(28, 0, 15), 14, "dead at the far end");
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED | BALL_BOUNCED, ZONE_FIELD_OF_PLAY, at(30, 0, 0), at(10, 0.5f, 0), at(10, 0, 0));
    EXPECT_TRUE(match.laws.check_free_kick_touch_result());
    end_match();
  }
}

// From x = 10 and out at x = 30 the lineout is at 30, where a free kick would go back to 10. For
// the ball dead at his own end the kicker is moved to z = 7 while the ball stays at z = 0, so the
// scrum mark at z = 7 shows that his position sets it.
TEST_F(SetPieceLaws, APenaltyKickToTouchGivesTheLineoutWhereItWentOutAndDeadBallsTheirRestarts) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, 27);
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(30, 0, 34.6f), at(10, 0.5f, 0), at(10, 0, 0));
    EXPECT_FALSE(match.laws.check_penalty_touch_result());
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(30, 0, 34.5f), 6, "touch");
    match.decision.clear();
    kicker_->kinematics.position = at(-20, 0, 7);
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(-52, 0, 0), at(-20, 0.5f, 0), at(-20, 0, 0));
    EXPECT_FALSE(match.laws.check_penalty_touch_result());
    expect_decision(DECISION_BALL_DEAD, PHASE_SCRUM_SETUP, at(-45, 0, 7), 7, "own end");
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(52, 0, -4), at(-20, 0.5f, 0), at(-20, 0, 0));
    EXPECT_FALSE(match.laws.check_penalty_touch_result());
    expect_decision(DECISION_BALL_DEAD, PHASE_DROP_OUT_SETUP, at(28, 0, -15), 8, "far end");
    end_match();
  }
}

// BALL_OVER_BAR decides a goal; without it a ball in goal or one bounced in the field is a miss.
// Touch splits the two kicks: a penalty goal attempt gives a scrum at the place of the kick, x =
// 20 and z = -3, while a conversion is simply missed. These checks are judged by the posted
// decision alone, so each case needs a cleared one.
TEST_F(SetPieceLaws, AKickAtGoalOverTheBarScoresAndOtherwiseMisses) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, 30);
    loose_ball(kicker_, BALL_KICKED | BALL_OVER_BAR, ZONE_IN_GOAL, at(55, 4, 0), at(20, 0, 0), at(20, 0, 0));
    match.laws.check_goal_kick_result();
    ASSERT_TRUE(match.decision.is_pending());
    EXPECT_EQ(live().type, DECISION_PENALTY_GOAL_GOOD);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_PENALTY_GOAL);
    EXPECT_EQ(live().other, kicker_);
    EXPECT_EQ(live().team, attack_->team_index);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_IN_GOAL, at(55, 1, 0), at(20, 0, 0), at(20, 0, 0));
    match.laws.check_goal_kick_result();
    EXPECT_EQ(live().type, DECISION_PENALTY_GOAL_MISSED);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_PENALTY_GOAL_MISSED);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED | BALL_BOUNCED, ZONE_FIELD_OF_PLAY, at(40, 0, 0), at(20, 0, 0), at(20, 0, 0));
    match.laws.check_goal_kick_result();
    EXPECT_EQ(live().type, DECISION_PENALTY_GOAL_MISSED);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(40, 0, -35), at(20, 0, -3), at(20, 0, 0));
    match.laws.check_goal_kick_result();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_SCRUM_SETUP, at(20, 0, -3), 9, "touch");
    end_match();

    kick_from(side0_team, side, 52);
    loose_ball(kicker_, BALL_KICKED | BALL_OVER_BAR, ZONE_IN_GOAL, at(55, 4, 0), at(20, 0, 0), at(20, 0, 0));
    match.laws.check_conversion_result();
    EXPECT_EQ(live().type, DECISION_CONVERSION_GOOD);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_CONVERSION_GOOD);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_TOUCH, at(40, 0, -35), at(20, 0, -3), at(20, 0, 0));
    match.laws.check_conversion_result();
    EXPECT_EQ(live().type, DECISION_CONVERSION_MISSED);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_CONVERSION_MISSED);
    match.decision.clear();
    loose_ball(kicker_, BALL_KICKED, ZONE_DEAD, at(52, 0, 0), at(20, 0, 0), at(20, 0, 0));
    match.laws.check_conversion_result();
    EXPECT_FALSE(match.decision.is_pending()) << "dead: nothing";
    end_match();
  }
}

// The limit lies between 29 and 31 seconds after the decision's time. Added time is read just
// before the check, so the 10 seconds are measured from that call. The free kick is given at the
// decision's mark, but a conversion goes to a restart at the centre, not at its mark of x = 40,
// and disengages the scrum.
TEST_F(SetPieceLaws, AKickerWhoWaitsThirtyOneSecondsConcedesAFreeKickAndTenSecondsOfAddedTime) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, PHASE_RESTART_KICK);
    match.decision.live.team = attack_->team_index;
    match.decision.live.time = 0.0f;
    match.decision.live.mark = at(0, 0, 0);
    match.half_clock.running_time = 29.0f;
    EXPECT_FALSE(match.laws.check_time_wasting(0));
    EXPECT_FALSE(match.decision.is_pending());
    match.half_clock.running_time = 31.0f;
    float added = match.get_added_time();
    EXPECT_TRUE(match.laws.check_time_wasting(0));
    expect_decision(DECISION_TIME_WASTING, PHASE_FREE_KICK_AWARD, at(0, 0, 0), 41, "restart kick");
    EXPECT_EQ(live().offender, kicker_);
    EXPECT_FLOAT_EQ(match.get_added_time(), added + 10.0f);
    end_match();

    // The thrower of the opponents, blamed by the argument, and the conversion's restart.
    kick_from(side0_team, side, 34);
    match.decision.live.team = defence_->team_index;
    match.half_clock.running_time = 31.0f;
    EXPECT_TRUE(match.laws.check_time_wasting(1));
    EXPECT_EQ(live().offender, &attack_->players[1]);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_FREE_KICK_AWARD);
    end_match();

    kick_from(side0_team, side, PHASE_CONVERSION_KICK);
    match.decision.live.team = attack_->team_index;
    match.decision.live.mark = at(40, 0, 5);
    match.half_clock.running_time = 31.0f;
    scrum_state.engaged = 1;
    EXPECT_TRUE(match.laws.check_time_wasting(0));
    expect_decision(DECISION_TIME_WASTING, PHASE_RESTART_SETUP, VECTOR_3D(), 41, "conversion");
    EXPECT_EQ(scrum_state.engaged, 0);
    end_match();

    kick_from(side0_team, side, PHASE_RESTART_KICK);
    match.flags |= MATCH_FLAG_REFEREE_OFF;
    match.half_clock.running_time = 31.0f;
    EXPECT_FALSE(match.laws.check_time_wasting(0));
    EXPECT_FALSE(match.decision.is_pending()) << "never with the referee off";
    end_match();
  }
}

// push_pressed is set once and left standing, so each call counts a fresh offence. Two calls give
// resets and 10 seconds of added time between them; the third gives a penalty, adds no time and
// zeroes both teams' counts. It runs with the second decision still pending, so it must replace
// it. The put-in side's count is then primed to 2, making one turned scrum its third offence,
// which costs the put-in rather than a penalty.
TEST_F(SetPieceLaws, TheThirdEarlyPushBySideWithoutThePutInIsAPenaltyAndResetsBothCounts) {
  BOTH_WAYS_ROUND {
    kick_from(side0_team, side, 40);
    ball.possession_team = attack_->team_index;
    ball.zone = ZONE_FIELD_OF_PLAY;
    match.decision.live.mark = at(10, 0, 0);
    int32_t offender = defence_->team_index;
    scrum_state = SCRUM_STATE();
    scrum_state.push_pressed[offender] = 1;
    float added = match.get_added_time();
    for (int i = 0; i < 2; ++i) {
      // Cleared first, so that a pending decision below can come from this call alone.
      match.decision.clear();
      match.laws.check_scrum_faults();
      ASSERT_TRUE(match.decision.is_pending());
      EXPECT_EQ(live().type, DECISION_SCRUM_RESET);
      EXPECT_EQ(phase_id_of(live().next_phase), PHASE_SCRUM_SETUP);
      // The put-in stays with the side that had it, since the other side offended.
      EXPECT_EQ(live().team, attack_->team_index);
    }
    EXPECT_EQ(match.laws.scrum_faults[offender], 2);
    EXPECT_FLOAT_EQ(match.get_added_time(), added + 10.0f);
    scrum_state.engaged = 1;
    match.laws.check_scrum_faults();
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_PENALTY_AWARD);
    EXPECT_EQ(live().team, attack_->team_index);
    EXPECT_EQ(scrum_state.engaged, 0);
    EXPECT_EQ(match.laws.scrum_faults[0], 0);
    EXPECT_EQ(match.laws.scrum_faults[1], 0);
    EXPECT_FLOAT_EQ(match.get_added_time(), added + 10.0f);

    // The put-in side's third offence loses it the put-in.
    scrum_state = SCRUM_STATE();
    scrum_state.turned[attack_->team_index] = 1;
    match.laws.scrum_faults[attack_->team_index] = 2;
    match.laws.check_scrum_faults();
    EXPECT_EQ(live().type, DECISION_SCRUM_OFFENCE);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_SCRUM_SETUP);
    EXPECT_EQ(live().team, defence_->team_index);
    scrum_state = SCRUM_STATE();
    end_match();
  }
}

}  // namespace
