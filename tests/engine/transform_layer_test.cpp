/*
 * Drives the transform layer through its gl_ calls and reads the results back from the fields of
 * the current context. Vertices take a fixed path: gl_vertex_pointer names the array,
 * gl_transform_vertices sets clip_codes, and gl_project_vertices writes window coordinates, so the
 * tests keep to that order. gl_draw_elements is called where the colour stage is wanted. Other
 * cases cover the viewport limits, the view's inverse and the vertex limit.
 */
#include "engine/transform_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_support.h"

namespace {

using engine_test::POINT_3;

// The gl_ calls take no context argument, so the new context has to be made current before a test
// body runs.
struct TRANSFORM_TEST : ::testing::Test {
  GL_CONTEXT* gl = nullptr;
  void SetUp() override {
    gl = gl_context_new();
    ASSERT_NE(gl, nullptr);
    gl_make_context_current(gl);
  }
  void TearDown() override { gl_context_free(gl); }
};

TEST_F(TRANSFORM_TEST, ViewportSizesAreClampedToTheLayersLimits) {
  struct CASE {
    int32_t width, height, kept_width, kept_height;
  };
  // 2000 by 0 is kept as 1600 by 1. The scale is half the kept size, 800 and 0.5, and the offset
  // adds the origin to that: 810 and 20.5.
  for (const CASE& c : {CASE{2000, 0, 1600, 1}, CASE{-5, 5000, 1, 1200}, CASE{640, 480, 640, 480}}) {
    gl_viewport(10, 20, c.width, c.height);
    EXPECT_EQ(gl->viewport_width, c.kept_width);
    EXPECT_EQ(gl->viewport_height, c.kept_height);
    EXPECT_FLOAT_EQ(gl->viewport_scale_x, c.kept_width / 2.0f);
    EXPECT_FLOAT_EQ(gl->viewport_scale_y, c.kept_height / 2.0f);
    EXPECT_FLOAT_EQ(gl->viewport_offset_x, 10 + c.kept_width / 2.0f);
    EXPECT_FLOAT_EQ(gl->viewport_offset_y, 20 + c.kept_height / 2.0f);
  }
}

// A 90-degree lens: clip x and y equal eye x and y, and w is the distance in front of the eye.
TEST_F(TRANSFORM_TEST, ClipCodesAreStrictAgainstEachPlane) {
  gl_perspective(90, 1, 1, 100);
  struct CASE {
    POINT_3 p;
    uint16_t code;
  };
  // At a depth of 2, w is 2, so x = 2.01 sets only the right bit. Depth 0.5 lies before the near
  // plane at 1, and 200 beyond the far plane at 100.
  const CASE cases[] = {
      {{2, 0, -2}, 0},  // exactly on x = w
      {{2.01f, 0, -2}, CLIP_RIGHT},
      {{-2.01f, 0, -2}, CLIP_LEFT},
      {{0, 3, -2}, CLIP_TOP},
      {{0, -3, -2}, CLIP_BOTTOM},
      {{0, 0, -0.5f}, CLIP_NEAR},
      {{0, 0, -200}, CLIP_FAR},
      {{3, 3, -2}, CLIP_RIGHT | CLIP_TOP},
  };
  for (const CASE& c : cases) {
    gl_vertex_pointer(1, 1, engine_test::as_vectors(&c.p));
    gl_transform_vertices();
    EXPECT_EQ(gl->clip_codes[0], c.code) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
}

TEST_F(TRANSFORM_TEST, OutsideVerticesKeepTheirEarlierWindowValues) {
  gl_viewport(0, 0, 640, 480);
  POINT_3 p{0.5f, 0, -1};
  gl_vertex_pointer(1, 1, engine_test::as_vectors(&p));
  gl_transform_vertices();
  gl_project_vertices();
  // x / w is 0.5, and 0.5 * 320 + 320 = 480.
  EXPECT_FLOAT_EQ(gl->window[0][0], 480.0f);
  // The layer still reads p through the pointer given earlier, so changing p is enough.
  p.x = 5.0f;
  gl_transform_vertices();
  gl_project_vertices();
  EXPECT_EQ(gl->clip_codes[0], CLIP_RIGHT);
  // Projected, x = 5 would land at 1920; a vertex with a clip code set is skipped.
  EXPECT_FLOAT_EQ(gl->window[0][0], 480.0f);
}

TEST_F(TRANSFORM_TEST, AVertexAtTheEyeProjectsToTheOrigin) {
  gl_viewport(0, 0, 640, 480);
  const POINT_3 p{0, 0, 0};
  gl_vertex_pointer(1, 1, engine_test::as_vectors(&p));
  gl_transform_vertices();
  // With a code set the projection would skip this vertex, and the zeros below would prove
  // nothing.
  ASSERT_EQ(gl->clip_codes[0], 0);
  gl_project_vertices();
  EXPECT_EQ(gl->window[0][0], 0.0f);
  EXPECT_EQ(gl->window[0][1], 0.0f);
  EXPECT_EQ(gl->window[0][2], 0.0f);
}

TEST_F(TRANSFORM_TEST, ASingularViewLeavesTheIdentityAsItsInverse) {
  // Eye and target the same: every axis has zero length.
  gl_look_at(5, 5, 5, 5, 5, 5, 0);
  float identity[16] = {};
  identity[0] = identity[5] = identity[10] = identity[15] = 1;
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(gl->model_view_inverse[i], identity[i]) << i;
  // The second column is all zero, so the determinant is 0 and the inversion reports failure.
  float zero_column[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float out[16];
  EXPECT_EQ(matrix_invert(zero_column, out), 0);
}

TEST_F(TRANSFORM_TEST, InverseOfAViewUndoesIt) {
  gl_look_at(100, -50, -300, 10, 20, 30, 15);
  float product[16] = {};
  for (int32_t c = 0; c < 4; ++c) {
    for (int32_t r = 0; r < 4; ++r) {
      for (int32_t k = 0; k < 4; ++k) product[c * 4 + r] += gl->model_view[k * 4 + r] * gl->model_view_inverse[c * 4 + k];
    }
  }
  // i % 5 == 0 picks the diagonal: 0, 5, 10 and 15.
  for (int32_t i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-4f) << i;
}

TEST_F(TRANSFORM_TEST, ColourStageFollowsTheSwitches) {
  const POINT_3 p[1] = {{0, 0, -1}};
  const uint8_t colours[4] = {10, 20, 30, 40};
  const uint32_t index[3] = {0, 0, 0};
  gl_vertex_pointer(1, 1, engine_test::as_vectors(p));
  gl_colour_pointer(1, 1, colours);
  gl_draw_elements(3, index);
  EXPECT_EQ(gl->lit_colours[0][0], 255);  // a new context draws white
  gl_enable(GL_COLOR_MATERIAL);
  gl_draw_elements(3, index);
  EXPECT_EQ(gl->lit_colours[0][2], 30);
  // The single colour takes over from the array. 0.5 * 255 is cut to 127, and 2 and -1 are clamped
  // to 255 and 0.
  gl_colour(1.0f, 0.5f, 2.0f, -1.0f);
  gl_draw_elements(3, index);
  EXPECT_EQ(gl->lit_colours[0][0], 255);
  EXPECT_EQ(gl->lit_colours[0][1], 127);
  EXPECT_EQ(gl->lit_colours[0][2], 255);
  EXPECT_EQ(gl->lit_colours[0][3], 0);
}

TEST_F(TRANSFORM_TEST, MoreVerticesThanTheLayerHoldsIsFatal) {
  // The count is checked before the null array could be read.
  EXPECT_EXIT(gl_vertex_pointer(GL_MAX_VERTICES + 1, 1, nullptr), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(gl_colour_pointer(GL_MAX_VERTICES + 1, 1, nullptr), ::testing::ExitedWithCode(1), "");
}

}  // namespace
