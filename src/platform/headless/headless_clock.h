// The headless manual clock and the periodic timers it drives (the public controls live in
// platform/clock.h under headless_clock).
#pragma once
#include <cstdint>

#include "platform/periodic_timers.h"

namespace platform::headless_clock {

uint32_t now_ms();

// Timers fire from advance(); the clock reads each timer's due time while its callback runs.
uint32_t timer_start(uint32_t period_ms, PERIODIC_CALLBACK callback, void* user);
uint32_t timer_kill(uint32_t timer_id);
// Live headless timers (tests).
int32_t timer_count();

}  // namespace platform::headless_clock
