/*
 * Reads the time in milliseconds from the chosen backend's clock, looking up the choice on each
 * call.
 */
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/headless/headless_clock.h"
#include "platform/sdl/sdl_clock.h"

namespace platform {

uint32_t Clock::now_ms() {
  return backend_kind() == BACKEND_KIND::headless ? headless_clock::now_ms() : sdl_now_ms();
}

}  // namespace platform
