// Scenes drawn straight on the CPU 3D device, compared pixel for pixel with the pictures in
// tests/golden. A mismatch writes the actual picture and a difference picture beside the test;
// TRYZONE_UPDATE_GOLDENS=1 writes new goldens (only after looking at them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device_test_support.h"

using namespace platform;

namespace {

// Draws small scenes whose right result is known and checks them in two ways: single pixels
// against exact colours, and whole frames against stored pictures through expect_golden. Each test
// starts from its own SCENE_DEVICE, which comes with a scene already open, sets the states it
// needs and draws quads or triangles built with vertex. Render states stay set until changed, so
// the order of state calls and draws within a test is part of what it checks. The default target
// is 16-bit 565, which is why expected colours differ slightly from the ones drawn.
constexpr int32_t SIZE = 64;

// The frame against its golden picture, pixel for pixel.
void expect_golden(SCENE_DEVICE& scene, const std::string& name) {
  const std::string golden = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/device_" + name + ".png";
  const std::string actual = "device_" + name + ".actual.png";
  // Saved before anything is compared, so the picture exists whichever check fails.
  ASSERT_TRUE(surface_save_png(scene.target, actual.c_str()));
  const char* update = std::getenv("TRYZONE_UPDATE_GOLDENS");
  // Any value that starts with 1 turns updating on. The test then passes without comparing, and
  // the actual picture stays where it was written.
  if (update != nullptr && update[0] == '1') {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden " << golden << "; actual picture in " << actual;
  RGB_PICTURE want;
  // Taken from the surface itself, not read back from the file just saved.
  const RGB_PICTURE got = surface_picture(scene.target);
  // A golden that cannot be read counts as a mismatch. On a match the actual picture is removed,
  // so files left behind point to failures.
  if (png_read_rgb(golden.c_str(), want) && want == got) {
    std::filesystem::remove(actual);
    return;
  }
  // A difference picture: white where the pixels differ, the golden darkened elsewhere.
  if (want.width == got.width && want.height == got.height) {
    SURFACE_DESC d;
    d.width = got.width;
    d.height = got.height;
    d.format = pixel_format_8888();
    SURFACE* diff = surface_create(d);
    for (int32_t y = 0; y < d.height; ++y)
      for (int32_t x = 0; x < d.width; ++x) {
        // Three bytes to a pixel, rows without padding: in a picture 64 wide, pixel 5,2 starts at
        // (2 * 64 + 5) * 3 = 399.
        const uint8_t* a = &want.rgb[(static_cast<size_t>(y) * d.width + x) * 3];
        const uint8_t* b = &got.rgb[(static_cast<size_t>(y) * d.width + x) * 3];
        // Shifting by 2 leaves a quarter of the brightness, 0xFF becoming 0x3F, so a white
        // difference stands out even where the golden is white.
        const uint32_t dim = 0xFF000000u | static_cast<uint32_t>(a[0] >> 2) << 16 | static_cast<uint32_t>(a[1] >> 2) << 8 |
                             static_cast<uint32_t>(a[2] >> 2);
        surface_write_pixel(diff, x, y, std::memcmp(a, b, 3) == 0 ? dim : 0xFFFFFFFFu);
      }
    surface_save_png(diff, ("device_" + name + ".diff.png").c_str());
    surface_release(diff);
  }
  // Does not end the test, so any checks after the comparison still run.
  ADD_FAILURE() << "scene " << name << " differs from " << golden << "; see " << actual;
}

// The defaults give middle depth and an rhw of 1, which means no perspective, so flat scenes need
// to name just position and colour.
TL_VERTEX vertex(float x, float y, uint32_t colour, float z = 0.5f, float rhw = 1.0f, float u = 0, float v = 0) {
  return TL_VERTEX{x, y, z, rhw, colour, 0, u, v};
}

}  // namespace

TEST(DeviceScene, TrianglesSharingAnEdgeCoverItOnce) {
  SCENE_DEVICE s(SIZE, SIZE);
  // Adding source to destination makes a second draw of a pixel visible as a brighter value, which
  // plain overwriting would hide.
  device_set_render_state(s.device, RS_BLEND_ENABLE, 1);
  device_set_render_state(s.device, RS_SOURCE_BLEND, BLEND_ONE);
  device_set_render_state(s.device, RS_DEST_BLEND, BLEND_ONE);
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  // A quad split on its diagonal, and a fan of four triangles around a centre, edges on pixel centres.
  const uint32_t c = 0xFF404040u;
  const TL_VERTEX a[6] = {vertex(4, 4, c), vertex(28, 4, c), vertex(28, 28, c),
                          vertex(4, 4, c), vertex(28, 28, c), vertex(4, 28, c)};
  device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, a, 6);
  // The first rim vertex is repeated at the end to close the fan: six vertices make four
  // triangles. Its far sides at 60.5 take in pixel 60, so 36 to 60 is 25 pixels each way.
  const TL_VERTEX fan[6] = {vertex(48, 48, c), vertex(36, 36, c), vertex(60.5f, 36, c),
                            vertex(60.5f, 60.5f, c), vertex(36, 60.5f, c), vertex(36, 36, c)};
  device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_FAN, fan, 6);
  int32_t covered = 0;
  for (int32_t y = 0; y < SIZE; ++y) {
    for (int32_t x = 0; x < SIZE; ++x) {
      const uint32_t argb = s.argb_at(x, y);
      // In 565 the blue 0x40 is stored as 8 and reads back as 0x42. A second draw would store 16
      // and read 0x84, above the limit.
      ASSERT_LE(argb & 0xFF, 0x42u) << "pixel " << x << "," << y << " drawn twice";
      if ((argb & 0xFF) != 0) ++covered;
    }
  }
  // Left and top edges in, right and bottom out: 24 by 24 pixels for the quad, 25 by 25 for the fan.
  EXPECT_EQ(covered, 24 * 24 + 25 * 25);
  expect_golden(s, "shared_edge");
}

TEST(DeviceScene, FillRuleTakesTopAndLeftEdgesOnly) {
  SCENE_DEVICE s(SIZE, SIZE);
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  // The edges run exactly through pixel centres, so each check below depends on the fill rule and
  // not on rounding.
  s.quad(10, 10, 20, 20, 0xFFFFFFFFu);
  EXPECT_NE(s.argb_at(10, 10), 0xFF000000u);
  // The last pixel inside; the next column and row, at 20, must stay black.
  EXPECT_NE(s.argb_at(19, 19), 0xFF000000u);
  EXPECT_EQ(s.argb_at(20, 15), 0xFF000000u);
  EXPECT_EQ(s.argb_at(15, 20), 0xFF000000u);
  EXPECT_EQ(s.argb_at(9, 15), 0xFF000000u);
}

TEST(DeviceScene, PerspectiveCorrectCheckerOnATiltedQuad) {
  SCENE_DEVICE s(SIZE, SIZE);
  SURFACE* checker = s.texture(pixel_format_565(), 8, 8, [](int32_t x, int32_t y) {
    return ((x + y) & 1) != 0 ? 0xFFFFFFFFu : 0xFF2040C0u;
  });
  device_set_texture(s.device, 0, checker);
  // The far edge (top) is narrower and has a smaller rhw.
  const TL_VERTEX v[4] = {vertex(22, 6, 0xFFFFFFFFu, 0.9f, 0.25f, 0, 0), vertex(42, 6, 0xFFFFFFFFu, 0.9f, 0.25f, 1, 0),
                          vertex(62, 60, 0xFFFFFFFFu, 0.1f, 1.0f, 1, 1), vertex(2, 60, 0xFFFFFFFFu, 0.1f, 1.0f, 0, 1)};
  // Halfway down a side the texture row is (0.5 * 1 * 1) / (0.5 * 0.25 + 0.5 * 1) = 0.8, where
  // plain interpolation would give 0.5. The checks are therefore squeezed towards the far edge.
  device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_FAN, v, 4);
  expect_golden(s, "perspective_checker");
}

TEST(DeviceScene, EqualDepthGoesToTheLaterTriangleUnderLessOrEqual) {
  SCENE_DEVICE s(SIZE, SIZE);
  s.quad(8, 8, 40, 40, 0xFFFF0000u, 0.5f);
  s.quad(24, 24, 56, 56, 0xFF00FF00u, 0.5f);   // same depth: drawn over under less-or-equal
  // Changed only after the first two quads, which need less-or-equal for the green one to win at
  // equal depth.
  device_set_render_state(s.device, RS_Z_FUNC, CMP_LESS);
  // The bar runs from x 16 to 50, and all of it lies over the red or the green quad, so none of it
  // may show.
  s.quad(16, 30, 50, 36, 0xFF0000FFu, 0.5f);   // same depth, strict less: hidden where drawn
  s.quad(4, 44, 20, 60, 0xFF0000FFu, 0.25f);   // nearer: shown
  EXPECT_EQ(s.argb_at(30, 30), 0xFF00FF00u);
  EXPECT_EQ(s.argb_at(30, 33), 0xFF00FF00u);
  EXPECT_EQ(s.argb_at(10, 50), 0xFF0000FFu);
  expect_golden(s, "z_fight");
}

TEST(DeviceScene, ElevenBlendFactors) {
  SCENE_DEVICE s(SIZE, SIZE);
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  for (int32_t n = 0; n < 11; ++n) {
    // Columns are 5 wide and 5.5 apart. The eleventh starts at 57 and ends at 62, still inside the
    // 64 pixels.
    const float x = 2.0f + static_cast<float>(n) * 5.5f;
    // The background is drawn while blending is still off, so each column starts from the same
    // plain colour.
    s.quad(x, 0, x + 5, 64, 0xFF6090C0u);
  }
  device_set_render_state(s.device, RS_BLEND_ENABLE, 1);
  for (uint32_t n = 0; n < 11; ++n) {
    const float x = 2.0f + static_cast<float>(n) * 5.5f;
    // Factor values run from 1 to 11. The upper row drops the destination, so it shows the source
    // times its factor alone.
    device_set_render_state(s.device, RS_SOURCE_BLEND, n + 1);
    device_set_render_state(s.device, RS_DEST_BLEND, BLEND_ZERO);
    // An alpha of 0x80 lies between 0 and 1, so factors taken from alpha look different from ZERO
    // and ONE.
    s.quad(x, 8, x + 5, 28, 0x80F04020u);
    // The lower row turns it round: the full source is added to the background times the factor
    // under test.
    device_set_render_state(s.device, RS_SOURCE_BLEND, BLEND_ONE);
    device_set_render_state(s.device, RS_DEST_BLEND, n + 1);
    s.quad(x, 36, x + 5, 56, 0x80F04020u);
  }
  expect_golden(s, "blend_factors");
}

TEST(DeviceScene, KeyedTexelsAreDiscardedOnlyWhileKeyingIsOn) {
  SCENE_DEVICE s(SIZE, SIZE);
  SURFACE* t = s.texture(pixel_format_565(), 4, 4, [](int32_t x, int32_t y) {
    return (x == 1 || y == 2) ? 0xFF000000u : 0xFFE0E020u;
  });
  // The key is a stored pixel value, not an ARGB colour: black in 565 is 0.
  t->has_source_key = true;
  t->source_key = 0;
  // Drawn first and farther away, so that a discarded texel has a known colour behind it.
  s.quad(0, 0, 64, 64, 0xFF3050A0u, 0.9f);
  device_set_texture(s.device, 0, t);
  device_set_render_state(s.device, RS_COLOUR_KEY, 0);
  s.quad(4, 4, 28, 60, 0xFFFFFFFFu, 0.5f);
  device_set_render_state(s.device, RS_COLOUR_KEY, 1);
  s.quad(36, 4, 60, 60, 0xFFFFFFFFu, 0.5f);
  // The quad is 24 pixels wide for 4 texels, 6 pixels each, so 9 pixels in is texel 1, the black
  // column.
  EXPECT_EQ(s.argb_at(4 + 9, 10), 0xFF000000u);   // key colour drawn with keying off
  // Storing 0x3050A0 in 565 and widening it again gives 0x3151A5.
  EXPECT_EQ(s.argb_at(36 + 9, 10), 0xFF3151A5u);  // background shows through with keying on
  expect_golden(s, "keying");
}

TEST(DeviceScene, TexturesInEachFormat) {
  SCENE_DEVICE s(SIZE, SIZE);
  std::vector<PIXEL_FORMAT> formats;
  ASSERT_EQ(device_enumerate_texture_formats(s.device, &formats), RESULT_OK);
  // Must stop the test on failure, because the next lines index three formats.
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_TRUE(pixel_format_equal(formats[0], pixel_format_565()));
  EXPECT_TRUE(pixel_format_equal(formats[1], pixel_format_1555()));
  EXPECT_TRUE(pixel_format_equal(formats[2], pixel_format_4444()));
  device_set_render_state(s.device, RS_Z_ENABLE, 0);
  for (size_t i = 0; i < formats.size(); ++i) {
    SURFACE* t = s.texture(formats[i], 16, 16, [](int32_t x, int32_t y) {
      // Red grows with x and green with y, up to 240, so a swapped channel or axis changes the
      // picture as well as a loss of bits.
      return 0xFF000000u | (static_cast<uint32_t>(x * 16) << 16) | (static_cast<uint32_t>(y * 16) << 8) | 0x80u;
    });
    device_set_texture(s.device, 0, t);
    const float x = 2.0f + static_cast<float>(i) * 21.0f;
    s.quad(x, 2, x + 20, 62, 0xFFFFFFFFu);
  }
  expect_golden(s, "texture_formats");
}

TEST(DeviceScene, BilinearFilteringBesideAKeyedTexel) {
  SCENE_DEVICE s(SIZE, SIZE);
  // Over 64 pixels each texel is 16 wide, so the keyed texel 2,1 covers x 32 to 47 and y 16 to 31.
  SURFACE* t = s.texture(pixel_format_565(), 4, 4, [](int32_t x, int32_t y) {
    if (x == 2 && y == 1) return 0xFF000000u;
    return ((x + y) & 1) != 0 ? 0xFFF08040u : 0xFF4080F0u;
  });
  t->has_source_key = true;
  t->source_key = 0;
  s.quad(0, 0, 64, 64, 0xFF206020u, 0.9f);
  device_set_texture(s.device, 0, t);
  device_set_render_state(s.device, RS_COLOUR_KEY, 1);
  // Both filters are set, so the result does not hang on whether the device counts this scale as
  // enlarging or shrinking.
  device_set_stage_state(s.device, 0, SS_MIN_FILTER, FILTER_LINEAR);
  device_set_stage_state(s.device, 0, SS_MAG_FILTER, FILTER_LINEAR);
  s.quad(0, 0, 64, 64, 0xFFFFFFFFu, 0.5f);
  // Inside the keyed texel the background shows; next to it no black is blended in.
  EXPECT_EQ(s.argb_at(40, 24), 0xFF216121u);
  // These two pixels are just left of the keyed texel, where a linear filter would take nearly
  // half its weight from it. The mask keeps the bits that 565 stores and drops alpha.
  for (int32_t x = 30; x < 32; ++x) EXPECT_NE(s.argb_at(x, 24) & 0x00F8FCF8u, 0u);
  expect_golden(s, "bilinear_keyed");
}

TEST(DeviceScene, NoTextureReadsOpaqueWhiteAndFlatShadingTakesTheFirstVertex) {
  SCENE_DEVICE s(SIZE, SIZE);
  device_set_render_state(s.device, RS_SHADE_MODE, SHADE_FLAT);
  // Three different corner colours, so smooth shading would show: 2,50 is close to the blue corner
  // yet must be as green as the middle.
  const TL_VERTEX v[3] = {vertex(0, 0, 0xFF00FF00u), vertex(64, 0, 0xFFFF0000u), vertex(0, 64, 0xFF0000FFu)};
  device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, v, 3);
  EXPECT_EQ(s.argb_at(20, 20), 0xFF00FF00u);
  EXPECT_EQ(s.argb_at(2, 50), 0xFF00FF00u);
}

TEST(DeviceScene, ClearAlwaysTakesTheRectangleOfTargetAndDepth) {
  SCENE_DEVICE s(SIZE, SIZE);
  // Leaves a depth of 0.2 everywhere, which the red quad at 0.5 cannot pass unless the clear has
  // reset it.
  s.quad(0, 0, 64, 64, 0xFFFFFFFFu, 0.2f);
  const RECT_I part{0, 0, 32, 64};
  ASSERT_EQ(viewport_clear2(s.viewport, 1, &part, CLEAR_TARGET | CLEAR_Z_BUFFER, 0xFF000000u, 1.0f, 0), RESULT_OK);
  s.quad(0, 0, 64, 64, 0xFFFF0000u, 0.5f);  // behind the first quad except where depth was cleared
  // In the cleared left half depth is back at 1.0 and red is drawn; at x 50 the old depth still
  // holds and white remains.
  EXPECT_EQ(s.argb_at(10, 10), 0xFFFF0000u);
  EXPECT_EQ(s.argb_at(50, 10), 0xFFFFFFFFu);
}

TEST(DeviceScene, DrawingOutsideASceneIsRefused) {
  SCENE_DEVICE s(SIZE, SIZE);
  // SCENE_DEVICE starts with a scene open, so it has to be ended before a draw can be outside one.
  ASSERT_EQ(device_end_scene(s.device), RESULT_OK);
  const TL_VERTEX v[3] = {vertex(0, 0, 0xFFFFFFFFu), vertex(64, 0, 0xFFFFFFFFu), vertex(0, 64, 0xFFFFFFFFu)};
  EXPECT_EQ(device_draw_primitive(s.device, PRIMITIVE_TRIANGLE_LIST, v, 3), RESULT_INVALID_ARGUMENT);
  // The refused draw must also leave no trace: this pixel lies inside the triangle and stays
  // black.
  EXPECT_EQ(s.argb_at(5, 5), 0xFF000000u);
}

TEST(DeviceScene, RecordingKeepsEachDrawWithItsStates) {
  SCENE_DEVICE s(SIZE, SIZE);
  std::vector<RECORDED_DRAW> draws;
  // The device writes into this local vector from here until recording is turned off with a null
  // pointer.
  device_record_draws(s.device, &draws);
  device_set_render_state(s.device, RS_BLEND_ENABLE, 1);
  s.quad(0, 0, 8, 8, 0xFF102030u);
  device_record_draws(s.device, nullptr);
  // Drawn after recording has stopped, so the count below stays at one.
  s.quad(0, 0, 8, 8, 0xFF102030u);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, PRIMITIVE_TRIANGLE_FAN);
  ASSERT_EQ(draws[0].vertices.size(), 4u);
  // Vertex 2 is the corner opposite the first, at 8,8.
  EXPECT_EQ(draws[0].vertices[2].sx, 8.0f);
  EXPECT_EQ(draws[0].render_states[RS_BLEND_ENABLE], 1u);
  // This state was not set by the test, so the record holds the full set of states in force and
  // not just the changes.
  EXPECT_EQ(draws[0].render_states[RS_Z_FUNC], static_cast<uint32_t>(CMP_LESS_EQUAL));
  EXPECT_EQ(draws[0].stage_states[SS_COLOUR_OP], static_cast<uint32_t>(OP_MODULATE));
}
