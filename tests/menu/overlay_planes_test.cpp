/*
 * Checks the colour planes laid over the screen: their fades, their blend across the corners and
 * how several planes combine. A plane is created, given corner colours and perhaps a target, then
 * started or activated; update_planes advances it by the clock and returns 1 once it has ended,
 * and plane_colour reads the result at a point. The clock moves only when a test advances it, so
 * each fraction of a fade is exact. Points are measured from the centre of the 640 by 480 screen.
 */
#include "menu/overlay_planes.h"

#include "menu_test_support.h"

namespace {

using menu_test::MENU_FIXTURE;

// The same value in each component of all four corners, which makes a plane of one flat colour.
PLANE_CORNERS all(float v) {
  PLANE_CORNERS p;
  for (PLANE_COLOUR& c : p.corner) c = PLANE_COLOUR{{v, v, v}};
  return p;
}

const PLANE_COLOUR LOW{{0, 0, 0}};
const PLANE_COLOUR HIGH{{255, 255, 255}};

class OverlayPlanes : public MENU_FIXTURE {};

TEST_F(OverlayPlanes, FadeFromBlackIsHalfGreyHalfWayAndEndsOnTime) {
  const int32_t plane = create_overlay_plane();
  ASSERT_EQ(plane, 0);
  set_plane_corners(plane, all(0));
  const float durations[3] = {750, 750, 750};
  set_plane_target(plane, durations, all(255), LOW, HIGH);
  start_plane(plane);
  // Half of 750 ms, so each component is 255 * 375 / 750 = 127.5. With equal corners the point
  // asked for makes no difference.
  platform::headless_clock::advance(375);
  EXPECT_EQ(update_planes(plane), 0);
  PLANE_COLOUR c;
  plane_colour(plane, 100, -50, &c);
  EXPECT_FLOAT_EQ(c.c[0], 127.5f);
  EXPECT_FLOAT_EQ(c.c[2], 127.5f);
  // This makes 749 ms in all, one short of the end, so the plane must still report 0; the next
  // millisecond completes it.
  platform::headless_clock::advance(374);
  EXPECT_EQ(update_planes(plane), 0);
  platform::headless_clock::advance(1);
  EXPECT_EQ(update_planes(plane), 1);
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[1], 255.0f);
  // The end colours stay.
  platform::headless_clock::advance(500);
  EXPECT_EQ(update_planes(plane), 1);
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[1], 255.0f);
}

TEST_F(OverlayPlanes, ComponentsWithShorterDurationsArriveFirst) {
  const int32_t plane = create_overlay_plane();
  set_plane_corners(plane, all(0));
  const float durations[3] = {350, 750, 1150};
  set_plane_target(plane, durations, all(255), LOW, HIGH);
  start_plane(plane);
  // Only the first component has used up its time. The second is at about 255 * 350 / 750 = 119
  // and the third at about 255 * 350 / 1150 = 78.
  platform::headless_clock::advance(350);
  update_planes(plane);
  PLANE_COLOUR c;
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[0], 255.0f);
  EXPECT_LT(c.c[1], c.c[0]);
  EXPECT_LT(c.c[2], c.c[1]);
}

TEST_F(OverlayPlanes, TopWhiteBottomBlackIsNotUniformAndGivesHalfAtTheCentre) {
  const int32_t plane = create_overlay_plane();
  PLANE_CORNERS corners = all(255);
  // Corners 2 and 3 are the bottom ones, so y = -240, the top edge, stays white and the centre is
  // the mean, 127.5.
  corners.corner[2] = corners.corner[3] = PLANE_COLOUR{{0, 0, 0}};
  set_plane_corners(plane, corners);
  activate_plane(plane);
  EXPECT_EQ(overlay_plane(plane)->uniform, 0);
  PLANE_COLOUR c;
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[0], 127.5f);
  plane_colour(plane, 0, -240, &c);
  EXPECT_FLOAT_EQ(c.c[0], 255.0f);
}

TEST_F(OverlayPlanes, AllPlanesMultiplyAndInactivePlanesDoNotCount) {
  const int32_t white = create_overlay_plane();
  const int32_t grey = create_overlay_plane();
  const int32_t inactive = create_overlay_plane();
  set_plane_corners(grey, all(128));
  set_plane_corners(inactive, all(10));
  activate_plane(white);
  activate_plane(grey);
  PLANE_COLOUR c;
  // Planes multiply as fractions of 255: 255 * 128 / 255 = 128. If the inactive plane counted,
  // about 5 would be left.
  plane_colour(ALL_PLANES, 50, 50, &c);
  for (float k : c.c) EXPECT_NEAR(k, 128.0f, 1e-3f);
  // An inactive plane gives white on its own.
  plane_colour(inactive, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[0], 255.0f);
}

TEST_F(OverlayPlanes, NoActivePlaneGivesWhite) {
  create_overlay_plane();
  PLANE_COLOUR c;
  // The plane exists but was neither started nor activated, so nothing is multiplied in and the
  // neutral colour, white, comes back.
  plane_colour(ALL_PLANES, 0, 0, &c);
  for (float k : c.c) EXPECT_FLOAT_EQ(k, 255.0f);
}

TEST_F(OverlayPlanes, ColoursAreClampedToLowAndHigh) {
  const int32_t plane = create_overlay_plane();
  // Corners may lie outside 0 to 255; the limits given with the target apply to the colour read
  // back, so -350 reads as 0 and the target 255 reads as 200.
  PLANE_CORNERS corners = all(-350);
  set_plane_corners(plane, corners);
  const float durations[3] = {750, 750, 750};
  set_plane_target(plane, durations, all(255), LOW, PLANE_COLOUR{{200, 200, 200}});
  start_plane(plane);
  PLANE_COLOUR c;
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[0], 0.0f);
  platform::headless_clock::advance(750);
  update_planes(plane);
  plane_colour(plane, 0, 0, &c);
  EXPECT_FLOAT_EQ(c.c[0], 200.0f);
}

TEST_F(OverlayPlanes, TheEleventhPlaneIsRefused) {
  for (int32_t i = 0; i < OVERLAY_PLANE_SLOTS; ++i) EXPECT_EQ(create_overlay_plane(), i);
  EXPECT_EQ(create_overlay_plane(), -1);
  EXPECT_EQ(overlay_plane_count(), OVERLAY_PLANE_SLOTS);
  // Slot 3 is now the only free one, so the next plane must take its number.
  release_overlay_plane(3);
  EXPECT_EQ(create_overlay_plane(), 3);
}

TEST_F(OverlayPlanes, ZeroDurationsGiveTheTargetAtOnceAndEndAtTheFirstUpdate) {
  const int32_t plane = create_overlay_plane();
  set_plane_corners(plane, all(0));
  // Elapsed time and duration are both 0 at the first update, where a plain quotient would be 0 /
  // 0.
  const float zero[3] = {0, 0, 0};
  set_plane_target(plane, zero, all(255), LOW, HIGH);
  start_plane(plane);
  EXPECT_EQ(update_planes(plane), 1);
  PLANE_COLOUR c;
  plane_colour(plane, 0, 0, &c);
  for (float k : c.c) EXPECT_FLOAT_EQ(k, 255.0f);
}

TEST_F(OverlayPlanes, AllPlanesEndOnlyWhenEveryAnimatingPlaneHasEnded) {
  // With no plane animating there is nothing that could have ended, so the answer is 0 and not 1.
  EXPECT_EQ(update_planes(ALL_PLANES), 0);
  const int32_t quick = create_overlay_plane(), slow = create_overlay_plane();
  const float short_fade[3] = {100, 100, 100}, long_fade[3] = {400, 400, 400};
  set_plane_target(quick, short_fade, all(0), LOW, HIGH);
  set_plane_target(slow, long_fade, all(0), LOW, HIGH);
  start_plane(quick);
  start_plane(slow);
  // At 200 ms the quick plane is past its 100 ms, but the slow one still has half of its 400 ms to
  // go.
  platform::headless_clock::advance(200);
  EXPECT_EQ(update_planes(ALL_PLANES), 0);
  // A stopped plane no longer holds up the others, so the finished quick plane alone decides the
  // answer.
  stop_plane(slow);
  EXPECT_EQ(update_planes(ALL_PLANES), 1);
}

}  // namespace
