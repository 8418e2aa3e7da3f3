// The pictures of the sample movies. Every frame tells which movie it belongs to and its own number:
// the top band is the movie's colour, the bottom band five columns that spell the frame number in
// binary (white a set bit, the highest bit on the left). Bands and columns lie on 16-pixel block
// edges, so the encoder keeps them flat and a test reading the middle of each finds them again.
#pragma once
#include <cstdint>

constexpr int32_t MOVIE_WIDTH = 320;
constexpr int32_t MOVIE_HEIGHT = 240;
constexpr int32_t MOVIE_FRAME_RATE = 25;
constexpr int32_t MOVIE_FRAME_COUNT = 25;  // one second
constexpr int32_t MOVIE_BAND_SPLIT = 128;  // first row of the number band
constexpr int32_t MOVIE_NUMBER_BITS = 5;
constexpr int32_t MOVIE_COLUMN_WIDTH = MOVIE_WIDTH / MOVIE_NUMBER_BITS;
constexpr int32_t MOVIE_TONE_HZ = 441;  // the intro's sound track

enum class SAMPLE_MOVIE : int32_t { xolo = 0, intro = 1 };

struct MOVIE_RGB {
  uint8_t red = 0, green = 0, blue = 0;
};

inline MOVIE_RGB movie_band_colour(SAMPLE_MOVIE movie) {
  return movie == SAMPLE_MOVIE::xolo ? MOVIE_RGB{40, 90, 200} : MOVIE_RGB{220, 120, 30};
}

inline MOVIE_RGB movie_pattern_pixel(SAMPLE_MOVIE movie, int32_t frame, int32_t x, int32_t y) {
  if (y < MOVIE_BAND_SPLIT) return movie_band_colour(movie);
  const int32_t bit = MOVIE_NUMBER_BITS - 1 - x / MOVIE_COLUMN_WIDTH;
  return ((frame >> bit) & 1) != 0 ? MOVIE_RGB{255, 255, 255} : MOVIE_RGB{0, 0, 0};
}

// What a reader finds in a picture showing a frame: the colour in the middle of the band and the
// number the columns spell (-1 when a column is neither near white nor near black).
struct MOVIE_FRAME_SEEN {
  MOVIE_RGB band;
  int32_t number = -1;
};

// read(x, y) gives the picture's colour at a point; the picture may be the movie stretched to
// width by height.
template <typename READ_RGB>
MOVIE_FRAME_SEEN movie_read_frame(READ_RGB read, int32_t width, int32_t height) {
  const auto at = [&](int32_t x, int32_t y) { return read(x * width / MOVIE_WIDTH, y * height / MOVIE_HEIGHT); };
  MOVIE_FRAME_SEEN seen;
  seen.band = at(MOVIE_WIDTH / 2, MOVIE_BAND_SPLIT / 2);
  int32_t number = 0;
  for (int32_t column = 0; column < MOVIE_NUMBER_BITS; ++column) {
    const MOVIE_RGB c = at(column * MOVIE_COLUMN_WIDTH + MOVIE_COLUMN_WIDTH / 2, (MOVIE_BAND_SPLIT + MOVIE_HEIGHT) / 2);
    const int32_t level = (c.red + c.green + c.blue) / 3;
    if (level > 200) {
      number = number * 2 + 1;
    } else if (level < 55) {
      number = number * 2;
    } else {
      return seen;
    }
  }
  seen.number = number;
  return seen;
}

// True when every channel is within the tolerance.
inline bool movie_colour_near(MOVIE_RGB a, MOVIE_RGB b, int32_t tolerance) {
  const auto near = [tolerance](int32_t x, int32_t y) { return x - y <= tolerance && y - x <= tolerance; };
  return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}
