/*
 * Tests the sample library from decoding to mixed output. Blocks are built in memory or written as
 * wave files, put into a slot, played on one of the slot's voices, and compared with what the
 * headless device captured while its clock was moved forward. Capture has to begin before the play
 * call, and nothing sounds until advance() is called. Compressed samples also need one of 32
 * shared decoded buffers. Fatal errors are checked in child processes, through the text of the
 * error box.
 */
#include "core/sound_library.h"

#include <gtest/gtest.h>

#include <cmath>

#include "death_test_support.h"
#include "sample_data/fka_writer.h"
#include "sound_test_support.h"

using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

class SoundLibrary : public SOUND_FIXTURE {};

// Two samples come out of each data byte, four bits apiece, so the output is twice data_bytes
// long.
std::vector<int16_t> decoded(const std::vector<uint8_t>& fka) {
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(fka.data());
  std::vector<int16_t> out(h.data_bytes * 2);
  decode_adpcm(fka.data() + ADPCM_HEADER_BYTES, out.data(), static_cast<int32_t>(out.size()));
  return out;
}

// Slot -1 lets the library choose, and it takes the lowest free slot. The result is that slot, or
// -1 if the block is refused.
int32_t install(const std::vector<uint8_t>& block, int32_t slot = -1) {
  return install_sample(block.data(), static_cast<int32_t>(block.size()), slot, 0);
}

// Makes an uncompressed 16-bit mono block at 22050 Hz. The header counts bytes and not samples,
// hence the times 2.
std::vector<uint8_t> pcm_block(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> block(ADPCM_HEADER_BYTES);
  ADPCM_SAMPLE_HEADER h;
  h.data_bytes = static_cast<uint32_t>(samples.size() * 2);
  h.sample_rate = 22050;
  h.flags = ADPCM_FLAG_16BIT;
  adpcm_header_write(h, block.data());
  const std::vector<uint8_t> data = pcm16_bytes(samples);
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

}  // namespace

// The high half of each byte is decoded first, so the codes are 7, 0, 0, 8. They move the
// predictor by +11, +2, +1 and -1 as the step size grows and shrinks: 0 becomes 11, 13, 14, 13.
// Code 8 is the sign bit alone, which still takes off the small rounding share of the step.
TEST(Adpcm, KnownBytesDecodeToKnownSamples) {
  const uint8_t data[] = {0x70, 0x08};
  int16_t out[4];
  decode_adpcm(data, out, 4);
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[1], 13);
  EXPECT_EQ(out[2], 14);
  EXPECT_EQ(out[3], 13);
}

TEST(Adpcm, EncodedSineComesBackAbove30Decibels) {
  const std::vector<int16_t> wave = sine(440.0, 12000.0, 22050);
  const std::vector<int16_t> back = decoded(fka_mono_bytes(wave, 22050));
  double signal = 0.0;
  double noise = 0.0;
  for (size_t i = 0; i < wave.size(); ++i) {
    // The cast comes first so the squares are formed as doubles; as ints a large difference could
    // overflow. 30 decibels means the signal holds 1000 times the energy of the error.
    signal += static_cast<double>(wave[i]) * wave[i];
    noise += static_cast<double>(wave[i] - back[i]) * (wave[i] - back[i]);
  }
  EXPECT_GT(10.0 * std::log10(signal / noise), 30.0);
}

TEST(Adpcm, PredictorClampsAtTheEdges) {
  // Sixteen full-scale positive codes run the predictor into its ceiling and keep it there.
  const std::vector<uint8_t> data(8, 0x77);
  std::vector<int16_t> out(16);
  decode_adpcm(data.data(), out.data(), 16);
  EXPECT_EQ(out.back(), 32767);
}

// Level 0 is full volume and negative values are quieter. For the pan a negative level leans left
// and a positive one right, and settings above 127 act as 127, so 200 gives the same 40.
TEST(SoundVolume, TableAndPanMapKeepTheirValues) {
  EXPECT_EQ(sound_volume_table(0), -4961);
  EXPECT_EQ(sound_volume_table(64), -2461);
  EXPECT_EQ(sound_volume_table(127), 0);
  struct CASE {
    uint32_t pan;
    int32_t level;
  };
  // Left of centre up to 63, then a jump to hard right at 64.
  for (const CASE& c : {CASE{1, -4883}, CASE{63, -40}, CASE{64, 4961}, CASE{127, 40}, CASE{200, 40}}) {
    EXPECT_EQ(sound_pan_for(c.pan), c.level) << "pan " << c.pan;
  }
}

// Arguments to play_sample are slot, voice (-1 picks one), frequency, volume and pan, then a flag.
// 200 ms at 22050 Hz is 4410 samples: the 3000 of the file must come out bit for bit, then 1410 of
// silence.
TEST_F(SoundLibrary, PcmWavAtItsOwnRateCapturesTheFileSamples) {
  const std::vector<int16_t> wave = sine(700.0, 9000.0, 3000);
  const int32_t slot = load_sample(write_fixture("pcm.wav", wav_pcm16_mono_bytes(wave)).c_str(), -1, 7);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(sample_slot(slot).user_value, 7);
  capture_begin();
  EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 0);
  advance(200);
  const std::vector<int16_t> heard = capture_take();
  ASSERT_EQ(heard.size(), 4410u);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 3000), wave);
  EXPECT_EQ(std::count(heard.begin() + 3000, heard.end(), 0), 1410);
  EXPECT_EQ(is_sample_playing(slot), 0);
}

// 2000 samples at four bits each make 1000 bytes. The play call passes volume 0 and the output
// still equals the decoder's at full level, so 0 does not mean silent here. 100 ms captures 2205
// samples, enough for the whole sound and some silence after it.
TEST_F(SoundLibrary, CompressedMonoSampleCapturesTheDecoderOutput) {
  const std::vector<uint8_t> fka = fka_mono_bytes(sine(300.0, 15000.0, 2000), 22050);
  ASSERT_EQ(adpcm_header_read(fka.data()).data_bytes, 1000u);
  const int32_t slot = install(fka);
  ASSERT_GE(slot, 0);
  capture_begin();
  EXPECT_EQ(play_sample(slot, -1, 0, 0, 0, 0), 0);
  advance(100);
  const std::vector<int16_t> heard = capture_take();
  ASSERT_GE(heard.size(), 2000u);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 2000), decoded(fka));
  EXPECT_EQ(std::count(heard.begin() + 2000, heard.end(), 0), static_cast<long>(heard.size() - 2000));
}

// The clock stands still, so all three voices are still sounding when the fourth play comes; it
// must reuse voice 0 and not fail. One stop_sample call then silences all the voices of the slot.
TEST_F(SoundLibrary, FourthQuickPlayStealsVoiceZero) {
  const int32_t slot = install(pcm_block(sine(500.0, 5000.0, 22050)));
  EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 0);
  EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 1);
  EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 2);
  EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 0);
  for (int v = 0; v < SAMPLE_VOICES; ++v) EXPECT_NE(sample_slot(slot).voices[v], nullptr);
  EXPECT_EQ(is_sample_playing(slot), 1);
  stop_sample(slot);
  EXPECT_EQ(is_sample_playing(slot), 0);
}

// The limit is on decoded buffers and not on slots: all 33 blocks install, but only 32 can sound.
// A sounding sample doesn't lose its buffer, so the last play returns -1 until another one is
// stopped.
TEST_F(SoundLibrary, ThirtyThirdSoundingCompressedSampleIsRefused) {
  const std::vector<uint8_t> fka = fka_mono_bytes(sine(200.0, 8000.0, 400), 22050);
  std::vector<int32_t> slots;
  for (int i = 0; i < 33; ++i) slots.push_back(install(fka));
  for (int i = 0; i < 32; ++i) EXPECT_EQ(play_sample(slots[i], -1, 0, 127, 0, 1), 0) << i;
  EXPECT_EQ(play_sample(slots[32], -1, 0, 127, 0, 1), -1);
  // Once one falls silent its decoded buffer is taken over.
  stop_sample(slots[5]);
  EXPECT_EQ(play_sample(slots[32], -1, 0, 127, 0, 1), 0);
  // The buffer in row 5 moves from the stopped slot to the new one. The old slot must lose both
  // its row and its voice, since that voice belonged to the buffer taken away.
  EXPECT_EQ(sample_slot(slots[32]).cache_row, 5);
  EXPECT_EQ(sample_slot(slots[5]).cache_row, -1);
  EXPECT_EQ(sample_slot(slots[5]).voices[0], nullptr);
}

// Played at 11025 Hz, the one-second block lasts two seconds, so the captured second is filled
// with tone at half of 1000 Hz.
TEST_F(SoundLibrary, HalfFrequencyHalvesThePitch) {
  const int32_t slot = install(pcm_block(sine(1000.0, 10000.0, 22050)));
  capture_begin();
  play_sample(slot, -1, 11025, 127, 0, 0);
  advance(1000);
  const std::vector<int16_t> heard = capture_take();
  EXPECT_NEAR(crossings_per_second(heard, 0, heard.size()), 500.0, 2.0);
}

TEST_F(SoundLibrary, PlaySettingsReachTheVoice) {
  const int32_t slot = install(pcm_block(sine(1000.0, 10000.0, 2205)));
  platform::SOUND_BUFFER* voice = nullptr;
  struct CASE {
    uint32_t frequency, volume, pan;
    uint32_t want_frequency;
    int32_t want_volume, want_pan;
  };
  // Frequency 0 and pan 0 keep what the voice had.
  const CASE cases[] = {
      {50, 0, 1, 100, 0, -4883},        {0, 64, 0, 100, -2461, -4883}, {200000, 200, 64, 100000, 0, 4961},
      {0, 1, 200, 100000, -4922, 40},   {22050, 127, 63, 22050, 0, -40},
  };
  // The cases build on one another, because all of them use voice 0 and a zero keeps the value of
  // the case before. Frequency is held to 100 through 100000: 50 becomes 100, the next case passes
  // 0 and keeps 100, and 200000 becomes 100000.
  for (const CASE& c : cases) {
    ASSERT_EQ(play_sample(slot, 0, c.frequency, c.volume, c.pan, 0), 0);
    voice = sample_slot(slot).voices[0];
    uint32_t frequency = 0;
    // Starts at 1, a value no case expects, so a getter that wrote nothing would be noticed.
    int32_t volume = 1, pan = 1;
    voice->get_frequency(&frequency);
    voice->get_volume(&volume);
    voice->get_pan(&pan);
    EXPECT_EQ(frequency, c.want_frequency);
    EXPECT_EQ(volume, c.want_volume);
    EXPECT_EQ(pan, c.want_pan);
  }
  // Here 0 is the quietest level, and a level with bit 7 set is the loudest.
  int32_t volume = 1;
  set_sample_volume(slot, 0, 0);
  voice->get_volume(&volume);
  EXPECT_EQ(volume, -4961);
  set_sample_volume(slot, 0, 0x80);
  voice->get_volume(&volume);
  EXPECT_EQ(volume, 0);
}

// Slot -1 means any free slot when installing, but here it is as invalid as 550. The calls without
// a result just have to return without touching the table.
TEST_F(SoundLibrary, SlotsOutsideTheTableDoNothing) {
  for (int32_t slot : {-2, -1, 550, 100000}) {
    EXPECT_EQ(play_sample(slot, -1, 0, 127, 0, 0), -1);
    EXPECT_EQ(is_sample_playing(slot), 0);
    EXPECT_EQ(stop_sample(slot), 0);
    set_sample_volume(slot, 0, 10);
    free_sample(slot);
  }
  EXPECT_EQ(play_sample(3, -1, 0, 127, 0, 0), -1);  // an empty slot
}

// Covers data one byte short of data_bytes, a block too small to hold a header, and a null block.
// A refused block must leave slot 0 empty and not half filled.
TEST_F(SoundLibrary, BlocksShorterThanTheirHeaderSaysAreRefused) {
  std::vector<uint8_t> block = fka_mono_bytes(sine(300.0, 5000.0, 100), 22050);
  block.pop_back();
  EXPECT_EQ(install(block), -1);
  EXPECT_EQ(install(std::vector<uint8_t>(4, 0)), -1);
  EXPECT_EQ(install_sample(nullptr, 0, -1, 0), -1);
  EXPECT_TRUE(sample_slot(0).compressed == nullptr && sample_slot(0).voices[0] == nullptr);
}

TEST_F(SoundLibrary, CompressedStereoWithoutTheSixteenBitFlagDecodesAsSixteenBit) {
  // Both channels carry the same wave, so the capture can be compared with one decoded channel.
  const std::vector<int16_t> wave = sine(400.0, 8000.0, 1000);
  std::vector<uint8_t> fka = fka_stereo_bytes(wave, wave, 22050);
  // Byte 6 of the header holds the flags; writing it anew leaves out the 16-bit flag.
  fka[6] = ADPCM_FLAG_STEREO | ADPCM_FLAG_COMPRESSED;
  const int32_t slot = install(fka);
  capture_begin();
  ASSERT_EQ(play_sample(slot, -1, 0, 127, 0, 0), 0);
  advance(100);
  const std::vector<int16_t> heard = capture_take();
  // The left channel's codes stand together at the front of the data, 500 bytes for 1000 samples,
  // so decoding from there gives the left channel alone.
  std::vector<int16_t> left(1000);
  decode_adpcm(fka.data() + ADPCM_HEADER_BYTES, left.data(), 1000);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 1000), left);
}

// Freeing a slot while it sounds must silence it and drop its compressed data. The new block is
// uncompressed, so a leftover of the old kind in the reused slot would matter.
TEST_F(SoundLibrary, FreedSlotIsEmptyAndReusable) {
  const int32_t slot = install(fka_mono_bytes(sine(300.0, 5000.0, 100), 22050));
  play_sample(slot, -1, 0, 127, 0, 1);
  free_sample(slot);
  EXPECT_EQ(is_sample_playing(slot), 0);
  EXPECT_EQ(sample_slot(slot).compressed, nullptr);
  EXPECT_EQ(install(pcm_block(sine(300.0, 5000.0, 100))), slot);
}

// A plain TEST, because the fixture insists that init_sound() succeeds. Without a device a missing
// file gives -1 and isn't fatal, unlike in the test below.
TEST(SoundLibraryDevice, NoSoundDeviceMeansNoSound) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_audio::set_no_sound_device(true);
  EXPECT_EQ(init_sound(), 1);
  EXPECT_EQ(sound_available(), 0);
  const std::vector<uint8_t> fka = fka_mono_bytes(sine(300.0, 5000.0, 100), 22050);
  EXPECT_EQ(install_sample(fka.data(), static_cast<int32_t>(fka.size()), -1, 0), -1);
  EXPECT_EQ(load_sample("no such file.wav", -1, 0), -1);
  EXPECT_EQ(play_sample(0, -1, 0, 127, 0, 0), -1);
  // The setting belongs to the process and would otherwise stay on for later tests.
  platform::headless_audio::set_no_sound_device(false);
}

// The expected box text is registered before the load, since the load ends the child process. The
// exit pattern then looks for the line that confirms the match.
TEST_F(SoundLibrary, MissingWavFileIsFatal) {
  EXPECT_EXIT(
      {
        death_test_support::watch_box("Can't load WAV file\nSub code: 0X0\n\ndata\\missing.wav");
        load_sample("data\\missing.wav", -1, 0);
      },
      testing::ExitedWithCode(1), "box text matches");
}

// A wave file in a form the mixer cannot play stops the game with the system's own error box; the
// log line before it names the file and what it holds.
TEST_F(SoundLibrary, WaveFormatTheMixerDoesNotPlayIsFatalWithTheFileNamedInTheLog) {
  struct CASE {
    const char* name;
    uint16_t tag, channels, bits;
  };
  // The first four cases have a format tag other than PCM; the last two are PCM with a sample size
  // or channel count that can't be played.
  const CASE cases[] = {{"ima_adpcm", 0x11, 1, 4}, {"ms_adpcm", 2, 1, 4},   {"float", 3, 1, 32},
                        {"u_law", 7, 1, 8},        {"pcm_24_bit", 1, 1, 24}, {"three_channels", 1, 3, 16}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    WAVE_FORMAT format = wave_format_pcm(c.channels, 22050, c.bits);
    format.format_tag = c.tag;
    if (c.tag != WAVE_TAG_PCM) format.extra = {0x00, 0x00};
    const std::string path = write_fixture(std::string(c.name) + ".wav", wav_file_bytes(format, std::vector<uint8_t>(4096, 0x11)));
    const std::string logged = "load_sample: " + path + ": format " + std::to_string(c.tag) + ", " +
                               std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits at 22050 Hz";
    EXPECT_EXIT(
        {
          death_test_support::watch_box("Can't create DirectSound buffer\nSub code: 0X88780064\n\nload_sample");
          load_sample(path.c_str(), -1, 0);
        },
        testing::ExitedWithCode(1), logged + ".*box text matches");
  }
}

// Blocks fill the slots in rising order with no gaps. The table is filled in this process, and
// just the one install too many ends the child.
TEST_F(SoundLibrary, FullSlotTableIsFatal) {
  const std::vector<uint8_t> block = pcm_block(sine(300.0, 5000.0, 50));
  for (int i = 0; i < SAMPLE_SLOTS; ++i) ASSERT_EQ(install(block), i);
  EXPECT_EXIT(
      {
        death_test_support::watch_box("Sample slots full\n");
        install(block);
      },
      testing::ExitedWithCode(1), "box text matches");
}
