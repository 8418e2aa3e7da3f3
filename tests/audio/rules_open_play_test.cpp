// The rules of open play and the set pieces: what each writes for the branches that matter, with
// every draw scripted and counted.
#include "rules_fixture.h"

namespace {

class RulesOpenPlay : public RulesTest {};

TEST_F(RulesOpenPlay, TheBallPositionIsDescribedOnceWhileItStaysInTheSameZone) {
  struct CASE {
    float x, z;
    int32_t group, variant;
  };
  // Outside open play the side of play is the awarded team's, side 0, attacking toward +x.
  const CASE cases[] = {
      {45.0f, 20.0f, 13, 0},  // 45 m from halfway, 20 m across: the first distance band
      {0.7f, 10.0f, 13, 9},   // under a metre from halfway: no distance word of its own
      {0.2f, 10.0f, 10, -1},  // on halfway
  };
  set_phase(33);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.x);
    commentary_last_zone_flags = 0;
    ball.body.position = VECTOR_3D(c.x, 0.0f, c.z);
    draws({});
    const BALL_POSITION_REMARK first = rule_ball_position();
    EXPECT_TRUE(first.given);
    EXPECT_EQ(first.group, c.group);
    EXPECT_EQ(first.variant, c.variant);
    const BALL_POSITION_REMARK again = rule_ball_position();
    EXPECT_FALSE(again.given);
    expect_draws_used();
  }
  // Another zone is described again.
  ball.body.position = VECTOR_3D(45.0f, 0.0f, 20.0f);
  EXPECT_TRUE(rule_ball_position().given);
}

TEST_F(RulesOpenPlay, CarryEventsNameTheHolder) {
  PLAYER& h = player(0, 11);
  struct CASE {
    int32_t code;
    float x;
    float heading;
    int32_t last_group;
    std::vector<int> draws;
    int32_t group;
  };
  const CASE cases[] = {
      {2, 0.0f, 1.57f, 0, {}, 206},      {3, 0.0f, 1.57f, 0, {}, 207},   {4, 0.0f, 1.57f, 0, {}, 211},
      {6, 0.0f, 1.57f, 0, {}, 210},      {7, 0.0f, 1.57f, 0, {}, 212},   {8, 25.0f, 1.57f, 0, {}, 208},
      {8, 15.0f, 1.57f, 0, {}, 0},       {5, 0.0f, 1.57f, 0, {}, 209},   {5, 0.0f, 1.57f, 232, {1}, 213},
      {5, 0.0f, 0.0f, 209, {}, 209},     {61, 0.0f, 1.57f, 0, {}, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.code);
    h.kinematics.position = VECTOR_3D(c.x, 0.0f, 0.0f);
    h.kinematics.heading = c.heading;
    last_said(c.last_group, 23);
    CARRY_NOTE note;
    note.holder = &h;
    draws(c.draws);
    COMMENTARY_REQUEST r;
    rule_carry_event(r, note, c.code);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.player(), &h);
    EXPECT_EQ(r.priority(), 23);
    expect_draws_used();
  }
  // Without a holder the request is left as it came.
  COMMENTARY_REQUEST r;
  r.set(300, 2, nullptr, nullptr, 9);
  rule_carry_event(r, CARRY_NOTE(), 2);
  EXPECT_EQ(r.group(), 300);
  EXPECT_EQ(r.priority(), 9);
}

TEST_F(RulesOpenPlay, ARunStraightUpFieldAfterASidestepIsRemarkedOnceThenPlainly) {
  PLAYER& h = player(0, 11);
  h.kinematics.heading = 1.57f;
  last_said(209, 23);
  CARRY_NOTE note;
  note.holder = &h;
  COMMENTARY_REQUEST r;
  draws({0});
  rule_carry_event(r, note, 5);
  EXPECT_EQ(r.group(), 546);
  draws({0});
  rule_carry_event(r, note, 5);
  EXPECT_EQ(r.group(), 213);
  expect_draws_used();
}

TEST_F(RulesOpenPlay, AFailedOneInFiveAfterAPickUpLeavesNoGroupButBothPlayers) {
  PASS_TRACKER t;
  t.player = &player(0, 8);
  t.other_player = &player(0, 9);
  t.flags = PASS_PICK_UP;
  draws({1});
  COMMENTARY_REQUEST r;
  rule_pass_ended(r, t);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.priority(), 16);
  EXPECT_EQ(r.player(), t.player);
  EXPECT_EQ(r.other_player(), t.other_player);
  expect_draws_used();
  draws({5});
  rule_pass_ended(r, t);
  EXPECT_EQ(r.group(), 192);
  // Outside open play nothing is written.
  set_phase(33);
  COMMENTARY_REQUEST untouched;
  rule_pass_ended(untouched, t);
  EXPECT_EQ(untouched.priority(), -1);
  EXPECT_EQ(untouched.player(), nullptr);
}

TEST_F(RulesOpenPlay, AnInterceptedPassNamesTheInterceptor) {
  PASS_TRACKER t;
  t.player = &player(0, 9);
  t.other_player = &player(0, 10);
  t.catcher = &player(1, 12);
  t.outcome = 3;
  player(1, 12).kinematics.position = VECTOR_3D(-30.0f, 0.0f, 0.0f);  // deep in his attacking half
  draws({});
  COMMENTARY_REQUEST r;
  rule_pass_judged(r, t);
  EXPECT_EQ(r.group(), 199);
  EXPECT_EQ(r.player(), t.catcher);
  EXPECT_EQ(r.priority(), 18);
  player(1, 12).kinematics.position = VECTOR_3D();
  draws({0});
  rule_pass_judged(r, t);
  EXPECT_EQ(r.group(), 193);
  EXPECT_EQ(r.player(), t.player);
  EXPECT_EQ(r.other_player(), t.catcher);
  expect_draws_used();
}

TEST_F(RulesOpenPlay, AKickAtGoalFromNearTouchInAGaleTakesTheWindTopic) {
  options.wind = 4;
  PLAYER& kicker = player(0, 9);
  KICK_TRACKER t;
  t.player = &kicker;
  t.flags = KICK_AT_GOAL;
  t.kick_zone = FIELD_NEAR_TOUCH | FIELD_BALL_IN_OPPONENTS_HALF;
  ASSERT_TRUE(commentary_topics.general_topic_available(62));
  draws({0});  // c0 only
  COMMENTARY_REQUEST r;
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 159);
  EXPECT_EQ(r.priority(), 13);
  EXPECT_EQ(t.difficulty, 4);
  EXPECT_FALSE(commentary_topics.general_topic_available(62));
  EXPECT_EQ(commentary_last_zone_flags, t.kick_zone);
  expect_draws_used();
}

TEST_F(RulesOpenPlay, TheWindRemarkOfACentralLongKickKeepsItsOwnPriorityAndWritesNothingElse) {
  options.wind = 3;
  rules_fixture::wind_angle_value() = 1.57f;  // across the pitch
  KICK_TRACKER t;
  t.player = &player(1, 9);
  t.flags = KICK_AT_GOAL | KICK_LONG;
  t.kick_zone = FIELD_BALL_IN_OPPONENTS_HALF;
  commentary_last_zone_flags = 0x123;
  draws({0, 1});  // c0, then the 2 in 3
  COMMENTARY_REQUEST r;
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 161);  // the kicker plays on side 1
  EXPECT_EQ(r.priority(), 62);
  EXPECT_EQ(t.difficulty, 2);
  EXPECT_EQ(commentary_last_zone_flags, 0x123u);
  EXPECT_FALSE(commentary_topics.general_topic_available(62));
  expect_draws_used();
  // With the topic gone the same kick is a long one.
  draws({0, 0, 1});  // c0 even, 1 in 5 taken, odd
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 119);
  EXPECT_EQ(r.priority(), 13);
  EXPECT_EQ(t.difficulty, 3);
  expect_draws_used();
}

TEST_F(RulesOpenPlay, OnceGroupsOfKicksAtGoal) {
  KICK_TRACKER t;
  t.player = &player(0, 9);
  t.flags = KICK_AT_GOAL | KICK_LONG;
  COMMENTARY_REQUEST r;
  // 118 and 119 are noted together: whichever is said, neither comes again.
  draws({0, 0, 0});
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 118);
  EXPECT_FALSE(commentary_topics.group_not_yet_said(119));
  draws({0, 0});  // c0 and the 1 in 5; 120 next, the kicker rated below 75
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 120);
  draws({0, 0});
  rule_kick_ended(r, t);
  EXPECT_EQ(r.group(), 121);
  expect_draws_used();
  // 142 is never noted: a leading side's conversion from its own 22 hears it each time.
  set_phase(51);
  set_score(0, 5);
  match_review.leader = 0;
  t.flags = KICK_AT_GOAL | KICK_OWN_22_OR_LATE_AND_CLOSE;
  for (int i = 0; i < 2; ++i) {
    draws({0});
    rule_kick_ended(r, t);
    EXPECT_EQ(r.group(), 142);
  }
  expect_draws_used();
}

TEST_F(RulesOpenPlay, AScrumWonAgainstTheHeadBadlyNamesTheHookerLeftWithoutTheBall) {
  CONTEST_TRACKER t;
  t.flags = CONTEST_SCRUM;
  t.start_team = 0;
  t.winning_team = 1;
  t.end_holder = &player(1, 8);
  t.outcome = 2;
  draws({});
  COMMENTARY_REQUEST r;
  rule_contest_judged(r, t);
  EXPECT_EQ(r.group(), 261);
  EXPECT_EQ(r.player(), &player(0, 1));
  EXPECT_EQ(r.other_player(), &player(0, 1));
  EXPECT_EQ(r.priority(), 22);
  // A good one names the winners' hooker.
  t.outcome = 4;
  draws({1});
  rule_contest_judged(r, t);
  EXPECT_EQ(r.group(), 259);
  EXPECT_EQ(r.player(), &player(1, 1));
  expect_draws_used();
}

TEST_F(RulesOpenPlay, ATurnoverDeepInTheOpponentsHalf) {
  PLAYER& h = player(1, 12);
  ball.holder = &h;
  ball.body.position = VECTOR_3D(-30.0f, 0.0f, 0.0f);  // side 1 attacks toward -x
  draws({0});
  COMMENTARY_REQUEST r;
  rule_possession_change(r);
  EXPECT_EQ(r.group(), 278);
  EXPECT_EQ(r.player(), &h);
  EXPECT_EQ(r.priority(), 15);
  // Neither draw: the caller's group stays.
  r.set_group(300);
  draws({1, 0});
  rule_possession_change(r);
  EXPECT_EQ(r.group(), 300);
  expect_draws_used();
  // In his own half the nearest opponent is named.
  ball.body.position = VECTOR_3D(30.0f, 0.0f, 0.0f);
  draws({});
  rule_possession_change(r);
  EXPECT_EQ(r.group(), 45);
  EXPECT_EQ(r.player(), &player(0, 0));
}

TEST_F(RulesOpenPlay, TheBallOffThePosts) {
  struct CASE {
    float y, z;
    std::vector<int> draws;
    int32_t group;
  };
  const CASE cases[] = {{3.0f, 1.0f, {}, 153}, {4.0f, 1.0f, {1}, 154}, {4.0f, 1.0f, {0}, 152}, {3.0f, 2.6f, {}, 152}};
  for (const CASE& c : cases) {
    ball.body.position = VECTOR_3D(50.0f, c.y, c.z);
    draws(c.draws);
    COMMENTARY_REQUEST r;
    rule_post_hit(r);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.priority(), 104);
    expect_draws_used();
  }
}

}  // namespace
