/*
 * Does the vector and matrix arithmetic of the match model, solves quadratics for flight times,
 * wraps angle differences and steps a bounded random value. The in-place vector methods carry the
 * arithmetic; the header's operators call them on a copy, and the free functions such as
 * vector_add go through those operators. The matrix setters funnel into set, and both root pickers
 * share solve_quadratic. Nothing here keeps state between calls, though random_walk draws from the
 * shared random_int source.
 */
#include "match_model/vector_maths.h"

#include <cmath>

#include "core/random.h"

void VECTOR_3D::scale_in_place(float s) {
  x *= s;
  y *= s;
  z *= s;
}

void VECTOR_3D::subtract_in_place(const VECTOR_3D& o) {
  x -= o.x;
  y -= o.y;
  z -= o.z;
}

void VECTOR_3D::add_in_place(const VECTOR_3D& o) {
  x += o.x;
  y += o.y;
  z += o.z;
}

void VECTOR_3D::divide_in_place(float s) {
  x /= s;
  y /= s;
  z /= s;
}

VECTOR_3D& VECTOR_3D::negated(VECTOR_3D& destination) const {
  // The new vector is built whole before the assignment, so destination may be this same vector.
  destination = VECTOR_3D(-x, -y, -z);
  return destination;
}

VECTOR_3D& VECTOR_3D::difference_from(const VECTOR_3D& other, VECTOR_3D& out) const {
  out = VECTOR_3D(x - other.x, y - other.y, z - other.z);
  return out;
}

VECTOR_3D& VECTOR_3D::scaled_by(float s, VECTOR_3D& out) const {
  out = VECTOR_3D(x * s, y * s, z * s);
  return out;
}

VECTOR_3D& VECTOR_3D::sum_with(const VECTOR_3D& other, VECTOR_3D& out) const {
  out = VECTOR_3D(x + other.x, y + other.y, z + other.z);
  return out;
}

void VECTOR_3D::transform_by(const MATRIX_3x3& t) {
  // Each row needs all three old components, so x, y and z are overwritten only after the three
  // sums are done.
  const float nx = t.m[0] * x + t.m[1] * y + t.m[2] * z;
  const float ny = t.m[3] * x + t.m[4] * y + t.m[5] * z;
  const float nz = t.m[6] * x + t.m[7] * y + t.m[8] * z;
  x = nx;
  y = ny;
  z = nz;
}

void VECTOR_3D::rotate_y(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Both results use the old x and z, hence the two locals. A quarter turn takes (0, 0, 1) to
  // about (1, 0, 0).
  const float nx = x * c + z * s;
  const float nz = z * c - x * s;
  x = nx;
  z = nz;
}

void VECTOR_3D::rotate_y_inplace(float a) { rotate_y(a); }

VECTOR_3D& copy_vector(VECTOR_3D& destination, const VECTOR_3D& source) {
  destination = source;
  return destination;
}

VECTOR_3D& copy_vector_to(const VECTOR_3D& source, VECTOR_3D& destination) {
  destination = source;
  return destination;
}

VECTOR_3D& vector_add(VECTOR_3D& result, VECTOR_3D left, const VECTOR_3D& right) {
  return result = left + right;
}

VECTOR_3D& vector_sub(VECTOR_3D& result, VECTOR_3D left, const VECTOR_3D& right) {
  return result = left - right;
}

VECTOR_3D& vector_scale(VECTOR_3D& result, VECTOR_3D vector, float s) { return result = vector * s; }

VECTOR_3D& scalar_times_vector(VECTOR_3D& result, float s, VECTOR_3D vector) {
  return result = vector * s;
}

VECTOR_3D& vector_divide(VECTOR_3D& result, VECTOR_3D vector, const float& s) {
  // The quotient is finished before result is written, so s may refer to a component of result.
  return result = vector / s;
}

MATRIX_3x3& MATRIX_3x3::set(float m00, float m01, float m02, float m10, float m11, float m12,
                            float m20, float m21, float m22) {
  m[0] = m00;
  m[1] = m01;
  m[2] = m02;
  m[3] = m10;
  m[4] = m11;
  m[5] = m12;
  m[6] = m20;
  m[7] = m21;
  m[8] = m22;
  return *this;
}

MATRIX_3x3& MATRIX_3x3::set_identity() { return set(1, 0, 0, 0, 1, 0, 0, 0, 1); }

MATRIX_3x3& MATRIX_3x3::set_rotation_y(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return set(c, 0, s, 0, 1, 0, -s, 0, c);
}

MATRIX_3x3& MATRIX_3x3::set_rotation_z(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return set(c, -s, 0, s, c, 0, 0, 0, 1);
}

MATRIX_3x3& MATRIX_3x3::multiply(const MATRIX_3x3& other) {
  // Formed apart first, so squaring a matrix reads none of its own new values.
  float product[9];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Row r of other times column c of this matrix: the product applies the present rotation
      // first, then other.
      product[3 * r + c] = other.m[3 * r] * m[c] + other.m[3 * r + 1] * m[3 + c] +
                           other.m[3 * r + 2] * m[6 + c];
    }
  }
  for (int i = 0; i < 9; ++i) m[i] = product[i];
  return *this;
}

float angle_difference(float a, float b) {
  const float d = a - b;
  // Nearest count of whole turns in d. For a = 3, b = -3, d = 6 gives about 0.95, so one turn
  // comes off and the result is about -0.283.
  const float turns = std::nearbyint(d * 0.15915494f);
  return d - turns * 6.2831855f;
}

float horizontal_length(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float horizontal_length_squared(const VECTOR_3D& v) { return v.x * v.x + v.z * v.z; }

namespace {

// r1 is the larger root only when a > 0; a negative a swaps them, so users must compare the two.
struct ROOT_PAIR {
  bool real;
  float r1;
  float r2;
};

ROOT_PAIR solve_quadratic(float a, float b, float c) {
  const float discriminant = b * b - 4.0f * a * c;
  // A zero discriminant passes and yields two equal roots.
  if (discriminant < 0.0f) return {false, -1.0f, -1.0f};
  const float mid = -b / (2.0f * a);
  const float spread = std::sqrt(discriminant) / (2.0f * a);
  return {true, mid + spread, mid - spread};
}

}  // namespace

float smallest_nonnegative_root(float a, float b, float c) {
  const ROOT_PAIR roots = solve_quadratic(a, b, c);
  if (!roots.real) return -1.0f;
  const bool first = roots.r1 >= 0.0f;
  const bool second = roots.r2 >= 0.0f;
  // For 1, -5, 6 the roots are 3 and 2, and 2 is returned.
  if (first && second) return roots.r1 < roots.r2 ? roots.r1 : roots.r2;
  if (first) return roots.r1;
  if (second) return roots.r2;
  return -1.0f;
}

float largest_nonnegative_root(float a, float b, float c) {
  const ROOT_PAIR roots = solve_quadratic(a, b, c);
  if (!roots.real) return -1.0f;
  const bool first = roots.r1 >= 0.0f;
  const bool second = roots.r2 >= 0.0f;
  if (first && second) return roots.r1 > roots.r2 ? roots.r1 : roots.r2;
  // With one root negative the other wins: 1, -1, -6 has roots 3 and -2 and gives 3.
  if (first) return roots.r1;
  if (second) return roots.r2;
  return -1.0f;
}

float earliest_root_or_linear(float a, float b, float c) {
  if (a != 0.0f) return smallest_nonnegative_root(a, b, c);
  // The linear root is returned unfiltered, so it can be negative: b = 2, c = 4 gives -2.
  return -c / b;
}

void random_walk(int32_t& value, int32_t count, int32_t min, int32_t max) {
  // Widened to 64 bits so that max - min cannot overflow. A range of 0 to 100 in 4 steps gives 25.
  const int64_t step = count >= 1 ? (static_cast<int64_t>(max) - min) / count : 0;
  int64_t walked = value;
  if (step >= 1) {
    // With step 25, a draw of 60 moves the value by 60 % 50 - 25 = -15.
    for (int32_t i = 0; i < count; ++i) walked += random_int() % (2 * step) - step;
  }
  // Limits apply only after the last step, so the walk may stray outside in between; a value that
  // took no steps is clamped too.
  if (walked < min) walked = min;
  if (walked > max) walked = max;
  value = static_cast<int32_t>(walked);
}
