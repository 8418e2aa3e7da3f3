/*
 * Checks that backend_kind() reports the headless backend once it is selected.
 */
#include <gtest/gtest.h>

#include "platform/backend.h"

TEST(Backend, ExplicitChoiceHolds) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  EXPECT_EQ(platform::backend_kind(), platform::BACKEND_KIND::headless);
}
