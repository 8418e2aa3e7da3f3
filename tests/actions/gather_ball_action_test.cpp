// Gathering a loose ball over the generated clip tree: the detour that keeps the gatherer in
// play, the arrival he plans, the approach lengthened until he can make it, the pick-up or the
// dive chosen, and how each pick-up clip hands over to the next.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/gather_ball_action.h"
#include "actions/locomotion.h"
#include "ball_actions_fixture.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"

namespace {

class Gather : public BallActionFixture {
 protected:
  // The cast is unchecked, so a GATHER_BALL_ACTION must already be the player's current action.
  // The temporary handed to force_action is gone by then, so tests set state, clips and flags
  // through this reference instead.
  static GATHER_BALL_ACTION& gather_of(PLAYER& p) { return *static_cast<GATHER_BALL_ACTION*>(p.current_action); }
  // A ball at rest on the ground at the point.
  static void ball_at_rest(const VECTOR_3D& at) {
    // The height asked for is ignored: the ball is put at 0.15 and given thirty ticks without
    // velocity. Tests that need its exact place afterwards read it back from the ball instead of
    // reusing the point they passed.
    ball.body.position = VECTOR_3D(at.x, 0.15f, at.z);
    ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_RECEIVE_PASS, 100, nullptr);
    for (int i = 0; i < 30; ++i) ball.update(ACTION_TICK);
  }
};

}  // namespace

TEST_F(Gather, ABallNearTheTouchlineApproachedFromInfieldIsReachedByADetourShortAndInsideIt) {
  struct CASE {
    const char* what;
    VECTOR_3D player, velocity, ball;
    bool detour;
    VECTOR_3D point;
  };
  // The detour point lies 3.5 m from the ball along x, on the player's side, and 1.5 m further
  // infield. In the first row the ball is at (0, 32.5) and he comes from x = -3, giving (-3.5,
  // 31); in the second he comes from x = +4, giving (+3.5, -31). The last three rows each break
  // one condition: the ball's nearness to touch, his running toward it, and his distance, about
  // 1.8 m in the last row.
  const CASE cases[] = {
      {"2 m from +z touch, coming across at speed", {-3.0f, 0.0f, 27.0f}, {2.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 32.5f}, true,
       {-3.5f, 0.0f, 31.0f}},
      {"2 m from -z touch, from ahead of it", {4.0f, 0.0f, -28.0f}, {-2.0f, 0.0f, -6.0f}, {0.0f, 0.0f, -32.5f}, true,
       {3.5f, 0.0f, -31.0f}},
      {"mid-field", {-3.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 4.0f}, false, {}},
      {"near touch, running away from it", {-3.0f, 0.0f, 31.0f}, {0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 30.0f}, false, {}},
      {"near touch, only 2 m off", {-1.0f, 0.0f, 31.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 32.5f}, false, {}},
  };
  for (const CASE& c : cases) {
    SetUp();
    // Heading is measured from +z toward +x, hence atan2 of x over z: the velocity (2, 0, 6) gives
    // about 0.32 rad, so he faces the way he runs.
    PLAYER& p = put(0, 11, c.player, std::atan2(c.velocity.x, c.velocity.z));
    p.kinematics.set_velocity(c.velocity);
    ball_at_rest(c.ball);
    GATHER_BALL_ACTION a(&p, 375, 1);
    a.gather_point = *ball.get_position();
    // The way to the ball is planned on the ground. Without clearing y, the height of the ball
    // would count as distance.
    VECTOR_3D d = a.gather_point - p.kinematics.position;
    d.y = 0.0f;
    EXPECT_EQ(a.plan_touchline_detour(d), c.detour) << c.what;
    if (c.detour) {
      EXPECT_NEAR(a.detour_point.x, c.point.x, 1e-4f) << c.what;
      EXPECT_NEAR(a.detour_point.z, c.point.z, 1e-4f) << c.what;
    }
    // May be gathered outside the field: no detour.
    GATHER_BALL_ACTION anywhere(&p, 375, 0);
    anywhere.gather_point = a.gather_point;
    EXPECT_FALSE(anywhere.plan_touchline_detour(d)) << c.what;
    TearDown();
  }
}

TEST_F(Gather, ASprinterAlreadyRunningStraightAtTheBallPlansAnArrivalThatIsANumber) {
  PLAYER& p = put(0, 11, ZERO_VECTOR, 0.0f);
  p.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, p.speed_class[3]));
  GATHER_BALL_ACTION a(&p, 375, 1);
  a.estimate_arrival(VECTOR_3D(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(std::isfinite(a.arrival_time));
  EXPECT_TRUE(std::isfinite(a.arrival_speed));
  // He already runs at speed_class[3] straight along the 5 m, so there is no speed to gain and no
  // turn to make: the time is the distance over that speed, and he arrives as fast as he started.
  // The finite checks above make a division gone wrong plain to see in the failure message.
  EXPECT_NEAR(a.arrival_time, 5.0f / p.speed_class[3], 1e-3f);
  EXPECT_NEAR(a.arrival_speed, p.speed_class[3], 1e-3f);
}

TEST_F(Gather, AnApproachTooShortToMakeIsLengthenedInTenthsOfASecondWithinTheTick) {
  PLAYER& p = put(0, 11, ZERO_VECTOR, 0.0f);
  ball_at_rest(VECTOR_3D(0.0f, 0.0f, 5.0f));
  p.force_action(GATHER_BALL_ACTION(&p, 375, 1));
  GATHER_BALL_ACTION& a = gather_of(p);
  // The flag marks the action as already begun, so that the run takes it up in the state and with
  // the gather point, hand offset and clip time set by hand below.
  a.flags |= ACTION_STARTED;
  a.state = GATHER_APPROACH;
  a.gather_point = VECTOR_3D(0.0f, 0.0f, 5.0f);
  a.hand_offset = ZERO_VECTOR;
  a.catch_duration = 0.2f;
  // 5 m from a standing start needs 10 / t^2 <= 22: 0.1 s is far too short, 0.7 s the first step
  // long enough.
  a.set_target(a.gather_point, a.hand_offset, 0.1f);
  // All the lengthening happens within this one call. At 0.6 s the demand is still 10 / 0.36 =
  // 27.8, over the 22 allowed; at 0.7 s it is 10 / 0.49 = 20.4, so six steps of 0.1 s are added to
  // the 0.1 s first given.
  p.run_current_action();
  EXPECT_FALSE(a.is_done());
  EXPECT_EQ(a.state, GATHER_APPROACH);
  // The tick that lengthens the approach also counts itself off time_left, so one ACTION_TICK is
  // added back before comparing. The player's own arrival_time holds the full 0.7 s.
  EXPECT_NEAR(a.time_left + ACTION_TICK, 0.7f, 1e-4f);
  EXPECT_NEAR(p.arrival_time, 0.7f, 1e-4f);
}

TEST_F(Gather, AnApproachNoTimeUpToTwentyFiveSecondsCanMakeIsGivenUp) {
  PLAYER& p = put(0, 11, ZERO_VECTOR, 0.0f);
  ball_at_rest(VECTOR_3D(0.0f, 0.0f, 5.0f));
  p.force_action(GATHER_BALL_ACTION(&p, 375, 1));
  GATHER_BALL_ACTION& a = gather_of(p);
  a.flags |= ACTION_STARTED;
  a.state = GATHER_APPROACH;
  a.gather_point = VECTOR_3D(0.0f, 0.0f, 5.0f);
  a.hand_offset = ZERO_VECTOR;
  a.catch_duration = 0.5f;
  // Running away from it at 40 m/s: no steer within the limits ever brings him back.
  p.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, -40.0f));
  a.set_target(a.gather_point, a.hand_offset, 0.4f);
  p.run_current_action();
  // Giving up happens in the same call as the failed search: the action is done at once, rather
  // than left in GATHER_APPROACH with a longer time as in the test before.
  EXPECT_TRUE(a.is_done());
  EXPECT_EQ(a.state, GATHER_FINISHED);
}

TEST_F(Gather, InTheAttackingInGoalOrBeatenToItHeDivesElseHePicksUp) {
  struct CASE {
    const char* what;
    int32_t team;
    VECTOR_3D player, ball, opponent;
    bool dive;
  };
  // Team 0 attacks +x and team 1 attacks -x, so x = 68 is the in-goal team 0 attacks and x = -68
  // its own. In his own in-goal an opponent 1.4 m from the ball, against his 5 m, forces the dive.
  // In the field of play an opponent 1 m from the ball does not, so being beaten to it matters
  // only in-goal. Two metres off in the attacking in-goal he still picks up.
  const CASE cases[] = {
      {"home, his attacking in-goal, 5 m off", 0, {63.0f, 0.0f, 0.0f}, {68.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 30.0f}, true},
      {"away, his attacking in-goal", 1, {-63.0f, 0.0f, 0.0f}, {-68.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 30.0f}, true},
      {"his own in-goal, nobody near", 0, {-63.0f, 0.0f, 0.0f}, {-68.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 30.0f}, false},
      {"his own in-goal, an opponent nearer", 0, {-63.0f, 0.0f, 0.0f}, {-68.0f, 0.0f, 0.0f}, {-69.0f, 0.0f, 1.0f}, true},
      {"his attacking in-goal within 3 m", 0, {66.0f, 0.0f, 0.0f}, {68.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 30.0f}, false},
      {"field of play", 0, {20.0f, 0.0f, 0.0f}, {25.0f, 0.0f, 0.0f}, {26.0f, 0.0f, 0.0f}, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    // Each side faces the way it attacks, so in his own in-goal he starts with his back to the
    // ball.
    PLAYER& p = put(c.team, 11, c.player, c.team == 0 ? 1.5707964f : -1.5707964f);
    put(1 - c.team, 3, c.opponent, 0.0f);
    ball_at_rest(c.ball);
    for (TEAM& t : teams) {
      // Who is nearer is judged from each player's stored ball distance and the teams' sorted
      // lists. Both must be renewed after the players and ball are placed, distances first, since
      // the sort depends on them.
      for (PLAYER& q : t.players) q.update_ball_distance(*ball.get_position());
      t.resort_all_lists();
    }
    GATHER_BALL_ACTION a(&p, 375, 1);
    a.gather_point = *ball.get_position();
    VECTOR_3D d = a.gather_point - p.kinematics.position;
    d.y = 0.0f;
    // The arrival must be estimated before the clip is chosen, because choose_pickup reads the
    // planned arrival speed.
    a.estimate_arrival(d);
    a.choose_pickup(d);
    EXPECT_EQ(a.catch_anim == GATHER_DIVE_CLIP, c.dive) << c.what << ": " << a.catch_anim;
    EXPECT_EQ((a.gather_flags & GATHER_DIVE) != 0, c.dive) << c.what;
    // A dive carries no fallback clip, marked by -1; a pick-up has one to change to if the ball is
    // taken.
    EXPECT_EQ(a.fallback_anim == -1, c.dive) << c.what;
    TearDown();
  }
}

TEST_F(Gather, ThePickUpFollowsTheArrivalSpeedAndTheBallsPlace) {
  random_seed(3);
  struct CASE {
    const char* what;
    float speed;       // planned at the ball
    float behind;      // the ball's x from him (side 0 attacks +x)
    uint8_t flag;
    int32_t clips[2];  // either of these
    int32_t fallback;
  };
  // The last two rows differ only in the flag. With 1, a ball behind a sprinter takes 278; with 0
  // the same ball is picked up as if it lay ahead, by 274 or 276. The fallback follows the pace
  // alone: 2 at a walk, 6 at a sprint.
  const CASE cases[] = {
      {"walking", 1.0f, 3.0f, 1, {270, 270}, 2},
      {"sprinting, ball ahead", 8.0f, 3.0f, 1, {274, 276}, 6},
      {"sprinting, ball behind", 8.0f, -3.0f, 1, {278, 278}, 6},
      {"sprinting, ball behind, outside allowed", 8.0f, -3.0f, 0, {274, 276}, 6},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& p = put(0, 11, ZERO_VECTOR, 1.5707964f);
    GATHER_BALL_ACTION a(&p, 375, c.flag);
    a.gather_point = VECTOR_3D(c.behind, 0.15f, 0.5f);
    // The arrival speed is written directly, without estimate_arrival, so that the clip is chosen
    // for exactly the speed in the row.
    a.arrival_speed = c.speed;
    a.arrival_time = 1.0f;
    a.choose_pickup(VECTOR_3D(c.behind, 0.0f, 0.5f));
    EXPECT_TRUE(a.catch_anim == c.clips[0] || a.catch_anim == c.clips[1]) << c.what << ": " << a.catch_anim;
    EXPECT_EQ(a.fallback_anim, c.fallback) << c.what;
    TearDown();
  }
  // Between 274 and 276 the roll of ten favours 274 seven to three.
  int picked_274 = 0;
  // Seven in ten of 300 is 210, and the bounds leave 30 either way, nearly four standard
  // deviations. The generator is seeded once at the top of the test: a SetUp that seeded it again
  // would repeat the same roll 300 times.
  for (int i = 0; i < 300; ++i) {
    SetUp();
    PLAYER& p = put(0, 11, ZERO_VECTOR, 1.5707964f);
    GATHER_BALL_ACTION a(&p, 375, 1);
    a.gather_point = VECTOR_3D(3.0f, 0.15f, 0.5f);
    a.arrival_speed = 8.0f;
    a.choose_pickup(VECTOR_3D(3.0f, 0.0f, 0.5f));
    picked_274 += a.catch_anim == 274 ? 1 : 0;
    TearDown();
  }
  EXPECT_GT(picked_274, 180);
  EXPECT_LT(picked_274, 240);
}

TEST_F(Gather, EachPickUpClipHandsTheBallOverAndItsSecondPartRunsOn) {
  struct CASE {
    int32_t ended;
    int32_t next;
    float rate;
  };
  // 268 is never planned but ends as 270 does.
  const CASE cases[] = {{268, 269, 1.8f}, {270, 271, 1.8f}, {272, 273, 1.0f}, {274, 275, 1.0f}, {276, 277, 1.0f},
                        {278, 279, 1.0f}};
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& p = put(0, 11, ZERO_VECTOR, 1.5707964f);
    ball_at_rest(VECTOR_3D(0.6f, 0.0f, 0.0f));
    p.force_action(GATHER_BALL_ACTION(&p, 375, 1));
    GATHER_BALL_ACTION& a = gather_of(p);
    a.flags |= ACTION_STARTED;
    a.state = GATHER_PLAYING;
    a.catch_anim = c.ended;
    p.set_animation(c.ended, 0.0f, 0, 1);
    // The end of the clip is reported by hand instead of playing it through. The first report
    // gives him the ball and starts the next clip; the second, further down, arrives in
    // GATHER_HOLDING and finishes the action.
    a.anim_ended(0.0f);
    EXPECT_EQ(ball.carrier, &p) << c.ended;
    EXPECT_EQ(a.state, GATHER_HOLDING) << c.ended;
    EXPECT_EQ(p.anim_state.anim, c.next) << c.ended;
    EXPECT_FLOAT_EQ(p.anim_state.rate, c.rate) << c.ended;
    // The second part ends the action.
    p.set_animation(c.next, 0.0f, 0, 1);
    a.anim_ended(0.0f);
    EXPECT_TRUE(a.is_done()) << c.ended;
    TearDown();
  }
}

TEST_F(Gather, TheDiveLandsGroundsTheBallForTheLawsAndMuddiesTheKit) {
  PLAYER& p = put(0, 11, VECTOR_3D(66.0f, 0.0f, 0.0f), 1.5707964f);
  run(p, 5.0f);
  ball_at_rest(VECTOR_3D(68.0f, 0.0f, 0.0f));
  p.force_action(GATHER_BALL_ACTION(&p, 375, 1));
  GATHER_BALL_ACTION& a = gather_of(p);
  a.flags |= ACTION_STARTED;
  a.state = GATHER_PLAYING;
  // The flag and the clip are set together, as choose_pickup leaves them for a dive.
  a.gather_flags |= GATHER_DIVE;
  a.catch_anim = GATHER_DIVE_CLIP;
  p.set_animation(GATHER_DIVE_CLIP, 0.0f, 0, 1);
  a.anim_ended(0.0f);
  EXPECT_EQ(a.state, GATHER_FINISHED);
  EXPECT_EQ(p.anim_state.anim, GATHER_DIVE_CLIP + 1);
  EXPECT_EQ(calls->muddied_regions, (std::vector<int32_t>{0, 3, 5, 7}));
  EXPECT_EQ(ball.previous_holder, &p);
  EXPECT_GT(ball.body.velocity.y, 1.9f);
  EXPECT_EQ(calls->grounding, 1);
  EXPECT_EQ(calls->grounding_player, &p);
  // The grounding is checked on two records: the ball services' count and player above, and the
  // logged call here, whose 0 and 11 are his team and slot.
  EXPECT_EQ(count_of("set_grounding 0 11"), 1);
}

TEST_F(Gather, ATakenBallEndsTheGatherAndAClipNearItsEndIsLeftToFinish) {
  struct CASE {
    const char* what;
    float clip_left;
    bool fallback_started;
  };
  // The limit for leaving a clip alone lies between these two values. With 0.3 s left the fallback
  // clip 4 replaces it and the action is done; with 0.1 s left the state is finished but the
  // action stays current, so the clip can play out.
  for (const CASE& c : {CASE{"0.3 s left", 0.3f, true}, CASE{"0.1 s left", 0.1f, false}}) {
    SetUp();
    PLAYER& p = put(0, 11, ZERO_VECTOR, 1.5707964f);
    ball_at_rest(VECTOR_3D(0.6f, 0.0f, 0.0f));
    p.force_action(GATHER_BALL_ACTION(&p, 375, 1));
    GATHER_BALL_ACTION& a = gather_of(p);
    a.flags |= ACTION_STARTED;
    a.state = GATHER_PLAYING;
    a.catch_anim = 272;
    a.fallback_anim = 4;
    p.set_animation(272, anim_get_end_time(272) - c.clip_left, 0, 1);
    ball.carrier = &teams[1].players[3];
    p.run_current_action();
    EXPECT_EQ(a.state, GATHER_FINISHED) << c.what;
    EXPECT_EQ(a.is_done(), c.fallback_started) << c.what;
    EXPECT_EQ(p.anim_state.anim == 4, c.fallback_started) << c.what;
    // The carrier was set directly on the ball, so it is cleared the same way before the fixture
    // is taken down.
    ball.carrier = nullptr;
    TearDown();
  }
}

TEST_F(Gather, APersonHoldingTheGatheredBallTurnsTowardHisRequestOrTurnsAboutAndEnds) {
  struct CASE {
    const char* what;
    VECTOR_3D request;
    bool ends;
  };
  // He faces +x, heading 1.571. The first point lies at atan2(10, 3) = 1.279, a turn of about 0.29
  // rad, which he makes while keeping the ball and his speed. The second is straight behind him,
  // half a turn away, and ends the action.
  const CASE cases[] = {
      {"a little to his left", {10.0f, 0.0f, 3.0f}, false},
      {"behind him, far", {-30.0f, 0.0f, 0.0f}, true},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& p = put(0, 11, ZERO_VECTOR, 1.5707964f);
    run(p, 6.0f);
    teams[0].slot_human[11] = 1;
    ball.give_to_player(p, 0.0f);
    p.force_action(GATHER_BALL_ACTION(&p, 1000, 1));
    GATHER_BALL_ACTION& a = gather_of(p);
    a.flags |= ACTION_STARTED;
    a.state = GATHER_HOLDING;
    p.steering_requested = 1;
    p.steering_point = c.request;
    const float before = p.get_heading();
    p.run_current_action();
    EXPECT_EQ(a.is_done(), c.ends) << c.what;
    if (!c.ends) {
      // Turning toward +z lowers the heading, so the difference from before to after is positive.
      EXPECT_GT(angle_difference(before, p.get_heading()), 0.0f) << c.what << ": turned toward +z";
      EXPECT_NEAR(p.get_speed(), 6.0f, 0.05f) << c.what;
    }
    p.steering_requested = 0;
    teams[0].slot_human[11] = 0;
    TearDown();
  }
}
