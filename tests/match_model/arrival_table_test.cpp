// The arrival table against the ball it follows: its entries come due after 0.3 s, a new flight of a
// loose ball (a knock-on, a tap) makes it rebuild, and the ball's own ticks age it and mark it stale
// as the flight passes its events.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_play_fixture.h"
#include "fake_clip_table.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"

namespace {

class ArrivalTableFlight : public BALL_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    BALL_PLAY_FIXTURE::SetUp();
    calls->frame_time = 0.02f;
    // The ball's own calls reach the real table.
    BALL_SERVICES_SEAM services = ball_services();
    services.age_arrival_table = [] { ball_intercept_table.age(); };
    services.mark_arrival_table_stale = [] { ball_intercept_table.mark_stale(); };
    services_ = services;
    install_ball_services_seam(&services_);
    ball_intercept_table = BALL_INTERCEPT_TABLE();
  }
  void TearDown() override {
    ball_intercept_table = BALL_INTERCEPT_TABLE();
    BALL_PLAY_FIXTURE::TearDown();
  }
  static void drop_from(float height) {
    ball.place_for_restart(VECTOR_3D(0.0f, height, 0.0f));
    ball.launch_with_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f), 0.0f, 0, 100);
  }
  BALL_SERVICES_SEAM services_{};
};

}  // namespace

TEST_F(ArrivalTableFlight, AnEntryComesDueNoSoonerThanThreeTenthsOfASecond) {
  struct CASE {
    float time;
    bool usable;
  };
  for (const CASE& c : {CASE{0.29f, false}, CASE{0.31f, true}}) {
    // Dropped to come down through the first catch's 1.2 m at that time.
    drop_from(fake_catch_height(0) + 0.5f * 9.812f * c.time * c.time);
    ASSERT_EQ(ball_intercept_table.refresh(), true) << "the lower catches come later";
    EXPECT_NEAR(ball_intercept_table.times[0], c.time, 1e-4f);
    EXPECT_EQ(ball_intercept_table.is_reachable(0), c.usable) << c.time;
  }
}

TEST_F(ArrivalTableFlight, ANewFlightOfALooseBallIsTakenUpAtTheNextQuestion) {
  ball.place_for_restart(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(10.0f, 15.0f, 0.0f), 0.0f, 0, 100);
  ASSERT_TRUE(ball_intercept_table.refresh());
  const float before = ball_intercept_table.time_to(0);
  // Knocked on in the air: nobody carried it, yet the table answers for the new flight.
  ball.launch_with_velocity(VECTOR_3D(-2.0f, 5.0f, 1.0f), 0.0f, SPIN_CATCH, 0);
  ASSERT_TRUE(ball_intercept_table.refresh());
  EXPECT_NE(ball_intercept_table.time_to(0), before);
  EXPECT_NEAR(ball_intercept_table.time_to(0), ball.time_to_height(fake_catch_height(0)), 1e-6f);
  EXPECT_EQ(ball_intercept_table.elapsed, 0.0f);
}

TEST_F(ArrivalTableFlight, TheBallsTicksAgeTheTableAndItsBounceMakesItRebuild) {
  ball.place_for_restart(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(8.0f, 9.0f, 0.0f), 0.0f, 0, 100);
  ASSERT_TRUE(ball_intercept_table.refresh());
  const float first_bounce = ball.sample_times[ball.sample_start];
  const float due = ball_intercept_table.time_to(0);
  ball.update(0.02f);
  ball.update(0.02f);
  EXPECT_NEAR(ball_intercept_table.elapsed, 0.04f, 1e-6f);
  EXPECT_NEAR(ball_intercept_table.time_to(0), due - 0.04f, 1e-5f);
  EXPECT_EQ(ball_intercept_table.stale, 0);
  float t = 0.04f;
  while (t < first_bounce) {
    ball.update(0.02f);
    t += 0.02f;
  }
  EXPECT_EQ(ball_intercept_table.stale, 1) << "the bounce changed the flight";
  ball_intercept_table.refresh();
  EXPECT_EQ(ball_intercept_table.elapsed, 0.0f);
  EXPECT_NEAR(ball_intercept_table.times[0], ball.time_to_height(fake_catch_height(0)), 1e-6f);
}
