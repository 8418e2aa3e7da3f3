// CD audio tracks. This build never opens a CD device and looks for no auxiliary volume device,
// so every command fails or is skipped; the calls exist so the menu music can keep its switch.
#pragma once
#include <cstdint>

constexpr uint32_t CD_ERR_DEVICE_NOT_OPEN = 263;  // the answer of a command sent to no device

// Plays from the track to the start of the next; the error when the device refuses (it then
// closes the device).
uint32_t cd_play_track(int32_t track);
uint32_t cd_stop();
// Only when an auxiliary CD device was found and the value changed.
void cd_set_volume(uint32_t left, uint32_t right);
void cd_mark_playing();
void cd_mark_stopped();
bool cd_is_playing();
