/*
 * Clips a polygon in place. It first counts the vertices outside each plane, which settles
 * polygons that are wholly inside, or wholly beyond one plane, without any cutting. Otherwise it
 * cuts against each crossed plane in turn, feeding the output of one pass to the next. The
 * caller's polygon and a local one swap roles between passes, and a result left in the local one
 * is copied back.
 */
#include "engine/clip_polygon.h"

#include <cstring>

namespace {

// Plane value: inside when d <= 0.
float plane_value(const float* v, int32_t axis, float side) { return side * v[axis] - v[CLIP_W]; }

void copy_vertex(const float* from, float* to) { std::memcpy(to, from, CLIP_ATTRIBUTES * sizeof(float)); }

// One Sutherland-Hodgman pass. A triangle through six planes never exceeds 9 vertices; the bound
// check only keeps a degenerate input from writing past the record.
void clip_pass(const CLIP_POLYGON& in, CLIP_POLYGON& out, int32_t axis, float side) {
  out.count = 0;
  out.attribute_mask = in.attribute_mask;
  for (int32_t i = 0; i < in.count; ++i) {
    const float* cur = in.vertices[i];
    const float* prev = in.vertices[i == 0 ? in.count - 1 : i - 1];
    const float d_prev = plane_value(prev, axis, side);
    const float d_cur = plane_value(cur, axis, side);
    if ((d_prev <= 0.0f) != (d_cur <= 0.0f) && out.count < CLIP_POLYGON_MAX_VERTICES) {
      // The two distances lie on different sides, so the divisor is never 0. With d_prev = -1 and
      // d_cur = 3, f is -1 / -4 = 0.25, a quarter of the way from prev to cur.
      const float f = d_prev / (d_prev - d_cur);
      float* o = out.vertices[out.count++];
      for (int32_t a = 0; a < CLIP_ATTRIBUTES; ++a) {
        if ((in.attribute_mask & (1 << a)) != 0) o[a] = prev[a] + (cur[a] - prev[a]) * f;
      }
    }
    if (d_cur <= 0.0f && out.count < CLIP_POLYGON_MAX_VERTICES) copy_vertex(cur, out.vertices[out.count++]);
  }
}

}  // namespace

int32_t clip_polygon(CLIP_POLYGON* polygon) {
  static const int32_t axes[6] = {0, 0, 1, 1, 2, 2};
  static const float sides[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
  int32_t outside[6] = {};
  for (int32_t i = 0; i < polygon->count; ++i) {
    const float* v = polygon->vertices[i];
    for (int32_t p = 0; p < 6; ++p) {
      if (plane_value(v, axes[p], sides[p]) > 0.0f) ++outside[p];
    }
  }
  bool any = false;
  for (int32_t p = 0; p < 6; ++p) {
    // An empty polygon also ends here, since 0 equals 0.
    if (outside[p] == polygon->count) {
      polygon->count = 0;
      return CLIP_RESULT_OUTSIDE;
    }
    any = any || outside[p] != 0;
  }
  if (!any) return CLIP_RESULT_INSIDE;

  CLIP_POLYGON scratch;
  CLIP_POLYGON* source = polygon;
  CLIP_POLYGON* target = &scratch;
  for (int32_t p = 0; p < 6; ++p) {
    // Cutting only adds points between existing ones, so a plane with no vertex outside at the
    // start cannot gain one later.
    if (outside[p] == 0) continue;
    clip_pass(*source, *target, axes[p], sides[p]);
    if (target->count == 0) {
      polygon->count = 0;
      return CLIP_RESULT_OUTSIDE;
    }
    CLIP_POLYGON* swap = source;
    source = target;
    target = swap;
  }
  if (source != polygon) {
    polygon->count = source->count;
    polygon->attribute_mask = source->attribute_mask;
    std::memcpy(polygon->vertices, source->vertices, sizeof polygon->vertices);
  }
  return CLIP_RESULT_CLIPPED;
}
