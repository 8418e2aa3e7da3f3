// The match review's ratings, match-up and end-of-match summary, and the carry note's progress.
#include "audio/commentary_records.h"

#include "commentary_match_fixture.h"
#include "match_flow/match_setup.h"
#include "match_model/squad.h"

namespace {

using MatchReview = CommentaryMatchTest;

TEST_F(MatchReview, ASetPieceRatingGoesToOneTeamAndItsOppositeToTheOther) {
  struct CASE {
    int32_t team;
    int32_t outcome;
    int32_t word0, word1;
  };
  const CASE cases[] = {{0, 5, 2, -2}, {1, 5, -2, 2}, {2, 1, -2, -2}, {-1, 4, 1, -1}, {1, 3, 0, 0}, {0, 9, 0, 0}};
  for (const CASE& c : cases) {
    match_review.reset();
    match_review.rate_scrum(c.team, c.outcome);
    EXPECT_EQ(rating(0, RATING_SCRUM), c.word0) << "team " << c.team << " outcome " << c.outcome;
    EXPECT_EQ(rating(1, RATING_SCRUM), c.word1) << "team " << c.team << " outcome " << c.outcome;
  }
  // A team rating of no team changes nothing.
  match_review.reset();
  match_review.rate_team(RATING_PASS, 2, 5);
  EXPECT_EQ(rating(0, RATING_PASS), 0);
  EXPECT_EQ(rating(1, RATING_PASS), 0);
}

TEST_F(MatchReview, TheResetLeavesOnlyTheBandsAndForgetsTheLastJudgedPlays) {
  match_review.pass_copy.player = &player(0, 3);
  match_review.pass_copy.state = TRACKER_JUDGED;
  match_review.teams[1].words[RATING_KICK] = 7;
  match_review.reset();
  EXPECT_EQ(match_review.pass_copy.player, nullptr);
  EXPECT_EQ(match_review.kick_copy.difficulty, 2);
  EXPECT_EQ(match_review.contest_copy.start_team, -1);
  for (int32_t t = 0; t < 2; ++t) {
    for (int32_t w = 0; w < TEAM_RATING_WORDS; ++w) EXPECT_EQ(rating(t, w), w == RATING_BAND ? 2 : 0);
  }
  EXPECT_EQ(match_review.leader, -1);
  EXPECT_EQ(match_review.away_better, -1);
}

TEST_F(MatchReview, TheSummaryOfAMatchWithNothingElapsedReadsNoShareOfTime) {
  int32_t record[2 * TEAM_STATISTICS_WORDS + 400] = {};
  int32_t* saved = match.match_record;
  match.match_record = record;
  record_word(record, 0, STAT_SCORE) = 3;
  record_word(record, 0, STAT_TERRITORY_TIME) = 50;
  match_review.margin = 3;
  // No time has elapsed: both shares are 0 %, the possession times decide.
  record_word(record, 0, STAT_POSSESSION_TIME) = 70;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 4);
  record_word(record, 0, STAT_POSSESSION_TIME) = 10;
  match_review.teams[0].words[RATING_POSSESSIONS_LOST] = 10;
  match_review.teams[1].words[RATING_POSSESSIONS_LOST] = 10;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 2);
  // Level scores, a wide margin, a person's team ahead.
  record_word(record, 1, STAT_SCORE) = 3;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 4);
  record_word(record, 0, STAT_SCORE) = record_word(record, 1, STAT_SCORE) = 6;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 5);
  record_word(record, 0, STAT_SCORE) = 20;
  match_review.margin = 9;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 2);
  teams[0].controller_count = 1;
  match_review.compute_summary();
  EXPECT_EQ(match_review.summary(), 4);
  match.match_record = saved;
}

TEST_F(MatchReview, TheScorerIsKeptOnTheSpellByItsOwnSetter) {
  possession_spell.team = 1;
  possession_spell.set_key_player(&player(1, 11));
  EXPECT_EQ(possession_spell.key_player, &player(1, 11));
  EXPECT_EQ(possession_spell.team, 1);
  EXPECT_EQ(possession_spell.contests_won, 0);
  // The key player's side decides the zone of a noted point.
  ball.body.position.x = 10.0f;
  possession_spell.note_position(0.0f, 0.0f);
  EXPECT_NE(possession_spell.zone & 0x80000000u, 0u);
}

TEST_F(MatchReview, TheCarryNoteRaisesProgressOnlyWhenItsBandWasSampled) {
  at(3.0f);
  PLAYER& carrier = player(0, 12);
  ball.holder = ball.carrier = &carrier;
  carry_note.reset();
  carry_note.update();  // the new holder
  EXPECT_EQ(commentary_situations.pending_event, 1);
  EXPECT_EQ(carry_note.holder, &carrier);
  // Near halfway in his own half on a whole ten seconds: the band is sampled.
  carrier.kinematics.position = VECTOR_3D(-1.5f, 0.0f, 0.0f);
  ball.body.position.x = -1.5f;
  at(10.2f);
  EXPECT_EQ(carry_note.check_progress(), 0);
  EXPECT_EQ(carry_note.band, 0x8u);
  // On halfway at 12 s, past it at 15 s.
  carrier.kinematics.position.x = 0.2f;
  ball.body.position.x = -0.2f;
  at(12.0f);
  EXPECT_EQ(carry_note.check_progress(), 0);
  EXPECT_EQ(carry_note.band, 0x10u);
  carrier.kinematics.position.x = 1.5f;
  ball.body.position.x = 1.5f;
  at(15.0f);
  EXPECT_EQ(carry_note.check_progress(), 9);
  EXPECT_EQ(carry_note.band, 0u);
  // Without the sample on a ten, the same run says nothing.
  carry_note.band = 0;
  at(21.0f);
  EXPECT_EQ(carry_note.check_progress(), 0);
}

}  // namespace
