/*
 * Keeps a process-wide list of secondary PCM buffers and mixes the playing ones into 16-bit mono.
 * SOUND_DEVICE makes and registers buffers, SOUND_BUFFER methods change the state of one buffer,
 * and sound_mixer_render or sound_mixer_skip walks the list and moves the cursors. Samples are
 * written between lock and unlock through a staging copy, so the mixer hears new data only after
 * unlock. Methods that depend on the cursor call catch_up first and take the mixer mutex second.
 */
#include "platform/sound_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "platform/periodic_timers.h"
#include "platform/sdl/sdl_audio.h"

namespace platform {

// Every buffer field is touched under the one mixer lock, because the mixer runs on the audio
// thread (SDL) while the game and the stream refill timer change buffers. Never destroyed: the
// audio thread may still be mixing while the process ends.
struct SOUND_MIXER {
  static std::mutex& lock() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
  }
  static std::vector<SOUND_BUFFER*>& buffers() {
    static std::vector<SOUND_BUFFER*>* list = new std::vector<SOUND_BUFFER*>();
    return *list;
  }

  // One source frame as a signed 16-bit mono value.
  static int32_t frame_value(const SOUND_BUFFER& b, uint32_t frame) {
    const uint8_t* p = b.data->data() + static_cast<size_t>(frame) * b.format.block_align;
    int32_t sum = 0;
    for (uint32_t c = 0; c < b.format.channels; ++c) {
      if (b.format.bits_per_sample == 8) {
        // 8-bit samples are unsigned around 128. Centring them on 0 and scaling by 256 puts them
        // on the 16-bit scale: 0 becomes -32768 and 255 becomes 32512.
        sum += (static_cast<int32_t>(p[c]) - 128) * 256;
      } else {
        // Built from two bytes, low byte first, so neither the host's byte order nor the alignment
        // of the data matters.
        sum += static_cast<int16_t>(static_cast<uint16_t>(p[2 * c] | (p[2 * c + 1] << 8)));
      }
    }
    // The division truncates toward zero: channels of 100 and -301 give -201 / 2 = -100.
    return sum / static_cast<int32_t>(b.format.channels);
  }

  static uint32_t rate_of(const SOUND_BUFFER& b) {
    return b.frequency != 0 ? b.frequency : b.format.samples_per_sec;
  }

  // One step can pass the end by more than a whole length, for example 4 frames at 100,000 Hz over
  // a 1-frame buffer, so a loop wraps by remainder and not by one subtraction. This needs a
  // non-zero frame_count, which sound_buffer_check secures by asking for at least one block. A
  // loop keeps its fraction, so its timing stays even across the seam; a one-shot stops and
  // rewinds.
  static void end_or_wrap(SOUND_BUFFER& b) {
    if (b.position < b.frame_count) return;
    if (b.looping) {
      b.position %= b.frame_count;
    } else {
      b.playing = false;
      b.position = 0;
      b.position_frac = 0;
    }
  }

  // Linear interpolation between the frame under the cursor and the next one.
  static void mix_buffer(SOUND_BUFFER& b, double* acc, uint32_t frames) {
    const uint32_t rate = rate_of(b);
    for (uint32_t i = 0; i < frames && b.playing; ++i) {
      const int32_t s0 = frame_value(b, b.position);
      double value = s0;
      if (b.position_frac != 0) {
        uint32_t next = b.position + 1;
        // At the last frame a loop blends into its first frame, while a one-shot holds the last
        // frame because nothing follows it.
        if (next >= b.frame_count) next = b.looping ? 0 : b.position;
        const int32_t s1 = frame_value(b, next);
        value += static_cast<double>(s1 - s0) * b.position_frac / MIXER_RATE;
      }
      acc[i] += value * b.gain;
      const uint32_t total = b.position_frac + rate;
      b.position += total / MIXER_RATE;
      b.position_frac = total % MIXER_RATE;
      end_or_wrap(b);
    }
  }

  static void skip_buffer(SOUND_BUFFER& b, uint32_t frames) {
    if (!b.playing) return;
    // The product needs 64 bits: at 100,000 Hz it leaves the 32-bit range after 42,949 frames,
    // which is under two seconds of output.
    const uint64_t total = b.position_frac + static_cast<uint64_t>(frames) * rate_of(b);
    const uint64_t position = b.position + total / MIXER_RATE;
    b.position_frac = static_cast<uint32_t>(total % MIXER_RATE);
    if (position >= b.frame_count && b.looping) {
      b.position = static_cast<uint32_t>(position % b.frame_count);
    } else {
      // Clamped before narrowing, so a one-shot that ran far past its end arrives at end_or_wrap
      // exactly at frame_count and is stopped and rewound there.
      b.position = static_cast<uint32_t>(std::min<uint64_t>(position, b.frame_count));
      end_or_wrap(b);
    }
  }
};

namespace {

using LOCK = std::lock_guard<std::mutex>;

// Headless buffers see the clock: the mixer catches up before every call that reads or changes one.
void catch_up() {
  // Must run before LOCK is taken: the mixer entry points lock the same std::mutex, which one
  // thread may not lock twice.
  if (backend_kind() == BACKEND_KIND::headless) headless_audio::run_mixer_to(Clock::now_ms());
}

// frame_value steps by block_align but picks samples by channels and bits, so the three must
// agree: 16-bit stereo needs 2 * 16 / 8 = 4. avg_bytes_per_sec is not checked, as the mixer does
// not read it.
bool format_is_playable(const SOUND_FORMAT& f) {
  if (f.format_tag != WAVE_FORMAT_PCM) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  if (f.block_align != f.channels * f.bits_per_sample / 8) return false;
  return f.samples_per_sec >= SOUND_FREQUENCY_MIN && f.samples_per_sec <= SOUND_FREQUENCY_MAX;
}

}  // namespace

// Accepts values the mixer cannot play; they are refused later by sound_buffer_check. 16-bit
// stereo at 22,050 Hz gives a block of 4 bytes and 88,200 bytes per second.
SOUND_FORMAT sound_format_pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  SOUND_FORMAT f;
  f.format_tag = WAVE_FORMAT_PCM;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<uint16_t>(channels * bits / 8);
  f.avg_bytes_per_sec = rate * f.block_align;
  return f;
}

int32_t SOUND_BUFFER::lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                           void** region2, uint32_t* bytes2, uint32_t flags) {
  if (region1 == nullptr || bytes1 == nullptr) return DSERR_INVALIDPARAM;
  catch_up();
  if (backend_kind() == BACKEND_KIND::headless && !primary && headless_audio::take_buffer_lock_failure()) {
    return DSERR_BUFFERLOST;
  }
  LOCK guard(SOUND_MIXER::lock());
  if (primary || locked) return DSERR_INVALIDCALL;
  const uint32_t size = static_cast<uint32_t>(data->size());
  // The flag overrides the caller's offset and byte count before they are checked.
  if (flags & SOUND_LOCK_ENTIRE_BUFFER) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // In a 100-byte buffer, 40 bytes from offset 80 split into 20 up to the end and 20 from the
  // start.
  const uint32_t first = std::min(bytes, size - offset);
  const uint32_t second = bytes - first;
  if (second != 0 && (region2 == nullptr || bytes2 == nullptr)) return DSERR_INVALIDPARAM;
  // The caller writes into a copy, so the mixer never reads half-written bytes.
  staging.resize(bytes);
  // Staging starts with the current data, so bytes the caller leaves alone are written back
  // unchanged.
  std::memcpy(staging.data(), data->data() + offset, first);
  if (second != 0) std::memcpy(staging.data() + first, data->data(), second);
  // Refuses a second lock until unlock succeeds. The range is kept because unlock is given only
  // pointers and counts.
  locked = true;
  lock_offset = offset;
  lock_bytes = bytes;
  *region1 = staging.data();
  *bytes1 = first;
  if (region2 != nullptr) *region2 = second != 0 ? staging.data() + first : nullptr;
  if (bytes2 != nullptr) *bytes2 = second;
  return DS_OK;
}

// region1 must be the pointer lock returned; otherwise the call fails and the buffer stays locked.
// The second region is written back only if its pointer matches too.
int32_t SOUND_BUFFER::unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) {
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (!locked || region1 != staging.data()) return DSERR_INVALIDPARAM;
  const uint32_t size = static_cast<uint32_t>(data->size());
  const uint32_t first = std::min(lock_bytes, size - lock_offset);
  // The counts may be smaller than what was locked, to commit only part of it; larger ones are cut
  // to the locked range.
  bytes1 = std::min(bytes1, first);
  std::memcpy(data->data() + lock_offset, staging.data(), bytes1);
  if (region2 != nullptr && region2 == staging.data() + first) {
    bytes2 = std::min(bytes2, lock_bytes - first);
    std::memcpy(data->data(), staging.data() + first, bytes2);
  }
  locked = false;
  return DS_OK;
}

// Resumes from the current cursor and does not rewind. Catching up first keeps time that passed
// before the call from moving the newly started buffer. A primary buffer accepts the call but is
// never marked as playing.
int32_t SOUND_BUFFER::play(bool loop) {
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (primary) return DS_OK;
  playing = true;
  looping = loop;
  return DS_OK;
}

// The cursor and its fraction stay where they are, so a later play continues from there.
int32_t SOUND_BUFFER::stop() {
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  playing = false;
  return DS_OK;
}

int32_t SOUND_BUFFER::get_current_position(uint32_t* play_cursor, uint32_t* write_cursor) {
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (primary) return DSERR_INVALIDCALL;
  // Both cursors report the same offset, always at the start of a frame; the fraction is not
  // shown.
  const uint32_t offset = position * format.block_align;
  if (play_cursor != nullptr) *play_cursor = offset;
  if (write_cursor != nullptr) *write_cursor = offset;
  return DS_OK;
}

int32_t SOUND_BUFFER::set_current_position(uint32_t offset) {
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (primary) return DSERR_INVALIDCALL;
  if (offset >= data->size()) return DSERR_INVALIDPARAM;
  // An offset inside a frame is rounded down: with a block of 4, offset 10 selects frame 2 and
  // reads back as 8.
  position = offset / format.block_align;
  position_frac = 0;
  return DS_OK;
}

int32_t SOUND_BUFFER::get_status(uint32_t* status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  *status = 0;
  // The looping bit is reported only while playing, even though the field keeps its value after a
  // stop.
  if (playing) *status = SOUND_STATUS_PLAYING | (looping ? SOUND_STATUS_LOOPING : 0);
  return DS_OK;
}

int32_t SOUND_BUFFER::set_frequency(uint32_t value) {
  if (value != SOUND_FREQUENCY_ORIGINAL && (value < SOUND_FREQUENCY_MIN || value > SOUND_FREQUENCY_MAX)) {
    return DSERR_INVALIDPARAM;
  }
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (primary) return DSERR_INVALIDCALL;
  frequency = value;
  return DS_OK;
}

// Answers the rate in effect, so after SOUND_FREQUENCY_ORIGINAL is set it gives the data's own
// rate and not 0.
int32_t SOUND_BUFFER::get_frequency(uint32_t* value) {
  if (value == nullptr) return DSERR_INVALIDPARAM;
  LOCK guard(SOUND_MIXER::lock());
  *value = SOUND_MIXER::rate_of(*this);
  return DS_OK;
}

int32_t SOUND_BUFFER::set_volume(int32_t value) {
  if (value < SOUND_VOLUME_MIN || value > SOUND_VOLUME_MAX) return DSERR_INVALIDPARAM;
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  volume = value;
  // Worked out once here so the mixer only multiplies: 0 gives 1, -2000 gives 0.1, and the minimum
  // of -10000 gives 0.00001, which is not quite zero.
  gain = static_cast<float>(std::pow(10.0, value / 2000.0));
  return DS_OK;
}

int32_t SOUND_BUFFER::get_volume(int32_t* value) {
  if (value == nullptr) return DSERR_INVALIDPARAM;
  LOCK guard(SOUND_MIXER::lock());
  *value = volume;
  return DS_OK;
}

// Needs no catch_up, because the mixer does not read pan.
int32_t SOUND_BUFFER::set_pan(int32_t value) {
  if (value < SOUND_PAN_LEFT || value > SOUND_PAN_RIGHT) return DSERR_INVALIDPARAM;
  LOCK guard(SOUND_MIXER::lock());
  pan = value;
  return DS_OK;
}

int32_t SOUND_BUFFER::get_pan(int32_t* value) {
  if (value == nullptr) return DSERR_INVALIDPARAM;
  LOCK guard(SOUND_MIXER::lock());
  *value = pan;
  return DS_OK;
}

// The format is only stored for get_format; the mixer's output rate and channel count do not
// follow it.
int32_t SOUND_BUFFER::set_format(const SOUND_FORMAT& value) {
  if (!format_is_playable(value)) return DSERR_BADFORMAT;
  LOCK guard(SOUND_MIXER::lock());
  if (!primary) return DSERR_INVALIDCALL;
  format = value;
  return DS_OK;
}

int32_t SOUND_BUFFER::get_format(SOUND_FORMAT* value) {
  if (value == nullptr) return DSERR_INVALIDPARAM;
  LOCK guard(SOUND_MIXER::lock());
  *value = format;
  return DS_OK;
}

// The buffer leaves the list under the mutex, so the audio thread cannot be mixing it when it is
// deleted. The pointer is dead after this call. A primary buffer was never listed, and the erase
// then removes nothing.
void SOUND_BUFFER::release() {
  catch_up();
  {
    LOCK guard(SOUND_MIXER::lock());
    auto& list = SOUND_MIXER::buffers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delete this;
}

// Levels 1 to 3 are accepted; the window is ignored and nothing is stored.
int32_t SOUND_DEVICE::set_cooperative_level(void* /*window*/, uint32_t level) {
  return level == SOUND_COOPERATIVE_PRIORITY || level == 1 || level == 3 ? DS_OK : DSERR_INVALIDPARAM;
}

int32_t SOUND_DEVICE::create_primary_buffer(SOUND_BUFFER** buffer) {
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  SOUND_BUFFER* b = new (std::nothrow) SOUND_BUFFER();
  if (b == nullptr) return DSERR_OUTOFMEMORY;
  // A primary buffer is not added to the mixer's list, so it is neither mixed nor counted by
  // sound_buffer_count.
  b->primary = true;
  b->data = std::make_shared<std::vector<uint8_t>>();
  *buffer = b;
  return DS_OK;
}

int32_t sound_buffer_check(const SOUND_FORMAT& format, uint32_t bytes) {
  if (!format_is_playable(format)) return DSERR_BADFORMAT;
  if (bytes < SOUND_BUFFER_MIN_BYTES || bytes > SOUND_BUFFER_MAX_BYTES || bytes < format.block_align) {
    return DSERR_INVALIDPARAM;
  }
  return DS_OK;
}

int32_t SOUND_DEVICE::create_buffer(const SOUND_FORMAT& format, uint32_t bytes, SOUND_BUFFER** buffer) {
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (const int32_t refused = sound_buffer_check(format, bytes); refused != DS_OK) return refused;
  SOUND_BUFFER* b = new (std::nothrow) SOUND_BUFFER();
  if (b == nullptr) return DSERR_OUTOFMEMORY;
  b->format = format;
  // Silence is 128 for unsigned 8-bit samples and 0 for signed 16-bit ones.
  b->data = std::make_shared<std::vector<uint8_t>>(bytes, format.bits_per_sample == 8 ? 128 : 0);
  b->frame_count = bytes / format.block_align;
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  SOUND_MIXER::buffers().push_back(b);
  *buffer = b;
  return DS_OK;
}

int32_t SOUND_DEVICE::duplicate_buffer(SOUND_BUFFER* original, SOUND_BUFFER** duplicate) {
  if (original == nullptr || duplicate == nullptr) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  SOUND_BUFFER* b = new (std::nothrow) SOUND_BUFFER();
  if (b == nullptr) return DSERR_OUTOFMEMORY;
  catch_up();
  LOCK guard(SOUND_MIXER::lock());
  if (original->primary) {
    delete b;
    return DSERR_INVALIDCALL;
  }
  // Same data and settings; its own cursor, stopped.
  b->format = original->format;
  // Shared and not copied: an unlock on either buffer changes what both play. Lock state and
  // staging are not taken over.
  b->data = original->data;
  b->frame_count = original->frame_count;
  b->frequency = original->frequency;
  b->volume = original->volume;
  b->pan = original->pan;
  b->gain = original->gain;
  SOUND_MIXER::buffers().push_back(b);
  *duplicate = b;
  return DS_OK;
}

// Buffers made through the device are not touched; they stay registered until their own release.
void SOUND_DEVICE::release() { delete this; }

int32_t sound_device_create(SOUND_DEVICE** device) {
  if (device == nullptr) return DSERR_INVALIDPARAM;
  *device = nullptr;
  const bool opened = backend_kind() == BACKEND_KIND::headless ? headless_audio::open_output() : sdl_audio_open();
  if (!opened) return DSERR_NODRIVER;
  *device = new SOUND_DEVICE();
  return DS_OK;
}

uint32_t sound_timer_begin_period(uint32_t ms) {
  constexpr uint32_t TIMER_CANNOT_DO = 97;  // what the timer service answers a period it cannot give
  if (backend_kind() == BACKEND_KIND::headless && headless_audio::timer_period_refused()) return TIMER_CANNOT_DO;
  return PeriodicTimers::begin_period(ms);
}

uint32_t sound_timer_end_period(uint32_t ms) { return PeriodicTimers::end_period(ms); }

// Works in chunks so that a request of any length fits a fixed stack array. The mutex is held for
// the whole request, so no buffer changes or disappears between chunks.
void sound_mixer_render(int16_t* out, uint32_t frames) {
  constexpr uint32_t CHUNK = 512;
  double acc[CHUNK];
  LOCK guard(SOUND_MIXER::lock());
  while (frames > 0) {
    const uint32_t n = std::min(frames, CHUNK);
    std::fill(acc, acc + n, 0.0);
    for (SOUND_BUFFER* b : SOUND_MIXER::buffers()) SOUND_MIXER::mix_buffer(*b, acc, n);
    for (uint32_t i = 0; i < n; ++i) {
      // Clipping happens once, after all buffers are summed, so loud parts that cancel survive:
      // 30000 + 10000 - 15000 gives 25000.
      out[i] = static_cast<int16_t>(std::clamp<long>(std::lround(acc[i]), -32768, 32767));
    }
    out += n;
    frames -= n;
  }
}

void sound_mixer_skip(uint32_t frames) {
  LOCK guard(SOUND_MIXER::lock());
  for (SOUND_BUFFER* b : SOUND_MIXER::buffers()) SOUND_MIXER::skip_buffer(*b, frames);
}

int32_t sound_buffer_count() {
  LOCK guard(SOUND_MIXER::lock());
  return static_cast<int32_t>(SOUND_MIXER::buffers().size());
}

}  // namespace platform
