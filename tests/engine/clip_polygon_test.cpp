#include "engine/clip_polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void set_vertex(CLIP_POLYGON& p, int32_t i, float x, float y, float z, float w, float u = 0, float v = 0, float r = 0) {
  float* o = p.vertices[i];
  for (int32_t a = 0; a < CLIP_ATTRIBUTES; ++a) o[a] = 0;
  o[CLIP_X] = x;
  o[CLIP_Y] = y;
  o[CLIP_Z] = z;
  o[CLIP_W] = w;
  o[CLIP_U] = u;
  o[CLIP_V] = v;
  o[CLIP_R] = r;
}

CLIP_POLYGON triangle(const float (&v)[3][4]) {
  CLIP_POLYGON p;
  p.count = 3;
  p.attribute_mask = CLIP_MASK_HARDWARE;
  for (int32_t i = 0; i < 3; ++i) set_vertex(p, i, v[i][0], v[i][1], v[i][2], v[i][3]);
  return p;
}

TEST(ClipPolygon, ATriangleCrossingOnlyTheNearPlaneBecomesAFourFanWithInterpolatedValues) {
  CLIP_POLYGON p;
  p.count = 3;
  p.attribute_mask = CLIP_MASK_HARDWARE;
  // Vertex 0 is in front of the near plane (z < -w); the other two are inside.
  set_vertex(p, 0, 0, 0, -3, 1, 0, 0, 0);
  set_vertex(p, 1, 1, 0, 1, 2, 1, 0, 1);
  set_vertex(p, 2, 0, 1, 1, 2, 0, 1, 1);
  ASSERT_EQ(clip_polygon(&p), CLIP_RESULT_CLIPPED);
  ASSERT_EQ(p.count, 4);
  // The new vertices lie on z = -w and take u, v and colour linearly along their edges.
  int32_t on_plane = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const float* v = p.vertices[i];
    if (std::abs(v[CLIP_Z] + v[CLIP_W]) < 1e-5f) {
      ++on_plane;
      // From (z, w) = (-3, 1) towards (1, 2): d = -z - w goes 2 -> -3, f = 0.4.
      EXPECT_FLOAT_EQ(v[CLIP_R], 0.4f);
      EXPECT_FLOAT_EQ(v[CLIP_U] + v[CLIP_V], 0.4f);
    }
  }
  EXPECT_EQ(on_plane, 2);
}

TEST(ClipPolygon, ResultsByPosition) {
  struct CASE {
    const char* what;
    float v[3][4];
    int32_t result;
    int32_t count;
  };
  const CASE cases[] = {
      {"inside", {{0, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}}, CLIP_RESULT_INSIDE, 3},
      {"one vertex touching the near plane", {{0, 0, -1, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}}, CLIP_RESULT_INSIDE, 3},
      {"all beyond one plane", {{2, 0, 0, 1}, {3, 0, 0, 1}, {2, 1, 0, 1}}, CLIP_RESULT_OUTSIDE, 0},
      // One vertex on x = -w and one beyond: the on-plane vertex is appended twice.
      {"on-plane vertex", {{-1, 0, 0, 1}, {-2, 0.5f, 0, 1}, {0.5f, 0, 0, 1}}, CLIP_RESULT_CLIPPED, 4},
  };
  for (const CASE& c : cases) {
    CLIP_POLYGON p = triangle(c.v);
    EXPECT_EQ(clip_polygon(&p), c.result) << c.what;
    EXPECT_EQ(p.count, c.count) << c.what;
  }
}

TEST(ClipPolygon, ATriangleThroughAllSixPlanesKeepsAtMostNineVertices) {
  const float v[3][4] = {{-5, -5, -5, 1}, {5, -4, 6, 1}, {0.5f, 6, 0, 1}};
  CLIP_POLYGON p = triangle(v);
  ASSERT_EQ(clip_polygon(&p), CLIP_RESULT_CLIPPED);
  EXPECT_GE(p.count, 3);
  EXPECT_LE(p.count, CLIP_POLYGON_MAX_VERTICES);
  for (int32_t i = 0; i < p.count; ++i) {
    for (int32_t axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(p.vertices[i][axis]), p.vertices[i][CLIP_W] + 1e-5f);
  }
}

}  // namespace
