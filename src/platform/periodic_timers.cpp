#include "platform/periodic_timers.h"

#include "platform/backend.h"
#include "platform/headless/headless_clock.h"
#include "platform/sdl/sdl_periodic_timers.h"

namespace platform {

uint32_t PeriodicTimers::begin_period(uint32_t /*ms*/) { return 0; }
uint32_t PeriodicTimers::end_period(uint32_t /*ms*/) { return 0; }

// The resolution is a request to the service; threads sleeping on a steady clock need none.
uint32_t PeriodicTimers::start(uint32_t period_ms, uint32_t /*resolution_ms*/, PERIODIC_CALLBACK callback,
                               void* user) {
  if (backend_kind() == BACKEND_KIND::headless) return headless_clock::timer_start(period_ms, callback, user);
  return sdl_timer_start(period_ms, callback, user);
}

uint32_t PeriodicTimers::kill(uint32_t timer_id) {
  if (backend_kind() == BACKEND_KIND::headless) return headless_clock::timer_kill(timer_id);
  return sdl_timer_kill(timer_id);
}

}  // namespace platform
