/*
 * Checks with small exact numbers that the vector helpers fill the caller's out vector and return
 * the result as well.
 */
#include <gtest/gtest.h>

#include "match_model/vector_maths.h"

namespace {

TEST(ModelVectorServices, DifferenceScaleAndSumWriteTheirOutVector) {
  const VECTOR_3D a(1, 2, 3);
  const VECTOR_3D b(4, -6, 0.5f);
  VECTOR_3D out;
  EXPECT_EQ(&a.difference_from(b, out), &out);
  // The argument is subtracted from the receiver: 1 - 4, 2 + 6, 3 - 0.5.
  EXPECT_EQ(out, VECTOR_3D(-3, 8, 2.5f));
  EXPECT_EQ(a.scaled_by(-2, out), VECTOR_3D(-2, -4, -6));
  EXPECT_EQ(a.sum_with(b, out), VECTOR_3D(5, -4, 3.5f));
  // The out vector may be one of the operands.
  VECTOR_3D c(1, 1, 1);
  c.sum_with(c, c);
  EXPECT_EQ(c, VECTOR_3D(2, 2, 2));
  c.difference_from(VECTOR_3D(1, 0, 0), c);
  EXPECT_EQ(c, VECTOR_3D(1, 2, 2));
}

}  // namespace
