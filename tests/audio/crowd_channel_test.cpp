/*
 * Exercises one crowd sample record and the channel that plays it, mostly through the way a fade
 * moves the volume. The fixture installs a generated sine as a looping sample; a test binds the
 * channel to it, starts it and then asks for a fade. From there the volume moves when the channel
 * is stepped with a later time or frame, so the tests hold the clock themselves and count ticks.
 * Volume 1 is the silent end: a fade that reaches it stops the sample. The last test loads
 * truncated files and expects them refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "audio/crowd_samples.h"
#include "core/sound_test_support.h"
#include "sample_data/fka_writer.h"

using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

constexpr float TICK = 1.0f / 60.0f;

// Sums in double because the squares of 16-bit samples would soon overflow an int; an empty
// capture counts as silence instead of dividing by zero.
double pcm_rms(const std::vector<int16_t>& s) {
  double sum = 0.0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

class CrowdChannel : public SOUND_FIXTURE {
 protected:
  void SetUp() override {
    SOUND_FIXTURE::SetUp();
    const std::vector<uint8_t> bytes = fka_mono_bytes(sine(440.0, 12000.0, 11025), 22050);
    record.handle = install_sample(bytes.data(), static_cast<int32_t>(bytes.size()), -1, 6);
    ASSERT_GE(record.handle, 0);
    record.looping = 1;
  }
  void TearDown() override { free_sample(record.handle); }

  // A playing channel at the volume, faded towards the target.
  void start_fade(int32_t from, int32_t to, float seconds) {
    channel.bind(&record, from, -1);
    channel.start(from, true);
    channel.fade_to(to, seconds);
  }
  // Ticks until the volume reaches the target (or the limit); the number of ticks taken.
  int32_t ticks_to_target(int32_t limit = 10000) {
    // The limit ends the loop for a fade that never moves, and such a call returns the limit
    // itself. The clock runs on from earlier calls, since a channel makes no step for a time that
    // is not later than its last.
    int32_t ticks = 0;
    while (channel.volume != channel.target && ticks < limit) {
      time += TICK;
      channel.step_time(time);
      ++ticks;
    }
    return ticks;
  }

  CROWD_SAMPLE record;
  CROWD_CHANNEL channel;
  float time = 0.0f;
};

TEST(CrowdSampleNames, NameTakesTheFolderAndTheCompressedExtension) {
  CROWD_SAMPLE s;
  s.set_name("chant_01", 1);
  EXPECT_STREQ(s.name, "sfx_data\\chant_01.FKA");
  EXPECT_EQ(s.looping, 1);
  s.set_name("", 0);
  EXPECT_STREQ(s.name, "");
  EXPECT_EQ(s.handle, SFX_NO_HANDLE);
}

// One of step_size and frames_per_step is zero in each case: a steep fade changes by step_size on
// each tick, a gentle one by 1 every frames_per_step ticks. The first change comes on the first
// tick, so 30 changes two ticks apart take 29 x 2 + 1 = 59 ticks.
struct FADE_CASE {
  int32_t from, to;
  float seconds;
  int32_t step_size, frames_per_step, ticks;
};

TEST_F(CrowdChannel, FadesArePlannedInFramesAndTakeTheirSteps) {
  const FADE_CASE cases[] = {
      {1, 85, 1.0f, 1, 0, 84},     // steep: 84 steps of 1 (84 / 60 rounds to 1)
      {55, 85, 1.0f, 0, 2, 59},    // gentle: a step every 2 ticks, 30 changes
      {101, 1, 7.0f, 0, 4, 397},   // gentle: a step every 4 ticks, 100 changes
      {10, 126, 0.5f, 4, 0, 29},   // steep: 116 / 30 rounds to 4
  };
  for (const FADE_CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " over " << c.seconds);
    start_fade(c.from, c.to, c.seconds);
    EXPECT_EQ(channel.step_size, c.step_size);
    EXPECT_EQ(channel.frames_per_step, c.frames_per_step);
    EXPECT_EQ(ticks_to_target(), c.ticks);
    EXPECT_EQ(channel.volume, c.to);
    EXPECT_EQ(record.volume, c.to);
    // start leaves a playing sample alone, so the sample must be stopped before the next case
    // begins.
    stop_sample(record.handle);
  }
}

TEST_F(CrowdChannel, ReachingOneStopsTheSampleWhichMustBeStartedAgainToRise) {
  start_fade(101, 1, 7.0f);
  ticks_to_target();
  EXPECT_EQ(channel.volume, 1);
  EXPECT_FALSE(channel.is_playing());

  channel.fade_to(85, 1.0f);
  time += TICK;
  channel.step_time(time);
  // The silent channel gives up the fade after its first step instead of sounding.
  EXPECT_EQ(channel.volume, 2);
  // The target is pulled down to the volume, which ends the fade; the later call therefore finds
  // nothing to do.
  EXPECT_EQ(channel.target, 2);
  EXPECT_EQ(channel.step_size, 0);
  EXPECT_FALSE(channel.is_playing());
  EXPECT_EQ(ticks_to_target(100), 0);

  channel.start(channel.volume, true);
  channel.fade_to(85, 1.0f);
  EXPECT_EQ(ticks_to_target(), 83);
  EXPECT_TRUE(channel.is_playing());
}

TEST_F(CrowdChannel, FadeOfZeroSecondsNeverMovesTheVolume) {
  start_fade(40, 100, 0.0f);
  EXPECT_EQ(channel.step_size, 0);
  EXPECT_EQ(channel.frames_per_step, 0);
  // Neither step value is set, so the volume stays short of the target and the count runs to the
  // limit.
  EXPECT_EQ(ticks_to_target(300), 300);
  EXPECT_EQ(channel.volume, 40);
}

TEST_F(CrowdChannel, SteepFallMayPassBelowItsTargetAndComesBackNextStep) {
  start_fade(100, 50, 0.1f);  // 6 frames, steps of 8
  ASSERT_EQ(channel.step_size, 8);
  // Six steps reach 52, still above 50, so the seventh takes its full 8; the eighth settles on the
  // target.
  for (int32_t i = 0; i < 7; ++i) channel.step_time(time += TICK);
  EXPECT_EQ(channel.volume, 44);  // 100 - 7 x 8
  channel.step_time(time += TICK);
  EXPECT_EQ(channel.volume, 50);
}

TEST_F(CrowdChannel, StepsOnlyForALaterTimeOrFrame) {
  start_fade(1, 85, 1.0f);
  channel.step_time(1.0f);
  EXPECT_EQ(channel.volume, 2);
  channel.step_time(1.0f);
  channel.step_time(0.5f);
  EXPECT_EQ(channel.volume, 2);
  // The earlier time makes no step but is stored all the same.
  EXPECT_FLOAT_EQ(channel.time, 0.5f);

  channel.step_frame(1);
  EXPECT_EQ(channel.volume, 3);
  channel.step_frame(1);
  EXPECT_EQ(channel.volume, 3);
  channel.step_frame(2);
  EXPECT_EQ(channel.volume, 4);
}

TEST_F(CrowdChannel, StartDoesNotRestartAPlayingSample) {
  channel.bind(&record, 60, -1);
  channel.start(60, true);
  const int32_t voice = channel.voice;
  EXPECT_GE(voice, 0);
  channel.start(60, true);
  EXPECT_EQ(channel.voice, voice);
  EXPECT_TRUE(is_sample_playing(record.handle) != 0);
}

TEST_F(CrowdChannel, FadeIsHeardGrowingLouder) {
  start_fade(1, 120, 1.0f);
  auto hear_tick = [&] {
    capture_begin();
    advance(20);
    return capture_take();
  };
  const std::vector<int16_t> quiet = hear_tick();
  ticks_to_target();
  const std::vector<int16_t> loud = hear_tick();
  const double quiet_rms = pcm_rms(quiet);
  const double loud_rms = pcm_rms(loud);
  EXPECT_GT(loud_rms, 1000.0);
  EXPECT_GT(loud_rms, 20.0 * quiet_rms);
}

TEST_F(CrowdChannel, CutFileIsRefusedByTheLibraryWithoutReadingPastItsEnd) {
  const std::string folder = fixture_path("cut");
  std::filesystem::create_directories(std::filesystem::path(folder) / "sfx_data");
  const std::vector<uint8_t> whole = fka_mono_bytes(sine(300.0, 8000.0, 2000), 22050);
  struct CASE {
    const char* name;
    size_t bytes;
    int32_t data_size;
  };
  const int32_t claimed = static_cast<int32_t>(whole.size() - 8);
  // Three bytes end before the data size can be read, so it stays 0. Five bytes are enough to read
  // it, and the record keeps the claimed size even though the sample is refused.
  const CASE cases[] = {{"three_bytes", 3, 0}, {"five_bytes", 5, claimed}, {"half", whole.size() / 2, claimed}};
  const std::filesystem::path previous = std::filesystem::current_path();
  // set_name builds a relative path, so the files are found only from inside the test folder.
  std::filesystem::current_path(folder);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_file_bytes(std::filesystem::path("sfx_data") / (std::string(c.name) + ".FKA"),
                                 std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.bytes))));
    CROWD_SAMPLE cut;
    cut.set_name(c.name, 1);
    testing::internal::CaptureStderr();
    cut.load();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("refused, left silent: sfx_data\\" + std::string(c.name) + ".FKA\n"), std::string::npos) << said;
    EXPECT_NE(said.find("sfx_data\\" + std::string(c.name) + ".FKA: sample "), std::string::npos) << said;
    EXPECT_LT(cut.handle, 0);
    EXPECT_EQ(cut.data_size, c.data_size);
    CROWD_CHANNEL silent;
    // A channel may be bound to a record without a sample; start then leaves it silent.
    silent.bind(&cut, 1, -1);
    silent.start(100, true);
    EXPECT_FALSE(silent.is_playing());
  }
  std::filesystem::current_path(previous);
}

}  // namespace
