/*
 * Checks the quaternion and matrix helpers against each other and against angles worked out by
 * hand. A shared set of unit quaternions, with half turns among them, is run through composition,
 * conversion and mirroring. Results are compared entry by entry as matrices, or as rotations
 * through expect_same_rotation where the sign of a quaternion does not matter.
 */
#include "animation/rotation_maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Needs a quaternion that is not all zeros, as the length is the divisor.
QUATERNION normalised(QUATERNION q) {
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return QUATERNION{q.w / n, q.x / n, q.y / n, q.z / n};
}

// q and -q are the same rotation, so the size of the dot product is compared and not its sign.
// Both must have unit length. The measure is flat near 1: a tolerance of 1e-5 still lets through a
// turn of about 0.009 radians.
void expect_same_rotation(const QUATERNION& a, const QUATERNION& b, float tolerance = 1e-5f) {
  const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance) << a.w << " " << a.x << " " << a.y << " " << a.z << " / " << b.w << " "
                                               << b.x << " " << b.y << " " << b.z;
}

MATRIX_3x3 product(const MATRIX_3x3& a, const MATRIX_3x3& b) {
  MATRIX_3x3 r = b;
  return r.multiply(a);  // a * b
}

// At a half turn w is 0 and the trace of the matrix is -1, so w cannot serve as divisor when going
// back from a matrix. The last sample, with w near 0.01, comes close to that.
const QUATERNION SAMPLES[] = {
    normalised({1.0f, 0.0f, 0.0f, 0.0f}), normalised({0.9f, 0.1f, -0.3f, 0.2f}), normalised({0.2f, 0.7f, 0.1f, -0.6f}),
    normalised({0.0f, 0.0f, 1.0f, 0.0f}),  // a half turn about y
    normalised({0.0f, 0.6f, 0.0f, 0.8f}),  // a half turn about a tilted axis
    normalised({0.01f, 0.99f, 0.1f, 0.0f}),
};

}  // namespace

TEST(RotationMaths, ComposeMatchesMatrixProduct) {
  for (const QUATERNION& a : SAMPLES) {
    for (const QUATERNION& b : SAMPLES) {
      const MATRIX_3x3 expected = product(quat_to_matrix(a), quat_to_matrix(b));
      const MATRIX_3x3 got = quat_to_matrix(quat_compose(a, b));
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(got.m[i], expected.m[i], 1e-5f);
    }
  }
}

TEST(RotationMaths, FromMatrixGivesTheInverseWithNonNegativeW) {
  for (const QUATERNION& q : SAMPLES) {
    const QUATERNION back = quat_from_matrix(quat_to_matrix(q));
    EXPECT_GE(back.w, 0.0f);
    // The conversion back yields the conjugate, so x, y and z are negated before comparing with q.
    expect_same_rotation(QUATERNION{back.w, -back.x, -back.y, -back.z}, q, 1e-4f);
  }
}

TEST(RotationMaths, EulerYawTurnsForwardTowardPlusX) {
  const QUATERNION q = quat_from_euler(0.0f, 1.5707964f, 0.0f);
  const VECTOR_3D v = matrix_times_vector(quat_to_matrix(q), VECTOR_3D(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  const QUATERNION about_x = quat_from_euler(0.3f, 0.0f, 0.0f);
  // A quaternion holds the sine of half the angle: 0.3 gives sin(0.15).
  EXPECT_NEAR(about_x.x, std::sin(0.15f), 1e-6f);
}

TEST(RotationMaths, SlerpEndsAndMiddle) {
  const QUATERNION a = SAMPLES[1];
  const QUATERNION b = SAMPLES[2];
  expect_same_rotation(quat_slerp(a, b, 0.0f), a);
  expect_same_rotation(quat_slerp(a, b, 1.0f), b);
  // The far sign of b is the same rotation: the path must not go the long way.
  const QUATERNION far{-b.w, -b.x, -b.y, -b.z};
  expect_same_rotation(quat_slerp(a, far, 0.5f), quat_slerp(a, b, 0.5f));
  // A default quaternion stands for no turn here, so halfway to a yaw of 1.0 must be a yaw of 0.5.
  const QUATERNION half = quat_slerp(QUATERNION{}, quat_from_euler(0.0f, 1.0f, 0.0f), 0.5f);
  expect_same_rotation(half, quat_from_euler(0.0f, 0.5f, 0.0f));
  // Equal ends give the end.
  expect_same_rotation(quat_slerp(a, a, 0.3f), a);
}

TEST(RotationMaths, SameHemisphereFlipsOnlyTheFarSign) {
  const QUATERNION a = SAMPLES[1];
  const QUATERNION far{-a.w, -a.x, -a.y, -a.z};
  // The dot product of a and far is -1, so far is negated and becomes a again.
  const QUATERNION near = quat_same_hemisphere(a, far);
  EXPECT_FLOAT_EQ(near.w, a.w);
  EXPECT_FLOAT_EQ(quat_same_hemisphere(a, a).x, a.x);
}

TEST(RotationMaths, MirrorXReflectsTheRotation) {
  // Reflecting through x = 0 maps a rotation (w, x, y, z) to (w, x, -y, -z).
  for (const QUATERNION& q : SAMPLES) {
    MATRIX_3x3 m = quat_to_matrix(q);
    matrix_mirror_x(m);
    const MATRIX_3x3 expected = quat_to_matrix(QUATERNION{q.w, q.x, -q.y, -q.z});
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], expected.m[i], 1e-6f);
  }
}
