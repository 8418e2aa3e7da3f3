// Sample files read back by the tests that check what was written or heard: a 16-bit mono
// 22,050 Hz wave file's samples, and a compressed record decoded as the sound library decodes it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"

// Empty when the file does not read or is not 16-bit mono at 22,050 Hz.
inline std::vector<int16_t> read_wav_samples(const std::filesystem::path& path) {
  uint32_t size = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* data = nullptr;
  if (wave_load(path.string().c_str(), &size, &format, &data) != 0) return {};
  std::vector<int16_t> out;
  if (format->bits_per_sample == 16 && format->channels == 1 && format->samples_per_sec == 22050) {
    out.resize(size / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  wave_release(format, data);
  return out;
}

// The record whose header starts at record: two samples a data byte.
inline std::vector<int16_t> decode_record_samples(const uint8_t* record) {
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(record);
  std::vector<int16_t> out(2 * static_cast<size_t>(h.data_bytes));
  decode_adpcm(record + ADPCM_HEADER_BYTES, out.data(), static_cast<int32_t>(out.size()));
  return out;
}
