/*
 * Drives the device drawing layer and observes it through the device's primitive counter, surface
 * pixels and the viewport. The culling test writes window positions straight into the context,
 * while the buffer test goes through camera, vertex pointer and indexed drawing. Drawing sits
 * between begin and end of a scene, and the counter is read after the end, when pending vertices
 * have been handed over.
 */
#include "engine/d3d_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gl_context.h"
#include "engine_test_support.h"
#include "platform/device_rasteriser.h"

namespace {

using engine_test::POINT_3;

struct DEVICE_TEST : ::testing::Test {
  void SetUp() override { engine_test::start_engine(); }
  GL_CONTEXT* gl() { return gl_current(); }
  int32_t primitives() { return platform::device_primitive_count(engine_device()); }

  // Three inside vertices with the given window positions.
  void place(const float (&xy)[3][2]) {
    // Clip code 0 and w = 1 mark the vertices as inside, so only their window positions differ
    // between cases.
    for (int32_t i = 0; i < 3; ++i) {
      gl()->window[i][0] = xy[i][0];
      gl()->window[i][1] = xy[i][1];
      gl()->window[i][2] = 100.0f;
      gl()->clip[i][3] = 1.0f;
      gl()->clip_codes[i] = 0;
    }
  }
};

TEST_F(DEVICE_TEST, TheSignOfTheWindowAreaDecidesTheBackFace) {
  struct CASE {
    const char* what;
    float xy[3][2];
    int32_t drawn;
  };
  // With edges a and b from the first vertex, ax*by - ay*bx gives 40*40 - 0*40 = 1600 for the
  // first case and -1600 for the second. The flat ones give 5*0 - 0*10 = +0.0 and -5*0 - 0*10 =
  // -0.0, so the sign bit decides, not a comparison with zero.
  const CASE cases[] = {
      {"clockwise on the screen", {{10, 10}, {50, 10}, {50, 50}}, 1},
      {"anticlockwise", {{10, 10}, {50, 50}, {50, 10}}, 0},
      {"area +0.0", {{10, 10}, {15, 10}, {20, 10}}, 1},
      {"area -0.0", {{10, 10}, {5, 10}, {20, 10}}, 0},
  };
  const uint32_t indices[3] = {0, 1, 2};
  for (const CASE& c : cases) {
    place(c.xy);
    const int32_t before = primitives();
    d3d_begin_scene();
    d3d_draw_triangles(gl(), 3, indices);
    d3d_end_scene();
    EXPECT_EQ(primitives() - before, c.drawn) << c.what;
  }
}

TEST_F(DEVICE_TEST, AFullVertexBufferIsHandedOverEarly) {
  std::vector<POINT_3> p(3);
  p[0] = {0, 0, -500};
  p[1] = {-50, 0, -500};
  p[2] = {-50, 50, -500};
  gl_look_at(0, 0, -1000, 0, 0, 0, 0);
  gl_perspective(45, 4.0f / 3.0f, 100, 35000);
  std::vector<uint32_t> indices;
  // 1700 triangles make 5100 indices, too many for one hand-over, so the counter rises by 2.
  for (int32_t t = 0; t < 1700; ++t) indices.insert(indices.end(), {0, 1, 2});
  gl_vertex_pointer(3, 1, engine_test::as_vectors(p.data()));
  const int32_t before = primitives();
  d3d_begin_scene();
  gl_draw_elements(static_cast<int32_t>(indices.size()), indices.data());
  d3d_end_scene();
  EXPECT_EQ(primitives() - before, 2);
}

TEST_F(DEVICE_TEST, ClearingTheColourAloneStillClearsTheDepthBuffer) {
  platform::SURFACE* back = engine_back_surface();
  platform::SURFACE* z = back->attached_z;
  ASSERT_NE(z, nullptr);
  platform::surface_fill(back, nullptr, 0x1234);
  // Both surfaces start with values a clear would not leave, so an untouched buffer shows.
  platform::surface_fill(z, nullptr, 7);
  d3d_clear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(platform::surface_read_pixel(back, 5, 5), 0u);
  EXPECT_EQ(platform::surface_read_pixel(z, 5, 5), 0xFFFFu);
}

TEST_F(DEVICE_TEST, WithoutAResizeHandlerTheViewportIsTheWholeContext) {
  window_set_resize_callback(nullptr);
  gl_make_current(gl_current_context());
  EXPECT_EQ(gl()->viewport_width, 640);
  EXPECT_EQ(gl()->viewport_height, 480);
}

}  // namespace
