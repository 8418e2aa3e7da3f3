// Sound buffers and the mixer behind them, shaped like the sound service the game was written
// for: one device object, a primary buffer that only carries the output format, and secondary
// buffers of PCM data that play, loop, stop and report their cursor, with frequency, volume and pan
// controls. Duplicates share their original's data and keep their own cursor and settings.
//
// The mixer resamples every playing buffer by its frequency, applies the gain 10^(volume / 2000)
// and writes 16-bit mono at 22,050 Hz. Stereo sources are averaged; pan is kept and reported but
// cannot be heard on a mono output. SDL runs the mixer from its audio callback; headless runs it
// from the clock (see headless/headless_audio.h). Every call is safe from any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Result codes (the values of the service these calls stand in for).
constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_GENERIC = static_cast<int32_t>(0x80004005u);
constexpr int32_t DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr int32_t DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t DSERR_INVALIDCALL = static_cast<int32_t>(0x88780032u);
constexpr int32_t DSERR_BADFORMAT = static_cast<int32_t>(0x88780064u);
constexpr int32_t DSERR_NODRIVER = static_cast<int32_t>(0x88780078u);
constexpr int32_t DSERR_BUFFERLOST = static_cast<int32_t>(0x88780096u);

constexpr uint32_t MIXER_RATE = 22050;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The format of a buffer's data, field for field as a wave file's format record.
struct SOUND_FORMAT {
  uint16_t format_tag = WAVE_FORMAT_PCM;
  uint16_t channels = 1;
  uint32_t samples_per_sec = MIXER_RATE;
  uint32_t avg_bytes_per_sec = MIXER_RATE * 2;
  uint16_t block_align = 2;
  uint16_t bits_per_sample = 16;
};

// PCM, the given channels, rate and bits, with the derived block and byte-rate fields.
SOUND_FORMAT sound_format_pcm(uint16_t channels, uint32_t rate, uint16_t bits);
// What create_buffer answers for a format and size before it makes anything: DS_OK, DSERR_BADFORMAT
// for a format the mixer does not play, DSERR_INVALIDPARAM for a size no buffer can have.
int32_t sound_buffer_check(const SOUND_FORMAT& format, uint32_t bytes);

// get_status bits.
constexpr uint32_t SOUND_STATUS_PLAYING = 0x1;
constexpr uint32_t SOUND_STATUS_LOOPING = 0x4;

// lock flags.
constexpr uint32_t SOUND_LOCK_ENTIRE_BUFFER = 0x2;

constexpr uint32_t SOUND_BUFFER_MIN_BYTES = 4;
constexpr uint32_t SOUND_BUFFER_MAX_BYTES = 0x0FFFFFFF;
constexpr uint32_t SOUND_FREQUENCY_ORIGINAL = 0;
constexpr uint32_t SOUND_FREQUENCY_MIN = 100;
constexpr uint32_t SOUND_FREQUENCY_MAX = 100000;
constexpr int32_t SOUND_VOLUME_MIN = -10000;  // hundredths of a decibel
constexpr int32_t SOUND_VOLUME_MAX = 0;
constexpr int32_t SOUND_PAN_LEFT = -10000;
constexpr int32_t SOUND_PAN_RIGHT = 10000;

class SOUND_DEVICE;

class SOUND_BUFFER {
 public:
  // Up to two regions: from the offset to the end of the buffer, then from its start when the
  // range wraps. Unlock writes them back; one lock at a time. Headless, a lock fails with
  // DSERR_BUFFERLOST while the lock fault is due (headless_audio.h).
  int32_t lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1, void** region2,
               uint32_t* bytes2, uint32_t flags = 0);
  int32_t unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2);
  int32_t play(bool loop);
  int32_t stop();
  // Byte offsets of the play and write cursors (either may be null).
  int32_t get_current_position(uint32_t* play_cursor, uint32_t* write_cursor);
  int32_t set_current_position(uint32_t offset);
  int32_t get_status(uint32_t* status);
  // 0 restores the data's own rate; otherwise 100 to 100,000 samples per second.
  int32_t set_frequency(uint32_t frequency);
  int32_t get_frequency(uint32_t* frequency);
  int32_t set_volume(int32_t volume);
  int32_t get_volume(int32_t* volume);
  int32_t set_pan(int32_t pan);
  int32_t get_pan(int32_t* pan);
  // Primary buffer only: the output format it is asked for.
  int32_t set_format(const SOUND_FORMAT& format);
  int32_t get_format(SOUND_FORMAT* format);
  // Stops the buffer and frees it; the data lives on while a duplicate holds it.
  void release();

 private:
  friend class SOUND_DEVICE;
  friend struct SOUND_MIXER;
  SOUND_BUFFER() = default;

  bool primary = false;
  SOUND_FORMAT format;
  std::shared_ptr<std::vector<uint8_t>> data;
  uint32_t frame_count = 0;
  uint32_t position = 0;       // frame under the play cursor
  uint32_t position_frac = 0;  // in 1/MIXER_RATE of a frame
  bool playing = false;
  bool looping = false;
  uint32_t frequency = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  float gain = 1.0f;
  bool locked = false;
  uint32_t lock_offset = 0;
  uint32_t lock_bytes = 0;
  std::vector<uint8_t> staging;
};

constexpr uint32_t SOUND_COOPERATIVE_PRIORITY = 2;

class SOUND_DEVICE {
 public:
  int32_t set_cooperative_level(void* window, uint32_t level);
  int32_t create_primary_buffer(SOUND_BUFFER** buffer);
  // A secondary buffer of the format and size, silent, stopped, at position 0.
  int32_t create_buffer(const SOUND_FORMAT& format, uint32_t bytes, SOUND_BUFFER** buffer);
  int32_t duplicate_buffer(SOUND_BUFFER* original, SOUND_BUFFER** duplicate);
  void release();

 private:
  friend int32_t sound_device_create(SOUND_DEVICE** device);
  SOUND_DEVICE() = default;
};

// The default output device: DSERR_NODRIVER when there is none (SDL could not open audio, or the
// headless "no sound device" fault is set).
int32_t sound_device_create(SOUND_DEVICE** device);

// The timer resolution the stream refill asks for around its periodic timer: the periodic timers'
// begin_period and end_period, refused (non-zero) while the headless "timer period refused" fault
// is set.
uint32_t sound_timer_begin_period(uint32_t ms);
uint32_t sound_timer_end_period(uint32_t ms);

// Backend side: mixes the playing buffers into frames of 16-bit mono output, moving their cursors.
void sound_mixer_render(int16_t* out, uint32_t frames);
// Moves the cursors as rendering that many frames would, without producing the samples.
void sound_mixer_skip(uint32_t frames);
// Live secondary buffers (tests).
int32_t sound_buffer_count();

}  // namespace platform
