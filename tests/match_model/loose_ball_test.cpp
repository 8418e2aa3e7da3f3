// Who goes for a loose ball: the high-ball response, the catcher by least required acceleration
// over the arrival table, the intended receiver, the bounce road, the offside attitude and the end
// of a contest; and the arrival table the choice reads.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "core/random.h"
#include "fake_clip_table.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"
#include "team_fixture.h"

namespace {

// Each test follows the same path: place the men that matter, launch or give the ball, call
// contest_loose_ball, then read the team's catcher and the action recorded on him. The teams, the
// ball and the arrival table are globals shared by every test here, so SetUp and TearDown both
// reset them.
class LooseBallFixture : public testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    install_recording_actions();
    renew_ball();
    calls = &record_ball_services();
    ball_intercept_table = BALL_INTERCEPT_TABLE();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        // Every man starts at his far place and onside, so a contest is decided by the players the
        // test itself puts near the ball.
        p.reset_motion(far_place(p), 0.0f);
        p.set_offside(0);
      }
      // These fields carry a contest from one call to the next. A catcher or a sent-runners flag
      // left by an earlier test would change what the first call does.
      team.catcher = nullptr;
      team.intended_receiver = nullptr;
      team.early_runners_sent = 0;
      team.new_contest = 0;
      team.respect_offside = 0;
    }
  }
  void TearDown() override {
    stop_recording_ball_services();
    renew_ball();
    ball_intercept_table = BALL_INTERCEPT_TABLE();
    for (TEAM& team : teams) team.controller_count = 0;
    for (uint8_t& h : teams[0].slot_human) h = 0;
    tear_down_match_teams();
    clear_squad_slots();
  }
  // Marking the table stale has to accompany a new flight. A table that is not stale keeps its
  // entries on refresh, so it would go on describing the previous flight.
  static void launch(const VECTOR_3D& from, const VECTOR_3D& velocity) {
    ball.place_for_restart(from);
    ball.body.position = from;
    ball.launch_with_velocity(velocity, 0.0f, 0, 100);
    ball_intercept_table.mark_stale();
  }
  // The place where the ball falls through entry 0's catch height, not where it meets the ground.
  // It is returned by value, so it stays good after the table ages or is rebuilt.
  static VECTOR_3D landing() {
    ball_intercept_table.refresh();
    return *ball_intercept_table.get_point(0);
  }
  static PLAYER& put(TEAM& team, int32_t slot, const VECTOR_3D& at) {
    PLAYER& p = team.players[slot];
    p.reset_motion(at, 0.0f);
    return p;
  }
  // A man with no action gives -1, so a wrong expectation fails the comparison instead of reading
  // through null.
  static int32_t kind_of(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
  BALL_SERVICE_CALLS* calls = nullptr;
};

using LooseBall = LooseBallFixture;
using ArrivalTable = LooseBallFixture;

// An away high kick toward the home line: up 20 m/s from 30 m out, coming back at 14 m/s.
const VECTOR_3D HIGH_KICK_FROM(30.0f, 1.0f, 0.0f);
// Coming down to 1.2 m takes about 4.07 s, in which the ball travels 57 m back, so entry 0 lies
// near x = -27.
const VECTOR_3D HIGH_KICK_VELOCITY(-14.0f, 20.0f, 0.0f);

}  // namespace

// Three calls in a row: the first makes the high-ball call, the second keeps the running catch and
// renews a lapsed run, and the third chooses afresh once the catch is over. The sent flag stays 1
// throughout, which is how the third call is seen not to send runners again.
TEST_F(LooseBall, AHighKickAtTheTeamSendsTheBestThreeAtOnceAndNotAgain) {
  launch(HIGH_KICK_FROM, HIGH_KICK_VELOCITY);
  const VECTOR_3D p = landing();
  ASSERT_TRUE(ball_intercept_table.is_reachable(0));
  TEAM& home = teams[0];
  // The distances from the landing point are 1 m, 5 m and about 10.3 m, so the order of the three
  // is clear.
  PLAYER& under = put(home, 5, p + VECTOR_3D(-1.0f, 0.0f, 0.0f));
  PLAYER& near = put(home, 6, p + VECTOR_3D(-4.0f, 0.0f, 3.0f));
  PLAYER& farther = put(home, 7, p + VECTOR_3D(-9.0f, 0.0f, -5.0f));
  // Nearer still, but offside: the high-ball call leaves him out.
  put(home, 2, p + VECTOR_3D(-0.3f, 0.0f, 0.0f)).set_offside(1);
  home.contest_loose_ball();

  EXPECT_EQ(home.catcher, &under);
  EXPECT_EQ(kind_of(under), REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(under.current_action->priority, 375);
  const PLAYER* runners[2] = {&near, &farther};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(home.support_runners[k], runners[k]);
    ASSERT_EQ(kind_of(*runners[k]), INTERCEPT_RUN_ACTION_KIND);
    const RECORDED_ACTION& run = recorded(*runners[k]);
    EXPECT_EQ(run.priority, 200);
    // The runners are spread to one side of the catch, the first 2 m and the second 4 m along z,
    // so they do not all head for the catcher's spot.
    EXPECT_EQ(run.target, p + VECTOR_3D(0.0f, 0.0f, 2.0f * static_cast<float>(k + 1)));
    EXPECT_EQ(run.speed, runners[k]->speed_class[3]);
    EXPECT_EQ(run.flag, 0);
  }
  EXPECT_EQ(home.early_runners_sent, 1);

  // While his catch runs he stays the catcher; a runner whose run ended more than 5 m off is sent
  // again.
  for (PLAYER* who : {&under, &near}) who->close_action_window();
  // He has not moved since he was placed: 10.3 m from the landing and 12.7 m from his own target,
  // so he is beyond 5 m by either measure.
  farther.current_action->set_done();
  farther.drop_finished_action();
  ASSERT_EQ(kind_of(farther), STAND_ACTION_KIND);
  home.contest_loose_ball();
  EXPECT_EQ(home.catcher, &under);
  EXPECT_EQ(kind_of(farther), INTERCEPT_RUN_ACTION_KIND);

  // Once his catch is over a new catcher comes from the table, without a second high-ball call.
  under.current_action->set_done();
  under.drop_finished_action();
  home.contest_loose_ball();
  ASSERT_NE(home.catcher, nullptr);
  // The plain catch kind marks a choice made from the table; the high-ball call gives the reaching
  // catch. Only a catcher's existence is checked here, not which man he is.
  EXPECT_EQ(kind_of(*home.catcher), CATCH_ACTION_KIND);
  EXPECT_EQ(home.support_runners[0], nullptr);
  EXPECT_EQ(home.early_runners_sent, 1);
}

TEST_F(LooseBall, TheKickersOwnSideGetsNoHighBallCallOnlyItsCatcher) {
  launch(HIGH_KICK_FROM, HIGH_KICK_VELOCITY);
  const VECTOR_3D p = landing();
  // The away side plays toward -x: the ball is going its way.
  TEAM& away = teams[1];
  // Both men are close enough to be called if the team took this for a high ball at itself. Only
  // the nearer is used, and with the plain catch.
  PLAYER& chaser = put(away, 11, p + VECTOR_3D(6.0f, 0.0f, 0.0f));
  put(away, 12, p + VECTOR_3D(8.0f, 0.0f, 1.0f));
  away.contest_loose_ball();
  EXPECT_EQ(away.catcher, &chaser);
  EXPECT_EQ(kind_of(chaser), CATCH_ACTION_KIND);
  EXPECT_EQ(away.early_runners_sent, 0);
  EXPECT_EQ(away.support_runners[0], nullptr);
}

TEST_F(LooseBall, ABallGoingStraightAcrossCountsAsComingAtSideZeroOnly) {
  // The x velocity is exactly zero, so the ball heads for neither end. The z speed of 3 m/s brings
  // it down near z = 2, well inside the field.
  launch(VECTOR_3D(0.0f, 1.0f, -10.0f), VECTOR_3D(0.0f, 20.0f, 3.0f));
  const VECTOR_3D p = landing();
  put(teams[0], 5, p);
  put(teams[1], 5, p + VECTOR_3D(0.5f, 0.0f, 0.0f));
  teams[0].contest_loose_ball();
  teams[1].contest_loose_ball();
  // Each side has a man at the landing, so both find a catcher, and the kind of catch alone shows
  // which side treated it as a high ball.
  EXPECT_EQ(kind_of(teams[0].players[5]), REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(kind_of(teams[1].players[5]), CATCH_ACTION_KIND);
}

TEST_F(LooseBall, TheIntendedReceiverIsSentWhateverItTakes) {
  launch(VECTOR_3D(0.0f, 1.2f, 0.0f), VECTOR_3D(-3.0f, 2.0f, 6.0f));
  const VECTOR_3D p = landing();
  TEAM& home = teams[0];
  put(home, 3, p);
  // The ball is down to entry 0's height after about 0.41 s and he is some 36 m away, so he cannot
  // get there. A team-mate stands on the very spot, and the intended receiver is still chosen.
  PLAYER& aimed_at = put(home, 12, VECTOR_3D(-30.0f, 0.0f, -20.0f));
  home.set_intended_receiver(&aimed_at);
  home.contest_loose_ball();
  EXPECT_EQ(home.catcher, &aimed_at);
  EXPECT_EQ(kind_of(aimed_at), CATCH_ACTION_KIND);
  // The request is used up by the contest that honours it, so a later choice is not bound to the
  // same man.
  EXPECT_EQ(home.intended_receiver, nullptr);
}

TEST_F(LooseBall, TheCatcherNeedsTheLeastAccelerationOverEveryUsableEntry) {
  // A low ball across: the catches' heights come at different moments and places.
  launch(VECTOR_3D(0.0f, 2.0f, 0.0f), VECTOR_3D(-6.0f, 4.0f, 0.0f));
  ball_intercept_table.refresh();
  int32_t last = -1;
  for (int32_t j = 0; j < ARRIVAL_ENTRIES; ++j) {
    if (ball_intercept_table.is_reachable(j)) last = j;
  }
  // Without a usable entry, last would still be -1 and no valid index for get_point below.
  ASSERT_GE(last, 0);
  // One man where a late entry comes down, another a little off where entry 0 does.
  TEAM& home = teams[0];
  // He is already standing where his entry comes down and needs no acceleration. The other man has
  // 1.5 m to make up in about 0.98 s, so a choice that looked at entry 0 alone would wrongly take
  // him.
  PLAYER& right_there = put(home, 10, *ball_intercept_table.get_point(last));
  put(home, 11, *ball_intercept_table.get_point(0) + VECTOR_3D(0.0f, 0.0f, 1.5f));
  home.contest_loose_ball();
  EXPECT_EQ(home.catcher, &right_there);
  EXPECT_EQ(recorded(right_there).priority, 375);
}

TEST_F(LooseBall, ATimeOfNothingReachesNobody) {
  launch(VECTOR_3D(0.0f, 1.0f, 0.0f), VECTOR_3D(-5.0f, 6.0f, 0.0f));
  BALL_INTERCEPT_TABLE& table = ball_intercept_table;
  // The refresh comes before the hand edits, because a table still marked stale would be rebuilt
  // at the next refresh and lose them.
  table.refresh();
  // Entry 0 is due this very moment; nothing else is left.
  for (uint8_t& r : table.reachable) r = 0;
  table.reachable[0] = 1;
  table.count = 1;
  // Time left is the entry's time less the elapsed time, so making the two equal leaves exactly
  // zero.
  table.elapsed = table.times[0];
  ASSERT_EQ(table.time_to(0), 0.0f);
  TEAM& home = teams[0];
  put(home, 4, *table.get_point(0));
  put(home, 5, *table.get_point(0) + VECTOR_3D(2.0f, 0.0f, 0.0f));
  home.contest_loose_ball();
  // Even the man standing on the point is not chosen: having no distance to cover does not make up
  // for having no time.
  EXPECT_EQ(home.catcher, nullptr);
  EXPECT_EQ(kind_of(home.players[4]), STAND_ACTION_KIND);
}

TEST_F(LooseBall, WithNothingInTheAirTheNearestComputerPlayerGoesToWhereItLands) {
  struct CASE {
    const char* what;
    VECTOR_3D ball_at;
    bool human_nearest;
    int32_t want;
  };
  // The men stand 2 m (slot 6) and 5 m (slot 7) from the ball. Marking slot 6 as a person's moves
  // the choice to slot 7, and x = 75 lies past the dead-ball line at 72.5.
  const CASE cases[] = {
      {"a ball at rest in the field", {10.0f, 0.11f, 5.0f}, false, 6},
      {"the nearest is a person's", {10.0f, 0.11f, 5.0f}, true, 7},
      {"a dead ball draws nobody", {75.0f, 0.11f, 5.0f}, false, -1},
  };
  for (const CASE& c : cases) {
    // Each case starts from a fresh set-up, or the catcher chosen in the one before would carry
    // over.
    SetUp();
    ball.place_for_restart(c.ball_at);
    ball.body.position = c.ball_at;
    ball_intercept_table.mark_stale();
    TEAM& home = teams[0];
    put(home, 6, c.ball_at + VECTOR_3D(-2.0f, 0.0f, 0.0f));
    put(home, 7, c.ball_at + VECTOR_3D(-5.0f, 0.0f, 0.0f));
    home.slot_human[6] = c.human_nearest ? 1 : 0;
    home.contest_loose_ball();
    home.slot_human[6] = 0;
    EXPECT_EQ(home.catcher != nullptr ? home.catcher->slot : -1, c.want) << c.what;
    if (c.want >= 0) {
      const RECORDED_ACTION& receive = recorded(home.players[c.want]);
      EXPECT_EQ(receive.kind, RECEIVE_PASS_ACTION_KIND) << c.what;
      EXPECT_EQ(receive.priority, 375) << c.what;
      EXPECT_EQ(receive.flag, 1) << c.what;
    }
  }
}

TEST_F(LooseBall, OffsidePlayersStayOutWhenTheContestsRollSaysSo) {
  // The first draw of a contest decides: r * 100 / 32767 below 71 lets offside players go.
  const auto seed_drawing = [](bool wanted_respect) {
    // The search wants draws on either side of the limit: integer division gives 70 for r from
    // 22937 to 23264 and 71 from 23265. Seed 0 is not tried, so returning 0 can mean that none was
    // found.
    for (uint32_t seed = 1; seed < 200000; ++seed) {
      random_seed(seed);
      const int32_t r = random_int();
      if (r * 100 / RANDOM_MAX == (wanted_respect ? 71 : 70)) return seed;
    }
    return 0u;
  };
  for (bool respect : {false, true}) {
    SetUp();
    const uint32_t seed = seed_drawing(respect);
    ASSERT_NE(seed, 0u);
    launch(VECTOR_3D(0.0f, 1.2f, 0.0f), VECTOR_3D(-3.0f, 2.0f, 6.0f));
    const VECTOR_3D p = landing();
    TEAM& home = teams[0];
    PLAYER& offside = put(home, 3, p);
    offside.set_offside(1);
    PLAYER& onside = put(home, 4, p + VECTOR_3D(-3.0f, 0.0f, 0.0f));
    // The roll is made only for a new contest; otherwise the attitude already stored would stand.
    // The contest clears the flag once it has rolled.
    home.new_contest = 1;
    // Seeding comes last before the call, so that nothing in the preparation can use up the draw
    // meant for the contest.
    random_seed(seed);
    home.contest_loose_ball();
    EXPECT_EQ(home.respect_offside, respect ? 1 : 0);
    EXPECT_EQ(home.new_contest, 0);
    EXPECT_EQ(home.catcher, respect ? &onside : &offside) << "respect " << respect;
  }
}

TEST_F(LooseBall, ACarrierEndsTheContestAndArmsTheNextOne) {
  TEAM& home = teams[0];
  // The contest is set up by hand as if under way. The closing work is done only while this flag
  // is set, which is why the second call below changes nothing.
  home.contest_active = 1;
  home.catcher = &home.players[3];
  home.support_runners[0] = &home.players[4];
  home.early_runners_sent = 1;
  home.wins_race_to_ball_flag = 1;
  home.scrum_half_kept_out = 1;
  // The carrier is from the other team, showing that a carrier on either side ends the home
  // contest.
  ball.give_to_player(teams[1].players[9], 0.0f);
  home.contest_loose_ball();
  EXPECT_EQ(home.catcher, nullptr);
  EXPECT_EQ(home.support_runners[0], nullptr);
  EXPECT_EQ(home.early_runners_sent, 0);
  EXPECT_FALSE(home.wins_race_to_ball());
  EXPECT_EQ(home.scrum_half_kept_out, 0);
  EXPECT_EQ(home.new_contest, 1);
  EXPECT_EQ(home.contest_active, 0);
  // Nothing more while the ball stays carried.
  home.new_contest = 0;
  home.contest_loose_ball();
  EXPECT_EQ(home.new_contest, 0);
}

TEST_F(LooseBall, ASteeringCatcherWinsTheRaceUnlessTheOthersArriveFirst) {
  launch(VECTOR_3D(0.0f, 1.2f, 0.0f), VECTOR_3D(-3.0f, 2.0f, 6.0f));
  TEAM& home = teams[0];
  PLAYER& mine = home.players[3];
  PLAYER& theirs = teams[1].players[3];
  struct CASE {
    bool steering;
    PLAYER* other;
    float other_time;
    bool wins;
  };
  // The steering catcher arrives at 2.0 s. He wins against nobody and against 2.5 s, and loses to
  // 1.5 s; a catcher who is not steered does not win even with no rival.
  const CASE cases[] = {{true, nullptr, 0.0f, true}, {true, &theirs, 2.5f, true}, {true, &theirs, 1.5f, false},
                        {false, nullptr, 0.0f, false}};
  for (const CASE& c : cases) {
    mine.force_action(RECORDED_ACTION(&mine, 375, CATCH_ACTION_KIND));
    // A catch that accepts no other action counts as still running, so the contest keeps this
    // catcher and only the race is decided anew.
    mine.accepts_actions = 0;
    mine.arrival_time = 2.0f;
    mine.flags = c.steering ? (mine.flags | PERSON_STEERED) : (mine.flags & ~PERSON_STEERED);
    theirs.arrival_time = c.other_time;
    home.catcher = &mine;
    teams[1].catcher = c.other;
    home.contest_loose_ball();
    EXPECT_EQ(home.catcher, &mine);
    EXPECT_EQ(home.wins_race_to_ball(), c.wins) << c.steering << " " << c.other_time;
  }
  teams[1].catcher = nullptr;
}

TEST_F(ArrivalTable, ACarriedBallHasNothingToCatch) {
  ball.give_to_player(teams[0].players[9], 0.0f);
  ball_intercept_table.mark_stale();
  EXPECT_FALSE(ball_intercept_table.refresh());
  // Zero is also the answer for an entry with nothing to catch, so a time of zero must not be
  // taken for a catch that is due.
  for (int32_t i = 0; i < ARRIVAL_ENTRIES; ++i) EXPECT_EQ(ball_intercept_table.time_to(i), 0.0f);
}

TEST_F(ArrivalTable, EntriesComeDueWhereTheBallFallsThroughTheirHeightsAndAgeOut) {
  launch(VECTOR_3D(-20.0f, 1.0f, 0.0f), VECTOR_3D(12.0f, 15.0f, 0.0f));
  BALL_INTERCEPT_TABLE& table = ball_intercept_table;
  ASSERT_TRUE(table.refresh());
  ASSERT_TRUE(table.is_reachable(0));
  const float t0 = table.time_to(0);
  // Coming down through 1.2 m on the parabola: 1 + 15 t - 4.905 t^2 = 1.2.
  const float g = -ball.body.acceleration.y * 0.5f;
  // With g as half the gravity, the larger root is wanted: about 3.05 s, on the way down. The
  // smaller, about 0.01 s, is the ball rising through the same height.
  EXPECT_NEAR(t0, (15.0f + std::sqrt(225.0f - 4.0f * g * 0.2f)) / (2.0f * g), 1e-3f);
  EXPECT_NEAR(table.get_point(0)->x, -20.0f + 12.0f * t0, 1e-2f);
  EXPECT_NEAR(table.get_point(0)->y, fake_catch_height(0), 1e-2f);
  const int32_t count = table.count;
  // Half a second on: the same entries, half a second sooner; nothing rebuilt.
  for (int i = 0; i < 25; ++i) table.age();
  // Ageing does not make the table stale, so this refresh reports a catchable ball without
  // computing the flight again.
  EXPECT_TRUE(table.refresh());
  EXPECT_NEAR(table.time_to(0), t0 - 0.5f, 1e-4f);
  EXPECT_EQ(table.count, count);
  // Past its moment an entry is dropped and the count falls.
  while (table.time_to(0) >= 0.0f) table.age();
  EXPECT_FALSE(table.is_reachable(0));
  EXPECT_LT(table.count, count);
}

TEST_F(ArrivalTable, TooSoonOrOffThePitchIsNotUsable) {
  // A ball dropping from 1.25 m: through 1.2 m almost at once, never through the higher catches.
  launch(VECTOR_3D(0.0f, 1.25f, 0.0f), VECTOR_3D(0.0f, 0.0f, 1.0f));
  ball_intercept_table.refresh();
  // Falling 5 cm takes about 0.10 s.
  EXPECT_LT(ball_intercept_table.times[0], 0.3f);
  EXPECT_FALSE(ball_intercept_table.is_reachable(0));
  // Kicked to come down 10 cm into touch.
  launch(VECTOR_3D(0.0f, 1.2f, 30.0f), VECTOR_3D(0.0f, 10.0f, 0.0f));
  ball_intercept_table.refresh();
  // The first kick goes straight up only to measure the time, about 2.04 s. Sideways speed does
  // not alter it, so 4.6 / t carries the second kick from z = 30 to 34.6, just past the touchline
  // at 34.5.
  const float t = ball_intercept_table.times[0];
  launch(VECTOR_3D(0.0f, 1.2f, 30.0f), VECTOR_3D(0.0f, 10.0f, 4.6f / t));
  ball_intercept_table.refresh();
  EXPECT_GT(ball_intercept_table.get_point(0)->z, 34.5f);
  EXPECT_FALSE(ball_intercept_table.is_reachable(0));
}
