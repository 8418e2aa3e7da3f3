// The player's side of a ball in the air: the catch rule and its knock-on, the lineout jumper's
// catch and pass down, the mark call, the reach tests, and a chaser's intercept time.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_play_fixture.h"
#include "core/random.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "recording_actions.h"

namespace {

// Where each hand bone starts a catch, in the catcher's frame (the clip does not matter).
const VECTOR_3D BALL_HAND(0.0f, 1.0f, 0.5f);
const VECTOR_3D LEFT_HAND(0.25f, 2.0f, 0.5f);
const VECTOR_3D RIGHT_HAND(-0.25f, 2.0f, 0.5f);
constexpr int32_t CATCH_CLIP = 235;

ANIMATION_SEAM hands_seam() {
  ANIMATION_SEAM seam = animation_seam();
  seam.pose_bone_frame_at = [](int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t, int32_t bone, float,
                               int32_t, float) {
    // Bones other than these three come back at the frame's origin, so a catch that asked for the
    // wrong bone would measure its reach from there.
    position = bone == 13 ? LEFT_HAND : bone == 17 ? RIGHT_HAND : bone == 18 ? BALL_HAND : ZERO_VECTOR;
    rotation.set_identity();
  };
  return seam;
}
// Static storage keeps the address handed to install_animation_seam valid after SetUp returns; a
// local there would be gone before the test body ran.
ANIMATION_SEAM installed_hands;

class CatchingFixture : public BALL_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    BALL_PLAY_FIXTURE::SetUp();
    installed_hands = hands_seam();
    install_animation_seam(&installed_hands);
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(team.side == 0 ? -70.0f : 70.0f, 0.0f, 0.0f), 0.0f);
      team.catcher = nullptr;
      team.intended_receiver = nullptr;
      // A count above 0 on the home team eases the catch error, so it starts at 0 and is put back
      // to 0 in TearDown; the easing test ends with it at 1.
      team.controller_count = 0;
    }
  }
  void TearDown() override {
    for (TEAM& team : teams) team.controller_count = 0;
    BALL_PLAY_FIXTURE::TearDown();
  }
  // A loose ball at the point (for t = 0), moving with the velocity.
  static void ball_at(const VECTOR_3D& at, const VECTOR_3D& velocity = ZERO_VECTOR) {
    // The position is written again after the restart placing and before the launch, so the flight
    // begins at exactly this point, height included.
    ball.place_for_restart(at);
    ball.body.position = at;
    ball.launch_with_velocity(velocity, 0.0f, 0, 100);
  }
  static PLAYER& put(TEAM& team, int32_t slot, const VECTOR_3D& at, float heading = 0.0f) {
    PLAYER& p = team.players[slot];
    p.reset_motion(at, heading);
    return p;
  }
};

using Catching = CatchingFixture;
using Intercept = CatchingFixture;

}  // namespace

// A ball is held only if it is less than 0.5 m from the hand for an open catch, or 0.3 m for a
// lineout one; equality misses. With both error attributes at 0 no roll can spoil a catch, so a
// false result comes from the distance alone.
TEST_F(Catching, TheHandsMustBeStrictlyCloserThanTheReachOfTheCatch) {
  struct CASE {
    const char* what;
    VECTOR_3D ball;
    bool lineout, tap, held;
  };
  // The catcher stands at the origin facing +z.
  const CASE cases[] = {
      {"exactly 0.5 m from the hands", BALL_HAND + VECTOR_3D(0.0f, 0.0f, 0.5f), false, false, false},
      {"just inside 0.5 m", BALL_HAND + VECTOR_3D(0.0f, 0.0f, 0.49f), false, false, true},
      {"exactly 0.3 m from the right hand", RIGHT_HAND + VECTOR_3D(0.0f, 0.0f, 0.3f), true, false, false},
      {"just inside 0.3 m of the right hand", RIGHT_HAND + VECTOR_3D(0.0f, 0.0f, 0.29f), true, false, true},
      {"a tap is taken with the left hand", RIGHT_HAND + VECTOR_3D(0.0f, 0.0f, 0.29f), true, true, false},
      {"at the left hand for a tap", LEFT_HAND, true, true, true},
  };
  PLAYER& catcher = put(teams[0], 4, ZERO_VECTOR);
  catcher.attributes.catch_error = 0.0f;
  catcher.attributes.pass_error_spread = 0.0f;
  for (const CASE& c : cases) {
    ball_at(c.ball);
    const bool held = c.lineout ? catcher.resolve_lineout_catch(0.0f, CATCH_CLIP, c.tap)
                                : catcher.resolve_catch(0.0f, CATCH_CLIP);
    EXPECT_EQ(held, c.held) << c.what;
  }
  // Turned to face +x the hands are turned with him.
  PLAYER& turned = put(teams[0], 5, VECTOR_3D(10.0f, 0.0f, 0.0f), 1.5707964f);
  turned.attributes.catch_error = 0.0f;
  // His ball hand, 0.5 m ahead and 1 m up, turns to (10.5, 1, 0), right on the ball. Left unturned
  // it would be at (10, 1, 0.5), about 0.71 m away, and the catch would fail.
  ball_at(VECTOR_3D(10.5f, 1.0f, 0.0f));
  EXPECT_TRUE(turned.resolve_catch(0.0f, CATCH_CLIP));
  // A carried ball is nobody's to catch.
  ball.give_to_player(teams[1].players[2], 0.0f);
  EXPECT_FALSE(catcher.resolve_catch(0.0f, CATCH_CLIP));
  EXPECT_FALSE(catcher.resolve_lineout_catch(0.0f, CATCH_CLIP, false));
}

// When the home team has a controller, 10 comes off the error of a catcher from either side. What
// is left is the chance in percent: 8 gives -2, which no roll from 0 up is below, while 12 gives 2
// and fumbles on rolls of 0 and 1.
TEST_F(Catching, TheErrorIsEasedForBothSidesWhilePeoplePlayTheHomeTeam) {
  struct CASE {
    int32_t team;
    float error;
    int32_t home_controllers;
    bool ever_knocked_on;
  };
  const CASE cases[] = {
      {0, 0.0f, 0, false},  // the best handler never fumbles
      {0, 8.0f, 1, false},  // 8 becomes -2
      {1, 8.0f, 1, false},  // for the away side too
      {1, 8.0f, 0, true},
      {0, 12.0f, 1, true},
  };
  for (const CASE& c : cases) {
    teams[0].controller_count = c.home_controllers;
    PLAYER& catcher = put(teams[c.team], 6, ZERO_VECTOR);
    catcher.attributes.catch_error = c.error;
    bool knocked_on = false;
    for (uint32_t seed = 1; seed <= 300 && !knocked_on; ++seed) {
      random_seed(seed);
      ball_at(BALL_HAND);
      knocked_on = !catcher.resolve_catch(0.0f, CATCH_CLIP);
    }
    EXPECT_EQ(knocked_on, c.ever_knocked_on) << c.team << " " << c.error << " " << c.home_controllers;
  }
}

// Learns what the generator will give by drawing four numbers from a seed, then sets the same seed
// again and lets the catch draw them itself. The first is the roll and the next three scatter the
// ball, so an extra or reordered draw in the catch breaks the match.
TEST_F(Catching, TheRollIsAWholePercentageAndTheKnockOnDrawsGoXThenYThenZ) {
  PLAYER& catcher = put(teams[0], 6, ZERO_VECTOR);
  const VECTOR_3D flight(3.0f, -2.0f, 1.0f);
  // An error of 1 fumbles exactly the draws below 328 (327 * 100 / 32767 is 0).
  catcher.attributes.catch_error = 1.0f;
  int32_t checked = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    random_seed(seed);
    const int32_t roll = random_int();
    const int32_t u1 = random_int();
    const int32_t u2 = random_int();
    const int32_t u3 = random_int();
    random_seed(seed);
    // Runs between the seeding and the catch, so placing and launching the ball must not draw a
    // number, or the roll would be the second draw instead of the first.
    ball_at(BALL_HAND, flight);
    const VECTOR_3D before = ball.body.velocity;
    const bool caught = catcher.resolve_catch(0.0f, CATCH_CLIP);
    ASSERT_EQ(caught, roll >= 328) << seed;
    if (caught) continue;
    // A fumbled ball keeps 0.3 of its velocity, so a flight of (3, -2, 1) gives (0.9, -0.6, 0.3).
    // To that x and z each add from 1 down to almost -1, and y from 0.5 down to almost -0.5, for
    // draws from 0 to 32767.
    const VECTOR_3D want = before * 0.3f + VECTOR_3D(1.0f - static_cast<float>(u1) / 16384.0f,
                                                    0.5f - static_cast<float>(u2) / 32768.0f,
                                                    1.0f - static_cast<float>(u3) / 16384.0f);
    EXPECT_EQ(ball.body.velocity, want) << seed;
    EXPECT_EQ(ball.previous_holder, &catcher);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "some seed knocks on";
}

TEST_F(Catching, TheLineoutJumperKnocksOnOrPassesDownToHisPartnerOrBlindBehindHim) {
  PLAYER& jumper = put(teams[0], 4, ZERO_VECTOR);
  // Knocked on: the ball's own velocity plus the spread, drawn x, y, z.
  jumper.attributes.pass_error_spread = 101.0f;
  random_seed(5);
  // The discarded draw is the roll. It works out to at most 100 percent, so the error of 101 set
  // above knocks on whatever it gives.
  random_int();
  const float r1 = static_cast<float>(random_int());
  const float r2 = static_cast<float>(random_int());
  const float r3 = static_cast<float>(random_int());
  random_seed(5);
  ball_at(RIGHT_HAND, VECTOR_3D(1.0f, 1.0f, 1.0f));
  EXPECT_FALSE(jumper.resolve_lineout_catch(0.0f, CATCH_CLIP, false));
  // Unlike the open catch, the ball keeps all of its velocity, and the spread is wider: 2 down to
  // almost -2 in x, and 1 down to almost -1 in y and z.
  EXPECT_EQ(ball.body.velocity, VECTOR_3D(1.0f, 1.0f, 1.0f) +
                                    VECTOR_3D(2.0f - r1 / 8192.0f, 1.0f - r2 / 16384.0f, 1.0f - r3 / 16384.0f));
  EXPECT_TRUE(calls->lineout_partners.empty()) << "nothing to tell the tracker";

  jumper.attributes.pass_error_spread = 0.0f;
  // The ball comes to his right hand at (0, 2, 0).
  const VECTOR_3D at_hand(0.0f, 2.0f, 0.0f);
  jumper.reset_motion(at_hand - RIGHT_HAND, 0.0f);
  struct CASE {
    const char* what;
    float dx, dz;  // the partner from the ball across the ground
    float speed, run_speed;
    // The flight takes 0.09 s a metre, measured in space from the ball 2 m up to the partner's
    // feet: the first case is sqrt(36 + 4 + 9) = 7 m, not the 6.7 m across the ground. The lead is
    // then 2 * 0.63 + (6 - 2) * 0.63 / 2 = 2.52 m.
    float flight, lead;
  };
  const CASE cases[] = {
      // 7 m from the ball: 0.63 s; short of his run he is led by s T + (run - s) T / 2.
      {"a far partner gathering speed", -6.0f, -3.0f, 2.0f, 6.0f, 0.63f, 2.52f},
      // 3 m: 0.27 s, held to the shortest pass of 0.3 s, led by his own speed.
      {"a near partner at full run", -1.0f, -2.0f, 7.0f, 6.0f, 0.3f, 2.1f},
  };
  for (const CASE& c : cases) {
    PLAYER& partner = put(teams[0], 8, VECTOR_3D(c.dx, 0.0f, c.dz), -1.5707964f);
    partner.kinematics.speed = c.speed;
    partner.speed_class[2] = c.run_speed;
    jumper.link.partner = &partner;
    teams[0].intended_receiver = nullptr;
    calls->lineout_partners.clear();
    ball_at(at_hand);
    ASSERT_TRUE(jumper.resolve_lineout_catch(0.0f, CATCH_CLIP, false)) << c.what;
    const VECTOR_3D aim = partner.kinematics.position + VECTOR_3D(-c.lead, 1.3f, 0.0f);
    const VECTOR_3D at = ball.position_at(c.flight);
    EXPECT_NEAR(at.x, aim.x, 1e-3f) << c.what;
    EXPECT_NEAR(at.y, aim.y, 1e-3f) << c.what;
    EXPECT_NEAR(at.z, aim.z, 1e-3f) << c.what;
    EXPECT_EQ(teams[0].intended_receiver, &partner) << c.what;
    ASSERT_EQ(calls->lineout_partners.size(), 1u);
    EXPECT_EQ(calls->lineout_partners[0], &partner);
  }
  // No partner: 5 m back toward his own line at 1.3 m, in 0.8 s, whichever side he plays for.
  for (TEAM* team : {&teams[0], &teams[1]}) {
    PLAYER& alone = put(*team, 4, VECTOR_3D(2.0f, 0.0f, 30.0f));
    alone.attributes.pass_error_spread = 0.0f;
    // For the home team this is the same slot as the jumper above, whose link still names the last
    // partner; without the null the pass would not be a blind one.
    alone.link.partner = nullptr;
    ball_at(VECTOR_3D(2.0f, 0.0f, 30.0f) + RIGHT_HAND);
    ASSERT_TRUE(alone.resolve_lineout_catch(0.0f, CATCH_CLIP, false));
    const VECTOR_3D at = ball.position_at(0.8f);
    // The 5 m count from where he stands, not from the ball in his hand at x 1.75: the home side's
    // own line lies toward -x, giving 2 - 5 = -3, and the other side's toward +x, giving 2 + 5 =
    // 7. Likewise z is his own 30, not the hand's 30.5.
    EXPECT_NEAR(at.x, team->side == 0 ? -3.0f : 7.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.3f, 1e-3f);
    EXPECT_NEAR(at.z, 30.0f, 1e-3f);
  }
}

// The first two cases meet the whole rule, one for each side; the others change one thing each
// from the first, so a failure names the condition at fault. Both limits are strict: x -28 is on
// the 22-metre line and gives no mark, and 100 is exactly 10 m squared.
TEST_F(Catching, AMarkIsCalledOnlyInsideHisOwn22FromTheOtherSidesKickWithAnOpponentNear) {
  struct CASE {
    const char* what;
    int32_t team;
    float x;
    int32_t kicker_team;
    int32_t action;
    int32_t restart;
    bool kicked, bounced, is_catcher;
    float opponent_sq;
    bool called;
  };
  const CASE cases[] = {
      {"home, inside his 22", 0, -29.0f, 1, CATCH_ACTION_KIND, 0, true, false, true, 99.0f, true},
      {"away, inside his 22 with a reaching catch", 1, 29.0f, 0, REACH_CATCH_ACTION_KIND, 0, true, false, true,
       99.0f, true},
      {"on his 22-metre line", 0, -28.0f, 1, CATCH_ACTION_KIND, 0, true, false, true, 99.0f, false},
      {"his own side kicked it", 0, -29.0f, 0, CATCH_ACTION_KIND, 0, true, false, true, 99.0f, false},
      {"not catching", 0, -29.0f, 1, STAND_ACTION_KIND, 0, true, false, true, 99.0f, false},
      {"from a restart kick", 0, -29.0f, 1, CATCH_ACTION_KIND, 1, true, false, true, 99.0f, false},
      {"passed, not kicked", 0, -29.0f, 1, CATCH_ACTION_KIND, 0, false, false, true, 99.0f, false},
      {"after the bounce", 0, -29.0f, 1, CATCH_ACTION_KIND, 0, true, true, true, 99.0f, false},
      {"not his side's catcher", 0, -29.0f, 1, CATCH_ACTION_KIND, 0, true, false, false, 99.0f, false},
      {"the nearest opponent 10 m away", 0, -29.0f, 1, CATCH_ACTION_KIND, 0, true, false, true, 100.0f, false},
  };
  for (const CASE& c : cases) {
    TEAM& team = teams[c.team];
    PLAYER& catcher = put(team, 14, VECTOR_3D(c.x, 0.0f, 0.0f));
    PLAYER& kicker = teams[c.kicker_team].players[10];
    ball_at(VECTOR_3D(c.x, 10.0f, 0.0f));
    ball.launch_with_velocity(VECTOR_3D(0.0f, 1.0f, 0.0f), 0.0f, c.kicked ? SPIN_KICK_28 : SPIN_PASS, 50, &kicker);
    if (c.bounced) ball.state_flags |= BALL_BOUNCED;
    ACTION_STORAGE storage;
    catcher.force_action(*build_null_action(&storage, &catcher, 375, c.action));
    catcher.mark_called = 0;
    team.catcher = c.is_catcher ? &catcher : nullptr;
    team.opponents->resort_all_lists();
    team.opponents->by_ball_distance[0]->ball_distance_sq = c.opponent_sq;
    calls->restart_kick_in_flight = c.restart;
    catcher.check_mark_call();
    EXPECT_EQ(catcher.mark_called, c.called ? 1 : 0) << c.what;
    EXPECT_EQ(calls->restart_kick_in_flight, 0) << c.what;
  }
  // Asked directly, the restart's note is cleared and the next question is answered afresh.
  PLAYER& catcher = teams[0].players[14];
  // He still stands as the last case left him, with the nearest opponent 10 m off, yet the second
  // question below is answered true. The opponent's distance is therefore weighed by
  // check_mark_call and not by can_call_mark.
  calls->restart_kick_in_flight = 1;
  calls->restart_kick_clears = 0;
  EXPECT_FALSE(catcher.can_call_mark());
  EXPECT_EQ(calls->restart_kick_clears, 1);
  EXPECT_TRUE(catcher.can_call_mark());
}

TEST_F(Catching, ReachIsAcrossTheGroundAndStrictlyInsideTheRadius) {
  PLAYER& p = put(teams[0], 3, VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
  // Dropped from 5 m with no way on: it lands below where it starts.
  ball_at(VECTOR_3D(2.0f, 5.0f, 0.0f));
  const VECTOR_3D landing = ball.landing_point();
  ASSERT_NEAR(landing.x, 2.0f, 1e-5f);
  EXPECT_FALSE(p.can_reach_ball_at(2.0f, 0.0f));
  EXPECT_TRUE(p.can_reach_ball_at(2.001f, 0.0f));
  EXPECT_TRUE(p.can_reach_ball_at(2.001f, 0.5f)) << "the height does not count";
  // An offset 1 m ahead in his own frame is 1 m along +x when he faces +x; its height is ignored.
  EXPECT_TRUE(p.can_reach_ball_with_offset(0.0f, 50.0f, 1.0f, 1.001f, 0.0f));
  // The offset puts the point at x 1, which leaves 1 m to the landing at x 2: 1.001 reaches it and
  // 0.999 does not.
  EXPECT_FALSE(p.can_reach_ball_with_offset(0.0f, 0.0f, 1.0f, 0.999f, 0.0f));
  EXPECT_FALSE(p.can_reach_ball_with_offset(1.0f, 0.0f, 0.0f, 1.0f, 0.0f)) << "sideways is away from the ball";
}

TEST_F(Intercept, TheCarrierIsPredictedToMakePartOfHisTurnByTheChasersDistance) {
  PLAYER& carrier = put(teams[1], 9, ZERO_VECTOR, 0.0f);
  carrier.kinematics.speed = 5.0f;
  carrier.desired_heading = 1.5707964f;
  struct CASE {
    float distance_sq, heading;
  };
  // The share of the turn made fits distance_sq / 800, held at a half: 100 gives an eighth of the
  // quarter turn, 400 gives the half, and 2500 gives no more.
  const CASE cases[] = {{0.0f, 0.0f}, {100.0f, 1.5707964f * 0.125f}, {400.0f, 0.78539819f}, {2500.0f, 0.78539819f}};
  for (const CASE& c : cases) {
    VECTOR_3D v;
    carrier.predict_velocity(v, c.distance_sq);
    EXPECT_NEAR(v.x, 5.0f * std::sin(c.heading), 1e-5f) << c.distance_sq;
    EXPECT_NEAR(v.z, 5.0f * std::cos(c.heading), 1e-5f) << c.distance_sq;
    EXPECT_EQ(v.y, 0.0f);
  }
}

// The time is the soonest at which a straight run at full sprint from the origin meets the
// carrier's predicted run; the chaser's present velocity plays no part in it, as the 0.3 s case
// shows. can_intercept then turns down times above 100 s and, for a meeting that is not close, a
// change of velocity too sharp to make.
TEST_F(Intercept, TheSoonestMeetingAtFullSprintWithinReachableAccelerationAndTime) {
  struct CASE {
    const char* what;
    VECTOR_3D carrier_at;
    float carrier_heading, carrier_speed;
    VECTOR_3D chaser_velocity;
    float sprint;
    bool has_time;
    float time;  // negative: not checked
    bool can;
  };
  const CASE cases[] = {
      {"a slower chaser behind a carrier running away", VECTOR_3D(0.0f, 0.0f, 5.0f), 0.0f, 8.0f, ZERO_VECTOR, 7.0f,
       false, -1.0f, false},
      // As fast as the carrier, who runs at him: the linear root, 10 / (2 x 5).
      {"equal speeds head on", VECTOR_3D(0.0f, 0.0f, 10.0f), 3.1415927f, 5.0f, ZERO_VECTOR, 5.0f, true, 1.0f, true},
      // 0.3 s away: however wrong his way, no acceleration test yet.
      {"soon, running the wrong way", VECTOR_3D(0.0f, 0.0f, 3.0f), 0.0f, 0.0f, VECTOR_3D(0.0f, 0.0f, -20.0f), 10.0f,
       true, 0.3f, true},
      // 0.6 s away: from standing he would need 33 m/s^2.
      {"later, from standing", VECTOR_3D(0.0f, 0.0f, 6.0f), 0.0f, 0.0f, ZERO_VECTOR, 10.0f, true, 0.6f, false},
      {"later, already running at him", VECTOR_3D(0.0f, 0.0f, 6.0f), 0.0f, 0.0f, VECTOR_3D(0.0f, 0.0f, 10.0f), 10.0f,
       true, 0.6f, true},
      // Closing at 0.5 m/s over 100 m: 200 s.
      {"more than 100 s", VECTOR_3D(0.0f, 0.0f, 100.0f), 0.0f, 8.0f, ZERO_VECTOR, 8.5f, true, -1.0f, false},
      {"50 s", VECTOR_3D(0.0f, 0.0f, 100.0f), 0.0f, 8.0f, ZERO_VECTOR, 10.0f, true, 50.0f, true},
  };
  for (const CASE& c : cases) {
    PLAYER& carrier = put(teams[1], 9, c.carrier_at, c.carrier_heading);
    carrier.kinematics.speed = c.carrier_speed;
    carrier.desired_heading = c.carrier_heading;
    PLAYER& chaser = put(teams[0], 7, ZERO_VECTOR);
    chaser.kinematics.set_velocity(c.chaser_velocity);
    chaser.speed_class[3] = c.sprint;
    chaser.ball_distance_sq = 0.0f;
    float t = -5.0f;
    EXPECT_EQ(chaser.intercept_time(carrier, t), c.has_time) << c.what;
    if (c.time >= 0.0f) {
      EXPECT_NEAR(t, c.time, 1e-4f) << c.what;
    }
    if (!c.has_time) {
      EXPECT_EQ(t, -1.0f) << c.what;
    }
    EXPECT_EQ(chaser.can_intercept(carrier, t), c.can) << c.what;
  }
}
