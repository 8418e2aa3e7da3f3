/*
 * Pins down the conventions of the vector, angle, root and random-walk helpers: rotation
 * direction, multiplication order, rounding of ties and the answer for no root. Small whole
 * numbers are compared exactly, while results that pass through sines, roots or the rounded PI get
 * a tolerance. The random-walk tests set their own seed and compare positions in the number
 * stream, so they do not depend on the order in which tests run.
 */
#include "match_model/vector_maths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"

namespace {

constexpr float PI = 3.14159265f;

TEST(VectorMaths, SharedConstants) {
  EXPECT_EQ(LARGEST_FLOAT, std::numeric_limits<float>::max());
  EXPECT_EQ(LARGEST_FLOAT_ROOT, std::sqrt(LARGEST_FLOAT));
  EXPECT_EQ(ENGINE_SCALE, VECTOR_3D(-100, -100, 100));
  EXPECT_EQ(ZERO_VECTOR, VECTOR_3D(0, 0, 0));
}

TEST(VectorMaths, RotateYTurnsForwardIntoHeadingDirection) {
  VECTOR_3D v(0, 0, 1);
  v.rotate_y(PI / 2);
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  // The y part takes no share in the turn, so it must stay exactly 0; the other two go through a
  // rounded sine and cosine.
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  // A heading h moves along (sin h, 0, cos h), and the matrix form agrees.
  for (float h : {-2.5f, -0.3f, 0.7f, 3.0f}) {
    VECTOR_3D by_rotation(0, 0, 1);
    // The headings take both signs, and -2.5 and 3.0 lie beyond a quarter turn, where the cosine
    // is negative, so a wrong sign shows.
    by_rotation.rotate_y_inplace(h);
    VECTOR_3D by_matrix(0, 0, 1);
    MATRIX_3x3 m;
    m.set_rotation_y(h);
    by_matrix.transform_by(m);
    EXPECT_NEAR(by_rotation.x, std::sin(h), 1e-6f);
    EXPECT_NEAR(by_rotation.z, std::cos(h), 1e-6f);
    EXPECT_NEAR(by_matrix.x, by_rotation.x, 1e-6f);
    EXPECT_NEAR(by_matrix.z, by_rotation.z, 1e-6f);
  }
}

TEST(VectorMaths, MultiplyPreMultipliesAndSquaresItself) {
  MATRIX_3x3 a;
  a.set(1, 2, 3, 4, 5, 6, 7, 8, 10);
  MATRIX_3x3 b;
  b.set(0, 1, 0, 0, 0, 1, 1, 0, 0);
  // this <- other * this: b * a permutes a's rows.
  MATRIX_3x3 c = a;
  // The first row of b is (0, 1, 0), which picks a's second row, 4 5 6. The opposite order, a * b,
  // would begin with 3 1 2.
  c.multiply(b);
  const float expected_ba[9] = {4, 5, 6, 7, 8, 10, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.m[i], expected_ba[i]) << i;

  MATRIX_3x3 square = a;
  // The argument is the object itself, so every input must be read before any result is stored.
  // The first entry is 1*1 + 2*4 + 3*7 = 30; storing it early would spoil the entries that still
  // need the 1.
  square.multiply(square);
  const float expected_square[9] = {30, 36, 45, 66, 81, 102, 109, 134, 169};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(square.m[i], expected_square[i]) << i;
}

TEST(VectorMaths, VectorHelpers) {
  VECTOR_3D r;
  vector_add(r, VECTOR_3D(1, 2, 3), VECTOR_3D(4, 5, 6));
  EXPECT_EQ(r, VECTOR_3D(5, 7, 9));
  // r is input and output at once, which the helpers must allow.
  vector_sub(r, r, VECTOR_3D(1, 1, 1));
  EXPECT_EQ(r, VECTOR_3D(4, 6, 8));
  const float two = 2;
  vector_divide(r, r, two);
  EXPECT_EQ(r, VECTOR_3D(2, 3, 4));
  scalar_times_vector(r, 3, r);
  EXPECT_EQ(r, VECTOR_3D(6, 9, 12));
  VECTOR_3D n;
  EXPECT_EQ(&r.negated(n), &n);
  EXPECT_EQ(n, VECTOR_3D(-6, -9, -12));
  // The height of 100 is ignored: 3 and 4 give 5.
  EXPECT_EQ(horizontal_length(VECTOR_3D(3, 100, 4)), 5.0f);
  EXPECT_EQ(horizontal_length_squared(VECTOR_3D(3, 100, 4)), 25.0f);
}

struct ANGLE_CASE {
  float a;
  float b;
  float expected;
};

TEST(AngleWrap, WrapsIntoHalfTurnWithTiesToEven) {
  // The difference is divided by a full turn, rounded to a whole number, and that many turns are
  // taken off. For 1 and 7, -6 / 6.283 is about -0.95, which rounds to -1 and gives about 0.283.
  const ANGLE_CASE cases[] = {
      {0, 0, 0},
      {PI + 0.1f, 0, -PI + 0.1f},
      {-PI - 0.1f, 0, PI - 0.1f},
      {PI, 0, PI},          // quotient 0.5 goes to 0
      {3 * PI, 0, -PI},     // quotient 1.5 goes to 2
      {1.0f, 7.0f, 1.0f - 7.0f + 2 * PI},
      {20.0f, 0, 20.0f - 3 * 2 * PI},
  };
  for (const ANGLE_CASE& c : cases) {
    const float d = angle_difference(c.a, c.b);
    EXPECT_NEAR(d, c.expected, 2e-6f) << c.a << " - " << c.b;
    EXPECT_LE(std::fabs(d), PI + 1e-6f);
  }
  EXPECT_GT(angle_difference(PI, 0), 0.0f);
  EXPECT_LT(angle_difference(3 * PI, 0), 0.0f);
}

// Coefficients of a*t^2 + b*t + c with the expected answers; -1 means never, which cannot clash
// with a real answer of zero or more.
struct ROOT_CASE {
  float a, b, c;
  float smallest;
  float largest;
};

TEST(RootSolvers, NonNegativeRootsOrNever) {
  // In the falling flight the roots are about -0.096 and 2.134. The negative one is dropped, so
  // smallest and largest agree.
  const ROOT_CASE cases[] = {
      {1, 0, -1, 1, 1},      // t^2 - 1
      {1, 0, 1, -1, -1},     // no real root
      {1, -3, 2, 1, 2},      // roots 1 and 2
      {1, 3, 2, -1, -1},     // roots -1 and -2
      {1, -4, 4, 2, 2},      // a double root
      {1, 0, 0, 0, 0},       // a root at zero counts
      {-4.906f, 10, 1, 2.13384f, 2.13384f},  // a falling flight: one root ahead
      {-1, 3, -2, 1, 2},     // a < 0 swaps which root is which
  };
  for (const ROOT_CASE& c : cases) {
    EXPECT_NEAR(smallest_nonnegative_root(c.a, c.b, c.c), c.smallest, 1e-4f) << c.a << c.b << c.c;
    EXPECT_NEAR(largest_nonnegative_root(c.a, c.b, c.c), c.largest, 1e-4f) << c.a << c.b << c.c;
  }
}

TEST(RootSolvers, LinearWhenNoSquareTerm) {
  EXPECT_EQ(earliest_root_or_linear(0, 2, -4), 2.0f);
  // Here -0.5t - 4 = 0 gives t = -8: the linear case returns a negative root as it is, not as -1.
  EXPECT_EQ(earliest_root_or_linear(0, -0.5f, -4), -8.0f);
  EXPECT_EQ(earliest_root_or_linear(1, -3, 2), 1.0f);
}

TEST(RandomWalk, NeverLeavesItsBoundsAndReachesBoth) {
  random_seed(7);
  bool reached_min = false;
  bool reached_max = false;
  for (int round = 0; round < 5000; ++round) {
    // Each round starts again from 25, so a bound has to be reached within a single walk of six
    // steps.
    int32_t value = 25;
    random_walk(value, 6, -2, 35);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 35);
    reached_min |= value == -2;
    reached_max |= value == 35;
  }
  EXPECT_TRUE(reached_min);
  EXPECT_TRUE(reached_max);
}

TEST(RandomWalk, DrawsOnceForEveryStep) {
  random_seed(11);
  // Throws away six numbers to learn the seventh. After the same seed, a walk of six steps must
  // leave exactly that number next in line.
  for (int i = 0; i < 6; ++i) random_int();
  const int seventh = random_int();
  random_seed(11);
  int32_t value = 25;
  random_walk(value, 6, -2, 35);
  EXPECT_EQ(random_int(), seventh);
}

TEST(RandomWalk, TooNarrowForAStepOnlyClamps) {
  random_seed(3);
  const int before = random_int();
  random_seed(3);
  int32_t value = 50;
  random_walk(value, 0, 0, 40);  // no count
  EXPECT_EQ(value, 40);
  value = 5;
  random_walk(value, 10, 0, 5);  // c = 0
  EXPECT_EQ(value, 5);
  value = -3;
  // A negative count takes no step either, yet the value is still brought up to the lower bound.
  random_walk(value, -2, 0, 5);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(random_int(), before);  // nothing was drawn
}

}  // namespace
