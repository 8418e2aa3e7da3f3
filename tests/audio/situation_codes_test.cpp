// The commentary's event intake and the classifier that gives each tick its situation code.
#include "audio/commentary_situations.h"

#include "commentary_match_fixture.h"
#include "match_flow/match_setup.h"

namespace {

class SituationCodes : public CommentaryMatchTest {
 protected:
  void SetUp() override {
    CommentaryMatchTest::SetUp();
    ball.body.position.y = 1.0f;  // in the air: neither landed nor at rest
  }
  // The classifier as the director calls it: the result becomes the situation.
  int32_t classify() {
    commentary_situations.situation = classify_commentary_situation();
    return commentary_situations.situation;
  }
};

TEST_F(SituationCodes, AStoppageIsHeardOnlyForTheDecisionsWorthAWord) {
  const int32_t refused[] = {0, 1, 6, 9, 10, 16, 18, 19, 20, 21, 22, 29};
  const int32_t heard[] = {7, 8, 11, 12, 13, 14, 15, 17, 23, 24, 25, 26, 27, 28};
  for (int32_t type : refused) {
    commentary_situations.pending_event = 0;
    commentary_situations.advantage_seen = 1;
    match.decision.live.type = type;
    commentary_raise_event(33);
    EXPECT_EQ(commentary_situations.pending_event, 0) << "type " << type;
    EXPECT_EQ(commentary_situations.advantage_seen, 0) << "type " << type;
  }
  for (int32_t type : heard) {
    commentary_situations.pending_event = 0;
    match.decision.live.type = type;
    commentary_raise_event(33);
    EXPECT_EQ(commentary_situations.pending_event, 33) << "type " << type;
    EXPECT_EQ(commentary_situations.stoppage_pending, 1);
  }
  // After advantage was seen, the next stoppage is the one after it.
  commentary_situations.advantage_seen = 1;
  commentary_raise_event(33);
  EXPECT_EQ(commentary_situations.pending_event, 34);
}

TEST_F(SituationCodes, EventsOutsideTheCodesOrAfterTheEndAreRefused) {
  struct CASE {
    int32_t code;
    uint32_t match_flags;
    uint8_t blocked;
    int32_t pending;
  };
  const CASE cases[] = {
      {0, 0, 0, 0},
      {63, 0, 0, 0},
      {-4, 0, 0, 0},
      {62, 0, 0, 62},
      {21, MATCH_FLAG_FULL_TIME, 0, 0},
      {48, MATCH_FLAG_FULL_TIME, 0, 48},
      {21, MATCH_FLAG_FULL_TIME | MATCH_FLAG_5, 0, 21},
      {48, 0, 1, 0},
  };
  for (const CASE& c : cases) {
    commentary_situations.reset();
    commentary_situations.events_blocked = c.blocked;
    match.flags = c.match_flags;
    commentary_raise_event(c.code);
    EXPECT_EQ(commentary_situations.pending_event, c.pending) << "code " << c.code;
  }
}

TEST_F(SituationCodes, PlayersAreKeptWithARefusedEvent) {
  commentary_situations.events_blocked = 1;
  commentary_raise_event_with_players(5, &player(0, 3), &player(1, 4));
  EXPECT_EQ(commentary_situations.pending_event, 0);
  EXPECT_EQ(commentary_situations.event_player, &player(0, 3));
  EXPECT_EQ(commentary_situations.event_other_player, &player(1, 4));
}

TEST_F(SituationCodes, OnlyTheLastEventOfATickIsClassifiedAndARepeatGivesNothing) {
  match_review.phase = 11;
  commentary_raise_event(5);
  commentary_raise_event(61);
  EXPECT_EQ(classify(), 61);
  EXPECT_EQ(classify(), 0);
  // The same event again on the next tick clears to nothing; a third time it is heard.
  commentary_raise_event(61);
  EXPECT_EQ(classify(), 61);
  commentary_raise_event(61);
  EXPECT_EQ(classify(), 0);
  commentary_raise_event(61);
  EXPECT_EQ(classify(), 61);
}

TEST_F(SituationCodes, AStoppageAfterAdvantageWasSeenIsTheOneAfterIt) {
  match_review.phase = 11;
  match.decision.live.type = 7;
  commentary_raise_event(33);
  EXPECT_EQ(classify(), 33);
  commentary_situations.advantage_seen = 1;  // as the stoppage analysis records it
  commentary_raise_event(33);
  EXPECT_EQ(classify(), 34);
  commentary_raise_event(33);
  EXPECT_EQ(classify(), 33);
  // Raised again while it is the situation, it gives nothing for a tick.
  commentary_raise_event(33);
  EXPECT_EQ(classify(), 0);
}

struct PHASE_CASE {
  int32_t before;
  int32_t after;
  int32_t zone;
  int32_t code;
};

TEST_F(SituationCodes, APhaseChangeGivesItsCode) {
  const PHASE_CASE cases[] = {
      {0, 62, ZONE_FIELD_OF_PLAY, 35},   // the match starts
      {1, 3, ZONE_FIELD_OF_PLAY, 45},    // kick-off of the first half
      {11, 33, ZONE_TOUCH, 36},          // out of play into touch
      {11, 49, ZONE_IN_GOAL, 35},        // a try: not "left open play"
      {23, 11, ZONE_FIELD_OF_PLAY, 19},  // tapped penalty
      {44, 11, ZONE_FIELD_OF_PLAY, 44},  // ruck released
      {44, 37, ZONE_FIELD_OF_PLAY, 35},
      {33, 11, ZONE_FIELD_OF_PLAY, 37},  // back to open play
      {11, 63, ZONE_FIELD_OF_PLAY, 47},  // half time
      {11, 11, ZONE_FIELD_OF_PLAY, 0},   // no change
  };
  for (const PHASE_CASE& c : cases) {
    commentary_situations.reset();
    match_review.phase = c.before;
    set_phase(c.after);
    ball.zone = c.zone;
    ball.holder = &player(0, 1);  // so that a line-out set-up is not one without a holder
    commentary_situations.stoppage_pending = 1;
    EXPECT_EQ(classify(), c.code) << c.before << " -> " << c.after;
    EXPECT_EQ(match_review.phase, c.after);
    if (c.before != c.after) {
      EXPECT_EQ(match_review.previous_phase, c.before);
    }
    EXPECT_EQ(commentary_situations.stoppage_pending, c.code == 37 ? 0 : 1) << c.before << " -> " << c.after;
  }
}

TEST_F(SituationCodes, TheFortySecondPulse) {
  match_review.phase = 11;
  at(20.0f);
  EXPECT_EQ(classify(), 0);  // not more than 20 s yet
  at(20.1f);
  EXPECT_EQ(classify(), 49);
  at(50.0f);
  EXPECT_EQ(classify(), 0);
  EXPECT_EQ(commentary_situations.periodic_armed, 1);
  at(50.2f);
  EXPECT_EQ(classify(), 0);
  EXPECT_EQ(commentary_situations.periodic_armed, 0);
  at(60.2f);
  EXPECT_EQ(classify(), 49);
}

TEST_F(SituationCodes, OneShotsComeOnceAndReturnAfterTheirConditionClears) {
  match_review.phase = 11;
  possession_spell.team = 0;
  possession_spell.passes = 5;
  EXPECT_EQ(classify(), 17);
  EXPECT_EQ(classify(), 0);
  possession_spell.passes = 6;
  EXPECT_EQ(classify(), 0);
  possession_spell.passes = 5;
  EXPECT_EQ(classify(), 17);
  // The ball dead, then loose in open play.
  ball.zone = ZONE_DEAD;
  EXPECT_EQ(classify(), 41);
  EXPECT_EQ(classify(), 0);
  ball.zone = ZONE_FIELD_OF_PLAY;
  ball.state_flags = BALL_BOUNCED;
  EXPECT_EQ(classify(), 40);
  EXPECT_EQ(classify(), 0);
  // A line-out set up with nobody holding the ball: 42 once, before the phase change is seen.
  ball.state_flags = 0;
  set_phase(33);
  EXPECT_EQ(classify(), 42);
  EXPECT_EQ(classify(), 36);
}

TEST_F(SituationCodes, TheScoreCountersFollowTheStatisticsOneStepATick) {
  int32_t record[2 * TEAM_STATISTICS_WORDS + 400] = {};
  int32_t* saved = match.match_record;
  match.match_record = record;
  record_word(record, 1, STAT_TRIES) = 2;
  record_word(record, 0, STAT_PENALTY_GOALS) = 1;
  match_review.phase = 11;
  classify();
  EXPECT_EQ(rating(1, RATING_TRIES), 1);
  EXPECT_EQ(rating(0, RATING_PENALTY_GOALS), 0);
  classify();
  EXPECT_EQ(rating(1, RATING_TRIES), 2);
  classify();
  EXPECT_EQ(rating(0, RATING_PENALTY_GOALS), 1);
  match.match_record = saved;
}

}  // namespace
