// Quaternions (stored w, x, y, z) and the matrix operations of the skeleton. Matrices are rows
// first and act on column vectors.
#pragma once
#include "match_model/vector_maths.h"

struct QUATERNION {
  float w = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
static_assert(sizeof(QUATERNION) == 16);

// a (x) b, the Hamilton product: b's rotation first, then a's.
QUATERNION quat_compose(const QUATERNION& a, const QUATERNION& b);
// The rotation matrix of a unit quaternion.
MATRIX_3x3 quat_to_matrix(const QUATERNION& q);
// The quaternion of the inverse of the matrix's rotation (callers negate x, y and z for the rotation
// itself); w is never negative.
QUATERNION quat_from_matrix(const MATRIX_3x3& m);
// Half-angle product of turns a about x, b about y and c about z.
QUATERNION quat_from_euler(float a, float b, float c);
// q1, or -q1 when that lies nearer to q0 (both name the same rotation).
QUATERNION quat_same_hemisphere(const QUATERNION& q0, const QUATERNION& q1);
QUATERNION quat_slerp(const QUATERNION& q0, const QUATERNION& q1, float u);

VECTOR_3D matrix_times_vector(const MATRIX_3x3& m, const VECTOR_3D& v);
// Reflection of a rotation through the x = 0 plane: entries (0,1), (0,2), (1,0), (2,0) negated.
void matrix_mirror_x(MATRIX_3x3& m);
