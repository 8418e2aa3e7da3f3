// The SDL audio output: one device at 22,050 Hz, 16-bit mono, whose callback runs the mixer.
#pragma once

namespace platform {

// Opens and starts the device once; later calls report whether it is open. False when SDL has no
// audio device to give.
bool sdl_audio_open();

}  // namespace platform
