/*
 * Drives the referee's decision record from posting to phase switch. A post fills the live record,
 * clamps the mark, raises a touch judge's flag for a lineout and may start advantage; a tick then
 * either switches to the decision's next phase or holds the infringement in the saved record while
 * play goes on. The advantage test later enforces, drops or keeps that saved record. Because a
 * pending decision blocks the next post, the cases return to open play before each new one. Many
 * run with either team on side 0 and with either side awarded, since limits and directions mirror
 * with the side.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/set_plays.h"
#include "match_model/squad.h"

namespace {

class Decisions : public RoadTest {
 protected:
  // Open play with nothing pending and the ball loose at the centre.
  void open_play() {
    match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
    match.decision.clear();
    // The live and the saved record are pending independently of each other, so both are emptied;
    // otherwise a leftover decision would block the next post, or a leftover advantage would
    // change its outcome.
    match.decision.clear_advantage();
    // Posting a lineout raises one of these flags, so they are lowered before the next case checks
    // them.
    match_officials.officials[TOUCH_JUDGE_1].signal_flag = 0;
    match_officials.officials[TOUCH_JUDGE_2].signal_flag = 0;
    ball.place_for_restart(VECTOR_3D());
    ball.previous_holder = nullptr;
  }
};

// One row gives the posted mark and the mark the record should hold after clamping, with the side
// that benefits.
struct CLAMP_CASE {
  const char* what;
  int32_t type;
  int32_t next_phase;
  int32_t awarded_side;
  VECTOR_3D mark;
  VECTOR_3D stored;
  int judge;  // touch judge flag raised: 1, 2 or 0
};

TEST_F(Decisions, MarksAreClampedByTheNextPhaseWhicheverSideIsAwarded) {
  // The limits go by next phase: a scrum stops at x = 45 and z = 29.5, a penalty at 45 and 33.5,
  // or 19.5 when taken 15 m in, and a lineout at x = 49 with its z kept. A free kick is limited in
  // x at the attacking end alone, so side 0 is pulled from 48 to 45 but keeps -48. The height is
  // dropped to 0.
  const CLAMP_CASE cases[] = {
      {"scrum", 13, 37, 0, {48, 1, 31}, {45, 0, 29.5f}, 0},
      {"scrum far end", 13, 37, 1, {-48, 0, -31}, {-45, 0, -29.5f}, 0},
      {"penalty", 14, 20, 0, {50, 0, 34}, {45, 0, 33.5f}, 0},
      {"penalty 15 m in", 15, 20, 1, {10, 0, 25}, {10, 0, 19.5f}, 0},
      {"free kick, side 0, own end", 11, 12, 0, {-48, 0, 0}, {-48, 0, 0}, 0},
      {"free kick, side 0, attacking end", 11, 12, 0, {48, 0, 0}, {45, 0, 0}, 0},
      {"free kick, side 1, attacking end", 11, 12, 1, {-48, 0, 0}, {-45, 0, 0}, 0},
      {"free kick, side 1, own end", 11, 12, 1, {48, 0, 34}, {48, 0, 33.5f}, 0},
      {"lineout, positive z", 7, 33, 0, {55, 0, 20}, {49, 0, 20}, 1},
      {"lineout, negative z", 7, 33, 1, {-55, 0, -34.5f}, {-49, 0, -34.5f}, 2},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (const CLAMP_CASE& c : cases) {
      open_play();
      // The offender plays against the awarded side.
      PLAYER* offender = &team_on_side(1 - c.awarded_side).players[5];
      // The awarded team isn't passed in: the record has to derive it as the opponents of the
      // offender.
      match.decision.post(c.type, offender, nullptr, phase_by_id(c.next_phase), c.mark, 1.0f, 0, 0);
      const DECISION_RECORD& live = match.decision.live;
      ASSERT_TRUE(live.pending) << c.what;
      EXPECT_EQ(live.team, team_on_side(c.awarded_side).team_index) << c.what;
      EXPECT_FLOAT_EQ(live.mark.x, c.stored.x) << c.what;
      EXPECT_FLOAT_EQ(live.mark.y, c.stored.y) << c.what;
      EXPECT_FLOAT_EQ(live.mark.z, c.stored.z) << c.what;
      // A lineout at positive z raises the first judge's flag and one at negative z the second's;
      // the other decisions in the table leave both down.
      EXPECT_EQ(match_officials.officials[TOUCH_JUDGE_1].signal_flag, c.judge == 1 ? 1 : 0) << c.what;
      EXPECT_EQ(match_officials.officials[TOUCH_JUDGE_2].signal_flag, c.judge == 2 ? 1 : 0) << c.what;
    }
    end_match();
  }
}

TEST_F(Decisions, PostingIsRefusedWhilePendingForASecondTryDuringHalfTimeAndAfterFullTime) {
  start();
  PLAYER* offender = &teams[0].players[4];
  MATCH_PHASE* scrum = phase_by_id(PHASE_SCRUM_SETUP);
  open_play();
  // The first post is pending, so the ball-dead decision after it is ignored and the knock-on
  // stays in the record.
  match.decision.post(DECISION_KNOCK_ON, offender, nullptr, scrum, VECTOR_3D(), 1.0f, 55, 5);
  match.decision.post(DECISION_BALL_DEAD, offender, nullptr, phase_by_id(57), VECTOR_3D(), 1.0f, 27, 4);
  EXPECT_EQ(match.decision.live.type, DECISION_KNOCK_ON);

  open_play();
  // The type is set without making the record pending, so the try that follows is refused for
  // repeating the type, not for finding a decision waiting.
  match.decision.live.type = DECISION_TRY;
  match.decision.post(DECISION_TRY, nullptr, offender, phase_by_id(PHASE_TRY), VECTOR_3D(), 1.0f, 29, 15);
  EXPECT_FALSE(match.decision.is_pending());

  open_play();
  // During half-time a knock-on is refused, while the half-time decision itself still gets
  // through.
  match.flags |= MATCH_FLAG_HALF_TIME;
  match.decision.post(DECISION_KNOCK_ON, offender, nullptr, phase_by_id(PHASE_OPEN_PLAY), VECTOR_3D(), 1.0f, 0, 0);
  EXPECT_FALSE(match.decision.is_pending());
  match.decision.post(DECISION_HALF_TIME, nullptr, offender, phase_by_id(PHASE_HALF_TIME_IDLE), VECTOR_3D(), 0, 36,
                      0);
  EXPECT_TRUE(match.decision.is_pending());

  open_play();
  // Full time is stricter: the half-time decision accepted a moment ago is now refused too, and so
  // are a score and a team decision.
  match.flags |= MATCH_FLAG_FULL_TIME;
  match.decision.post(DECISION_HALF_TIME, nullptr, offender, phase_by_id(PHASE_HALF_TIME_IDLE), VECTOR_3D(), 0, 36,
                      0);
  match.decision.post_score(DECISION_TRY, nullptr, offender, phase_by_id(PHASE_TRY), 29, 15);
  match.decision.post_for_team(DECISION_UNPLAYABLE, &teams[0], nullptr, scrum, VECTOR_3D(), 1.0f, 53, 5, 1);
  EXPECT_FALSE(match.decision.is_pending());
}

TEST_F(Decisions, WithTheRefereeOffPlayGoesOnButTheStartAndPeriodDecisionsStillSwitch) {
  start(3);
  open_play();
  PLAYER* offender = &teams[0].players[4];
  match.decision.post(DECISION_KNOCK_ON, offender, nullptr, phase_by_id(PHASE_SCRUM_SETUP), VECTOR_3D(), 1.0f, 55, 5);
  EXPECT_FALSE(match.decision.is_pending());
  // The record is still filled in, with the type and the awarded team, but it is not pending, so
  // the tick below has nothing to switch to.
  EXPECT_EQ(match.decision.live.type, DECISION_KNOCK_ON);
  EXPECT_EQ(match.decision.live.team, 1);
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY);
  // A kick-off becomes pending under the same setting; without that the match could not move on
  // from its set-up phases.
  match.decision.post(DECISION_KICK_OFF, nullptr, offender, phase_by_id(PHASE_KICK_OFF_SETUP), VECTOR_3D(), 0, 36, 0);
  EXPECT_TRUE(match.decision.is_pending());
}

TEST_F(Decisions, AForwardPassWhileTheOtherSideHoldsTheBallPlaysAdvantageWithItsCaption) {
  start();
  open_play();
  PLAYER* passer = &teams[0].players[9];
  // In these tests release() makes the given player the ball's holder. Here that is the side that
  // did not offend, which is what lets the post start advantage.
  ball.release(teams[1].players[12]);
  match.decision.post(DECISION_FORWARD_PASS, passer, nullptr, phase_by_id(PHASE_SCRUM_SETUP), VECTOR_3D(5, 0, 3), 2.0f,
                      34, 5);
  EXPECT_TRUE(match.decision.is_advantage());
  ASSERT_EQ(match_calls.captions.size(), 1u);
  EXPECT_EQ(match_calls.captions[0], std::string("Forward pass by ") + passer->squad_player->name +
                                         "\nAdvantage to Australia");
  // One tick moves the infringement out of the live record, so a later decision can be posted
  // while the advantage runs.
  frame(16);
  // The live decision is dropped and play goes on with the infringement held aside.
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY);
  EXPECT_FALSE(match.decision.is_pending());
  EXPECT_TRUE(match.decision.is_advantage());
  EXPECT_EQ(match.decision.saved.type, DECISION_FORWARD_PASS);
}

TEST_F(Decisions, AScorePendingWhileAdvantageRunsSwitchesOnTheFollowingTick) {
  start();
  open_play();
  // A phase without the open-play advantage check, so that the tick's own branch meets the score.
  RECORDING_PHASE phase(PHASE_LINEOUT_CONTEST);
  // The phase is a local object, so the match must have left it when the test body ends; the
  // switch to the try phase at the end does that.
  match.current_phase = &phase;
  DECISION_RECORD& live = match.decision.live;
  // The records are written by hand to get a score and an advantage pending together, without
  // going through a post.
  match.decision.saved.pending = 1;
  match.decision.saved.team = 1;
  live.pending = 1;
  live.type = DECISION_TRY;
  live.other = &teams[1].players[13];
  live.team = 1;
  live.next_phase = phase_by_id(PHASE_TRY);
  // The first tick ends the advantage and leaves the try waiting; the phase changes on the second.
  frame(16);
  EXPECT_FALSE(match.decision.is_advantage());
  EXPECT_TRUE(match.decision.is_pending());
  EXPECT_EQ(match.current_phase_id(), PHASE_LINEOUT_CONTEST);
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_TRY);
}

TEST_F(Decisions, EnforcingTheSavedInfringementAnnouncesTheEndOfAdvantage) {
  start();
  open_play();
  PLAYER* passer = &teams[0].players[9];
  ball.release(teams[1].players[12]);
  // The clock stands at the time given to the post, so the ten-second limit plays no part and the
  // change of possession alone decides.
  match.half_clock.running_time = 5.0f;
  match.decision.post(DECISION_FORWARD_PASS, passer, nullptr, phase_by_id(PHASE_SCRUM_SETUP), VECTOR_3D(5, 0, 3), 5.0f,
                      34, 5);
  frame(16);
  // The forward pass has already shown its own caption; clearing the list makes entry 0 the one
  // announced at the end of advantage.
  match_calls.captions.clear();
  // Team 0 wins the ball back at once: the advantage came to nothing.
  ball.release(teams[0].players[3]);
  // This single tick brings the saved infringement back into the live record with its mark, shows
  // the caption and changes the phase.
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_SCRUM_SETUP);
  EXPECT_EQ(match.decision.live.type, DECISION_FORWARD_PASS);
  EXPECT_FLOAT_EQ(match.decision.live.mark.x, 5.0f);
  ASSERT_FALSE(match_calls.captions.empty());
  EXPECT_EQ(match_calls.captions[0], std::string("Advantage over\nForward pass by ") + passer->squad_player->name +
                                         "\nScrum put-in to Australia");
}

// A row holds the state given to the advantage test and its two results. Enforce with advantage
// still on means that the test asks for the infringement but leaves the saved record in place;
// neither means that the advantage was dropped; advantage alone means that play goes on.
struct ADVANTAGE_CASE {
  const char* what;
  int32_t live_type;
  float time;        // S was saved at 5 s
  int holder;        // 1 the awarded side holds the ball, -1 the offenders, 0 nobody
  bool live_pending;
  bool live_same_team;
  bool live_same_next;
  float ball_gain;   // metres beyond the live mark in the awarded side's direction
  bool enforce;
  bool still_advantage;
};

TEST_F(Decisions, TheAdvantageTestEnforcesDropsOrKeepsTheInfringementBothWaysRound) {
  // Saved at 5 s, an infringement tested at 16 s is 11 s old and past the limit, while at 8 s it
  // is 3 s old. Past the limit, or with a new decision for the same team, 10 m of gain is too
  // little and 16 m is enough. After losing the ball 10 m is too little and 26 m is enough.
  const ADVANTAGE_CASE cases[] = {
      {"a score ends it", 0, 6.0f, 1, true, true, true, 0.0f, false, false},
      {"a period end ends it", 27, 6.0f, 1, true, true, true, 0.0f, false, false},
      {"after 10 s, 10 m on", 12, 16.0f, 1, true, true, true, 10.0f, true, true},
      {"after 10 s, 16 m on", 12, 16.0f, 1, true, true, true, 16.0f, false, false},
      {"holding, nothing new", 12, 8.0f, 1, false, true, true, 0.0f, false, true},
      {"holding, same next", 12, 8.0f, 1, true, true, true, 0.0f, false, true},
      {"holding, a decision for the others", 12, 8.0f, 1, true, false, false, 0.0f, true, true},
      {"holding, new decision, 10 m on", 12, 8.0f, 1, true, true, false, 10.0f, true, true},
      {"holding, new decision, 16 m on", 12, 8.0f, 1, true, true, false, 16.0f, false, false},
      {"lost it, 10 m on", 12, 8.0f, -1, false, true, true, 10.0f, true, true},
      {"lost it, 26 m on", 12, 8.0f, -1, false, true, true, 26.0f, false, false},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (int32_t awarded_side = 0; awarded_side < 2; ++awarded_side) {
      TEAM& awarded = team_on_side(awarded_side);
      TEAM& offenders = team_on_side(1 - awarded_side);
      // Side 0 plays towards +x and side 1 towards -x, so multiplying by dir turns every position
      // round with the awarded side.
      float dir = awarded_side == 0 ? 1.0f : -1.0f;
      for (const ADVANTAGE_CASE& c : cases) {
        open_play();
        REFEREE_DECISION& d = match.decision;
        d.saved.pending = 1;
        d.saved.team = awarded.team_index;
        d.saved.type = DECISION_FORWARD_PASS;
        d.saved.time = 5.0f;
        d.saved.next_phase = phase_by_id(PHASE_SCRUM_SETUP);
        d.live.pending = c.live_pending ? 1 : 0;
        d.live.type = c.live_type;
        d.live.team = c.live_same_team ? awarded.team_index : offenders.team_index;
        d.live.next_phase = c.live_same_next ? d.saved.next_phase : phase_by_id(PHASE_LINEOUT_SETUP);
        d.live.mark = VECTOR_3D(-5.0f * dir, 0.0f, 0.0f);
        if (c.holder == 1) ball.release(awarded.players[12]);
        if (c.holder == -1) ball.release(offenders.players[12]);
        // The position is set after release(), so the distance under test is the one that stands.
        // A gain of 16 m for side 1 puts the mark at x = 5 and the ball at -11.
        ball.body.position = VECTOR_3D((-5.0f + c.ball_gain) * dir, 0.0f, 0.0f);
        bool enforce = d.check_advantage(c.time);
        EXPECT_EQ(enforce, c.enforce) << c.what << ", awarded side " << awarded_side;
        EXPECT_EQ(d.is_advantage(), c.still_advantage) << c.what << ", awarded side " << awarded_side;
      }
    }
    end_match();
  }
}

TEST_F(Decisions, NearTheLineWithNobodyAheadTheAdvantageIsGained) {
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (int32_t awarded_side = 0; awarded_side < 2; ++awarded_side) {
      TEAM& awarded = team_on_side(awarded_side);
      TEAM& offenders = team_on_side(1 - awarded_side);
      float dir = awarded_side == 0 ? 1.0f : -1.0f;
      for (bool defender_ahead : {false, true}) {
        open_play();
        REFEREE_DECISION& d = match.decision;
        d.saved.pending = 1;
        d.saved.team = awarded.team_index;
        d.saved.time = 5.0f;
        d.live.team = awarded.team_index;
        PLAYER& carrier = awarded.players[12];
        carrier.kinematics.position = VECTOR_3D(46.0f * dir, 0.0f, 0.0f);
        // Heading is measured from +z, so a quarter turn either way faces the carrier along his
        // side's direction of play.
        carrier.kinematics.heading = dir > 0.0f ? 1.5707964f : -1.5707964f;
        // At x = 0 the whole opposing team is behind a carrier at 46 m; the second pass moves one
        // of them to 3 m ahead of him.
        for (PLAYER& player : offenders.players) player.kinematics.position = VECTOR_3D(0.0f, 0.0f, 30.0f);
        if (defender_ahead) offenders.players[0].kinematics.position = VECTOR_3D(49.0f * dir, 0.0f, 1.0f);
        ball.release(carrier);
        ball.body.position = carrier.kinematics.position;
        // Neither pass enforces the infringement. The difference is whether the advantage counts
        // as gained and is dropped, or is kept because a defender still stands in the way.
        EXPECT_FALSE(d.check_advantage(6.0f));
        EXPECT_EQ(d.is_advantage(), defender_ahead) << "awarded side " << awarded_side;
      }
    }
    end_match();
  }
}

TEST_F(Decisions, TeamDecisionsNameTheTeamOnlyWhenAskedAndNoneOnAReset) {
  start();
  open_play();
  // The final 1 asks for the team's name in the caption. The team passed in is the offender, so
  // the award goes to team 1, and the mark is clamped like any scrum's, from 60 to 45 and from 40
  // to 29.5.
  match.decision.post_for_team(DECISION_SCRUM_RESET, &teams[0], nullptr, phase_by_id(PHASE_SCRUM_SETUP),
                               VECTOR_3D(60, 0, 40), 3.0f, 18, 6, 1);
  EXPECT_TRUE(match.decision.is_pending());
  EXPECT_EQ(match.decision.live.team, 1);
  EXPECT_FLOAT_EQ(match.decision.live.mark.x, 45.0f);
  EXPECT_FLOAT_EQ(match.decision.live.mark.z, 29.5f);
  ASSERT_EQ(match_calls.captions.size(), 1u);
  EXPECT_EQ(match_calls.captions[0], "Scrum collapsed by England\nScrum again");
}

TEST(SignalKinds, DecisionsAndPhasesChooseTheRefereesSignal) {
  // Pairs of decision type and expected signal. Several types share one signal, such as 8 and 19.
  // Decision types and phase ids are separate number ranges: 12 gives 83 as a decision but 80 as a
  // phase.
  const std::pair<int32_t, int32_t> decisions[] = {{0, 89},  {8, 87},  {19, 87}, {12, 83}, {13, 84}, {14, 86},
                                                   {22, 86}, {16, 82}, {25, 82}, {23, 85}, {7, 0},   {29, 0}};
  for (auto [type, kind] : decisions) EXPECT_EQ(signal_kind_for_decision(type), kind) << type;
  EXPECT_EQ(signal_kind_for_phase(12), 80);
  EXPECT_EQ(signal_kind_for_phase(20), 79);
  EXPECT_EQ(signal_kind_for_phase(37), 82);
  EXPECT_EQ(signal_kind_for_phase(11), 0);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the test below a suite name of its own.
class DecisionClears : public Decisions {};

}  // namespace

TEST_F(DecisionClears, EveryRecordingClearingOrRestoringOfADecisionLetsBothTeamsChaseAgain) {
  start();
  struct CASE {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing and work on the
    // global match and teams.
    void (*act)();
  };
  // The posts carry no next phase. That is harmless here because no tick runs, so nothing tries to
  // switch to it.
  const CASE cases[] = {
      {"a decision at a mark",
       [] {
         match.decision.post(DECISION_KNOCK_ON, &teams[0].players[3], nullptr, nullptr, VECTOR_3D(), 1.0f, 0, 0);
       }},
      {"one without a mark",
       [] {
         match.decision.post_without_mark(DECISION_BALL_DEAD, &teams[0].players[3], nullptr, nullptr, 1.0f, 0, 0);
       }},
      {"a score", [] { match.decision.post_score(DECISION_TRY, nullptr, &teams[1].players[9], nullptr, 0, 0); }},
      {"one for a team",
       [] {
         match.decision.post_for_team(DECISION_SCRUM_RESET, &teams[0], nullptr, nullptr, VECTOR_3D(), 1.0f, 0, 0, 0);
       }},
      {"clearing", [] { match.decision.clear(); }},
      {"restoring the saved one", [] { match.decision.restore_saved(); }},
  };
  for (const CASE& c : cases) {
    open_play();
    // Set after open_play(), whose own clear() would reset the flag and leave the case nothing to
    // prove.
    for (TEAM& team : teams) team.chaser_selection.tackle_out_of_play = 1;
    c.act();
    EXPECT_EQ(teams[0].chaser_selection.tackle_out_of_play, 0) << c.what;
    EXPECT_EQ(teams[1].chaser_selection.tackle_out_of_play, 0) << c.what;
  }
}

namespace {

class DecisionFinishesPlays : public Decisions {};

}  // namespace

TEST_F(DecisionFinishesPlays, ADecisionSwitchScoresBothRunningPlaysWhileTheDecisionStillWaits) {
  start();
  open_play();
  // Fills the play tables, so it has to come before a pointer into lineout_plays is taken.
  build_set_plays_a();
  for (TEAM& team : teams) {
    SET_PLAY_CONTROL& s = team.set_play_control;
    // init() comes first so that it can't overwrite the running play set up below. The play
    // pointer and play_index must name the same entry, since the result is looked up under index
    // 3.
    s.init(&team);
    s.play = &lineout_plays[3];
    s.play_index = 3;
    s.start_x = 0.0f;
    s.flags = SET_PLAY_RUNNING | SET_PLAY_TRIGGERED;
  }
  TEAM& scorers = team_on_side(0);
  match.decision.post_score(DECISION_TRY, nullptr, &scorers.players[9], phase_by_id(PHASE_TRY), 0, 0);
  frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_TRY);
  // The scorers are awarded the try; the others are scored by who stands nearest the ball.
  EXPECT_EQ(scorers.set_play_control.lineout_history[3][0], 30);
  const int8_t other = scorers.opponents->set_play_control.lineout_history[3][0];
  // The cast makes a failure print the score as a number, since an int8_t would be printed as a
  // character.
  EXPECT_TRUE(other == 5 || other == -15) << static_cast<int>(other);
  for (const TEAM& team : teams) {
    // Masking both bits and expecting just one proves that the play was recorded and has also
    // stopped running.
    EXPECT_EQ(team.set_play_control.flags & (SET_PLAY_RUNNING | SET_PLAY_RECORDED), SET_PLAY_RECORDED);
  }
}
