#include "platform/headless/headless_clock.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace platform::headless_clock {
namespace {

struct HEADLESS_TIMER {
  uint32_t id;
  uint32_t period;
  uint32_t next_due;
  PERIODIC_CALLBACK callback;
  void* user;
};

// The clock is atomic because the SDL-side sound and timer code may read it from other threads in
// mixed tests; the table is only ever changed under its lock and never while a callback runs.
std::atomic<uint32_t> clock_now{0};
std::atomic<uint32_t> step_per_present{0};
std::mutex table_mutex;
std::vector<HEADLESS_TIMER> timers;
uint32_t next_id = 1;

// Picks the timer that falls due first within `window` ms of `now`; ties go to the older timer.
bool take_next_due(uint32_t now, uint32_t window, HEADLESS_TIMER* fired, uint32_t* offset) {
  std::lock_guard<std::mutex> guard(table_mutex);
  HEADLESS_TIMER* best = nullptr;
  uint32_t best_offset = 0;
  for (HEADLESS_TIMER& t : timers) {
    const uint32_t o = t.next_due - now;  // unsigned: correct across the 32-bit wrap
    if (o > window) continue;
    if (best == nullptr || o < best_offset) {
      best = &t;
      best_offset = o;
    }
  }
  if (best == nullptr) return false;
  *fired = *best;
  *offset = best_offset;
  best->next_due += best->period;
  return true;
}

}  // namespace

uint32_t now_ms() { return clock_now.load(); }

void set_ms(uint32_t now) {
  std::lock_guard<std::mutex> guard(table_mutex);
  const uint32_t old = clock_now.exchange(now);
  // Timers keep their distance to the clock, so a jump neither fires nor strands them.
  for (HEADLESS_TIMER& t : timers) t.next_due = now + (t.next_due - old);
}

void advance(uint32_t ms) {
  uint32_t remaining = ms;
  HEADLESS_TIMER fired;
  uint32_t offset = 0;
  while (take_next_due(clock_now.load(), remaining, &fired, &offset)) {
    clock_now.fetch_add(offset);
    remaining -= offset;
    fired.callback(fired.id, fired.user);
  }
  clock_now.fetch_add(remaining);
}

void set_present_step(uint32_t ms) { step_per_present.store(ms); }

bool set_present_step_from_environment(uint32_t fallback, std::string* error) {
  const char* text = std::getenv("TRYZONE_FRAME_MS");
  if (text == nullptr || text[0] == '\0') {
    set_present_step(fallback);
    return true;
  }
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || ms < 1 || ms > 1000) {
    if (error != nullptr) *error = std::string("TRYZONE_FRAME_MS \"") + text + "\" is not a step of 1 to 1000 ms";
    return false;
  }
  set_present_step(static_cast<uint32_t>(ms));
  return true;
}
uint32_t present_step() { return step_per_present.load(); }
void on_present() { advance(step_per_present.load()); }

uint32_t timer_start(uint32_t period_ms, PERIODIC_CALLBACK callback, void* user) {
  if (period_ms == 0 || callback == nullptr) return 0;
  std::lock_guard<std::mutex> guard(table_mutex);
  const uint32_t id = next_id++;
  if (next_id == 0) next_id = 1;
  timers.push_back(HEADLESS_TIMER{id, period_ms, clock_now.load() + period_ms, callback, user});
  return id;
}

uint32_t timer_kill(uint32_t timer_id) {
  std::lock_guard<std::mutex> guard(table_mutex);
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->id == timer_id) {
      timers.erase(it);
      return 0;
    }
  }
  return 1;
}

int32_t timer_count() {
  std::lock_guard<std::mutex> guard(table_mutex);
  return static_cast<int32_t>(timers.size());
}

}  // namespace platform::headless_clock
