// The 3D markers on the sample tree: a tick's placements and their lifetime, the wind pointer, the
// built flight arc and off-screen arrows, each slot's colours by renderer, and every marker drawn
// at once against tests/golden/markers_{hw,sw}.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/engine_camera.h"
#include "match_model/ball.h"
#include "match_model/player.h"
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

// Four controlled players off the screen, one past each border.
TEST_P(Markers, OffScreenArrowsTakeTheirControllersColoursWithTheirTipsOnTheBorder) {
  const VECTOR_3D eye(0, -200, -1000);
  const VECTOR_3D target(0, -100, 0);
  camera_set(&eye, &target, 0.0f);
  PLAYER players[4];
  const VECTOR_3D places[4] = {{40, 0, 10}, {-40, 0, 10}, {0, 60, 10}, {0, 0, -30}};
  PLAYER* list[4];
  const int32_t slots[4] = {36, 37, 38, 39};
  for (int32_t i = 0; i < 4; ++i) {
    players[i].kinematics.position = places[i];
    list[i] = &players[i];
  }
  build_offscreen_arrows_marker(4, list, slots);
  const DRAW_PACKET& packet = marker_set.slots[OFFSCREEN_ARROWS_SLOT].packets[0];
  ASSERT_EQ(packet.vertex_count, 28);
  EXPECT_EQ(packet.triangle_count, 12);
  EXPECT_TRUE(is_drawn(OFFSCREEN_ARROWS_SLOT));
  const float cx = static_cast<float>(viewport_client_width()) / 2.0f;
  const float cy = static_cast<float>(viewport_client_height()) / 2.0f;
  // Each arrow in its controller's colour, as the rings show them (red, green, blue, alpha):
  // magenta, blue, cyan and yellow, darker and half-transparent.
  constexpr uint8_t COLOURS[4][4] = {{100, 0, 100, 160}, {0, 0, 100, 160}, {0, 100, 100, 160}, {100, 100, 0, 160}};
  for (int32_t a = 0; a < 4; ++a) {
    const VECTOR_3D tip = packet.vertices[7 * a];
    const bool on_border = std::fabs(std::fabs(tip.x) - cx) <= 1.0f || std::fabs(std::fabs(tip.y) - cy) <= 1.0f;
    EXPECT_TRUE(on_border) << a << ": " << tip.x << ", " << tip.y;
    // The shaft's end lies nearer the centre than the tip: the arrow points out of the screen.
    const VECTOR_3D end = packet.vertices[7 * a + 5];
    EXPECT_LT(end.x * end.x + end.y * end.y, tip.x * tip.x + tip.y * tip.y) << a;
    for (int32_t v = 0; v < 7; ++v) {
      for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(packet.colours[(7 * a + v) * 4 + c], COLOURS[a][c]) << a << " " << v;
    }
  }
  // More than the mesh holds: the first ten are drawn.
  PLAYER many[12];
  PLAYER* all[12];
  int32_t many_slots[12];
  for (int32_t i = 0; i < 12; ++i) {
    many[i].kinematics.position = VECTOR_3D(50.0f - 8.0f * static_cast<float>(i), 0, 10);
    all[i] = &many[i];
    many_slots[i] = 36 + i % 4;
  }
  build_offscreen_arrows_marker(12, all, many_slots);
  EXPECT_EQ(packet.vertex_count, 70);
  EXPECT_EQ(packet.triangle_count, 30);
}

INSTANTIATE_TEST_SUITE_P(Renderers, Markers, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

// Every loaded marker at once, as the match places them, seen from behind and above: the rings and
// pass markers on the ground, the pip over a carrier's head, both push meters facing the camera, a
// team's flip counters and the miniature goal in the overlay camera's frame, a kick's flight arc
// and a touch kick's guide, four arrows toward players off the screen and the wind pointer.
class MarkerGolden : public Markers {};

TEST_P(MarkerGolden, EveryMarkerDrawnAtOnceMatchesTheGoldenPicture) {
  const VECTOR_3D eye(0, 5, -8);
  const VECTOR_3D target(0, 0.5f, 4);
  camera_eye = eye;
  camera_target = target;
  const VECTOR_3D engine_eye(-100.0f * eye.x, -100.0f * eye.y, 100.0f * eye.z);
  const VECTOR_3D engine_target(-100.0f * target.x, -100.0f * target.y, 100.0f * target.z);
  camera_set(&engine_eye, &engine_target, 0.0f);
  for (int32_t i = 0; i < 5; ++i) place_marker(36 + i, VECTOR_3D(-3.0f + 1.5f * static_cast<float>(i), 0, 0), 0, 0.4f * static_cast<float>(i), 0, nullptr);
  for (int32_t i = 0; i < 7; ++i) place_marker(43 + i, VECTOR_3D(-4.5f + 1.5f * static_cast<float>(i), 0, 2), 0, 0, 0, nullptr);
  place_marker(50, VECTOR_3D(-3, 0, 4), 0, 0, 0, nullptr);
  place_marker(55, VECTOR_3D(-1, 0, 4), 0, 0, 0, nullptr);
  place_marker(56, VECTOR_3D(1, 0, 4), 0, 2.0f, 0, nullptr);
  place_marker(PIP_SLOT, VECTOR_3D(3, -1.2f, 4), 0, 0, 0, nullptr);
  // The push meters: the frame and its ten bars, taller toward the newest push.
  for (int32_t t = 0; t < 2; ++t) {
    const VECTOR_3D base(t == 0 ? 4.0f : -4.0f, 1.0f, 6.0f);
    place_marker(11 * t, base, 0, 0, 0, nullptr);
    for (int32_t k = 1; k <= 10; ++k) {
      const float s = 0.2f * static_cast<float>(t == 0 ? k : 11 - k);
      const VECTOR_3D scale(1, 5 * s * s, 1);
      place_marker(11 * t + k, base + VECTOR_3D(0, 0.1f, 0), 0, 0, 0, &scale);
    }
  }
  // A team's flip counters, the last three turning over; the miniature goal.
  for (int32_t i = 0; i < 7; ++i) {
    const VECTOR_3D scale(0.1f, 1, 0.1f);
    const float turn = i < 4 ? 0.0f : 0.5f * static_cast<float>(i - 3);
    place_marker(22 + i, VECTOR_3D(2.2f + 0.3f * static_cast<float>(i), -1.5f, 0), turn, 0, 0, &scale);
  }
  const VECTOR_3D mini(0.4f, 0.4f, 0.4f);
  place_marker(57, VECTOR_3D(-3.4f, -2.4f, -1.3f), 0, -0.5f, 0, &mini);
  // A kick from beside the rings toward the far side, and a touch kick swerving.
  ball.set_kick(0, 0, 0, 0, VECTOR_3D(3, 9, 14), VECTOR_3D(-2, 0, 1));
  build_flight_arc_marker(1.6f);
  build_kick_guide_marker(VECTOR_3D(-8, 4, 20), 0.015f);
  // Four controlled players off the screen: far right, far left, above and behind.
  PLAYER players[4];
  PLAYER* list[4];
  const VECTOR_3D places[4] = {{-40, 0, 10}, {40, 0, 10}, {0, 60, 10}, {5, 0, -30}};
  const int32_t slots[4] = {36, 37, 38, 39};
  for (int32_t i = 0; i < 4; ++i) {
    players[i].kinematics.position = places[i];
    list[i] = &players[i];
  }
  build_offscreen_arrows_marker(4, list, slots);
  wind_sail_spin = 0.4f;
  show_wind_pointer(VECTOR_3D(1.5f, 0, 1.5f));
  frame_present();
  scene_test::draw_world_frame(eye, target, [] { draw_markers(); });
  frame_present();
  const platform::SURFACE* shown = platform::headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  scene_test::expect_golden(shown, GetParam() != 0 ? "markers_sw.png" : "markers_hw.png", world.scene.previous);
}

INSTANTIATE_TEST_SUITE_P(Renderers, MarkerGolden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
