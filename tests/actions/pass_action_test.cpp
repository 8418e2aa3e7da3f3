// The carrier's hand pass over the generated clip tree: the wind-up chosen by where the receiver
// will be and whether the passer runs, the turn it leaves him to make, the release at its end and
// the pass called off on the way.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/locomotion.h"
#include "actions/pass_action.h"
#include "ball_actions_fixture.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"

namespace {

constexpr float DEG = 0.017453292f;

class Pass : public BallActionFixture {
 protected:
  // Team 0's fly-half with the ball at the origin facing +x, his receiver placed at the bearing
  // (from his heading) and distance, both moving at the speed along +x.
  PLAYER& passer_with(float bearing_deg, float distance, float speed) {
    PLAYER& p = put(0, 9, ZERO_VECTOR, 1.5707964f);
    ball.give_to_player(p, 0.0f);
    PLAYER& r = put(0, 12, heading_direction(1.5707964f + bearing_deg * DEG) * distance, 1.5707964f);
    if (speed > 0.0f) {
      run(p, speed);
      r.kinematics.set_velocity(VECTOR_3D(speed, 0.0f, 0.0f));
    }
    p.link.partner = &r;
    p.link.counter = bearing_deg > 0.0f ? 1 : -1;
    return p;
  }
};

}  // namespace

TEST_F(Pass, TheWindUpFollowsTheReceiversBearingTheGaitAndHowNearHeIs) {
  struct CASE {
    float d;  // degrees
    bool moving, near;
    int32_t clip;
    float residual;  // degrees
  };
  const CASE cases[] = {
      {30, false, true, 191, 30},    {-30, false, true, 191, -30},  {60, false, true, 195, -30},
      {-60, false, true, 193, 30},   {150, false, true, 195, 60},   {-150, false, false, 193, -60},
      {30, true, true, 197, -6},     {-30, true, true, 199, 6},     {60, true, true, 203, -30},
      {-60, true, false, 201, 30},   {150, true, true, 207, 6},     {-150, true, true, 205, -6},
      {150, true, false, 203, 60},   {-150, true, false, 201, -60},
  };
  for (const CASE& c : cases) {
    float f = 0.0f;
    EXPECT_EQ(choose_pass_wind_up(c.d * DEG, c.moving, c.near, f), c.clip)
        << c.d << (c.moving ? " moving" : " standing") << (c.near ? " near" : " far");
    EXPECT_NEAR(f / DEG, c.residual, 1e-3f) << c.d;
  }
}

TEST_F(Pass, TheWindUpTurnsHimTwoThirdsOfWhatItLeavesAndTheBallGoesAtItsEnd) {
  struct CASE {
    float bearing, distance, speed;
    int32_t clip;
  };
  const CASE cases[] = {{0.0f, 6.0f, 0.0f, 191}, {70.0f, 6.0f, 0.0f, 195}, {-40.0f, 10.0f, 6.0f, 199},
                        {100.0f, 7.0f, 6.0f, 203}, {160.0f, 6.0f, 6.0f, 207}, {-160.0f, 12.0f, 6.0f, 201}};
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& p = passer_with(c.bearing, c.distance, c.speed);
    const float start = p.get_heading();
    p.force_action(PASS_ACTION(&p, 1000, 0));
    step(p);
    ASSERT_EQ(p.anim_state.anim, c.clip) << c.bearing;
    const auto& a = *static_cast<const PASS_ACTION*>(p.current_action);
    EXPECT_FLOAT_EQ(p.anim_state.rate, 1.5f);
    const float f = a.turn_rate * anim_get_end_time(c.clip);
    bool released = false;
    float at_release = 0.0f;
    for (int i = 0; i < 120 && !released; ++i) {
      step(p);
      released = ball.carrier != &p;
      if (released) at_release = p.get_heading();
    }
    ASSERT_TRUE(released) << c.bearing;
    // The clip's own turn is folded at the release; the action's turn is two thirds of f.
    const float turned = angle_difference(at_release, start);
    EXPECT_NEAR(turned, pass_clip_turn(c.clip) + f * (2.0f / 3.0f), 1.0f * DEG) << c.bearing;
    EXPECT_EQ(p.anim_state.anim, c.clip + 1) << "the follow-through";
    EXPECT_EQ(count_of("pass_tracker_set_player 0 9"), 1);
    EXPECT_EQ(count_of("pass_tracker_note_pass_flags 0 9 16") + count_of("pass_tracker_note_pass 0 9"), 1);
    EXPECT_EQ(count_of("pass_tracker_note_pass_flags 0 9 16"), c.clip >= 205 ? 1 : 0);
    TearDown();
  }
}

TEST_F(Pass, CalledOffDuringTheWindUpHeKeepsTheBall) {
  for (const float speed : {0.0f, 6.0f}) {
    SetUp();
    PLAYER& p = passer_with(40.0f, 6.0f, speed);
    p.force_action(PASS_ACTION(&p, 1000, 0));
    step(p);
    p.link.set_pass_flag(1);
    step(p);
    EXPECT_NE(p.current_action->kind, PASS_ACTION_KIND) << speed;
    EXPECT_EQ(ball.carrier, &p) << speed;
    if (speed > 0.0f) {
      EXPECT_TRUE(p.anim_state.anim >= 3 && p.anim_state.anim <= 9) << "a carrying run cycle: " << p.anim_state.anim;
    } else {
      EXPECT_EQ(p.anim_state.anim, 1) << "the carrying stance";
    }
    EXPECT_EQ(count_of("pass_tracker"), 0);
    TearDown();
  }
}

TEST_F(Pass, AStandingPassEndsStillAndAMovingOneKeepsHisSpeed) {
  for (const float speed : {0.0f, 6.0f}) {
    SetUp();
    PLAYER& p = passer_with(20.0f, 6.0f, speed);
    p.force_action(PASS_ACTION(&p, 1000, 0));
    float at_release = -1.0f;
    for (int i = 0; i < 240 && p.current_action->kind == PASS_ACTION_KIND; ++i) {
      step(p);
      if (at_release < 0.0f && ball.carrier != &p) at_release = p.get_speed();
    }
    EXPECT_NE(p.current_action->kind, PASS_ACTION_KIND) << "the follow-through ends it";
    if (speed == 0.0f) {
      EXPECT_LT(p.get_speed(), 0.05f);
    } else {
      EXPECT_GT(at_release, 0.5f * speed);
    }
    TearDown();
  }
}
