#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <chrono>
#include <mutex>

namespace platform {
namespace {

std::once_flag init_once;
bool init_ok = false;

// Only when SDL refuses its timers: a steady clock counted from the first reading.
uint32_t fallback_ms() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

bool sdl_timer_subsystem_ready() {
  std::call_once(init_once, [] { init_ok = SDL_InitSubSystem(SDL_INIT_TIMER) == 0; });
  return init_ok;
}

uint32_t sdl_now_ms() {
  if (!sdl_timer_subsystem_ready()) return fallback_ms();
  return static_cast<uint32_t>(SDL_GetTicks());
}

}  // namespace platform
