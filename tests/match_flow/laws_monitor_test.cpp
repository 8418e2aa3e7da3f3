/*
 * Places the ball, its last holder and a few players by hand, runs one check of the laws monitor
 * and compares the decision left pending. The law cases run four times, with each team on each
 * side, and give x toward the end the acting team attacks, so the expected marks hold for both
 * directions. A decision stays pending until it is cleared, so a test that goes on to a second
 * situation clears the first, or the old answer would be read again. The last two tests leave the
 * monitor for the open-play phase, its choice of chaser and what it resets on entry.
 */
#include <gtest/gtest.h>

#include "actions/action_kinds.h"
#include "laws_fixture.h"
#include "match_flow/laws_monitor.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"

namespace {

// The pass leaves at x = 10, so a ball at 10.4 is within the half metre and is let go, but that
// look already marks the flight as judged. At 10.6 it would be forward, yet nothing comes until
// the mark is cleared by hand. The scrum is then given back at x = 10, to the team that did not
// pass.
TEST_F(Laws, APassIsForwardOnlyBeyondHalfAMetreAndJudgedOncePerFlight) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER* passer = &attack_->players[9];
    loose_ball(passer, BALL_PASSED | BALL_BOUNCED, ZONE_FIELD_OF_PLAY, at(10.4f, 0, 0), at(10, 1, 0), at(10, 0, 0));
    match.laws.check_ball_in_play();
    EXPECT_FALSE(match.decision.is_pending());
    EXPECT_EQ(match.laws.forward_pass_judged, 1);
    ball.body.position = at(10.6f, 0, 0);
    match.laws.check_ball_in_play();
    EXPECT_FALSE(match.decision.is_pending()) << "judged once per flight";
    match.laws.forward_pass_judged = 0;
    match.laws.check_ball_in_play();
    expect_decision(DECISION_FORWARD_PASS, PHASE_SCRUM_SETUP, at(10, 0, 0), 34, "forward");
    EXPECT_EQ(live().offender, passer);
    EXPECT_EQ(live().team, defence_->team_index);
    end_match();
  }
}

// Only the bounced flag differs between the two halves. On the full the free kick goes back to
// where the pass was made, (10, 30). After a bounce the lineout is where the ball went out, x =
// 12, with z = 35 brought back to the touchline at 34.5.
TEST_F(Laws, APassIntoTouchOnTheFullGivesAFreeKickAndOneThatBouncesALineout) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER* passer = &attack_->players[9];
    loose_ball(passer, BALL_PASSED, ZONE_TOUCH, at(12, 0, 35), at(10, 1, 30), at(10, 0, 30));
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_FREE_KICK_AWARD, at(10, 0, 30), 22, "on the full");
    match.decision.clear();
    loose_ball(passer, BALL_PASSED | BALL_BOUNCED, ZONE_TOUCH, at(12, 0, 35), at(10, 1, 30), at(10, 0, 30));
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(12, 0, 34.5f), 21, "bounced");
    end_match();
  }
}

// The kicker's own 22 ends at x = -28. A kick from -5 that goes out on the full at 20 is brought
// back to -5, while one from -30 keeps the place where it went out, -10. A bounce also keeps that
// place, 20, wherever the kick came from outside the 22. The mark's z takes the sign of the
// touchline crossed.
TEST_F(Laws, AKickOutOnTheFullGivesTheLineoutLevelWithTheKickUnlessKickedFromInsideTheKickersOwn22) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER* kicker = &attack_->players[10];
    loose_ball(kicker, BALL_KICKED, ZONE_TOUCH, at(20, 0, -34.6f), at(-5, 0.5f, 0), at(-10, 0, 0));
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(-5, 0, -34.5f), 12, "outside the 22");
    match.decision.clear();
    loose_ball(kicker, BALL_KICKED, ZONE_TOUCH, at(-10, 0, -34.6f), at(-30, 0.5f, 0), at(-35, 0, 0));
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(-10, 0, -34.5f), 12, "inside the 22");
    match.decision.clear();
    loose_ball(kicker, BALL_KICKED | BALL_BOUNCED, ZONE_TOUCH, at(20, 0, 34.6f), at(-5, 0.5f, 0), at(-10, 0, 0));
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(20, 0, 34.5f), 13, "bounced");
    end_match();
  }
}

// The possession point alone separates the two outcomes. Gained at 58, past the goal line at 50,
// the ball gives a drop-out at x = 28 and z = 15, whatever z it was grounded at. Gained at 45 it
// was carried back by the defender, who becomes the offender, and the scrum is set at that point.
// The holder is set after loose_ball because loose_ball clears it.
TEST_F(Laws, GroundingInTheOwnInGoalGivesADropOutOrAFiveMetreScrum) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    // The defenders are the team on the other side: their own in-goal is where `attack_` attacks.
    PLAYER* kicker = &attack_->players[10];
    PLAYER& defender = defence_->players[14];
    defender.kinematics.position = at(60, 0, 5);
    give_kind(defender, TOUCHDOWN_ACTION_KIND);
    loose_ball(kicker, BALL_KICKED, ZONE_IN_GOAL, at(60, 0.1f, 5), at(20, 0.5f, 0), at(58, 0, 5));
    ball.holder = &defender;
    ball.carrier = &defender;
    match.laws.check_ball_in_play();
    expect_decision(DECISION_TOUCHED_DOWN_IN_GOAL, PHASE_DROP_OUT_SETUP, at(28, 0, 15), 30, "gathered in goal");
    EXPECT_EQ(live().other, &defender);
    match.decision.clear();
    ball.possession_point = at(45, 0, 5);
    match.laws.check_ball_in_play();
    expect_decision(DECISION_TOUCHED_DOWN_IN_GOAL, PHASE_SCRUM_SETUP, at(45, 0, 5), 30, "carried back");
    EXPECT_EQ(live().offender, &defender);
    end_match();
  }
}

// The same touchdown action as in the defender's case, but by a player of the team that attacks
// this end, so it scores. The mark is the grounding place, x = 55 and z = -3, and the decision
// names the scorer's team.
TEST_F(Laws, GroundingAtTheEndAPlayerAttacksIsATry) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER& scorer = attack_->players[11];
    scorer.kinematics.position = at(55, 0, -3);
    give_kind(scorer, TOUCHDOWN_ACTION_KIND);
    loose_ball(nullptr, 0, ZONE_IN_GOAL, at(55, 0.1f, -3), at(40, 1, 0), at(40, 0, 0));
    ball.holder = &scorer;
    ball.carrier = &scorer;
    match.laws.check_ball_in_play();
    expect_decision(DECISION_TRY, PHASE_TRY, at(55, 0, -3), 29, "try");
    EXPECT_EQ(live().team, attack_->team_index);
    end_match();
  }
}

TEST_F(Laws, ACarrierWithAFootInTouchConcedesALineoutWhileTheBallIsStillOverTheField) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER& carrier = attack_->players[13];
    // Without a posed skeleton the checked points stand where he stands.
    carrier.kinematics.position = at(5, 0, 34.6f);
    loose_ball(nullptr, 0, ZONE_FIELD_OF_PLAY, at(5, 1, 34.2f), at(0, 1, 0), at(0, 0, 0));
    ball.holder = &carrier;
    ball.carrier = &carrier;
    match.laws.check_ball_in_play();
    expect_decision(DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, at(5, 0, 34.5f), 20, "foot in touch");
    match.decision.clear();
    carrier.kinematics.position = at(5, 0, 31.0f);
    match.laws.check_ball_in_play();
    EXPECT_FALSE(match.decision.is_pending());
    end_match();
  }
}

// Over the bar is not enough: with the bounced flag set as well, the kick is a miss. Judging the
// attempt also clears it, so it has to be set again before the same kick is tried without the
// bounce.
TEST_F(Laws, ADropGoalCountsOnlyOverTheBarOnTheFull) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER* kicker = &attack_->players[9];
    drop_goal_attempt = 1;
    loose_ball(kicker, BALL_KICKED | BALL_BOUNCED | BALL_OVER_BAR, ZONE_IN_GOAL, at(55, 2, 0), at(30, 0.5f, 0),
               at(30, 0, 0));
    match.laws.check_ball_in_play();
    ASSERT_TRUE(match.decision.is_pending());
    EXPECT_EQ(live().type, DECISION_DROP_GOAL_MISSED);
    EXPECT_EQ(drop_goal_attempt, 0);
    match.decision.clear();
    drop_goal_attempt = 1;
    ball.state_flags = BALL_KICKED | BALL_OVER_BAR;
    match.laws.check_ball_in_play();
    ASSERT_TRUE(match.decision.is_pending());
    EXPECT_EQ(live().type, DECISION_DROP_GOAL_GOOD);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_DROP_GOAL);
    end_match();
  }
}

// The chaser stands at x = 10, ahead of the kicker at 0, but updating during the kick's flight
// does not mark him offside. He is therefore marked by hand, and a further update must keep the
// mark as long as the kicker is behind him. The penalty comes only when he holds the ball, and at
// the place he gained it, x = 20.
TEST_F(Laws, ATeamMateInFrontOfTheKickerWhoTakesTheKickConcedesAPenalty) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER& kicker = attack_->players[10];
    PLAYER& chaser = attack_->players[13];
    kicker.kinematics.position = at(0, 0, 0);
    chaser.kinematics.position = at(10, 0, 0);
    loose_ball(&kicker, BALL_KICKED, ZONE_FIELD_OF_PLAY, at(0, 1, 0), at(0, 0.5f, 0), at(0, 0, 0));
    match.laws.update_offside();
    EXPECT_EQ(chaser.is_offside(), 0) << "a kick in flight redraws nobody's line";
    chaser.set_offside(1);
    match.laws.update_offside();
    EXPECT_EQ(chaser.is_offside(), 1) << "the kicker has not passed him";
    ball.body.position = at(20, 1, 0);
    ball.holder = &chaser;
    ball.carrier = &chaser;
    ball.possession_point = at(20, 0, 0);
    match.laws.check_handling();
    expect_decision(DECISION_PENALTY_OFFENCE, PHASE_PENALTY_AWARD, at(20, 0, 0), 51, "offside chaser");
    EXPECT_EQ(live().offender, &chaser);
    end_match();
  }
}

// In front is judged along each team's own direction of attack. With the ball at 0, the attacker
// at 40 and the opponent at -30 are both ahead of it for their sides, and being that far away
// excuses neither. The attacker at -1 is behind it and stays onside.
TEST_F(Laws, InARuckContestEveryPlayerInFrontOfTheBallIsOffside) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    match.current_phase = phase_by_id(PHASE_RUCK_CONTEST);
    PLAYER& far_ahead = attack_->players[14];
    PLAYER& behind = attack_->players[8];
    PLAYER& opponent_ahead = defence_->players[3];
    far_ahead.kinematics.position = at(40, 0, 0);
    behind.kinematics.position = at(-1, 0, 0);
    opponent_ahead.kinematics.position = at(-30, 0, 0);
    loose_ball(nullptr, 0, ZONE_FIELD_OF_PLAY, at(0, 0, 0), at(0, 0, 0), at(0, 0, 0));
    match.laws.update_offside();
    EXPECT_EQ(far_ahead.is_offside(), 1);
    EXPECT_EQ(behind.is_offside(), 0);
    EXPECT_EQ(opponent_ahead.is_offside(), 1);
    end_match();
  }
}

// The ball was last touched at x = 12 and moves on toward 14 at 3 m/s, so the scrum goes back to
// 12. The second half changes nothing but the player's action: with the missed tackle kind the
// very same flight brings no decision.
TEST_F(Laws, AKnockOnGivesAScrumAtTheLastTouchUnlessItWasAChargeDown) {
  BOTH_WAYS_ROUND {
    play(side0_team, side);
    PLAYER& knocker = attack_->players[12];
    give_kind(knocker, 1);
    loose_ball(&knocker, BALL_LOOSE_TOUCH | BALL_BOUNCED, ZONE_FIELD_OF_PLAY, at(14, 0.1f, 2), at(12, 1, 2),
               at(12, 0, 2));
    ball.body.velocity = VECTOR_3D(3.0f * dir_, 0, 0);
    match.laws.check_ball_in_play();
    expect_decision(DECISION_KNOCK_ON, PHASE_SCRUM_SETUP, at(12, 0, 2), 55, "knock-on");
    match.decision.clear();
    give_kind(knocker, MISSED_TACKLE_ACTION_KIND);
    match.laws.check_ball_in_play();
    EXPECT_FALSE(match.decision.is_pending());
    end_match();
  }
}

}  // namespace

namespace {

// The distances are squared and set by hand on each team's nearest player. With 4 against 9 the
// first team's man goes, and with 4 against 1 the second team's.
TEST_F(Laws, WithoutContestersTheLooseBallChaserIsTheNearerOfBothTeamsNearestPlayers) {
  play(0, 0);
  OPEN_PLAY_PHASE& phase = open_play_phase;
  teams[0].by_ball_distance[0]->ball_distance_sq = 4.0f;
  teams[1].by_ball_distance[0]->ball_distance_sq = 9.0f;
  EXPECT_EQ(phase.choose_chaser(), teams[0].by_ball_distance[0]);
  teams[1].by_ball_distance[0]->ball_distance_sq = 1.0f;
  EXPECT_EQ(phase.choose_chaser(), teams[1].by_ball_distance[0]);
  // With both at 1 the second team's man is chosen, so the first team's must be strictly nearer to
  // win the comparison.
  teams[0].by_ball_distance[0]->ball_distance_sq = 1.0f;
  EXPECT_EQ(phase.choose_chaser(), teams[1].by_ball_distance[0]);
  end_match();
}

// The fixture puts the match in open play by setting the phase pointer, without entering it, so
// the direct call to enter is what clears the flag. The flag is a global: left at 1, it would
// outlast the play in which the drop goal was tried.
TEST_F(Laws, EnteringOpenPlayForgetsAnAttemptedDropGoal) {
  play(0, 0);
  drop_goal_attempt = 1;
  open_play_phase.enter();
  EXPECT_EQ(drop_goal_attempt, 0);
  end_match();
}

}  // namespace
