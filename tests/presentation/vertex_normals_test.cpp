/*
 * Builds small models by hand, lights them and checks the vertex normals left in the slots. Slot i
 * answers to object i of the model, and its array lives until free_vertex_normals is called with
 * the slot count. The cases cover smoothing across faces, welding of nearby corners, faces without
 * area, and the three owner kinds, which do not all treat an object without vertices alike.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/labelled_allocator.h"
#include "model_fixtures.h"
#include "presentation/vertex_normals.h"

namespace {

// A record straight from engine-frame points (no conversion), one object per list.
QRM_MODEL model_of(const std::vector<std::vector<VECTOR_3D>>& objects,
                   const std::vector<std::vector<std::array<uint16_t, 3>>>& faces) {
  // The arrays hang off the returned model, so each test ends with free_model_contents. The faces
  // list needs an entry for every object, even an empty one, because it is indexed by the object
  // count.
  QRM_MODEL model;
  model.object_count = static_cast<int16_t>(objects.size());
  model.objects = new QRM_OBJECT[objects.size()]();
  for (size_t i = 0; i < objects.size(); ++i) {
    QRM_OBJECT& object = model.objects[i];
    object.vertex_count = static_cast<uint16_t>(objects[i].size());
    object.vertices = alloc_model_vectors(object.vertex_count);
    for (size_t v = 0; v < objects[i].size(); ++v) object.vertices[v] = objects[i][v];
    object.face_count = static_cast<uint16_t>(faces[i].size());
    object.faces = faces[i].empty() ? nullptr : new QRM_FACE[faces[i].size()]();
    for (size_t f = 0; f < faces[i].size(); ++f) {
      for (int k = 0; k < 3; ++k) object.faces[f].index[k] = faces[i][f][static_cast<size_t>(k)];
    }
  }
  return model;
}

void expect_vector(const VECTOR_3D& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(ModelNormals, AFlatSquareGivesEveryVertexTheSameUnitNormal) {
  QRM_MODEL model = model_of({{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}}}, {{{{0, 1, 2}}, {{2, 1, 3}}}});
  // Counted after the model is built and compared before it is freed, so only the slots' own
  // arrays can change the balance.
  const int32_t blocks_before = mem_block_count();
  VERTEX_NORMAL_SLOT slots[SCENERY_NORMAL_SLOTS];
  light_scenery_vertices(slots, model);
  ASSERT_EQ(slots[0].vertex_count, 4);
  for (int v = 0; v < 4; ++v) expect_vector(slots[0].normals[v], slots[0].normals[0].x, slots[0].normals[0].y, slots[0].normals[0].z);
  EXPECT_NEAR(std::fabs(slots[0].normals[0].y), 1.0f, 1e-6f);
  free_vertex_normals(slots, SCENERY_NORMAL_SLOTS);
  EXPECT_EQ(mem_block_count(), blocks_before);
  free_model_contents(model);
}

TEST(ModelNormals, CornersWeldOnlyWhenStrictlyCloserThanTheTolerance) {
  struct CASE {
    float offset;
    bool shares;
  };
  for (const CASE& c : {CASE{0.005f, true}, CASE{0.01f, false}}) {
    // Face 0 lies in y = 0 (normal along y); face 1 stands in x = d (normal along x) with its first
    // corner near vertex 0. A lone vertex 6 is touched by no face.
    const float d = c.offset;
    // Vertex 3 is off vertex 0 by d on all three axes; at 0.005 the two share a normal, at 0.01
    // they do not.
    QRM_MODEL model = model_of({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {d, d, d}, {d, 1, 0}, {d, 0, -1}, {5, 5, 5}}},
                               {{{{0, 2, 1}}, {{3, 4, 5}}}});
    VERTEX_NORMAL_SLOT slots[PLAYER_NORMAL_SLOTS];
    light_vertices(slots, model);
    const VECTOR_3D n = slots[0].normals[0];
    if (c.shares) {
      // Both faces weigh the same and stand at right angles, so their sum (1, 1, 0), signs aside,
      // normalises to 0.7071 on each axis.
      EXPECT_NEAR(std::fabs(n.x), std::sqrt(0.5f), 1e-5f) << d;
      EXPECT_NEAR(std::fabs(n.y), std::sqrt(0.5f), 1e-5f) << d;
    } else {
      expect_vector(n, 0, std::copysign(1.0f, n.y), 0);
    }
    expect_vector(slots[0].normals[6], 0, 0, 0);
    free_vertex_normals(slots, PLAYER_NORMAL_SLOTS);
    free_model_contents(model);
  }
}

TEST(ModelNormals, DegenerateFacesAddNothingInsteadOfNaN) {
  // The first face names vertex 0 twice, so its cross product is zero and has no direction to
  // normalise; the second alone must set all three normals.
  QRM_MODEL model = model_of({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {{{{0, 0, 1}}, {{0, 2, 1}}}});
  VERTEX_NORMAL_SLOT slots[PLAYER_NORMAL_SLOTS];
  light_vertices(slots, model);
  for (int v = 0; v < 3; ++v) {
    EXPECT_FALSE(std::isnan(slots[0].normals[v].y));
    EXPECT_NEAR(std::fabs(slots[0].normals[v].y), 1.0f, 1e-6f);
  }
  free_vertex_normals(slots, PLAYER_NORMAL_SLOTS);
  free_model_contents(model);
}

TEST(ModelNormals, EachOwnerKindFillsItsOwnObjects) {
  QRM_MODEL model = model_of({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}}, {{{{0, 2, 1}}}, {}});
  VERTEX_NORMAL_SLOT player[PLAYER_NORMAL_SLOTS];
  // A stale count in a slot beyond the model's two objects, which lighting has to reset to 0.
  player[5].vertex_count = 99;
  light_vertices(player, model);
  EXPECT_EQ(player[1].normals, nullptr);  // no vertices, no array
  EXPECT_EQ(player[5].vertex_count, 0);
  VERTEX_NORMAL_SLOT scenery[SCENERY_NORMAL_SLOTS];
  light_scenery_vertices(scenery, model);
  EXPECT_NE(scenery[1].normals, nullptr);  // an empty array
  EXPECT_EQ(scenery[1].vertex_count, 0);
  VERTEX_NORMAL_SLOT marker[2];
  light_marker_vertices(marker, model);
  EXPECT_EQ(marker[0].vertex_count, 3);
  EXPECT_NE(marker[1].normals, nullptr);
  free_vertex_normals(player, PLAYER_NORMAL_SLOTS);
  free_vertex_normals(scenery, SCENERY_NORMAL_SLOTS);
  free_vertex_normals(marker, 2);
  free_model_contents(model);
}

}  // namespace
