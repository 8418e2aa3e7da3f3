/*
 * Builds small wave files in memory, writes them out as fixtures and reads them back, either whole
 * through wave_load or step by step through wave_open, wave_start_data, wave_read and wave_close.
 * The malformed files are mostly a good file with one field overwritten, so that each result code
 * answers to one known change.
 */
#include "core/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sound_test_support.h"

using namespace sound_test_support;

namespace {

// Overwrites four bytes in little-endian order, as RIFF stores its numbers: 100000, or 0x000186A0,
// becomes A0 86 01 00. Nothing is inserted and the range is not checked, so at + 3 must lie inside
// the vector.
void put32_at(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Returns the reader's code. The samples are copied out before wave_release gives up the buffers;
// on failure data stays untouched and nothing is released.
int32_t load(const std::string& name, const std::vector<uint8_t>& bytes, std::vector<uint8_t>* data = nullptr) {
  uint32_t size = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* bytes_out = nullptr;
  const int32_t result = wave_load(write_fixture(name, bytes).c_str(), &size, &format, &bytes_out);
  if (result == 0 && data != nullptr) data->assign(bytes_out, bytes_out + size);
  if (result == 0) wave_release(format, bytes_out);
  return result;
}

}  // namespace

TEST(WaveFile, OddSizedChunksBeforeTheDataAreSteppedOver) {
  const std::vector<uint8_t> pcm = pcm16_bytes(ramp(300));
  // RIFF chunks start at even offsets, so the 3-byte and the 1-byte chunk are each followed by a
  // pad byte that their size leaves out. A reader that forgot it would look for the next header
  // one byte early.
  const std::vector<uint8_t> file = wav_file_bytes(
      wave_format_pcm(1, 22050, 16), pcm,
      {WAV_EXTRA_CHUNK{riff_fourcc("LIST"), {1, 2, 3}}, WAV_EXTRA_CHUNK{riff_fourcc("fact"), {9}}});
  std::vector<uint8_t> data;
  ASSERT_EQ(load("odd.wav", file, &data), 0);
  EXPECT_EQ(data, pcm);
}

TEST(WaveFile, FormatRecordIsReadWithItsExtraBytes) {
  WAVE_FORMAT adpcm = wave_format_pcm(2, 11025, 4);
  adpcm.format_tag = 0x11;
  adpcm.extra = {0xF9, 0x01};
  const std::string path = write_fixture("extra.wav", wav_file_bytes(adpcm, std::vector<uint8_t>(64, 0x22)));
  WAVE_FILE* file = nullptr;
  WAVE_FORMAT* format = nullptr;
  RIFF_CHUNK riff;
  ASSERT_EQ(wave_open(path.c_str(), &file, &format, &riff), 0);
  EXPECT_EQ(format->format_tag, 0x11);
  EXPECT_EQ(format->channels, 2);
  EXPECT_EQ(format->samples_per_sec, 11025u);
  EXPECT_EQ(format->extra_size, 2);
  EXPECT_EQ(format->extra, (std::vector<uint8_t>{0xF9, 0x01}));
  // wave_start_data needs the form chunk that wave_open filled in, and fills the data chunk that
  // each wave_read then works from.
  RIFF_CHUNK data;
  ASSERT_EQ(wave_start_data(file, &data, &riff), 0);
  EXPECT_EQ(data.size, 64u);
  uint8_t buffer[100];
  uint32_t got = 0;
  // Asking for more than is left is no error: the first read gives 64 of 100 bytes and the next
  // gives 0, so the end shows in got and not in the result.
  EXPECT_EQ(wave_read(file, 100, buffer, &data, &got), 0);
  EXPECT_EQ(got, 64u);
  EXPECT_EQ(wave_read(file, 100, buffer, &data, &got), 0);
  EXPECT_EQ(got, 0u);
  wave_close(&file, &format);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(format, nullptr);
}

TEST(WaveFile, MalformedFilesGiveTheReadersCodesWithoutReadingPastTheEnd) {
  const std::vector<uint8_t> good = wav_pcm16_mono_bytes(ramp(100));
  const size_t data_size_at = 40;  // after "RIFF", size, "WAVE", the 24-byte format chunk and "data"
  struct CASE {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t result;
  };
  std::vector<CASE> cases;
  {
    std::vector<uint8_t> b = good;
    put32_at(b, data_size_at, 100000);  // a data chunk running past the end
    cases.push_back({"long_data.wav", b, WAVE_ERR_FORMAT});
  }
  {
    std::vector<uint8_t> b = good;
    // The size at offset 4 leaves out the 8 bytes of "RIFF" and of the size itself, so the right
    // value is good.size() - 8.
    put32_at(b, 4, static_cast<uint32_t>(good.size()));  // the form claims 8 bytes more than the file
    cases.push_back({"long_form.wav", b, WAVE_ERR_FORMAT});
  }
  {
    std::vector<uint8_t> b = good;
    // Offset 16 is the format chunk's size, after the 12-byte form header and "fmt ". The plain
    // PCM fields alone take 16 bytes.
    put32_at(b, 16, 14);  // a format chunk of 14 bytes
    cases.push_back({"short_fmt.wav", b, WAVE_ERR_FORMAT});
  }
  {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 8, "AVI ", 4);
    cases.push_back({"not_wave.wav", b, WAVE_ERR_FORMAT});
  }
  {
    WAVE_FORMAT f = wave_format_pcm(1, 22050, 16);
    f.format_tag = 2;
    std::vector<uint8_t> b = wav_file_bytes(f, {1, 2, 3, 4});
    // The format fields start at 20 and take 16 bytes, so the 16-bit count of extra bytes is at
    // 36. put32_at writes four bytes; the upper two, both zero, fall beyond that count.
    put32_at(b, 36, 4000);  // extra bytes beyond the format chunk
    cases.push_back({"long_extra.wav", b, WAVE_ERR_READ_FORMAT});
  }
  // Ten bytes end in the middle of the form type "WAVE".
  cases.push_back({"tiny.wav", std::vector<uint8_t>(good.begin(), good.begin() + 10), WAVE_ERR_FORMAT});
  for (const CASE& c : cases) EXPECT_EQ(load(c.name, c.bytes), c.result) << c.name;
  uint32_t size = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* data = nullptr;
  EXPECT_EQ(wave_load(fixture_path("not_there.wav").c_str(), &size, &format, &data), WAVE_ERR_OPEN);
  EXPECT_EQ(format, nullptr);
  EXPECT_EQ(data, nullptr);
}
