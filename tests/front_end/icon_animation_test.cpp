// Icon animation stepped by hand: movement by steps and by speed, the linear scale, the pulse
// once and the continuous pulse, the countdown's floor, the custom turn, and the animations the
// request cannot carry.
#include <gtest/gtest.h>

#include <cmath>

#include "front_end/icon_animation.h"
#include "front_end/icon_templates.h"
#include "menu/screen_runner.h"

namespace {

constexpr int8_t STEP_MS = 10;

int scale_calls = 0;
int override_calls = 0;
void count_scale(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { ++scale_calls; }
void count_override(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { ++override_calls; }
void own_step(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {}

class IconAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    // A slot's countdown starts a frame time ahead, as the templates' do.
    for (ICON_STATE_SLOT& slot : icon.slots) {
      slot.frame_time = STEP_MS;
      slot.countdown = STEP_MS;
      slot.step = own_step;
    }
    icon.flags = ICON_SCALED;
    scale_calls = override_calls = 0;
  }
  void TearDown() override {
    end_icon_animation(&icon);
    menu_frame_time = 0;
  }
  // One frame of the given milliseconds through the step now in the idle slot.
  void frame(int32_t ms = STEP_MS) {
    menu_frame_time = ms;
    ICON_STATE_SLOT& slot = icon.slots[0];
    if (slot.step != nullptr) slot.step(&slot, &icon, nullptr);
  }
  MENU_ICON icon;
};

ICON_ANIMATION_REQUEST move(MENU_ICON* icon, int32_t x1, int32_t y1, int32_t steps, int32_t speed) {
  ICON_ANIMATION_REQUEST r;
  r.icon = icon;
  r.end_x = x1;
  r.end_y = y1;
  r.steps = steps;
  r.speed = speed;
  return r;
}

ICON_ANIMATION_REQUEST scale(MENU_ICON* icon, int32_t mode, float divisor, int32_t steps, float acceleration = 0) {
  ICON_ANIMATION_REQUEST r;
  r.icon = icon;
  r.scale_mode = mode;
  r.scale_divisor = divisor;
  r.scale_steps = steps;
  r.acceleration = acceleration;
  return r;
}

}  // namespace

TEST_F(IconAnimation, AMovementByStepsGoesEvenlyAndEndsExactlyOnItsEnd) {
  start_icon_animation(move(&icon, 100, 40, 4, 0));
  ASSERT_TRUE(is_icon_animating(&icon));
  EXPECT_EQ(icon.slots[0].step, icon_animation_step);
  EXPECT_EQ(icon.slots[ICON_DISABLED].step, nullptr);
  for (int i = 1; i <= 3; ++i) {
    frame();
    EXPECT_EQ(icon.x, 25 * i);
    EXPECT_EQ(icon.y, 10 * i);
  }
  frame();
  EXPECT_EQ(icon.x, 100);
  EXPECT_EQ(icon.y, 40);
  EXPECT_FALSE(is_icon_animating(&icon));
  EXPECT_EQ(icon.slots[0].step, own_step) << "the icon's own step is back";
}

TEST_F(IconAnimation, AMovementBySpeedTakesTheWholeStepsOfTheDistance) {
  struct CASE {
    int32_t x, y, speed, steps;
  };
  for (const CASE c : {CASE{50, 0, 10, 5}, CASE{30, 40, 10, 5}, CASE{0, 55, 10, 5}, CASE{0, 7, 10, 0}}) {
    SCOPED_TRACE(c.y);
    icon.x = icon.y = 0;
    start_icon_animation(move(&icon, c.x, c.y, 0, c.speed));
    int frames = 0;
    while (is_icon_animating(&icon) && frames < 100) {
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.steps == 0 ? 1 : c.steps);
    EXPECT_EQ(icon.x, c.x);
    EXPECT_EQ(icon.y, c.y);
  }
}

TEST_F(IconAnimation, APulseOnceReachesItsTargetHalfWayAndComesBack) {
  icon.scale = 256;
  ICON_ANIMATION_REQUEST r = scale(&icon, SCALE_PULSE_ONCE, 2.0f, 10, 2.0f);
  r.scale_callback = count_scale;
  start_icon_animation(r);
  for (int i = 1; i <= 10; ++i) {
    frame();
    if (i == 5) {
      EXPECT_EQ(icon.scale, 128);
    }
  }
  EXPECT_EQ(icon.scale, 256);
  EXPECT_EQ(scale_calls, 10);
  EXPECT_FALSE(is_icon_animating(&icon));
}

TEST_F(IconAnimation, PulsesTheStepsCannotCarryRunAsALinearScale) {
  // No acceleration, or a single step, would divide by zero.
  for (const auto& [steps, acceleration] : {std::pair{8, 0.0f}, std::pair{1, 2.0f}}) {
    icon.scale = 256;
    start_icon_animation(scale(&icon, SCALE_PULSE_ONCE, 4.0f, steps, acceleration));
    ASSERT_NE(get_icon_animation(&icon), nullptr);
    EXPECT_EQ(get_icon_animation(&icon)->scale_mode, SCALE_LINEAR);
    for (int i = 0; i < steps; ++i) frame();
    EXPECT_EQ(icon.scale, 64);
    EXPECT_FALSE(is_icon_animating(&icon));
  }
}

TEST_F(IconAnimation, AContinuousPulseNeverEndsAndItsEndPutsTheStartScaleBack) {
  icon.scale = 256;
  start_icon_animation(scale(&icon, SCALE_PULSE_CONTINUOUSLY, 2.0f, 8));
  int32_t smallest = 256, largest = 0;
  for (int i = 0; i < 100; ++i) {
    frame();
    smallest = std::min<int32_t>(smallest, icon.scale);
    largest = std::max<int32_t>(largest, icon.scale);
  }
  // It swings over the band of start plus or minus the distance to the target, turning back a
  // step beyond each edge.
  EXPECT_TRUE(is_icon_animating(&icon));
  EXPECT_EQ(smallest, 128 - 16);
  EXPECT_EQ(largest, 384 + 16);
  end_icon_animation(&icon);
  EXPECT_EQ(icon.scale, 256);
}

TEST_F(IconAnimation, ALongFrameRunsAFewStepsAsTheCountdownStopsAtMinus127) {
  icon.slots[0].frame_time = 50;
  start_icon_animation(move(&icon, 100, 0, 10, 0));
  frame(300);
  // 10 - 300 stops at -127; -127 + 50 + 50 + 50 = 23: three steps, not six.
  EXPECT_EQ(icon.x, 30);
  EXPECT_EQ(icon.slots[0].countdown, 23);
}

TEST_F(IconAnimation, ASlotWithoutAFrameTimeTakesAStepAFrameInsteadOfHanging) {
  icon.slots[0].frame_time = 0;
  start_icon_animation(move(&icon, 40, 0, 4, 0));
  frame(500);
  EXPECT_EQ(icon.x, 10);
}

TEST_F(IconAnimation, RequestsWithNothingToAnimateStartNothing) {
  icon.scale = 256;
  // A divisor of 0 has no target; an unscaled icon is not zoomed; a move to where it stands is none.
  start_icon_animation(scale(&icon, SCALE_LINEAR, 0.0f, 10));
  EXPECT_FALSE(is_icon_animating(&icon));
  icon.flags = 0;
  start_icon_animation(scale(&icon, SCALE_LINEAR, 2.0f, 10));
  EXPECT_FALSE(is_icon_animating(&icon));
  start_icon_animation(move(&icon, 0, 0, 5, 0));
  EXPECT_FALSE(is_icon_animating(&icon));
  // With only a step override, that step goes into every slot.
  ICON_ANIMATION_REQUEST r;
  r.icon = &icon;
  r.step_override = count_override;
  start_icon_animation(r);
  EXPECT_FALSE(is_icon_animating(&icon));
  for (const ICON_STATE_SLOT& slot : icon.slots) EXPECT_EQ(slot.step, count_override);
}

TEST_F(IconAnimation, TheOverrideIsTheStepLeftOnceTheAnimationEnds) {
  ICON_ANIMATION_REQUEST r = move(&icon, 20, 0, 2, 0);
  r.step_override = count_override;
  start_icon_animation(r);
  frame();
  frame();
  EXPECT_FALSE(is_icon_animating(&icon));
  frame();
  EXPECT_EQ(override_calls, 1);
}

TEST_F(IconAnimation, TheCustomTurnWrapsItsAngleIntoWholeDegrees) {
  int turns = 0;
  static int* counter = nullptr;
  counter = &turns;
  ICON_ANIMATION_REQUEST r;
  r.icon = &icon;
  r.custom_callback = [](ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { ++*counter; };
  r.custom_mode = 0;
  r.angle = 7.0f;  // a turn and 0.717 rad
  start_icon_animation(r);
  frame();
  frame();
  EXPECT_EQ(icon.angle, 41);
  EXPECT_EQ(turns, 2);
  EXPECT_TRUE(is_icon_animating(&icon));
  // Another mode calls back once and ends.
  end_icon_animation(&icon);
  r.custom_mode = 2;
  start_icon_animation(r);
  frame();
  EXPECT_EQ(turns, 3);
  EXPECT_FALSE(is_icon_animating(&icon));
}

TEST_F(IconAnimation, FreeingAnAnimatingIconEndsItsAnimation) {
  MENU_ICON* live = copy_icon(&icon, "animated copy");
  live->scale = 256;
  start_icon_animation(scale(live, SCALE_PULSE_CONTINUOUSLY, 2.0f, 8));
  ASSERT_TRUE(is_icon_animating(live));
  // The record goes with the icon (the leak check would find it otherwise).
  free_live_icon(live);
  EXPECT_EQ(live, nullptr);
}
