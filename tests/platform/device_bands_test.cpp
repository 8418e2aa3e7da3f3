// The device's bands and threads, and its guards against triangles it cannot draw: meshes whose
// shared edges must cover each pixel once across bands and thread counts, the same picture for
// every thread count, and degenerate, far-away and non-finite triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "device_test_support.h"
#include "platform/raster_queue.h"

using namespace platform;

namespace {


// Checks that the device's picture does not depend on how its rows are shared among threads, and
// that broken or enormous triangles do no harm to it. Coverage is measured by adding 1 to a pixel
// for each triangle that takes it: count_draws sets up the blend, at supplies vertices of that
// colour and draws_at reads the count back. draw_mesh builds meshes with shared edges, for which
// the right count at each pixel is known. Other tests compare whole buffers between thread counts,
// the thread limit with the environment, and texture sampling at extreme coordinates.
TL_VERTEX at(float x, float y, uint32_t colour = 0xFF010101u) { return TL_VERTEX{x, y, 0.5f, 1.0f, colour, 0, 0, 0}; }

// Every draw adds 1 to each channel of a 32-bit target, so a pixel's blue byte counts its draws.
void count_draws(SCENE_DEVICE& s) {
  // With no depth test, no triangle is dropped for its depth, so the count shows coverage alone.
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  device_set_render_state(s.device, RS_BLEND_ENABLE, 1);
  // ONE and ONE give source plus destination: a pixel already at 1 that is drawn again in
  // 0xFF010101 becomes 2.
  device_set_render_state(s.device, RS_SOURCE_BLEND, BLEND_ONE);
  device_set_render_state(s.device, RS_DEST_BLEND, BLEND_ONE);
}

int32_t draws_at(const SCENE_DEVICE& s, int32_t x, int32_t y) { return static_cast<int32_t>(s.argb_at(x, y) & 0xFF); }

// A grid of cells over [x0, x1] by [y0, y1], inner corners moved at random (some onto pixel
// centres and half pixels), each cell cut on a random diagonal, the triangles drawn in a shuffled
// order and winding.
void draw_mesh(SCENE_DEVICE& s, TEST_RANDOM& r, float x0, float y0, float x1, float y1, int32_t columns, int32_t rows) {
  std::vector<float> gx(static_cast<size_t>((columns + 1) * (rows + 1))), gy(gx.size());
  const float cw = (x1 - x0) / static_cast<float>(columns), ch = (y1 - y0) / static_cast<float>(rows);
  for (int32_t j = 0; j <= rows; ++j) {
    for (int32_t i = 0; i <= columns; ++i) {
      float x = x0 + cw * static_cast<float>(i), y = y0 + ch * static_cast<float>(j);
      // The corners on the outline stay put, so the mesh fills exactly the given rectangle and the
      // callers can work out which pixels it covers.
      if (i > 0 && i < columns && j > 0 && j < rows) {
        x += r.uniform(-0.2f, 0.2f) * cw;  // small enough that every cell stays convex
        y += r.uniform(-0.2f, 0.2f) * ch;
        const uint32_t snap = r.next() % 4;
        // Pixels are sampled at whole coordinates, so rounding puts a corner right on a sample
        // point, where only the fill rule decides which triangle takes the pixel.
        if (snap == 0) {
          x = std::round(x);
          y = std::round(y);
        } else if (snap == 1) {
          x = std::round(x * 2.0f) * 0.5f;
          y = std::round(y * 2.0f) * 0.5f;
        }
      }
      // Row by row with columns + 1 corners in each: with 7 columns, corner (2, 3) is at 3 * 8 + 2
      // = 26.
      gx[static_cast<size_t>(j * (columns + 1) + i)] = x;
      gy[static_cast<size_t>(j * (columns + 1) + i)] = y;
    }
  }
  std::vector<std::array<TL_VERTEX, 3>> triangles;
  // Neighbouring cells read their common corners from the same table, so both sides of an edge
  // have bit-identical coordinates. Computing them afresh for each cell could open gaps by
  // rounding.
  const auto corner = [&](int32_t i, int32_t j) {
    const size_t k = static_cast<size_t>(j * (columns + 1) + i);
    return at(gx[k], gy[k]);
  };
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < columns; ++i) {
      const TL_VERTEX a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      if ((r.next() & 1) != 0) {
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
      } else {
        triangles.push_back({a, b, d});
        triangles.push_back({b, c, d});
      }
    }
  }
  // A Fisher-Yates shuffle: the last unsettled slot swaps with one at or below it, so coverage
  // can't depend on neighbours being drawn in turn.
  for (size_t i = triangles.size(); i > 1; --i) std::swap(triangles[i - 1], triangles[r.next() % i]);
  for (std::array<TL_VERTEX, 3>& t : triangles) {
    // Swapping two corners reverses the winding. A device that dropped one winding would leave
    // holes in the count.
    if ((r.next() & 1) != 0) std::swap(t[1], t[2]);
    device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, t.data(), 3);
  }
}

}  // namespace

TEST(DeviceBands, SharedEdgesCoverEveryPixelOnceAcrossBandsAndThreads) {
  constexpr int32_t W = 40, H = 200;
  // 200 rows at 32 to a thread allow 6 threads, so this compares one thread with the most this
  // height is given.
  for (const int32_t threads : {1, 6}) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << threads << " threads, mesh " << seed);
      SCENE_DEVICE s(W, H, pixel_format_x888(), PIXEL_FORMAT{});
      rasteriser_set_threads(s.device, threads);
      ASSERT_EQ(rasteriser_threads(s.device), threads);
      count_draws(s);
      // Seeded afresh for each device, so both thread counts draw the same meshes.
      TEST_RANDOM r(seed);
      // Hanging over every side of the target, and a second mesh inside it on fractional bounds.
      draw_mesh(s, r, -20.3f, -11.7f, W + 15.6f, H + 9.2f, 7, 23);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) ASSERT_EQ(draws_at(s, x, y), 1) << "pixel " << x << "," << y;
      draw_mesh(s, r, 3.3f, 5.6f, 30.7f, 181.2f, 5, 17);
      for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
          // Samples lie at whole coordinates: from 3.3 to 30.7 the first column is 4 and the last
          // 30, and from 5.6 to 181.2 the rows are 6 to 181. Those pixels hold one draw from each
          // mesh.
          const bool inside = x >= 4 && x <= 30 && y >= 6 && y <= 181;
          ASSERT_EQ(draws_at(s, x, y), inside ? 2 : 1) << "pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(DeviceBands, EveryThreadCountDrawsTheSamePicture) {
  constexpr int32_t W = 64, H = 256;
  std::vector<uint8_t> first_colour, first_depth;
  for (const int32_t threads : {1, 2, 3, 8}) {
    SCENE_DEVICE s(W, H);
    rasteriser_set_threads(s.device, threads);
    SURFACE* checker = s.texture(pixel_format_565(), 8, 8, [](int32_t x, int32_t y) {
      return ((x ^ y) & 1) != 0 ? 0xFFE0C040u : 0x80204080u;
    });
    // The same seed for every thread count gives the same 400 draws, without which the buffers
    // could not be compared.
    TEST_RANDOM r(9);
    for (int32_t draw = 0; draw < 400; ++draw) {
      // Blending on every third draw and a texture on every second gives all four combinations
      // within six draws. Blended triangles overlap, so a band that drew them out of order would
      // show.
      device_set_render_state(s.device, RS_BLEND_ENABLE, draw % 3 == 0);
      device_set_render_state(s.device, RS_SOURCE_BLEND, BLEND_SRC_ALPHA);
      device_set_render_state(s.device, RS_DEST_BLEND, BLEND_INV_SRC_ALPHA);
      device_set_texture(s.device, 0, draw % 2 == 0 ? checker : nullptr);
      TL_VERTEX v[3];
      for (TL_VERTEX& p : v) {
        // A braced list is evaluated from left to right, so the random values go to the same
        // fields on every run.
        p = TL_VERTEX{r.uniform(-20, W + 20), r.uniform(-20, H + 20), r.uniform(0, 1), r.uniform(0.2f, 1.5f),
                      r.next() | 0x40000000u, 0, r.uniform(-1, 2), r.uniform(-1, 2)};
      }
      device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, v, 3);
    }
    // The scene is ended before the pixel vectors are read directly.
    ASSERT_EQ(device_end_scene(s.device), RESULT_OK);
    // The single-threaded run comes first and becomes the picture the others must equal.
    if (first_colour.empty()) {
      first_colour = s.target->pixels;
      first_depth = s.z->pixels;
      continue;
    }
    EXPECT_EQ(s.target->pixels, first_colour) << threads << " threads";
    EXPECT_EQ(s.z->pixels, first_depth) << threads << " threads";
  }
}

TEST(DeviceBands, ThreadCountFollowsTheEnvironmentWithinOnePerThirtyTwoRows) {
  struct CASE {
    const char* setting;
    int32_t height;
    int32_t expected;  // -1: as many as the processor has, within the rows' limit
  };
  // 480 rows allow 480 / 32 = 15 threads, so 64 is cut to 15; 100 rows cut 7 to 3; 20 rows give 0,
  // raised to 1. Zero, a word and an empty setting count as no setting.
  const CASE cases[] = {{"1", 480, 1}, {"7", 480, 7}, {"64", 480, 15}, {"7", 100, 3}, {"4", 20, 1},
                        {"0", 480, -1}, {"many", 480, -1}, {"", 480, -1}};
  const char* before = std::getenv("TRYZONE_RASTER_THREADS");
  // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards the
  // pointer is only compared with null.
  const std::string kept = before != nullptr ? before : "";
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.setting);
    setenv("TRYZONE_RASTER_THREADS", c.setting, 1);
    // hardware_concurrency may return 0 when the count is unknown.
    const int32_t processors = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
    const int32_t expected = c.expected >= 0 ? c.expected : std::min(processors, std::max(1, c.height / 32));
    // An expectation that does not end the test, so the environment is still put back below.
    EXPECT_EQ(raster_thread_count(c.height), expected);
  }
  if (before != nullptr) {
    setenv("TRYZONE_RASTER_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("TRYZONE_RASTER_THREADS");
  }
}

TEST(DeviceGuards, DegenerateFarAndNonFiniteTrianglesDrawNothingOrTheirVisiblePart) {
  constexpr int32_t W = 24, H = 20;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Products of coordinates near 1e30 overflow a float, which ends near 3.4e38.
  const float huge = 1e30f, top = std::numeric_limits<float>::max();
  enum EXPECT { NONE, ALL, SOME };
  struct CASE {
    const char* name;
    TL_VERTEX v[3];
    EXPECT expect;
  };
  // NaN depth must draw nothing even though count_draws has turned the depth test off. In the last
  // case 5e9 is beyond the 2147483647 of a signed 32-bit integer, yet the triangle surrounds the
  // target and must fill it.
  const CASE cases[] = {
      {"one corner twice", {at(2, 2), at(2, 2), at(20, 15)}, NONE},
      {"on one line", {at(1, 1), at(5, 5), at(17, 17)}, NONE},
      {"NaN x", {at(nan, 2), at(20, 2), at(10, 15)}, NONE},
      {"infinite y", {at(2, 2), at(20, inf), at(10, 15)}, NONE},
      {"NaN depth", {TL_VERTEX{2, 2, nan, 1, 0xFFFFFFFFu, 0, 0, 0}, at(20, 2), at(10, 15)}, NONE},
      {"infinite rhw", {TL_VERTEX{2, 2, 0.5f, inf, 0xFFFFFFFFu, 0, 0, 0}, at(20, 2), at(10, 15)}, NONE},
      {"far around the target", {at(-huge, -huge), at(huge, -huge), at(0, huge)}, ALL},
      {"far off the target", {at(huge, huge), at(2 * huge, huge), at(huge, 2 * huge)}, NONE},
      {"one corner at the largest float", {at(2, 2), at(top, 10), at(3, 18)}, SOME},
      {"past the 32-bit range", {at(-5e9f, -5e9f), at(5e9f, -5e9f), at(0, 5e9f)}, ALL},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    SCENE_DEVICE s(W, H, pixel_format_x888(), PIXEL_FORMAT{});
    count_draws(s);
    // A triangle that draws nothing is still a successful call.
    ASSERT_EQ(device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, c.v, 3), RESULT_OK);
    int32_t drawn = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) drawn += draws_at(s, x, y);
    switch (c.expect) {
      case NONE: EXPECT_EQ(drawn, 0); break;
      case ALL: EXPECT_EQ(drawn, W * H); break;
      case SOME: EXPECT_GT(drawn, 0); EXPECT_LT(drawn, W * H); break;
    }
  }
}

TEST(DeviceGuards, TextureCoordinatesFarOutsideOrNotANumberStillSampleATexel) {
  SCENE_DEVICE s(16, 16);
  // The factor runs from 1 to 8, so each colour channel runs from 0x10 to 0x80 and no texel is
  // black. A pixel that is not black therefore shows that a texel was read.
  SURFACE* t = s.texture(pixel_format_565(), 4, 2, [](int32_t x, int32_t y) { return 0xFF101010u * static_cast<uint32_t>(x + 4 * y + 1); });
  device_set_texture(s.device, 0, t);
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 7e8 fits a 32-bit integer by itself, but times the texture width of 4 it is 2.8e9 and no
  // longer does.
  for (const float u : {1e30f, -3e9f, nan, 7e8f}) {
    const TL_VERTEX v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, u, 0.5f}, {16, 0, 0.5f, 1, 0xFFFFFFFFu, 0, u, 0.5f},
                            {0, 16, 0.5f, 1, 0xFFFFFFFFu, 0, u, 0.5f}};
    ASSERT_EQ(device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, v, 3), RESULT_OK);
    EXPECT_NE(s.argb_at(2, 2), 0xFF000000u) << u;
  }
}
