/*
 * Plays samples from a fixed table of slots through the platform's sound device. A PCM slot keeps
 * its sound in voice 0 and makes other voices as duplicates of it, while a compressed slot keeps
 * the packed bytes and takes its voices as duplicates of a decoded buffer in a cache row. Slot and
 * row refer to each other, so dropping either must release those duplicates and clear the link.
 * Loaders claim a slot with take_slot and fill it; play_sample decodes if needed, picks a voice
 * and starts it. init_sound must have made a device first.
 */
#include "core/sound_library.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/wave_file.h"
#include "platform/clock.h"
#include "platform/system.h"

using platform::DS_OK;
using platform::SOUND_BUFFER;

namespace {

constexpr int32_t ERR_SOUND_BUFFER = 216;
constexpr int32_t ERR_SLOTS_FULL = 217;
constexpr int32_t ERR_WAV_LOAD = 215;
constexpr int32_t ERR_BUFFER_LOCK = 229;
constexpr int32_t ERR_BUFFER_UNLOCK = 230;

constexpr int16_t IMA_STEPS[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t IMA_INDEX_MOVES[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One decoded sample, kept so that later plays of its slot skip the decoding. The buffer itself is
// not started; the owner's voices are duplicates of it. A null buffer marks an empty row.
struct DECODE_CACHE_ROW {
  SOUND_BUFFER* buffer = nullptr;
  int32_t owner = -1;
  bool duplicate[SAMPLE_VOICES] = {false, false, false};
};

int32_t available = 0;
platform::SOUND_DEVICE* device = nullptr;
SOUND_BUFFER* primary = nullptr;
SAMPLE_SLOT slots[SAMPLE_SLOTS];
DECODE_CACHE_ROW cache[DECODE_CACHE_ROWS];
SOUND_BUFFER* last_played = nullptr;  // the voice started most recently
const SAMPLE_SLOT empty_slot;

bool slot_in_range(int32_t slot) { return slot >= 0 && slot < SAMPLE_SLOTS; }

// The compressed test matters for a slot that is installed but not played yet: it has no voices,
// and without the test take_slot would hand it out again.
bool slot_is_free(const SAMPLE_SLOT& s) {
  return s.voices[0] == nullptr && s.voices[1] == nullptr && s.voices[2] == nullptr && s.compressed == nullptr;
}

bool cache_row_valid(int32_t slot) {
  const int32_t row = slots[slot].cache_row;
  return row >= 0 && row < DECODE_CACHE_ROWS && cache[row].owner == slot && cache[row].buffer != nullptr;
}

void release_voice(SAMPLE_SLOT& s, int32_t voice) {
  if (s.voices[voice] == nullptr) return;
  // Otherwise last_played would go on pointing at a released buffer.
  if (last_played == s.voices[voice]) last_played = nullptr;
  s.voices[voice]->stop();
  s.voices[voice]->release();
  s.voices[voice] = nullptr;
}

// The duplicates are released through the owner slot before the decoded original goes, and the
// owner's link is cleared only if it still names this row. An empty row comes out empty, so
// init_sound can call this on every row.
void empty_cache_row(int32_t row) {
  DECODE_CACHE_ROW& r = cache[row];
  if (r.owner >= 0) {
    SAMPLE_SLOT& owner = slots[r.owner];
    for (int32_t v = 0; v < SAMPLE_VOICES; ++v) {
      if (r.duplicate[v]) release_voice(owner, v);
    }
    if (owner.cache_row == row) owner.cache_row = -1;
  }
  if (r.buffer != nullptr) r.buffer->release();
  r = DECODE_CACHE_ROW();
}

// A false result has two meanings: the voice is idle, or the query failed. failed is set but not
// cleared here, so callers start it at false and look at it before treating the voice as idle.
bool voice_sounding(SOUND_BUFFER* buffer, bool* failed) {
  uint32_t status = 0;
  if (buffer->get_status(&status) != DS_OK) {
    *failed = true;
    return false;
  }
  return (status & (platform::SOUND_STATUS_PLAYING | platform::SOUND_STATUS_LOOPING)) != 0;
}

// The slot for a loader: the first free one for -1 (none: fatal), else the given one emptied.
int32_t take_slot(int32_t slot) {
  if (slot == -1) {
    for (int32_t i = 0; i < SAMPLE_SLOTS; ++i) {
      // The slot found is not marked as taken; it stays free until the loader stores a voice or
      // compressed data in it.
      if (slot_is_free(slots[i])) return i;
    }
    fatal_error(ERR_SLOTS_FULL);
  }
  free_sample(slot);
  return slot;
}

// Copies bytes into a whole buffer through a lock; failures are fatal with the caller's step text.
void fill_buffer(SOUND_BUFFER* buffer, const uint8_t* bytes, uint32_t count, const char* step) {
  void* region1 = nullptr;
  void* region2 = nullptr;
  uint32_t bytes1 = 0;
  uint32_t bytes2 = 0;
  // A lock from offset 0 over a buffer of count bytes does not wrap round its end, so the sound
  // goes into the first region alone.
  int32_t result = buffer->lock(0, count, &region1, &bytes1, &region2, &bytes2);
  if (result != DS_OK) fatal_error_sub(ERR_BUFFER_LOCK, static_cast<uint32_t>(result), step, 0);
  std::memcpy(region1, bytes, bytes1);
  result = buffer->unlock(region1, bytes1, region2, bytes2);
  if (result != DS_OK) fatal_error_sub(ERR_BUFFER_UNLOCK, static_cast<uint32_t>(result), step, 0);
}

SOUND_BUFFER* create_buffer(const platform::SOUND_FORMAT& format, uint32_t bytes, const char* step) {
  SOUND_BUFFER* buffer = nullptr;
  const int32_t result = device->create_buffer(format, bytes, &buffer);
  if (result != DS_OK) fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(result), step, 0);
  return buffer;
}

// Decodes a compressed slot into a new 16-bit buffer of four bytes per data byte; a stereo sample
// keeps its left half before its right half and is interleaved here.
SOUND_BUFFER* decode_into_buffer(const uint8_t* sample) {
  const ADPCM_SAMPLE_HEADER header = adpcm_header_read(sample);
  const uint8_t* data = sample + ADPCM_HEADER_BYTES;
  const bool stereo = (header.flags & ADPCM_FLAG_STEREO) != 0;
  const platform::SOUND_FORMAT format =
      platform::sound_format_pcm(stereo ? 2 : 1, header.sample_rate, 16);
  // Dividing the limit instead of multiplying the size keeps this test clear of 32-bit overflow; a
  // size that passes can be multiplied by 4 below.
  if (header.data_bytes > platform::SOUND_BUFFER_MAX_BYTES / 4) {
    fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(platform::DSERR_INVALIDPARAM), "play_sample", 0);
  }
  // Each data byte holds two 4-bit codes and each code becomes a 16-bit sample, so 1000 data bytes
  // become 2000 samples, or 4000 bytes.
  const uint32_t buffer_bytes = header.data_bytes * 4;
  SOUND_BUFFER* buffer = create_buffer(format, buffer_bytes, "play_sample");
  uint8_t* pcm = static_cast<uint8_t*>(mem_alloc(static_cast<int32_t>(buffer_bytes), "adpcm decompression buffer"));
  // Needed for stereo data of odd length: 1001 data bytes make a buffer of 4004 bytes, but two
  // halves of 500 fill just 4000 of it, and the last 4 must be silence.
  std::memset(pcm, 0, buffer_bytes);
  const auto put = [pcm](uint32_t index, int16_t value) {
    pcm[2 * index] = static_cast<uint8_t>(value & 0xFF);
    pcm[2 * index + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
  };
  if (!stereo) {
    const int32_t count = static_cast<int32_t>(header.data_bytes * 2);
    int16_t* decoded = static_cast<int16_t*>(mem_alloc(count * 2, "adpcm decompression buffer"));
    decode_adpcm(data, decoded, count);
    for (int32_t i = 0; i < count; ++i) put(static_cast<uint32_t>(i), decoded[i]);
    mem_free(decoded);
  } else {
    // With 1000 data bytes each half has 500 and yields 1000 samples. Left sample i goes to
    // position 2i and right sample i to 2i + 1. Each half is decoded from a fresh state, so the
    // channels do not influence each other.
    const uint32_t half = header.data_bytes / 2;
    const int32_t count = static_cast<int32_t>(half * 2);
    int16_t* left = static_cast<int16_t*>(mem_alloc(count * 2, "adpcm decompression buffer"));
    int16_t* right = static_cast<int16_t*>(mem_alloc(count * 2, "adpcm decompression buffer"));
    decode_adpcm(data, left, count);
    decode_adpcm(data + half, right, count);
    for (int32_t i = 0; i < count; ++i) {
      put(static_cast<uint32_t>(2 * i), left[i]);
      put(static_cast<uint32_t>(2 * i + 1), right[i]);
    }
    mem_free(left);
    mem_free(right);
  }
  fill_buffer(buffer, pcm, buffer_bytes, "play_sample");
  mem_free(pcm);
  buffer->stop();
  return buffer;
}

// Finds a cache row for a compressed slot: the first filled row none of whose voices sound (idle
// voices are let go on the way), else the first empty row. -1 when every row is busy.
int32_t take_cache_row(bool* failed) {
  for (int32_t row = 0; row < DECODE_CACHE_ROWS; ++row) {
    DECODE_CACHE_ROW& r = cache[row];
    if (r.buffer == nullptr) continue;
    bool busy = false;
    if (r.owner >= 0) {
      SAMPLE_SLOT& owner = slots[r.owner];
      for (int32_t v = 0; v < SAMPLE_VOICES; ++v) {
        if (!r.duplicate[v] || owner.voices[v] == nullptr) continue;
        if (voice_sounding(owner.voices[v], failed)) {
          busy = true;
        } else {
          // A failed query also comes back as false, so it is sorted out here before the voice
          // could be released as idle.
          if (*failed) return -1;
          release_voice(owner, v);
          r.duplicate[v] = false;
        }
      }
    }
    if (!busy) {
      empty_cache_row(row);
      return row;
    }
  }
  for (int32_t row = 0; row < DECODE_CACHE_ROWS; ++row) {
    if (cache[row].buffer == nullptr) return row;
  }
  return -1;
}

// The voice a play takes: the given one, or the first idle existing one, or a new duplicate, or
// the one that started longest ago. -1 when a status query fails.
int32_t choose_voice(int32_t slot, int32_t voice, bool compressed) {
  SAMPLE_SLOT& s = slots[slot];
  bool failed = false;
  if (voice == -1) {
    for (int32_t v = 0; v < SAMPLE_VOICES && voice == -1; ++v) {
      if (s.voices[v] != nullptr && !voice_sounding(s.voices[v], &failed)) voice = v;
      if (failed) return -1;
    }
    // No existing voice is idle, so look for one not made yet. Voice 0 of a PCM slot is the
    // original that duplicates are made from, so the search starts at 1 there.
    for (int32_t v = compressed ? 0 : 1; v < SAMPLE_VOICES && voice == -1; ++v) {
      if (s.voices[v] == nullptr) voice = v;
    }
    if (voice == -1) {
      voice = 0;
      for (int32_t v = 1; v < SAMPLE_VOICES; ++v) {
        // Start times of 500, 200 and 900 pick voice 1; on a tie the lower number stays.
        if (s.start_times[v] < s.start_times[voice]) voice = v;
      }
    }
  }
  if (s.voices[voice] == nullptr) {
    SOUND_BUFFER* original = compressed ? cache[s.cache_row].buffer : s.voices[0];
    SOUND_BUFFER* duplicate = nullptr;
    const int32_t result = device->duplicate_buffer(original, &duplicate);
    if (result != DS_OK) fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(result), "play_sample", 0);
    s.voices[voice] = duplicate;
    // Lets empty_cache_row find this voice when the decoded original is given up.
    if (compressed) cache[s.cache_row].duplicate[voice] = true;
  }
  return voice;
}

void debug_line(const char* text) { platform::System::debug_output(text); }

}  // namespace

// Builds the numbers from single bytes, so neither alignment nor the host's byte order matters:
// 0x22 then 0x56 at offset 4 read as 0x5622, a rate of 22050. The caller must make sure of 8
// readable bytes.
ADPCM_SAMPLE_HEADER adpcm_header_read(const uint8_t* block) {
  ADPCM_SAMPLE_HEADER h;
  h.data_bytes = static_cast<uint32_t>(block[0]) | (static_cast<uint32_t>(block[1]) << 8) |
                 (static_cast<uint32_t>(block[2]) << 16) | (static_cast<uint32_t>(block[3]) << 24);
  h.sample_rate = static_cast<uint16_t>(block[4] | (block[5] << 8));
  h.flags = block[6];
  h.unused = block[7];
  return h;
}

const char* adpcm_block_problem(const uint8_t* block, int32_t block_bytes, ADPCM_SAMPLE_HEADER* header) {
  if (block == nullptr || block_bytes < ADPCM_HEADER_BYTES) return "sample shorter than its header";
  *header = adpcm_header_read(block);
  // block_bytes is at least 8 here, so the subtraction cannot go negative before the cast. A block
  // of 100 bytes may claim up to 92 data bytes.
  if (header->data_bytes > static_cast<uint32_t>(block_bytes - ADPCM_HEADER_BYTES)) {
    return "sample header claims more data than the block holds";
  }
  return nullptr;
}

const char* adpcm_playback_problem(const ADPCM_SAMPLE_HEADER& header) {
  const bool stereo = (header.flags & ADPCM_FLAG_STEREO) != 0;
  const bool compressed = (header.flags & ADPCM_FLAG_COMPRESSED) != 0;
  // Compressed wins over the 16-bit flag, because the decoder puts out 16-bit samples regardless.
  const uint16_t bits = compressed || (header.flags & ADPCM_FLAG_16BIT) != 0 ? 16 : 8;
  // In 32 bits a claimed size of 0x40000000 times 4 would wrap to 0 and pass for a tiny sample.
  const uint64_t bytes = compressed ? static_cast<uint64_t>(header.data_bytes) * 4 : header.data_bytes;
  const platform::SOUND_FORMAT format = platform::sound_format_pcm(stereo ? 2 : 1, header.sample_rate, bits);
  if (bytes > UINT32_MAX || platform::sound_buffer_check(format, static_cast<uint32_t>(bytes)) != DS_OK) {
    return "sample rate, layout or size the mixer does not play";
  }
  return nullptr;
}

void adpcm_header_write(const ADPCM_SAMPLE_HEADER& h, uint8_t* block) {
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(h.data_bytes >> (8 * i));
  block[4] = static_cast<uint8_t>(h.sample_rate & 0xFF);
  block[5] = static_cast<uint8_t>(h.sample_rate >> 8);
  block[6] = h.flags;
  block[7] = h.unused;
}

namespace {

// One 4-bit code on the decoder's state. The decoding loop keeps the state in locals so that this
// stays in registers: joins and first plays decode whole samples at once.
inline int16_t decode_code(int32_t& predictor, int32_t& step_index, uint32_t code) {
  // The step is the one before this code moves the index.
  const int32_t step = IMA_STEPS[step_index];
  // Rebuilds the difference from the three magnitude bits plus an eighth of the step, each
  // division truncating on its own. From a fresh state the step is 7, so code 7 gives 0 + 7 + 3 +
  // 1 = 11: predictor becomes 11 and the index moves to 8. Code 15 gives -11 with the same index
  // move.
  int32_t difference = step / 8;
  if (code & 4) difference += step;
  if (code & 2) difference += step / 2;
  if (code & 1) difference += step / 4;
  predictor += (code & 8) ? -difference : difference;
  if (predictor > 32767) predictor = 32767;
  if (predictor < -32768) predictor = -32768;
  step_index += IMA_INDEX_MOVES[code & 7];
  if (step_index < 0) step_index = 0;
  if (step_index > 88) step_index = 88;
  return static_cast<int16_t>(predictor);
}

}  // namespace

int16_t adpcm_decode_code(ADPCM_STATE& state, uint8_t code) {
  return decode_code(state.predictor, state.step_index, code);
}

void decode_adpcm(const uint8_t* data, int16_t* output, int32_t sample_count) {
  if (sample_count <= 0) return;
  int32_t predictor = 0;
  int32_t step_index = 0;
  const int32_t pairs = sample_count / 2;
  for (int32_t i = 0; i < pairs; ++i) {
    const uint32_t byte = data[i];
    output[2 * i] = decode_code(predictor, step_index, byte >> 4);
    output[2 * i + 1] = decode_code(predictor, step_index, byte & 0x0F);
  }
  // Five samples take two whole bytes and the high nibble of the third, whose low nibble is not
  // used.
  if (sample_count % 2 != 0) output[sample_count - 1] = decode_code(predictor, step_index, data[pairs] >> 4);
}

// Level 127 gives 0, which is full volume, level 63 gives -2500, and level 0 gives 39 - 5000 =
// -4961 because the integer division drops the fraction.
int32_t sound_volume_table(int32_t level) {
  if (level < 0) level = 0;
  if (level > 127) level = 127;
  return (5000 * (level + 1)) / 128 - 5000;
}

// Zero turns into full volume here, unlike in set_sample_volume, where it is the quietest level.
int32_t sound_volume_for(uint32_t volume) {
  return sound_volume_table(volume == 0 || volume > 127 ? 127 : static_cast<int32_t>(volume));
}

// Borrows the volume curve to weaken one side: negative results lean left, positive ones right.
// Pan 1 gives -4883 and 63 gives -40; 64 gives 4961 and 127 gives 40. Zero would come out as
// -4961, hard left, so callers test for it first.
int32_t sound_pan_for(uint32_t pan) {
  const int32_t p = pan > 127 ? 127 : static_cast<int32_t>(pan);
  // Left of centre up to 63, then straight to hard right at 64, back toward the centre at 127.
  if (p < 64) return sound_volume_table(2 * p);
  return -sound_volume_table(2 * p - 128);
}

int32_t init_sound() {
  // A second start lets go of what the first one held.
  if (device != nullptr) {
    // Voices and decoded buffers go before the device that created them. Freeing a slot also
    // empties the row it owns, so the second loop deals with whatever rows are left.
    for (int32_t slot = 0; slot < SAMPLE_SLOTS; ++slot) free_sample(slot);
    for (int32_t row = 0; row < DECODE_CACHE_ROWS; ++row) empty_cache_row(row);
    if (primary != nullptr) primary->release();
    primary = nullptr;
    device->release();
    device = nullptr;
    available = 0;
  }
  if (platform::sound_device_create(&device) != DS_OK) {
    device = nullptr;
    return 1;
  }
  // Set before the cooperative level is asked for, so after a return of 2 the device still counts
  // as available although no primary buffer was made.
  available = 1;
  // The engine's window is not needed by this device; the level is what matters.
  if (device->set_cooperative_level(nullptr, platform::SOUND_COOPERATIVE_PRIORITY) != DS_OK) return 2;
  int32_t result = device->create_primary_buffer(&primary);
  if (result != DS_OK) fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(result), "Primary Buffer", 0);
  result = primary->set_format(platform::sound_format_pcm(1, 22050, 16));
  if (result != DS_OK) {
    fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(result), "Primary Buffer setformat", 0);
  }
  for (SAMPLE_SLOT& s : slots) s = SAMPLE_SLOT();
  for (DECODE_CACHE_ROW& r : cache) r = DECODE_CACHE_ROW();
  last_played = nullptr;
  return 0;
}

int32_t sound_available() { return available; }

platform::SOUND_DEVICE* sound_device() { return available ? device : nullptr; }

int32_t load_sample(const char* path, int32_t slot, int32_t user_value) {
  if (!available || slot < -1 || slot >= SAMPLE_SLOTS) return -1;
  slot = take_slot(slot);
  uint32_t size = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* data = nullptr;
  if (wave_load(path, &size, &format, &data) != 0) fatal_error_sub(ERR_WAV_LOAD, 0, path, 0);
  SOUND_BUFFER* buffer = nullptr;
  const int32_t result = device->create_buffer(wave_sound_format(*format), size, &buffer);
  if (result != DS_OK) {
    // The error box keeps the system's own text; the log says which file and what it holds.
    char line[512];
    std::snprintf(line, sizeof line, "load_sample: %s: format %u, %u channels, %u bits at %u Hz is not one the mixer plays\n",
                  path, static_cast<unsigned>(format->format_tag), static_cast<unsigned>(format->channels),
                  static_cast<unsigned>(format->bits_per_sample), static_cast<unsigned>(format->samples_per_sec));
    debug_line(line);
    wave_release(format, data);
    fatal_error_sub(ERR_SOUND_BUFFER, static_cast<uint32_t>(result), "load_sample", 0);
  }
  fill_buffer(buffer, data, size, "load_sample");
  wave_release(format, data);
  SAMPLE_SLOT& s = slots[slot];
  s.voices[0] = buffer;
  s.user_value = user_value;
  return slot;
}

int32_t install_sample(const uint8_t* sample, int32_t block_bytes, int32_t slot, int32_t user_value) {
  if (!available || slot < -1 || slot >= SAMPLE_SLOTS) return -1;
  // The header's size is checked against the block, so a short file cannot be read past its end.
  ADPCM_SAMPLE_HEADER header;
  if (const char* problem = adpcm_block_problem(sample, block_bytes, &header)) {
    debug_line((std::string("install_sample: ") + problem + "\n").c_str());
    return -1;
  }
  // Comes after the check, so a refused block leaves the slot's present sample alone.
  slot = take_slot(slot);
  SAMPLE_SLOT& s = slots[slot];
  const uint32_t total = ADPCM_HEADER_BYTES + header.data_bytes;
  if (header.flags & ADPCM_FLAG_COMPRESSED) {
    s.compressed = static_cast<uint8_t*>(mem_alloc(static_cast<int32_t>(total), "adpcm buffer"));
    // The header is copied along with the data, because decode_into_buffer reads the rate and
    // layout from it at the first play.
    std::memcpy(s.compressed, sample, total);
    s.cache_row = -1;
  } else {
    const platform::SOUND_FORMAT format = platform::sound_format_pcm(
        (header.flags & ADPCM_FLAG_STEREO) ? 2 : 1, header.sample_rate, (header.flags & ADPCM_FLAG_16BIT) ? 16 : 8);
    SOUND_BUFFER* buffer = create_buffer(format, header.data_bytes, "install_sample");
    fill_buffer(buffer, sample + ADPCM_HEADER_BYTES, header.data_bytes, "install_sample");
    buffer->stop();
    s.voices[0] = buffer;
  }
  s.user_value = user_value;
  return slot;
}

int32_t install_sample_file(const char* path, int32_t slot, int32_t user_value, int32_t* first_word) {
  int32_t size = 0;
  auto* block = static_cast<uint8_t*>(file_load_sized(path, &size));
  // Filled in before the checks, so the caller gets the word even when the sample is refused.
  if (first_word != nullptr) {
    *first_word = size >= 4 ? static_cast<int32_t>(block[0] | block[1] << 8 | block[2] << 16 |
                                                   static_cast<uint32_t>(block[3]) << 24)
                            : 0;
  }
  ADPCM_SAMPLE_HEADER header;
  int32_t installed = -1;
  const char* problem = adpcm_block_problem(block, size, &header);
  // Asking now turns a format the mixer refuses into -1 and a log line. Otherwise it would end in
  // create_buffer's fatal error, at once for PCM data and at the first play for compressed data.
  if (problem == nullptr) problem = adpcm_playback_problem(header);
  if (problem != nullptr) {
    char line[512];
    std::snprintf(line, sizeof line, "%s: %s (%d bytes)\n", path, problem, static_cast<int>(size));
    debug_line(line);
  } else {
    installed = install_sample(block, size, slot, user_value);
  }
  mem_free(block);
  return installed;
}

int32_t play_sample(int32_t slot, int32_t voice, uint32_t frequency, uint32_t volume, uint32_t pan, int32_t loop) {
  if (!available || !slot_in_range(slot) || voice < -1 || voice >= SAMPLE_VOICES) return -1;
  SAMPLE_SLOT& s = slots[slot];
  const bool compressed = s.compressed != nullptr;
  if (compressed) {
    // The row may have gone to another sample since the last play; the compressed copy is then
    // decoded afresh.
    if (!cache_row_valid(slot)) {
      bool failed = false;
      const int32_t row = take_cache_row(&failed);
      if (row < 0) return -1;
      cache[row].buffer = decode_into_buffer(s.compressed);
      cache[row].owner = slot;
      s.cache_row = row;
    }
  } else if (s.voices[0] == nullptr) {
    return -1;
  }
  voice = choose_voice(slot, voice, compressed);
  if (voice < 0) return -1;
  SOUND_BUFFER* buffer = s.voices[voice];
  buffer->stop();
  s.start_times[voice] = platform::Clock::now_ms();
  // With 0 a reused voice goes on at the rate its previous play set, and pan 0 below works
  // likewise. The volume is set at each start.
  if (frequency != 0) {
    if (frequency < platform::SOUND_FREQUENCY_MIN) frequency = platform::SOUND_FREQUENCY_MIN;
    if (frequency > platform::SOUND_FREQUENCY_MAX) frequency = platform::SOUND_FREQUENCY_MAX;
    buffer->set_frequency(frequency);
  }
  buffer->set_volume(sound_volume_for(volume));
  if (pan != 0) buffer->set_pan(sound_pan_for(pan));
  buffer->stop();
  buffer->set_current_position(0);
  buffer->play(loop != 0);
  last_played = buffer;
  return voice;
}

// The voices stay allocated, so a later play can reuse them. A failing query ends the loop and
// leaves the voices after it untouched.
int32_t stop_sample(int32_t slot) {
  if (!available || !slot_in_range(slot)) return 0;
  SAMPLE_SLOT& s = slots[slot];
  for (SOUND_BUFFER* buffer : s.voices) {
    if (buffer == nullptr) continue;
    uint32_t status = 0;
    const int32_t result = buffer->get_status(&status);
    if (result != DS_OK) return result;
    if (status & (platform::SOUND_STATUS_PLAYING | platform::SOUND_STATUS_LOOPING)) buffer->stop();
  }
  return 0;
}

void free_sample(int32_t slot) {
  if (!slot_in_range(slot)) return;
  SAMPLE_SLOT& s = slots[slot];
  for (int32_t v = 0; v < SAMPLE_VOICES; ++v) release_voice(s, v);
  if (s.compressed != nullptr) mem_free(s.compressed);
  // Must come before the reset, which wipes cache_row. The voices are already null by now, so what
  // remains to release is the decoded buffer.
  if (cache_row_valid(slot)) empty_cache_row(s.cache_row);
  s = SAMPLE_SLOT();
}

void set_sample_volume(int32_t slot, int32_t voice, uint32_t volume) {
  if (!available || !slot_in_range(slot) || voice < 0 || voice >= SAMPLE_VOICES) return;
  SAMPLE_SLOT& s = slots[slot];
  if (s.voices[0] == nullptr || s.voices[voice] == nullptr) return;
  s.voices[voice]->set_volume(sound_volume_table(volume > 127 ? 127 : static_cast<int32_t>(volume)));
}

int32_t is_sample_playing(int32_t slot) {
  if (!available || !slot_in_range(slot)) return 0;
  for (SOUND_BUFFER* buffer : slots[slot].voices) {
    if (buffer == nullptr) continue;
    bool failed = false;
    if (voice_sounding(buffer, &failed)) return 1;
    if (failed) return 0;
  }
  return 0;
}

// The reference leads into the live table, so its contents change with later calls, and pointers
// read from it are no longer valid once the slot is freed.
const SAMPLE_SLOT& sample_slot(int32_t slot) { return slot_in_range(slot) ? slots[slot] : empty_slot; }
