/*
 * Runs the timer table on the headless clock, which the tests set and advance by hand, so times
 * are compared exactly. The table is shared by the tests in a process: the expected counts and
 * slot numbers hold only if it starts empty, so each test deletes the timers it made. Fatal errors
 * are tried in a child process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/labelled_allocator.h"
#include "core/timers.h"
#include "platform/clock.h"

using platform::headless_clock::advance;
using platform::headless_clock::set_ms;
using testing::ExitedWithCode;

TEST(Timers, DeltaAndElapsedAcrossTheClockWrap) {
  // 16 ms before the 32-bit wrap: after 10 and 16 ms the clock reads 10, and the unsigned 10 -
  // 0xFFFFFFF0 is still 26.
  set_ms(0xFFFFFFF0u);
  int slot = timer_create();
  EXPECT_EQ(timer_count(), 1);
  advance(10);
  EXPECT_EQ(timer_elapsed(slot), 10u);
  advance(16);  // the clock has wrapped to 10
  EXPECT_EQ(platform::Clock::now_ms(), 10u);
  EXPECT_EQ(timer_elapsed(slot), 26u);
  EXPECT_EQ(timer_delta(slot), 26u);
  advance(16);
  // Counted from the previous timer_delta, so 16 and not 42.
  EXPECT_EQ(timer_delta(slot), 16u);
  timer_reset(slot);
  advance(3);
  EXPECT_EQ(timer_elapsed(slot), 3u);
  timer_delete(slot);
  EXPECT_EQ(timer_count(), 0);
}

TEST(Timers, ElapsedDoesNotDisturbTheNextDelta) {
  set_ms(1000);
  int slot = timer_create();
  advance(5);
  EXPECT_EQ(timer_elapsed(slot), 5u);
  advance(5);
  EXPECT_EQ(timer_elapsed(slot), 10u);
  advance(6);
  // 5 + 5 + 6: neither timer_elapsed call moved the mark that timer_delta counts from.
  EXPECT_EQ(timer_delta(slot), 16u);
  timer_delete(slot);
}

TEST(Timers, FreedSlotIsHandedOutAgain) {
  int32_t blocks_before = mem_block_count();
  std::vector<int> slots;
  for (int i = 0; i < 5; ++i) slots.push_back(timer_create());
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(mem_block_count(), blocks_before + 5);
  timer_delete(3);
  EXPECT_EQ(timer_create(), 3);
  // Slot 3 is in the list once and now names the second timer made there, so five deletions empty
  // the table.
  for (int slot : slots) timer_delete(slot);
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST(TimersDeath, FullTableIsFatal) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < TIMER_SLOTS; ++i) timer_create();
        timer_create();
      },
      ExitedWithCode(1), "Error: timer_create: all 30 timer slots are in use");
}

TEST(TimersDeath, EmptyOrOutOfRangeSlotIsFatal) {
  EXPECT_EXIT(timer_delta(5), ExitedWithCode(1), "Error: timer_delta: timer slot 5 holds no timer");
  // With 30 slots, numbered from 0, this is the first number past the table.
  EXPECT_EXIT(timer_reset(30), ExitedWithCode(1), "Error: timer_reset: timer slot 30 holds no timer");
  EXPECT_EXIT(timer_delete(-1), ExitedWithCode(1), "timer slot -1 holds no timer");
  EXPECT_EXIT(
      {
        int slot = timer_create();
        timer_delete(slot);
        timer_elapsed(slot);
      },
      ExitedWithCode(1), "timer_elapsed: timer slot 0 holds no timer");
}
