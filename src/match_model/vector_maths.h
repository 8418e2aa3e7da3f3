// Vectors, row-major 3x3 rotations, angle wrapping, flight-time roots and the bounded random walk.
// Everything is in the pitch frame: metres, seconds, radians, y up; a heading h moves along
// (sin h, 0, cos h).
#pragma once
#include <cstdint>

struct MATRIX_3x3;

struct VECTOR_3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr VECTOR_3D() = default;
  constexpr VECTOR_3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  VECTOR_3D* ref() { return this; }
  const VECTOR_3D* ref() const { return this; }
  void scale_in_place(float s);
  void subtract_in_place(const VECTOR_3D& other);
  void add_in_place(const VECTOR_3D& other);
  // No guard against s = 0: callers never divide by a zero length.
  void divide_in_place(float s);
  VECTOR_3D& negated(VECTOR_3D& destination) const;
  // out = this - other, this * s, this + other; out may be this vector or the other one.
  VECTOR_3D& difference_from(const VECTOR_3D& other, VECTOR_3D& out) const;
  VECTOR_3D& scaled_by(float s, VECTOR_3D& out) const;
  VECTOR_3D& sum_with(const VECTOR_3D& other, VECTOR_3D& out) const;
  // vector = M * vector
  void transform_by(const MATRIX_3x3& m);
  // Rotation about the vertical axis: x' = x cos a + z sin a, z' = z cos a - x sin a.
  void rotate_y(float a);
  void rotate_y_inplace(float a);

  VECTOR_3D& operator+=(const VECTOR_3D& o) { add_in_place(o); return *this; }
  VECTOR_3D& operator-=(const VECTOR_3D& o) { subtract_in_place(o); return *this; }
  VECTOR_3D& operator*=(float s) { scale_in_place(s); return *this; }
  VECTOR_3D& operator/=(float s) { divide_in_place(s); return *this; }
};
static_assert(sizeof(VECTOR_3D) == 12);

inline VECTOR_3D operator+(VECTOR_3D a, const VECTOR_3D& b) { return a += b; }
inline VECTOR_3D operator-(VECTOR_3D a, const VECTOR_3D& b) { return a -= b; }
inline VECTOR_3D operator*(VECTOR_3D a, float s) { return a *= s; }
inline VECTOR_3D operator*(float s, VECTOR_3D a) { return a *= s; }
inline VECTOR_3D operator/(VECTOR_3D a, float s) { return a /= s; }
inline VECTOR_3D operator-(const VECTOR_3D& a) { return VECTOR_3D(-a.x, -a.y, -a.z); }
inline bool operator==(const VECTOR_3D& a, const VECTOR_3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

VECTOR_3D& copy_vector(VECTOR_3D& destination, const VECTOR_3D& source);
VECTOR_3D& copy_vector_to(const VECTOR_3D& source, VECTOR_3D& destination);
VECTOR_3D& vector_add(VECTOR_3D& result, VECTOR_3D left, const VECTOR_3D& right);
VECTOR_3D& vector_sub(VECTOR_3D& result, VECTOR_3D left, const VECTOR_3D& right);
VECTOR_3D& vector_scale(VECTOR_3D& result, VECTOR_3D vector, float s);
VECTOR_3D& scalar_times_vector(VECTOR_3D& result, float s, VECTOR_3D vector);
VECTOR_3D& vector_divide(VECTOR_3D& result, VECTOR_3D vector, const float& s);

// Nine floats row by row, m[3r + c]; vectors are columns.
struct MATRIX_3x3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  float at(int r, int c) const { return m[3 * r + c]; }
  MATRIX_3x3& set(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                  float m21, float m22);
  MATRIX_3x3& set_identity();
  // Rows (cos a, 0, sin a), (0, 1, 0), (-sin a, 0, cos a): M v equals v.rotate_y(a).
  MATRIX_3x3& set_rotation_y(float a);
  // Rows (cos a, -sin a, 0), (sin a, cos a, 0), (0, 0, 1).
  MATRIX_3x3& set_rotation_z(float a);
  // this <- other * this; other may be this matrix itself.
  MATRIX_3x3& multiply(const MATRIX_3x3& other);
};
static_assert(sizeof(MATRIX_3x3) == 36);

// The constants every match-model unit carries.
constexpr float LARGEST_FLOAT = 3.4028235e38f;
constexpr float LARGEST_FLOAT_ROOT = 1.8446743e19f;
constexpr float MINUS_HUNDRED = -100.0f;
constexpr float PLUS_HUNDRED = 100.0f;
constexpr VECTOR_3D ZERO_VECTOR{0.0f, 0.0f, 0.0f};
// Pitch metres to engine units.
constexpr VECTOR_3D ENGINE_SCALE{MINUS_HUNDRED, MINUS_HUNDRED, PLUS_HUNDRED};

// a - b wrapped into [-pi, pi]; a tie in the turn count goes to the even integer.
float angle_difference(float a, float b);
float horizontal_length(const VECTOR_3D& v);
float horizontal_length_squared(const VECTOR_3D& v);
// Roots of a t^2 + b t + c = 0 (a != 0). -1 means never; of two equal roots the second is given.
float smallest_nonnegative_root(float a, float b, float c);
float largest_nonnegative_root(float a, float b, float c);
// With a = 0 the linear root -c / b (callers pass |b| > 0.1).
float earliest_root_or_linear(float a, float b, float c);
// count steps of r mod 2c - c, c = (max - min) / count, added to value, which is then kept in
// [min, max]. A walk too narrow for one step (count < 1 or c < 1) takes no steps.
void random_walk(int32_t& value, int32_t count, int32_t min, int32_t max);
