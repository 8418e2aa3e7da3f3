/*
 * Sets up the lights over a stale switched-on row, then reads the one light left by count,
 * direction and both level calls.
 */
#include <gtest/gtest.h>

#include "presentation/scene_lights.h"

namespace {

TEST(ModelLights, TheSunIsTheOneLightAfterSetUp) {
  scene_lights.rows[4].flags = SCENE_LIGHT_ON;
  init_lights();
  EXPECT_EQ(get_light_count(), 1);
  VECTOR_3D direction;
  EXPECT_EQ(get_light_direction(0, direction), 1);
  // The unit vector along (-2, -3, 2): its length is 4.1231, so 2 becomes 0.48507 and 3 becomes
  // 0.72761.
  EXPECT_NEAR(direction.x, -0.48507f, 1e-5f);
  EXPECT_NEAR(direction.y, -0.72761f, 1e-5f);
  EXPECT_NEAR(direction.z, 0.48507f, 1e-5f);
  EXPECT_EQ(get_light_direction(1, direction), -1);
  uint8_t diffuse = 0;
  uint8_t ambient = 0;
  get_light(diffuse, ambient, direction);
  EXPECT_EQ(diffuse, 160);
  EXPECT_EQ(ambient, 95);
  get_light_levels(diffuse, ambient, direction);
  EXPECT_EQ(diffuse, 217);
  EXPECT_EQ(ambient, 38);
  EXPECT_NEAR(direction.y, -0.72761f, 1e-5f);
}

}  // namespace
