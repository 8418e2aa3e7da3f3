// The rules of scores and stoppages: tries, goal kicks, the margin's meaning, the possession
// spell and the referee's decisions.
#include "match_flow/phase_table.h"
#include "rules_fixture.h"

namespace {

class RulesScores : public RulesTest {
 protected:
  void scored(int32_t leader, int32_t previous_leader, int32_t margin, int32_t previous_margin, int32_t situation) {
    match_review.leader = leader;
    match_review.previous_leader = previous_leader;
    match_review.margin = margin;
    match_review.previous_margin = previous_margin;
    match_review.score_situation = situation;
  }
};

TEST_F(RulesScores, AConversionThatTakesTheLeadAtTheEndIsHailedOnce) {
  second_half(true);
  scored(1, 0, 1, 2, 24);
  COMMENTARY_REQUEST r;
  draws({});
  rule_score_reaction(r, 24, 3);
  EXPECT_EQ(r.group(), 60);
  EXPECT_EQ(r.priority(), 105);
  // A second such kick is a plain goal: the kick's difficulty 2 gives 58 without a draw.
  rule_score_reaction(r, 24, 3);
  EXPECT_EQ(r.group(), 58);
  expect_draws_used();
  match_review.kick_copy.difficulty = 1;
  draws({1});
  rule_score_reaction(r, 24, 3);
  EXPECT_EQ(r.group(), 57);
  expect_draws_used();
}

TEST_F(RulesScores, TheTryScorersCountOfTriesChoosesTheRemark) {
  PLAYER& p = player(0, 13);
  POSSESSION_SPELL spell;
  spell.key_player = &p;
  match_review.margin = 3;  // a margin that means nothing of itself
  struct CASE {
    int32_t tries;
    int32_t scorer_group;
    int32_t follow_up;
  };
  // The scorer's rule draws its 1 in 3 unless the fourth try decides first.
  const CASE cases[] = {{1, 214, 0}, {2, 214, 447}, {3, 214, 448}, {4, 216, 0}, {5, 214, 449}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.tries);
    set_player_statistic(p, PLAYER_TRIES, c.tries);
    draws(c.tries == 4 ? std::vector<int>{} : std::vector<int>{1});
    COMMENTARY_REQUEST scorer;
    rule_try_scorer(scorer, spell);
    EXPECT_EQ(scorer.group(), c.scorer_group);
    EXPECT_EQ(scorer.player(), &p);
    EXPECT_EQ(scorer.priority(), 106);
    COMMENTARY_REQUEST follow;
    rule_try_follow_up(follow, spell);
    EXPECT_EQ(follow.group(), c.follow_up);
    EXPECT_EQ(follow.priority(), 106);
    expect_draws_used();
  }
  // Without a key player neither rule writes anything.
  COMMENTARY_REQUEST r;
  r.set(300, 1, nullptr, nullptr, 9);
  rule_try_scorer(r, POSSESSION_SPELL());
  rule_try_follow_up(r, POSSESSION_SPELL());
  EXPECT_EQ(r.group(), 300);
  EXPECT_EQ(r.priority(), 9);
}

TEST_F(RulesScores, TheMarginsMeaning) {
  struct CASE {
    bool second;
    int32_t stage, leader, previous_leader, margin, previous_margin, situation, scorer_points;
    std::vector<int> draws;
    int32_t group;
  };
  const CASE cases[] = {
      {false, 0, 0, 0, 8, 9, 21, 6, {}, 753},       // a try that narrows it from 9 to 8
      {false, 0, 0, 0, 8, 9, 21, 12, {1}, 752},     // the scorer's side already past 10 points
      {true, 2, 0, 0, 8, 9, 21, 6, {0}, 754},       // late in the match
      {false, 0, 0, 0, 8, 8, 21, 6, {}, 0},
      {false, 1, 1, 0, 1, 0, 21, 6, {0}, 758},      // the lead changes hands in the middle stage
      {false, 1, 1, 0, 1, 0, 23, 6, {0}, 759},
      {false, 0, -1, 0, 0, 3, 21, 6, {}, 744},      // level
      {false, 0, 0, 0, 7, 8, 23, 6, {}, 747},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.group);
    if (c.second) second_half();
    else match.flags = MATCH_FLAG_FIRST_HALF;
    match_review.stage = c.stage;
    scored(c.leader, c.previous_leader, c.margin, c.previous_margin, c.situation);
    match_review.scorer = &player(1, 11);
    set_score(1, c.scorer_points);
    draws(c.draws);
    EXPECT_EQ(rule_margin_change(), c.group);
    expect_draws_used();
  }
}

TEST_F(RulesScores, AGoodRecordOfKicksAtGoalIsRemarkedUponFromSixAttempts) {
  PLAYER& kicker = player(0, 9);
  ball.state_flags = BALL_OVER_BAR;
  match_review.margin = 3;
  match_review.kick_copy.player = &kicker;
  match_review.kick_copy.flags = KICK_AT_GOAL;
  match_review.kick_copy.outcome = 3;
  struct CASE {
    int32_t made_conversions, tried_conversions, made_penalties, tried_penalties;
    std::vector<int> draws;
    int32_t group;
  };
  const CASE cases[] = {
      {3, 4, 2, 2, {0}, 126},     // 5 of 6, 0.83
      {4, 6, 2, 2, {0, 2}, 123},  // 6 of 8, 0.75: the plain roll
      {0, 2, 0, 1, {0, 1}, 684},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.group);
    set_player_statistic(kicker, CONVERSIONS_MADE, c.made_conversions);
    set_player_statistic(kicker, CONVERSIONS_TRIED, c.tried_conversions);
    set_player_statistic(kicker, PENALTIES_MADE, c.made_penalties);
    set_player_statistic(kicker, PENALTIES_TRIED, c.tried_penalties);
    draws(c.draws);
    COMMENTARY_REQUEST r;
    rule_kick_result(r, 24);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.player(), &kicker);
    EXPECT_EQ(r.priority(), 14);
    expect_draws_used();
  }
}

TEST_F(RulesScores, DecisionsWriteWhatTheirTypeGives) {
  PLAYER& offender = player(1, 4);
  match.decision.live.offender = &offender;
  match.decision.live.team = 0;
  // Type 20 is not the rules' to speak of: nothing at all is written.
  match.decision.live.type = 20;
  COMMENTARY_REQUEST r;
  r.set(300, 1, nullptr, nullptr, 9);
  rule_decision(r, 33);
  EXPECT_EQ(r.group(), 300);
  EXPECT_EQ(r.priority(), 9);
  EXPECT_EQ(r.player(), nullptr);
  // Type 10 names the players at priority 32 and keeps the caller's group.
  match.decision.live.type = 10;
  rule_decision(r, 33);
  EXPECT_EQ(r.group(), 300);
  EXPECT_EQ(r.priority(), 32);
  EXPECT_EQ(r.player(), &offender);
  EXPECT_EQ(r.other_player(), &player(0, 0));  // the awarded side's nearest
  struct CASE {
    int32_t type, situation;
    std::vector<int> draws;
    int32_t group;
  };
  const CASE cases[] = {
      {8, 33, {2}, 31},   {8, 33, {0}, 39},  {11, 33, {1}, 174}, {12, 33, {0}, 41}, {14, 33, {0}, 328},
      {14, 33, {1}, 331}, {15, 34, {1}, 330}, {15, 33, {}, 343},  {16, 33, {}, 43},  {25, 33, {}, 288},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.type);
    match.decision.live.type = c.type;
    draws(c.draws);
    COMMENTARY_REQUEST q;
    rule_decision(q, c.situation);
    EXPECT_EQ(q.group(), c.group);
    EXPECT_EQ(q.priority(), 32);
    expect_draws_used();
  }
  match.decision.live.offender = nullptr;
}

TEST_F(RulesScores, AnObstructionDeepInTheOffendersAttackingHalf) {
  match.decision.live.type = 13;
  match.decision.live.team = 0;
  PLAYER& offender = player(1, 6);
  offender.kinematics.position = VECTOR_3D(-25.0f, 0.0f, 0.0f);  // side 1 attacks toward -x
  match.decision.live.offender = &offender;
  COMMENTARY_REQUEST r;
  rule_decision(r, 33);
  EXPECT_EQ(r.group(), 348);
  // With nobody to blame outside the awarded side there is no X: 347.
  match.decision.live.offender = nullptr;
  ball.holder = &player(0, 3);
  rule_decision(r, 33);
  EXPECT_EQ(r.group(), 347);
}

TEST_F(RulesScores, ARuckFormingIsQuietWhenItsRemarksAreSpent) {
  match_review.contest_copy.flags = CONTEST_RUCK;
  match_review.contest_copy.start_team = 0;
  teams[0].contest_group.lead_player = &player(0, 6);
  POSSESSION_SPELL spell;
  spell.team = 0;
  for (int32_t g : {266, 267, 268, 269, 270}) commentary_topics.remember_said_group(g);
  draws({});
  COMMENTARY_REQUEST r;
  rule_spell_event(r, spell, 13);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.priority(), 4);
  expect_draws_used();
  commentary_topics.reset();
  rule_spell_event(r, spell, 13);
  EXPECT_EQ(r.group(), 267);  // at the centre spot
  teams[0].contest_group.lead_player = nullptr;
}

TEST_F(RulesScores, TheWindsPartInAMissIsRefusedRightAfterAWindRemark) {
  options.wind = 4;
  match_review.margin = 9;
  match_review.leader = 0;
  KICK_TRACKER& k = match_review.kick_copy;
  k.player = &player(0, 9);
  k.flags = KICK_AT_GOAL;
  k.difficulty = 3;
  k.outcome = 3;
  rules_fixture::wind_angle_value() = 0.2f;  // along the pitch
  last_said(157, 62);
  draws({0});
  COMMENTARY_REQUEST r;
  rule_kick_result(r, 27);
  EXPECT_EQ(r.group(), 0);
  expect_draws_used();
  EXPECT_TRUE(commentary_topics.group_not_yet_said(692));
  // After another phrase 692 is said, and noted without the once test: it may come again.
  last_said(100, 14);
  for (int i = 0; i < 2; ++i) {
    draws({0});
    rule_kick_result(r, 27);
    EXPECT_EQ(r.group(), 692);
  }
  EXPECT_FALSE(commentary_topics.group_not_yet_said(692));
  // Across the pitch, blowing the side 0 kicker's way: 693.
  rules_fixture::wind_angle_value() = 1.57f;
  draws({0});
  rule_kick_result(r, 27);
  EXPECT_EQ(r.group(), 693);
  expect_draws_used();
}

TEST_F(RulesScores, ASoloTryIsOnlyOnceTheScorersOwn) {
  PLAYER& scorer = player(0, 14);
  match_review.scorer = &scorer;
  POSSESSION_SPELL spell;
  spell.key_player = &scorer;
  spell.handlers = 1;
  carry_note.holder = &scorer;
  carry_note.since = 0.0f;
  at(6.0f);  // held for 6 s
  draws({});
  COMMENTARY_REQUEST r;
  rule_try_build_up(r, spell);
  EXPECT_EQ(r.group(), 451);  // nobody laid a hand on him
  EXPECT_EQ(r.player(), &scorer);
  rule_try_build_up(r, spell);
  EXPECT_EQ(r.group(), 441);
  expect_draws_used();
  carry_note = CARRY_NOTE();
}

}  // namespace
