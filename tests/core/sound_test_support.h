// Shared set-up of the sound tests: a headless sound device at clock 0, fixtures written into this
// test's working folder with the sample-data writers, and captured output read back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "sample_data/wav_writer.h"

namespace sound_test_support {

inline std::vector<int16_t> sine(double hz, double amplitude, int count, double rate = 22050.0) {
  std::vector<int16_t> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
  }
  return out;
}

// A ramp whose every sample differs from its neighbours in any block, so a repeated block shows.
inline std::vector<int16_t> ramp(int count) {
  std::vector<int16_t> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = static_cast<int16_t>(i % 60000 - 30000);
  return out;
}

inline std::string fixture_path(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::current_path() / "sound_fixtures";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

inline std::string write_fixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = fixture_path(name);
  EXPECT_TRUE(write_file_bytes(path, bytes));
  return path;
}

// Positive-going zero crossings per second of a captured stretch.
inline double crossings_per_second(const std::vector<int16_t>& s, size_t begin, size_t end) {
  int crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return crossings * 22050.0 / static_cast<double>(end - begin);
}

class SOUND_FIXTURE : public testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    platform::headless_clock::set_ms(0);
    platform::headless_audio::set_no_sound_device(false);
    platform::headless_audio::set_timer_period_refused(false);
    ASSERT_EQ(init_sound(), 0);
  }
  // Advances in 10 ms steps so the timers fire as the game's clock would drive them.
  static void advance(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 10) platform::headless_clock::advance(std::min<uint32_t>(10, ms - done));
  }
};

}  // namespace sound_test_support
