/*
 * Drives menu icons through single polls and frames and checks their states, focus, results,
 * animations, effects and queued sprites. Input goes from a simulated mouse or the menu input
 * words into update_icons, which picks current_icon, changes the icon states and writes
 * menu_result; draw_icons moves the entrance and exit effects on and queues sprites. The icons are
 * local variables that the menu code refers to by address, so a test reads the outcome straight
 * from them. The current icon, the result and the frame time are globals that tests set or clear
 * between steps.
 */
#include "menu/icon_drawing.h"

#include <vector>

#include "engine/engine_camera.h"
#include "menu_screen_support.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/window.h"

namespace {

using menu_test::MENU_SCREEN_FIXTURE;

class IconDrawing : public MENU_SCREEN_FIXTURE {
 protected:
  void SetUp() override {
    MENU_SCREEN_FIXTURE::SetUp();
    screen.flags = SCREEN_PICTURES | SCREEN_TEXTS;
  }
  // One poll of the mouse at (x, y) with button 1 as given, then the icon update.
  void poll(int32_t x, int32_t y, bool button) {
    platform::cursor_set_position(x, y);
    // An event is fed on a change only, so repeated polls with the button down mean a held button
    // and not new presses.
    if (button != button_down) platform::input_feed_mouse_button(0, button, ++clock);
    button_down = button;
    mouse_poll();
    update_icons(&screen);
  }
  MENU_SCREEN screen;
  bool button_down = false;
  uint32_t clock = 0;
};

// Takes the icon out of the table while update_icons is still handling it, so the caller cannot
// count on the icon being there after the callback.
void remove_self(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { remove_icon(icon); }
void clear_result(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = 0; }

}  // namespace

TEST_F(IconDrawing, HoveringOntoAnIconAndPressingInTheSamePollDoesNotActivateIt) {
  MENU_ICON a = picture(0), b = picture(0);
  b.result = 7;
  add_icon(&a, 100, 100, 1);
  add_icon(&b, 300, 100, 1);
  focus_icon(&a);
  poll(100, 100, false);
  EXPECT_EQ(a.state, ICON_FOCUSED);
  // The press arrives in the same poll that moves the focus from a to b. It is spent on the move:
  // b becomes focused, the result stays 0, and a release and a second press are needed to activate
  // it.
  poll(300, 100, true);
  EXPECT_EQ(current_icon, &b);
  EXPECT_EQ(b.state, ICON_FOCUSED);
  EXPECT_EQ(a.state, ICON_IDLE);
  EXPECT_EQ(menu_result, 0);
  poll(300, 100, false);
  poll(300, 100, true);
  EXPECT_EQ(b.state, ICON_ACTIVATED);
  EXPECT_EQ(menu_result, 7);
  menu_result = 0;
  poll(300, 100, true);
  EXPECT_EQ(b.state, ICON_HELD);
}

TEST_F(IconDrawing, APressLockIconHoldsTheMouseWhileTheButtonIsDown) {
  MENU_ICON knob = picture(2, ICON_SELECTABLE | ICON_PRESS_LOCK), other = picture(0);
  add_icon(&knob, 100, 100, 1);
  add_icon(&other, 200, 100, 1);
  focus_icon(&knob);
  poll(100, 100, false);
  poll(100, 100, true);
  EXPECT_EQ(knob.state, ICON_ACTIVATED);
  EXPECT_EQ(press_lock, 1);
  // The drag passes over the other icon at 200, but the lock keeps the knob current and held, and
  // the other icon does not even take the focused state.
  for (int32_t x : {150, 200, 210}) {
    poll(x, 100, true);
    EXPECT_EQ(knob.state, ICON_HELD) << x;
    EXPECT_EQ(other.state, ICON_IDLE) << x;
    EXPECT_EQ(current_icon, &knob);
  }
  // The release ends the lock, and the same poll already gives the focus to the icon under the
  // cursor.
  poll(200, 100, false);
  EXPECT_EQ(press_lock, 0);
  EXPECT_EQ(current_icon, &other);
}

TEST_F(IconDrawing, ARaisedCurrentIconKeepsTheFocusOverAnOverlappingOne) {
  MENU_ICON under = picture(0), raised = picture(0, ICON_SELECTABLE | ICON_RAISED);
  add_icon(&raised, 110, 100, 1);
  add_icon(&under, 100, 100, 1);
  focus_icon(&raised);
  // x 105 lies on both icons. The one underneath takes the focused state while current_icon stays
  // on the raised one, so the two can disagree.
  poll(105, 100, false);
  EXPECT_EQ(current_icon, &raised);
  EXPECT_EQ(under.state, ICON_FOCUSED);
  // Not raised: the other icon takes the focus.
  raised.flags &= ~ICON_RAISED;
  poll(106, 100, false);
  EXPECT_EQ(current_icon, &under);
  EXPECT_EQ(raised.state, ICON_IDLE);
}

TEST_F(IconDrawing, SelectActivatesOnceAndResultsFollowTheCallbacks) {
  MENU_ICON a = picture(0), gone = picture(0), stubborn = picture(0);
  a.result = 5;
  gone.result = 6;
  stubborn.result = 9;
  add_icon(&a, 100, 100, 1);
  focus_icon(&a);
  platform::cursor_set_position(600, 400);
  mouse_poll();
  menu_input_new = menu_input_held = MENU_SELECT;
  update_icons(&screen);
  EXPECT_EQ(a.state, ICON_ACTIVATED);
  EXPECT_EQ(menu_result, 5);
  menu_result = 0;
  // Held stays set while new is cleared, as with a key kept down: the icon goes on to ICON_HELD
  // instead of being activated again.
  menu_input_new = 0;
  update_icons(&screen);
  EXPECT_EQ(a.state, ICON_HELD);

  // An icon whose callback removes it gives no result.
  remove_icon(&a);
  add_icon(&gone, 100, 100, 1);
  set_icon_callback(&gone, ICON_ACTIVATED, remove_self);
  gone.slots[ICON_ACTIVATED].event = remove_self;
  focus_icon(&gone);
  menu_result = 0;
  menu_input_new = menu_input_held = MENU_SELECT;
  update_icons(&screen);
  // The select step wrote it, the callback removed the icon: nothing rewrites it after a clear.
  EXPECT_EQ(find_icon_slot(&gone), -1);

  // A callback that clears the result of an icon still activated gets it written again.
  add_icon(&stubborn, 100, 100, 1);
  set_icon_callback(&stubborn, ICON_ACTIVATED, clear_result);
  focus_icon(&stubborn);
  menu_result = 0;
  menu_input_new = menu_input_held = MENU_SELECT;
  update_icons(&screen);
  EXPECT_EQ(menu_result, 9);
}

TEST_F(IconDrawing, AOneShotAnimationStopsOnFrameZero) {
  MENU_ICON icon = picture(0);
  for (auto& slot : icon.slots) {
    slot.frames = frames;
    slot.frame_count = 4;
    slot.frame_time = 20;
    slot.countdown = 20;
    slot.step = animate_icon_once;
  }
  add_icon(&icon, 100, 100, 0);
  std::vector<int32_t> shown;
  // The frame time equals the slot's own, so a pass moves the animation by exactly one frame: 1,
  // 2, 3, then 0, where it stays.
  menu_frame_time = 20;
  for (int32_t pass = 0; pass < 6; ++pass) {
    update_icons(&screen);
    shown.push_back(icon.slots[icon.state].frame);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 0, 0, 0}));
  // Reaching frame 0 clears the step in all the slots, not just the current one, so a later change
  // of state does not start the animation again.
  for (const auto& slot : icon.slots) EXPECT_EQ(slot.step, nullptr);
}

TEST_F(IconDrawing, ALongFrameStepsAtMost127MsAndAStepWithoutTimeStandsStill) {
  ICON_STATE_SLOT slot;
  slot.frames = frames;
  slot.frame_count = 4;
  slot.frame_time = 50;
  slot.countdown = 0;
  // The 750 ms count as 127: the countdown goes from 0 to -127, then three additions of 50 bring
  // it to -77, -27 and 23, each moving one frame. That leaves frame 3 with 23 ms to go.
  menu_frame_time = 750;
  animate_icon_loop(&slot, nullptr, nullptr);
  EXPECT_EQ(slot.frame, 3);
  EXPECT_EQ(slot.countdown, 23);
  // Adding a frame time of 0 would never lift the countdown above zero, so this case has to leave
  // the frame alone instead of looping.
  slot.frame_time = 0;
  animate_icon_loop(&slot, nullptr, nullptr);
  EXPECT_EQ(slot.frame, 3);
}

TEST_F(IconDrawing, AnAnimationSharedByTwoStatesGoesOnWhenTheStateChanges) {
  MENU_ICON icon = picture(0);
  for (auto& slot : icon.slots) {
    slot.frames = frames;
    slot.frame_count = 4;
    slot.frame_time = 20;
    slot.countdown = 20;
    slot.step = animate_icon_loop;
  }
  icon.slots[ICON_IDLE].frame = 2;
  icon.slots[ICON_IDLE].countdown = 5;
  icon.previous_state = ICON_IDLE;
  icon.state = ICON_FOCUSED;
  menu_frame_time = 1;
  // The focused slot takes over frame 2 and the 5 ms left from the idle slot, then loses the 1 ms
  // of this frame, which gives 4. Both states are set beforehand because previous_state tells
  // where to take them from.
  animate_icon_loop(&icon.slots[ICON_FOCUSED], &icon, nullptr);
  EXPECT_EQ(icon.slots[ICON_FOCUSED].frame, 2);
  EXPECT_EQ(icon.slots[ICON_FOCUSED].countdown, 4);
}

TEST_F(IconDrawing, SlideInsLandExactlyWhateverTheFrameTime) {
  struct CASE {
    uint8_t kind;
    int32_t frame_ms;
  };
  for (const CASE& c : {CASE{EFFECT_SLIDE_IN_LEFT, 5}, CASE{EFFECT_SLIDE_IN_RIGHT, 16}, CASE{EFFECT_SLIDE_IN_TOP, 150},
                        CASE{EFFECT_SLIDE_IN_BOTTOM, 16}, CASE{EFFECT_SLIDE_IN_LEFT, 7}}) {
    MENU_ICON icon = picture(0);
    icon.entrance_effect = c.kind;
    icon.exit_effect = EFFECT_SLIDE_OUT_LEFT;
    add_icon(&icon, 300, 200, 1);
    start_entrance_effect(&icon);
    const bool across = c.kind == EFFECT_SLIDE_IN_LEFT || c.kind == EFFECT_SLIDE_IN_RIGHT;
    EXPECT_EQ(std::abs((across ? icon.x - 300 : icon.y - 200)), 640);
    menu_frame_time = c.frame_ms;
    int32_t passes = 0;
    // Effects move in draw_icons. The limit of 100 makes an effect that does not end fail the
    // checks instead of hanging the test.
    while (icon.running_effect != EFFECT_NONE && passes < 100) {
      draw_icons(&screen);
      sprite_lists_reset();
      ++passes;
    }
    EXPECT_EQ(icon.x, 300) << int(c.kind) << " at " << c.frame_ms;
    EXPECT_EQ(icon.y, 200) << int(c.kind) << " at " << c.frame_ms;
    // The slide lasts 40 ms, rounded up to whole frames: 8 passes at 5 ms, 3 at 16, 1 at 150 and 6
    // at 7. At 16 ms the third pass reaches 48 ms, so the position must be held at the target and
    // not run past it.
    EXPECT_EQ(passes, (40 + c.frame_ms - 1) / c.frame_ms);
    // The icon is a local of the loop body and must leave the table before its storage ends.
    remove_icon(&icon);
  }
}

TEST_F(IconDrawing, ExitStepsRemoveStillIconsAtOnceAndWaitForSlidingOnes) {
  MENU_ICON still = picture(0), sliding = picture(0);
  sliding.exit_effect = EFFECT_SLIDE_OUT_RIGHT;
  add_icon(&still, 100, 100, 1);
  add_icon(&sliding, 100, 200, 1);
  start_exit_effects(&screen);
  EXPECT_FALSE(exit_effects_step(&screen));
  EXPECT_EQ(find_icon_slot(&still), -1);
  EXPECT_GE(find_icon_slot(&sliding), 0);
  menu_frame_time = 16;
  int32_t passes = 0;
  // A pass of 16 ms moves 256 units, so x goes 100, 356, 612, 868. At 612 the left edge is 596,
  // still on screen; at 868 it is 852, and draw_icons takes the icon out of the table.
  while (find_icon_slot(&sliding) >= 0 && passes < 100) {
    draw_icons(&screen);
    sprite_lists_reset();
    ++passes;
  }
  // 16 units a millisecond from x 100 until its left edge (x - 16) is past 640.
  EXPECT_EQ(passes, 3);
  EXPECT_TRUE(exit_effects_step(&screen));
}

TEST_F(IconDrawing, NestedFreezesGiveBackEachLevelsOwnStates) {
  MENU_ICON parent = picture(0), outer = picture(0), hidden = picture(0, ICON_SELECTABLE | ICON_HIDE_UNDER_SUBSCREEN);
  add_icon(&parent, 100, 100, 1);
  add_icon(&hidden, 100, 150, 1);
  // An activated parent comes back as focused in the end, so returning from a subscreen does not
  // activate it a second time.
  parent.state = ICON_ACTIVATED;
  current_icon = &parent;
  freeze_parent_icons();
  EXPECT_EQ(parent.state, ICON_DISABLED);
  EXPECT_NE(parent.flags & ICON_FROZEN, 0u);
  EXPECT_NE(hidden.flags & ICON_HIDDEN, 0u);
  add_icon(&outer, 200, 100, 1);
  outer.state = ICON_FOCUSED;
  current_icon = &outer;
  // Saves outer as a second level. The parent is already frozen, and its stored state must survive
  // until the first level is restored.
  freeze_parent_icons();
  EXPECT_EQ(outer.state, ICON_DISABLED);
  restore_parent_icons();
  EXPECT_EQ(current_icon, &outer);
  EXPECT_EQ(outer.state, ICON_FOCUSED);
  EXPECT_EQ(parent.state, ICON_DISABLED);
  EXPECT_NE(parent.flags & ICON_FROZEN, 0u);
  remove_icon(&outer);
  restore_parent_icons();
  EXPECT_EQ(current_icon, &parent);
  EXPECT_EQ(parent.state, ICON_FOCUSED);
  EXPECT_EQ(parent.flags & (ICON_FROZEN | ICON_HIDDEN), 0u);
  EXPECT_NE(hidden.flags & ICON_HIDDEN, 0u);
  EXPECT_EQ(frozen_levels(), 0);
}

TEST_F(IconDrawing, PicturesAreQueuedAtTheirDepthsAndModes) {
  init_sprite_engine();
  struct CASE {
    uint32_t flags;
    int32_t mode, depth;
    bool overlay;
  };
  // Without flags a picture gets mode 64 at depth 50. ICON_MODE_192 and ICON_RAISED both lift it
  // to 125, while ICON_OVERLAY changes the list and leaves the depth as it is.
  const CASE cases[] = {
      {0, 64, 50, false},
      {ICON_MODE_0, 0, 50, false},
      {ICON_MODE_192, 192, 125, false},
      {ICON_RAISED, 64, 125, false},
      {ICON_OVERLAY, 64, 50, true},
  };
  for (const CASE& c : cases) {
    sprite_lists_reset();
    MENU_ICON icon = picture(0, c.flags);
    add_icon(&icon, 100, 100, 1);
    draw_icons(&screen);
    const COMMAND_LIST_VIEW list = c.overlay ? current_overlay_list() : current_main_list();
    ASSERT_EQ(list.count, 1) << c.flags;
    EXPECT_EQ(list.start[0].mode, c.mode) << c.flags;
    EXPECT_EQ(list.start[0].depth, c.depth) << c.flags;
    EXPECT_EQ(list.start[0].sprite, frames[0]);
    remove_icon(&icon);
  }
  // The pointer goes on top at depth 250.
  sprite_lists_reset();
  ICON_STATE_SLOT pointer;
  pointer.frames = frames + 2;
  pointer.frame_count = 1;
  set_pointer_icon(&pointer);
  screen.flags |= SCREEN_POINTER;
  draw_icons(&screen);
  ASSERT_EQ(current_main_list().count, 1);
  EXPECT_EQ(current_main_list().start[0].depth, POINTER_DEPTH);
  EXPECT_EQ(current_main_list().start[0].mode, 0);
  sprite_lists_reset();
}
