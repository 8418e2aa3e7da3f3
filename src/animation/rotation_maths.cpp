/*
 * Converts rotations between quaternions, matrices and Euler turns, and composes, interpolates and
 * reflects them. The functions hold no state and do not normalise their input, so callers supply
 * unit quaternions and pure rotation matrices. quat_slerp passes its target through
 * quat_same_hemisphere first, so that it turns the shorter way round.
 */
#include "animation/rotation_maths.h"

#include <cmath>

QUATERNION quat_compose(const QUATERNION& a, const QUATERNION& b) {
  QUATERNION r;
  r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  r.x = a.x * b.w + a.w * b.x + a.y * b.z - a.z * b.y;
  r.y = a.y * b.w + a.w * b.y + a.z * b.x - a.x * b.z;
  r.z = a.z * b.w + a.w * b.z + a.x * b.y - a.y * b.x;
  return r;
}

MATRIX_3x3 quat_to_matrix(const QUATERNION& q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  MATRIX_3x3 m;
  m.set(1.0f - 2.0f * yy - 2.0f * zz, 2.0f * (xy - wz), 2.0f * (xz + wy),
        2.0f * (xy + wz), 1.0f - 2.0f * xx - 2.0f * zz, 2.0f * (yz - wx),
        2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * xx - 2.0f * yy);
  return m;
}

// The trace gives the angle, the antisymmetric part the axis. The differences are taken in the
// order that negates the axis, hence the inverse: a quarter turn about z has (0,1) = -1 and (1,0)
// = 1, so az = -2, length = 2 and the result is w = 0.707, z = -0.707.
QUATERNION quat_from_matrix(const MATRIX_3x3& m) {
  const float c = (m.at(0, 0) + m.at(1, 1) + m.at(2, 2) - 1.0f) * 0.5f;
  // Rounding can push c just past 1 or -1, where acos gives no number.
  const float theta = c <= -1.0f ? 3.14159265f : (c >= 1.0f ? 0.0f : std::acos(c));
  const float ax = m.at(1, 2) - m.at(2, 1);
  const float ay = m.at(2, 0) - m.at(0, 2);
  const float az = m.at(0, 1) - m.at(1, 0);
  const float length = std::sqrt(ax * ax + ay * ay + az * az);
  const float s = std::sin(theta * 0.5f);
  QUATERNION q;
  if (length >= 0.00001f) {
    q.w = std::fmax(0.0f, std::cos(theta * 0.5f));  // theta is at most pi
    q.x = s * ax / length;
    q.y = s * ay / length;
    q.z = s * az / length;
    return q;
  }
  // length is twice the sine of theta, so it vanishes for no turn as well as for a half turn. A
  // small theta leaves q as the identity.
  if (theta > 1.0f) {
    // A half turn: the axis comes from the diagonal, its signs from the off-diagonal products,
    // with the largest component kept positive. Inverse and rotation agree for a half turn.
    float cx = std::sqrt(std::fmax(0.0f, (m.at(0, 0) + 1.0f) * 0.5f));
    float cy = std::sqrt(std::fmax(0.0f, (m.at(1, 1) + 1.0f) * 0.5f));
    float cz = std::sqrt(std::fmax(0.0f, (m.at(2, 2) + 1.0f) * 0.5f));
    // For a half turn an off-diagonal entry is twice the product of two axis components, so a
    // negative one means opposite signs. With the axis (0.707, -0.707, 0), entry (0,1) is -1 and
    // cy is flipped.
    if (cx >= cy && cx >= cz) {
      if (m.at(0, 1) < 0.0f) cy = -cy;
      if (m.at(0, 2) < 0.0f) cz = -cz;
    } else if (cy >= cz) {
      if (m.at(0, 1) < 0.0f) cx = -cx;
      if (m.at(1, 2) < 0.0f) cz = -cz;
    } else {
      if (m.at(0, 2) < 0.0f) cx = -cx;
      if (m.at(1, 2) < 0.0f) cy = -cy;
    }
    q.w = std::fmax(0.0f, std::cos(theta * 0.5f));  // theta is at most pi
    q.x = s * cx;
    q.y = s * cy;
    q.z = s * cz;
  }
  return q;
}

// Angles are in radians. The product applies the x turn first, then y, then z.
QUATERNION quat_from_euler(float a, float b, float c) {
  const float ca = std::cos(a * 0.5f), sa = std::sin(a * 0.5f);
  const float cb = std::cos(b * 0.5f), sb = std::sin(b * 0.5f);
  const float cc = std::cos(c * 0.5f), sc = std::sin(c * 0.5f);
  QUATERNION q;
  q.w = ca * cb * cc + sa * sb * sc;
  q.x = sa * cb * cc - ca * sb * sc;
  q.y = ca * sb * cc + sa * cb * sc;
  q.z = ca * cb * sc - sa * sb * cc;
  return q;
}

QUATERNION quat_same_hemisphere(const QUATERNION& q0, const QUATERNION& q1) {
  const float dw = q0.w - q1.w, dx = q0.x - q1.x, dy = q0.y - q1.y, dz = q0.z - q1.z;
  const float sw = q0.w + q1.w, sx = q0.x + q1.x, sy = q0.y + q1.y, sz = q0.z + q1.z;
  const float apart = dw * dw + dx * dx + dy * dy + dz * dz;
  const float together = sw * sw + sx * sx + sy * sy + sz * sz;
  // A tie keeps q1 as it is.
  if (apart > together) return QUATERNION{-q1.w, -q1.x, -q1.y, -q1.z};
  return q1;
}

QUATERNION quat_slerp(const QUATERNION& q0, const QUATERNION& q1_in, float u) {
  QUATERNION q1 = quat_same_hemisphere(q0, q1_in);
  const float c = q0.w * q1.w + q0.x * q1.x + q0.y * q1.y + q0.z * q1.z;
  float k0, k1;
  if (c + 1.0f > 0.00001f) {
    // Near-equal rotations use linear weights: the sine would be close to zero, and rounding can
    // lift c above 1, outside the range of acos.
    if (1.0f - c > 0.00001f) {
      // With theta at 90 degrees and u = 0.5 both weights are 0.707, which keeps the result at
      // unit length.
      const float theta = std::acos(c);
      const float s = std::sin(theta);
      k0 = std::sin((1.0f - u) * theta) / s;
      k1 = std::sin(u * theta) / s;
    } else {
      k0 = 1.0f - u;
      k1 = u;
    }
  } else {
    // Opposite rotations: go a quarter turn around a perpendicular quaternion.
    q1 = QUATERNION{q0.z, -q0.y, q0.x, -q0.w};
    k0 = std::sin((1.0f - u) * 1.5707964f);
    k1 = std::sin(u * 1.5707964f);
  }
  return QUATERNION{k0 * q0.w + k1 * q1.w, k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y,
                    k0 * q0.z + k1 * q1.z};
}

VECTOR_3D matrix_times_vector(const MATRIX_3x3& m, const VECTOR_3D& v) {
  return VECTOR_3D(m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
                   m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
                   m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z);
}

// Entries with exactly one index on x change sign; (0,0) would change twice and stays. The result
// is still a rotation, and a second call restores the input.
void matrix_mirror_x(MATRIX_3x3& m) {
  m.m[1] = -m.m[1];
  m.m[2] = -m.m[2];
  m.m[3] = -m.m[3];
  m.m[6] = -m.m[6];
}
