/*
 * Steps a person through clips with animate and checks how time, clip ends and movement are shared
 * out within one step. When a clip runs out mid-step, the current action is told through
 * anim_ended and may start the next clip, which gets the rest of the step. CLIP_CHAIN_ACTION plays
 * that part and records each end in the fixture's list. The other tests cover root motion against
 * steering, and the queries and the idle choice that depend on speed. The expected numbers rest on
 * the fake clips: the stance lasts 2 s, the short clip 0.02 s, and the root clip travels 1 m per
 * second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake_clip_table.h"
#include "match_model/player.h"

namespace {

// Records every clip end and starts the next clip of its list there.
struct CLIP_CHAIN_ACTION final : PLAYER_ACTION {
  // Points at the fixture's list because the action in the slot is a clone of the one the test
  // builds; a list held by value would fill up out of the test's reach.
  std::vector<float>* ends;
  // Borrowed, not copied: the array has to outlive the steps that use it. It may be null when
  // next_count is 0, as it is then never read.
  const int32_t* next_clips;
  int32_t next_count;
  float next_rate;
  int32_t used = 0;

  CLIP_CHAIN_ACTION(PERSON* p, std::vector<float>* record, const int32_t* clips, int32_t count, float rate = 1.0f)
      : PLAYER_ACTION(p, 100, 77), ends(record), next_clips(clips), next_count(count), next_rate(rate) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float fraction) override {
    ends->push_back(fraction);
    // Once the list is used up no clip is started, and the old one stays standing at its end.
    if (used < next_count) {
      player->set_animation(next_clips[used++], 0.0f, 0, 0);
      // Written straight into the record, as a replay does, so that unusable rates reach the step.
      player->anim_state.rate = next_rate;
    }
  }
};

class AnimationStep : public testing::Test {
 protected:
  void SetUp() override {
    install_fake_clip_table();
    p.current_action = nullptr;
    p.drop_finished_action();
  }
  void TearDown() override { remove_fake_clip_table(); }

  // Forced, so it replaces a chain from an earlier part of the same test, and the new action
  // starts again at the first clip of its list.
  void run_chain(const int32_t* clips, int32_t count, float rate = 1.0f) {
    p.force_action(CLIP_CHAIN_ACTION(&p, &ends, clips, count, rate));
  }

  PERSON p;
  std::vector<float> ends;
};

}  // namespace

TEST_F(AnimationStep, TwoClipEndsInOneStepEachGetTheirPart) {
  const int32_t next[] = {FAKE_SHORT_CLIP, FAKE_ROOT_CLIP};
  run_chain(next, 2);
  p.set_animation(FAKE_STANCE_EMPTY, 1.95f, 0, 1);
  p.animate(0.1f);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0], 0.05f, 1e-5f);
  EXPECT_NEAR(ends[1], 0.02f, 1e-5f);
  EXPECT_EQ(p.anim_state.get_anim(), FAKE_ROOT_CLIP);
  EXPECT_NEAR(p.anim_state.get_time(), 0.03f, 1e-5f);
  EXPECT_NEAR(p.clip_end_fraction, 0.02f, 1e-5f);
}

TEST_F(AnimationStep, TheSwitchTimeIsWhenTheLastClipOfTheStepBegan) {
  // Two ends in one step: the last clip began 0.07 s in; the next step starts none.
  const int32_t next[] = {FAKE_SHORT_CLIP, FAKE_ROOT_CLIP};
  run_chain(next, 2);
  p.set_animation(FAKE_STANCE_EMPTY, 1.95f, 0, 1);
  p.animate(0.1f);
  EXPECT_NEAR(p.anim_switch_time, 0.07f, 1e-5f);
  p.animate(0.01f);
  EXPECT_EQ(p.anim_switch_time, 0.0f);
  // A clip left standing at its end did not begin again.
  ends.clear();
  // An empty list, so the end at 2.0 s starts nothing and the switch time has to stay 0.
  run_chain(next, 0);
  p.set_animation(FAKE_STANCE_EMPTY, 1.99f, 0, 1);
  p.animate(0.02f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(p.anim_switch_time, 0.0f);
}

// At rate 2 the last 0.04 s of the stance pass in 0.02 s of the step. What counts is step time,
// not clip time; the other 0.02 s then move the next clip on by 0.03 s at its rate of 1.5.
TEST_F(AnimationStep, DoubleRateEndHalfwayThroughTheStep) {
  const int32_t next[] = {FAKE_ROOT_CLIP};
  run_chain(next, 1, 1.5f);
  p.set_animation(FAKE_STANCE_EMPTY, 1.96f, 0, 1);
  p.anim_state.set_rate(2.0f);
  p.animate(0.04f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(p.clip_end_fraction, 0.02f, 1e-6f);
  // The remaining 0.02 s of the step runs in the next clip at its own rate.
  EXPECT_NEAR(p.anim_state.get_time(), 0.02f * 1.5f, 1e-5f);
}

// None of these clips can use up any time, so passing the rest of the step on to the restarted
// clip would end it again and again. One end per step is the rule, and the rest of the step is
// dropped.
TEST_F(AnimationStep, ClipsThatCannotAdvanceEndOncePerStep) {
  struct CASE {
    const char* what;
    int32_t clip;
    float rate;
    int32_t restart;
  };
  const CASE cases[] = {
      {"a clip of no length restarting itself", FAKE_EMPTY_CLIP, 1.0f, FAKE_EMPTY_CLIP},
      {"rate 0", FAKE_ROOT_CLIP, 0.0f, FAKE_ROOT_CLIP},
      {"a negative rate", FAKE_ROOT_CLIP, -1.0f, FAKE_ROOT_CLIP},
      {"an unknown clip", 500, 1.0f, 500},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    ends.clear();
    // Four restarts are on offer although two steps need only two, so a step that ended its clip
    // more than once would show up in the count.
    const int32_t again[] = {c.restart, c.restart, c.restart, c.restart};
    run_chain(again, 4, c.rate);
    p.set_animation(c.clip, 0.0f, 0, 1);
    // Written past set_rate, so the first clip gets the unusable rate as well as the restarted
    // ones.
    p.anim_state.rate = c.rate;
    const VECTOR_3D before = p.kinematics.position;
    p.animate(0.1f);
    EXPECT_EQ(ends.size(), 1u);
    // The clip ended at the very start of the step, with none of it used.
    EXPECT_EQ(p.clip_end_fraction, 0.0f);
    EXPECT_EQ(p.kinematics.position, before);
    p.animate(0.1f);
    EXPECT_EQ(ends.size(), 2u);
  }
}

// The first step has 0.01 s of clip left and the second none, yet both report an end and the time
// stays at 2.0.
TEST_F(AnimationStep, AnEndThatLeavesTheClipAtItsEndDoesNotHang) {
  run_chain(nullptr, 0);
  p.set_animation(FAKE_STANCE_EMPTY, 1.99f, 0, 1);
  p.animate(0.1f);
  p.animate(0.1f);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(p.anim_state.get_time(), 2.0f);
}

// Heading 0 faces +z, so a quarter turn sends the clip's motion along +x: 1 m/s for 0.5 s, doubled
// by the body scale, gives 1.0 m and a speed of 2.0.
TEST_F(AnimationStep, RootMotionMovesAlongTheHeadingScaledByTheBody) {
  run_chain(nullptr, 0);
  p.body_scale = 2.0f;
  p.kinematics.heading = 1.5707964f;  // facing +x
  p.set_animation(FAKE_ROOT_CLIP, 0.0f, 0, 1);
  p.animate(0.5f);
  EXPECT_NEAR(p.kinematics.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.kinematics.position.z, 0.0f, 1e-4f);
  EXPECT_NEAR(p.get_animation_speed(), 2.0f, 1e-4f);
}

TEST_F(AnimationStep, MoveRulesByClipAndFlags) {
  struct CASE {
    const char* what;
    int32_t clip;
    uint32_t flags;
    float expected_x;
  };
  // Velocity 3 m/s along +x, heading 0 (the clip's root goes along +z), 0.5 s.
  const CASE cases[] = {
      {"a clip without root motion never moves him", FAKE_STANCE_EMPTY, PERSON_STEERED, 0.0f},
      {"steered: by his velocity", FAKE_ROOT_CLIP, PERSON_STEERED, 1.5f},
      {"not steered: by the clip", FAKE_ROOT_CLIP, 0, 0.0f},
      {"root move switched off", FAKE_ROOT_CLIP, PERSON_NO_ROOT_MOVE, 0.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the origin for each row, since the expected values are distances moved in this one
    // step: 3 m/s for 0.5 s is 1.5 m along x, or 0.5 m along z when the clip moves him.
    p.kinematics = KINEMATIC_STATE{};
    p.kinematics.heading = 0.0f;
    p.kinematics.set_velocity(VECTOR_3D(3.0f, 0.0f, 0.0f));
    p.flags = PERSON_COLLIDES | c.flags;
    p.body_scale = 1.0f;
    p.set_animation(c.clip, 0.0f, 0, 1);
    p.animate(0.5f);
    EXPECT_NEAR(p.kinematics.position.x, c.expected_x, 1e-4f);
    const bool by_clip = c.clip == FAKE_ROOT_CLIP && c.flags == 0;
    EXPECT_NEAR(p.kinematics.position.z, by_clip ? 0.5f : 0.0f, 1e-4f);
  }
}

TEST_F(AnimationStep, SteeringAtOrPastTheClipTimeSetsNoVelocity) {
  p.set_animation(FAKE_ROOT_CLIP, 0.5f, 0, 1);
  p.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f));
  // The clip stands at 0.5, so these leave zero or negative time to cover the distance in. The
  // velocity set above has to survive, where a division by that time would give an infinite or
  // backward one.
  for (const float a : {0.5f, 0.2f}) {
    p.steer_to(VECTOR_3D(10.0f, 0.0f, 10.0f), a);
    EXPECT_EQ(p.kinematics.velocity, VECTOR_3D(1.0f, 0.0f, 0.0f));
  }
  p.pose = 0;
  p.kinematics.heading = 0.0f;
  // Half a second is left now and the target lies straight ahead, so the old sideways velocity of
  // 1 has to go and only z remains.
  p.steer_to(VECTOR_3D(0.0f, 0.0f, 10.0f), 1.0f);
  // The clip itself carries the root 0.5 m of the way (at the fake pose's standard height).
  EXPECT_GT(p.kinematics.velocity.z, 0.0f);
  EXPECT_EQ(p.kinematics.velocity.x, 0.0f);
}

// Steered again every step, the root and the velocity together bring him onto the target as the
// clip reaches the time asked for, whatever rate the clip runs at.
TEST_F(AnimationStep, SteeringReachesTheTargetByTheClipTimeAtAnyRate) {
  const VECTOR_3D target(2.0f, 0.0f, 3.0f);
  for (const float rate : {1.0f, 2.0f, 2.5f}) {
    SCOPED_TRACE(rate);
    p.kinematics = KINEMATIC_STATE{};
    p.kinematics.heading = 0.0f;
    p.flags = PERSON_STEERED_TURNING;
    p.pose = 0;
    p.set_animation(FAKE_ROOT_CLIP, 0.0f, 0, 1);
    p.anim_state.set_rate(rate);
    // The limit of 1000 only stops a clip that never advances: rate 1 needs 200 steps of 0.004 s
    // and rate 2.5 needs 80. The small margin keeps rounding in the summed time from adding a step
    // after the target time.
    for (int i = 0; i < 1000 && p.anim_state.get_time() < 0.8f - 1e-4f; ++i) {
      // Steering comes before the step because animate moves him by the velocity set here.
      p.steer_to(target, 0.8f);
      p.animate(0.004f);
    }
    EXPECT_NEAR(p.kinematics.position.x, target.x, 0.02f);
    EXPECT_NEAR(p.kinematics.position.z, target.z, 0.02f);
  }
}

TEST_F(AnimationStep, QueriesGiveHeadingAndSpeedWhicheverWayHeMoves) {
  p.kinematics.heading = 0.3f;
  p.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, 4.0f));
  EXPECT_EQ(p.get_heading(), 0.3f);
  EXPECT_EQ(p.get_speed(), 4.0f);
  p.set_animation(FAKE_ROOT_CLIP, 0.5f, 0, 1);
  // From here on the answers come from the animation: animated_heading replaces 0.3, and the root
  // clip's 1 m/s replaces the velocity of 4.
  p.motion_flags |= 0x10;
  p.animated_heading = -1.0f;
  EXPECT_EQ(p.get_heading(), -1.0f);
  EXPECT_NEAR(p.get_speed(), 1.0f, 1e-4f);
  p.motion_flags |= MOTION_TURN_ON_SPOT;
  EXPECT_EQ(p.get_speed(), 0.0f) << "turning on the spot";
  VECTOR_3D v;
  p.get_velocity(v);
  EXPECT_EQ(v, ZERO_VECTOR);
}

TEST_F(AnimationStep, IdleChoiceFollowsTheSpeed) {
  EXPECT_EQ(p.choose_idle_animation(), FAKE_STANCE_EMPTY);
  struct CASE {
    float speed;
    uint32_t carrying;
    int32_t clip;
  };
  // The same speed of 9 appears twice to show that carrying the ball alone changes the choice,
  // from clip 8 to clip 9.
  const CASE cases[] = {{2.0f, 0, 2}, {3.5f, 0, 4}, {6.5f, 0, 6}, {9.0f, 0, 8}, {9.0f, PERSON_CARRIES_BALL, 9}};
  for (const CASE& c : cases) {
    p.flags = PERSON_COLLIDES | c.carrying;
    p.kinematics.set_velocity(VECTOR_3D(c.speed, 0.0f, 0.0f));
    EXPECT_EQ(p.choose_idle_animation(), c.clip) << c.speed;
  }
}
