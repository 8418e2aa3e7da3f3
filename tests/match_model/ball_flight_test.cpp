// The ball's launches, spin set-ups, prepared kicks and the ring of predicted events it follows.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "core/random.h"
#include "match_model/ball.h"

namespace {

// Default tolerance for values reached in a few float operations; longer paths pass a wider one.
constexpr float NEAR = 1e-4f;

// Spin and place kicks draw random numbers, so the seed is fixed for each test. The recorder's
// call lists are kept at hand in calls.
class BallFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    renew_ball();
    calls = &record_ball_services();
    random_seed(1);
  }
  void TearDown() override {
    stop_recording_ball_services();
    renew_ball();
  }
  // A restart may move the spot it is given, as it does when it raises one at height 0 to the
  // resting height. Writing the position again makes the ball start exactly at p.
  void put_ball(const VECTOR_3D& p) {
    ball.place_for_restart(p);
    ball.body.position = p;
  }
  // Index in the ring of the i-th predicted event, counted from the next one due. The remainder
  // wraps it: a sum of FLIGHT_SLOTS gives slot 0.
  int32_t slot(int32_t i) const { return (ball.sample_start + i) % FLIGHT_SLOTS; }
  BALL_SERVICE_CALLS* calls = nullptr;
};

void expect_near(const VECTOR_3D& v, const VECTOR_3D& expected, float tolerance = NEAR) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(BallFlight, LaunchToPointArrivesAtThePointAfterTheFlightTime) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_to_point(VECTOR_3D(10.0f, 1.0f, 0.0f), 1.0f, 0.0f, 0, 50);
  // The start and the target are level, so the ball must rise for half of the 1 s flight: 9.812 /
  // 2 = 4.906 m/s upward, with 10 m/s covering the 10 m.
  expect_near(ball.body.velocity, VECTOR_3D(10.0f, 4.906f, 0.0f));
  expect_near(ball.position_at(1.0f), VECTOR_3D(10.0f, 1.0f, 0.0f), 1e-3f);
  EXPECT_TRUE(ball.has_state(BALL_JUST_LAUNCHED));
  expect_near(ball.release_point, VECTOR_3D(0.0f, 1.0f, 0.0f));
  // The launch is recorded for the replay and predicted at once.
  ASSERT_FALSE(calls->ball_event_offsets.empty());
  EXPECT_GT(ball.sample_count, 0);
}

TEST_F(BallFlight, FirstUpdateAfterALaunchMovesOnlyTheRestOfTheTick) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  // The launch happens 0.01 s into the tick. The first update therefore has 0.01 s left and moves
  // the ball 0.1 m; the next one takes its full 0.02 s and adds 0.2 m.
  ball.launch_with_velocity(VECTOR_3D(10.0f, 0.0f, 0.0f), 0.01f, 0, 50);
  ball.update(0.02f);
  EXPECT_NEAR(ball.body.position.x, 0.1f, NEAR);
  EXPECT_FALSE(ball.has_state(BALL_JUST_LAUNCHED));
  ball.update(0.02f);
  EXPECT_NEAR(ball.body.position.x, 0.3f, NEAR);
}

TEST_F(BallFlight, ARingOfMoreThan29EventsHolds29AndRefills) {
  // Racing between the end walls, the ball meets one every 0.06 s for seconds on end.
  put_ball(VECTOR_3D(0.0f, 50.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(3000.0f, 0.0f, 0.0f), 0.0f, 0, 50);
  EXPECT_EQ(ball.sample_count, FLIGHT_EVENT_LIMIT);
  // Slots beyond the last event must read as no event at the horizon, so nothing stale from an
  // earlier flight remains in them.
  for (int32_t i = ball.sample_count; i < FLIGHT_SLOTS; ++i) {
    EXPECT_EQ(ball.sample_kinds[slot(i)], FLIGHT_EVENT_NONE);
    EXPECT_EQ(ball.sample_times[slot(i)], FLIGHT_HORIZON);
  }
  const float first = ball.sample_times[ball.sample_start];
  // Stepping just past the first event uses it up, and the count must be back at the limit by the
  // end of the same update.
  ball.update(first + 0.001f);
  EXPECT_EQ(ball.sample_count, FLIGHT_EVENT_LIMIT);
  // These 5 s also take in the fall from 50 m, which lasts about 3.2 s, so wall and ground events
  // mix in the ring.
  for (int tick = 0; tick < 100; ++tick) {
    ball.update(0.05f);
    EXPECT_LE(ball.sample_count, FLIGHT_EVENT_LIMIT);
  }
}

TEST_F(BallFlight, CurlLastsUntilTheFirstContact) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_curve(3.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(20.0f, 10.0f, 0.0f), 0.0f, 0, 50);
  EXPECT_NEAR(ball.body.acceleration.z, 3.0f, NEAR);
  ASSERT_GT(ball.sample_count, 1);
  const float landing = ball.sample_times[ball.sample_start];
  // Before the contact the ball curls toward +z at 3 m/s^2.
  EXPECT_NEAR(ball.position_at(1.0f).z, 1.5f, 1e-3f);
  for (int32_t i = 0; i < ball.sample_count; ++i) {
    // A sample holds the body as it leaves the event, so the curl must already be gone from the
    // first one on.
    expect_near(ball.samples[slot(i)].acceleration, VECTOR_3D(0.0f, -GRAVITY, 0.0f));
  }
  // After it the ball flies under plain gravity: its sideways speed no longer grows.
  const BALL_BODY& bounced = ball.samples[ball.sample_start];
  const float t = 0.1f;
  EXPECT_NEAR(ball.position_at(landing + t).z, bounced.position.z + bounced.velocity.z * t, 1e-3f);
}

TEST_F(BallFlight, IrregularTicksFollowTheForecastExactlyAndTheBallRests) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(15.0f, 12.0f, 3.0f), 0.0f, SPIN_KICK_28, 60);
  ASSERT_GT(ball.sample_count, 2);
  struct EVENT {
    float time;
    VECTOR_3D position;
  };
  // Copied before the first update, because updates use up the events in the ring.
  std::vector<EVENT> forecast;
  for (int32_t i = 0; i < ball.sample_count; ++i) {
    const float t = ball.sample_times[slot(i)];
    forecast.push_back({t, ball.samples[slot(i)].position});
    // The forecast's path reaches each event where the event lies.
    expect_near(ball.position_at(t), ball.samples[slot(i)].position, 2e-3f);
  }
  // The launch itself was recorded as a ball event. It is dropped so that the list holds just the
  // contacts passed during the updates.
  calls->ball_event_offsets.clear();
  calls->ball_event_bodies.clear();
  // Uneven steps from 7 ms to 200 ms make events fall at different places within a tick, and the
  // path must not depend on that.
  const float ticks[] = {0.016f, 0.033f, 0.2f, 0.05f, 0.0166667f, 0.1f, 0.007f};
  float now = 0.0f;
  std::vector<EVENT> passed;
  // Seven ticks last about 0.42 s, so the limit of 2000 covers some 845 rounds of the 7 steps
  // divided by three, well over a minute; it stops a ball that would not settle.
  for (int n = 0; n < 2000 && !ball.is_loose_at_rest(); ++n) {
    const float dt = ticks[n % 7];
    ball.update(dt);
    for (size_t k = 0; k < calls->ball_event_offsets.size(); ++k) {
      // Offsets count from the start of the tick, so the time already passed is added before
      // comparing with the forecast.
      passed.push_back({now + calls->ball_event_offsets[k], calls->ball_event_bodies[k].position});
    }
    calls->ball_event_offsets.clear();
    calls->ball_event_bodies.clear();
    now += dt;
  }
  EXPECT_TRUE(ball.is_loose_at_rest());
  EXPECT_NEAR(ball.body.position.y, BALL_GROUND_HEIGHT, 1e-5f);
  EXPECT_LT(now, FLIGHT_HORIZON);
  ASSERT_EQ(passed.size(), forecast.size());
  for (size_t k = 0; k < forecast.size(); ++k) {
    EXPECT_NEAR(passed[k].time, forecast[k].time, 1e-3f);
    // Times may differ by rounding in the running sum, but positions must match bit for bit: an
    // update has to take the body stored with the event, not work it out again.
    EXPECT_EQ(passed[k].position, forecast[k].position);
  }
  EXPECT_TRUE(ball.has_state(BALL_BOUNCED));
}

TEST_F(BallFlight, AGroundEventInOpenPlayFinishesBothSetPlaysAndSounds) {
  calls->phase_id = OPEN_PLAY_PHASE_ID;
  put_ball(VECTOR_3D(0.0f, 5.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f, 0, 50);
  const float landing = ball.sample_times[ball.sample_start];
  const float vy = ball.samples[ball.sample_start].velocity.y;
  // One millisecond past the landing passes that contact and no later one, which is why a single
  // sound is expected below.
  ball.update(landing + 0.001f);
  ASSERT_EQ(calls->finished_plays.size(), 2u);
  EXPECT_EQ(calls->finished_plays[0].team_index, 0);
  EXPECT_EQ(calls->finished_plays[1].team_index, 1);
  EXPECT_EQ(calls->finished_plays[0].record_outcome, 1);
  ASSERT_EQ(calls->scaled_effects.size(), 1u);
  EXPECT_EQ(calls->scaled_effects[0].slot, BOUNCE_EFFECT);
  // Loudness grows with the upward speed after the bounce: 3 m/s would give 65 + 12.4, cut to 77.
  EXPECT_EQ(calls->scaled_effects[0].percentage, static_cast<int32_t>(65.0f + 62.0f * vy / 15.0f));
  EXPECT_GE(calls->table_stale_marks, 1);
}

TEST_F(BallFlight, OutsideOpenPlayABounceFinishesNoPlay) {
  // A phase other than open play. The bounce still sounds, but neither team's set play is finished
  // by it.
  calls->phase_id = 33;
  put_ball(VECTOR_3D(0.0f, 5.0f, 0.0f));
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, 0, 50);
  ball.update(ball.sample_times[ball.sample_start] + 0.001f);
  EXPECT_TRUE(calls->finished_plays.empty());
  EXPECT_EQ(calls->scaled_effects.size(), 1u);
}

TEST_F(BallFlight, FinishedFlightAnswersWithItsRestPoint) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(8.0f, 3.0f, 0.0f), 0.0f, 0, 50);
  float end_time = 0.0f;
  VECTOR_3D end;
  // The query succeeds because this forecast runs until the ball rests; its answer is the time and
  // place of the last event.
  ASSERT_TRUE(ball.get_last_flight_event(end_time, end));
  const int32_t last = slot(ball.sample_count - 1);
  EXPECT_EQ(end_time, ball.sample_times[last]);
  EXPECT_EQ(end, ball.samples[last].position);
  EXPECT_TRUE(ball.samples[last].is_at_rest());
  // Beyond the last event the forecast answers with where the ball is now.
  EXPECT_EQ(ball.position_at(end_time + 1.0f), ball.body.position);
  // The landing point is the first event, not the resting place at the end.
  EXPECT_EQ(ball.landing_point(), ball.samples[ball.sample_start].position);
}

TEST_F(BallFlight, HeightQuestionsUseTheCurrentParabola) {
  put_ball(VECTOR_3D(0.0f, 3.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(0.0f, -2.0f, 0.0f), 0.0f, 0, 50);
  // The ball is already falling from 3 m, so its present height is the highest it will have. A
  // target of 0.05 m is answered with 0, and one of 4 m, out of reach, with -1.
  EXPECT_EQ(ball.time_to_height(0.05f), 0.0f);
  EXPECT_EQ(ball.get_apex_height(), 3.0f);
  EXPECT_EQ(ball.time_to_height(4.0f), -1.0f);
  // The positive root of 3 - 2t - 4.906t^2 = 1 is about 0.466 s. The next check puts it back into
  // the parabola.
  const float t = ball.time_to_height(1.0f);
  EXPECT_NEAR(3.0f - 2.0f * t - 0.5f * GRAVITY * t * t, 1.0f, 1e-4f);
  EXPECT_NEAR(ball.vertical_speed_at(1.0f), -2.0f - GRAVITY, NEAR);
}

TEST_F(BallFlight, DegenerateLaunchesStayFinite) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_to_point(VECTOR_3D(3.0f, 1.0f, 0.0f), 0.0f, 0.0f, 0, 50);
  EXPECT_TRUE(finite(ball.body.velocity));
  // A flight time of 0 is raised to SHORTEST_FLIGHT_TIME, so the 3 m are divided by that and the
  // speed stays finite.
  EXPECT_NEAR(ball.body.velocity.x, 3.0f / SHORTEST_FLIGHT_TIME, 1e-2f);

  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  // Curl acts sideways to the horizontal direction of flight. A ball struck straight up has none,
  // so plain gravity must remain.
  ball.launch_with_curve(5.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(0.0f, 6.0f, 0.0f), 0.0f, 0, 50);
  expect_near(ball.body.acceleration, VECTOR_3D(0.0f, -GRAVITY, 0.0f));

  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_RECEIVE_PASS, 50);
  // A launch without speed gives no direction to take the spin axis from, so +x stands in. For the
  // same reason a z of 5 is answered with the largest float instead of a division by zero.
  expect_near(ball.body.spin_axis, VECTOR_3D(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(ball.time_to_reach_z(5.0f), LARGEST_FLOAT);
}

TEST_F(BallFlight, CatchSpinHalvesTheRateAndKeepsTheAxis) {
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  const VECTOR_3D axis(0.0f, 0.6f, 0.8f);
  // The axis already has length 1, since 0.36 + 0.64 = 1, so it can be compared exactly
  // afterwards. The second argument is the angle, and the rate is set separately.
  ball.body.set_spin(axis, 0.7f);
  ball.body.set_spin_rate(10.0f);
  ball.launch_with_velocity(VECTOR_3D(1.0f, 1.0f, 0.0f), 0.0f, SPIN_CATCH, 50);
  EXPECT_EQ(ball.body.spin_rate, 5.0f);
  EXPECT_EQ(ball.body.spin_axis, axis);
  EXPECT_EQ(ball.body.spin_angle, 0.7f);
  EXPECT_TRUE(ball.has_state(BALL_LOOSE_TOUCH));
}

TEST_F(BallFlight, SpinDrawsAreTakenInTheTablesOrder) {
  // A pass: the axis draw, then the rate, then its sign.
  put_ball(VECTOR_3D(0.0f, 1.0f, 0.0f));
  // The numbers are drawn once to learn them, then the seed is set back so that the launch draws
  // the same ones. An added or reordered draw in the launch would break the match.
  random_seed(7);
  const int r_axis = random_int();
  const int r_rate = random_int();
  const int r_sign = random_int();
  random_seed(7);
  ball.launch_with_velocity(VECTOR_3D(5.0f, 2.0f, 0.0f), 0.0f, SPIN_PASS, 70);
  // This comes to 0.2, so the axis before scaling is (0.2, 0.2 or -0.2, 1), of length about 1.039,
  // and afterwards about (0.192, 0.192 or -0.192, 0.962).
  const float e = 0.005f * 40.0f;
  VECTOR_3D axis(e, r_axis > 16383 ? e : -e, 1.0f);
  axis = axis / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  expect_near(ball.body.spin_axis, axis);
  // The rate lies between 6 and 16, and a sign draw below 16384 makes it negative.
  const float rate = (6.0f + 10.0f * static_cast<float>(r_rate) / 32767.0f) * (r_sign < 16384 ? -1.0f : 1.0f);
  EXPECT_NEAR(ball.body.spin_rate, rate, NEAR);
  EXPECT_TRUE(ball.has_state(BALL_PASSED));
  EXPECT_FALSE(ball.has_state(BALL_KICKED));

  // A poor kicker's kick: two axis signs, the rate, and a further draw that may reverse it.
  for (uint32_t seed = 1; seed < 6; ++seed) {
    random_seed(seed);
    // These two draws decide the axis signs. Their values are not needed, but skipping them would
    // shift the draws that follow.
    random_int();
    random_int();
    const int r_kick = random_int();
    const int r_reverse = random_int();
    random_seed(seed);
    ball.launch_with_velocity(VECTOR_3D(5.0f, 9.0f, 0.0f), 0.0f, SPIN_KICK_29, 30);
    // The size is a whole number from 20 to 40, which allows an exact comparison. A rate draw of
    // 16384 gives 30, and a last draw above 16383 makes it -30.
    const float kick_rate = (20.0f + std::floor(20.0f * static_cast<float>(r_kick) / 32767.0f)) * (r_reverse > 16383 ? -1.0f : 1.0f);
    EXPECT_EQ(ball.body.spin_rate, kick_rate);
    EXPECT_TRUE(ball.has_state(BALL_KICKED));
  }
}

TEST_F(BallFlight, PlaceKickAimsOverTheBarFromFiftyMetres) {
  const VECTOR_3D spot(0.0f, 0.1f, 0.0f);
  ball.prepare_place_kick(0.0f, 0.0f, 0.0f, 0.0f, 1, 1, 80, spot);
  // Without curl or wind the kick crosses the line when x has covered the 50 m.
  const VECTOR_3D at_line = ball.predict_kick_point(50.0f / ball.get_kick_params()[0].x);
  EXPECT_NEAR(at_line.x, 50.0f, 0.1f);
  EXPECT_NEAR(at_line.y, 3.7f, 0.05f);
  EXPECT_LT(std::fabs(at_line.z), POST_Z);
  // Preparing a kick clears the mark, so the next guide is built for this kick and not taken from
  // an earlier one.
  EXPECT_EQ(ball.guide_built, 0);

  // Without the make flag: the formula's lower height, outside the posts.
  ball.prepare_place_kick(0.0f, 0.0f, 0.0f, 0.0f, 0, 1, 80, spot);
  const VECTOR_3D missed = ball.predict_kick_point(50.0f / ball.get_kick_params()[0].x);
  // The miss is sideways: the ball is still above 3.7 m at the line but outside the posts.
  EXPECT_GT(std::fabs(missed.z), POST_Z);
  EXPECT_LT(missed.y, 5.0f);
  EXPECT_GT(missed.y, 3.7f);
}

TEST_F(BallFlight, AStronglyCurledPlaceKickEndsWithFiniteAim) {
  // The curves run from none to far beyond a normal kick, in both directions, since the aim has to
  // make up for the curl and must not run off to infinity.
  for (const float curve : {0.0f, 8.0f, 40.0f, -200.0f}) {
    ball.prepare_place_kick(curve, 3.0f, 0.0f, -4.0f, 1, 0, 60, VECTOR_3D(10.0f, 0.1f, 20.0f));
    EXPECT_TRUE(finite(ball.kick.velocity)) << curve;
    EXPECT_TRUE(finite(ball.kick.acceleration)) << curve;
  }
  // A spot on the aim point itself.
  random_seed(3);
  // The spot is on the goal line midway between the posts, so the horizontal distance to the aim
  // point is zero and there is no direction to scale.
  ball.prepare_place_kick(2.0f, 0.0f, 0.0f, 0.0f, 1, 1, 105, VECTOR_3D(50.0f, 0.1f, 0.0f));
  EXPECT_TRUE(finite(ball.kick.velocity));
}

TEST_F(BallFlight, PreparedKickQueries) {
  ball.set_kick_to_point(VECTOR_3D(0.0f, 0.1f, 0.0f), VECTOR_3D(30.0f, 0.1f, 0.0f), 2.0f);
  expect_near(ball.predict_kick_point(2.0f), VECTOR_3D(30.0f, 0.1f, 0.0f), 1e-3f);
  EXPECT_NEAR(ball.kick_flight_time(), 2.0f, 1e-3f);
  // The kick needs 15 m/s forward and 9.812 m/s upward for 30 m in 2 s. Its rise is the square of
  // 9.812 over twice gravity, which is half of 9.812.
  EXPECT_NEAR(ball.kick_apex_height(), 0.1f + 9.812f / 2.0f, 1e-3f);
  // This query follows the launch direction without gravity: one second adds 15 m forward and the
  // full 9.812 m upward.
  expect_near(ball.kick_point_along(1.0f), VECTOR_3D(15.0f, 0.1f + 9.812f, 0.0f), 1e-3f);
  ball.set_kick(2.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(0.0f, 5.0f, 10.0f), ZERO_VECTOR);
  // Curl turns with the direction of flight. A kick along +x with a positive curve bends toward
  // +z, so this one along +z bends toward -x.
  expect_near(ball.kick.acceleration, VECTOR_3D(-2.0f, -GRAVITY, 0.0f));
  EXPECT_EQ(ball.kick_curve, 2.0f);
}

}  // namespace
