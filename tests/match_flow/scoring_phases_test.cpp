#include "match_flow/scoring_phases.h"

#include <gtest/gtest.h>

#include "actions/action_kinds.h"
#include "match_fixture.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/settings_seam.h"

namespace {

// A score posted as the laws post it, then the match ticked through its scoring phase.
class Scoring : public RoadTest {
 protected:
  // The side comes first here, while start() takes the game mode first. Every other helper and
  // test body relies on the pointers set below.
  void play(int32_t side0_team, int32_t scorers, int32_t game_mode = 4) {
    // The statistics are the launcher's to clear before each match.
    for (int32_t& w : record_) w = 0;
    start(game_mode, side0_team);
    // Scores come in open play, with the clock running since the kick-off.
    match.start_clock();
    scorers_ = &teams[scorers];
    others_ = &teams[1 - scorers];
    kicker_ = &scorers_->players[scorers_->get_kicker_slot()];
  }
  // Ticks until the phase changes; the seconds of match time it took, or -1.
  float ticks_until_phase_leaves(int32_t phase, float limit) {
    // Returns 0 if the phase is not current at the call and -1 if the limit is passed, even on the
    // very frame that leaves the phase. Callers therefore require a result above 0.
    float from = match.get_total_time();
    while (match.current_phase_id() == phase) {
      frame(16);
      if (match.get_total_time() - from > limit) return -1.0f;
    }
    return match.get_total_time() - from;
  }
  // Clears any decision still held, posts the new one and lets a single frame handle it. A failed
  // ASSERT here returns only from this helper, so the calling test carries on.
  void enter_by_score(int32_t type, PLAYER* other, int32_t phase) {
    match.decision.clear();
    match.decision.post_score(type, nullptr, other, phase_by_id(phase), 0, 15);
    frame(16);
    ASSERT_EQ(match.current_phase_id(), phase);
  }
  // The record is one flat array with the teams' blocks end to end, so word k of team 1 lies
  // TEAM_STATISTICS_WORDS + k from the start.
  int32_t word(int32_t team_index, int32_t k) const { return record_[TEAM_STATISTICS_WORDS * team_index + k]; }
  const DECISION_RECORD& live() const { return match.decision.live; }

  TEAM* scorers_ = nullptr;
  TEAM* others_ = nullptr;
  PLAYER* kicker_ = nullptr;
};

// Runs the block that follows four times, once for each pairing of side and scoring team. A break
// inside it would leave only the inner loop.
#define BOTH_TEAMS_BOTH_SIDES                                  \
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) \
    for (int32_t scorers = 0; scorers < 2; ++scorers)

// The points and both statistics are there after the first frame, before the hold of up to about
// ten seconds. The live decision still names the scorers afterwards, because the conversion is
// theirs; after a goal it names the other side.
TEST_F(Scoring, ATryCountsFivePointsForTheScorersAndGoesToTheConversionAfterItsHold) {
  BOTH_TEAMS_BOTH_SIDES {
    play(side0_team, scorers);
    PLAYER& scorer = scorers_->players[11];
    match.decision.post(DECISION_TRY, nullptr, &scorer, phase_by_id(PHASE_TRY), VECTOR_3D(50, 0, 0),
                        match.get_match_time(), 29, 15);
    frame(16);
    ASSERT_EQ(match.current_phase_id(), PHASE_TRY);
    EXPECT_EQ(match.get_score(scorers), 5);
    EXPECT_EQ(match.get_score(1 - scorers), 0);
    EXPECT_EQ(word(scorers, STAT_TRIES), 1);
    EXPECT_EQ(word(scorers, player_statistic_word(scorer.slot, 0)), 1);
    EXPECT_EQ(scoring_team, scorers);
    float held = ticks_until_phase_leaves(PHASE_TRY, 12.0f);
    EXPECT_GT(held, 0.0f);
    EXPECT_LE(held, 10.1f);
    EXPECT_EQ(live().type, DECISION_TRY);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_CONVERSION_SETUP);
    EXPECT_EQ(live().other, &scorer);
    EXPECT_EQ(live().team, scorers);
    end_match();
  }
}

// The first goal's decision names an opponent, yet the scorers get the points through the ball's
// previous holder. After two goals the score is 6 but their goal count is 1, from the decision
// that names their kicker. The holder is set again before the second goal.
TEST_F(Scoring, APenaltyGoalIsCreditedToTheKickersTeamAndTheOtherSideRestarts) {
  BOTH_TEAMS_BOTH_SIDES {
    play(side0_team, scorers);
    // Whoever the decision names, the points follow the kicker, the ball's previous holder.
    ball.previous_holder = kicker_;
    enter_by_score(DECISION_PENALTY_GOAL_GOOD, &others_->players[3], PHASE_PENALTY_GOAL);
    EXPECT_EQ(match.get_score(scorers), 3);
    EXPECT_EQ(match.get_score(1 - scorers), 0);
    ball.previous_holder = kicker_;
    match.decision.clear();
    enter_by_score(DECISION_PENALTY_GOAL_GOOD, kicker_, PHASE_PENALTY_GOAL);
    EXPECT_EQ(match.get_score(scorers), 6);
    EXPECT_EQ(word(scorers, STAT_PENALTY_GOALS), 1);
    EXPECT_EQ(word(scorers, player_statistic_word(kicker_->slot, 3)), 1);
    ASSERT_GT(ticks_until_phase_leaves(PHASE_PENALTY_GOAL, 12.0f), 0.0f);
    EXPECT_EQ(live().type, DECISION_PENALTY_GOAL_GOOD);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_RESTART_SETUP);
    EXPECT_EQ(live().offender, kicker_);
    EXPECT_EQ(live().team, 1 - scorers) << "the side that conceded kicks off";
    EXPECT_EQ(live().decision_text, 12);
    end_match();
  }
}

// The three kicks share one match, so the score runs on: 2 for the conversion, 5 after the drop
// goal and still 5 after the miss. The conversions keep their decision type when the phase ends,
// while the drop goal leaves DECISION_NONE.
TEST_F(Scoring, AConversionAndADropGoalRestartWithTheOtherSideAndTheJudgesSignalAGoodKick) {
  BOTH_TEAMS_BOTH_SIDES {
    play(side0_team, scorers);
    enter_by_score(DECISION_CONVERSION_GOOD, kicker_, PHASE_CONVERSION_GOOD);
    EXPECT_EQ(match.get_score(scorers), 2);
    EXPECT_EQ(word(scorers, STAT_CONVERSIONS), 1);
    for (int32_t judge : {TOUCH_JUDGE_1, TOUCH_JUDGE_2}) {
      // The signal is read while the conversion phase is still current, before the ticks below let
      // it end.
      PERSON* official = match_officials.official(judge);
      ASSERT_NE(official, nullptr);
      ASSERT_NE(official->current_action, nullptr);
      EXPECT_EQ(official->current_action->kind, OFFICIAL_SIGNAL_601_KIND);
    }
    ASSERT_GT(ticks_until_phase_leaves(PHASE_CONVERSION_GOOD, 7.0f), 0.0f);
    EXPECT_EQ(live().type, DECISION_CONVERSION_GOOD);
    EXPECT_EQ(live().team, 1 - scorers);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_RESTART_SETUP);

    enter_by_score(DECISION_DROP_GOAL_GOOD, kicker_, PHASE_DROP_GOAL);
    EXPECT_EQ(match.get_score(scorers), 5);
    EXPECT_EQ(word(scorers, STAT_DROP_GOALS), 1);
    ASSERT_GT(ticks_until_phase_leaves(PHASE_DROP_GOAL, 12.0f), 0.0f);
    EXPECT_EQ(live().type, DECISION_NONE);
    EXPECT_EQ(live().offender, kicker_);
    EXPECT_EQ(live().team, 1 - scorers);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_RESTART_SETUP);

    enter_by_score(DECISION_CONVERSION_MISSED, kicker_, PHASE_CONVERSION_MISSED);
    EXPECT_EQ(match.get_score(scorers), 5);
    ASSERT_GT(ticks_until_phase_leaves(PHASE_CONVERSION_MISSED, 7.0f), 0.0f);
    EXPECT_EQ(live().type, DECISION_CONVERSION_MISSED);
    EXPECT_EQ(live().team, 1 - scorers);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_RESTART_SETUP);
    end_match();
  }
}

TEST_F(Scoring, AMissedKickAtGoalReturnsToOpenPlayAfterTwoSecondsOrOnceTheBallIsGathered) {
  BOTH_TEAMS_BOTH_SIDES {
    play(side0_team, scorers);
    for (int32_t phase : {PHASE_PENALTY_GOAL_MISSED, PHASE_DROP_GOAL_MISSED}) {
      // Each phase needs its own decision type, so the pair is chosen together.
      enter_by_score(phase == PHASE_PENALTY_GOAL_MISSED ? DECISION_PENALTY_GOAL_MISSED : DECISION_DROP_GOAL_MISSED,
                     kicker_, phase);
      float held = ticks_until_phase_leaves(phase, 3.0f);
      // The lower bound also rejects the -1 returned when the three-second limit is passed.
      EXPECT_GE(held, 1.95f);
      EXPECT_LE(held, 2.1f);
      EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY);
      // The sum covers both teams, so a miss credited to either would show. The last part of the
      // test gives the ball to an opponent in the field of play, and one frame must then end the
      // phase without the two-second wait.
      EXPECT_EQ(match.get_score(0) + match.get_score(1), 0);
    }
    enter_by_score(DECISION_DROP_GOAL_MISSED, kicker_, PHASE_DROP_GOAL_MISSED);
    ball.zone = ZONE_FIELD_OF_PLAY;
    ball.holder = &others_->players[14];
    ball.carrier = &others_->players[14];
    frame(16);
    EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << "gathered in the field of play";
    end_match();
  }
}

TEST_F(Scoring, WithTheRefereeOffTheScoringPhasesStillMoveOn) {
  // Team 1 takes side 0, team 0 scores, and game mode 3 turns the referee off. The three points
  // must still count.
  play(1, 0, 3);
  enter_by_score(DECISION_DROP_GOAL_GOOD, kicker_, PHASE_DROP_GOAL);
  EXPECT_EQ(match.get_score(0), 3);
  ASSERT_GT(ticks_until_phase_leaves(PHASE_DROP_GOAL, 12.0f), 0.0f);
  EXPECT_EQ(phase_id_of(live().next_phase), PHASE_RESTART_SETUP);
  end_match();
}

// The live replay length, and a front end that takes up the automatic replay at its next look and
// plays it for 30 looks.
int32_t live_replay_size = 0;
// Value initialisation leaves the other entries null. The function reads the global at each call,
// so a test can change the size without installing the table again.
const SETTINGS_SEAM replay_settings = [] {
  SETTINGS_SEAM t{};
  t.replay_size = [] { return live_replay_size; };
  return t;
}();
// Set by a replay request and cleared by the first look that sees it, so one request starts one
// replay.
bool replay_requested = false;
int replay_frames_left = 0;
int replay_requests = 0;

class ScoreReplay : public Scoring {
 protected:
  void SetUp() override {
    Scoring::SetUp();
    replay_requested = false;
    replay_frames_left = 0;
    replay_requests = 0;
    // The table is static because the seam keeps using its address after SetUp returns. The ninth
    // entry takes the request, the tenth reports it once, and the eleventh says the replay is
    // still running for 30 looks and answers 0 on the next.
    static const MATCH_FRONT_END_SEAM replaying = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        [] {
          ++replay_requests;
          replay_requested = true;
          replay_frames_left = 30;
        },
        [] {
          const bool requested = replay_requested;
          replay_requested = false;
          return int32_t{requested ? 1 : 0};
        },
        [] { return int32_t{replay_frames_left-- > 0 ? 1 : 0}; },
    };
    install_front_end_seam(&replaying);
    live_replay_size = 0;
    install_settings_seam(&replay_settings);
  }
  void TearDown() override {
    install_settings_seam(nullptr);
    Scoring::TearDown();
  }
};

// Three things are set up: automatic replay on, a replay size of 1 and a person on the side that
// conceded. The decision is not pending while the replay shows. Afterwards it has no type, but it
// still carries the scorer and leads to the conversion.
TEST_F(ScoreReplay, WithAPersonPlayingATryShowsTheReplayBeforeTheConversion) {
  BOTH_TEAMS_BOTH_SIDES {
    options_.auto_replay = 1;
    live_replay_size = 1;
    replay_requests = 0;
    play(side0_team, scorers);
    teams[1 - scorers].controller_count = 1;
    PLAYER& scorer = scorers_->players[13];
    match.decision.post(DECISION_TRY, nullptr, &scorer, phase_by_id(PHASE_TRY), VECTOR_3D(), match.get_match_time(),
                        29, 15);
    frame(16);
    ASSERT_GT(ticks_until_phase_leaves(PHASE_TRY, 12.0f), 0.0f);
    ASSERT_EQ(match.current_phase_id(), PHASE_SCORE_REPLAY);
    EXPECT_FALSE(match.decision.is_pending());
    ASSERT_GT(ticks_until_phase_leaves(PHASE_SCORE_REPLAY, 5.0f), 0.0f);
    EXPECT_EQ(replay_requests, 1);
    EXPECT_EQ(live().type, DECISION_NONE);
    EXPECT_EQ(live().other, &scorer);
    EXPECT_EQ(phase_id_of(live().next_phase), PHASE_CONVERSION_SETUP);
    teams[1 - scorers].controller_count = 0;
    end_match();
    options_ = MATCH_OPTIONS_VIEW();
  }
}

// Each pass takes away one condition: with size 0 a person plays but there is no replay, and with
// size 1 there is a replay but no person.
TEST_F(ScoreReplay, BetweenComputerTeamsOrWithoutReplaysATryGoesStraightToTheConversion) {
  for (int32_t replay_size : {0, 1}) {
    options_.auto_replay = 1;
    live_replay_size = replay_size;
    play(0, 0);
    if (replay_size == 0) teams[1].controller_count = 1;
    match.decision.post(DECISION_TRY, nullptr, kicker_, phase_by_id(PHASE_TRY), VECTOR_3D(), match.get_match_time(),
                        29, 15);
    frame(16);
    ASSERT_GT(ticks_until_phase_leaves(PHASE_TRY, 12.0f), 0.0f);
    EXPECT_NE(match.current_phase_id(), PHASE_SCORE_REPLAY);
    // Besides skipping the phase, the front end must not have been asked for a replay at all.
    EXPECT_EQ(replay_requests, 0);
    // The controller count belongs to the global teams, so it is put back before the next pass,
    // which needs two computer teams.
    teams[1].controller_count = 0;
    end_match();
  }
}

}  // namespace
