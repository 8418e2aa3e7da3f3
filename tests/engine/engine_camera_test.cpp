/*
 * Checks the engine camera, its pixel-scaled overlay mode and the conversions between client,
 * desktop and the fixed 640 by 480 screen. Each test starts from a 45 degree lens and an eye at z
 * = -1000 looking at the origin. Overlays save the view on the outermost begin and restore it on
 * the matching end, unless the view is changed in between.
 */
#include "engine/engine_camera.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace {

using engine_test::POINT_3;

struct CAMERA_TEST : ::testing::Test {
  void SetUp() override {
    engine_test::start_engine();
    camera_set_lens(45, 100, 35000);
    look(POINT_3{0, 0, -1000}, POINT_3{0, 0, 0}, 0);
  }
  // The points are taken by value so that their addresses can be passed on as vectors.
  void look(POINT_3 eye, POINT_3 target, float roll) {
    camera_set(engine_test::as_vectors(&eye), engine_test::as_vectors(&target), roll);
  }
};

TEST_F(CAMERA_TEST, ProjectionScaleFollowsTheModeHeight) {
  // Half the mode height over the tangent of half the angle: 240 / tan(22.5 degrees) = 579.41.
  // Resizing the client to 800 by 600 leaves it alone.
  EXPECT_NEAR(camera_projection_scale(), -579.41f, 0.01f);
  viewport_on_resize(800, 600);
  EXPECT_NEAR(camera_projection_scale(), -579.41f, 0.01f);
}

TEST_F(CAMERA_TEST, OverlayPutsAVertexThatManyPixelsFromTheCentre) {
  overlay_begin();
  EXPECT_NEAR(engine_camera().eye[2], 579.41f, 0.01f);
  EXPECT_FLOAT_EQ(overlay_x_factor(), 1.0f);
  struct CASE {
    POINT_3 p;
    int32_t x, y;
  };
  // With the eye 579.41 from the plane z = 0, one unit there covers one pixel. The centre is (320,
  // 240), so x = 100 lands at 420 and y = 50 at 290.
  for (const CASE& c : {CASE{{100, 0, 0}, 420, 240}, CASE{{0, 50, 0}, 320, 290}, CASE{{-200, -100, 0}, 120, 140}}) {
    POINT_3 p = c.p;
    int32_t x = 0, y = 0;
    ASSERT_EQ(camera_project_clamped(engine_test::as_vectors(&p), &x, &y), 1);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  overlay_end();
}

TEST_F(CAMERA_TEST, OverlaysNestAndTheLastEndRestoresTheView) {
  look(POINT_3{10, 20, -300}, POINT_3{1, 2, 3}, 5);
  camera_set_fov(60);
  overlay_begin();
  overlay_begin();
  overlay_end();
  // Two begins need two ends, so the first end leaves the overlay and its 45 degree lens in force.
  EXPECT_EQ(overlay_active(), 1);
  EXPECT_FLOAT_EQ(engine_camera().fov, 45.0f);
  overlay_end();
  EXPECT_EQ(overlay_active(), 0);
  const ENGINE_CAMERA& c = engine_camera();
  EXPECT_FLOAT_EQ(c.fov, 60.0f);
  EXPECT_FLOAT_EQ(c.eye[0], 10.0f);
  EXPECT_FLOAT_EQ(c.target[2], 3.0f);
  EXPECT_FLOAT_EQ(c.roll, 5.0f);
}

TEST_F(CAMERA_TEST, AViewChangeInsideAnOverlayEndsItUnrestored) {
  overlay_begin();
  look(POINT_3{7, 8, -900}, POINT_3{0, 0, 0}, 0);
  EXPECT_EQ(overlay_active(), 0);
  // With the overlay already ended, this call must not bring back the view saved at its start.
  overlay_end();
  EXPECT_FLOAT_EQ(engine_camera().eye[0], 7.0f);
  EXPECT_FLOAT_EQ(engine_camera().eye[2], -900.0f);
}

TEST_F(CAMERA_TEST, PointsOutsideTheViewLandOnItsBorder) {
  struct CASE {
    const char* what;
    POINT_3 p;
    int32_t x, y;  // -1: any value
  };
  // World +x is drawn to the left with this eye; y grows downward.
  const CASE cases[] = {
      {"far to the left", {5000, 0, 0}, 0, 240},
      {"behind and to the left", {300, 0, -1500}, 0, 240},
      {"straight above", {0, -20000, 0}, 320, 0},
      {"straight below, behind", {0, 900, -2000}, 320, 480},
      {"straight behind the eye", {0, 0, -2000}, 320, 480},
  };
  for (const CASE& c : cases) {
    POINT_3 p = c.p;
    // Starting at -7, which is not on any border, shows that both outputs are written even when
    // the result is 0.
    int32_t x = -7, y = -7;
    EXPECT_EQ(camera_project_clamped(engine_test::as_vectors(&p), &x, &y), 0) << c.what;
    if (c.x >= 0) {
      EXPECT_EQ(x, c.x) << c.what;
    }
    if (c.y >= 0) {
      EXPECT_EQ(y, c.y) << c.what;
    }
    EXPECT_TRUE(x == 0 || x == 640 || y == 0 || y == 480) << c.what << " " << x << "," << y;
  }
}

TEST_F(CAMERA_TEST, ViewportGetAlwaysGivesTheClientRectangle) {
  viewport_set(10, 20, 100, 50);
  int32_t x, y, w, h;
  viewport_get(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The viewport did change in the context; only the getter ignores it.
  EXPECT_EQ(gl_current()->viewport_width, 100);
}

TEST_F(CAMERA_TEST, ScreenCoordinatesFollowTheClientSize) {
  viewport_on_resize(800, 600);
  const platform::RECT_I client = platform::window_client_rect(engine_window());
  // The far corner of the client, in desktop coordinates: 800 * 640 / 800 = 640 and 600 * 480 /
  // 600 = 480.
  int32_t x = client.left + 800, y = client.top + 600;
  desktop_to_screen(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 480);
  screen_to_desktop(&x, &y);
  EXPECT_EQ(x, client.left + 800);
  // The opposite scaling: 320 * 800 / 640 = 400 and, below, 240 * 600 / 480 = 300.
  EXPECT_EQ(scale_x_to_client(320), 400);
  EXPECT_EQ(scale_y_to_client(240), 300);
}

}  // namespace
