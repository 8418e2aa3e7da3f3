// The RIFF WAVE reader shared by the sample loader and the streamed player. Every chunk is checked
// against the chunk that holds it and against the file, so a malformed file gives an error code
// and never a read past its end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sound_buffers.h"

// Error codes (0 is success).
constexpr int32_t WAVE_ERR_MEMORY = 0xE000;
constexpr int32_t WAVE_ERR_OPEN = 0xE100;
constexpr int32_t WAVE_ERR_FORMAT = 0xE101;
constexpr int32_t WAVE_ERR_READ_FORMAT = 0xE102;
constexpr int32_t WAVE_ERR_READ = 0xE103;

constexpr uint32_t riff_fourcc(const char (&id)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) | (static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24);
}
constexpr uint32_t RIFF_ID = riff_fourcc("RIFF");
constexpr uint32_t WAVE_ID = riff_fourcc("WAVE");
constexpr uint32_t FMT_ID = riff_fourcc("fmt ");
constexpr uint32_t DATA_ID = riff_fourcc("data");

constexpr uint16_t WAVE_TAG_PCM = 1;
// Bytes of the format record before its optional extra-size field.
constexpr uint32_t WAVE_FORMAT_BASE_BYTES = 16;

// The format record of a wave file, with the extra bytes of a non-PCM format.
struct WAVE_FORMAT {
  uint16_t format_tag = WAVE_TAG_PCM;
  uint16_t channels = 1;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;
  std::vector<uint8_t> extra;
};

// The PCM record for channels, rate and bits, with its block and byte-rate fields.
WAVE_FORMAT wave_format_pcm(uint16_t channels, uint32_t rate, uint16_t bits);
// The same format for a sound buffer.
platform::SOUND_FORMAT wave_sound_format(const WAVE_FORMAT& format);

// One chunk: its id, its size, the form type (RIFF chunks only) and the file offset of its data.
// For the data chunk, remaining counts the bytes not read yet.
struct RIFF_CHUNK {
  uint32_t id = 0;
  uint32_t size = 0;
  uint32_t type = 0;
  uint32_t data_offset = 0;
  uint32_t remaining = 0;
};

struct WAVE_FILE {
  std::FILE* stream = nullptr;
  uint32_t file_size = 0;
};

// Opens the file, checks the RIFF WAVE form and reads the format record into a new copy.
int32_t wave_open(const char* path, WAVE_FILE** file, WAVE_FORMAT** format, RIFF_CHUNK* riff);
// Finds the "data" chunk of the form and places the file at its first byte.
int32_t wave_start_data(WAVE_FILE* file, RIFF_CHUNK* data, const RIFF_CHUNK* riff);
// Reads up to byte_count of the data chunk's remaining bytes; bytes_read is 0 on error.
int32_t wave_read(WAVE_FILE* file, uint32_t byte_count, uint8_t* destination, RIFF_CHUNK* data,
                  uint32_t* bytes_read);
// Closes the file and frees the format copy; both pointers are cleared, either may be null.
void wave_close(WAVE_FILE** file, WAVE_FORMAT** format);
// The whole data chunk of a file. On success the caller owns the format and the data and gives
// both back with wave_release; on failure nothing is left allocated.
int32_t wave_load(const char* path, uint32_t* size, WAVE_FORMAT** format, uint8_t** data);
void wave_release(WAVE_FORMAT* format, uint8_t* data);
