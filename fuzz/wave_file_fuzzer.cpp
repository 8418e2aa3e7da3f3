// RIFF WAVE files: the whole-file load of the sample library, then the chunked reads of the
// streamed player.
#include <cstddef>
#include <cstdint>

#include "core/wave_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  const char* path = file.hold(data, size);
  uint32_t bytes = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* samples = nullptr;
  if (wave_load(path, &bytes, &format, &samples) == 0) {
    wave_sound_format(*format);
    wave_release(format, samples);
  }
  WAVE_FILE* stream = nullptr;
  RIFF_CHUNK riff, chunk;
  if (wave_open(path, &stream, &format, &riff) != 0) return 0;
  if (wave_start_data(stream, &chunk, &riff) == 0) {
    uint8_t block[1024];
    uint32_t read = 0;
    while (wave_read(stream, sizeof block, block, &chunk, &read) == 0 && read != 0) {
    }
  }
  wave_close(&stream, &format);
  return 0;
}
