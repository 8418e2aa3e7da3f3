// The sample player: 550 slots, each sounding up to three times at once on its own voices, loaded
// from wave files or installed from memory. Compressed (IMA ADPCM) samples are decoded the first
// time they play, into a cache of 32 decoded buffers shared by all slots. A sound handle is a slot
// number. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "platform/sound_buffers.h"

constexpr int32_t SAMPLE_SLOTS = 550;
constexpr int32_t SAMPLE_VOICES = 3;
constexpr int32_t DECODE_CACHE_ROWS = 32;

// A sample in memory and in ".FKA" files: an 8-byte header, then the data.
constexpr int32_t ADPCM_HEADER_BYTES = 8;
constexpr uint8_t ADPCM_FLAG_STEREO = 0x01;
constexpr uint8_t ADPCM_FLAG_16BIT = 0x02;
constexpr uint8_t ADPCM_FLAG_COMPRESSED = 0x04;

struct ADPCM_SAMPLE_HEADER {
  uint32_t data_bytes = 0;
  uint16_t sample_rate = 0;
  uint8_t flags = 0;
  uint8_t unused = 0;
};

// Reads and writes the header field by field (little-endian, 8 bytes).
ADPCM_SAMPLE_HEADER adpcm_header_read(const uint8_t* block);
// The header of a block of block_bytes, checked against the block before any field is taken: null
// with the header read, else why the block cannot be a sample (shorter than its header, or a header
// that claims more data than the block holds).
const char* adpcm_block_problem(const uint8_t* block, int32_t block_bytes, ADPCM_SAMPLE_HEADER* header);
// Why the mixer could not play a sample with this header (null when it could): a compressed sample
// becomes 16-bit sound at its rate, four bytes for each data byte; a PCM one plays as it stands.
const char* adpcm_playback_problem(const ADPCM_SAMPLE_HEADER& header);
void adpcm_header_write(const ADPCM_SAMPLE_HEADER& header, uint8_t* block);

// The decoder's state between 4-bit codes: it starts at 0, 0 for every sample (no block headers).
struct ADPCM_STATE {
  int32_t predictor = 0;
  int32_t step_index = 0;
};
// Decodes one 4-bit code, moving the state; the result is the new sample.
int16_t adpcm_decode_code(ADPCM_STATE& state, uint8_t code);
// sample_count samples from (sample_count + 1) / 2 bytes, the first of each byte in its high nibble.
void decode_adpcm(const uint8_t* data, int16_t* output, int32_t sample_count);

// Volume in hundredths of a decibel for a level 0 to 127: (5000 (i + 1)) / 128 - 5000.
int32_t sound_volume_table(int32_t level);
// What play_sample gives a voice: 0 or above 127 plays at 127.
int32_t sound_volume_for(uint32_t volume);
// The pan of a pan byte (0 is "leave it", handled by the callers): 1 to 63 left of centre,
// 64 to 127 right of it, above 127 as 127.
int32_t sound_pan_for(uint32_t pan);

struct SAMPLE_SLOT {
  platform::SOUND_BUFFER* voices[SAMPLE_VOICES] = {nullptr, nullptr, nullptr};
  uint32_t start_times[SAMPLE_VOICES] = {0, 0, 0};
  int32_t user_value = 0;
  uint8_t* compressed = nullptr;  // header and data, for a compressed slot
  int32_t cache_row = -1;
};

// 0 ready; 1 no sound device (no sound for the run); 2 the device refused the cooperative level.
// A failing primary buffer is fatal 216.
int32_t init_sound();
// 1 once a sound device exists; every call below does nothing (-1 or 0) while it is 0.
int32_t sound_available();
platform::SOUND_DEVICE* sound_device();

// The slot (slot -1 takes the first free one; a given slot is freed first). An unreadable file is
// fatal 215, a full table fatal 217, a refused buffer fatal 216. A slot outside -1..549 gives -1.
int32_t load_sample(const char* path, int32_t slot, int32_t user_value);
// A sample in the header-and-data layout, block_bytes long. Compressed data is copied and decoded
// when first played; PCM data is copied into a buffer. A block shorter than its header says is
// refused with -1.
int32_t install_sample(const uint8_t* sample, int32_t block_bytes, int32_t slot, int32_t user_value);
// A sample file (".FKA") read whole and installed as install_sample does. A missing file is fatal
// "File not found: %s"; a short or overclaiming one, or one the mixer could not play, is refused
// with -1 and a log line naming it.
// first_word (may be null) gets the file's first 32-bit word, or 0 for a file shorter than one.
int32_t install_sample_file(const char* path, int32_t slot, int32_t user_value, int32_t* first_word);
// Plays the slot on a voice (-1: a free one, else the oldest is taken over) and returns the voice,
// or -1. Frequency 0 keeps the rate, else 100..100,000; volume 0 or above 127 is full; pan 0 keeps
// the pan; the voice loops when loop is not 0.
int32_t play_sample(int32_t slot, int32_t voice, uint32_t frequency, uint32_t volume, uint32_t pan, int32_t loop);
// Stops every sounding voice of the slot; 0, or the failing status query's error.
int32_t stop_sample(int32_t slot);
// Stops and releases the voices, the compressed copy and the slot's decoded buffer.
void free_sample(int32_t slot);
// One voice's level; 0 is the quietest, above 127 counts as 127.
void set_sample_volume(int32_t slot, int32_t voice, uint32_t volume);
// 1 while any voice of the slot plays or loops.
int32_t is_sample_playing(int32_t slot);

// Inspection: the slot record (an empty one for a number outside the table).
const SAMPLE_SLOT& sample_slot(int32_t slot);
