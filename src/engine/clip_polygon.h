// Clipping of one polygon in clip space against the six planes of the view volume, shared by the
// hardware triangle routine and the software set-up.
#pragma once
#include <cstdint>

constexpr int32_t CLIP_POLYGON_MAX_VERTICES = 9;
constexpr int32_t CLIP_ATTRIBUTES = 14;

// Attribute positions within a vertex.
enum CLIP_ATTRIBUTE : int32_t {
  CLIP_X = 0, CLIP_Y, CLIP_Z, CLIP_W, CLIP_U, CLIP_V, CLIP_SPARE, CLIP_R, CLIP_G, CLIP_B, CLIP_A,
};
// Position, w, u, v, r, g, b, a.
constexpr int32_t CLIP_MASK_HARDWARE = 0x7BF;

struct CLIP_POLYGON {
  int32_t count = 0;
  int32_t attribute_mask = 0;
  float vertices[CLIP_POLYGON_MAX_VERTICES][CLIP_ATTRIBUTES] = {};
};

constexpr int32_t CLIP_RESULT_OUTSIDE = 0;
constexpr int32_t CLIP_RESULT_CLIPPED = 1;
constexpr int32_t CLIP_RESULT_INSIDE = 2;

// 2 nothing to clip, 0 outside (count set to 0), 1 clipped.
int32_t clip_polygon(CLIP_POLYGON* polygon);
