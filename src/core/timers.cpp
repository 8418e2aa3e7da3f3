/*
 * Hands out slots in a table of separately allocated timers that each remember a start time, and
 * measures against a millisecond clock. A slot number from timer_create stays valid until
 * timer_delete empties the slot, after which a later create can return the same number. Calls that
 * take a slot go through timer_in, which checks it first.
 */
#include "core/timers.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "platform/clock.h"

namespace {

struct TIMER {
  uint32_t delta;
  uint32_t last_time;
};

TIMER* timer_table[TIMER_SLOTS] = {};
int32_t timers_created = 0;

// A fixed-step clock for reproducible runs; nothing turns it on, so "now" is the platform clock.
constexpr bool fixed_step_clock = false;
constexpr uint32_t FIXED_STEP_MS = 5;
uint32_t fixed_step_now = 0;

// With the fixed step, time moves 5 ms per query, so it depends only on how many queries were
// made.
uint32_t timer_now() {
  if (fixed_step_clock) {
    fixed_step_now += FIXED_STEP_MS;
    return fixed_step_now;
  }
  return platform::Clock::now_ms();
}

TIMER& timer_in(int slot, const char* operation) {
  if (slot < 0 || slot >= TIMER_SLOTS || timer_table[slot] == nullptr) {
    char text[96];
    std::snprintf(text, sizeof(text), "%s: timer slot %d holds no timer", operation, slot);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  return *timer_table[slot];
}

}  // namespace

int timer_create() {
  int slot = 0;
  while (slot < TIMER_SLOTS && timer_table[slot] != nullptr) ++slot;
  if (slot == TIMER_SLOTS) {
    fatal_error_text("timer_create: all 30 timer slots are in use", 0, 0, __FILE__, __LINE__);
  }
  auto* timer = static_cast<TIMER*>(mem_alloc(sizeof(TIMER), "TIMER new"));
  timer->delta = 0;
  timer->last_time = timer_now();
  timer_table[slot] = timer;
  timers_created += 1;
  return slot;
}

void timer_delete(int slot) {
  TIMER& timer = timer_in(slot, "timer_delete");
  mem_free(&timer);
  timer_table[slot] = nullptr;
  timers_created -= 1;
}

void timer_reset(int slot) { timer_in(slot, "timer_reset").last_time = timer_now(); }

uint32_t timer_elapsed(int slot) {
  const TIMER& timer = timer_in(slot, "timer_elapsed");
  // If the start was 0xFFFFFFF0 and the clock now shows 0x10, the difference is 0x20, or 32 ms.
  return timer_now() - timer.last_time;
}

uint32_t timer_delta(int slot) {
  TIMER& timer = timer_in(slot, "timer_delta");
  // The clock is read once, so the end of this interval is exactly the start of the next.
  uint32_t now = timer_now();
  timer.delta = now - timer.last_time;
  timer.last_time = now;
  return timer.delta;
}

int timer_count() { return timers_created; }
