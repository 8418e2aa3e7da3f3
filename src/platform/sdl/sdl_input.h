// SDL side of the input devices: keyboard scan codes and SDL joysticks.
#pragma once
#include <cstdint>

namespace platform {

// The keyboard scan code of an SDL scancode; 0 for keys the table does not hold.
uint8_t dik_from_sdl_scancode(int32_t sdl_scancode);

// Opens every SDL joystick not yet open and attaches it (the joystick subsystem starts here).
void sdl_input_open_joysticks();
// Reads the open joysticks' axes and buttons into their attached records.
void sdl_input_refresh_joysticks();

}  // namespace platform
