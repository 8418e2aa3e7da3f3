// The streamed player: one long PCM wave file at a time through a looping buffer of six blocks of
// 0.2 s, refilled by a periodic timer every 200 ms, block by block behind the play cursor. At the
// end of the file it pads with silence and stops itself once the queued sound has played; it never
// loops. The refill runs on the timer's thread; one lock guards the stream against the game's calls.
#pragma once
#include <cstdint>

constexpr int32_t STREAM_ERR_OPEN = -100;
constexpr int32_t STREAM_ERR_NOT_PCM = -101;
constexpr int32_t STREAM_ERR_BUFFER = -102;
constexpr int32_t STREAM_ERR_NO_DATA = -103;
constexpr int32_t STREAM_BLOCKS = 6;
constexpr uint32_t STREAM_REFILL_PERIOD_MS = 200;

// Closes any stream, then opens the file and fills the whole buffer. 0, or one of the errors above
// (nothing is left open then).
int32_t open_stream(const char* path);
// Starts the open stream with a volume and pan as play_sample takes them. A second call while it
// plays stops and closes it instead.
void play_stream(uint32_t volume, uint32_t pan);
// Stops and closes the stream; harmless when nothing streams.
void stop_stream();
// The refill timer's callback.
void stream_timer_callback(uint32_t timer_id, void* user);

struct STREAM_STATUS {
  bool open = false;
  bool playing = false;
  bool timer_running = false;
  bool ending = false;
  uint32_t block_bytes = 0;
  uint32_t buffer_bytes = 0;
  uint32_t write_position = 0;
  uint32_t remaining_blocks = 0;
  uint64_t total_played = 0;
};
STREAM_STATUS stream_status();

// The refill period (stress tests shorten it); 0 restores 200 ms.
void stream_set_refill_period(uint32_t ms);
