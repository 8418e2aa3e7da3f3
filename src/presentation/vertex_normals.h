// Smoothed per-vertex normals for lit model instances, computed once when an instance is built.
// Vertices at the same place (texture seams) share one normal.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_file.h"

// One object's normals (tracked, "RTLighting vertex normals").
struct VERTEX_NORMAL_SLOT {
  VECTOR_3D* normals = nullptr;
  int32_t vertex_count = 0;
};

constexpr int32_t PLAYER_NORMAL_SLOTS = 19;
constexpr int32_t SCENERY_NORMAL_SLOTS = 300;
// Two positions closer than this on every axis count as the same place (engine units).
constexpr float NORMAL_WELD_DISTANCE = 0.01f;

// A player instance: all 19 counts cleared; objects with at least one vertex get an array.
void light_vertices(VERTEX_NORMAL_SLOT (&slots)[PLAYER_NORMAL_SLOTS], const QRM_MODEL& model);
// A scenery instance: all 300 counts cleared; every object gets an array (an empty one without
// vertices).
void light_scenery_vertices(VERTEX_NORMAL_SLOT (&slots)[SCENERY_NORMAL_SLOTS], const QRM_MODEL& model);
// A marker instance: one slot per object of the model; only the first count is cleared first.
void light_marker_vertices(VERTEX_NORMAL_SLOT* slots, const QRM_MODEL& model);
// Releases the arrays of slot_count slots and clears them.
void free_vertex_normals(VERTEX_NORMAL_SLOT* slots, int32_t slot_count);
