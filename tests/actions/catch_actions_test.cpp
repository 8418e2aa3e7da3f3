// The catch and the reaching catch on match team players over the generated clip tree: which
// catches are tried, how far a catcher may be pushed to make one, the switches on the way, the
// ways a catch is given up, and the clip that must end as the ball arrives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actions/catch_actions.h"
#include "ball_actions_fixture.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"
#include "match_model/player_collisions.h"

namespace {

constexpr float DEG = 0.017453292f;

class Catch : public BallActionFixture {
 protected:
  // A ball dropping from 3 m with no climb left, its apex its height now.
  static void falling_ball(const VECTOR_3D& at, PLAYER* last) { launch(at, VECTOR_3D(0.0f, 0.0f, 0.0f), last, SPIN_PASS); }
  // The cast is unchecked, so this holds only while his current action is a catch. Tests force one
  // just before or compare the kind first, because a step may have dropped it.
  static CATCH_ACTION& catch_of(PLAYER& p) { return *static_cast<CATCH_ACTION*>(p.current_action); }
};

// Copies the first count entries, so what lies in the rest of the array has no part in the
// comparison.
std::vector<int32_t> clips_of(const CATCH_CANDIDATE_LIST& l) { return std::vector<int32_t>(l.clips, l.clips + l.count); }

}  // namespace

TEST_F(Catch, TheCandidatesFollowTheFirstRowThatHoldsAwkwardOrNot) {
  struct CASE {
    const char* what;
    int32_t gait_class;
    float vy;        // the ball's climb from 2 m
    bool bounced;
    float incoming;  // degrees
    std::vector<int32_t> awkward, otherwise;
    int32_t fallback;
  };
  // The rows show which condition wins. The second gait keeps its own list even for a high ball
  // from behind, and a bounced ball with a climb of 12 gets the same list as any high one.
  // Direction matters once the ball is neither, and an awkward catch changes the order or adds a
  // clip only there.
  const CASE cases[] = {
      {"second gait", 1, 14.0f, false, 170.0f, {260, 232}, {260, 232}, 4},
      {"bounced and low", 2, 2.0f, true, 170.0f, {266, 264, 262}, {266, 264, 262}, 4},
      {"bounced but high", 2, 12.0f, true, 0.0f, {254, 234, 236}, {254, 234, 236}, 6},
      {"high", 3, 12.0f, false, -170.0f, {254, 234, 236}, {254, 234, 236}, 6},
      {"from behind, left", 2, 0.0f, false, -140.0f, {258, 240, 252}, {240, 258, 252, 234, 236}, 6},
      {"from behind, right", 2, 0.0f, false, 140.0f, {256, 238, 250}, {238, 256, 250, 234, 236}, 6},
      {"from the right", 2, 0.0f, false, 60.0f, {246, 242, 238, 250}, {238, 242, 250, 234, 236}, 6},
      {"from the left", 2, 0.0f, false, -60.0f, {248, 244, 240, 252}, {240, 244, 252, 234, 236}, 6},
      {"from ahead", 3, 0.0f, false, 20.0f, {260, 234, 236}, {234, 236}, 6},
  };
  for (const CASE& c : cases) {
    launch(VECTOR_3D(0.0f, 2.0f, 0.0f), VECTOR_3D(3.0f, c.vy, 0.0f), nullptr, SPIN_PASS);
    // Set after the launch, and it depends on the next row's launch clearing the bit again;
    // otherwise the later rows would still be judged as bounced balls.
    if (c.bounced) ball.state_flags |= BALL_BOUNCED;
    const CATCH_CANDIDATE_LIST awkward = CATCH_ACTION::list_catch_candidates(c.gait_class, c.incoming * DEG, true);
    const CATCH_CANDIDATE_LIST plain = CATCH_ACTION::list_catch_candidates(c.gait_class, c.incoming * DEG, false);
    EXPECT_EQ(clips_of(awkward), c.awkward) << c.what;
    EXPECT_EQ(clips_of(plain), c.otherwise) << c.what;
    EXPECT_EQ(awkward.fallback, c.fallback) << c.what;
    EXPECT_EQ(plain.fallback, c.fallback) << c.what;
  }
}

TEST_F(Catch, OnlyABallFromTheOtherSideCanBeAwkwardAndOnlyForARollOverHisRating) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  const CATCH_ACTION a(&c, 375);
  // A fixed seed makes the counted rolls below the same in each run.
  random_seed(3);
  struct CASE {
    const char* what;
    PLAYER* last;
    float rating;
    int least, most;  // awkward rolls of 200
  };
  // At rating 50 about 100 of 200 rolls should be awkward. The spread of such a count is about 7,
  // so 70 to 130 leaves over four spreads on either side, while a rating of 0 leaves room for a
  // few rolls that aren't over it.
  const CASE cases[] = {
      {"a team-mate's ball", &teams[0].players[9], 0.0f, 0, 0},
      {"nobody's ball", nullptr, 0.0f, 0, 0},
      {"an opponent's, rating 100", &teams[1].players[9], 100.0f, 0, 0},
      {"an opponent's, rating 50", &teams[1].players[9], 50.0f, 70, 130},
      {"an opponent's, rating 0", &teams[1].players[9], 0.0f, 195, 200},
  };
  for (const CASE& k : cases) {
    // The last holder is set directly, since the roll needs to know whose ball it was but no
    // flight.
    ball.previous_holder = k.last;
    c.attributes.awareness_rating = k.rating;
    int awkward = 0;
    for (int i = 0; i < 200; ++i) awkward += a.roll_awkward() ? 1 : 0;
    EXPECT_GE(awkward, k.least) << k.what;
    EXPECT_LE(awkward, k.most) << k.what;
  }
}

TEST_F(Catch, BelowOnePointEightSecondsAMateBallAllowsSixAndTenMoreAnOpponentsTwoAndThree) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  const CATCH_ACTION a(&c, 375);
  struct CASE {
    float t;
    PLAYER* last;
    float extra_speed, extra_acceleration;
  };
  // The bound is strict: 1.79 s gives the extra speed and acceleration, 1.8 s gives none. A ball
  // nobody has held is treated like an opponent's, with 2 and 3 on top of his own limits.
  const CASE cases[] = {
      {1.79f, &teams[0].players[9], 6.0f, 10.0f}, {1.8f, &teams[0].players[9], 0.0f, 0.0f},
      {1.79f, &teams[1].players[9], 2.0f, 3.0f},  {1.8f, &teams[1].players[9], 0.0f, 0.0f},
      {1.79f, nullptr, 2.0f, 3.0f},               {2.5f, nullptr, 0.0f, 0.0f},
  };
  for (const CASE& k : cases) {
    ball.previous_holder = k.last;
    float speed = 0.0f, acceleration = 0.0f;
    a.catch_limits(k.t, speed, acceleration);
    EXPECT_FLOAT_EQ(speed, c.speed_cap + k.extra_speed) << k.t;
    EXPECT_FLOAT_EQ(acceleration, c.acceleration_limit + k.extra_acceleration) << k.t;
  }
}

TEST_F(Catch, ACatchWhoseRunWouldCarryHimOverATouchlineWithinASecondIsRefused) {
  // The same ball and catcher near either touchline: the arrival velocity points out of play
  // or into it.
  for (const float side : {1.0f, -1.0f}) {
    for (const bool outward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "side " << side << (outward ? " outward" : " inward"));
      PLAYER& c = put(0, 11, VECTOR_3D(0.0f, 0.0f, side * 30.0f), 0.0f);
      // The ball flies along x only, so its sideways offset decides which way he must run. On side
      // 1 he stands at z = 30 and an outward ball flies at z = 33, an inward one at z = 27; side
      // -1 mirrors this.
      const float toward = outward ? side : -side;
      launch(VECTOR_3D(-6.0f, 4.0f, side * 30.0f + toward * 3.0f), VECTOR_3D(4.0f, 3.0f, 0.0f), &teams[0].players[9],
             SPIN_PASS);
      const CATCH_ACTION a(&c, 375);
      VECTOR_3D point;
      float time = 0.0f;
      // Tries the single candidate with clip 234. The time is read only when the catch is
      // accepted, so nothing is asked of it after a refusal.
      const bool ok = a.try_catch_candidate(catch_index_of(234), point, time);
      EXPECT_EQ(ok, !outward);
      if (ok) {
        EXPECT_GT(time, 0.0f);
      }
    }
  }
}

TEST_F(Catch, ABallNobodyCanReachGivesOneTickOfRunningAtItAndTheActionEnds) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  // The ball starts 40 m away and flies further off, so no candidate can meet it.
  launch(VECTOR_3D(40.0f, 2.0f, 0.0f), VECTOR_3D(10.0f, 3.0f, 0.0f), &teams[1].players[9], SPIN_KICK_31);
  c.force_action(CATCH_ACTION(&c, 375));
  // The stages are called by hand because step would drop the finished action at the end of the
  // tick, and is_done could no longer be asked of it.
  c.close_action_window();
  c.run_current_action();
  EXPECT_TRUE(c.current_action->is_done());
  EXPECT_EQ(c.arrival_time, 100.0f);
  EXPECT_NE(c.move_target.x, 0.0f) << "he was sent toward the ball";
}

TEST_F(Catch, APassedBallIsCaughtOnTheTickItArrivesAndHeRunsOnWithIt) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  run(c, 6.0f);
  // A pass from 8 m to his left, arriving at chest height a second or so from now.
  launch(VECTOR_3D(-3.0f, 1.2f, 8.0f), VECTOR_3D(3.0f, 3.5f, -2.0f), &teams[0].players[9], SPIN_PASS);
  c.force_action(CATCH_ACTION(&c, 375));
  int32_t caught_in = -1;
  for (int i = 0; i < 240 && c.current_action->kind == CATCH_ACTION_KIND; ++i) {
    // Read before the step, because the catching tick may already start another clip; this way
    // caught_in is the clip he was in when the ball became his.
    const int32_t clip = c.anim_state.anim;
    step(c);
    if (caught_in < 0 && ball.carrier == &c) caught_in = clip;
  }
  ASSERT_EQ(ball.carrier, &c) << "held";
  // The candidates in the table test are all even numbers from 232 to 266, so an odd clip or one
  // outside that range isn't a catch.
  EXPECT_TRUE(caught_in >= 232 && caught_in <= 266 && caught_in % 2 == 0) << caught_in;
  // Compared as a whole list, so a second effect or a different one fails. Each tracker must
  // likewise be told of the catcher exactly once.
  EXPECT_EQ(calls->effects, std::vector<int32_t>{4});
  EXPECT_EQ(count_of("kick_tracker_set_catcher 0 11"), 1);
  EXPECT_EQ(count_of("pass_tracker_set_catcher 0 11"), 1);
}

TEST_F(Catch, ACatchAndPassIsConsideredOnceForAPassThatHasNotBounced) {
  for (const bool bounced : {false, true}) {
    // Called on top of the framework's own SetUp so that each row begins with a new ball and an
    // empty record. Both ways out of the loop body therefore call TearDown themselves.
    SetUp();
    PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
    run(c, 6.0f);
    launch(VECTOR_3D(-3.0f, 1.2f, 8.0f), VECTOR_3D(3.0f, 4.5f, -2.0f), &teams[0].players[9], SPIN_PASS);
    if (bounced) ball.state_flags |= BALL_BOUNCED;
    c.force_action(CATCH_ACTION(&c, 375));
    step(c);
    CATCH_ACTION& a = catch_of(c);
    // The checks below need a catch already chosen and still being approached, so the test stops
    // here if one tick didn't bring him that far.
    ASSERT_EQ(a.state, CATCH_FINAL_APPROACH);
    const int32_t before = a.catch_anim;
    // Asks for a pass after the catch has been chosen, so a change of clip on the next tick comes
    // from this request.
    c.link.counter = 1;
    step(c);
    if (bounced) {
      EXPECT_EQ(a.catch_flags & CATCH_PASS_CONSIDERED, 0u);
      EXPECT_EQ(a.catch_anim, before);
      TearDown();
      continue;
    }
    EXPECT_NE(a.catch_flags & CATCH_PASS_CONSIDERED, 0u);
    EXPECT_TRUE(a.catch_anim == CATCH_AND_PASS_CLIP || a.catch_anim == CATCH_AND_PASS_MIRRORED_CLIP) << a.catch_anim;
    // Asked again, nothing is tried again.
    const int32_t chosen = a.catch_anim;
    const float duration = a.catch_duration;
    // Puts the earlier clip back so that a second try would show: if the pass were considered
    // again, the clip would change from this value. The chosen clip and its duration are restored
    // afterwards.
    a.catch_anim = before;
    step(c);
    EXPECT_EQ(a.catch_anim, before);
    a.catch_anim = chosen;
    a.catch_duration = duration;
    TearDown();
  }
}

TEST_F(Catch, GivenUpInItsClipTheCatchStillEnds) {
  struct CASE {
    const char* what;
    float clip_left;
    bool force;
    bool fallback_started;
  };
  // With 0.2 s left the fallback clip takes over, with 0.1 s the catch clip is left to run out,
  // and force overrides that. The state becomes finished in all three.
  const CASE cases[] = {
      {"0.2 s left", 0.2f, false, true},
      {"0.1 s left", 0.1f, false, false},
      {"forced at 0.1 s", 0.1f, true, true},
  };
  for (const CASE& k : cases) {
    SetUp();
    PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
    c.force_action(CATCH_ACTION(&c, 375));
    CATCH_ACTION& a = catch_of(c);
    // Places the action directly in its clip, without a flight or an approach, so that the time
    // left is the one thing that varies apart from force.
    a.flags |= ACTION_STARTED;
    a.state = CATCH_PLAYING;
    a.catch_anim = 234;
    a.fallback_anim = 6;
    // Starts the clip at its end time less the time wanted, so clip_left is exactly what remains.
    c.set_animation(234, anim_get_end_time(234) - k.clip_left, 0, 1);
    a.abort_catch(k.force);
    EXPECT_EQ(a.state, CATCH_FINISHED) << k.what;
    EXPECT_EQ(c.anim_state.anim == 6, k.fallback_started) << k.what;
    // Left alone, with somebody else holding the ball, it ends and stays ended.
    ball.carrier = &teams[1].players[3];
    bool done = a.is_done();
    // Allows two seconds of ticks. The finished action isn't dropped, so its is_done can be asked
    // after each one.
    for (int i = 0; i < 120 && !done; ++i) {
      c.close_action_window();
      c.run_current_action();
      c.animate(ACTION_TICK);
      done = c.current_action->is_done();
    }
    EXPECT_TRUE(done) << k.what;
    ball.carrier = nullptr;
    TearDown();
  }
}

TEST_F(Catch, TheCatchClipStartedWithNoTimeLeftPlaysAtAFiniteRate) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  launch(VECTOR_3D(0.0f, 6.0f, 0.0f), ZERO_VECTOR, nullptr, SPIN_PASS);
  c.force_action(CATCH_ACTION(&c, 375));
  CATCH_ACTION& a = catch_of(c);
  a.flags |= ACTION_STARTED;
  a.state = CATCH_FINAL_APPROACH;
  a.catch_anim = 234;
  a.catch_duration = anim_get_end_time(234);
  // The hands reach the ball within a millionth of a second.
  a.set_target(c.kinematics.position, ZERO_VECTOR, 1e-6f);
  c.run_current_action();
  ASSERT_EQ(c.anim_state.anim, 234);
  EXPECT_TRUE(std::isfinite(c.anim_state.rate));
  // The clip may be squeezed into one tick but no less: a clip of 1 s may run at 60 at most. The
  // factor 1.0001 leaves room for rounding.
  EXPECT_LE(c.anim_state.rate, anim_get_end_time(234) / ACTION_TICK * 1.0001f);
}

TEST_F(Catch, APushInForceBendsTheFarRunButNotTheSteeredApproach) {
  // State 0 runs by run_to_point, which turns with the push; state 2 writes the steered velocity.
  struct CASE {
    int32_t state;
    bool bent;
  };
  for (const CASE& k : {CASE{CATCH_FAR, true}, CASE{CATCH_FINAL_APPROACH, false}}) {
    // Holds the velocity without the push, then with it; everything else is set up afresh and
    // alike, so a difference can only come from the push.
    VECTOR_3D seen[2];
    for (int pushed = 0; pushed < 2; ++pushed) {
      SetUp();
      PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
      run(c, 7.0f);
      launch(VECTOR_3D(-30.0f, 1.5f, 40.0f), VECTOR_3D(9.0f, 14.0f, -12.0f), &teams[0].players[9], SPIN_KICK_31);
      c.force_action(CATCH_ACTION(&c, 375));
      CATCH_ACTION& a = catch_of(c);
      a.flags |= ACTION_STARTED;
      a.state = k.state;
      a.catch_anim = 234;
      a.catch_duration = 0.5f;
      // The target lies straight along z while the push acts along x, so any bending of the run
      // shows in the velocity.
      a.set_target(VECTOR_3D(0.0f, 0.0f, 20.0f), ZERO_VECTOR, 3.0f);
      if (pushed) {
        c.collision_state.flags |= PUSH_IN_FORCE;
        c.collision_state.owner = &c;
        c.collision_state.push = VECTOR_3D(4.0f, 0.0f, 0.0f);
      }
      c.run_current_action();
      // The velocity is read after the animation, so whatever either stage does with the push is
      // included.
      c.animate(ACTION_TICK);
      seen[pushed] = c.kinematics.velocity;
      TearDown();
    }
    const float gap = std::fabs(seen[1].x - seen[0].x) + std::fabs(seen[1].z - seen[0].z);
    if (k.bent) {
      EXPECT_GT(gap, 1e-3f) << "state " << k.state;
    } else {
      EXPECT_LT(gap, 1e-6f) << "state " << k.state;
    }
  }
}

// ---- The reaching catch ------------------------------------------------------------------------

class ReachCatch : public BallActionFixture {
 protected:
  static REACH_CATCH_ACTION& reach_of(PLAYER& p) { return *static_cast<REACH_CATCH_ACTION*>(p.current_action); }
};

TEST_F(ReachCatch, UnderAHighKickHeTakesHisSpotFacesTheFlightAndCatchesAsItArrives) {
  PLAYER& c = put(0, 14, VECTOR_3D(-30.0f, 0.0f, 2.0f), 0.0f);
  // Ignoring drag, a climb of 17 m/s comes down after about 3.5 s, and 11 m/s over that time
  // covers about 38 m. The ball lands near x = -28, a short run from where he stands.
  launch(VECTOR_3D(10.0f, 1.0f, 0.0f), VECTOR_3D(-11.0f, 17.0f, 0.0f), &teams[1].players[9], SPIN_KICK_31);
  c.force_action(REACH_CATCH_ACTION(&c, 375));
  int ticks = 0;
  // Start values far beyond the limits, so if he is never ready the distance and facing checks
  // fail as well.
  float spot_miss = 1e9f, facing_miss = 1e9f;
  bool ready_seen = false;
  for (; ticks < 600 && ball.carrier == nullptr && c.current_action->kind == REACH_CATCH_ACTION_KIND; ++ticks) {
    step(c);
    // The step may have dropped the action, and casting whatever took its place to a reaching
    // catch would be wrong.
    if (c.current_action->kind != REACH_CATCH_ACTION_KIND) break;
    REACH_CATCH_ACTION& r = reach_of(c);
    // Taken on the first tick he is ready, so the checks hold him to being on the spot and turned
    // to the flight by then, not merely by the catch.
    if ((r.reach_flags & REACH_READY) != 0 && !ready_seen) {
      ready_seen = true;
      spot_miss = std::hypot(r.spot.x - c.kinematics.position.x, r.spot.z - c.kinematics.position.z);
      facing_miss = std::fabs(angle_difference(r.facing, c.kinematics.heading));
    }
  }
  EXPECT_TRUE(ready_seen);
  EXPECT_LE(spot_miss, 0.05f);
  EXPECT_LE(facing_miss, 0.01f);
  EXPECT_EQ(ball.carrier, &c);
  EXPECT_EQ(calls->effects, std::vector<int32_t>{5});
}

TEST_F(ReachCatch, TheReachStartedWithNoTimeLeftPlaysAtAFiniteRate) {
  PLAYER& c = put(0, 14, ZERO_VECTOR, 0.0f);
  launch(VECTOR_3D(0.0f, 8.0f, 0.0f), ZERO_VECTOR, nullptr, SPIN_KICK_31);
  c.force_action(REACH_CATCH_ACTION(&c, 375));
  REACH_CATCH_ACTION& r = reach_of(c);
  r.flags |= ACTION_STARTED;
  r.reach_flags = REACH_READY;
  r.catch_anim = 217;
  // With the spot already taken and no time left, a rate worked out as clip length over time left
  // would divide by 0.
  r.time_left = 0.0f;
  c.run_current_action();
  ASSERT_EQ(c.anim_state.anim, 217);
  EXPECT_TRUE(std::isfinite(c.anim_state.rate));
  EXPECT_GT(c.anim_state.rate, 0.0f);
}

TEST_F(ReachCatch, ABallThatBouncesFirstEndsItWithoutACatch) {
  PLAYER& c = put(0, 14, VECTOR_3D(-30.0f, 0.0f, 2.0f), 0.0f);
  launch(VECTOR_3D(10.0f, 1.0f, 0.0f), VECTOR_3D(-11.0f, 17.0f, 0.0f), &teams[1].players[9], SPIN_KICK_31);
  c.force_action(REACH_CATCH_ACTION(&c, 375));
  step(c);
  ASSERT_EQ(c.current_action->kind, REACH_CATCH_ACTION_KIND);
  // Marks the bounce by hand during the flight, so the next tick must end the action although the
  // ball is still far from him.
  ball.state_flags |= BALL_BOUNCED;
  step(c);
  EXPECT_NE(c.current_action->kind, REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(ball.carrier, nullptr);
}

TEST_F(Catch, InItsClipTheCatcherIsSteeredAndTheCatchClipPlaysOn) {
  PLAYER& c = put(0, 11, ZERO_VECTOR, 0.0f);
  run(c, 6.0f);
  launch(VECTOR_3D(-3.0f, 1.2f, 8.0f), VECTOR_3D(3.0f, 3.5f, -2.0f), &teams[0].players[9], SPIN_PASS);
  c.force_action(CATCH_ACTION(&c, 375));
  int32_t clip = -1;
  for (int i = 0; i < 240 && clip < 0 && c.current_action->kind == CATCH_ACTION_KIND; ++i) {
    step(c);
    if (c.current_action->kind == CATCH_ACTION_KIND && catch_of(c).state == CATCH_PLAYING) clip = c.anim_state.anim;
  }
  // Fails both when no catch clip was reached, leaving -1, and when the clip is below the catch
  // clips. The loop below compares each tick with this one.
  ASSERT_GE(clip, 232);
  // Until the ball arrives every tick steers him directly: his velocity is his own to integrate
  // and no run cycle takes the clip's place.
  while (ball.carrier != &c && c.current_action->kind == CATCH_ACTION_KIND && catch_of(c).state == CATCH_PLAYING) {
    EXPECT_EQ(c.anim_state.anim, clip);
    step(c);
    // Asked again after the step because on the arrival tick he leaves the playing state, and
    // steering is no longer required of him then.
    if (c.current_action->kind == CATCH_ACTION_KIND && catch_of(c).state == CATCH_PLAYING) {
      EXPECT_NE(c.flags & PERSON_STEERED, 0u);
    }
  }
  EXPECT_EQ(ball.carrier, &c);
}

TEST_F(Catch, APersonHoldingTheCaughtBallPassesAtOnceToTheSideHeAsks) {
  struct CASE {
    float heading;
    int32_t counter;
    int32_t pass_clip;
  };
  // The clip follows the heading and the side together: 213 when the heading and the counter have
  // the same sign, 210 when they differ.
  const CASE cases[] = {{1.5707964f, 1, 213}, {-1.5707964f, 1, 210}, {1.5707964f, -1, 210}, {-1.5707964f, -1, 213}};
  for (const CASE& k : cases) {
    SetUp();
    PLAYER& c = put(0, 11, ZERO_VECTOR, k.heading);
    // The partner stands on the side the counter names, at z = 6 for 1 and z = -6 for -1.
    PLAYER& partner = put(0, 13, VECTOR_3D(-3.0f, 0.0f, 6.0f * static_cast<float>(k.counter)), k.heading);
    // Marks his slot as played by a person, which is the case under test; it is put back at the
    // end of the row.
    teams[0].slot_human[11] = 1;
    ball.give_to_player(c, 0.0f);
    c.force_action(CATCH_ACTION(&c, 1000));
    CATCH_ACTION& a = catch_of(c);
    a.flags |= ACTION_STARTED;
    a.state = CATCH_HOLDING;
    c.link.partner = &partner;
    c.link.counter = k.counter;
    c.run_current_action();
    EXPECT_EQ(c.anim_state.anim, k.pass_clip) << k.heading << " " << k.counter;
    EXPECT_EQ(a.state, CATCH_FINISHED);
    // The pass leaves at the clip's end and he runs out of it.
    a.anim_ended(0.0f);
    EXPECT_EQ(ball.carrier, nullptr);
    EXPECT_EQ(ball.previous_holder, &c);
    EXPECT_EQ(c.anim_state.anim, k.pass_clip + 1);
    EXPECT_EQ(count_of("pass_tracker_note_pass_flags 0 11 8"), 1);
    a.anim_ended(0.0f);
    EXPECT_TRUE(a.is_done());
    EXPECT_EQ(c.anim_state.anim, 7);
    teams[0].slot_human[11] = 0;
    TearDown();
  }
}
