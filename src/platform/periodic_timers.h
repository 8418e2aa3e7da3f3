// Periodic callbacks on a timer thread (the multimedia timer service). SDL: one thread per timer.
// Headless: callbacks run synchronously inside headless_clock::advance, in due-time order.
#pragma once
#include <cstdint>

namespace platform {

using PERIODIC_CALLBACK = void (*)(uint32_t timer_id, void* user);

struct PeriodicTimers {
  // Timer resolution requests; kept for symmetry with the service, 0 on success.
  static uint32_t begin_period(uint32_t ms);
  static uint32_t end_period(uint32_t ms);
  // Starts a periodic timer; returns its id (never 0), or 0 when it cannot be started.
  static uint32_t start(uint32_t period_ms, uint32_t resolution_ms, PERIODIC_CALLBACK callback, void* user);
  // Stops a timer. From another thread it waits for a running callback to return; from inside the
  // timer's own callback it never waits on itself. Returns 0 on success, 1 for an unknown id.
  static uint32_t kill(uint32_t timer_id);
};

}  // namespace platform
