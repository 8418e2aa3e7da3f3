// Dragging an icon's copy with the mouse: only the left button starts a drag, the copy keeps its
// grab offset under the pointer, the drop callback runs on release with whatever target focus last
// recorded, and the drop side can tell whether the pointer is still over that target.
#include <gtest/gtest.h>

#include <vector>

#include "front_end/icon_drag.h"
#include "menu/menu_icons.h"
#include "shell_fixture.h"

namespace {

struct DROP {
  MENU_ICON* copy;
  MENU_ICON* target;
  bool pointer_inside;
};
std::vector<DROP> drops;

void record_drop(MENU_ICON* copy) {
  MENU_ICON* target = get_icon_drop_target();
  drops.push_back({copy, target, is_pointer_inside_icon(target)});
}

void record_and_end(MENU_ICON* copy) {
  record_drop(copy);
  end_icon_drag();
}

class IconDrag : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    drops.clear();
    place(source_, 100, 200);
    // An 80 by 20 box centred on (300, 200): x 260-339, y 190-209.
    place(target_, 300, 200);
  }
  void TearDown() override {
    end_icon_drag();
    remove_icon(&source_);
    remove_icon(&target_);
    SHELL_FIXTURE::TearDown();
  }
  static void place(MENU_ICON& icon, int32_t x, int32_t y) {
    icon.flags = ICON_SELECTABLE;
    icon.width = 80;
    icon.height = 20;
    add_icon(&icon, x, y, 1);
  }
  void pointer(int32_t x, int32_t y, bool left_down) {
    input.cursor_x = x;
    input.cursor_y = y;
    input.words[MOUSE_INPUT_DEVICE] = left_down ? MOUSE_LEFT_BUTTON : 0;
  }
  MENU_ICON source_;
  MENU_ICON target_;
};

}  // namespace

TEST_F(IconDrag, OnlyTheMouseLeftButtonStartsADrag) {
  struct CASE {
    int word;
    bool starts;
  } cases[] = {{0, false}, {0x200, false}, {0x1, false}, {MOUSE_LEFT_BUTTON, true}, {MOUSE_LEFT_BUTTON | 0x200, true}};
  for (const CASE& c : cases) {
    input.words[MOUSE_INPUT_DEVICE] = c.word;
    // A key or a joystick press shows on other devices only.
    input.words[14] = 0xFF00;
    input.words[0] = 0xFF00;
    const int polls = input.polls;
    start_icon_drag(&source_, record_drop);
    EXPECT_EQ(is_icon_dragging(), c.starts) << c.word;
    EXPECT_TRUE(input.enabled[MOUSE_INPUT_DEVICE]);
    EXPECT_EQ(input.polls, polls + 1);
    end_icon_drag();
    EXPECT_FALSE(is_icon_dragging());
  }
  EXPECT_TRUE(drops.empty());
}

TEST_F(IconDrag, TheCopyFollowsThePointerAndAReleaseOverNothingStillCallsTheDrop) {
  pointer(110, 205, true);
  start_icon_drag(&source_, record_drop);
  ASSERT_TRUE(is_icon_dragging());
  MENU_ICON* copy = icon_drag_copy();
  EXPECT_GE(find_icon_slot(copy), 0);
  EXPECT_EQ(copy->x, 100);
  EXPECT_EQ(copy->y, 200);
  // A second start while one runs changes nothing.
  start_icon_drag(&target_, record_and_end);
  pointer(400, 50, true);
  update_icon_drag();
  EXPECT_EQ(copy->x, 390);
  EXPECT_EQ(copy->y, 45);
  EXPECT_TRUE(drops.empty());
  pointer(400, 50, false);
  update_icon_drag();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].copy, copy);
  EXPECT_EQ(drops[0].target, nullptr);
  EXPECT_FALSE(drops[0].pointer_inside);
  EXPECT_FALSE(is_icon_dragging());
  EXPECT_LT(find_icon_slot(copy), 0);
  EXPECT_FALSE(input.enabled[MOUSE_INPUT_DEVICE]);
  // The source is untouched and stays on screen.
  EXPECT_EQ(source_.x, 100);
  EXPECT_GE(find_icon_slot(&source_), 0);
}

TEST_F(IconDrag, TheTargetIsWhoeverHadFocusLastSoADropChecksThePointerIsInsideIt) {
  struct CASE {
    int32_t release_x, release_y;
    bool inside;
  } cases[] = {{310, 205, true}, {339, 209, true}, {340, 205, false}, {300, 210, false}, {500, 400, false}};
  for (const CASE& c : cases) {
    drops.clear();
    pointer(105, 205, true);
    start_icon_drag(&source_, record_and_end);
    // Targets recorded before the drag are forgotten when it starts.
    EXPECT_EQ(get_icon_drop_target(), nullptr);
    pointer(320, 210, true);
    update_icon_drag();
    set_icon_drop_target(&target_);
    // The copy itself never becomes the target.
    set_icon_drop_target(icon_drag_copy());
    pointer(c.release_x, c.release_y, false);
    update_icon_drag();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].target, &target_);
    EXPECT_EQ(drops[0].pointer_inside, c.inside) << c.release_x << "," << c.release_y;
    // The callback ended the drag itself; the second end is harmless.
    EXPECT_FALSE(is_icon_dragging());
    end_icon_drag();
  }
  // No target is kept between drags, and none is taken while no drag runs.
  set_icon_drop_target(&target_);
  EXPECT_EQ(get_icon_drop_target(), nullptr);
}

TEST_F(IconDrag, AnUnreadablePointerKeepsTheCopyWhereItWas) {
  pointer(110, 205, true);
  start_icon_drag(&source_, record_drop);
  input.cursor_readable = false;
  update_icon_drag();
  EXPECT_EQ(icon_drag_copy()->x, 100);
  EXPECT_FALSE(is_pointer_inside_icon(&source_));
  input.words[MOUSE_INPUT_DEVICE] = 0;
  update_icon_drag();
  EXPECT_EQ(drops.size(), 1u);
}
