// The play trackers: how each follows its play from the note to the judgement, and what the
// judgement does to the team ratings.
#include "audio/play_trackers.h"

#include "commentary_match_fixture.h"

namespace {

using PlayTrackers = CommentaryMatchTest;

struct DROP_GOAL_CASE {
  float x, z;
  bool through;
  int32_t outcome;
};

TEST_F(PlayTrackers, ADropGoalIsJudgedByItsDistanceAndAngleToThePosts) {
  const DROP_GOAL_CASE cases[] = {
      {25.0f, 0.0f, true, 4},   // close and straight
      {25.0f, 0.0f, false, 1},
      {15.0f, 0.0f, true, 5},   // 35 m out
      {15.0f, 0.0f, false, 2},
      {40.0f, 15.0f, true, 5},  // close but wide
  };
  for (const DROP_GOAL_CASE& c : cases) {
    match_review.reset();
    PLAYER& kicker = player(0, 9);
    kicker.kinematics.position = VECTOR_3D(c.x, 0.0f, c.z);
    kick_tracker.reset();
    kick_tracker.player = &kicker;
    kick_tracker.flags = KICK_DROP_GOAL_ATTEMPT;
    ball.state_flags = c.through ? BALL_OVER_BAR : 0;
    kick_tracker.judge();
    EXPECT_EQ(kick_tracker.outcome, c.outcome) << "from (" << c.x << ", " << c.z << ")";
    EXPECT_EQ(rating(0, RATING_KICK), outcome_change(c.outcome));
  }
  // Without a kicker nothing is judged.
  kick_tracker.reset();
  kick_tracker.flags = KICK_DROP_GOAL_ATTEMPT;
  kick_tracker.judge();
  EXPECT_EQ(kick_tracker.outcome, 3);
}

struct PASS_CASE {
  int32_t catcher_team;  // -1 nobody
  bool to_the_receiver;
  uint32_t flags;
  int32_t outcome;
};

TEST_F(PlayTrackers, APassIsJudgedByWhoTookItAndHowItWasMade) {
  const PASS_CASE cases[] = {
      {1, false, PASS_OUT_OF_TACKLE, 1},            // intercepted out of a tackle
      {1, false, PASS_OUT_OF_TACKLE | PASS_LONG, 1},
      {1, false, PASS_LONG, 2},                     // intercepted, but a long pass
      {1, false, 0, 1},
      {-1, false, PASS_FROM_CATCH, 2},              // to nobody
      {-1, false, 0, 1},
      {0, true, PASS_SPECIAL, 4},                   // to the receiver, well made
      {0, true, 0, 3},
      {0, false, PASS_LONG, 3},                     // taken by another team mate
  };
  for (const PASS_CASE& c : cases) {
    match_review.reset();
    pass_tracker.reset();
    pass_tracker.player = &player(0, 9);
    pass_tracker.other_player = &player(0, 10);
    pass_tracker.flags = c.flags;
    pass_tracker.catcher = c.catcher_team < 0 ? nullptr : c.to_the_receiver ? &player(0, 10) : &player(c.catcher_team, 12);
    pass_tracker.judge();
    EXPECT_EQ(pass_tracker.outcome, c.outcome) << "catcher team " << c.catcher_team << " flags " << c.flags;
    EXPECT_EQ(rating(0, RATING_PASS), outcome_change(c.outcome));
    EXPECT_EQ(rating(1, RATING_PASS), 0);
  }
}

TEST_F(PlayTrackers, APassRunsFromTheNoteToItsJudgementOnceTheBallIsTaken) {
  possession_spell.team = 0;
  match_review.previous_phase = 44;  // the first pass after a ruck
  at(10.0f);
  pass_tracker.note_pass_flags(PASS_FROM_CATCH);
  EXPECT_EQ(pass_tracker.state, TRACKER_RUNNING);
  EXPECT_EQ(possession_spell.passes, 1);
  EXPECT_NE(pass_tracker.flags & PASS_FIRST_AFTER_RUCK, 0u);
  pass_tracker.set_player(&player(0, 9));
  player(0, 10).kinematics.position = VECTOR_3D(0.0f, 0.0f, 20.0f);
  pass_tracker.set_other_player(&player(0, 10));
  EXPECT_NE(pass_tracker.flags & PASS_LONG, 0u);
  // The ball in the air: ended at once, not judged while it flies.
  ball.body.position.y = 1.0f;
  EXPECT_EQ(pass_tracker.update(), TRACKER_ENDED);
  pass_tracker.state = TRACKER_SEEN;
  EXPECT_EQ(pass_tracker.update(), TRACKER_SEEN);
  // The catch is kept once seen, and the holder settles it.
  pass_tracker.set_catcher(&player(0, 10));
  ball.holder = &player(0, 10);
  EXPECT_EQ(pass_tracker.update(), TRACKER_JUDGED);
  EXPECT_EQ(pass_tracker.outcome, 4);
  // An idle tracker keeps no catcher.
  pass_tracker.reset();
  pass_tracker.set_catcher(&player(1, 3));
  EXPECT_EQ(pass_tracker.catcher, nullptr);
}

TEST_F(PlayTrackers, AKickAtGoalWaitsForTheBallToBeOnItsWay) {
  at(5.0f);
  player(0, 9).kinematics.position = VECTOR_3D(20.0f, 0.0f, 0.0f);
  kick_tracker.note_kick(KICK_AT_GOAL);
  kick_tracker.set_player(&player(0, 9));
  EXPECT_EQ(kick_tracker.state, TRACKER_ARMED);
  EXPECT_EQ(kick_tracker.landing.x, 50.0f);
  EXPECT_EQ(kick_tracker.flags & (KICK_LONG | KICK_VERY_LONG_AT_GOAL), 0u);  // 30 m out
  at(5.6f);
  EXPECT_EQ(kick_tracker.update(), TRACKER_ENDED);
  // Long past the time a tracker forgets, it still waits.
  at(60.0f);
  ball.state_flags = BALL_OVER_BAR;
  EXPECT_EQ(kick_tracker.update(), TRACKER_ENDED);
  ball.state_flags = BALL_KICKED | BALL_OVER_BAR;
  EXPECT_EQ(kick_tracker.update(), TRACKER_JUDGED);
  EXPECT_EQ(kick_tracker.outcome, 4);
  EXPECT_EQ(rating(0, RATING_KICK), 1);
}

TEST_F(PlayTrackers, ASecondKickNoteWhileTheKickRunsOnlyAddsItsBits) {
  possession_spell.team = 1;
  at(3.0f);
  kick_tracker.note_kick(KICK_GENERAL_CLASS);
  at(3.2f);
  kick_tracker.note_kick(0x2000);
  EXPECT_EQ(possession_spell.kicks, 1);
  EXPECT_EQ(kick_tracker.flags, KICK_GENERAL_CLASS | 0x2000u);
  EXPECT_EQ(kick_tracker.start_time, 3.0f);
  EXPECT_EQ(kick_tracker.last_time, 3.0f);
}

struct KICK_CASE {
  int32_t zone;
  bool landed;
  float x;
  int32_t holder_team;  // -1 nobody
  int32_t outcome;
};

TEST_F(PlayTrackers, AnOpenPlayKickIsJudgedByWhereTheBallEndsAndWhoHasIt) {
  const KICK_CASE cases[] = {
      {ZONE_FIELD_OF_PLAY, true, 0.0f, 0, 4},
      {ZONE_FIELD_OF_PLAY, true, 0.0f, 1, 1},
      {ZONE_TOUCH, true, 45.0f, -1, 5},  // found touch within 8 m of the line
      {ZONE_TOUCH, true, 30.0f, -1, 4},
      {ZONE_TOUCH, false, 30.0f, -1, 3}, // out on the full
      {ZONE_DEAD, true, 60.0f, -1, 1},
      {ZONE_IN_GOAL, true, 55.0f, -1, 3},
      {ZONE_FIELD_OF_PLAY, true, 10.0f, -1, 3},
  };
  for (const KICK_CASE& c : cases) {
    match_review.reset();
    commentary_situations.pending_event = 0;
    kick_tracker.reset();
    kick_tracker.player = &player(0, 10);
    ball.zone = c.zone;
    ball.state_flags = c.landed ? BALL_BOUNCED : 0;
    ball.body.position.x = c.x;
    ball.holder = c.holder_team < 0 ? nullptr : &player(c.holder_team, 14);
    kick_tracker.judge();
    EXPECT_EQ(kick_tracker.outcome, c.outcome) << "zone " << c.zone << " x " << c.x;
    EXPECT_EQ(rating(0, RATING_KICK), outcome_change(c.outcome));
  }
  // The last case: landed in the field of play with nobody on it.
  EXPECT_EQ(commentary_situations.pending_event, 18);
}

TEST_F(PlayTrackers, ContestTeamsKeepZeroOrOneAndMakeAnythingNegativeNone) {
  const int32_t cases[][2] = {{0, 0}, {1, 1}, {2, 1}, {-5, -1}, {7, -1}};
  for (const auto& c : cases) {
    if (c[0] == 7) contest_tracker.set_start_team(-1);
    contest_tracker.set_start_team(c[0]);
    contest_tracker.set_winning_team(c[0]);
    EXPECT_EQ(contest_tracker.start_team, c[1]) << "team " << c[0];
    EXPECT_EQ(contest_tracker.winning_team, c[1]) << "team " << c[0];
  }
}

TEST_F(PlayTrackers, ARuckWonByTheSideInPossessionWaitsForTheBallToMoveOnAndIsRated) {
  possession_spell.team = 0;
  ball.body.position = VECTOR_3D(25.0f, 1.0f, 0.0f);  // 25 m into side 1's half
  at(20.0f);
  contest_tracker.start(CONTEST_RUCK);
  EXPECT_EQ(contest_tracker.state, TRACKER_ARMED);
  EXPECT_EQ(commentary_situations.pending_event, 13);
  contest_tracker.start(CONTEST_MAUL);  // started already: nothing changes
  EXPECT_EQ(contest_tracker.kind(), CONTEST_RUCK);
  contest_tracker.set_start_team(1);
  contest_tracker.set_winning_team(0);
  match_review.phase = 44;
  EXPECT_EQ(contest_tracker.update(), TRACKER_RUNNING);
  at(20.6f);
  EXPECT_EQ(contest_tracker.update(), TRACKER_ENDED);
  contest_tracker.state = TRACKER_SEEN;
  EXPECT_EQ(contest_tracker.update(), TRACKER_SEEN);  // still in the ruck
  // Back to open play with the scrum-half on the ball: he has to move it on first.
  match_review.phase = 11;
  ball.holder = ball.carrier = &player(0, 8);
  EXPECT_EQ(contest_tracker.update(), TRACKER_WAITING);
  EXPECT_EQ(contest_tracker.end_holder, &player(0, 8));
  EXPECT_EQ(contest_tracker.update(), TRACKER_WAITING);
  player(0, 8).anim_state.anim = 7;
  EXPECT_EQ(contest_tracker.update(), TRACKER_JUDGED);
  EXPECT_EQ(contest_tracker.outcome, 5);  // turned over deep in their half
  EXPECT_EQ(rating(0, RATING_RUCK), 2);
  EXPECT_EQ(rating(1, RATING_RUCK), -2);
  EXPECT_EQ(possession_spell.contests_won, 1);
  EXPECT_EQ(commentary_situations.pending_event, 12);
}

TEST_F(PlayTrackers, ALineOutTakesItsPlayersOnlyOnceTheThrowIsInTheAir) {
  lineout_tracker.start();
  lineout_tracker.set_jumper(&player(0, 4));
  lineout_tracker.set_caught(1);
  EXPECT_EQ(lineout_tracker.jumper, nullptr);
  EXPECT_EQ(lineout_tracker.caught, 0);
  // The throw leaves the thrower's hands.
  lineout_tracker.set_player(&player(0, 1));
  EXPECT_EQ(lineout_tracker.update(), TRACKER_RUNNING);
  EXPECT_EQ(commentary_situations.pending_event, 30);
  lineout_tracker.set_jumper(&player(0, 4));
  lineout_tracker.set_caught(1);
  lineout_tracker.set_catcher(&player(0, 4));
  // The jumper takes it: judged at the take and again at the end, each time rated.
  ball.holder = &player(0, 4);
  EXPECT_EQ(lineout_tracker.update(), TRACKER_ENDED);
  EXPECT_EQ(commentary_situations.pending_event, 31);
  EXPECT_EQ(lineout_tracker.outcome, 4);
  EXPECT_EQ(rating(0, RATING_LINEOUT), 2);
  EXPECT_EQ(rating(1, RATING_LINEOUT), -2);
  lineout_tracker.state = TRACKER_SEEN;
  EXPECT_EQ(lineout_tracker.update(), TRACKER_JUDGED);
  EXPECT_EQ(commentary_situations.pending_event, 32);
  EXPECT_EQ(rating(0, RATING_LINEOUT), 4);
  EXPECT_EQ(rating(1, RATING_LINEOUT), -4);
}

TEST_F(PlayTrackers, ATackleCountsAgainstTheTackledPlayerOfTheSpell) {
  possession_spell.team = 0;
  ball.holder = ball.carrier = &player(0, 12);
  at(7.0f);
  tackle_tracker.note_tackle(0x8);
  tackle_tracker.note_tackle(0x100);
  EXPECT_EQ(possession_spell.tackles_of(12), 2);
  EXPECT_EQ(possession_spell.tackles_of(15), 0);
  EXPECT_EQ(tackle_tracker.flags, 0x108u);
  tackle_tracker.set_player(&player(0, 12));
  match_review.phase = 11;
  at(7.6f);
  EXPECT_EQ(tackle_tracker.update(), TRACKER_ENDED);
  EXPECT_EQ(tackle_tracker.update(), TRACKER_ENDED);  // still his ball
  ball.holder = ball.carrier = nullptr;
  ball.previous_holder = &player(0, 12);
  EXPECT_EQ(tackle_tracker.update(), TRACKER_JUDGED);
  EXPECT_EQ(tackle_tracker.outcome, 3);
}

}  // namespace
