/*
 * Plays sample movies through a MOVIE_STREAM on the headless backend and compares the picture, the
 * captured sound and the clock with the constants in movie_pattern.h. Time is simulated:
 * update_sample moves the headless clock on to the frame it delivers, so playback does not wait
 * and times can be compared exactly. The fixture owns one stream and one surface, which open()
 * fills and TearDown() releases. The calls go in order: create, add streams, open the file, make
 * the sample, run, update. Tests that need decoding skip themselves in a build without it, and the
 * last test runs only there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/sample_data/movie_pattern.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "platform/movie_stream.h"
#include "platform/sound_buffers.h"

using namespace platform;

namespace {

// Lossy video and the conversions either side of it keep flat colours this close.
constexpr int32_t COLOUR_TOLERANCE = 12;
// Not zero, so that a frame time counted from the clock's zero instead of from set_running would
// be off by 5000 ms.
constexpr uint32_t START_MS = 5000;

std::string tree_movie(const char* name) { return std::string(TRYZONE_DATA_DIR) + "/front_end/movies/" + name; }

// Goes through ARGB so that the tests compare 8-bit channels whatever the surface's format; each
// cast keeps the low byte, so 0xFF102040 gives 0x10, 0x20, 0x40.
MOVIE_RGB rgb_at(const SURFACE* s, int32_t x, int32_t y) {
  const uint32_t argb = pixel_to_argb(s->desc.format, surface_read_pixel(s, x, y));
  return MOVIE_RGB{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}

class MovieStream : public testing::Test {
 protected:
  void SetUp() override {
    select_backend(BACKEND_KIND::headless);
    headless_clock::set_present_step(0);
    headless_clock::set_ms(START_MS);
    headless_audio::set_no_sound_device(false);
  }
  void TearDown() override {
    // Both pointers are still null after a skipped test. The stream goes first, as its sample
    // draws into the surface.
    if (stream != nullptr) stream->release();
    if (surface != nullptr) surface_release(surface);
  }
  // Opens a movie of the tree with a sample on a surface of the movie's size.
  void open(const char* name) {
    ASSERT_EQ(movie_stream_create(&stream), RESULT_OK);
    ASSERT_EQ(stream->add_video_stream(), RESULT_OK);
    ASSERT_EQ(stream->add_audio_stream(), RESULT_OK);
    ASSERT_EQ(stream->open_file(tree_movie(name).c_str()), RESULT_OK);
    SURFACE_DESC desc;
    // Can only be asked after open_file, as size and format come from the movie; a surface made to
    // match lets create_sample take a null rectangle.
    ASSERT_EQ(stream->get_video_format(&desc.width, &desc.height, &desc.format), RESULT_OK);
    desc.caps = SURFACE_OFFSCREEN | SURFACE_SYSTEM_MEMORY;
    surface = surface_create(desc);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(stream->create_sample(surface, nullptr), RESULT_OK);
  }
  MOVIE_STREAM* stream = nullptr;
  SURFACE* surface = nullptr;
};

}  // namespace

TEST_F(MovieStream, EveryFrameShowsItsPatternAtItsOwnTime) {
  if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  struct CASE {
    const char* name;
    SAMPLE_MOVIE movie;
  };
  for (const CASE& c : {CASE{"xolo.mpg", SAMPLE_MOVIE::xolo}, CASE{"intro.mpg", SAMPLE_MOVIE::intro}}) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once per test, not per case, so the previous movie's objects are
    // released here. The pointers are cleared as well, or the final TearDown() would release them
    // again if open() stopped early.
    TearDown();
    stream = nullptr;
    surface = nullptr;
    // Playing the previous movie has moved the clock on, and the times below are measured from
    // START_MS.
    headless_clock::set_ms(START_MS);
    open(c.name);
    ASSERT_EQ(surface->desc.width, MOVIE_WIDTH);
    ASSERT_EQ(surface->desc.height, MOVIE_HEIGHT);
    ASSERT_EQ(stream->set_running(true), RESULT_OK);
    int32_t frames = 0;
    RESULT r = RESULT_OK;
    // Frame n is due n * 1000 / MOVIE_FRAME_RATE ms after the start: at 40 ms a frame, frame 0
    // leaves the clock alone and frame 3 brings it to 5120.
    while ((r = stream->update_sample()) == RESULT_OK) {
      // Headless, the clock is moved on to each frame's time.
      EXPECT_EQ(Clock::now_ms() - START_MS, static_cast<uint32_t>(frames * 1000 / MOVIE_FRAME_RATE));
      // The number is read back from the picture itself, so a skipped, repeated or late frame
      // shows even when the count of updates is right.
      const MOVIE_FRAME_SEEN seen =
          movie_read_frame([&](int32_t x, int32_t y) { return rgb_at(surface, x, y); }, MOVIE_WIDTH, MOVIE_HEIGHT);
      EXPECT_EQ(seen.number, frames);
      EXPECT_TRUE(movie_colour_near(seen.band, movie_band_colour(c.movie), COLOUR_TOLERANCE))
          << int(seen.band.red) << "," << int(seen.band.green) << "," << int(seen.band.blue);
      ++frames;
      // Ends the test if the stream never reports its end.
      ASSERT_LT(frames, 1000);
    }
    // An error would also leave the loop, so the result that ended it is checked.
    EXPECT_EQ(r, RESULT_MOVIE_END_OF_STREAM);
    EXPECT_EQ(frames, MOVIE_FRAME_COUNT);
    // Only the stream's own end is reported once more; nothing else is decoded.
    EXPECT_EQ(stream->update_sample(), RESULT_MOVIE_END_OF_STREAM);
  }
}

TEST_F(MovieStream, SoundTrackPlaysThroughTheMixerWithTheFrames) {
  if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  open("intro.mpg");
  EXPECT_TRUE(stream->has_audio_track());
  // Begun before the stream runs, so that the start of the track is captured too.
  headless_audio::capture_begin();
  ASSERT_EQ(stream->set_running(true), RESULT_OK);
  while (stream->update_sample() == RESULT_OK) {
  }
  // The last frame is shown before its own time is over; the extra 200 ms let the rest of the
  // track come out.
  headless_clock::advance(200);
  const std::vector<int16_t> captured = headless_audio::capture_take();
  // 19845 samples, nine tenths of a second at 22050 a second; this also covers the indexes up to
  // 13229 read below.
  ASSERT_GT(captured.size(), 22050u * 9 / 10);
  // The middle of the second: past the codec's lead-in, before the track's end.
  const size_t begin = 2205, end = 2205 + 11025;
  double power = 0;
  int crossings = 0;
  for (size_t i = begin; i < end; ++i) {
    power += static_cast<double>(captured[i]) * captured[i];
    // A sine rises through zero once a cycle. The window is half a second, so the frequency is
    // twice the count, and one crossing more or less moves it by 2 Hz, inside the tolerance of 6.
    if (captured[i - 1] < 0 && captured[i] >= 0) ++crossings;
  }
  const double rms = std::sqrt(power / static_cast<double>(end - begin));
  // A sine's RMS is its peak over the square root of two: a peak of 0.3 of full scale gives about
  // 6951, and the 20 percent allowed is about 1390.
  const double tone_rms = 0.3 * 32767 / std::sqrt(2.0);
  EXPECT_NEAR(rms, tone_rms, tone_rms * 0.2);
  EXPECT_NEAR(crossings * 22050.0 / static_cast<double>(end - begin), MOVIE_TONE_HZ, 6.0);
}

TEST_F(MovieStream, MovieWithoutSoundTrackIsSilent) {
  if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  open("xolo.mpg");
  // open() asks for an audio stream for this movie too, so the answer must come from the file and
  // not from the request.
  EXPECT_FALSE(stream->has_audio_track());
  headless_audio::capture_begin();
  ASSERT_EQ(stream->set_running(true), RESULT_OK);
  while (stream->update_sample() == RESULT_OK) {
  }
  for (int16_t v : headless_audio::capture_take()) ASSERT_EQ(v, 0);
}

TEST_F(MovieStream, StoppedStreamHoldsItsTimeAndSeekingShowsTheFrameAtThatTime) {
  if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  open("xolo.mpg");
  // The sample is ready but the stream has not been started, which has a result of its own.
  EXPECT_EQ(stream->update_sample(), RESULT_MOVIE_NOT_RUNNING);
  ASSERT_EQ(stream->set_running(true), RESULT_OK);
  // Shows frames 0 to 4, so the stream stops at 160 ms of its own time.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(stream->update_sample(), RESULT_OK);
  ASSERT_EQ(stream->set_running(false), RESULT_OK);
  // Time that passes while stopped does not count: the next frame is 40 ms after the restart.
  headless_clock::advance(3000);
  ASSERT_EQ(stream->set_running(true), RESULT_OK);
  const uint32_t restart = Clock::now_ms();
  ASSERT_EQ(stream->update_sample(), RESULT_OK);
  // Frame 5 is due at 200 ms of stream time, 40 ms after the 160 where it was held; had the pause
  // counted, the frame would already be overdue.
  EXPECT_EQ(Clock::now_ms() - restart, 1000u / MOVIE_FRAME_RATE);
  const auto number = [&] {
    return movie_read_frame([&](int32_t x, int32_t y) { return rgb_at(surface, x, y); }, MOVIE_WIDTH, MOVIE_HEIGHT).number;
  };
  EXPECT_EQ(number(), 5);

  // Half a second falls within frame 12, which lasts from 480 to 520 ms, and MOVIE_FRAME_RATE / 2
  // rounds down to the same 12.
  ASSERT_EQ(stream->seek(MOVIE_TIME_UNITS_PER_SECOND / 2), RESULT_OK);
  ASSERT_EQ(stream->update_sample(), RESULT_OK);
  EXPECT_EQ(number(), MOVIE_FRAME_RATE / 2);
  // Plays to the end, so the seek to 0 has to revive a stream that has already reported its end,
  // without another set_running.
  while (stream->update_sample() == RESULT_OK) {
  }
  ASSERT_EQ(stream->seek(0), RESULT_OK);
  ASSERT_EQ(stream->update_sample(), RESULT_OK);
  EXPECT_EQ(number(), 0);
}

TEST_F(MovieStream, SampleRectangleMustHoldTheFrameInsideTheSurface) {
  if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  open("xolo.mpg");
  EXPECT_EQ(stream->set_sample_rect(RECT_I{0, 0, MOVIE_WIDTH, MOVIE_HEIGHT}), RESULT_OK);
  // Moved by 10 the rectangle has the right size but passes the surface's right edge; at half
  // width it lies inside but is too narrow for the frame.
  EXPECT_NE(stream->set_sample_rect(RECT_I{10, 0, MOVIE_WIDTH + 10, MOVIE_HEIGHT}), RESULT_OK);
  EXPECT_NE(stream->set_sample_rect(RECT_I{0, 0, MOVIE_WIDTH / 2, MOVIE_HEIGHT}), RESULT_OK);

  // On a larger surface the frame lands where the rectangle puts it.
  SURFACE_DESC desc{MOVIE_WIDTH * 2, MOVIE_HEIGHT * 2, pixel_format_x888(), SURFACE_OFFSCREEN};
  // The fixture only releases its own stream and surface, so this pair is released at the end of
  // the test.
  SURFACE* big = surface_create(desc);
  MOVIE_STREAM* second = nullptr;
  ASSERT_EQ(movie_stream_create(&second), RESULT_OK);
  ASSERT_EQ(second->add_video_stream(), RESULT_OK);
  ASSERT_EQ(second->open_file(tree_movie("xolo.mpg").c_str()), RESULT_OK);
  const RECT_I placed{100, 50, 100 + MOVIE_WIDTH, 50 + MOVIE_HEIGHT};
  ASSERT_EQ(second->create_sample(big, &placed), RESULT_OK);
  ASSERT_EQ(second->set_running(true), RESULT_OK);
  ASSERT_EQ(second->update_sample(), RESULT_OK);
  EXPECT_TRUE(movie_colour_near(rgb_at(big, 100 + MOVIE_WIDTH / 2, 50 + 10), movie_band_colour(SAMPLE_MOVIE::xolo),
                                COLOUR_TOLERANCE));
  // The pixel diagonally outside the placed corner must keep the 0 of the new surface.
  EXPECT_EQ(surface_read_pixel(big, 99, 49), 0u);
  second->release();
  surface_release(big);
}

TEST_F(MovieStream, FilesThatCannotBePlayedAreRefusedOnOpen) {
  const std::filesystem::path not_a_movie = std::filesystem::current_path() / "not_a_movie.mpg";
  // The unnamed ofstream closes at the end of this statement, so the text is on disk before a
  // stream opens it.
  std::ofstream(not_a_movie) << "this is text, not a program stream\n";
  struct CASE {
    std::string path;
    RESULT expected;
  };
  // Without decoding the contents are not judged: the text file opens and only a missing one is
  // refused.
  const RESULT bad_file = movie_decoding_available() ? RESULT_MOVIE_BAD_FORMAT : RESULT_OK;
  for (const CASE& c : {CASE{"front_end\\movies\\missing.mpg", RESULT_MOVIE_FILE_NOT_FOUND},
                        CASE{not_a_movie.string(), bad_file}}) {
    SCOPED_TRACE(c.path);
    MOVIE_STREAM* s = nullptr;
    ASSERT_EQ(movie_stream_create(&s), RESULT_OK);
    ASSERT_EQ(s->add_video_stream(), RESULT_OK);
    EXPECT_EQ(s->open_file(c.path.c_str()), c.expected);
    s->release();
  }
}

TEST_F(MovieStream, WithoutDecodingAnExistingFileOpensButNeverHasASample) {
  if (movie_decoding_available()) GTEST_SKIP() << "built with movie support";
  // open() cannot be used here, because it asserts that the video format and the sample are
  // available.
  ASSERT_EQ(movie_stream_create(&stream), RESULT_OK);
  ASSERT_EQ(stream->add_video_stream(), RESULT_OK);
  ASSERT_EQ(stream->open_file(tree_movie("xolo.mpg").c_str()), RESULT_OK);
  EXPECT_NE(stream->get_video_format(nullptr, nullptr, nullptr), RESULT_OK);
  SURFACE_DESC desc{MOVIE_WIDTH, MOVIE_HEIGHT, pixel_format_x888(), SURFACE_OFFSCREEN};
  surface = surface_create(desc);
  EXPECT_NE(stream->create_sample(surface, nullptr), RESULT_OK);
  // Starting still succeeds, so it is update_sample that tells a caller there is nothing to show.
  EXPECT_EQ(stream->set_running(true), RESULT_OK);
  EXPECT_NE(stream->update_sample(), RESULT_OK);
}
