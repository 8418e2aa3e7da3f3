/*
 * Drives the sound mixer from the clock by working out how many frames should exist by now and
 * mixing the difference. Frames are rendered into a buffer while a capture runs and merely skipped
 * otherwise, so playback advances either way. The count starts when the output is opened; before
 * that, catching up does nothing.
 */
#include "platform/headless/headless_audio.h"

#include <mutex>

#include "platform/clock.h"
#include "platform/sound_buffers.h"

namespace platform::headless_audio {
namespace {

constexpr uint64_t MAX_MIX_FRAMES = static_cast<uint64_t>(MIXER_RATE) * 3600;

std::mutex state_mutex;
bool opened = false;
uint32_t base_ms = 0;        // clock time of frame 0 of the count
uint64_t frames_mixed = 0;   // frames produced since base_ms
bool capturing = false;
std::vector<int16_t> captured;
bool no_sound_device = false;
bool period_refused = false;
int32_t lock_failures_due = 0;

// Runs with state_mutex held by run_mixer_to. The buffer grows by one sample per frame.
void mix_frames(uint32_t frames) {
  if (frames == 0) return;
  if (!capturing) {
    sound_mixer_skip(frames);
    return;
  }
  const size_t old_size = captured.size();
  captured.resize(old_size + frames);
  sound_mixer_render(captured.data() + old_size, frames);
}

}  // namespace

void run_mixer_to(uint32_t now_ms) {
  std::lock_guard<std::mutex> guard(state_mutex);
  if (!opened) return;
  // The signed difference stays right across the 32-bit clock wrap and turns negative when the
  // clock is behind the base.
  const int32_t elapsed = static_cast<int32_t>(now_ms - base_ms);
  if (elapsed < 0) {
    base_ms = now_ms;
    frames_mixed = 0;
    return;
  }
  // Computed from the base, not from the last call, so rounding never adds up: 1 ms gives 22
  // frames, but 100 ms gives 2,205 in total.
  const uint64_t due = static_cast<uint64_t>(static_cast<uint32_t>(elapsed)) * MIXER_RATE / 1000;
  // A clock set back to a point still after the base makes this unsigned difference wrap to a huge
  // value, so it restarts the count here too.
  if (due - frames_mixed > MAX_MIX_FRAMES) {
    // More than an hour at once is a jump of the clock, not time that passed: start counting anew.
    base_ms = now_ms;
    frames_mixed = 0;
    return;
  }
  if (due > frames_mixed) mix_frames(static_cast<uint32_t>(due - frames_mixed));
  frames_mixed = due;
  // Move the base forward in whole seconds so the count never outgrows the clock's range.
  if (elapsed >= 1000000) {
    // 1,000,000 ms is exactly 22,050,000 frames, so both sides move without a rounding error.
    base_ms += 1000000;
    frames_mixed -= static_cast<uint64_t>(MIXER_RATE) * 1000;
  }
}

bool open_output() {
  std::lock_guard<std::mutex> guard(state_mutex);
  if (no_sound_device) return false;
  if (!opened) {
    opened = true;
    base_ms = Clock::now_ms();
    frames_mixed = 0;
  }
  return true;
}

void capture_begin() {
  // Catches up before capturing is set, so earlier sound stays out of the capture. It must come
  // before the guard: run_mixer_to takes the same non-recursive mutex.
  run_mixer_to(Clock::now_ms());
  std::lock_guard<std::mutex> guard(state_mutex);
  capturing = true;
  captured.clear();
}

std::vector<int16_t> capture_take() {
  // Still capturing during this catch-up, so the result reaches up to the present.
  run_mixer_to(Clock::now_ms());
  std::lock_guard<std::mutex> guard(state_mutex);
  capturing = false;
  std::vector<int16_t> out;
  out.swap(captured);
  return out;
}

void set_no_sound_device(bool on) { no_sound_device = on; }
void set_timer_period_refused(bool on) { period_refused = on; }
bool timer_period_refused() { return period_refused; }

void fail_next_buffer_locks(int32_t count) {
  std::lock_guard<std::mutex> guard(state_mutex);
  lock_failures_due = count > 0 ? count : 0;
}

bool take_buffer_lock_failure() {
  std::lock_guard<std::mutex> guard(state_mutex);
  if (lock_failures_due <= 0) return false;
  --lock_failures_due;
  return true;
}

}  // namespace platform::headless_audio
