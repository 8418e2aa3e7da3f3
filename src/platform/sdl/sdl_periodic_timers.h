// Periodic timers on their own threads, for the SDL backend.
#pragma once
#include <cstdint>

#include "platform/periodic_timers.h"

namespace platform {

uint32_t sdl_timer_start(uint32_t period_ms, PERIODIC_CALLBACK callback, void* user);
uint32_t sdl_timer_kill(uint32_t timer_id);

}  // namespace platform
