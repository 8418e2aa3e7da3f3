/*
 * Compresses 16-bit samples by trial decoding and puts the sample header in front. The mono and
 * stereo builders pass bare codes from adpcm_encode through with_header. Name files skip that
 * step, as their records are joined unchanged.
 */
#include "sample_data/fka_writer.h"

#include <cstdlib>

#include "core/sound_library.h"

namespace {

std::vector<uint8_t> with_header(const std::vector<uint8_t>& data, uint16_t rate, uint8_t flags) {
  ADPCM_SAMPLE_HEADER header;
  header.data_bytes = static_cast<uint32_t>(data.size());
  header.sample_rate = rate;
  header.flags = flags;
  std::vector<uint8_t> out(ADPCM_HEADER_BYTES);
  adpcm_header_write(header, out.data());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace

std::vector<uint8_t> adpcm_encode(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out((samples.size() + 1) / 2, 0);
  // Carries the decoder's state from sample to sample, so each choice builds on what playback will
  // really have reached, and errors do not pile up unseen.
  ADPCM_STATE state;
  for (size_t i = 0; i < samples.size(); ++i) {
    uint8_t best_code = 0;
    ADPCM_STATE best_state;
    // Negative means no code has been tried yet. On equal errors the lower code stays.
    int32_t best_error = -1;
    for (uint8_t code = 0; code < 16; ++code) {
      ADPCM_STATE trial = state;
      const int32_t error = std::abs(adpcm_decode_code(trial, code) - samples[i]);
      if (best_error < 0 || error < best_error) {
        best_error = error;
        best_code = code;
        best_state = trial;
      }
    }
    state = best_state;
    // With an odd number of samples the last low nibble stays 0: three samples fill two bytes.
    out[i / 2] |= (i % 2 == 0) ? static_cast<uint8_t>(best_code << 4) : best_code;
  }
  return out;
}

std::vector<uint8_t> fka_mono_bytes(const std::vector<int16_t>& samples, uint16_t rate) {
  return with_header(adpcm_encode(samples), rate, ADPCM_FLAG_16BIT | ADPCM_FLAG_COMPRESSED);
}

std::vector<uint8_t> fka_stereo_bytes(const std::vector<int16_t>& left, const std::vector<int16_t>& right,
                                      uint16_t rate) {
  // Each channel is encoded from a fresh state, and the header receives only their combined size.
  std::vector<uint8_t> data = adpcm_encode(left);
  const std::vector<uint8_t> second = adpcm_encode(right);
  data.insert(data.end(), second.begin(), second.end());
  return with_header(data, rate, ADPCM_FLAG_STEREO | ADPCM_FLAG_16BIT | ADPCM_FLAG_COMPRESSED);
}

std::vector<uint8_t> name_file_bytes(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& record : records) out.insert(out.end(), record.begin(), record.end());
  return out;
}
