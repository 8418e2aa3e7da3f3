// SDL's millisecond tick count; the timer subsystem starts on the first reading.
#pragma once
#include <cstdint>

namespace platform {

// Starts SDL's timer subsystem once (no display needed); false when SDL refuses.
bool sdl_timer_subsystem_ready();
uint32_t sdl_now_ms();

}  // namespace platform
