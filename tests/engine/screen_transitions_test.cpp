/*
 * Runs screen transitions on the headless clock and reads the resulting viewport. transition_start
 * takes a timer, each transition_step sets the box for the time that has passed, and finishing
 * gives the timer back and restores the full viewport. The clock moves only when a test advances
 * it, so the boxes can be compared exactly.
 */
#include "engine/screen_transitions.h"

#include <gtest/gtest.h>

#include "core/timers.h"
#include "engine_test_support.h"
#include "platform/clock.h"

namespace {

struct BOX {
  int32_t x, y, w, h;
  bool operator==(const BOX&) const = default;
};

BOX viewport_now() {
  const GL_CONTEXT* gl = gl_current();
  return {gl->viewport_x, gl->viewport_y, gl->viewport_width, gl->viewport_height};
}

struct TRANSITION_TEST : ::testing::Test {
  void SetUp() override { engine_test::start_engine(); }
  // Ends a transition that a failed test left running, so that its timer does not upset the counts
  // of the next one.
  void TearDown() override { transition_finish(); }
};

TEST_F(TRANSITION_TEST, StepsMoveTheViewportByTheRoundedChange) {
  struct CASE {
    int32_t kind;
    uint32_t duration;
    int32_t reverse;
    uint32_t at;
    BOX box;
  };
  // Kind 0 shrinks 640 by 480 to a 4 by 4 box at 318,238. Halfway, x is 318 / 2 = 159 and the
  // width is 640 - 636 / 2 = 322. In reverse a transition begins at the closed box and ends at the
  // full screen.
  const CASE cases[] = {
      {0, 500, 0, 250, {159, 119, 322, 242}},
      {0, 500, 0, 375, {238, 178, 163, 123}},  // 238.5 and 178.5 go to the even neighbour
      {4, 500, 1, 0, {0, 476, 640, 4}},
      {1, 100, 0, 50, {318, 0, 322, 480}},
      {6, 100, 1, 100, {0, 0, 640, 480}},
  };
  for (const CASE& c : cases) {
    transition_start(c.kind, c.duration, c.reverse);
    platform::headless_clock::advance(c.at);
    transition_step();
    EXPECT_EQ(viewport_now(), c.box) << "kind " << c.kind << " at " << c.at;
    transition_finish();
  }
}

TEST_F(TRANSITION_TEST, TheStepAtTheDurationSetsTheClosedBoxAndEndsIt) {
  const int32_t timers = timer_count();
  transition_start(0, 500, 0);
  EXPECT_EQ(transition_active(), 1);
  platform::headless_clock::advance(500);
  transition_step();
  EXPECT_EQ(viewport_now(), (BOX{318, 238, 4, 4}));
  EXPECT_EQ(transition_active(), 0);
  EXPECT_EQ(timer_count(), timers);
  // The transition has already ended, but its closed box stays until this call puts the full
  // viewport back.
  transition_restore_viewport();
  EXPECT_EQ(viewport_now(), (BOX{0, 0, 640, 480}));
}

TEST_F(TRANSITION_TEST, StartingWhileOneRunsGivesBackTheOldTimer) {
  const int32_t timers = timer_count();
  // The kinds cycle through 0 to 6. Without giving back the old timer, 40 starts would hold 40
  // timers instead of one.
  for (int32_t i = 0; i < 40; ++i) transition_start(i % 7, 500, 0);
  EXPECT_EQ(timer_count(), timers + 1);
  transition_finish();
  EXPECT_EQ(timer_count(), timers);
  EXPECT_EQ(viewport_now(), (BOX{0, 0, 640, 480}));
}

TEST_F(TRANSITION_TEST, RestoringBeforeAnyTransitionChangesNothing) {
  // An unusual box is set so that an unwanted restore to the full screen would show.
  viewport_set(5, 6, 70, 80);
  transition_restore_viewport();
  EXPECT_EQ(viewport_now(), (BOX{5, 6, 70, 80}));
}

}  // namespace
