/*
 * Drives keyboard navigation over the icon table without running a screen. A test places icons in
 * numbered groups, gives one the focus, and calls press, which sets key_states, lets
 * read_menu_input move the focus and then clears what was consumed. Arrows stay within a group,
 * while Tab changes groups. Bit 0x80 of a group number marks it as paged, which brings in the page
 * callbacks; group 0 is not a stop for either kind of key.
 */
#include "menu/menu_navigation.h"

#include <vector>

#include "engine/window_shell.h"
#include "menu_screen_support.h"

namespace {

using menu_test::MENU_SCREEN_FIXTURE;

class MenuNavigation : public MENU_SCREEN_FIXTURE {
 protected:
  // One pass's worth of input with the key down, then the runner's release.
  void press(int32_t scan_code, bool shift = false) {
    // Writes the key table directly, so no device event is involved. Shift is cleared by hand at
    // the end, otherwise a later press would still count as shifted.
    key_states[scan_code] = 0x80;
    if (shift) key_states[KEY_LEFT_SHIFT] = 0x80;
    read_menu_input(&screen);
    release_consumed_keys();
    key_states[KEY_LEFT_SHIFT] = 0;
  }
  MENU_SCREEN screen;
};

int32_t page_calls = 0;

// Scrolls every icon of the table up by 40 pixels, as a list's page callback does.
void scroll_up(MENU_SCREEN*) {
  // Counted so that a test can tell a page turn from an ordinary focus move.
  ++page_calls;
  for (auto& slot : active_icons) {
    if (slot.icon == nullptr) continue;
    slot.icon->y = static_cast<int16_t>(slot.icon->y - 40);
    // The box is derived from y, so it has to be computed again after the move or clipping would
    // be judged at the old place.
    compute_icon_box(slot.icon);
  }
}

}  // namespace

TEST_F(MenuNavigation, ArrowsWrapWithinTheGroupAndSkipDisabledIcons) {
  MENU_ICON a = picture(0), b = picture(0), c = picture(0), other = picture(0);
  add_icon(&a, 100, 100, 1);
  add_icon(&other, 100, 150, 2);
  add_icon(&b, 100, 200, 1);
  add_icon(&c, 100, 300, 1);
  focus_icon(&c);
  press(KEY_DOWN);
  EXPECT_EQ(current_icon, &a);
  press(KEY_UP);
  EXPECT_EQ(current_icon, &c);
  // With b disabled, Up from c passes over it to a, and Right from a passes over it to c; Right
  // steps forward as Down does.
  b.state = ICON_DISABLED;
  press(KEY_UP);
  EXPECT_EQ(current_icon, &a);
  press(KEY_RIGHT);
  EXPECT_EQ(current_icon, &c);
  // The pointer followed the focus.
  mouse_poll();
  EXPECT_EQ(mouse_state().mouse_y, 300);
}

TEST_F(MenuNavigation, AHeldArrowActsOnceAndASecondPressActsAgain) {
  MENU_ICON a = picture(0), b = picture(0), c = picture(0);
  add_icon(&a, 100, 100, 1);
  add_icon(&b, 100, 200, 1);
  add_icon(&c, 100, 300, 1);
  focus_icon(&a);
  press(KEY_DOWN);
  EXPECT_EQ(current_icon, &b);
  EXPECT_EQ(key_states[KEY_DOWN], 0);
  // Twenty passes of 16 without a new press: the first pass cleared the key state, so the focus
  // must not creep on to c.
  for (int32_t pass = 0; pass < 20; ++pass) {
    menu_frame_time = 16;
    read_menu_input(&screen);
    release_consumed_keys();
  }
  EXPECT_EQ(current_icon, &b);
  press(KEY_DOWN);
  EXPECT_EQ(current_icon, &c);
}

TEST_F(MenuNavigation, AnOnlyIconKeepsTheFocusAndGroupZeroIsNeverReached) {
  MENU_ICON only = picture(0), child = picture(0);
  add_icon(&only, 100, 100, 4);
  // Group 0 is where child icons are listed, so neither the arrow nor Tab may land on this one.
  add_icon(&child, 100, 200, 0);
  focus_icon(&only);
  press(KEY_DOWN);
  EXPECT_EQ(current_icon, &only);
  press(KEY_TAB);
  EXPECT_EQ(current_icon, &only);
  press(KEY_TAB, true);
  EXPECT_EQ(current_icon, &only);
}

TEST_F(MenuNavigation, TabAndShiftTabStepThroughTheGroups) {
  MENU_ICON g1 = picture(0), g3 = picture(0), paged = picture(0), g127 = picture(0), clipped = picture(0);
  add_icon(&g1, 100, 100, 1);
  // Added before group 3, so that slot order and group order differ and only the group numbers can
  // explain the steps.
  add_icon(&g127, 100, 150, 127);
  add_icon(&g3, 100, 200, 3);
  add_icon(&paged, 100, 250, 0x85);
  add_icon(&clipped, 100, 300, 9);
  clipped.flags |= ICON_CLIPPED;  // Tab ignores clipping
  struct CASE {
    MENU_ICON* from;
    bool shift;
    MENU_ICON* to;
    uint8_t group;
  };
  // Groups are ordered by their low seven bits: 0x85 counts as 5 and lies between 3 and 9. Forward
  // from 9 the focus goes to group 1 and passes over 127, while back from 1 it does reach 127.
  const CASE cases[] = {
      {&g1, false, &g3, 3},        {&g3, false, &paged, 0x85}, {&paged, false, &clipped, 9},
      {&clipped, false, &g1, 1},   {&g127, false, &g1, 1},     {&g1, true, &g127, 127},
      {&g127, true, &clipped, 9},  {&clipped, true, &paged, 0x85}, {&paged, true, &g3, 3},
      {&g3, true, &g1, 1},
  };
  for (const CASE& c : cases) {
    focus_icon(c.from);
    press(KEY_TAB, c.shift);
    EXPECT_EQ(current_icon, c.to) << "from group " << int(active_icons[find_icon_slot(c.from)].group)
                                  << (c.shift ? " back" : "");
    // The current group keeps its paging bit, so after a step to the paged icon it is 0x85 and not
    // 5.
    EXPECT_EQ(current_group, c.group);
    EXPECT_EQ(key_states[KEY_TAB], 0);
  }
}

TEST_F(MenuNavigation, APagedGroupScrollsAtItsEndAndFocusesTheNewLastItem) {
  clip_rect_set(1, 80, 0, 220, 640);  // rows at y 100 to 200 are visible
  std::vector<MENU_ICON> items(4, picture(2, ICON_SELECTABLE | icon_clip_bits(1)));
  for (int32_t i = 0; i < 4; ++i) add_icon(&items[static_cast<size_t>(i)], 100, 100 + 40 * i, 0x81);
  recheck_icon_clipping();
  ASSERT_NE(items[3].flags & ICON_CLIPPED, 0u);
  next_page_callback = scroll_up;
  page_calls = 0;
  focus_icon(&items[2]);
  // The next icon, at y = 220, is clipped, so the page callback runs. The rows move to 60, 100,
  // 140 and 180, which brings items[3] into view and pushes items[0] out.
  press(KEY_DOWN);
  EXPECT_EQ(page_calls, 1);
  EXPECT_EQ(current_icon, &items[3]);
  EXPECT_NE(items[0].flags & ICON_CLIPPED, 0u);
  // An unpaged group wraps instead.
  for (auto& slot : active_icons) slot.group = slot.icon != nullptr ? 1 : 0;
  // Changed together with the slots, since the focused icon's group is held here as well.
  current_group = 1;
  press(KEY_DOWN);
  EXPECT_EQ(page_calls, 1);
  // The wrap from items[3] would reach items[0], but that one is clipped, so the focus takes
  // items[1].
  EXPECT_EQ(current_icon, &items[1]);
}

TEST_F(MenuNavigation, PageKeysCallTheirCallbacksOnlyInAPagedGroup) {
  MENU_ICON a = picture(0), b = picture(0);
  add_icon(&a, 100, 100, 2);
  add_icon(&b, 100, 200, 2);
  page_down_callback = scroll_up;
  page_calls = 0;
  focus_icon(&b);
  press(KEY_PAGE_DOWN);
  EXPECT_EQ(page_calls, 0);
  for (auto& slot : active_icons) slot.group = slot.icon != nullptr ? 0x82 : 0;
  current_group = 0x82;
  press(KEY_PAGE_DOWN);
  EXPECT_EQ(page_calls, 1);
  // In a paged group Page Down also moves the focus, here from b to the group's first icon.
  EXPECT_EQ(current_icon, &a);
  EXPECT_EQ(key_states[KEY_PAGE_DOWN], 0);
}
