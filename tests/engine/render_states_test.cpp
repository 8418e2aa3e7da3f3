/*
 * Checks which writes the render state layer sends to the device and which it holds back. A
 * recorder function collects the writes in one shared list, which tests clear just before the
 * calls they measure. The layer remembers both the caller's request and what the device was given,
 * and several tests look at the places where the two part.
 */
#include "engine/render_states.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_test_support.h"
#include "platform/device_rasteriser.h"

namespace {

struct WRITE {
  int32_t kind;
  uint32_t state;
  uint32_t value;
  bool operator==(const WRITE&) const = default;
};
std::vector<WRITE> writes;
// The recorder is a plain function without access to the fixture, which is why the list lives
// outside it.
void record(int32_t kind, uint32_t state, uint32_t value) { writes.push_back({kind, state, value}); }

struct RENDER_STATE_TEST : ::testing::Test {
  // The engine starts first: starting removes any recorder, and the writes of the start itself
  // should not be in the list.
  void SetUp() override {
    engine_test::start_engine();
    writes.clear();
    render_states_set_recorder(record);
  }
  void TearDown() override { render_states_set_recorder(nullptr); }
  int32_t count(uint32_t state) {
    int32_t n = 0;
    // Only kind 0 entries are counted, because another kind can carry the same number in its state
    // field.
    for (const WRITE& w : writes) n += w.kind == 0 && w.state == state ? 1 : 0;
    return n;
  }
};

TEST_F(RENDER_STATE_TEST, RepeatedRequestsWriteOnce) {
  // Blending is put into a known off state first, so the next request is a real change, whatever
  // the start left behind.
  render_set_alpha_blend(0);
  writes.clear();
  render_set_alpha_blend(1);
  render_set_alpha_blend(1);
  EXPECT_EQ(count(platform::RS_BLEND_ENABLE), 1);
  EXPECT_EQ(platform::device_get_render_state(engine_device(), platform::RS_BLEND_ENABLE), 1u);
  render_set_zbuffer(1);
  writes.clear();
  render_set_zbuffer(1);
  EXPECT_TRUE(writes.empty());
}

TEST_F(RENDER_STATE_TEST, ABlendNumberOutsideTheTableWritesNothingForItsSide) {
  // Source number 11 has no table entry, so nothing is written for it, while destination 5 is
  // written as device value 6. The request itself is still remembered, and a later reset again
  // skips the source and writes the destination.
  render_set_blend(11, 5);
  EXPECT_EQ(writes, (std::vector<WRITE>{{0, platform::RS_DEST_BLEND, 6}}));
  int32_t src = 0, dst = 0;
  render_get_blend(&src, &dst);
  EXPECT_EQ(src, 11);
  writes.clear();
  render_reset_states();
  EXPECT_EQ(count(platform::RS_SOURCE_BLEND), 0);
  EXPECT_EQ(count(platform::RS_DEST_BLEND), 1);
}

// After the reset the device holds 0 while the remembered request is still 1. Asking for 1 again
// therefore looks like no change and writes nothing.
TEST_F(RENDER_STATE_TEST, ResetTurnsLastPixelOffAndKeepsTheRequest) {
  render_set_last_pixel(1);
  render_reset_states();
  EXPECT_EQ(platform::device_get_render_state(engine_device(), platform::RS_LAST_PIXEL), 0u);
  EXPECT_EQ(render_last_pixel(), 1);
  writes.clear();
  render_set_last_pixel(1);
  EXPECT_TRUE(writes.empty());
}

TEST_F(RENDER_STATE_TEST, ResetWritesItsStepsInOrderAndForcesEverySwitch) {
  render_reset_states();
  // This has to stop the test when it fails, because the loop below reads the first nine entries
  // by index.
  ASSERT_GE(writes.size(), 9u);
  const std::vector<uint32_t> fixed{platform::RS_LAST_PIXEL, platform::RS_SHADE_MODE, platform::RS_CULL_MODE,
                                    platform::RS_Z_FUNC, platform::RS_TEXTURE_PERSPECTIVE, platform::RS_SPECULAR,
                                    platform::RS_TEXTURE_MAP_BLEND, platform::RS_SOURCE_BLEND, platform::RS_DEST_BLEND};
  for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(writes[i].state, fixed[i]) << i;
  // Filtering, alpha blending and the depth switches are written whatever the device had.
  EXPECT_EQ(count(platform::RS_BLEND_ENABLE), 1);
  EXPECT_EQ(count(platform::RS_Z_ENABLE), 1);
  EXPECT_EQ(writes.back(), (WRITE{2, 0, 0}));
}

// Mode 1 turns a full 255 into 254 in the constant colour, while mode 0 gives 255. Mode 7 is not
// known, so the mode stays at 2.
TEST_F(RENDER_STATE_TEST, ColourModesSetWhereVertexColoursComeFrom) {
  render_set_colour_mode(1, 0xFFFFFFFFu);
  EXPECT_EQ(gl_current()->constant_colour[0], 254);
  EXPECT_EQ(gl_current()->constant_colour[3], 254);
  render_set_colour_mode(2, 0);
  EXPECT_EQ(gl_current()->colour_material, 1);
  render_set_colour_mode(7, 0);
  uint32_t argb = 0;
  EXPECT_EQ(render_colour_mode(&argb), 2);
  render_set_colour_mode(0, 0);
  EXPECT_EQ(gl_current()->colour_material, 0);
  EXPECT_EQ(gl_current()->constant_colour[1], 255);
}

TEST_F(RENDER_STATE_TEST, TheFrameBeginAfterAResizeResetsTheStatesOnce) {
  // The size is the one already in use, yet the call still marks the viewport as changed.
  viewport_on_resize(640, 480);
  writes.clear();
  ASSERT_EQ(viewport_changed(), 1);
  frame_begin();
  EXPECT_EQ(count(platform::RS_SHADE_MODE), 1);
  frame_end();
  EXPECT_EQ(viewport_changed(), 0);
  frame_begin();
  frame_end();
  // The list is not cleared between frames, so an unchanged 1 means that the second frame reset
  // nothing; the next resize brings it to 2.
  EXPECT_EQ(count(platform::RS_SHADE_MODE), 1);
  viewport_on_resize(800, 600);
  frame_begin();
  frame_end();
  EXPECT_EQ(count(platform::RS_SHADE_MODE), 2);
}

}  // namespace
