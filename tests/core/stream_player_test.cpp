/*
 * Tests streamed playback of wave files: open_stream() reads the first blocks, play_stream()
 * starts the sound and a refill timer, and the timer later refills the buffer and stops the stream
 * after the file's last block. Most tests drive that timer with the headless clock and compare the
 * captured output with a ramp, where a lost or repeated block would show. One test uses the real
 * timer thread instead. The stream is a single one shared by the process, so it is stopped after
 * each fixture test.
 */
#include "core/stream_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/random.h"
#include "platform/headless/headless_clock.h"
#include "sound_test_support.h"

using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

class Stream : public SOUND_FIXTURE {
 protected:
  // Also runs after tests whose stream has already closed, so stop_stream() must accept being
  // called with nothing open.
  void TearDown() override { stop_stream(); }
};

std::string ramp_file(const std::string& name, int samples) {
  return write_fixture(name, wav_pcm16_mono_bytes(ramp(samples)));
}

bool all_zero(const std::vector<int16_t>& s, size_t from) {
  return std::all_of(s.begin() + static_cast<long>(from), s.end(), [](int16_t v) { return v == 0; });
}

}  // namespace

// At 22050 Hz, 16-bit mono, a second is 44100 bytes: a fifth is 8820 and six blocks are 52920. The
// file holds 88200 bytes, more than the buffer, so the end isn't reached at open.
TEST_F(Stream, BlockIsAFifthOfASecondAndTheBufferSixBlocks) {
  ASSERT_EQ(open_stream(ramp_file("sizes.wav", 44100).c_str()), 0);
  const STREAM_STATUS s = stream_status();
  EXPECT_TRUE(s.open);
  EXPECT_EQ(s.block_bytes, 8820u);
  EXPECT_EQ(s.buffer_bytes, 52920u);
  EXPECT_FALSE(s.ending);
}

// 68355 samples are 15.5 blocks of 4410, so the last block is half sound and must be filled up
// with silence. After it the stream closes itself and removes its timer, with no call to
// stop_stream().
TEST_F(Stream, LongFilePlaysAsTheFileThenSilenceAndStopsItself) {
  const int samples = 68355;  // 3.1 s
  const std::string path = ramp_file("ramp.wav", samples);
  ASSERT_EQ(open_stream(path.c_str()), 0);
  capture_begin();
  play_stream(127, 0);
  EXPECT_TRUE(stream_status().timer_running);
  advance(4000);
  const std::vector<int16_t> heard = capture_take();
  ASSERT_EQ(heard.size(), 88200u);
  const std::vector<int16_t> file = ramp(samples);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + samples), file);
  EXPECT_TRUE(all_zero(heard, samples));
  EXPECT_FALSE(stream_status().open);
  EXPECT_FALSE(stream_status().playing);
  EXPECT_EQ(platform::headless_clock::timer_count(), 0);

  // A new open plays it again from the start.
  ASSERT_EQ(open_stream(path.c_str()), 0);
  capture_begin();
  play_stream(127, 0);
  advance(1000);
  const std::vector<int16_t> again = capture_take();
  EXPECT_EQ(std::vector<int16_t>(again.begin(), again.end()), std::vector<int16_t>(file.begin(), file.begin() + 22050));
}

// 11025 samples are 2.5 blocks, less than the six of the buffer, so the end of the file is already
// seen while opening. remaining_blocks reads 2 at that point, and all of the half block must still
// be heard.
TEST_F(Stream, ShortFileIsQueuedWholeAtOpenAndStopsAfterIt) {
  const int samples = 11025;  // 0.5 s
  ASSERT_EQ(open_stream(ramp_file("short.wav", samples).c_str()), 0);
  EXPECT_TRUE(stream_status().ending);
  EXPECT_EQ(stream_status().remaining_blocks, 2u);
  capture_begin();
  play_stream(127, 0);
  advance(1000);
  const std::vector<int16_t> heard = capture_take();
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + samples), ramp(samples));
  EXPECT_TRUE(all_zero(heard, samples));
  EXPECT_FALSE(stream_status().open);
}

// play_stream() works as a switch: called on a playing stream it stops and closes it, so hearing
// it again takes a new open_stream().
TEST_F(Stream, SecondPlayStopsAndClosesTheStream) {
  ASSERT_EQ(open_stream(ramp_file("twice.wav", 44100).c_str()), 0);
  play_stream(127, 0);
  play_stream(127, 0);
  const STREAM_STATUS s = stream_status();
  EXPECT_FALSE(s.open);
  EXPECT_FALSE(s.playing);
  EXPECT_FALSE(s.timer_running);
}

// The stop falls after 300 ms, in the middle of the second block. The new open must start at the
// file's first sample and keep nothing of the old position or buffer: the next 500 ms are the
// first 11025 samples.
TEST_F(Stream, StoppedStreamPlaysAgainAfterANewOpen) {
  const std::string path = ramp_file("again.wav", 44100);
  ASSERT_EQ(open_stream(path.c_str()), 0);
  play_stream(127, 0);
  advance(300);
  stop_stream();
  STREAM_STATUS s = stream_status();
  EXPECT_FALSE(s.open || s.playing || s.timer_running);
  ASSERT_EQ(open_stream(path.c_str()), 0);
  capture_begin();
  play_stream(127, 0);
  EXPECT_TRUE(stream_status().playing);
  advance(500);
  const std::vector<int16_t> heard = capture_take();
  EXPECT_EQ(heard, std::vector<int16_t>(ramp(11025)));
}

// Without its timer the buffer would never be refilled, so play_stream() doesn't start the sound
// at all. The stream stays open.
TEST_F(Stream, RefusedTimerPeriodLeavesItSilent) {
  ASSERT_EQ(open_stream(ramp_file("period.wav", 44100).c_str()), 0);
  platform::headless_audio::set_timer_period_refused(true);
  capture_begin();
  play_stream(127, 0);
  const STREAM_STATUS s = stream_status();
  EXPECT_TRUE(s.open);
  EXPECT_FALSE(s.playing);
  EXPECT_FALSE(s.timer_running);
  advance(300);
  EXPECT_TRUE(all_zero(capture_take(), 0));
  platform::headless_audio::set_timer_period_refused(false);
}

TEST_F(Stream, UnusableFilesGiveTheirCodesAndLeaveNothingOpen) {
  WAVE_FORMAT adpcm = wave_format_pcm(1, 22050, 4);
  adpcm.format_tag = 2;
  adpcm.extra = {0x10, 0x00};
  const std::string not_pcm = write_fixture("not_pcm.wav", wav_file_bytes(adpcm, std::vector<uint8_t>(4000, 0x11)));
  std::vector<uint8_t> no_data = wav_pcm16_mono_bytes(ramp(100));
  // In a plain PCM wave file the RIFF header takes 12 bytes and the format chunk 24, so the name
  // of the data chunk is at offset 36. Overwriting it leaves a well-formed file with no data
  // chunk.
  std::memcpy(no_data.data() + 36, "junk", 4);
  const std::string no_data_path = write_fixture("no_data.wav", no_data);
  struct CASE {
    std::string path;
    int32_t result;
  };
  // -101 stands for a format other than PCM, -103 for no data chunk and -100 for a file that can't
  // be opened. Playing after each failure must do nothing.
  for (const CASE& c : {CASE{not_pcm, -101}, CASE{no_data_path, -103}, CASE{fixture_path("absent.wav"), -100}}) {
    EXPECT_EQ(open_stream(c.path.c_str()), c.result) << c.path;
    EXPECT_FALSE(stream_status().open);
    play_stream(127, 0);
    EXPECT_FALSE(stream_status().playing);
  }
}

// A RIFF chunk of odd length is followed by a pad byte. The 3-byte chunk therefore takes 4 bytes
// of space, and a reader that skipped just 3 would look for the next chunk one byte too early.
TEST_F(Stream, OddSizedChunkBeforeTheDataIsSkipped) {
  const std::vector<int16_t> wave = ramp(22050);
  const std::vector<uint8_t> bytes =
      wav_file_bytes(wave_format_pcm(1, 22050, 16), pcm16_bytes(wave), {WAV_EXTRA_CHUNK{riff_fourcc("LIST"), {1, 2, 3}}});
  ASSERT_EQ(open_stream(write_fixture("odd_chunk.wav", bytes).c_str()), 0);
  capture_begin();
  play_stream(127, 0);
  advance(1000);
  EXPECT_EQ(capture_take(), wave);
}

// The refill timer on its own thread against open, play and stop on this one, with self-stops
// of short files falling in between.
TEST(StreamThreads, OpenPlayAndStopAgainstTheRealTimerThread) {
  // Has to be set before the backend starts the audio device, so the test needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::select_backend(platform::BACKEND_KIND::sdl);
  ASSERT_EQ(init_sound(), 0);
  // A 2 ms period makes the timer fire often enough to meet the calls from this thread.
  stream_set_refill_period(2);
  const std::string tiny = write_fixture("stress_tiny.wav", wav_pcm16_mono_bytes(ramp(1000)));
  const std::string longer = write_fixture("stress_long.wav", wav_pcm16_mono_bytes(ramp(30000)));
  // A fixed seed repeats the same waits of under 5 ms on each run, though the threads may still
  // interleave differently.
  random_seed(5);
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(open_stream((i % 2 == 0 ? tiny : longer).c_str()), 0);
    play_stream(127, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random_int() % 5000));
    // A third of the rounds end with a stop and a third with a second play, which also stops. The
    // rest leave the stream running, so the next open_stream() has to replace a live one.
    if (i % 3 == 0) stop_stream();
    if (i % 3 == 1) play_stream(127, 0);
  }
  // The device and the timer really run: at the usual period a stream is refilled as it plays.
  stream_set_refill_period(0);
  ASSERT_EQ(open_stream(longer.c_str()), 0);
  play_stream(127, 0);
  // The file lasts about 1.4 s, so after 500 ms it is still playing and the 200 ms timer has had
  // time to run.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GT(stream_status().total_played, 0u);
  stop_stream();
  EXPECT_FALSE(stream_status().open);
}

TEST_F(Stream, LastBlockPlaysOutWhenTheCursorIsPartWayThroughABlock) {
  // At 22,057 samples a second a 200 ms tick moves the cursor a little more than one block, so the
  // timer finds it part-way into a block; the stop must still wait for the file's last block.
  const int samples = 68355;
  const std::string path = write_fixture("drift.wav", wav_pcm16_mono_bytes(ramp(samples), 22057));
  ASSERT_EQ(open_stream(path.c_str()), 0);
  play_stream(127, 0);
  uint32_t closed_at = 0;
  // Steps of 10 ms give the closing time to that precision, and the bound of 5000 ends the loop if
  // the stream never closes; closed_at then stays 0.
  for (uint32_t t = 10; t <= 5000 && closed_at == 0; t += 10) {
    platform::headless_clock::advance(10);
    if (!stream_status().open) closed_at = t;
  }
  ASSERT_NE(closed_at, 0u);
  // The file lasts 68355 / 22057 = 3.099 s, so closing before 3099 ms would cut off its end.
  EXPECT_GE(closed_at, static_cast<uint32_t>(samples * 1000.0 / 22057));
}
