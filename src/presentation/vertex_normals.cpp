/*
 * Builds smoothed normals for each object of a model in two passes: faces add their unit normals
 * to the vertices at their corners, then the sums are scaled to unit length. The three light
 * functions share fill_slots and differ in how many slots they clear and whether empty objects get
 * an array. The slots own the arrays until free_vertex_normals releases them.
 */
#include "presentation/vertex_normals.h"

#include <cmath>
#include <new>

#include "core/labelled_allocator.h"

namespace {

VECTOR_3D* alloc_normals(int32_t count) {
  auto* normals = static_cast<VECTOR_3D*>(mem_alloc(count * static_cast<int32_t>(sizeof(VECTOR_3D)),
                                                    "RTLighting vertex normals"));
  // The allocator returns raw memory, so each vector is constructed in place before use.
  for (int32_t i = 0; i < count; ++i) new (&normals[i]) VECTOR_3D();
  return normals;
}

VECTOR_3D cross(const VECTOR_3D& a, const VECTOR_3D& b) {
  return VECTOR_3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float length_of(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A zero vector stays zero instead of becoming NaN.
void normalise(VECTOR_3D& v) {
  float length = length_of(v);
  if (length > 0.0f) v /= length;
}

// A box test with strict limits, not a distance: points 0.009 apart on all three axes match
// although they lie 0.0156 apart.
bool near_corner(const VECTOR_3D& v, const VECTOR_3D& corner) {
  return std::fabs(v.x - corner.x) < NORMAL_WELD_DISTANCE && std::fabs(v.y - corner.y) < NORMAL_WELD_DISTANCE &&
         std::fabs(v.z - corner.z) < NORMAL_WELD_DISTANCE;
}

// Every face adds its unit normal to each vertex that lies on one of its corners (once per corner).
// Faces with a zero-length edge have no direction and add nothing; so do faces whose indices fall
// outside a variant's reduced vertex count.
void accumulate_object_normals(const QRM_OBJECT& object, VECTOR_3D* normals) {
  const int32_t count = object.vertex_count;
  for (int32_t i = 0; i < count; ++i) normals[i] = VECTOR_3D();
  for (int32_t f = 0; f < object.face_count; ++f) {
    const QRM_FACE& face = object.faces[f];
    if (face.index[0] >= count || face.index[1] >= count || face.index[2] >= count) continue;
    const VECTOR_3D corners[3] = {object.vertices[face.index[0]], object.vertices[face.index[1]],
                                  object.vertices[face.index[2]]};
    VECTOR_3D e1 = corners[1] - corners[2];
    VECTOR_3D e2 = corners[0] - corners[1];
    if (length_of(e1) == 0.0f || length_of(e2) == 0.0f || length_of(corners[0] - corners[2]) == 0.0f) continue;
    normalise(e1);
    normalise(e2);
    // The order of the operands sets which way the normal points: corners (0,0,0), (1,0,0),
    // (0,1,0) give e1 along (1,-1,0), e2 (-1,0,0) and a normal of (0,0,1). Corners on one line
    // give a zero product, which adds nothing. As the normal is of unit length, large and small
    // faces weigh the same.
    VECTOR_3D n = cross(e2, e1);
    normalise(n);
    for (int32_t w = 0; w < count; ++w) {
      for (const VECTOR_3D& corner : corners) {
        if (near_corner(object.vertices[w], corner)) normals[w] += n;
      }
    }
  }
}

void fill_slots(VERTEX_NORMAL_SLOT* slots, int32_t slot_count, const QRM_MODEL& model, bool skip_empty) {
  const int32_t objects = model.object_count < slot_count ? model.object_count : slot_count;
  for (int32_t i = 0; i < objects; ++i) {
    const QRM_OBJECT& object = model.objects[i];
    if (skip_empty && object.vertex_count == 0) continue;
    // The old pointer is overwritten, so a slot must not still own an array when it gets here.
    slots[i].normals = alloc_normals(object.vertex_count);
    slots[i].vertex_count = object.vertex_count;
    accumulate_object_normals(object, slots[i].normals);
  }
  // Runs after all sums are complete. A skipped object's slot is passed over only because the
  // caller set its count to 0.
  for (int32_t i = 0; i < objects; ++i) {
    for (int32_t v = 0; v < slots[i].vertex_count; ++v) normalise(slots[i].normals[v]);
  }
}

}  // namespace

void light_vertices(VERTEX_NORMAL_SLOT (&slots)[PLAYER_NORMAL_SLOTS], const QRM_MODEL& model) {
  for (VERTEX_NORMAL_SLOT& slot : slots) slot.vertex_count = 0;
  fill_slots(slots, PLAYER_NORMAL_SLOTS, model, true);
}

void light_scenery_vertices(VERTEX_NORMAL_SLOT (&slots)[SCENERY_NORMAL_SLOTS], const QRM_MODEL& model) {
  for (VERTEX_NORMAL_SLOT& slot : slots) slot.vertex_count = 0;
  fill_slots(slots, SCENERY_NORMAL_SLOTS, model, false);
}

// The model's own object count is the limit here, so the caller must supply at least that many
// slots.
void light_marker_vertices(VERTEX_NORMAL_SLOT* slots, const QRM_MODEL& model) {
  if (model.object_count <= 0) return;
  slots[0].vertex_count = 0;
  fill_slots(slots, model.object_count, model, false);
}

void free_vertex_normals(VERTEX_NORMAL_SLOT* slots, int32_t slot_count) {
  for (int32_t i = 0; i < slot_count; ++i) {
    if (slots[i].normals != nullptr) mem_free(slots[i].normals);
    // Clearing the pointer means a second call on the same slots frees nothing.
    slots[i] = VERTEX_NORMAL_SLOT{};
  }
}
