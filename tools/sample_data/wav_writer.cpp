/*
 * Builds a RIFF WAVE file in memory, from the inside out, because each chunk states its size ahead
 * of its bytes. The format record is filled first, then the body of chunks, and last the outer
 * header, which needs the body's finished size. Numbers go out low byte first whatever the
 * machine's own order.
 */
#include "sample_data/wav_writer.h"

#include <fstream>

namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The size field leaves out the pad byte: 3 bytes of payload store size 3 but take 4, so the next
// chunk starts on an even offset.
void put_chunk(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& bytes) {
  put32(out, id);
  put32(out, static_cast<uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
  if (bytes.size() & 1) out.push_back(0);
}

}  // namespace

std::vector<uint8_t> wav_file_bytes(const WAVE_FORMAT& format, const std::vector<uint8_t>& data,
                                    const std::vector<WAV_EXTRA_CHUNK>& before_data) {
  std::vector<uint8_t> fmt;
  put16(fmt, format.format_tag);
  put16(fmt, format.channels);
  put32(fmt, format.samples_per_sec);
  put32(fmt, format.avg_bytes_per_sec);
  put16(fmt, format.block_align);
  put16(fmt, format.bits_per_sample);
  // PCM drops format.extra; other tags write the count even when it is 0, making 18 bytes.
  if (format.format_tag != WAVE_TAG_PCM) {
    put16(fmt, static_cast<uint16_t>(format.extra.size()));
    fmt.insert(fmt.end(), format.extra.begin(), format.extra.end());
  }
  std::vector<uint8_t> body;
  put32(body, WAVE_ID);
  put_chunk(body, FMT_ID, fmt);
  for (const WAV_EXTRA_CHUNK& chunk : before_data) put_chunk(body, chunk.id, chunk.bytes);
  put_chunk(body, DATA_ID, data);
  std::vector<uint8_t> file;
  put32(file, RIFF_ID);
  // Counts the WAVE id but not these 8 header bytes: two mono 16-bit samples give 4 + 24 + 12 =
  // 40, in a 48-byte file.
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> pcm16_bytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

std::vector<uint8_t> wav_pcm16_mono_bytes(const std::vector<int16_t>& samples, uint32_t rate) {
  return wav_file_bytes(wave_format_pcm(1, rate, 16), pcm16_bytes(samples));
}

bool write_file_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // A failure here is left for the open below to report.
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
