/*
 * Starts the engine on the headless backend and checks its accessors, frame nesting, overlay
 * scaling, visibility tests, presents and device changes. Engine state is global, so a test first
 * forgets it, directly or through start_engine, and then starts the mode it needs. Faults and
 * dialog answers are planted between that reset and the call that consumes them. Results are read
 * back from the current context, from surface pixels and from the headless dialog's run counter.
 */
#include "engine/engine_start.h"

#include <gtest/gtest.h>

#include "engine/d3d_context.h"
#include "engine/frame_present.h"
#include "engine/gl_context.h"
#include "engine_test_support.h"
#include "platform/device_rasteriser.h"

namespace {

using engine_test::POINT_3;

TEST(EngineStart, OpensTheModeWithItsCapabilityResults) {
  engine_test::start_engine();
  // Mode 0 is 640 by 480; the tests below that use the fixture rely on this size.
  EXPECT_EQ(screen_width(), 640);
  EXPECT_EQ(screen_height(), 480);
  EXPECT_EQ(engine_has_3d_device(), 1);
  EXPECT_NE(engine_back_surface(), nullptr);
  EXPECT_NE(engine_device(), nullptr);
  // The tests as they are drawn: each read pixel lies outside the test square.
  EXPECT_EQ(engine_test_results().alpha, 1);
  EXPECT_EQ(engine_test_results().colour_key, 1);
  EXPECT_EQ(engine_test_results().last_pixel, 0);
  EXPECT_EQ(render_colour_key_ok(), 1);
  EXPECT_EQ(texture_count(), 0);  // the test textures are gone again
  EXPECT_EQ(frame_depth(), 0);
}

TEST(EngineStart, WithoutAHardwareDeviceTheFlagIsClear) {
  engine_test::forget_engine();
  // The fault has to be set between the two calls: forget_engine clears the display faults, and
  // engine_start is what looks for the device. start_engine would leave no room for it.
  platform::display_faults().no_hardware = true;
  engine_start(0, 0, 0, 0);
  EXPECT_EQ(engine_has_3d_device(), 0);
}

TEST(EngineStart, TheLargestModeKeepsTheViewportWithinTheLayersLimit) {
  engine_test::forget_engine();
  engine_start(0, 0, 6, 1);
  EXPECT_EQ(screen_width(), 1600);
  EXPECT_EQ(screen_height(), 1280);
  // The screen is 1280 rows high, but the transform layer's viewport stops at 1200, so the two
  // heights must not be taken as equal in this mode.
  EXPECT_LE(gl_current()->viewport_height, 1200);
}

TEST(EngineStart, AModeOutsideTheTableIsFatal) {
  engine_test::forget_engine();
  // Mode 6 is the last one in the table, so 7 is the first bad number. The exit happens in a child
  // process, which leaves the engine state of this process as it was.
  EXPECT_EXIT(engine_start(0, 0, 7, 0), ::testing::ExitedWithCode(1), "Unknown screen mode 7");
}

struct FRAME_TEST : ::testing::Test {
  void SetUp() override { engine_test::start_engine(); }
};

// Two begins and one end leave the depth at 1 with the scene still open on the device; the second
// end brings it to 0 and closes the scene.
TEST_F(FRAME_TEST, FramesNestAndOnlyTheOutermostPairBracketsTheScene) {
  frame_begin();
  frame_begin();
  frame_end();
  EXPECT_EQ(frame_depth(), 1);
  EXPECT_TRUE(engine_device()->in_scene);
  frame_end();
  EXPECT_EQ(frame_depth(), 0);
  EXPECT_FALSE(engine_device()->in_scene);
}

TEST_F(FRAME_TEST, OverlayScalingLeavesTheCallersArrayAlone) {
  // The width changes from 640 to 800 while the height stays, so the overlay must be stretched for
  // the new shape of the screen.
  viewport_on_resize(800, 480);
  POINT_3 quad[4] = {{10, 0, 0}, {60, 0, 0}, {60, 40, 0}, {10, 40, 0}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  frame_begin();
  overlay_begin();
  draw_set_vertices(4, 1, engine_test::as_vectors(quad));
  draw_triangles(6, indices);
  // Vertex 1 has x 60 and lands near 475, which is 75 right of the middle of the 800 pixel width.
  // The second draw must give the same value: if scaling were applied to coordinates already
  // scaled, it would move further out.
  const float first = gl_current()->window[1][0];
  draw_triangles(6, indices);
  EXPECT_FLOAT_EQ(gl_current()->window[1][0], first);
  EXPECT_FLOAT_EQ(quad[1].x, 60.0f);
  EXPECT_NEAR(first - 400.0f, 75.0f, 0.2f);  // 60 pixels scaled by 800/480 over 640/480
  overlay_end();
  frame_end();
}

TEST_F(FRAME_TEST, VisibilityTestsLookForOneCommonOutsidePlane) {
  POINT_3 eye{0, 0, -1000}, target{0, 0, 0};
  camera_set(engine_test::as_vectors(&eye), engine_test::as_vectors(&target), 0);
  // Both points of left_box lie beyond the same side of the view, so one plane rejects them. The
  // straddling pair lies beyond opposite sides; neither point is in view, yet the line between
  // them crosses it, so the answer must be 1. An empty list counts as not visible.
  POINT_3 left_box[2] = {{5000, 0, 0}, {6000, 100, 50}};
  POINT_3 straddling[2] = {{5000, 0, 0}, {-5000, 0, 0}};
  EXPECT_EQ(draw_test_visible(2, engine_test::as_vectors(left_box)), 0);
  EXPECT_EQ(draw_test_visible(2, engine_test::as_vectors(straddling)), 1);
  EXPECT_EQ(draw_test_visible(0, engine_test::as_vectors(straddling)), 0);
  EXPECT_EQ(draw_test_range_visible(1, 1), 0);
}

TEST_F(FRAME_TEST, AHardwarePresentLeavesABlackPictureAndAFarDepth) {
  // A colour other than black goes in first, so the zero read afterwards can only come from the
  // present.
  platform::surface_fill(engine_back_surface(), nullptr, 0x7777);
  frame_present();
  EXPECT_EQ(platform::surface_read_pixel(engine_back_surface(), 100, 100), 0u);
  EXPECT_EQ(platform::surface_read_pixel(engine_back_surface()->attached_z, 100, 100), 0xFFFFu);
}

TEST_F(FRAME_TEST, AFillModeReplacesTheDeviceRoutineUntilTheRendererIsChosenAgain) {
  raster_set_fill_mode(3);
  EXPECT_NE(gl_current()->triangles, &d3d_draw_triangles);
  renderer_select(0);
  EXPECT_EQ(gl_current()->triangles, &d3d_draw_triangles);
}

// The run counter is compared with its earlier value: the call must return without opening the
// dialog at all.
TEST_F(FRAME_TEST, TheDeviceChoiceDoesNothingOnTheSoftwareRenderer) {
  renderer_select(1);
  const int32_t runs = platform::headless_dialog::run_count();
  display_choose_device();
  EXPECT_EQ(platform::headless_dialog::run_count(), runs);
}

TEST(DeviceChoice, AfterAChangedChoiceTheAccessorsGiveTheRebuiltSurfaces) {
  struct CASE {
    const char* what;
    int32_t device;
    int32_t mode;
  };
  // start_engine runs for each case and resets the dialog, so the run count is 1 both times and
  // the second case does not start from the first one's device.
  for (const CASE& c : {CASE{"a window", 0, -1}, CASE{"the emulation device", 1, 0}}) {
    engine_test::start_engine();
    // A mark tells the old back buffer from a rebuilt one, whose pixels start clear (a freed
    // block's address may be handed out again, so addresses prove nothing).
    platform::surface_write_pixel(engine_back_surface(), 0, 0, 0x1234);
    // The answer must be scripted before display_choose_device, since the headless dialog has no
    // user to wait for.
    platform::headless_dialog::script_choice(platform::DRIVER_CHOICE{0, c.device, c.mode});
    display_choose_device();
    EXPECT_EQ(platform::headless_dialog::run_count(), 1) << c.what;
    EXPECT_NE(platform::surface_read_pixel(engine_back_surface(), 0, 0), 0x1234u) << c.what;
    EXPECT_EQ(engine_back_surface(), framework_render_target()) << c.what;
    EXPECT_EQ(engine_device(), gl_current_context()->device) << c.what;
  }
}

// The snapshot's surface is lost with the device, but its pixels survive in memory, marked by
// saved being 1. The first present after the rebuild only turns them back into a surface; from the
// second one on the picture returns to the back buffer.
TEST_F(FRAME_TEST, TheSnapshotComesBackAfterADeviceRebuild) {
  renderer_select(1);
  platform::SURFACE* back = engine_back_surface();
  platform::surface_fill(back, nullptr, 0x1234);
  ASSERT_EQ(backbuffer_snapshot(), 1);
  frame_present();
  EXPECT_EQ(platform::surface_read_pixel(engine_back_surface(), 3, 3), 0x1234u);

  // A rebuild of the surfaces and the device, as a changed device choice makes it.
  platform::headless_dialog::script_choice(platform::DRIVER_CHOICE{0, 1, 0});
  driver_change_device();
  ASSERT_NE(engine_back_surface(), back);
  EXPECT_EQ(backbuffer_snapshot_state().surface, nullptr);
  EXPECT_EQ(backbuffer_snapshot_state().saved, 1);
  // A third value, different from the snapshot and from black, shows which present really copies
  // the picture back.
  platform::surface_fill(engine_back_surface(), nullptr, 0x0042);
  frame_present();  // re-creates the snapshot from memory; the back buffer is left alone
  EXPECT_NE(backbuffer_snapshot_state().surface, nullptr);
  EXPECT_EQ(backbuffer_snapshot_state().saved, 0);
  frame_present();
  EXPECT_EQ(platform::surface_read_pixel(engine_back_surface(), 3, 3), 0x1234u);
  // Once the snapshot is freed, a present leaves the back buffer black again.
  backbuffer_snapshot_free();
  frame_present();
  EXPECT_EQ(platform::surface_read_pixel(engine_back_surface(), 3, 3), 0u);
}

}  // namespace
