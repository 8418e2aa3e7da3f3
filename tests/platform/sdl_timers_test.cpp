// The SDL timer threads need no display, so these run wherever the tests run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/periodic_timers.h"

namespace {

using platform::PeriodicTimers;
using namespace std::chrono_literals;

class SdlTimersTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::select_backend(platform::BACKEND_KIND::sdl); }
  void TearDown() override { platform::select_backend(platform::BACKEND_KIND::headless); }
};

struct SELF_KILLER {
  std::atomic<int> calls{0};
  std::promise<uint32_t> killed;  // the kill's result
};

void kill_self_on_third_call(uint32_t id, void* user) {
  auto* s = static_cast<SELF_KILLER*>(user);
  if (++s->calls == 3) s->killed.set_value(PeriodicTimers::kill(id));
}

TEST_F(SdlTimersTest, ATimerKilledFromItsOwnCallbackEnds) {
  SELF_KILLER s;
  std::future<uint32_t> killed = s.killed.get_future();
  const uint32_t id = PeriodicTimers::start(2, 1, kill_self_on_third_call, &s);
  ASSERT_NE(id, 0u);
  // A deadlock would leave the future unset; the bound only keeps a broken build from hanging.
  ASSERT_EQ(killed.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(killed.get(), 0u);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(s.calls.load(), 3);
  EXPECT_EQ(PeriodicTimers::kill(id), 1u);
}

struct SLOW_CALLBACK {
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  std::promise<void> entered;
};

void slow_callback(uint32_t /*id*/, void* user) {
  auto* s = static_cast<SLOW_CALLBACK*>(user);
  if (++s->calls != 1) return;
  s->inside = true;
  s->entered.set_value();
  // Long enough that a kill which did not wait would return first.
  std::this_thread::sleep_for(100ms);
  s->inside = false;
  s->finished = true;
}

TEST_F(SdlTimersTest, AKillFromAnotherThreadWaitsForTheRunningCallback) {
  SLOW_CALLBACK s;
  std::future<void> entered = s.entered.get_future();
  const uint32_t id = PeriodicTimers::start(1, 1, slow_callback, &s);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(entered.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(PeriodicTimers::kill(id), 0u);
  EXPECT_TRUE(s.finished.load());
  EXPECT_FALSE(s.inside.load());
  const int calls = s.calls.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(s.calls.load(), calls);
}

struct COUNTER {
  std::atomic<int> calls{0};
  std::promise<void> reached;
};

void count_to_five(uint32_t /*id*/, void* user) {
  auto* c = static_cast<COUNTER*>(user);
  if (++c->calls == 5) c->reached.set_value();
}

TEST_F(SdlTimersTest, TimersRepeatUntilKilledAndTheClockMovesOn) {
  const uint32_t before = platform::Clock::now_ms();
  COUNTER c;
  std::future<void> reached = c.reached.get_future();
  const uint32_t id = PeriodicTimers::start(3, 1, count_to_five, &c);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(reached.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(PeriodicTimers::kill(id), 0u);
  // Five periods of 3 ms have passed on the monotonic clock.
  EXPECT_GE(platform::Clock::now_ms() - before, 15u);
}

}  // namespace
