/*
 * Checks how a full-screen picture is cut into textured tiles and smaller pieces, how its
 * transitions are timed and what reaches the back surface. Time comes from a manual clock, so a
 * transition's length is counted exactly in frames of 16 ms. A backdrop is created, shown and
 * started, and draw_backdrops, called between frame_begin and frame_end, moves it on until
 * backdrop_transition_done reports the end. Live backdrops compete for a limited number of tile
 * texture sets, so destroying one matters to the next creation.
 */
#include "menu/menu_backdrop.h"

#include "core/random.h"
#include "engine/frame_present.h"
#include "menu/overlay_planes.h"
#include "menu_fixtures.h"
#include "menu_test_support.h"

namespace {

using menu_test::MENU_FIXTURE;

constexpr uint32_t FRAME_MS = 16;

class Backdrop : public MENU_FIXTURE {
 protected:
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    load_backdrop_tiles();
    picture = menu_test::fixture_backdrop_picture();
  }
  // One frame on the manual clock; the elapsed time afterwards.
  void frame() {
    // The clock moves before the frame begins, so the first frame already sees 16 ms and a
    // transition that ends at once reports 16, not 0.
    platform::headless_clock::advance(FRAME_MS);
    elapsed += FRAME_MS;
    frame_begin();
    draw_backdrops();
    frame_end();
  }
  // Runs frames until the transition is done; the time of the frame that finished it.
  uint32_t run_transition(int32_t kind, int32_t parameter, uint32_t limit = 3000) {
    const int32_t slot = create_backdrop(picture.data(), kind, parameter, 1);
    EXPECT_GE(slot, 0);
    show_backdrop(slot, 0);
    start_backdrop_transition(slot, 0);
    // A transition that does not end stops at the limit, 3000 ms by default, which then fails the
    // caller's time check.
    elapsed = 0;
    while (backdrop_transition_done() == 0 && elapsed < limit) frame();
    return elapsed;
  }
  std::vector<uint32_t> picture;
  uint32_t elapsed = 0;
};

TEST_F(Backdrop, A640By480PictureGivesTwentyTilesTheLastRow96High) {
  const int32_t slot = create_backdrop(picture.data(), 0, 1, 0);
  ASSERT_EQ(slot, 0);
  const BACKDROP* b = backdrop_at(slot, 0);
  // 640 / 128 gives 5 columns and 480 / 128 = 3.75 gives 4 rows, so 20 tiles. The last row starts
  // at 3 x 128 = 384 and has 96 lines left, in a texture that stays 128 high.
  ASSERT_EQ(b->tiles.size(), 20u);
  EXPECT_EQ(b->tiles[19].tile.height, 96);
  EXPECT_EQ(b->tiles[19].tile.texture_height, 128);
  EXPECT_EQ(b->tiles[19].tile.y, 384);
  EXPECT_EQ(b->pieces.size(), 20u);
  EXPECT_STREQ(texture_name(b->tiles[0].texture), "_128_128_00.tga");
}

TEST_F(Backdrop, ATileUsesTheSecondSetWhileTheFirstIsReferenced) {
  const int32_t first = create_backdrop(picture.data(), 0, 1, 1);
  const int32_t second = create_backdrop(picture.data(), 0, 1, 1);
  ASSERT_EQ(second, 1);
  // The last digits number the texture: tile 3 is 03 in the first set and 20 + 3 = 23 in the
  // second.
  EXPECT_STREQ(texture_name(backdrop_at(second, 0)->tiles[3].texture), "_128_128_23.tga");
  // Both sets are in use, so a third backdrop is refused with -1.
  EXPECT_EQ(create_backdrop(picture.data(), 0, 1, 1), -1);
  destroy_backdrop(first, 0);
  // The first set is free again; the texture count stays: rows are kept.
  const int32_t rows = texture_count();
  const int32_t third = create_backdrop(picture.data(), 0, 1, 1);
  // The freed slot 0 is used again, so a lower slot number does not mean an older backdrop.
  EXPECT_EQ(third, 0);
  EXPECT_STREQ(texture_name(backdrop_at(third, 0)->tiles[3].texture), "_128_128_03.tga");
  EXPECT_EQ(texture_count(), rows);
  // Index -1 names a backdrop by creation order: the second one is now the oldest.
  EXPECT_EQ(backdrop_at(-1, 0), backdrop_at(second, 0));
}

TEST_F(Backdrop, PieceLayoutsFollowTheKind) {
  struct LAYOUT {
    int32_t kind;
    size_t pieces;
  };
  // Kind 6 has to stay last, because the check after the loop reads the pieces of the final
  // restart. Its pieces form 5 columns by 15 rows, which makes 75.
  const LAYOUT layouts[] = {{0, 20}, {1, 300}, {2, 80}, {3, 20}, {4, 20}, {5, 80}, {6, 75}};
  const int32_t slot = create_backdrop(picture.data(), 0, 1, 0);
  for (const LAYOUT& l : layouts) {
    restart_backdrop(slot, 0, l.kind, 1);
    EXPECT_EQ(backdrop_at(slot, 0)->pieces.size(), l.pieces) << l.kind;
  }
  // 128 by 32 pieces: the last row is 480 - 14 x 32 = 32 high and lies in the last row of tiles.
  const BACKDROP* b = backdrop_at(slot, 0);
  EXPECT_EQ(b->pieces.back().tile, 19);
}

TEST_F(Backdrop, AFadeEndsAtTheFirstUpdateWith750Elapsed) {
  // 46 frames reach 736 ms, still short of 750; the 47th gives 752.
  EXPECT_EQ(run_transition(0, 1), 752u);
}

TEST_F(Backdrop, ColouredAndDiagonalFadesEndWithTheirSlowestCorner) {
  EXPECT_LE(run_transition(0, 2), 752u + FRAME_MS);
  destroy_all_backdrops();
  const uint32_t coloured = run_transition(0, 3);
  EXPECT_GE(coloured, 350u);
  EXPECT_LE(coloured, 1150u + FRAME_MS);
}

TEST_F(Backdrop, ShrinkFourEndsWithinAFrameOf494) {
  const uint32_t t = run_transition(0, 4);
  // In steps of 16 ms the two bounds leave one possible value, 496, which is 31 frames.
  EXPECT_GE(t, 494u);
  EXPECT_LT(t, 494u + FRAME_MS);
}

TEST_F(Backdrop, ASwingEndsWithinAFrameAfter500) {
  const uint32_t t = run_transition(0, 13);
  EXPECT_GT(t, 500u - FRAME_MS);
  EXPECT_LE(t, 500u + FRAME_MS);
}

TEST_F(Backdrop, ParameterZeroEndsAtItsFirstUpdate) {
  EXPECT_EQ(run_transition(0, 0), FRAME_MS);
}

TEST_F(Backdrop, AStillBackdropNeverFinishes) {
  const int32_t slot = create_backdrop(picture.data(), 0, 1, 1);
  show_backdrop(slot, 0);
  for (int32_t i = 0; i < 100; ++i) frame();
  EXPECT_EQ(backdrop_transition_done(), 1);  // nothing was started
  // Done and active are separate answers: no transition is running, yet all 20 pieces are alive
  // and the backdrop counts as active.
  EXPECT_EQ(backdrop_at(slot, 0)->alive, 20);
  EXPECT_EQ(backdrop_active(), 1);
}

TEST_F(Backdrop, RandomChoicesStayInTheirRanges) {
  random_seed(7);
  const int32_t slot = create_backdrop(picture.data(), 0, 1, 0);
  int32_t fours = 0;
  for (int32_t i = 0; i < 800; ++i) {
    restart_backdrop(slot, 0, 0, 11);
    const int32_t p = backdrop_at(slot, 0)->parameter;
    ASSERT_GE(p, 4);
    ASSERT_LE(p, 10);
    fours += p == 4 ? 1 : 0;
  }
  // An even pick among the seven values 4 to 10 would give about 800 / 7 = 114 fours. The expected
  // 200 is a quarter of the draws, so 4 carries extra weight.
  EXPECT_NEAR(fours, 200, 40);
  for (int32_t i = 0; i < 50; ++i) {
    restart_backdrop(slot, 0, 0, 17);
    EXPECT_GE(backdrop_at(slot, 0)->parameter, 13);
    EXPECT_LE(backdrop_at(slot, 0)->parameter, 16);
    restart_backdrop(slot, 0, 0, 22);
    EXPECT_GE(backdrop_at(slot, 0)->parameter, 18);
    EXPECT_LE(backdrop_at(slot, 0)->parameter, 21);
  }
}

TEST_F(Backdrop, ALongFrameCountsAs200Milliseconds) {
  const int32_t slot = create_backdrop(picture.data(), 0, 13, 1);
  show_backdrop(slot, 0);
  start_backdrop_transition(slot, 0);
  // Counted in full, 1000 ms would lie past the end of this swing near 500; counted as 200 the
  // swing is still under way.
  platform::headless_clock::advance(1000);
  frame_begin();
  draw_backdrops();
  frame_end();
  EXPECT_FLOAT_EQ(backdrop_at(slot, 0)->frame_time, 200.0f);
  EXPECT_NEAR(backdrop_at(slot, 0)->pieces[0].angles[1], -36.0f, 1e-3f);
}

TEST_F(Backdrop, LargerScreensGetTheirOwnTileTextures) {
  int32_t mode = 0, w = 0, h = 0;
  while (screen_mode_size(mode, &w, &h) && w != 800) ++mode;
  menu_test::start_engine(mode);
  load_backdrop_tiles();
  const std::vector<uint32_t> big = menu_test::fixture_backdrop_picture(800, 600);
  const int32_t slot = create_backdrop(big.data(), 0, 1, 1);
  const BACKDROP* b = backdrop_at(slot, 0);
  // 800 / 128 rounds up to 7 columns and 600 / 128 to 5 rows, so 35 tiles. Tile 6 ends the first
  // row and is 800 - 6 x 128 = 32 wide.
  ASSERT_EQ(b->tiles.size(), 35u);
  EXPECT_EQ(b->tiles[6].tile.width, 32);
  EXPECT_EQ(b->tiles[6].tile.texture_width, 32);
  for (size_t i = 0; i < b->tiles.size(); ++i) {
    for (size_t j = i + 1; j < b->tiles.size(); ++j) EXPECT_NE(b->tiles[i].texture, b->tiles[j].texture);
  }
}

TEST_F(Backdrop, TheOlderOfTwoBackdropsLiesOnTop) {
  std::vector<uint32_t> red(640 * 480, 0xFFFF0000u), blue(640 * 480, 0xFF0000FFu);
  const int32_t older = create_backdrop(red.data(), 0, 23, 1);
  const int32_t newer = create_backdrop(blue.data(), 0, 23, 1);
  show_backdrop(older, 0);
  show_backdrop(newer, 0);
  frame_begin();
  draw_backdrops();
  frame_end();
  const platform::SURFACE* back = engine_back_surface();
  // The older one still at rest shows red over the newer one.
  EXPECT_EQ(platform::pixel_to_argb(back->desc.format, platform::surface_read_pixel(back, 320, 240)) & 0xFFFFFFu, 0xFF0000u);
  destroy_backdrop(older, 0);
  frame_begin();
  draw_backdrops();
  frame_end();
  EXPECT_EQ(platform::pixel_to_argb(back->desc.format, platform::surface_read_pixel(back, 320, 240)) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(Backdrop, OnTheSoftwareRendererThePictureBecomesTheFrameBackground) {
  renderer_select(1);
  // Creation still succeeds with slot 0, but nothing is animated: done is 1 and active is 0, so a
  // caller waiting for the transition goes on at once.
  EXPECT_EQ(create_backdrop(picture.data(), 0, 1, 1), 0);
  EXPECT_EQ(backdrop_transition_done(), 1);
  EXPECT_EQ(backdrop_active(), 0);
  ASSERT_NE(backbuffer_snapshot_state().surface, nullptr);
  frame_present();  // the next frame starts from the picture
  const platform::SURFACE* back = engine_back_surface();
  // The expected colour goes through the surface's pixel format and back, because a format with
  // fewer bits per channel drops the low ones. The index is the pixel at x 200, y 100.
  const uint32_t expected = platform::pixel_to_argb(back->desc.format, platform::pixel_from_argb(back->desc.format, picture[100 * 640 + 200]));
  EXPECT_EQ(platform::pixel_to_argb(back->desc.format, platform::surface_read_pixel(back, 200, 100)), expected);
  destroy_all_backdrops();
  EXPECT_EQ(backbuffer_snapshot_state().surface, nullptr);
}

}  // namespace
