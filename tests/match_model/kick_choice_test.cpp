// The open-play kick choice: the rating gate, the kicks to touch from inside and outside the own
// 22, the drop goal, the short kick through, the chip, the kick over the defence, the computer's
// choice by zone, and a person's kick with its defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "open_play_fixture.h"
#include "recording_actions.h"

namespace {

constexpr float HALF_PI = FIXTURE_HALF_PI;
// With this average the gates come to whole ratings: 64 for a kick to touch, and 77 for a
// computer's drop goal, so that 76 just misses.
constexpr float AVERAGE = 70.0f;

class KickChoice : public OPEN_PLAY_FIXTURE {
 protected:
  // Tests that walk a table call this again for each case, with no TearDown between, so it has to
  // rebuild the kick state and the players' attributes from any state a kick leaves behind. Equal
  // attributes and averages keep the distances and rating gates below the same for whoever kicks.
  void SetUp() override {
    OPEN_PLAY_FIXTURE::SetUp();
    kick_state = KICK_STATE();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        p.attributes.kicking = 1.0f;
        p.attributes.awareness = 0.5f;
      }
      team.average_rating = AVERAGE;
    }
  }
  void TearDown() override {
    kick_state = KICK_STATE();
    OPEN_PLAY_FIXTURE::TearDown();
  }
  // The home slot-10 kicker with the ball, steady and rated R, in the zone.
  PLAYER& kicker(const VECTOR_3D& at, float heading, int32_t zone, int32_t rating = 100,
                 const VECTOR_3D& velocity = ZERO_VECTOR) {
    // The velocity is given after reset_motion, so that the reset cannot undo it, and the lists of
    // both teams are sorted once he stands in his new place.
    PLAYER& p = teams[0].players[10];
    p.reset_motion(at, heading);
    p.kinematics.set_velocity(velocity);
    ball.give_to_player(p, 0.0f);
    p.composure = 100;
    p.kick_decision_rating = rating;
    teams[0].back_line.tactic_zone = zone;
    for (TEAM& team : teams) team.resort_all_lists();
    return p;
  }
  // Places one opponent facing -x, against the home side's direction of play, and sorts the lists
  // again because his distance to the others has changed.
  static void opponent_at(int32_t slot, const VECTOR_3D& at) {
    teams[1].players[slot].reset_motion(at, -HALF_PI);
    for (TEAM& team : teams) team.resort_all_lists();
  }
  static void expect_near(const VECTOR_3D& got, const VECTOR_3D& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
  }
};

}  // namespace

// The gate includes its limit: 64 kicks and 63 does not, and a refused kick leaves the player in
// his stand.
TEST_F(KickChoice, TheRatingGateTakesTheTruncatedShareOfTheTeamsAverage) {
  // trunc(70 + 70 (0.92 - 1)) = 64.
  struct CASE {
    int32_t rating;
    bool kicks;
  };
  for (const CASE c : {CASE{64, true}, CASE{63, false}}) {
    SetUp();
    PLAYER& p = kicker(VECTOR_3D(-10, 0, 20), 1.3f, 3, c.rating);
    EXPECT_EQ(p.try_touch_kick(500), c.kicks) << c.rating;
    EXPECT_EQ(kind_of(p), c.kicks ? PUNT_ACTION_KIND : STAND_ACTION_KIND) << c.rating;
  }
  // Mood bit 3 skips the gate.
  SetUp();
  teams[0].mood_flags = 1u << 3;
  EXPECT_TRUE(kicker(VECTOR_3D(-10, 0, 20), 1.3f, 3, 0).try_touch_kick(500));
}

TEST_F(KickChoice, ToTouchBeyondItFromTheOwn22AndInsideItFromFurtherOutEachWithItsGain) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    float heading;
    int32_t zone;
    uint32_t mood;
    bool kicks;
    // A place on the pitch, whereas the recorded target is an offset from the kicker; the check
    // below adds his own z. It is 0 where no kick is expected.
    float landing_z;
  };
  // A reach of 46.5 m standing.
  const CASE cases[] = {
      {"own 22: beyond touch, 43 m along", {-35, 0, 20}, 1.19f, 0, 0, true, 37.3f},
      {"own 22: a 10.5 m gain is short, and the other touch line is not tried", {-35, 0, -8}, 0.23f, 1, 0, false, 0},
      {"and with mood bit 3 it will do", {-35, 0, -8}, 0.23f, 1, 1u << 3, true, 37.3f},
      {"outside it: inside touch, 45 m along", {-10, 0, 20}, 1.3f, 3, 0, true, 31.7f},
      {"outside it: a 20.6 m gain is short", {-10, 0, -10}, 0.46f, 4, 0, false, 0},
      {"the opponents' half, the middle: any gain", {10, 0, -10}, 0.46f, 7, 0, true, 31.7f},
      {"their 25 on the wing: no touch kick", {30, 0, 20}, 1.3f, 9, 0, false, 0},
  };
  for (const CASE& c : cases) {
    SetUp();
    teams[0].mood_flags = c.mood;
    PLAYER& p = kicker(c.at, c.heading, c.zone);
    EXPECT_EQ(p.try_touch_kick(500), c.kicks) << c.what;
    if (!c.kicks) {
      EXPECT_EQ(kind_of(p), STAND_ACTION_KIND) << c.what;
      continue;
    }
    ASSERT_EQ(kind_of(p), PUNT_ACTION_KIND) << c.what;
    EXPECT_EQ(recorded(p).priority, 500) << c.what;
    EXPECT_NEAR(c.at.z + recorded(p).target.z, c.landing_z, 1e-3f) << c.what;
  }
}

TEST_F(KickChoice, ADropGoalNeedsRoomAndRangeUnlessTheMoodSaysOtherwise) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    uint32_t mood;
    int32_t rating;
    bool human;
    bool opponent_close;
    bool kicks;
  };
  // Mood bit 1 lifts both the need for room and the rating, as its row has a rating of 0. Mood bit
  // 0 is set together with bit 1 in the next row and wins.
  const CASE cases[] = {
      {"30 m out, in front", {30, 0, 0}, 0, 100, false, false, true},
      {"an opponent within 3 m", {30, 0, 0}, 0, 100, false, true, false},
      {"inside 8 m of the line", {43, 0, 0}, 0, 100, false, false, false},
      {"inside 8 m with mood bit 1", {43, 0, 0}, 1u << 1, 0, false, false, true},
      {"never with mood bit 0", {30, 0, 0}, (1u << 0) | (1u << 1), 100, false, false, false},
      {"a computer rated below trunc(1.1 A)", {30, 0, 0}, 0, 76, false, false, false},
      {"a person is not rated", {30, 0, 0}, 0, 0, true, false, true},
  };
  for (const CASE& c : cases) {
    SetUp();
    teams[0].mood_flags = c.mood;
    teams[0].slot_human[10] = c.human ? 1 : 0;
    PLAYER& p = kicker(c.at, HALF_PI, 7, c.rating);
    // The offset of (1, 0, 1) puts him about 1.4 m away, well within the 3 m.
    if (c.opponent_close) opponent_at(3, c.at + VECTOR_3D(1, 0, 1));
    EXPECT_EQ(p.try_drop_goal(), c.kicks) << c.what;
    if (!c.kicks) continue;
    ASSERT_EQ(kind_of(p), DROP_KICK_ACTION_KIND) << c.what;
    EXPECT_EQ(recorded(p).priority, 510) << c.what;
    // On the line through the posts to the dead-ball line.
    expect_near(recorded(p).target, VECTOR_3D(72.5f - c.at.x, 0, 0), c.what);
  }
}

TEST_F(KickChoice, AShortKickThroughNeedsAManInFrontAndAClearRoadAndLanding) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    float heading;
    std::vector<VECTOR_3D> opponents;
    bool human;
    bool kicks;
  };
  // The kick lands 11 m straight ahead, so {11, 0, 2.8} stands beside the landing and {5, 0, 2}
  // beside the road to it. The man at {1, 0, 1} is the one who makes the kick worth trying;
  // without him it is refused.
  const CASE cases[] = {
      {"one man level, nobody beyond", {0, 0, 0}, HALF_PI, {{1, 0, 1}}, false, true},
      {"a person's", {0, 0, 0}, HALF_PI, {{1, 0, 1}}, true, true},
      {"nobody in front", {0, 0, 0}, HALF_PI, {}, false, false},
      {"someone on the way", {0, 0, 0}, HALF_PI, {{1, 0, 1}, {5, 0, 2}}, false, false},
      {"someone where it lands", {0, 0, 0}, HALF_PI, {{1, 0, 1}, {11, 0, 2.8f}}, false, false},
      {"turned 40 degrees", {0, 0, 0}, HALF_PI - 0.7f, {{1, 0, 1}}, false, false},
      {"too near the touch line", {0, 0, 30}, HALF_PI, {{1, 0, 31}}, false, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    teams[0].slot_human[10] = c.human ? 1 : 0;
    PLAYER& p = kicker(c.at, c.heading, 6);
    int32_t k = 0;
    for (const VECTOR_3D& o : c.opponents) opponent_at(k++, o);
    EXPECT_EQ(p.try_short_kick_through(), c.kicks) << c.what;
    if (!c.kicks) continue;
    ASSERT_EQ(kind_of(p), GRUBBER_KICK_ACTION_KIND) << c.what;
    // A person's kick goes in at priority 1000 and a computer's at 500, though both pass the same
    // tests of room.
    EXPECT_EQ(recorded(p).priority, c.human ? 1000 : 500) << c.what;
    expect_near(recorded(p).target, VECTOR_3D(11, 0, 0), c.what);
  }
}

TEST_F(KickChoice, TheChipAndTheKickOverTheDefenceGoOverOpponentsAhead) {
  // The chip needs him running; the kick over lands 6 m beyond their deepest man.
  PLAYER& p = kicker(VECTOR_3D(0, 0, 0), HALF_PI, 4, 100, VECTOR_3D(5, 0, 0));
  EXPECT_FALSE(p.try_chip_kick()) << "nobody to chip over";
  EXPECT_FALSE(p.try_kick_over_defence());
  opponent_at(2, VECTOR_3D(5, 0, 1));
  EXPECT_TRUE(p.try_chip_kick());
  ASSERT_EQ(kind_of(p), UP_AND_UNDER_ACTION_KIND);
  EXPECT_EQ(recorded(p).priority, 500);
  expect_near(recorded(p).target, VECTOR_3D(32.5f, 0, 0), "the chip's full reach");

  // A fresh pitch with the kicker standing still. The chip is refused for want of speed although a
  // man is in front, while the kick over the defence does not ask for speed.
  SetUp();
  PLAYER& q = kicker(VECTOR_3D(0, 0, 0), HALF_PI, 4, 100);
  opponent_at(2, VECTOR_3D(5, 0, 1));
  EXPECT_FALSE(q.try_chip_kick()) << "standing";
  // The other opponents form a line at x = 20, 4 m apart from z = -28 to 28. Slot 14 is then moved
  // back to x = 30 and becomes the deepest, so the ball is sent to 30 + 6 = 36. That last
  // opponent_at also sorts the lists after the moves made in this loop.
  for (PLAYER& o : teams[1].players) {
    if (o.slot != 2) o.reset_motion(VECTOR_3D(20, 0, -28.0f + 4.0f * static_cast<float>(o.slot)), -HALF_PI);
  }
  opponent_at(14, VECTOR_3D(30, 0, 0));
  EXPECT_TRUE(q.try_kick_over_defence());
  ASSERT_EQ(kind_of(q), PUNT_ACTION_KIND);
  expect_near(recorded(q).target, VECTOR_3D(36, 0, 0), "6 m beyond the deepest");
}

TEST_F(KickChoice, TheComputerKicksOnlyCloselyMarkedSteadyFacingOnAndInKeepingWithItsMood) {
  struct CASE {
    const char* what;
    VECTOR_3D opponent;  // from the kicker
    uint32_t mood;
    float heading;
    bool engaged;
    bool kicks;
  };
  // The limit is on the squared distance and includes it: 8² + 4² = 80 kicks, 8² + 4.1² = 80.81
  // does not. The last three rows put the opponent 5 m away, so that marking cannot be what stops
  // the kick.
  const CASE cases[] = {
      {"an opponent at a squared 80 m", {8, 0, 4}, 0, HALF_PI, false, true},
      {"a little further", {8, 0, 4.1f}, 0, HALF_PI, false, false},
      {"mood bit 2", {5, 0, 0}, 1u << 2, HALF_PI, false, false},
      {"facing his own line", {5, 0, 0}, 0, -HALF_PI, false, false},
      {"a tackler already on him", {5, 0, 0}, 0, HALF_PI, true, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    // Zone 10 tries the drop goal first; from 20 m out it is on.
    teams[0].mood_flags = c.mood;
    PLAYER& p = kicker(VECTOR_3D(30, 0, 0), c.heading, 10);
    opponent_at(5, VECTOR_3D(30, 0, 0) + c.opponent);
    // The tackler is another man than the marker in slot 5; being engaged is enough by itself to
    // stop the kick.
    if (c.engaged) teams[1].chaser_selection.engaged_tackler = &teams[1].players[6];
    p.decide_kick();
    EXPECT_EQ(kind_of(p), c.kicks ? DROP_KICK_ACTION_KIND : STAND_ACTION_KIND) << c.what;
  }
}

TEST_F(KickChoice, APersonsKickGoesInAtOnceAndFallsBackOnTheDefaultKicks) {
  teams[0].slot_human[10] = 1;
  // Facing his own line: the long default, 30 m along his heading, whatever the zone.
  PLAYER& p = kicker(VECTOR_3D(0, 0, 0), -2.0f, 7);
  ACTION_STORAGE busy;
  // A busy order of 900 would keep out a kick of 500, but a person's request goes in at 1000 and
  // replaces it.
  p.push_action(*new (&busy) RECORDED_ACTION(&p, 900, RUN_TO_ACTION_KIND));
  EXPECT_TRUE(p.request_kick());
  ASSERT_EQ(kind_of(p), PUNT_ACTION_KIND);
  EXPECT_EQ(recorded(p).priority, 1000);
  // A heading h points along (sin h, cos h), so -2.0 sends the ball to about (-27.3, 0, -12.5),
  // back toward his own line.
  const VECTOR_3D want(30.0f * std::sin(-2.0f), 0, 30.0f * std::cos(-2.0f));
  expect_near(recorded(p).target, want, "long default");
  expect_near(kick_state.aim, want, "kept as the kick's aim");
  EXPECT_EQ(kick_state.reference_heading, -2.0f);
  EXPECT_FLOAT_EQ(kick_state.max_distance, 47.0f) << "the full reach, nothing taken off";

  // In zone 7 with nothing on (facing the touch line he stands by): the short default, 9 m on.
  SetUp();
  teams[0].slot_human[10] = 1;
  // From z = 33 the 9 m default ends at z = 42, over the touch line. The default follows his
  // heading without the room tests that the chosen kicks must pass.
  PLAYER& q = kicker(VECTOR_3D(10, 0, 33), 0.0f, 7, 0);
  EXPECT_TRUE(q.request_kick());
  ASSERT_EQ(kind_of(q), GRUBBER_KICK_ACTION_KIND);
  expect_near(recorded(q).target, VECTOR_3D(0, 0, 9), "short default");

  // Not taking orders, nothing goes in.
  SetUp();
  teams[0].slot_human[10] = 1;
  PLAYER& r = kicker(VECTOR_3D(0, 0, 0), -2.0f, 7);
  r.close_action_window();
  EXPECT_FALSE(r.request_kick());
  EXPECT_EQ(kind_of(r), STAND_ACTION_KIND);
}

// The drop goal is offered at 510 and the run already under way has 600, so the run stays. The
// true result tells that a kick was chosen, not that the player is now kicking.
TEST_F(KickChoice, TheComputersKickIsOfferedAndLosesToABusierOrder) {
  PLAYER& p = kicker(VECTOR_3D(30, 0, 0), HALF_PI, 10);
  ACTION_STORAGE busy;
  p.push_action(*new (&busy) RECORDED_ACTION(&p, 600, RUN_TO_ACTION_KIND));
  EXPECT_TRUE(p.try_drop_goal()) << "the kick was made, whether or not he took it";
  EXPECT_EQ(kind_of(p), RUN_TO_ACTION_KIND);
}
