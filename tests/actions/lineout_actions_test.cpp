// The lineout's actions over the generated clip tree on a scripted lineout: the turn to the line,
// the predictor a jumper times on, the jump's timing (at once, a found displacement, too fast to
// move, a throw that never reaches him, and a search that would walk on for ever), the throw to
// the jumper's hands, the lifters' lock and their clips by the jumper's outcome, and the lifter who
// gives up when play moves on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/lineout_actions.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "ball_actions_fixture.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"

namespace {

// What the lineout phases would keep, and what the actions told them.
struct LINEOUT_RECORD {
  int32_t phase = 35;
  int32_t touchline = 0;
  std::vector<std::string> reports;
};
LINEOUT_RECORD lineout;

const VECTOR_3D MAUL_SHAPE_FOR_TEST[MAUL_PLACES] = {
    {0.0f, 0.0f, 0.0f}, {-0.6f, 0.0f, 0.4f}, {-0.6f, 0.0f, -0.4f}, {-1.2f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.5f}, {-1.5f, 0.0f, -0.5f}};

const MATCH_SEAM lineout_match = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return ACTION_TICK; };
  t.phase_id = [] { return lineout.phase; };
  return t;
}();

const ACTIONS_WORLD_SEAM lineout_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.lineout_touchline = [] { return lineout.touchline; };
  w.lineout_maul_shape = [] { return MAUL_SHAPE_FOR_TEST; };
  w.lineout_tracker_set_other_player = [](PLAYER* p) {
    lineout.reports.push_back("other_player " + std::to_string(p->team_index) + " " + std::to_string(p->slot));
  };
  return w;
}();

class LineoutActions : public BallActionFixture {
 protected:
  void SetUp() override {
    BallActionFixture::SetUp();
    lineout = LINEOUT_RECORD{};
    install_match_seam(&lineout_match);
    install_actions_world_seam(&lineout_world);
    random_seed(7);
  }
  void TearDown() override {
    install_match_seam(nullptr);
    BallActionFixture::TearDown();
  }
  // A lineout 5 m in from the negative-z touchline at x = 0: the thrower on the touchline, the
  // jumper (team 0, side 0, facing his attack) at the given distance in.
  PLAYER& thrower() { return put(0, 1, VECTOR_3D(0.0f, 0.0f, -35.0f), 0.0f); }
  static PLAYER& jumper_at(float z, int32_t slot = 4) { return put(0, slot, VECTOR_3D(0.0f, 0.0f, z), LOCO_HALF_PI); }
  static int32_t action_kind(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
};

}  // namespace

TEST_F(LineoutActions, TheTurnToTheLineTakesTheClipForTheAngleOrNoneWhenHeAlreadyFacesIt) {
  struct CASE {
    float heading;
    int32_t touchline;
    int32_t clip;
  };
  // Facing the line is heading 0 on the positive-z touchline, plus or minus pi on the other.
  const CASE cases[] = {
      {0.0f, 1, -1},          {0.7f, 1, -1},          {-0.7f, 1, -1},        {0.9f, 1, 63},
      {LOCO_HALF_PI, 1, 63},  {2.4f, 1, 64},          {-0.9f, 1, 60},        {-LOCO_HALF_PI, 1, 60},
      {-2.4f, 1, 61},         {LOCO_PI, 1, 64},       {LOCO_PI, 0, -1},      {-LOCO_PI + 0.5f, 0, -1},
      {LOCO_HALF_PI, 0, 60},  {-LOCO_HALF_PI, 0, 63}, {0.1f, 0, 61},         {-0.1f, 0, 64},
      {0.0f, 0, 64},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(lineout_turn_clip(c.heading, c.touchline), c.clip) << "heading " << c.heading << " touchline " << c.touchline;
  }
}

TEST_F(LineoutActions, TheJumpIsTimedOnThePredictorOfHisLiftSideAndTap) {
  struct CASE {
    bool lifted;
    int32_t mode;
    bool near;
    int32_t predictor;
    int32_t first_clip;
  };
  const CASE cases[] = {
      {false, JUMP_CATCH, false, 0, 396},    {false, JUMP_CATCH, true, 1, 402},     {false, JUMP_TAP_DOWN, false, 2, 412},
      {false, JUMP_TAP_DOWN, true, 3, 408},  {true, JUMP_CATCH, false, 4, 416},     {true, JUMP_CATCH, true, 5, 426},
      {true, JUMP_TAP_DOWN, false, 6, 416},  {true, JUMP_TAP_DOWN, true, 7, 426},   {true, JUMP_CATCH_FOR_MAUL, true, 5, 426},
      {false, JUMP_DECOY, false, 0, 396},
  };
  for (const CASE& c : cases) {
    const int32_t index = lineout_jump_predictor(c.lifted, c.mode, c.near);
    EXPECT_EQ(index, c.predictor) << c.lifted << " " << c.mode << " " << c.near;
    EXPECT_EQ(anim_end_predictor_at(derived_anim_tables.lineout.predictors, index).animation, c.first_clip) << index;
  }
  // The near side is the positive-z half for side 0, the negative for side 1.
  PLAYER& a = put(0, 4, VECTOR_3D(0.0f, 0.0f, 20.0f), 0.0f);
  PLAYER& b = put(1, 4, VECTOR_3D(0.0f, 0.0f, 20.0f), 0.0f);
  EXPECT_TRUE(lineout_near_side(a));
  EXPECT_FALSE(lineout_near_side(b));
}

TEST_F(LineoutActions, TheThrowAimsAboveTheJumpersHandsAcrossFromTheThrowerAndTellsTheTracker) {
  struct CASE {
    const char* name;
    int32_t touchline;
    uint32_t unlifted;
    int32_t predictor;
  };
  const CASE cases[] = {{"lifted, negative-z touchline", 0, 0, 4}, {"unlifted, negative-z touchline", 0, 1, 0},
                        {"lifted, positive-z touchline", 1, 0, 5}};
  for (const CASE& c : cases) {
    lineout.touchline = c.touchline;
    lineout.reports.clear();
    const float sign = c.touchline == 1 ? 1.0f : -1.0f;
    PLAYER& t = put(0, 1, VECTOR_3D(2.0f, 0.0f, 35.0f * sign), 0.0f);
    PLAYER& j = put(0, 4, VECTOR_3D(2.5f, 0.0f, 28.0f * sign), 0.0f);
    t.link.partner = &j;
    t.link.set_jump_flag(c.unlifted);
    LINEOUT_THROW_ACTION throw_action(&t, 1000, &j);
    const VECTOR_3D aim = throw_action.throw_target();
    VECTOR_3D e;
    anim_end_predictor_at(derived_anim_tables.lineout.predictors, c.predictor).get_scaled_end_offset(e, j.body_scale);
    EXPECT_FLOAT_EQ(aim.x, 2.0f) << c.name;
    EXPECT_NEAR(aim.y, e.y + 0.75f * j.attributes.jump_factor_a, 1e-4f) << c.name;
    EXPECT_NEAR(aim.z, j.kinematics.position.z + sign * e.z, 1e-4f) << c.name;
    ASSERT_FALSE(lineout.reports.empty()) << c.name;
    EXPECT_EQ(lineout.reports.back(), "other_player 0 4") << c.name;
  }
}

TEST_F(LineoutActions, TheThrowerLetsTheBallGoAtTheEndOfHisThrowToHisPartnerAndEnds) {
  PLAYER& t = thrower();
  PLAYER& given = jumper_at(-26.0f, 5);
  PLAYER& partner = jumper_at(-29.0f, 4);
  t.link.partner = &partner;
  ball.give_to_player(t, 0.0f);
  t.push_action(LINEOUT_THROW_ACTION(&t, 1000, &given));
  step(t);
  ASSERT_EQ(t.anim_state.get_anim(), 394);
  int ticks = 0;
  while (ticks < 400 && ball.has_carrier()) {
    step(t);
    ++ticks;
  }
  ASSERT_LT(ticks, 400);
  EXPECT_EQ(t.anim_state.get_anim(), 395);
  EXPECT_EQ(lineout.reports.back(), "other_player 0 4") << "the throw goes to the link's partner";
  while (ticks < 800 && action_kind(t) == LINEOUT_THROW_ACTION_KIND) {
    step(t);
    ++ticks;
  }
  EXPECT_NE(action_kind(t), LINEOUT_THROW_ACTION_KIND);
}

TEST_F(LineoutActions, JumpTimingAtOnceByASearchTooFastOrNeverAlwaysGivesAFiniteRateAndEnds) {
  struct CASE {
    const char* name;
    VECTOR_3D from;
    VECTOR_3D velocity;
    bool moved;       // a displacement was found
    float rate;       // expected rate, or 0 for the predictor's duration over the first T
  };
  // The jumper stands at z = -30 facing the line (heading -pi/2 turned to pi by the line; here
  // already facing it), unlifted on the far side: predictor 0.
  const CASE cases[] = {
      {"the ball at his line within 0.3 s", VECTOR_3D(0.0f, 2.6f, -30.6f), VECTOR_3D(0.0f, 0.0f, 3.0f), false, 1.0f},
      {"a throw that never reaches his line", VECTOR_3D(0.0f, 3.0f, -35.0f), VECTOR_3D(0.0f, 4.0f, 0.0f), false, 1.0f},
      // No velocity: thrown in 1.5 s to three quarters of his reach above his hands, as the thrower does.
      {"a thrown ball met by a jump", VECTOR_3D(0.0f, 2.0f, -35.0f), ZERO_VECTOR, true, 0.0f},
      // A height of NaN: dropping from above so as to pass his hands as it reaches his line.
      {"a ball that would need a rate of 2.5 or more", VECTOR_3D(0.0f, NAN, -33.0f), VECTOR_3D(0.0f, 0.0f, 8.0f), false, 0.0f},
      // Above him and still rising when it reaches his line, and earlier always above: without a
      // bound the search walks T below zero and times a jump at a negative rate.
      {"a ball above him rising all the way", VECTOR_3D(0.0f, 5.0f, -30.43f), VECTOR_3D(0.0f, 10.0f, 0.1f), false, 0.0f},
  };
  for (const CASE& c : cases) {
    PLAYER& j = put(0, 4, VECTOR_3D(0.0f, 0.0f, -30.0f), LOCO_PI);
    const ANIM_END_PREDICTOR& predictor = anim_end_predictor_at(derived_anim_tables.lineout.predictors, 0);
    VECTOR_3D h;
    predictor.get_scaled_end_offset(h, j.body_scale);
    h.rotate_y(j.kinematics.heading);
    h += j.kinematics.position;
    if (c.velocity.y == 0.0f && c.velocity.z == 0.0f) {
      ball.body.position = c.from;
      ball.launch_to_point(VECTOR_3D(0.0f, h.y + 0.75f * j.attributes.jump_factor_a, h.z), 1.5f, 0.0f, SPIN_LINEOUT_THROW,
                           100, nullptr);
    } else if (std::isnan(c.from.y)) {
      const float t = (h.z - c.from.z) / c.velocity.z;
      const float rate = predictor.get_duration() / t;
      ASSERT_GE(rate, FASTEST_JUMP_RATE) << c.name;
      launch(VECTOR_3D(c.from.x, h.y + 0.5f * 9.81f * t * t, c.from.z), c.velocity, nullptr, SPIN_LINEOUT_THROW);
    } else {
      launch(c.from, c.velocity, nullptr, SPIN_LINEOUT_THROW);
    }
    LINEOUT_JUMP_ACTION jump(&j, 1000, 0, 0, JUMP_CATCH);
    int32_t clip = -1;
    ASSERT_EQ(jump.plan_jump(clip), JUMP_NOW) << c.name;
    EXPECT_EQ(clip, 396) << c.name;
    ASSERT_TRUE(std::isfinite(jump.jump_rate)) << c.name;
    EXPECT_GT(jump.jump_rate, 0.0f) << c.name;
    const float first = ball.time_to_reach_z(h.z);
    if (c.moved) {
      EXPECT_GT(std::fabs(jump.displacement.y), 0.0f) << c.name;
      EXPECT_LT(std::fabs(jump.displacement.y), j.attributes.jump_factor_a) << c.name;
      EXPECT_LT(jump.jump_rate, FASTEST_JUMP_RATE) << c.name;
    } else {
      EXPECT_EQ(jump.displacement.y, 0.0f) << c.name;
      EXPECT_EQ(jump.displacement.z, 0.0f) << c.name;
      EXPECT_NEAR(jump.jump_rate, c.rate > 0.0f ? c.rate : predictor.get_duration() / first, 1e-4f) << c.name;
    }
  }
  // The never-reaching throw: he jumps at once at the clips' own pace, misses and the action ends.
  PLAYER& j = put(0, 4, VECTOR_3D(0.0f, 0.0f, -30.0f), LOCO_PI);
  launch(VECTOR_3D(0.0f, 3.0f, -35.0f), VECTOR_3D(0.0f, 4.0f, 0.0f), nullptr, SPIN_LINEOUT_THROW);
  j.push_action(LINEOUT_JUMP_ACTION(&j, 1000, 0, 0, JUMP_CATCH));
  step(j);
  EXPECT_EQ(j.anim_state.get_anim(), 396);
  EXPECT_FLOAT_EQ(j.anim_state.rate, 1.0f);
  int ticks = 0;
  while (ticks < 600 && action_kind(j) == LINEOUT_JUMP_ACTION_KIND) {
    step(j);
    ++ticks;
  }
  EXPECT_LT(ticks, 600) << "the jump ends";
  EXPECT_TRUE(j.link.get_lift_flag_a()) << "missed";
  EXPECT_NEAR(j.kinematics.position.y, 0.0f, 1e-3f) << "back on the ground";
}

TEST_F(LineoutActions, AJumperTurnsToTheLineAndWaitsHalfASecondBeforeHeCanJump) {
  PLAYER& t = thrower();
  ball.give_to_player(t, 0.0f);
  PLAYER& j = jumper_at(-30.0f);
  j.push_action(LINEOUT_JUMP_ACTION(&j, 1000, 0, 0, JUMP_CATCH));
  step(j);
  EXPECT_EQ(j.anim_state.get_anim(), 60) << "a quarter turn to face the thrower";
  EXPECT_FLOAT_EQ(j.anim_state.rate, 2.0f);
  EXPECT_NE(j.motion_flags & MOTION_OTHER_MOVE, 0u);
  // Let go at once: still he waits out the turn.
  ball.launch_with_velocity(VECTOR_3D(0.0f, 6.0f, 5.0f), 0.0f, SPIN_LINEOUT_THROW, 100, nullptr);
  int ticks = 1;
  while (ticks < 120 && j.anim_state.get_anim() != 396) {
    step(j);
    ++ticks;
  }
  EXPECT_NEAR(static_cast<float>(ticks) * ACTION_TICK, 0.5f, 2.5f * ACTION_TICK);
  EXPECT_NEAR(std::fabs(wrap_angle(j.kinematics.heading)), LOCO_PI, 0.05f) << "he faces the thrower";
  EXPECT_EQ(j.motion_flags & MOTION_OTHER_MOVE, 0u);
}

TEST_F(LineoutActions, ADecoyMissesFromTheStartAndSomeoneElsesCatchEndsAWaitingJumper) {
  PLAYER& j = jumper_at(-30.0f);
  j.kinematics.heading = LOCO_PI;
  j.link.set_lift_flag_b(1);
  j.link.set_lift_flag_c(1);
  PLAYER& t = thrower();
  ball.give_to_player(t, 0.0f);
  j.push_action(LINEOUT_JUMP_ACTION(&j, 1000, 0, 0, JUMP_DECOY));
  step(j);
  EXPECT_TRUE(j.link.get_lift_flag_a());
  EXPECT_FALSE(j.link.get_lift_flag_b());
  EXPECT_FALSE(j.link.get_lift_flag_c());
  for (int i = 0; i < 40; ++i) step(j);
  EXPECT_EQ(action_kind(j), LINEOUT_JUMP_ACTION_KIND) << "waiting while the thrower holds the ball";
  ball.give_to_player(teams[1].players[4], 0.0f);
  step(j);
  EXPECT_NE(action_kind(j), LINEOUT_JUMP_ACTION_KIND);
}

TEST_F(LineoutActions, LiftersLockUnderALiftedJumperAndPlayTheClipOfHisOutcome) {
  struct CASE {
    const char* name;
    uint8_t front;
    float z;          // the jumper's z; his side 0 makes positive z the near side
    bool a, b, c;
    int32_t lock_clip;
    int32_t next_clip;
  };
  const CASE cases[] = {
      {"front, near, caught", 1, 28.0f, false, false, false, 436, 437},
      {"front, near, missed", 1, 28.0f, true, false, false, 436, 439},
      {"front, near, tapped", 1, 28.0f, false, true, false, 436, 440},
      {"front, near, for a maul", 1, 28.0f, false, false, true, 436, 438},
      {"front, near, missed before the maul", 1, 28.0f, true, false, true, 436, 439},
      {"front, near, tapped before the maul", 1, 28.0f, false, true, true, 436, 440},
      {"back, near, caught", 0, 28.0f, false, false, false, 441, 442},
      {"back, near, for a maul", 0, 28.0f, false, false, true, 441, 443},
      {"front, far, missed", 1, -28.0f, true, false, false, 446, 449},
      {"back, far, tapped", 0, -28.0f, false, true, false, 451, 455},
  };
  for (const CASE& c : cases) {
    lineout.touchline = c.z > 0.0f ? 1 : 0;
    PLAYER& j = put(0, 4, VECTOR_3D(1.0f, 0.0f, c.z), c.z > 0.0f ? 0.0f : LOCO_PI);
    PLAYER& l = put(0, c.front ? 3 : 5, VECTOR_3D(c.front ? 0.0f : 2.0f, 0.0f, c.z), j.kinematics.heading);
    l.push_action(LINEOUT_LIFT_ACTION(&l, 1000, &j, c.front));
    step({&l, &j});
    EXPECT_EQ(action_kind(l), LINEOUT_LIFT_ACTION_KIND) << c.name;
    j.set_animation(c.z > 0.0f ? 426 : 416, 0.0f, 0, 1);
    j.anim_state.set_rate(1.5f);
    step(l);
    ASSERT_EQ(l.anim_state.get_anim(), c.lock_clip) << c.name;
    EXPECT_NEAR(l.anim_state.rate, LIFTER_RATE_SHARE * 1.5f, 1e-5f) << c.name;
    EXPECT_NEAR(std::hypot(l.kinematics.position.x - j.kinematics.position.x, l.kinematics.position.z - j.kinematics.position.z),
                0.0f, 1.0f)
        << c.name << ": within a metre of the jumper";
    EXPECT_FLOAT_EQ(l.kinematics.heading, c.z > 0.0f ? 0.0f : LOCO_PI) << c.name;
    j.link.set_lift_flag_a(c.a ? 1 : 0);
    j.link.set_lift_flag_b(c.b ? 1 : 0);
    j.link.set_lift_flag_c(c.c ? 1 : 0);
    const int32_t binders = teams[0].contest_group.binders_under_way;
    int ticks = 0;
    while (ticks < 400 && l.anim_state.get_anim() == c.lock_clip) {
      step(l);
      ++ticks;
    }
    EXPECT_EQ(l.anim_state.get_anim(), c.next_clip) << c.name;
    EXPECT_EQ(teams[0].contest_group.binders_under_way - binders, c.next_clip == 438 || c.next_clip == 443 ? 1 : 0) << c.name;
    teams[0].contest_group.binders_under_way = 0;
  }
}

TEST_F(LineoutActions, ALifterWhoseJumperIsNeverLiftedGivesUpOnlyWhenPlayMovesOn) {
  struct CASE {
    int32_t phase;
    bool ends;
  };
  const CASE cases[] = {{35, false}, {ACTION_PHASE_OPEN_PLAY, true}, {ACTION_PHASE_MAUL_FORMING, true}, {36, false}};
  for (const CASE& c : cases) {
    lineout.phase = 35;
    PLAYER& j = jumper_at(-30.0f);
    PLAYER& l = jumper_at(-29.0f, 3);
    l.kinematics.heading = LOCO_PI;
    l.push_action(LINEOUT_LIFT_ACTION(&l, 1000, &j, 1));
    for (int i = 0; i < 30; ++i) step(l);
    EXPECT_EQ(action_kind(l), LINEOUT_LIFT_ACTION_KIND) << c.phase;
    lineout.phase = c.phase;
    step(l);
    EXPECT_EQ(action_kind(l) != LINEOUT_LIFT_ACTION_KIND, c.ends) << c.phase;
  }
}
