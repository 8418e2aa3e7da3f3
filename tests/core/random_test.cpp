/*
 * Pins the random generator to its known sequence for a fixed seed and to its range.
 */
#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, SeedOneGivesTheClassicSequence) {
  random_seed(1);
  EXPECT_EQ(random_int(), 41);
  EXPECT_EQ(random_int(), 18467);
  EXPECT_EQ(random_int(), 6334);
}

TEST(Random, DrawsStayInFifteenBits) {
  random_seed(77);
  // The extremes start swapped so the first draw replaces both. A million draws over 32768 values
  // give about 30 hits each, enough to reach both ends.
  int low = RANDOM_MAX, high = 0;
  for (int i = 0; i < 1000000; ++i) {
    int v = random_int();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, RANDOM_MAX);
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, RANDOM_MAX);
}
