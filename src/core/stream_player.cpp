/*
 * Streams a PCM wave file through a looping sound buffer made of STREAM_BLOCKS blocks of 0.2
 * seconds. open_stream fills the whole buffer, play_stream starts it together with a periodic
 * timer, and the timer callback puts fresh data into one block at a time once the play cursor has
 * left it. When the file runs out, the callback counts down remaining_blocks and then closes the
 * stream by itself. The single stream record is shared by the game's thread and the timer, so it
 * is touched only with stream_mutex held.
 */
#include "core/stream_player.h"

#include <cstring>
#include <mutex>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "platform/periodic_timers.h"

using platform::DS_OK;

namespace {

constexpr uint32_t TIMER_RESOLUTION_MS = 10;

struct STREAM_STATE {
  bool open = false;
  bool playing = false;
  bool timer_running = false;
  uint32_t timer_id = 0;
  WAVE_FILE* file = nullptr;
  WAVE_FORMAT* format = nullptr;
  RIFF_CHUNK riff;
  RIFF_CHUNK data;
  platform::SOUND_BUFFER* buffer = nullptr;
  uint32_t block_bytes = 0;
  uint32_t buffer_bytes = 0;
  // Offset of the next block to refill, a multiple of block_bytes that wraps at buffer_bytes.
  uint32_t write_position = 0;
  uint32_t last_play_cursor = 0;
  uint64_t total_played = 0;
  bool stop = false;
  bool loop = false;
  bool ending = false;
  uint32_t remaining_blocks = 0;
};

// Taken by open, play, stop and the timer callback. The callback only tries it, so a tear-down on
// the game's thread can wait for a running callback without the two ever waiting on each other.
std::mutex stream_mutex;
STREAM_STATE stream;
uint32_t refill_period_ms = STREAM_REFILL_PERIOD_MS;

// 8-bit PCM is unsigned with its middle at 128, so zero bytes would be a full swing there; wider
// samples rest at 0.
uint8_t silence_byte() { return stream.format != nullptr && stream.format->bits_per_sample == 8 ? 128 : 0; }

// Tear-down in this order: stop flag, timer, buffer, file.
void close_stream_locked() {
  // The steps below test what is actually held, so this also works with nothing open. The caller
  // must hold stream_mutex.
  stream.stop = true;
  if (stream.timer_running) {
    platform::PeriodicTimers::kill(stream.timer_id);
    platform::sound_timer_end_period(STREAM_REFILL_PERIOD_MS);
  }
  stream.timer_running = false;
  stream.timer_id = 0;
  if (stream.buffer != nullptr) {
    uint32_t status = 0;
    if (stream.buffer->get_status(&status) == DS_OK && (status & platform::SOUND_STATUS_PLAYING)) {
      stream.buffer->stop();
    }
  }
  if (stream.open) {
    wave_close(&stream.file, &stream.format);
    stream.buffer->release();
    stream.buffer = nullptr;
  }
  stream.open = false;
  stream.playing = false;
}

// Fills a region from the file, or with silence once the data has run out. Returns false when the
// data ran out inside this region.
bool fill_from_file(uint8_t* region, uint32_t bytes) {
  uint32_t filled = 0;
  while (filled < bytes) {
    uint32_t got = 0;
    wave_read(stream.file, bytes - filled, region + filled, &stream.data, &got);
    filled += got;
    if (got != 0) continue;
    // The data has run out (or cannot be read further).
    if (stream.loop && wave_start_data(stream.file, &stream.data, &stream.riff) == 0 && stream.data.size != 0) {
      continue;
    }
    std::memset(region + filled, silence_byte(), bytes - filled);
    return false;
  }
  return true;
}

// Adding buffer_bytes first keeps the unsigned subtraction from wrapping. With blocks of 100 in a
// buffer of 400, going from 350 to 100 is a distance of 150, which rounds up to 2 blocks; equal
// positions give 0.
uint32_t blocks_between(uint32_t from, uint32_t to) {
  const uint32_t distance = (to + stream.buffer_bytes - from) % stream.buffer_bytes;
  // A block the cursor is part-way through still has to play out, so it counts whole.
  return (distance + stream.block_bytes - 1) / stream.block_bytes;
}

bool lock_block(uint32_t offset, void** r1, uint32_t* n1, void** r2, uint32_t* n2) {
  return stream.buffer->lock(offset, stream.block_bytes, r1, n1, r2, n2) == DS_OK;
}

void advance_write_position() {
  stream.write_position = (stream.write_position + stream.block_bytes) % stream.buffer_bytes;
}

int32_t open_locked(const char* path) {
  RIFF_CHUNK riff;
  if (wave_open(path, &stream.file, &stream.format, &riff) != 0) return STREAM_ERR_OPEN;
  stream.riff = riff;
  if (stream.format->format_tag != WAVE_TAG_PCM) {
    wave_close(&stream.file, &stream.format);
    return STREAM_ERR_NOT_PCM;
  }
  if (wave_start_data(stream.file, &stream.data, &stream.riff) != 0) {
    wave_close(&stream.file, &stream.format);
    return STREAM_ERR_NO_DATA;
  }
  // 0.2 s of sound a block, in 64 bits so a wild byte rate cannot wrap into a small buffer.
  const uint64_t block = static_cast<uint64_t>(stream.format->avg_bytes_per_sec) * 120 / 600;
  // At 176400 bytes a second, 16-bit stereo at 44100 Hz, a block is 35280 bytes. The size is cast
  // down to 32 bits only after the limit below has been checked.
  const uint64_t size = block * STREAM_BLOCKS;
  platform::SOUND_DEVICE* device = sound_device();
  platform::SOUND_BUFFER* buffer = nullptr;
  if (device == nullptr || size > platform::SOUND_BUFFER_MAX_BYTES ||
      device->create_buffer(wave_sound_format(*stream.format), static_cast<uint32_t>(size), &buffer) != DS_OK) {
    wave_close(&stream.file, &stream.format);
    return STREAM_ERR_BUFFER;
  }
  stream.buffer = buffer;
  stream.block_bytes = static_cast<uint32_t>(block);
  stream.buffer_bytes = static_cast<uint32_t>(size);
  stream.ending = false;
  stream.remaining_blocks = 0;
  stream.loop = false;

  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0;
  uint32_t n2 = 0;
  if (buffer->lock(0, stream.buffer_bytes, &r1, &n1, &r2, &n2, platform::SOUND_LOCK_ENTIRE_BUFFER) != DS_OK) {
    buffer->release();
    stream.buffer = nullptr;
    wave_close(&stream.file, &stream.format);
    return STREAM_ERR_BUFFER;
  }
  const uint32_t before = stream.data.remaining;
  if (!fill_from_file(static_cast<uint8_t*>(r1), n1)) {
    stream.ending = true;
    stream.remaining_blocks = (before - stream.data.remaining) / stream.block_bytes;
  }
  buffer->unlock(r1, n1, r2, n2);
  stream.write_position = 0;
  stream.last_play_cursor = 0;
  stream.total_played = 0;
  stream.stop = false;
  // Set last: the failure returns above release what they hold themselves and leave open false, so
  // close_stream_locked does not release it again.
  stream.open = true;
  return 0;
}

}  // namespace

int32_t open_stream(const char* path) {
  std::lock_guard<std::mutex> guard(stream_mutex);
  close_stream_locked();
  return open_locked(path);
}

void play_stream(uint32_t volume, uint32_t pan) {
  std::lock_guard<std::mutex> guard(stream_mutex);
  // A call while the stream plays acts as a stop and closes the file too, so open_stream is needed
  // before it can sound again.
  if (stream.playing) {
    close_stream_locked();
    return;
  }
  if (!stream.open) return;
  stream.buffer->set_current_position(0);
  stream.buffer->set_volume(sound_volume_for(volume));
  if (pan != 0) stream.buffer->set_pan(sound_pan_for(pan));
  stream.buffer->play(true);
  if (platform::sound_timer_begin_period(STREAM_REFILL_PERIOD_MS) == 0) {
    // The mutex is held throughout, so a timer call that arrives before timer_id is stored fails
    // its try_lock and leaves.
    stream.timer_id = platform::PeriodicTimers::start(refill_period_ms, TIMER_RESOLUTION_MS, stream_timer_callback, nullptr);
    stream.timer_running = stream.timer_id != 0;
    if (!stream.timer_running) platform::sound_timer_end_period(STREAM_REFILL_PERIOD_MS);
    stream.playing = true;
  } else {
    // The stream stays open, so play_stream can be tried again.
    stream.buffer->stop();
    stream.playing = false;
    stream.timer_running = false;
  }
}

void stop_stream() {
  std::lock_guard<std::mutex> guard(stream_mutex);
  close_stream_locked();
}

void stream_timer_callback(uint32_t timer_id, void* /*user*/) {
  std::unique_lock<std::mutex> guard(stream_mutex, std::try_to_lock);
  if (!guard.owns_lock()) return;
  // Turns away a late call from a timer that has been killed or replaced in the meantime.
  if (!stream.timer_running || timer_id != stream.timer_id || stream.buffer == nullptr) return;

  uint32_t play_cursor = 0;
  if (stream.buffer->get_current_position(&play_cursor, nullptr) != DS_OK) return;
  const uint32_t w = stream.write_position;
  // That block is still playing.
  if (w < play_cursor && play_cursor < w + stream.block_bytes) return;

  if (stream.ending && stream.remaining_blocks == 0) {
    // Stops itself under the lock; killing its own timer from here does not wait for itself.
    if (!stream.stop) close_stream_locked();
    return;
  }

  // In a buffer of 400 bytes a move from 350 to 50 counts as 100. A full lap between two calls
  // would count as 0, so the timer has to come round faster than the buffer plays.
  stream.total_played += (play_cursor + stream.buffer_bytes - stream.last_play_cursor) % stream.buffer_bytes;
  stream.last_play_cursor = play_cursor;

  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0;
  uint32_t n2 = 0;
  if (stream.ending) {
    --stream.remaining_blocks;
    // From 4, the passes leave 3 and 2, each writing a silent block so that the looping buffer
    // does not repeat old sound there, then 1 and 0 without writing; the pass after that closes
    // the stream.
    if (stream.remaining_blocks > 1 && lock_block(w, &r1, &n1, &r2, &n2)) {
      std::memset(r1, silence_byte(), n1);
      if (r2 != nullptr) std::memset(r2, silence_byte(), n2);
      stream.buffer->unlock(r1, n1, r2, n2);
      advance_write_position();
    }
    return;
  }

  // Without a lock write_position stays put, so the next call tries the same block.
  if (!lock_block(w, &r1, &n1, &r2, &n2)) return;
  bool ran_out = false;
  if (stream.stop) {
    std::memset(r1, 0, n1);
    if (r2 != nullptr) std::memset(r2, 0, n2);
  } else {
    ran_out = !fill_from_file(static_cast<uint8_t*>(r1), n1);
    if (ran_out) {
      if (r2 != nullptr) std::memset(r2, silence_byte(), n2);
    } else if (r2 != nullptr) {
      // The second region carries on in the file where the first one stopped.
      ran_out = !fill_from_file(static_cast<uint8_t*>(r2), n2);
    }
  }
  if (ran_out) {
    stream.ending = true;
    stream.remaining_blocks = blocks_between(play_cursor, w);
  }
  stream.buffer->unlock(r1, n1, r2, n2);
  advance_write_position();
}

// Copied under the lock, so the values belong to one moment.
STREAM_STATUS stream_status() {
  std::lock_guard<std::mutex> guard(stream_mutex);
  STREAM_STATUS s;
  s.open = stream.open;
  s.playing = stream.playing;
  s.timer_running = stream.timer_running;
  s.ending = stream.ending;
  s.block_bytes = stream.block_bytes;
  s.buffer_bytes = stream.buffer_bytes;
  s.write_position = stream.write_position;
  s.remaining_blocks = stream.remaining_blocks;
  s.total_played = stream.total_played;
  return s;
}

void stream_set_refill_period(uint32_t ms) {
  std::lock_guard<std::mutex> guard(stream_mutex);
  // play_stream reads this when it starts the timer, so one already running keeps its period. Zero
  // brings back the default.
  refill_period_ms = ms == 0 ? STREAM_REFILL_PERIOD_MS : ms;
}
