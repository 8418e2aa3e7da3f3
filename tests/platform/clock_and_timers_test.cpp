/*
 * Drives the headless clock by hand and checks when periodic timers fire, with no real waiting. A
 * test starts timers whose callback, record, notes the tag's letter and the clock's time in
 * firings; advancing the clock or presenting a frame runs the timers that are due, and the list is
 * compared whole. Clock, timers and firings are shared state, so the fixture resets the clock and
 * the list before a test and kills its timers afterwards. The last test covers the frame step read
 * from the environment.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/periodic_timers.h"

namespace {

using platform::Clock;
using platform::PeriodicTimers;
namespace headless_clock = platform::headless_clock;

struct FIRING {
  char name;
  uint32_t at;
  bool operator==(const FIRING&) const = default;
};

std::vector<FIRING> firings;
// A timer is given the address of its tag, so the tag must stay in place for as long as the clock
// can still advance.
struct TIMER_TAG {
  char name;
  uint32_t id = 0;
  int kill_after = 0;      // kill itself on this call (0 = never)
  uint32_t also_kill = 0;  // another timer killed on the first call
  int calls = 0;
};

void record(uint32_t id, void* user) {
  auto* tag = static_cast<TIMER_TAG*>(user);
  EXPECT_EQ(id, tag->id);
  // During a callback the clock reads the timer's due time, even in the middle of a long step: a
  // single advance(100) records 20, 30, 40 and so on.
  firings.push_back({tag->name, Clock::now_ms()});
  ++tag->calls;
  if (tag->kill_after != 0 && tag->calls == tag->kill_after) {
    EXPECT_EQ(PeriodicTimers::kill(id), 0u);
  }
  if (tag->also_kill != 0 && tag->calls == 1) {
    EXPECT_EQ(PeriodicTimers::kill(tag->also_kill), 0u);
  }
}

class HeadlessTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    headless_clock::set_present_step(0);
    headless_clock::set_ms(0);
    firings.clear();
  }
  void TearDown() override {
    // A callback may already have killed some of these; kill then returns 1, which is ignored
    // here.
    for (uint32_t id : started_) PeriodicTimers::kill(id);
  }
  void start(TIMER_TAG& tag, uint32_t period) {
    tag.id = PeriodicTimers::start(period, 1, record, &tag);
    ASSERT_NE(tag.id, 0u);
    started_.push_back(tag.id);
  }
  std::vector<uint32_t> started_;
};

TEST_F(HeadlessTimersTest, FireInDueOrderWhateverTheSteps) {
  const std::vector<FIRING> expected = {{'b', 20}, {'a', 30}, {'b', 40}, {'a', 60}, {'b', 60},
                                        {'b', 80}, {'a', 90}, {'b', 100}};
  // Each plan adds up to 100. Stepping 19 and then 1 stops just short of the first due time, and
  // the step of 0 at 60 must not fire anything again.
  const std::vector<std::vector<uint32_t>> step_plans = {{100}, {25, 75}, {19, 1, 10, 30, 40}, {60, 0, 40}};
  for (const auto& steps : step_plans) {
    SetUp();
    TIMER_TAG a{'a'};
    TIMER_TAG b{'b'};
    start(a, 30);
    start(b, 20);
    for (uint32_t s : steps) headless_clock::advance(s);
    EXPECT_EQ(firings, expected) << "first step " << steps.front();
    EXPECT_EQ(Clock::now_ms(), 100u);
    TearDown();
    started_.clear();
  }
}

TEST_F(HeadlessTimersTest, FireAcrossTheClockWrap) {
  // This is 16 ms before the wrap, so the second firing, 20 ms on, reads 4, and the clock ends at
  // 40 - 16 = 24.
  headless_clock::set_ms(0xFFFFFFF0u);
  TIMER_TAG a{'a'};
  start(a, 10);
  headless_clock::advance(40);
  EXPECT_EQ(firings, (std::vector<FIRING>{{'a', 0xFFFFFFFAu}, {'a', 4}, {'a', 14}, {'a', 24}}));
  EXPECT_EQ(Clock::now_ms(), 24u);
}

TEST_F(HeadlessTimersTest, ClockDifferencesSurviveTheWrap) {
  headless_clock::set_ms(0xFFFFFFFFu - 5);
  const uint32_t before = Clock::now_ms();
  headless_clock::advance(16);
  EXPECT_EQ(Clock::now_ms(), 10u);
  EXPECT_EQ(Clock::now_ms() - before, 16u);
}

TEST_F(HeadlessTimersTest, SettingTheClockFiresNothingAndKeepsTimersAhead) {
  TIMER_TAG a{'a'};
  start(a, 10);
  headless_clock::advance(4);
  // 6 of the timer's 10 ms are left here and the jump keeps them, so it fires at 1006.
  headless_clock::set_ms(1000);
  EXPECT_TRUE(firings.empty());
  headless_clock::advance(6);
  EXPECT_EQ(firings, (std::vector<FIRING>{{'a', 1006}}));
}

TEST_F(HeadlessTimersTest, KillsFromCallbacksTakeEffectAtOnce) {
  TIMER_TAG self{'s'};
  self.kill_after = 2;
  TIMER_TAG killer{'k'};
  TIMER_TAG victim{'v'};
  start(self, 10);
  start(killer, 15);
  start(victim, 15);
  // Both fall due at 15; the older killer runs first, so the victim never fires.
  killer.also_kill = victim.id;
  headless_clock::advance(65);
  EXPECT_EQ(firings, (std::vector<FIRING>{{'s', 10}, {'k', 15}, {'s', 20}, {'k', 30}, {'k', 45}, {'k', 60}}));
  EXPECT_EQ(PeriodicTimers::kill(self.id), 1u);
  EXPECT_EQ(PeriodicTimers::kill(victim.id), 1u);
}

TEST_F(HeadlessTimersTest, PresentsStepTheClock) {
  TIMER_TAG a{'a'};
  start(a, 30);
  headless_clock::set_present_step(16);
  EXPECT_EQ(headless_clock::present_step(), 16u);
  // Presents come at 16, 32, 48 and 64, yet the timer is recorded at 30 and 60, its own due times.
  for (int i = 0; i < 4; ++i) headless_clock::on_present();
  EXPECT_EQ(Clock::now_ms(), 64u);
  EXPECT_EQ(firings, (std::vector<FIRING>{{'a', 30}, {'a', 60}}));
  headless_clock::set_present_step(0);
  headless_clock::on_present();
  EXPECT_EQ(Clock::now_ms(), 64u);
}

TEST_F(HeadlessTimersTest, RefusesWhatCannotRun) {
  EXPECT_EQ(PeriodicTimers::begin_period(1), 0u);
  EXPECT_EQ(PeriodicTimers::end_period(1), 0u);
  EXPECT_EQ(PeriodicTimers::start(0, 1, record, nullptr), 0u);
  EXPECT_EQ(PeriodicTimers::start(10, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(PeriodicTimers::kill(0), 1u);
  EXPECT_EQ(PeriodicTimers::kill(987654), 1u);
}

}  // namespace

TEST(HeadlessFrameStep, TheEnvironmentSetsTheStepOrNamesWhatItCannotRead) {
  struct CASE {
    const char* value;  // null: unset
    bool good;
    uint32_t step;
  };
  const CASE cases[] = {
      {nullptr, true, 16}, {"", true, 16},      {"5", true, 5},       {"1000", true, 1000},
      {"0", false, 7},     {"1001", false, 7},  {"12ms", false, 7},   {"-3", false, 7},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
    if (c.value != nullptr) {
      setenv("TRYZONE_FRAME_MS", c.value, 1);
    } else {
      unsetenv("TRYZONE_FRAME_MS");
    }
    // 7 is neither the default nor the step of an accepted case, so finding it afterwards shows
    // that a refused value left the step alone.
    headless_clock::set_present_step(7);
    std::string error;
    EXPECT_EQ(headless_clock::set_present_step_from_environment(16, &error), c.good);
    EXPECT_EQ(headless_clock::present_step(), c.step);
    if (!c.good) {
      // The unset case is an accepted one, so c.value is not null here.
      EXPECT_NE(error.find(std::string("TRYZONE_FRAME_MS \"") + c.value + "\""), std::string::npos) << error;
    }
  }
  unsetenv("TRYZONE_FRAME_MS");
  headless_clock::set_present_step(0);
}
