/*
 * Checks the headless mixer by playing short, known sample patterns and comparing the captured
 * output and the cursors with values worked out by hand. The fixture opens a device; a test
 * creates buffers on it, fills them through lock and unlock, plays them and then advances the
 * clock. Sound is mixed as headless_clock::advance moves time on, so capture_begin must come
 * before the advance and capture_take after it. The output is 16-bit mono at 22,050 frames a
 * second, so 1 ms gives 22 frames. The clock and the no-device switch outlive a test, so SetUp
 * sets both again.
 */
#include "platform/sound_buffers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"

using namespace platform;

namespace {

// Holds the device and the list of buffers to release. A test that creates or duplicates a buffer
// itself must push it onto made, because TearDown releases only what is listed there.
class SoundBuffers : public testing::Test {
 protected:
  void SetUp() override {
    select_backend(BACKEND_KIND::headless);
    headless_clock::set_ms(0);
    headless_audio::set_no_sound_device(false);
    ASSERT_EQ(sound_device_create(&device), DS_OK);
  }
  void TearDown() override {
    // Buffers are released before the device that created them.
    for (SOUND_BUFFER* b : made) b->release();
    device->release();
  }
  // A 16-bit mono buffer holding the samples.
  SOUND_BUFFER* buffer_of(const std::vector<int16_t>& samples, uint32_t rate = MIXER_RATE) {
    SOUND_BUFFER* b = nullptr;
    EXPECT_EQ(device->create_buffer(sound_format_pcm(1, rate, 16), static_cast<uint32_t>(samples.size() * 2), &b), DS_OK);
    void* r1 = nullptr;
    uint32_t n1 = 0;
    // With SOUND_LOCK_ENTIRE_BUFFER the size of 0 still gives the whole buffer. A lock from offset
    // 0 cannot wrap, so no second region is asked for.
    EXPECT_EQ(b->lock(0, 0, &r1, &n1, nullptr, nullptr, SOUND_LOCK_ENTIRE_BUFFER), DS_OK);
    std::memcpy(r1, samples.data(), n1);
    EXPECT_EQ(b->unlock(r1, n1, nullptr, 0), DS_OK);
    made.push_back(b);
    return b;
  }
  SOUND_DEVICE* device = nullptr;
  std::vector<SOUND_BUFFER*> made;
};

// Sample i is (i + 1) * step, so even the first one differs from silence. The product must fit in
// int16_t: 200 samples at step 100 end at 20,000.
std::vector<int16_t> counting(int n, int16_t step = 100) {
  std::vector<int16_t> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>((i + 1) * step);
  return s;
}

}  // namespace

TEST_F(SoundBuffers, LockAtTheWrapGivesTwoRegions) {
  SOUND_BUFFER* b = buffer_of(counting(10));
  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // The buffer is 20 bytes long, so 8 bytes from offset 16 split into bytes 16 to 19 and bytes 0
  // to 3. The second region is therefore heard first: -3 and -4 replace 100 and 200, while -1 and
  // -2 replace 900 and 1000.
  ASSERT_EQ(b->lock(16, 8, &r1, &n1, &r2, &n2), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  const int16_t first[2] = {-1, -2};
  const int16_t second[2] = {-3, -4};
  std::memcpy(r1, first, 4);
  std::memcpy(r2, second, 4);
  // A second lock waits for the unlock.
  void* r3 = nullptr;
  uint32_t n3 = 0;
  EXPECT_NE(b->lock(0, 4, &r3, &n3, nullptr, nullptr), DS_OK);
  ASSERT_EQ(b->unlock(r1, n1, r2, n2), DS_OK);
  headless_audio::capture_begin();
  b->play(false);
  headless_clock::advance(1);
  const std::vector<int16_t> heard = headless_audio::capture_take();
  ASSERT_GE(heard.size(), 10u);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 10),
            (std::vector<int16_t>{-3, -4, 300, 400, 500, 600, 700, 800, -1, -2}));
}

TEST_F(SoundBuffers, VolumeIsGainInHundredthsOfADecibel) {
  SOUND_BUFFER* b = buffer_of(std::vector<int16_t>(100, 10000));
  struct CASE {
    int32_t volume;
    int16_t heard;
  };
  // Gain is 10^(volume / 2000): -2000 gives 0.1, so 10000 becomes 1000; -600 gives 0.5012, so
  // 5012; -10000 leaves 0.1 of a step, which is heard as 0.
  for (const CASE& c : {CASE{0, 10000}, CASE{-2000, 1000}, CASE{-600, 5012}, CASE{-10000, 0}}) {
    ASSERT_EQ(b->set_volume(c.volume), DS_OK);
    // Each pass plays 44 frames, so without the rewind four passes would run past the 100 samples.
    b->set_current_position(0);
    headless_audio::capture_begin();
    b->play(false);
    headless_clock::advance(2);
    EXPECT_EQ(headless_audio::capture_take().at(10), c.heard) << c.volume;
  }
  EXPECT_EQ(b->set_volume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->set_volume(-10001), DSERR_INVALIDPARAM);
}

TEST_F(SoundBuffers, DuplicateSharesTheDataWithItsOwnCursorAndCopiedSettings) {
  SOUND_BUFFER* original = buffer_of(counting(200));
  original->set_volume(-2000);
  original->set_pan(-300);
  original->set_frequency(11025);
  SOUND_BUFFER* copy = nullptr;
  ASSERT_EQ(device->duplicate_buffer(original, &copy), DS_OK);
  made.push_back(copy);
  int32_t volume = 0, pan = 0;
  uint32_t frequency = 0;
  copy->get_volume(&volume);
  copy->get_pan(&pan);
  copy->get_frequency(&frequency);
  EXPECT_EQ(volume, -2000);
  EXPECT_EQ(pan, -300);
  EXPECT_EQ(frequency, 11025u);

  // Data written through the original is heard through the copy.
  void* r1 = nullptr;
  uint32_t n1 = 0;
  ASSERT_EQ(original->lock(0, 2, &r1, &n1, nullptr, nullptr), DS_OK);
  const int16_t first = 5000;
  std::memcpy(r1, &first, 2);
  original->unlock(r1, n1, nullptr, 0);
  copy->set_volume(0);
  // A frequency of 0 puts the copy back to the rate of its format. At the copied 11,025 Hz the
  // cursor below would be at 22 bytes instead of 44. The pan of -300 stays set and does not change
  // the mono output.
  copy->set_frequency(0);
  headless_audio::capture_begin();
  copy->play(false);
  headless_clock::advance(1);
  EXPECT_EQ(headless_audio::capture_take().at(0), 5000);
  // Both start at values other than those expected, so a call that wrote nothing would fail the
  // test.
  uint32_t original_cursor = 1, copy_cursor = 0;
  original->get_current_position(&original_cursor, nullptr);
  copy->get_current_position(&copy_cursor, nullptr);
  EXPECT_EQ(original_cursor, 0u);
  EXPECT_EQ(copy_cursor, 44u);
}

// The buffers hold 100 to 400 and 1 to 4, so the sum shows which of them is sounding: 404 is the
// last frame with both, and frame 4 is the loop's first sample alone. Frame 21 is the loop's
// sample 21 % 4 = 1, which is 200.
TEST_F(SoundBuffers, LoopingBufferWrapsAndOneShotStopsAtItsEnd) {
  SOUND_BUFFER* looped = buffer_of(counting(4));
  SOUND_BUFFER* once = buffer_of(counting(4, 1));
  headless_audio::capture_begin();
  looped->play(true);
  once->play(false);
  headless_clock::advance(1);  // 22 frames
  const std::vector<int16_t> heard = headless_audio::capture_take();
  ASSERT_EQ(heard.size(), 22u);
  EXPECT_EQ(heard[0], 101);
  EXPECT_EQ(heard[3], 404);
  EXPECT_EQ(heard[4], 100);
  EXPECT_EQ(heard[21], 200);
  uint32_t status = 0;
  looped->get_status(&status);
  EXPECT_EQ(status, SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
  once->get_status(&status);
  EXPECT_EQ(status, 0u);
}

TEST_F(SoundBuffers, CursorsFollowTheClockWithoutCapture) {
  SOUND_BUFFER* b = buffer_of(std::vector<int16_t>(22050, 0), 44100);
  b->play(true);
  headless_clock::advance(100);
  uint32_t cursor = 0;
  b->get_current_position(&cursor, nullptr);
  EXPECT_EQ(cursor, 8820u);  // 4,410 frames at twice the output rate
  headless_clock::advance(200);
  b->get_current_position(&cursor, nullptr);
  // After 300 ms the cursor is at frame 13,230, byte 26,460, still short of the 44,100-byte end.
  EXPECT_EQ(cursor, (13230u * 2) % 44100u);
}

// Eight-bit samples are unsigned around 128 and scaled by 256, so 192 becomes 16384 and 64 becomes
// -16384. A stereo pair is averaged: 1000 and 3000 give 2000. The two buffers are then added frame
// by frame.
TEST_F(SoundBuffers, EightBitAndStereoSourcesMixToSixteenBitMono) {
  SOUND_BUFFER* eight = nullptr;
  ASSERT_EQ(device->create_buffer(sound_format_pcm(1, MIXER_RATE, 8), 4, &eight), DS_OK);
  made.push_back(eight);
  SOUND_BUFFER* stereo = nullptr;
  ASSERT_EQ(device->create_buffer(sound_format_pcm(2, MIXER_RATE, 16), 16, &stereo), DS_OK);
  made.push_back(stereo);
  void* r1 = nullptr;
  uint32_t n1 = 0;
  eight->lock(0, 4, &r1, &n1, nullptr, nullptr);
  const uint8_t bytes[4] = {128, 192, 64, 128};
  std::memcpy(r1, bytes, 4);
  eight->unlock(r1, n1, nullptr, 0);
  stereo->lock(0, 16, &r1, &n1, nullptr, nullptr);
  const int16_t pairs[8] = {1000, 3000, -1000, -3000, 0, 0, 0, 0};
  std::memcpy(r1, pairs, 16);
  stereo->unlock(r1, n1, nullptr, 0);
  headless_audio::capture_begin();
  eight->play(false);
  stereo->play(false);
  headless_clock::advance(1);
  const std::vector<int16_t> heard = headless_audio::capture_take();
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 4), (std::vector<int16_t>{2000, 16384 - 2000, -16384, 0}));
}

TEST_F(SoundBuffers, UnplayableFormatsAndSizesAreRefused) {
  SOUND_BUFFER* b = nullptr;
  SOUND_FORMAT adpcm = sound_format_pcm(1, MIXER_RATE, 16);
  adpcm.format_tag = 2;
  EXPECT_EQ(device->create_buffer(adpcm, 100, &b), DSERR_BADFORMAT);
  EXPECT_EQ(device->create_buffer(sound_format_pcm(3, MIXER_RATE, 16), 100, &b), DSERR_BADFORMAT);
  EXPECT_EQ(device->create_buffer(sound_format_pcm(1, 50, 16), 100, &b), DSERR_BADFORMAT);
  // Two bytes are too few even though the format is playable; the 8-bit test above gets a buffer
  // of 4.
  EXPECT_EQ(device->create_buffer(sound_format_pcm(1, MIXER_RATE, 16), 2, &b), DSERR_INVALIDPARAM);
  EXPECT_EQ(b, nullptr);
}

// Uses no fixture, because the fixture's SetUp requires the device to open.
TEST(SoundDevice, MissingDeviceIsReported) {
  select_backend(BACKEND_KIND::headless);
  headless_audio::set_no_sound_device(true);
  SOUND_DEVICE* device = nullptr;
  EXPECT_EQ(sound_device_create(&device), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  headless_audio::set_no_sound_device(false);
}

// set_ms moves the clock without mixing the time between, while advance mixes its own span only.
// Both captures therefore hold 10 ms, 220.5 frames cut to 220, whether the jump went two hours
// forwards or back to 5 ms.
TEST_F(SoundBuffers, ClockJumpIsNotHeardAsTimePassing) {
  SOUND_BUFFER* b = buffer_of(std::vector<int16_t>(100, 1000));
  b->play(true);
  headless_clock::set_ms(7200000);
  headless_audio::capture_begin();
  headless_clock::advance(10);
  EXPECT_EQ(headless_audio::capture_take().size(), 220u);
  headless_clock::set_ms(5);  // and backwards
  headless_audio::capture_begin();
  headless_clock::advance(10);
  EXPECT_EQ(headless_audio::capture_take().size(), 220u);
}
