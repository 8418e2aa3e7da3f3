/*
 * Queues records into the overlay, main, text sprite and text block lists and checks what a drawn
 * frame makes of them: order, limits, scaling and clipping. Callback records append their value to
 * a shared vector, so its contents give the drawing order; the clipping tests have the device
 * record its draws instead. Drawing consumes the current lists and leaves empty ones for the next
 * frame.
 */
#include "menu/sprite_lists.h"

#include <vector>

#include "menu_fixtures.h"
#include "menu_test_support.h"

namespace {

using menu_test::MENU_FIXTURE;

// Kept outside the fixture because a queued callback is a plain function pointer with no object
// behind it; SetUp empties it.
std::vector<uint32_t> executed;

void record_value(uint32_t value, uint16_t, uint16_t, uintptr_t) { executed.push_back(value); }

class SpriteLists : public MENU_FIXTURE {
 protected:
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    executed.clear();
  }
  void draw_frame() {
    frame_begin();
    draw_sprite_lists();
    frame_end();
  }
};

TEST_F(SpriteLists, LowerDepthsDrawFirstAndEqualDepthsKeepTheirOrder) {
  queue_callback(record_value, 1, 0, 0, 0, 30, 0);
  queue_callback(record_value, 2, 0, 0, 0, 10, 0);
  queue_callback(record_value, 3, 0, 0, 0, 30, 0);
  queue_callback(record_value, 4, 0, 0, 0, 10, 0);
  queue_callback(record_value, 5, 0, 0, 0, 0x7FFF, 0);  // stored as 0x7FFE
  queue_callback(record_value, 6, 0, 0, 0, 0x8000, 0);  // never drawn
  queue_callback(record_value, 7, 0, 0, 0, -1, 0);      // 0xFFFF: never drawn
  draw_frame();
  // Depth 10 gives 2 and 4, depth 30 gives 1 and 3, each pair in queue order, so the sort has to
  // be stable. The clamped 0x7FFE comes last.
  EXPECT_EQ(executed, (std::vector<uint32_t>{2, 4, 1, 3, 5}));
}

TEST_F(SpriteLists, OverlayListDrawsBeforeTheMainList) {
  queue_callback(record_value, 1, 0, 0, 0, 0, 0);
  // Depth 255 against 0 in the main list shows that the choice of list outranks depth.
  queue_callback(record_value, 2, 0, 0, SPRITE_OVERLAY_LIST, 255, 0);
  EXPECT_EQ(current_overlay_list().count, 1);
  EXPECT_EQ(current_main_list().count, 1);
  draw_frame();
  EXPECT_EQ(executed, (std::vector<uint32_t>{2, 1}));
}

TEST_F(SpriteLists, CallbacksGetTheirValueCoordinatesAndWideData) {
  static uintptr_t seen_data = 0;
  static uint16_t seen_x = 0, seen_y = 0;
  // The address fills a whole pointer, so data cut to 32 bits could fail to match on a 64-bit
  // build.
  int32_t marker = 0;
  queue_callback([](uint32_t, uint16_t x, uint16_t y, uintptr_t data) {
    seen_x = x;
    seen_y = y;
    seen_data = data;
  }, 0, 600, 400, 0, 1, reinterpret_cast<uintptr_t>(&marker));
  draw_frame();
  EXPECT_EQ(seen_x, 600);
  EXPECT_EQ(seen_y, 400);
  EXPECT_EQ(seen_data, reinterpret_cast<uintptr_t>(&marker));
}

TEST_F(SpriteLists, DrawingMovesTheListsOnAndEmptiesTheCurrentOne) {
  queue_callback(record_value, 1, 0, 0, 0, 0, 0);
  queue_text_sprite(&executed, 0, 0, 256, 0);
  queue_text_block(nullptr, 0, 0, 4, 4, 0, 0);
  draw_frame();
  EXPECT_EQ(current_main_list().count, 0);
  EXPECT_EQ(current_text_sprite_count(), 0);
  EXPECT_EQ(text_block_count(), 0);
  // A drawn record is not drawn again.
  executed.clear();
  draw_frame();
  // A second empty frame, because drawing moves the lists on and a leftover record may sit in one
  // that was not current before.
  draw_frame();
  EXPECT_TRUE(executed.empty());
}

TEST_F(SpriteLists, The799thCommandFitsAndThe800thIsFatal) {
  for (int32_t i = 0; i < MAIN_LIST_RECORDS - 1; ++i) queue_sprite(nullptr, 0, 0, 0, 1, 256, 0);
  EXPECT_EQ(current_main_list().count, MAIN_LIST_RECORDS - 1);
  EXPECT_EXIT(queue_sprite(nullptr, 0, 0, 0, 1, 256, 0), ::testing::ExitedWithCode(1), "too many sprites");
}

TEST_F(SpriteLists, EachListStopsAtItsGuard) {
  struct LIMIT {
    int32_t fits;
    void (*append)();
    const char* message;
  };
  const LIMIT limits[] = {
      {OVERLAY_LIST_RECORDS - 1, [] { queue_sprite(nullptr, 0, 0, SPRITE_OVERLAY_LIST, 1, 256, 0); }, "too many sprites"},
      {TEXT_SPRITE_LIST_RECORDS - 1, [] { queue_text_sprite(&executed, 0, 0, 256, 0); }, "too many text sprites"},
      {TEXT_BLOCK_LIST_RECORDS - 1, [] { queue_text_block(nullptr, 0, 0, 1, 1, 0, 0); }, "too many text blocks"},
      {TEXT_BLOCK_LIST_RECORDS - 1, [] { queue_restore_box(nullptr, 0, 0, 1, 1, 0, 0); }, "too many text blocks"},
  };
  for (const LIMIT& limit : limits) {
    // The last two rows share a limit and a message; without the reset, records of one row could
    // count against the next.
    sprite_lists_reset();
    for (int32_t i = 0; i < limit.fits; ++i) limit.append();
    EXPECT_EXIT(limit.append(), ::testing::ExitedWithCode(1), limit.message);
  }
}

TEST_F(SpriteLists, VirtualCoordinatesScaleToTheScreen) {
  EXPECT_EQ(scale_x(100), 100);
  EXPECT_EQ(scale_y(479), 479);
  int32_t mode = 0, w = 0, h = 0;
  while (screen_mode_size(mode, &w, &h) && w != 800) ++mode;
  menu_test::start_engine(mode);
  ASSERT_EQ(screen_width(), 800);
  // Virtual coordinates are 640 by 480, so the factor is 1.25 both ways: 100 * 800 / 640 = 125 and
  // 240 * 600 / 480 = 300. For -3 the product is -3.75, which rounding down would make -4.
  EXPECT_EQ(scale_x(100), 125);
  EXPECT_EQ(scale_y(240), 300);
  EXPECT_EQ(scale_x(-3), -3);  // truncated toward zero
}

TEST_F(SpriteLists, ASpriteHalfAboveTheClipEdgeIsTrimmedNotSquashed) {
  SPRITE_TABLE_WORD table[4] = {0, 25, 50, 75};
  menu_test::write_fixture_icon_set("fx.sph");
  ASSERT_EQ(load_sprite_bank("fx.sph", table, 4), 0);
  clip_rect_set(1, 100, 0, 480, 640);
  std::vector<platform::RECORDED_DRAW> draws;
  // The device writes into the local vector until it is given nullptr, so recording has to end
  // before the vector goes out of scope.
  platform::device_record_draws(engine_device(), &draws);
  const SPRITE_FRAME* frame = reinterpret_cast<const SPRITE_FRAME*>(table[0]);
  // The 32-high quartered square centred on y = 100: its top half lies above the edge.
  queue_sprite(frame, 320, 100, 0, 1, 256, 1);
  draw_frame();
  platform::device_record_draws(engine_device(), nullptr);
  ASSERT_FALSE(draws.empty());
  float min_y = 1e9f, max_y = -1e9f, min_v = 1e9f, max_v = -1e9f;
  for (const platform::RECORDED_DRAW& d : draws) {
    for (const platform::TL_VERTEX& v : d.vertices) {
      min_y = std::min(min_y, v.sy);
      max_y = std::max(max_y, v.sy);
      min_v = std::min(min_v, v.tv);
      max_v = std::max(max_v, v.tv);
    }
  }
  // Unclipped, the sprite spans y 84 to 116. Trimming leaves 100 to 116 and starts v halfway down
  // the frame; squashing would keep v_top as the smallest v.
  EXPECT_NEAR(min_y, 100.0f, 0.01f);
  EXPECT_NEAR(max_y, 116.0f, 0.01f);
  EXPECT_NEAR(min_v, (frame->v_top + frame->v_bottom) / 2, 1e-4f);
  EXPECT_NEAR(max_v, frame->v_bottom, 1e-4f);
}

TEST_F(SpriteLists, ASpriteOfNoLoadedBankIsSkipped) {
  int32_t not_a_frame = 0;
  std::vector<platform::RECORDED_DRAW> draws;
  platform::device_record_draws(engine_device(), &draws);
  queue_sprite(&not_a_frame, 10, 10, 0, 1, 256, 0);
  draw_frame();
  platform::device_record_draws(engine_device(), nullptr);
  EXPECT_TRUE(draws.empty());
}

}  // namespace
