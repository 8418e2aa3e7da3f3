/*
 * Checks that the capability probes answer 0 and leave no texture under renderer 1, and that a
 * failed back buffer lock ends the process.
 */
#include "engine/capability_tests.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace {

TEST(CapabilityTests, OnTheSoftwareRendererEachReturnsAtOnce) {
  engine_test::start_engine();
  renderer_select(1);
  // Starts at 5 so that the zero below must have been written by the call.
  int32_t correction = 5;
  EXPECT_EQ(test_alpha_support(), 0);
  EXPECT_EQ(test_colour_key_support(), 0);
  EXPECT_EQ(test_last_pixel(&correction), 0);
  EXPECT_EQ(correction, 0);
  EXPECT_EQ(texture_count(), 0);
}

TEST(CapabilityTests, ABackBufferThatWillNotLockStopsTheProgram) {
  engine_test::start_engine();
  EXPECT_EXIT(
      {
        platform::surface_fail_next_locks(1);
        test_alpha_support();
      },
      ::testing::ExitedWithCode(1), "sw load texture");
}

}  // namespace
