// Puts the headless input back to a known state: clock 0, no script, no faults, focus, a keyboard
// and a mouse attached and no joysticks.
#pragma once
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_devices.h"

namespace input_test_support {

inline void reset_headless_input() {
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_ms(0);
  platform::headless_input::clear_script();
  platform::input_reset_for_tests();
  platform::input_detach_joysticks();
  platform::input_set_keyboard_attached(true);
  platform::input_set_mouse_attached(true);
}

}  // namespace input_test_support
