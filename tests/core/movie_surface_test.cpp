/*
 * Plays the sample movies onto 16-bit back buffers and reads the pixels back to tell which movie
 * and which frame was drawn. Each frame of the pattern carries its own number and a band colour
 * for its movie, so seen_on() can check the order of frames as well as the picture. A test wraps a
 * target in a SURFACE_REF, builds the movie on it, calls play() and then update() once per frame.
 * Tests that make a target release it themselves.
 */
#include "core/movie_surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "sample_data/movie_pattern.h"

using namespace platform;

namespace {

constexpr int32_t COLOUR_TOLERANCE = 16;  // lossy video, then a 16-bit target

std::string tree_movie(const char* name) { return std::string(TRYZONE_DATA_DIR) + "/front_end/movies/" + name; }

// Converts through the surface's own format, so the check doesn't depend on how the target packs
// its bits; the alpha byte is dropped.
MOVIE_RGB rgb_at(const SURFACE* s, int32_t x, int32_t y) {
  const uint32_t argb = pixel_to_argb(s->desc.format, surface_read_pixel(s, x, y));
  return MOVIE_RGB{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}

MOVIE_FRAME_SEEN seen_on(const SURFACE* s) {
  return movie_read_frame([&](int32_t x, int32_t y) { return rgb_at(s, x, y); }, s->desc.width, s->desc.height);
}

// The caller owns the returned surface and hands it back with surface_release().
SURFACE* back_buffer(int32_t width, int32_t height) {
  SURFACE_DESC desc{width, height, pixel_format_565(), SURFACE_BACK_BUFFER};
  return surface_create(desc);
}

class MovieSurface : public testing::Test {
 protected:
  // The message box list outlives a test, and one test counts its entries, so it is emptied here.
  // The clock is put at a fixed time with no step per present, which keeps playback independent of
  // real time.
  void SetUp() override {
    if (!movie_decoding_available()) GTEST_SKIP() << "built without movie support";
    select_backend(BACKEND_KIND::headless);
    headless_clock::set_present_step(0);
    headless_clock::set_ms(1000);
    headless_system::clear_message_boxes();
    // A missing movie would end the test program, not fail the test.
    ASSERT_TRUE(std::filesystem::exists(tree_movie("xolo.mpg")) && std::filesystem::exists(tree_movie("intro.mpg")))
        << "the sample tree (target sample_tree) holds the movies";
  }
};

}  // namespace

// The same movie is shown on a target of another size and on one of its own size, which covers
// both the scaled and the unscaled copy.
TEST_F(MovieSurface, MovieIsStretchedOverALargerTargetAndCopiedUnscaledOntoItsOwnSize) {
  struct CASE {
    int32_t width, height;
  };
  for (const CASE& c : {CASE{640, 480}, CASE{MOVIE_WIDTH, MOVIE_HEIGHT}}) {
    SCOPED_TRACE(c.width);
    SURFACE* target = back_buffer(c.width, c.height);
    SURFACE_REF ref(target);
    MOVIE_SURFACE movie(tree_movie("intro.mpg").c_str(), ref);
    ASSERT_EQ(movie.ready, 1);
    EXPECT_EQ(movie.movie_width, MOVIE_WIDTH);
    ASSERT_TRUE(movie.play(0));
    int32_t frames = 0;
    // Each update() must deliver exactly the next frame, with none skipped or repeated, until it
    // returns false after the last. The limit of 1000 keeps a movie that never ends from hanging
    // the test.
    while (movie.update()) {
      const MOVIE_FRAME_SEEN seen = seen_on(target);
      EXPECT_EQ(seen.number, frames);
      EXPECT_TRUE(movie_colour_near(seen.band, movie_band_colour(SAMPLE_MOVIE::intro), COLOUR_TOLERANCE));
      ++frames;
      ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, MOVIE_FRAME_COUNT);
    EXPECT_FALSE(movie.is_playing());
    // The movie covers the whole target: its far corner shows the last frame's low bit column.
    EXPECT_TRUE(movie_colour_near(rgb_at(target, c.width - 1, c.height - 1), movie_pattern_pixel(SAMPLE_MOVIE::intro,
                                  MOVIE_FRAME_COUNT - 1, MOVIE_WIDTH - 1, MOVIE_HEIGHT - 1), COLOUR_TOLERANCE));
    movie.destroy(0);
    surface_release(target);
  }
}

TEST_F(MovieSurface, TargetRectanglePlacesTheMovieAndTheRestOfTheTargetIsLeftAlone) {
  SURFACE* target = back_buffer(MOVIE_WIDTH, MOVIE_HEIGHT);
  SURFACE_REF ref(target);
  const RECT_I half{0, 0, MOVIE_WIDTH / 2, MOVIE_HEIGHT / 2};
  MOVIE_SURFACE* movie = new MOVIE_SURFACE(tree_movie("xolo.mpg").c_str(), ref, &half);
  ASSERT_TRUE(movie->play(0));
  ASSERT_TRUE(movie->update());
  EXPECT_TRUE(movie_colour_near(rgb_at(target, 10, 10), movie_band_colour(SAMPLE_MOVIE::xolo), COLOUR_TOLERANCE));
  // The pixel lies 5 columns right of the half-size rectangle and must keep the zero it had before
  // the frame was drawn.
  EXPECT_EQ(surface_read_pixel(target, MOVIE_WIDTH / 2 + 5, 10), 0u);

  // Placing it at a point: the part that falls off the target is clipped away.
  EXPECT_FALSE(movie->set_target_rect(100, 100));  // the frames themselves stay at the sample's corner
  // Wipes the frame drawn at the old place; otherwise the check at 99,99 would read the earlier
  // picture. After the move, target pixel 110,110 is the movie's pixel 10,10.
  surface_fill(target, nullptr, 0);
  ASSERT_TRUE(movie->update());
  EXPECT_EQ(surface_read_pixel(target, 99, 99), 0u);
  EXPECT_TRUE(movie_colour_near(rgb_at(target, 110, 110), movie_band_colour(SAMPLE_MOVIE::xolo), COLOUR_TOLERANCE));
  EXPECT_TRUE(movie->set_target_rect(0, 0));
  movie->destroy(1);
  surface_release(target);
}

// The run covers two full passes and three frames of a third, so the restart is tested twice. At i
// equal to MOVIE_FRAME_COUNT the frame number must be 0 again, with no false return from update()
// between the passes.
TEST_F(MovieSurface, LoopingMovieStartsAgainAtItsEnd) {
  SURFACE* target = back_buffer(MOVIE_WIDTH, MOVIE_HEIGHT);
  SURFACE_REF ref(target);
  MOVIE_SURFACE movie(tree_movie("xolo.mpg").c_str(), ref);
  ASSERT_TRUE(movie.play(1));
  for (int32_t i = 0; i < MOVIE_FRAME_COUNT * 2 + 3; ++i) {
    ASSERT_TRUE(movie.update()) << i;
    EXPECT_EQ(seen_on(target).number, i % MOVIE_FRAME_COUNT);
  }
  EXPECT_TRUE(movie.is_playing());
  EXPECT_TRUE(movie.stop());
  surface_release(target);
}

// A lost target makes every copy fail, yet update() goes on returning true. Five failures may add
// a single box, and the second movie must add one of its own, so the total equals movie_number.
// The surface is restored before the next movie is built on it.
TEST_F(MovieSurface, FailedCopyShowsItsBoxOncePerMovie) {
  SURFACE* target = back_buffer(MOVIE_WIDTH, MOVIE_HEIGHT);
  SURFACE_REF ref(target);
  for (int movie_number = 1; movie_number <= 2; ++movie_number) {
    MOVIE_SURFACE movie(tree_movie("xolo.mpg").c_str(), ref);
    ASSERT_TRUE(movie.play(0));
    surface_mark_lost(target);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(movie.update());
    ASSERT_EQ(headless_system::message_boxes().size(), static_cast<size_t>(movie_number));
    EXPECT_EQ(headless_system::message_boxes().back().title, "Error");
    EXPECT_EQ(headless_system::message_boxes().back().icon, MB_ICON_INFO);
    surface_restore(target);
  }
  surface_release(target);
}

// Playing without a target is accepted, but the first update() already reports that there is
// nothing to show.
TEST_F(MovieSurface, WithoutATargetTheMovieIsNotReadyAndShowsNothing) {
  SURFACE_REF ref(nullptr);
  MOVIE_SURFACE movie(tree_movie("xolo.mpg").c_str(), ref);
  EXPECT_EQ(movie.ready, 0);
  EXPECT_TRUE(movie.play(0));
  EXPECT_FALSE(movie.update());
}

// A plain TEST, so the fixture's skip and its check for the sample movies don't apply; it picks
// the headless backend itself. The exit happens in the child process, so the target is still there
// to release.
TEST(MovieSurfaceDeath, MissingMovieFileIsFatalWithItsCode) {
  select_backend(BACKEND_KIND::headless);
  SURFACE* target = back_buffer(MOVIE_WIDTH, MOVIE_HEIGHT);
  SURFACE_REF ref(target);
  EXPECT_EXIT(MOVIE_SURFACE("front_end\\movies\\no_such_movie.mpg", ref), testing::ExitedWithCode(1),
              "Movie file not found - code = 80070002");
  surface_release(target);
}
