/*
 * Checks how menu icons are measured, entered in active_icons, focused and given callbacks. Each
 * test builds icons as locals with the fixture's picture and text helpers; add_icon puts their
 * addresses in the table, so a listed icon has to stay where it is in memory. Position, size,
 * scale and clip rectangle give the box, and recheck_icon_clipping marks icons whose box was
 * clipped away with ICON_CLIPPED. Calls that must end the program run inside EXPECT_EXIT, in a
 * child process, so the test's own table is unchanged by them.
 */
#include "menu/menu_icons.h"

#include <vector>

#include "core/labelled_allocator.h"
#include "engine/window_shell.h"
#include "menu_screen_support.h"

namespace {

using menu_test::MENU_SCREEN_FIXTURE;

class MenuIcons : public MENU_SCREEN_FIXTURE {};

// One row of inputs with the box they must give. A width or height of -1 takes the size of the
// frame or the text. Scale 256 is full size, and larger values shrink the icon.
struct BOX_CASE {
  const char* name;
  bool is_text;
  int32_t frame;
  int16_t width, height;
  uint32_t flags;
  uint16_t scale;
  int32_t x, y;
  int16_t left, right, top, bottom;
};

}  // namespace

TEST_F(MenuIcons, BoxesFollowTheFrameTheTextTheGivenSizeTheScaleAndTheClip) {
  clip_rect_set(1, 100, 100, 200, 200);  // top, left, bottom, right
  const BOX_CASE cases[] = {
      // Frame 0: 32 by 32, hot spot at its centre.
      {"frame size", false, 0, -1, -1, ICON_SELECTABLE, 256, 100, 100, 84, 116, 84, 116},
      {"odd width loses a pixel", false, 0, 7, 7, ICON_SELECTABLE, 256, 100, 100, 97, 103, 97, 103},
      {"half size", false, 0, -1, -1, ICON_SCALED, 512, 100, 100, 92, 108, 92, 108},
      {"double size", false, 0, -1, -1, ICON_SCALED, 128, 100, 100, 68, 132, 68, 132},
      // Frame 1: 48 by 16 with its hot spot at the left end.
      {"arrow", false, 1, -1, -1, 0, 256, 10, 20, 10, 58, 12, 28},
      {"clipped to rectangle 1", false, 1, -1, -1, icon_clip_bits(1), 256, 180, 150, 180, 200, 142, 158},
      {"outside rectangle 1", false, 1, -1, -1, icon_clip_bits(1), 256, 300, 150, 200, 200, 142, 158},
      {"text", true, 0, -1, -1, 0, 256, 40, 50, 40, 64, 50, 60},
      {"text with a width", true, 0, 100, 30, 0, 256, 40, 50, 40, 140, 50, 80},
  };
  for (const BOX_CASE& c : cases) {
    // A text row ignores its frame number. The fixture font advances 8 pixels a character with
    // lines of 10, so "abc" at 40, 50 spans 40 to 64 and 50 to 60.
    MENU_ICON icon = c.is_text ? text("abc", c.flags) : picture(c.frame, c.flags);
    icon.width = c.width;
    icon.height = c.height;
    icon.scale = c.scale;
    icon.x = static_cast<int16_t>(c.x);
    icon.y = static_cast<int16_t>(c.y);
    // The box depends on the icon's own fields, so no slot in the table is needed. At scale 512
    // the 32 pixels of frame 0 become 32 * 256 / 512 = 16, which gives 92 to 108 around x = 100.
    compute_icon_box(&icon);
    EXPECT_EQ(icon.box_left, c.left) << c.name;
    EXPECT_EQ(icon.box_right, c.right) << c.name;
    EXPECT_EQ(icon.box_top, c.top) << c.name;
    EXPECT_EQ(icon.box_bottom, c.bottom) << c.name;
  }
}

TEST_F(MenuIcons, AnIconOutsideItsRectangleIsClippedEitherWay) {
  clip_rect_set(2, 100, 100, 200, 200);
  MENU_ICON across = picture(1, ICON_SELECTABLE | icon_clip_bits(2));
  MENU_ICON down = picture(1, ICON_SELECTABLE | icon_clip_bits(2));
  MENU_ICON inside = picture(1, ICON_SELECTABLE | icon_clip_bits(2));
  add_icon(&across, 300, 150, 1);
  add_icon(&down, 150, 300, 1);
  add_icon(&inside, 120, 150, 1);
  // The arrow at x = 300 starts right of the rectangle, so both its sides are clamped to 200 and
  // the box has no width. The one at y = 300 loses its height in the same way.
  EXPECT_EQ(across.box_left, across.box_right);
  EXPECT_EQ(down.box_top, down.box_bottom);
  recheck_icon_clipping();
  EXPECT_NE(across.flags & ICON_CLIPPED, 0u);
  EXPECT_NE(down.flags & ICON_CLIPPED, 0u);
  EXPECT_EQ(inside.flags & ICON_CLIPPED, 0u);
}

TEST_F(MenuIcons, The170thIconFitsAndThe171stIsFatal) {
  // Sized once and not grown afterwards, because the table keeps pointers into this vector.
  std::vector<MENU_ICON> icons(ACTIVE_ICON_SLOTS + 1, picture(2));
  for (int32_t i = 0; i < ACTIVE_ICON_SLOTS; ++i) add_icon(&icons[static_cast<size_t>(i)], i, 0, 1);
  EXPECT_EQ(active_icons[ACTIVE_ICON_SLOTS - 1].icon, &icons[ACTIVE_ICON_SLOTS - 1]);
  EXPECT_EXIT(add_icon(&icons.back(), 0, 0, 1), testing::ExitedWithCode(1), "too many icons");
}

TEST_F(MenuIcons, AChildTakesASecondSlotInGroupZeroAndLeavesWithItsParent) {
  // A template's x and y are offsets from the parent: 100 + 40 = 140 and 100 - 8 = 92 for the
  // child made below.
  const MENU_ICON child_template = [&] {
    MENU_ICON c = picture(2);
    c.x = 40;
    c.y = -8;
    return c;
  }();
  MENU_ICON parent = picture(0, ICON_SELECTABLE | ICON_HAS_CHILD);
  parent.child_template = &child_template;
  // The child is allocated by add_icon and freed by remove_icon, so the block count must rise by
  // one and then return to this value.
  const int32_t blocks = mem_block_count();
  add_icon(&parent, 100, 100, 3);
  ASSERT_NE(parent.child, nullptr);
  EXPECT_EQ(active_icons[0].icon, &parent);
  EXPECT_EQ(active_icons[0].group, 3);
  EXPECT_EQ(active_icons[1].icon, parent.child);
  EXPECT_EQ(active_icons[1].group, 0);
  EXPECT_EQ(parent.child->parent, &parent);
  EXPECT_EQ(parent.child->x, 140);
  EXPECT_EQ(parent.child->y, 92);
  EXPECT_EQ(mem_block_count(), blocks + 1);
  // Adding icons may have set the flag already; clearing it shows that the removal sets it.
  icon_table_changed = 0;
  remove_icon(&parent);
  EXPECT_EQ(active_icons[0].icon, nullptr);
  EXPECT_EQ(active_icons[1].icon, nullptr);
  EXPECT_EQ(mem_block_count(), blocks);
  EXPECT_EQ(icon_table_changed, 1);
}

TEST_F(MenuIcons, RemovingAnIconNotOnScreenOnlyMarksTheTable) {
  MENU_ICON stranger = picture(2);
  remove_icon(&stranger);
  EXPECT_EQ(icon_table_changed, 1);
}

TEST_F(MenuIcons, FocusTakesTheSlotsGroupAndMovesThePointerToTheBoxCentre) {
  MENU_ICON a = picture(0), b = picture(0);
  add_icon(&a, 100, 100, 1);
  // Frame 0 has its hot spot at the centre, so the box is 285 to 317 by 185 to 217 and its centre
  // is the icon's own position.
  add_icon(&b, 301, 201, 7);
  focus_icon(&b);
  EXPECT_EQ(current_icon, &b);
  EXPECT_EQ(current_group, 7);
  mouse_poll();
  EXPECT_EQ(mouse_state().mouse_x, 301);
  EXPECT_EQ(mouse_state().mouse_y, 201);
}

TEST_F(MenuIcons, FocusingAnIconThatIsNotOnScreenIsFatal) {
  MENU_ICON stranger = picture(0);
  EXPECT_EXIT(focus_icon(&stranger), testing::ExitedWithCode(1), "Can't locate icon");
}

TEST_F(MenuIcons, OneCallbackForEveryState) {
  MENU_ICON icon = picture(0);
  const ICON_CALLBACK callback = [](ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {};
  set_icon_callback(&icon, ICON_HELD, callback);
  EXPECT_EQ(icon.slots[ICON_HELD].event, callback);
  EXPECT_EQ(icon.slots[ICON_IDLE].event, nullptr);
  // A state of -1 stands for every state, and the callback replaces whatever each slot held.
  set_icon_callback(&icon, -1, callback);
  for (const auto& slot : icon.slots) EXPECT_EQ(slot.event, callback);
}
