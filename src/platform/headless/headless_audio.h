// The headless sound output: the mixer runs from the clock, not from a device, so a test that
// advances the clock hears exactly the samples that time covers. Every sound-buffer call catches the
// mixer up to the clock first, so cursors and status always follow it.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::headless_audio {

// Mixes from where the mixer stopped up to this clock time (22,050 frames a second, counted from
// the time the output was opened). A clock that went backwards restarts the count there.
void run_mixer_to(uint32_t now_ms);

// Opens the output for sound_device_create; false while the "no sound device" fault is set.
bool open_output();

// Output frames are kept only between capture_begin and capture_take; otherwise cursors still move.
void capture_begin();
std::vector<int16_t> capture_take();

// Faults.
void set_no_sound_device(bool on);
void set_timer_period_refused(bool on);
bool timer_period_refused();
// The next count locks of secondary sound buffers fail with DSERR_BUFFERLOST.
void fail_next_buffer_locks(int32_t count);
// True (and one fewer to come) while a lock failure is due.
bool take_buffer_lock_failure();

}  // namespace platform::headless_audio
