// The contest's push model: the join intervals and their renewal, the joiner's impulse, the ruck's
// drive bonus, the posts, equal packs and the pull back over the ball.
#include <gtest/gtest.h>

#include <cmath>

#include "match_fixture.h"
#include "match_flow/contest_state.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_model/ball.h"
#include "match_model/squad.h"

namespace {

constexpr float HALF_PI = 1.5707964f;

// A contest phase that always takes another binder and never has the ball ready.
struct JOINING_PHASE : CONTEST_PHASE {
  using CONTEST_PHASE::CONTEST_PHASE;
  // Staying on itself keeps an update from moving the match to another phase.
  MATCH_PHASE* next() override { return this; }
  bool may_join(const TEAM&) override { return true; }
  bool is_decided() override { return false; }
};

class ContestPush : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // The match has to be started before the contest state is filled in, and the clock has to run
    // for the join timers to have a time to count from.
    start();
    match.start_clock();
    contest_state = CONTEST_STATE();
    ruck_state = RUCK_STATE();
    contest_state.team = contest_state.forming_team = &teams[0];
    contest_state.opponent = contest_state.other_team = &teams[1];
  }
  void TearDown() override {
    contest_state = CONTEST_STATE();
    MatchTest::TearDown();
  }
  // Three of each pack bound round the mark in the ruck's shape, the push body started there.
  void bind_threes(const VECTOR_3D& mark) {
    for (TEAM& team : teams) {
      // Side 1 is side 0 turned half round the mark: an offset of (-0.7, 0, 0.3) becomes (0.7, 0,
      // -0.3) and the heading changes sign with it.
      const float s = team.side == 1 ? -1.0f : 1.0f;
      team.set_ruck_group(RUCK_SHAPE);
      for (int32_t k = 0; k < 3; ++k) {
        const VECTOR_3D offset = RUCK_SHAPE[k] * s;
        team.players[k].reset_motion(mark + offset, s * HALF_PI);
        team.contest_group.add_member(team.players[k], offset, RUCK_SLOT_RECORDS[k]);
      }
    }
    // Comes after both packs have their members, so the push starts from a complete contest.
    start_contest_push(mark, HALF_PI);
  }
};

// A strength of 1 gives an interval of 1/3 s and a strength of 0 gives 1/10 s. The intervals must
// be set before the phase is entered, because entering adds them to the match time to make the
// first timers.
TEST_F(ContestPush, JoinIntervalsFollowTheTeamsStrengthAndAreRenewedAtOneAndAHalfTimes) {
  options_.team_strength[0] = 1.0f;
  options_.team_strength[1] = 0.0f;
  set_contest_join_intervals();
  EXPECT_FLOAT_EQ(contest_state.join_interval[0], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(contest_state.join_interval[1], 1.0f / 10.0f);

  JOINING_PHASE phase(PHASE_RUCK_CONTEST);
  // The match is pointed at a phase that lives on this test's stack, so the old pointer must be
  // put back before the test returns. The checks in between use EXPECT, which carries on after a
  // failure and so still reaches the restore.
  MATCH_PHASE* const started = match.current_phase;
  match.current_phase = &phase;
  bind_threes(VECTOR_3D(10.0f, 0.0f, 5.0f));
  phase.enter();
  const float entered = match.get_match_time();
  EXPECT_FLOAT_EQ(contest_state.timers[CONTEST_JOIN_TIMER], entered + 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(contest_state.timers[CONTEST_JOIN_TIMER + 1], entered + 1.0f / 10.0f);
  const int32_t open = teams[0].contest_group.open_places;
  // Past both timers: each computer team opens one more place and waits 1.5 times as long.
  match.half_clock.running_time = entered + 0.5f;
  phase.update();
  // The renewed wait counts from the time of the update, not from the timer that ran out: 1/3 s
  // times 1.5 is 0.5 s, and 1/10 s times 1.5 is 0.15 s.
  EXPECT_FLOAT_EQ(contest_state.timers[CONTEST_JOIN_TIMER], entered + 0.5f + 0.5f);
  EXPECT_FLOAT_EQ(contest_state.timers[CONTEST_JOIN_TIMER + 1], entered + 0.5f + 0.15f);
  EXPECT_EQ(teams[0].contest_group.open_places, open + 1);
  match.current_phase = started;
}

TEST_F(ContestPush, AJoinerPushesTheBodyBySharePlusThirteenWithThePushAndEightAgainstIt) {
  PLAYER& home = teams[0].players[3];
  PLAYER& away = teams[1].players[3];
  ASSERT_EQ(home.side, 0);
  // The weights sit in the squad record behind a pointer, so they are kept here and put back at
  // the end.
  const uint8_t home_weight = home.squad_player->weight_kg;
  const uint8_t away_weight = away.squad_player->weight_kg;
  home.squad_player->weight_kg = 120;
  away.squad_player->weight_kg = 120;
  struct CASE {
    const char* what;
    // Given to both packs, so 300 makes a total of 600. With 0 there is no total to divide by, and
    // the velocity must stay as it was.
    int32_t mass_each;
    PLAYER* joiner;
    float before;
    float after;
  };
  // Share 120 / 600 = 0.2, negated for the side playing toward -x.
  const CASE cases[] = {
      {"from rest", 300, &home, 0.0f, 2.6f},
      {"with the push", 300, &home, 1.0f, 3.6f},
      {"against the push", 300, &away, 1.0f, -0.6f},
      {"with the push toward -x", 300, &away, -1.0f, -3.6f},
      {"nobody bound", 0, &home, 1.0f, 1.0f},
  };
  for (const CASE& c : cases) {
    teams[0].contest_group.weight_sum = c.mass_each;
    teams[1].contest_group.weight_sum = c.mass_each;
    contest_state.push_body.set_velocity(VECTOR_3D(c.before, 0.0f, 0.5f));
    update_push_position(*c.joiner);
    EXPECT_NEAR(contest_state.push_body.velocity.x, c.after, 1e-5f) << c.what;
    // A joiner pushes along the pitch only, so the sideways speed survives him.
    EXPECT_FLOAT_EQ(contest_state.push_body.velocity.z, 0.5f) << c.what;
  }
  home.squad_player->weight_kg = home_weight;
  away.squad_player->weight_kg = away_weight;
}

// Only the men beyond the third count: five bound with 0.2 give 0.2 * 2 * 0.167 = 0.0668, three
// give nothing, and a first argument of 0 gives nothing however many are bound.
TEST_F(ContestPush, TheRuckBonusNeedsMoreThanThreeBoundAndThePostsStopAPackShortOfTheLine) {
  EXPECT_FLOAT_EQ(ruck_drive_bonus(0.2f, 3), 0.0f);
  EXPECT_FLOAT_EQ(ruck_drive_bonus(0.2f, 5), 0.2f * 2.0f * 0.167f);
  EXPECT_FLOAT_EQ(ruck_drive_bonus(0.0f, 7), 0.0f);
  struct CASE {
    const char* what;
    CONTEST_BOX box;
    bool blocked;
  };
  // Each box lists its lower x and z, then its upper x and z, with the goal lines at x = 50 and
  // -50. A box reaching 49.6 is still free and one reaching 49.7 is stopped, but only where its z
  // range meets a post; between the posts or wide of them it passes.
  const CASE cases[] = {
      {"0.4 m short of the line on a post", {47.6f, 2.3f, 49.6f, 3.3f}, false},
      {"0.3 m short of the line on a post", {47.7f, 2.3f, 49.7f, 3.3f}, true},
      {"at the other line on the other post", {-49.7f, -3.0f, -47.7f, -2.0f}, true},
      {"at the line between the posts", {47.7f, -2.0f, 49.7f, 2.0f}, false},
      {"at the line wide of the posts", {47.7f, 3.2f, 49.7f, 4.0f}, false},
  };
  for (const CASE& c : cases) EXPECT_EQ(is_blocked_by_post(c.box), c.blocked) << c.what;
}

TEST_F(ContestPush, EqualPacksLeaveTheBodyToCoastAndAWinningPackThatStopsDrivingStopsIt) {
  struct CASE {
    const char* what;
    float home_drive;
    uint32_t home_outcome;
    bool stopped;
  };
  const CASE cases[] = {
      {"equal nets, both driving", 2.0f, CONTEST_PUSHING, false},
      {"home ahead and driving", 3.0f, CONTEST_PUSHING, false},
      {"home ahead but not driving", 3.0f, 0u, true},
  };
  for (const CASE& c : cases) {
    bind_threes(VECTOR_3D(10.0f, 0.0f, 5.0f));
    for (TEAM& team : teams) {
      CONTEST_GROUP& g = team.contest_group;
      // With everything else cleared and the weights equal, the second attribute alone decides
      // which pack is ahead: 2 against 2 is level, 3 against 2 puts home in front.
      for (float& a : g.attr) a = 0.0f;
      g.attr[1] = 2.0f;
      g.weight_sum = 1;
      g.outcome = CONTEST_PUSHING;
    }
    teams[0].contest_group.attr[1] = c.home_drive;
    teams[0].contest_group.outcome = c.home_outcome;
    if (c.home_outcome == 0) teams[0].contest_group.attr[5] = 0.0f;
    contest_state.push_body.set_velocity(VECTOR_3D(0.5f, 0.0f, 0.0f));
    match.clock.frame_delta = 0.016f;
    step_contest_push();
    if (c.stopped) {
      EXPECT_FLOAT_EQ(contest_state.push_body.velocity.x, 0.0f) << c.what;
    } else {
      // One frame of 0.016 s may take a little off the starting 0.5, so the check asks only that
      // the body has not been stopped.
      EXPECT_GT(contest_state.push_body.velocity.x, 0.49f) << c.what;
    }
  }
}

// The key player starts at 10 - 0.718 = 9.282 and the ball at 7.782, which is 1.5 m apart. Half a
// metre too much is taken off the body, from 10 to 9.5, and the key player comes back with it to
// 8.782.
TEST_F(ContestPush, InTheRuckContestTheBodyIsPulledBackSoNoKeyPlayerIsMoreThanAMetrePastTheBall) {
  MATCH_PHASE* const started = match.current_phase;
  match.current_phase = &ruck_contest_phase;
  bind_threes(VECTOR_3D(10.0f, 0.0f, 5.0f));
  // Home's rearmost man stands 0.718 m behind the mark; the ball 1.5 m behind him.
  const float key_x = teams[0].contest_group.get_key_player_position().x;
  ball.place_for_restart(VECTOR_3D(key_x - 1.5f, 0.15f, 5.0f));
  // Neither pack drives, so the body's movement in this step comes from the pull alone.
  for (TEAM& team : teams) team.contest_group.outcome = 0;
  match.clock.frame_delta = 0.016f;
  step_contest_push();
  EXPECT_NEAR(contest_state.push_body.position.x, 9.5f, 1e-4f);
  EXPECT_NEAR(teams[0].contest_group.get_key_player_position().x - ball.get_position()->x, 1.0f, 1e-4f);
  match.current_phase = started;
}

}  // namespace
