// Text effects character by character: the table of kinds, where each character is drawn at a
// given effect time, when an effect ends, and an icon's effect run by the icon drawing.
#include "menu/text_effects.h"

#include <gtest/gtest.h>

#include "menu/font_text.h"
#include "menu/icon_drawing.h"
#include "menu/menu_icons.h"
#include "palettised_test_support.h"

namespace {

using palettised_test::PALETTISED_FIXTURE;

class TextEffects : public PALETTISED_FIXTURE {
 protected:
  void SetUp() override {
    PALETTISED_FIXTURE::SetUp();
    select_font(palettised_test::load_fixture_font());
  }
};

constexpr int32_t X = 100, Y = 200, HIDDEN = HIDDEN_CHARACTER_Y;

struct ROW {
  int32_t kind, time;
  int32_t x, y, scale;
  bool ended;
};

TEST_F(TextEffects, EachKindMovesOneCharacterByItsTable) {
  const ROW rows[] = {
      {1, -1, X, HIDDEN, 256, false},  {1, 0, X - 600, Y, 256, false}, {1, 39, X - 15, Y, 256, false},
      {1, 40, X, Y, 256, true},        {2, 0, X + 600, Y, 256, false}, {2, 39, X + 15, Y, 256, false},
      {3, 0, X, Y - 480, 256, false},  {3, 39, X, Y - 12, 256, false}, {4, 0, X, Y + 496, 256, false},
      {4, 30, X, Y + 31, 256, false},  {4, 31, X, Y, 256, true},       {5, 0, X, Y, 2048, false},
      {5, 74, X, Y, 256, false},       {5, 75, X, Y, 256, true},       {6, 0, X + 600, Y - 480, 256, false},
      {6, -5, X, HIDDEN, 256, false},  {10, -1, X, Y, 256, false},     {10, 0, X + 15, Y, 256, false},
      {10, 35, X + 540, Y, 256, false}, {10, 36, X + 555, Y, 256, true},  // past the right edge: finished
      {10, 40, X, HIDDEN, 256, true},  {14, 0, X + 15, Y, 256, false}, {11, 0, X - 15, Y, 256, false},
      {11, 39, X - 600, Y, 256, false}, {11, 40, X, HIDDEN, 256, true}, {12, 0, X, Y + 1, 256, false},
      {12, 23, X, Y + 277, 256, false}, {12, 24, X, Y + 301, 256, true},  // past the bottom edge {12, 31, X, HIDDEN, 256, true}, {13, 0, X, Y - 12, 256, false},
      {13, 39, X, Y - 480, 256, false}, {13, 40, X, HIDDEN, 256, true},
      {7, 0, X, Y, 256, true},          {8, 5, X, Y, 256, true},         {9, -3, X, Y, 256, true},
      {15, 0, X, Y, 256, true},         {16, 0, X, Y, 256, true},        {0, 0, X, Y, 256, true},
  };
  for (const ROW& r : rows) {
    sprite_lists_reset();
    publish_effect_timer(r.time);
    const bool ended = draw_text_with_effect("A", X, Y, r.kind, 0);
    ASSERT_EQ(current_text_sprite_count(), 1);
    const TEXT_SPRITE_COMMAND& c = current_text_sprites()[0];
    EXPECT_EQ(c.x, r.x) << "kind " << r.kind << " at " << r.time;
    EXPECT_EQ(c.y, r.y) << "kind " << r.kind << " at " << r.time;
    EXPECT_EQ(c.scale, r.scale) << "kind " << r.kind << " at " << r.time;
    EXPECT_EQ(ended, r.ended) << "kind " << r.kind << " at " << r.time;
  }
}

TEST_F(TextEffects, CharactersStartAMillisecondApartAndMoveOnlyThemselves) {
  publish_effect_timer(10);
  draw_text_with_effect("ABC", X, Y, 1, 0);
  ASSERT_EQ(current_text_sprite_count(), 3);
  const TEXT_SPRITE_COMMAND* c = current_text_sprites();
  EXPECT_EQ(c[0].x, X - 600 + 150);
  EXPECT_EQ(c[1].x, X + 8 - 600 + 135);  // its pen is one advance on, whatever the first did
  EXPECT_EQ(c[2].x, X + 16 - 600 + 120);
  // A ten-character text ends at the first draw at 49 ms or later; the exit to the left likewise.
  for (const int32_t kind : {1, 11}) {
    publish_effect_timer(48);
    EXPECT_FALSE(draw_text_with_effect("ABCDEFGHIJ", X, Y, kind, 0)) << kind;
    publish_effect_timer(49);
    EXPECT_TRUE(draw_text_with_effect("ABCDEFGHIJ", X, Y, kind, 0)) << kind;
  }
  // Spaces count as characters: the B after a space starts two milliseconds after the A.
  sprite_lists_reset();
  publish_effect_timer(2);
  draw_text_with_effect("A B", X, Y, 1, 0);
  EXPECT_EQ(current_text_sprites()[1].x, X + 16 - 600);
  // A text of spaces queues nothing and ends at once.
  sprite_lists_reset();
  publish_effect_timer(-100);
  EXPECT_TRUE(draw_text_with_effect("   ", X, Y, 1, 0));
  EXPECT_EQ(current_text_sprite_count(), 0);
}

TEST_F(TextEffects, TheIconDrawingRunsAnIconsEffectUntilItEnds) {
  MENU_ICON icon;
  icon.text_ptr = "AB";
  icon.entrance_effect = 1;
  for (auto& slot : icon.slots) slot.font = current_font();
  MENU_SCREEN screen;
  screen.flags = SCREEN_TEXTS;
  add_icon(&icon, X, Y, 0);
  start_entrance_effect(&icon);
  menu_frame_time = 16;
  int32_t draws = 0;
  while (icon.running_effect != 0 && draws < 10) {
    draw_icons(&screen);
    ++draws;
  }
  EXPECT_EQ(draws, 4);  // drawn at 0, 16, 32 and 48 ms: the second character is in place at 41
  EXPECT_EQ(icon.effect_timer, 64);
  remove_icon(&icon);
  menu_icons_reset();
}

}  // namespace
