// The 3D markers on the sample tree: a tick's placements and their lifetime, the wind pointer, the
// built flight arc, and each slot's colours by renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match_model/ball.h"
#include "presentation/camera_controller.h"
#include "presentation/marker_set.h"
#include "presentation/match_world.h"
#include "world_support.h"

namespace {

class Markers : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    world.start(GetParam());
    if (GetParam() != 0) {
      load_markers_sw();
    } else {
      load_markers();
    }
    clear_markers();
  }
  void TearDown() override {
    free_markers();
    ball.set_kick(0, 0, 0, 0, VECTOR_3D(), VECTOR_3D());
    camera_eye = camera_target = VECTOR_3D();
    world.stop();
  }
  // The packets this frame's markers put into the sorted list and the page buckets.
  std::vector<const DRAW_PACKET*> drawn() {
    sort_render_list();
    for (int32_t p = 0; p < render_list.page_count; ++p) render_list.pages[p].count = render_list.pages[p].static_count;
    draw_markers();
    std::vector<const DRAW_PACKET*> packets;
    for (const DRAW_PACKET* p = render_list.sorted_head; p != nullptr; p = p->next) packets.push_back(p);
    for (int32_t p = 0; p < render_list.page_count; ++p) {
      const TEXTURE_PAGE& page = render_list.pages[p];
      for (int32_t i = page.static_count; i < page.count; ++i) packets.push_back(page.packets[i]);
    }
    return packets;
  }
  bool is_drawn(int32_t slot) {
    const std::vector<const DRAW_PACKET*> packets = drawn();
    return std::find(packets.begin(), packets.end(), &marker_set.slots[slot].packets[0]) != packets.end();
  }
  world_test::WORLD_FIXTURE world;
};

TEST_P(Markers, APlacementLastsOneTickAndShowMarkerDrawsTheLastAgain) {
  place_marker(36, VECTOR_3D(1, 0, 2), 0, 0.5f, 0, nullptr);
  EXPECT_TRUE(is_drawn(36));
  clear_markers();
  EXPECT_FALSE(is_drawn(36)) << "not placed in the next tick";
  show_marker(36);
  EXPECT_TRUE(is_drawn(36));
  EXPECT_EQ(marker_set.positions[36], VECTOR_3D(1, 0, 2));
  // Outside the slots nothing is shown or written.
  place_marker(60, VECTOR_3D(), 0, 0, 0, nullptr);
  show_marker(-1);
  EXPECT_EQ(marker_set.visible[7], 0);
}

TEST_P(Markers, ASlotPlacedWithoutAScaleDrawsUnscaled) {
  const VECTOR_3D big(4, 0, 4);
  place_marker(37, VECTOR_3D(), 0, 0, 0, &big);
  const std::vector<const DRAW_PACKET*> scaled = drawn();
  const DRAW_PACKET& packet = marker_set.slots[37].packets[0];
  ASSERT_GT(packet.vertex_count, 0);
  const float scaled_x = packet.vertices[0].x;
  clear_markers();
  place_marker(37, VECTOR_3D(), 0, 0, 0, nullptr);
  drawn();
  EXPECT_EQ(marker_set.has_scale[37], 0);
  EXPECT_NEAR(packet.vertices[0].x * 4.0f, scaled_x, 1e-2f);
}

TEST_P(Markers, TheSwitchMarkerTurnsAboutTheVerticalByTheHeading) {
  const float heading = 0.7f;
  place_marker(55, VECTOR_3D(), 0, heading, 0, nullptr);
  MATRIX_3x3 expected;
  expected.set_rotation_y(heading);
  for (int32_t i = 0; i < 9; ++i) EXPECT_NEAR(marker_set.rotations[55].m[i], expected.m[i], 1e-6f) << i;
}

TEST_P(Markers, TheWindPointerIsDrawnWithoutBeingPlacedAndItsSailSpins) {
  camera_eye = VECTOR_3D(0, 2, -10);
  camera_target = VECTOR_3D(0, 1, 10);
  show_wind_pointer(VECTOR_3D(2, 0, 0));
  EXPECT_TRUE(is_drawn(WIND_POINTER_SLOT));
  EXPECT_TRUE(is_drawn(WIND_SAIL_SLOT));
  // 1.2 m ahead of the eye, below the line of sight, pointing with the wind (+x).
  EXPECT_NEAR(marker_set.positions[WIND_POINTER_SLOT].z, -10 + 1.2f * 20 / std::sqrt(401.0f), 0.05f);
  EXPECT_LT(marker_set.positions[WIND_POINTER_SLOT].y, 2.0f);
  EXPECT_NEAR(marker_set.rotations[WIND_POINTER_SLOT].m[2], 1.0f, 1e-6f);
  clear_markers();
  EXPECT_FALSE(is_drawn(WIND_POINTER_SLOT));
  // An eye on its target has no line of sight: nothing is placed.
  camera_target = camera_eye;
  show_wind_pointer(VECTOR_3D(2, 0, 0));
  EXPECT_FALSE(is_drawn(WIND_POINTER_SLOT));
}

TEST_P(Markers, TheFlightArcNarrowsToItsEndsAndAZeroHorizonStaysOnTheSpot) {
  ball.set_kick(0, 0, 0, 0, VECTOR_3D(0, 12, 20), VECTOR_3D(5, 0, 0));
  build_flight_arc_marker(2.0f);
  const DRAW_PACKET& packet = marker_set.slots[FLIGHT_ARC_SLOT].packets[0];
  const bool software = GetParam() != 0;
  ASSERT_EQ(packet.vertex_count, software ? 58 : 116);
  EXPECT_EQ(packet.triangle_count, software ? 148 : 222);
  // Half the distance between a section's side points (metres; the draw frame is in centimetres).
  auto half_width = [&](int32_t k) {
    const VECTOR_3D d = packet.vertices[3 * k - 2] - packet.vertices[3 * k];
    return std::sqrt(d.x * d.x + d.z * d.z) / 200.0f;
  };
  EXPECT_NEAR(half_width(1), 0.095f, 1e-4f);
  EXPECT_NEAR(half_width(19), 0.095f, 1e-4f);
  EXPECT_NEAR(half_width(10), 0.5f, 1e-4f);
  EXPECT_TRUE(is_drawn(FLIGHT_ARC_SLOT));
  build_flight_arc_marker(0.0f);
  for (int32_t k = 1; k <= 19; ++k) EXPECT_EQ(packet.vertices[3 * k - 1], VECTOR_3D(-500, 0, 0)) << k;
  // A kick straight up keeps the last arc.
  const VECTOR_3D kept = packet.vertices[1];
  ball.set_kick(0, 0, 0, 0, VECTOR_3D(0, 12, 0), VECTOR_3D(5, 0, 0));
  build_flight_arc_marker(2.0f);
  EXPECT_EQ(packet.vertices[1], kept);
  EXPECT_TRUE(std::isfinite(packet.vertices[1].x));
}

TEST_P(Markers, ThePipIsYellowOnBothRenderersAndTheControllersTakeTheirColours) {
  const uint8_t* pip = marker_set.slots[PIP_SLOT].packets[0].colours;
  ASSERT_NE(pip, nullptr);
  EXPECT_EQ(pip[0], 255);
  EXPECT_EQ(pip[1], 255);
  EXPECT_EQ(pip[2], 0);
  // The third controller's ring: cyan (its own colours under hardware, set under software).
  const uint8_t* ring = marker_set.slots[38].packets[0].colours;
  EXPECT_EQ(ring[0], 0);
  EXPECT_EQ(ring[1], 255);
  EXPECT_EQ(ring[2], 255);
  // The dark ring of a computer side.
  EXPECT_EQ(marker_set.slots[40].packets[0].colours[0], 40);
}

INSTANTIATE_TEST_SUITE_P(Renderers, Markers, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
