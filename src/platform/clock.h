// The millisecond clock every timing in the program reads (the multimedia clock of the original
// platform): SDL's monotonic tick count, or a manual clock on the headless backend.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct Clock {
  // Milliseconds; wraps at 2^32 like the clock it stands in for.
  static uint32_t now_ms();
};

// Headless clock controls. Advancing fires the headless periodic timers that fall due, in
// due-time order, from inside advance().
namespace headless_clock {
void set_ms(uint32_t now);                  // jump without firing timers (start value, wrap tests)
void advance(uint32_t ms);                  // move forward, firing due timers
void set_present_step(uint32_t ms);         // milliseconds added at every present (0 = manual only)
uint32_t present_step();
void on_present();                          // called by the display's present: advance(present_step())
// The program's step: TRYZONE_FRAME_MS (1 to 1000) when set, else `fallback`; false with the
// reason for any other value, leaving the step as it was.
bool set_present_step_from_environment(uint32_t fallback, std::string* error);
}  // namespace headless_clock

}  // namespace platform
