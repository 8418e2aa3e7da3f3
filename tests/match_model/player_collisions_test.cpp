// The contact push between people and off the posts, how it bends a run, and how it turns a
// player's heading.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "core/random.h"
#include "match_model/player_collisions.h"
#include "match_model/proximity_grid.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"

namespace {

// Spreads everyone out of reach of each other, so that a push seen in a test comes from the people
// that test has moved together.
class PlayerCollisions : public ::testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    calls = &record_ball_services();
    for (int32_t t = 0; t < 2; ++t) {
      for (int32_t s = 0; s < 15; ++s) {
        PLAYER& p = teams[t].players[s];
        // Neighbours stand 8 m apart and the teams 60 m apart, well over the 1.5 m at which people
        // push.
        p.kinematics.set_position(VECTOR_3D(-56.0f + 8.0f * s, 0.0f, t == 0 ? -30.0f : 30.0f));
        p.kinematics.set_velocity(ZERO_VECTOR);
        // The reset is given the person as well as his push state; later calls pass the state
        // alone and still act on his velocity and heading.
        reset_contact_push(p.collision_state, p);
      }
    }
    proximity_grid.clear();
  }
  void TearDown() override {
    stop_recording_ball_services();
    tear_down_match_teams();
  }
  // The grid must be updated first, since the collisions are resolved from the pairs it finds; in
  // the other order the pushes would follow the positions of the tick before.
  void tick() {
    proximity_grid.update();
    resolve_player_collisions();
  }
  BALL_SERVICE_CALLS* calls = nullptr;
};

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PlayerCollisions, PeoplePushEachOtherApartWithinReach) {
  struct CASE {
    float gap_x;
    float gap_z;
    float push;  // on a, along +x
  };
  // The push is 1.25 times the gap divided by its squared length. For 1.4 m on both axes that is
  // 1.75 / 3.92, about 0.45 along x, although the two are 1.98 m apart: reach is tested on each
  // axis, not on the distance.
  const CASE cases[] = {
      {1.0f, 0.0f, 1.25f},  // 1.25 / d
      {0.5f, 0.0f, 2.5f},
      {1.6f, 0.0f, 0.0f},   // each axis must be within 1.5 m
      {1.4f, 1.4f, 1.25f * 1.4f / (2.0f * 1.4f * 1.4f)},
  };
  PLAYER& a = teams[0].players[0];
  PLAYER& b = teams[1].players[0];
  for (const CASE& c : cases) {
    a.kinematics.set_position(VECTOR_3D(10.0f + c.gap_x, 0.0f, 0.0f + c.gap_z));
    b.kinematics.set_position(VECTOR_3D(10.0f, 0.0f, 0.0f));
    tick();
    EXPECT_NEAR(a.collision_state.push.x, c.push, 1e-5f) << c.gap_x;
    EXPECT_NEAR(b.collision_state.push.x, -c.push, 1e-5f) << c.gap_x;
    EXPECT_EQ(a.collision_state.push.y, 0.0f);
    EXPECT_EQ((a.collision_state.flags & PUSH_IN_FORCE) != 0, c.push != 0.0f) << c.gap_x;
  }
}

// The rule looks at the other person's speed, not the human's own. At 3 m/s the computer player
// takes the push alone; at 1 m/s he counts as standing and both are pushed.
TEST_F(PlayerCollisions, AHumanPlayerIsShovedOnlyBySomeoneStandingStill) {
  PLAYER& human = teams[0].players[3];
  PLAYER& computer = teams[1].players[3];
  teams[0].slot_human[3] = 1;
  human.kinematics.set_position(VECTOR_3D(0.0f, 0.0f, 0.0f));
  human.kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
  computer.kinematics.set_position(VECTOR_3D(1.0f, 0.0f, 0.0f));
  computer.kinematics.set_velocity(VECTOR_3D(3.0f, 0.0f, 0.0f));
  tick();
  EXPECT_EQ(human.collision_state.push.x, 0.0f);
  EXPECT_NEAR(computer.collision_state.push.x, 1.25f, 1e-5f);
  computer.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f));
  tick();
  EXPECT_NEAR(human.collision_state.push.x, -1.25f, 1e-5f);
  EXPECT_NEAR(computer.collision_state.push.x, 1.25f, 1e-5f);
  teams[0].slot_human[3] = 0;
}

// The posts stand at x = 50 and -50, z = 2.8 and -2.8, and push with 2 / d, harder than a person's
// 1.25 / d. Half a metre from one the push is 4, a metre from another it is 2.
TEST_F(PlayerCollisions, ThePostsPushPeopleAway) {
  PLAYER& p = teams[0].players[6];
  p.kinematics.set_position(VECTOR_3D(50.0f, 0.0f, 2.3f));
  tick();
  EXPECT_NEAR(p.collision_state.push.z, -4.0f, 1e-5f);
  EXPECT_NEAR(p.collision_state.push.x, 0.0f, 1e-6f);
  PLAYER& q = teams[1].players[6];
  q.kinematics.set_position(VECTOR_3D(-49.0f, 0.0f, -2.8f));
  tick();
  EXPECT_NEAR(q.collision_state.push.x, 2.0f, 1e-5f);
}

// Thirty players and three officials in a square of about 2.4 m could make up to 528 pairs, so
// this loads the grid's pair list as well as the arithmetic. The fixed seed gives the same heap on
// each run.
TEST_F(PlayerCollisions, AHeapOfEveryoneWithTwoOnOnePointStaysFinite) {
  PERSON officials[3];
  for (int32_t k = 0; k < 3; ++k) calls->officials[k] = &officials[k];
  random_seed(5);
  auto scatter = [](PERSON& p) {
    const float x = 20.0f + 2.4f * (static_cast<float>(random_int()) / 32767.0f - 0.5f);
    const float z = 2.4f * (static_cast<float>(random_int()) / 32767.0f - 0.5f);
    p.kinematics.set_position(VECTOR_3D(x, 0.0f, z));
    p.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.5f));
  };
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) scatter(p);
  }
  for (PERSON& o : officials) scatter(o);
  // Team-mates on one point, and a player on a post.
  teams[0].players[1].kinematics.set_position(teams[0].players[0].kinematics.position);
  // He is at no distance from the post, where a plain division by the distance would not give a
  // finite push.
  teams[1].players[14].kinematics.set_position(VECTOR_3D(50.0f, 0.0f, 2.8f));
  calls->frame_time = 1.0f / 60.0f;
  for (int t = 0; t < 120; ++t) {
    tick();
    EXPECT_LE(proximity_grid.pair_count, GRID_PAIR_CAPACITY);
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        ASSERT_TRUE(finite(p.collision_state.push)) << t;
        VECTOR_3D v = p.kinematics.velocity;
        // The push bends a copy of the velocity, which is then stored and integrated, so each of
        // the 120 ticks starts from positions the last one's pushes have changed.
        apply_contact_push(p.collision_state, v);
        ASSERT_TRUE(finite(v));
        p.kinematics.set_velocity(v);
        p.kinematics.integrate(calls->frame_time);
        ASSERT_TRUE(finite(p.kinematics.position));
      }
      team.resort_players();
    }
  }
  // The officials are locals of this test, so the recorder must let go of them before they are
  // destroyed.
  for (int32_t k = 0; k < 3; ++k) calls->officials[k] = nullptr;
}

// The run is turned by adding the push and scaling the ground speed back to what it was; the
// vertical part stays out of it. A sum of zero length has no direction to scale, hence the case
// that leaves the run alone.
TEST_F(PlayerCollisions, ThePushBendsARunWithoutChangingItsSpeed) {
  PLAYER& p = teams[0].players[2];
  calls->frame_time = 0.05f;
  p.collision_state.flags |= PUSH_IN_FORCE;
  p.collision_state.push = VECTOR_3D(0.0f, 0.0f, 2.0f);
  p.kinematics.set_velocity(VECTOR_3D(4.0f, 1.0f, 0.0f));
  VECTOR_3D v = p.kinematics.velocity;
  apply_contact_push(p.collision_state, v);
  EXPECT_NEAR(std::hypot(v.x, v.z), 4.0f, 1e-5f);
  EXPECT_GT(v.z, 0.0f);
  EXPECT_EQ(v.y, 1.0f);
  // A push that would stop the run exactly leaves it as it was.
  p.collision_state.push = VECTOR_3D(-4.0f, 0.0f, 0.0f);
  v = VECTOR_3D(4.0f, 0.0f, 0.0f);
  apply_contact_push(p.collision_state, v);
  EXPECT_EQ(v, VECTOR_3D(4.0f, 0.0f, 0.0f));
  // Standing still, or without a push in force, nothing changes.
  p.kinematics.set_velocity(ZERO_VECTOR);
  // Whether he stands still is judged by his own stored velocity, not by the vector passed in: the
  // vector here is moving, the push is still in force, and it comes back unchanged.
  v = VECTOR_3D(1.0f, 0.0f, 0.0f);
  apply_contact_push(p.collision_state, v);
  EXPECT_EQ(v, VECTOR_3D(1.0f, 0.0f, 0.0f));
}

// Each call turns him by 2 x 0.02 = 0.04 rad and returns true until the animated heading is within
// 0.196 rad of the push's direction, here pi / 2. From 0 that takes about 35 calls when both
// headings move together; the limit of 200 just keeps a failure from looping forever.
TEST_F(PlayerCollisions, TheHeadingTurnsTowardThePushAtTwoRadiansASecond) {
  PLAYER& p = teams[0].players[2];
  const float dt = 0.02f;
  calls->frame_time = dt;
  p.collision_state.flags |= PUSH_IN_FORCE;
  // A push straight to the right of a run along +z.
  p.collision_state.push = VECTOR_3D(1.0f, 0.0f, 0.0f);
  p.kinematics.heading = 0.0f;
  p.animated_heading = 0.0f;
  int turns = 0;
  float previous = p.kinematics.heading;
  while (turn_heading_toward_push(p.collision_state) && turns < 200) {
    EXPECT_NEAR(p.kinematics.heading - previous, 2.0f * dt, 1e-5f);
    previous = p.kinematics.heading;
    ++turns;
  }
  EXPECT_GT(turns, 0);
  EXPECT_LT(turns, 200);
  EXPECT_LE(std::fabs(angle_difference(1.5707964f, p.animated_heading)), 0.19634955f);
  p.collision_state.flags &= ~PUSH_IN_FORCE;
  EXPECT_FALSE(turn_heading_toward_push(p.collision_state));
}

}  // namespace
