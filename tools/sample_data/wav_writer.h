// RIFF WAVE files for the sample tree and the tests, in the reader's own record layout.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/wave_file.h"

// A chunk written between the format and the data chunks (odd sizes get their pad byte).
struct WAV_EXTRA_CHUNK {
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
};

// The whole file: "RIFF" form "WAVE", "fmt " (16 bytes for PCM; with the extra size and extra
// bytes otherwise), the extra chunks, then "data".
std::vector<uint8_t> wav_file_bytes(const WAVE_FORMAT& format, const std::vector<uint8_t>& data,
                                    const std::vector<WAV_EXTRA_CHUNK>& before_data = {});
// 16-bit mono PCM at the rate (22,050 by default).
std::vector<uint8_t> wav_pcm16_mono_bytes(const std::vector<int16_t>& samples, uint32_t rate = 22050);
// Little-endian bytes of 16-bit samples.
std::vector<uint8_t> pcm16_bytes(const std::vector<int16_t>& samples);

// Writes bytes to a file, creating its folders; false when it cannot.
bool write_file_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
