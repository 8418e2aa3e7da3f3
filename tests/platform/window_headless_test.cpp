/*
 * Checks the headless window's event queue, its client rectangle and its injected failures.
 * Opening, invalidating, injecting and posting a quit put events in one queue, which
 * window_next_event empties in order and which returns false when nothing waits.
 */
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/window.h"

using namespace platform;

// The queue and the failure switches are shared state, so they are reset on both sides of a test.
class WindowHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    select_backend(BACKEND_KIND::headless);
    headless_window::reset();
  }
  void TearDown() override { headless_window::reset(); }
};

TEST_F(WindowHeadless, QueueNeverWaitsAndKeepsOrder) {
  WINDOW_EVENT e;
  EXPECT_FALSE(window_next_event(&e));
  ASSERT_TRUE(window_register_class("ZPL.ICO"));
  WINDOW* w = window_open("Tryzone", RECT_I{0, 0, 648, 507}, false);
  ASSERT_NE(w, nullptr);
  headless_window::inject(WINDOW_EVENT{MESSAGE_KEY_DOWN, 13, 0, 0});
  window_post_quit(1);
  ASSERT_TRUE(window_next_event(&e));
  // Opening the window queued this event itself, ahead of the injected key.
  EXPECT_EQ(e.message, MESSAGE_GET_MIN_MAX);
  ASSERT_TRUE(window_next_event(&e));
  EXPECT_EQ(e.message, MESSAGE_KEY_DOWN);
  ASSERT_TRUE(window_next_event(&e));
  EXPECT_EQ(e.message, MESSAGE_QUIT);
  // The quit event carries the exit code in a.
  EXPECT_EQ(e.a, 1);
  EXPECT_FALSE(window_next_event(&e));
}

TEST_F(WindowHeadless, PaintRequestsMergeWhileOneWaits) {
  WINDOW* w = window_open("Tryzone", RECT_I{0, 0, 100, 100}, true);
  WINDOW_EVENT e;
  // Opening may already have queued events, so they are drained before paints are counted.
  while (window_next_event(&e)) {}
  window_invalidate(w);
  window_invalidate(w);
  int32_t paints = 0;
  while (window_next_event(&e)) paints += e.message == MESSAGE_PAINT ? 1 : 0;
  EXPECT_EQ(paints, 1);
}

TEST_F(WindowHeadless, StyleChangeKeepsTheClientArea) {
  // window_open takes the outer rectangle, so the wanted 640 by 480 client area is converted
  // first. The style flag must be the same in both calls, or the frame would not match.
  WINDOW* w = window_open("Tryzone", outer_from_client(RECT_I{10, 30, 650, 510}, false), false);
  const RECT_I client = window_client_rect(w);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  window_set_style(w, true);
  EXPECT_TRUE(window_is_full_screen(w));
  const RECT_I after = window_client_rect(w);
  EXPECT_EQ(after.left, client.left);
  EXPECT_EQ(after.right - after.left, 640);
}

TEST_F(WindowHeadless, FailuresCanBeInjected) {
  headless_window::set_register_fails(true);
  EXPECT_FALSE(window_register_class(nullptr));
  // A failed registration returns false and a failed open returns null. The switches are not
  // turned off here; that is left to the fixture's reset.
  headless_window::set_open_fails(true);
  EXPECT_EQ(window_open("Tryzone", RECT_I{0, 0, 10, 10}, false), nullptr);
}
