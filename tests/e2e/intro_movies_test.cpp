// The intro movies in a headless run of the game: every frame shown is captured, and the captures
// are read back for the movie and frame number their pattern spells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/sample_data/movie_pattern.h"
#include "game_run.h"
#include "platform/movie_stream.h"
#include "platform/png_file.h"

namespace fs = std::filesystem;

namespace {

// Lossy video, then the 16-bit back buffer.
constexpr int32_t COLOUR_TOLERANCE = 16;

struct SHOWN_FRAME {
  int32_t movie = -1;  // SAMPLE_MOVIE, or -1 for a picture that is neither movie
  int32_t number = -1;
};

SHOWN_FRAME read_capture(const fs::path& path) {
  SHOWN_FRAME shown;
  platform::RGB_PICTURE picture;
  if (!platform::png_read_rgb(path.c_str(), picture)) return shown;
  const int32_t width = picture.width, height = picture.height;
  const std::vector<uint8_t>& rgb = picture.rgb;
  const MOVIE_FRAME_SEEN seen = movie_read_frame(
      [&](int32_t x, int32_t y) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return MOVIE_RGB{p[0], p[1], p[2]};
      },
      width, height);
  for (SAMPLE_MOVIE movie : {SAMPLE_MOVIE::xolo, SAMPLE_MOVIE::intro}) {
    if (movie_colour_near(seen.band, movie_band_colour(movie), COLOUR_TOLERANCE)) {
      shown.movie = static_cast<int32_t>(movie);
      shown.number = seen.number;
    }
  }
  return shown;
}

// What the run showed, in order.
std::vector<SHOWN_FRAME> read_captures(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<SHOWN_FRAME> frames;
  for (const fs::path& file : files) frames.push_back(read_capture(file));
  return frames;
}

class IntroMovies : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tryzone_movies_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "frames");
    setenv("TRYZONE_CAPTURE_DIR", (folder / "frames").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TRYZONE_CAPTURE_DIR");
    unsetenv("TRYZONE_INPUT_SCRIPT");
    fs::remove_all(folder);
  }
  // The lines, then the way out by the menu.
  void script(const std::string& lines) {
    const fs::path path = folder / "input.txt";
    std::ofstream(path) << lines << LEAVE_BY_THE_MENU;
    setenv("TRYZONE_INPUT_SCRIPT", path.c_str(), 1);
  }
  // After the movies only the front end's pictures: no frame of either movie again.
  static void expect_no_movie_after(const std::vector<SHOWN_FRAME>& frames, size_t at) {
    for (size_t i = at; i < frames.size(); ++i) EXPECT_EQ(frames[i].movie, -1) << "capture " << i + 1;
  }
  // The frames of one movie, checked to run 0, 1, 2, ... without a gap.
  static int32_t count_in_order(const std::vector<SHOWN_FRAME>& frames, size_t* at, SAMPLE_MOVIE movie) {
    int32_t count = 0;
    while (*at < frames.size() && frames[*at].movie == static_cast<int32_t>(movie)) {
      EXPECT_EQ(frames[*at].number, count) << "capture " << *at + 1;
      ++count;
      ++*at;
    }
    return count;
  }
  fs::path folder;
};

}  // namespace

TEST_F(IntroMovies, BothMoviesPlayWholeOntoTheBackBufferInTurn) {
  if (!platform::movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  script("");
  const GAME_RUN run = run_game({"-game_num=1"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<SHOWN_FRAME> frames = read_captures(folder / "frames");
  size_t at = 0;
  EXPECT_EQ(count_in_order(frames, &at, SAMPLE_MOVIE::xolo), MOVIE_FRAME_COUNT);
  EXPECT_EQ(count_in_order(frames, &at, SAMPLE_MOVIE::intro), MOVIE_FRAME_COUNT);
  EXPECT_LT(at, frames.size()) << "the front end shows nothing after the movies";
  expect_no_movie_after(frames, at);
}

TEST_F(IntroMovies, EscapeEndsTheIntroMovieButNotThePublishersMovie) {
  if (!platform::movie_decoding_available()) GTEST_SKIP() << "built without movie support";
  struct CASE {
    const char* name;
    std::string lines;
    int32_t intro_frames;
  };
  // Presents 1 to 25 show the first movie; the key is read after each present.
  const CASE cases[] = {
      {"pressed during the intro", "@30 keyboard down escape\n@32 keyboard up escape\n", 5},
      {"held from the first frame on", "@1 keyboard down escape\n", 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "frames");
    fs::create_directories(folder / "frames");
    script(c.lines);
    const GAME_RUN run = run_game({"-game_num=1"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::vector<SHOWN_FRAME> frames = read_captures(folder / "frames");
    size_t at = 0;
    EXPECT_EQ(count_in_order(frames, &at, SAMPLE_MOVIE::xolo), MOVIE_FRAME_COUNT);
    EXPECT_EQ(count_in_order(frames, &at, SAMPLE_MOVIE::intro), c.intro_frames);
    expect_no_movie_after(frames, at);
  }
}

TEST_F(IntroMovies, MissingIntroMovieEndsTheRunWithItsCode) {
  const GAME_RUN run = run_game_in_changed_tree(
      {"-game_num=1"}, [](const fs::path& tree) { fs::remove(tree / "front_end" / "movies" / "intro.mpg"); });
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("Movie file not found - code = "), std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("startup: load_match_resources"), std::string::npos) << run.error_output;
}
