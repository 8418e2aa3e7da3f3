/*
 * Drives the menu's keyboard, mouse and joystick reading through simulated devices. A test first
 * attaches devices or sets faults, then calls start(), which enumerates them, and after that feeds
 * events or axis values and reads them back. The order matters because the set of devices is fixed
 * by that enumeration. The simulated state is shared by the whole process, so the fixture resets
 * it before each test.
 */
#include "core/menu_input_devices.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_test_support.h"
#include "platform/window.h"

using namespace platform;

namespace {

class MenuInput : public testing::Test {
 protected:
  // Attached joysticks, faults and queued events from an earlier test would otherwise change the
  // next enumeration.
  void SetUp() override { input_test_support::reset_headless_input(); }
  // Starts the devices and returns what went to the debugger output.
  static std::string start() {
    testing::internal::CaptureStderr();
    EXPECT_EQ(input_init(nullptr, nullptr), 1);
    return testing::internal::GetCapturedStderr();
  }
};

}  // namespace

// The detach has to come before start(), which is where the keyboard index is settled. With index
// -1 the poll must leave the key table at zero even though a key event was fed.
TEST_F(MenuInput, WithoutAKeyboardPollingChangesNothing) {
  input_set_keyboard_attached(false);
  start();
  EXPECT_EQ(input_keyboard_index(), -1);
  input_feed_key(0x1C, true, 10);
  input_poll_keyboard();
  for (uint8_t state : key_states) EXPECT_EQ(state, 0);
}

// A press stores 0x80 and its time, while a release clears the state and keeps the time of the
// press: key 0xC8 goes down at 40 and up at 70, and still reads 40.
TEST_F(MenuInput, KeyboardEventsFillTheKeyTable) {
  start();
  EXPECT_EQ(input_keyboard_index(), 0);
  input_feed_key(0xC8, true, 40);
  input_feed_key(0x1C, true, 55);
  input_feed_key(0xC8, false, 70);
  input_poll_keyboard();
  EXPECT_EQ(key_states[0xC8], 0);
  EXPECT_EQ(key_times[0xC8], 40u);
  EXPECT_EQ(key_states[0x1C], 0x80);
  EXPECT_EQ(key_times[0x1C], 55u);
}

// The direction is a set of bits: x low is 4, x high is 8, y low is 1 and y high is 2. Both axes
// at their minimum give 4 + 1 = 5, and both at their maximum give 8 + 2 = 10. Values such as 2000
// or 1500 lie in the dead zone and add no bit.
TEST_F(MenuInput, JoystickDirectionAndButtons) {
  input_attach_joystick("pad", 2, 12);
  start();
  ASSERT_EQ(input_joystick_count(), 1);
  EXPECT_EQ(input_joystick_device(0).kind, INPUT_KIND_JOYSTICK);
  EXPECT_EQ(input_joystick_device(0).caps.buttons, 12u);
  struct CASE {
    int32_t x, y;
    uint8_t direction;
  };
  for (const CASE& c : {CASE{0, 0, 0}, CASE{-32768, -32768, 5}, CASE{32767, 32767, 10}, CASE{-32768, 2000, 4},
                        CASE{1500, 32767, 2}}) {
    input_set_joystick_axis(0, 0, c.x);
    input_set_joystick_axis(0, 1, c.y);
    // Starting from 0xFF shows that the read really writes both results, also when they are zero.
    uint8_t direction = 0xFF;
    uint32_t buttons = 0xFF;
    EXPECT_EQ(input_read_joystick(0, &direction, &buttons), JOYSTICK_READ_OK);
    EXPECT_EQ(direction, c.direction) << c.x << "," << c.y;
    EXPECT_EQ(buttons, 0u);
  }
  input_set_joystick_button(0, 0, true);
  input_set_joystick_button(0, 11, true);
  uint8_t direction = 0;
  uint32_t buttons = 0;
  input_read_joystick(0, &direction, &buttons);
  // Button n sets bit n, so buttons 0 and 11 give 0x001 + 0x800.
  EXPECT_EQ(buttons, 0x801u);
}

// A failed read must still clear both outputs, so a caller that ignores the result sees a centred
// stick with no buttons. The indexes cover below the table, unopened entries and past its end.
TEST_F(MenuInput, JoystickThatWasNotOpenedReadsNothing) {
  start();
  for (int32_t index : {-1, 0, 31, 40}) {
    uint8_t direction = 0xFF;
    uint32_t buttons = 0xFF;
    EXPECT_NE(input_read_joystick(index, &direction, &buttons), JOYSTICK_READ_OK);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(buttons, 0u);
  }
}

// One read takes at most nine queued events and leaves the rest for the next. Of the first nine,
// five move x by 1 and four move y by 2, giving 5 and 8; the tenth is left over and gives 0 and 2.
TEST_F(MenuInput, TenMouseEventsReadAsNineThenOne) {
  start();
  EXPECT_EQ(input_mouse_count(), 1);
  for (int i = 0; i < 10; ++i) input_feed_mouse_motion(i % 2 == 0 ? 1 : 0, i % 2 == 0 ? 0 : 2, 0);
  int32_t x = 0, y = 0, dx = 0, dy = 0;
  uint8_t buttons = 0;
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, 8);
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 2);
  input_feed_mouse_button(2, true, 0);
  input_feed_mouse_wheel(120, 0);
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  // Button 2 is bit 2, value 4; the wheel event queued behind it must not disturb the button bits.
  EXPECT_EQ(buttons, 4);
  input_feed_mouse_button(2, false, 0);
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  EXPECT_EQ(buttons, 0);
}

TEST_F(MenuInput, ThirtyThirdJoystickStopsTheEnumeration) {
  for (int i = 0; i < 33; ++i) input_attach_joystick("pad", 2, 32);
  const std::string debug = start();
  EXPECT_EQ(input_joystick_count(), 32);
  EXPECT_NE(debug.find("Too many joystick devices.\n"), std::string::npos);
  EXPECT_EQ(input_keyboard_index(), 0);  // the keyboard and mouse still follow
}

TEST_F(MenuInput, EnumerationProblemsAreReportedAndLeaveTheDeviceOut) {
  struct CASE {
    INPUT_FAULT fault;
    const char* text;
    int32_t opened;  // of two joysticks
  };
  const CASE cases[] = {
      {INPUT_FAULT::create_device, "Failed to create device.\n", 0},
      {INPUT_FAULT::obtain_interface, "Failed to obtain interface.\n", 0},
      {INPUT_FAULT::cooperative_level, "", 0},
      {INPUT_FAULT::data_format, "IDirectInputDevice::SetDataFormat FAILED\n", 0},
      {INPUT_FAULT::range_x, "SetProperty(RANGE, X-Axis) failed.\ndi_set_joystick_range_and_deadzone FAILED\n", 0},
      {INPUT_FAULT::range_y, "SetProperty(RANGE, Y-Axis) failed.\ndi_set_joystick_range_and_deadzone FAILED\n", 0},
      {INPUT_FAULT::dead_zone_x, "SetProperty(DEADZONE, X-Axis) failed.\ndi_set_joystick_range_and_deadzone FAILED\n", 0},
      {INPUT_FAULT::dead_zone_y, "SetProperty(DEADZONE, Y-Axis) failed.\ndi_set_joystick_range_and_deadzone FAILED\n", 0},
  };
  input_attach_joystick("pad", 2, 32);
  input_attach_joystick("pad", 2, 32);
  for (const CASE& c : cases) {
    // The fault is set for joysticks alone and taken back after each start, so the next case meets
    // just its own fault and the keyboard still opens. The two joysticks stay attached through all
    // the cases, and input_init runs again for each.
    input_set_fault(c.fault, INPUT_TYPE_JOYSTICK, true);
    const std::string debug = start();
    input_set_fault(c.fault, INPUT_TYPE_JOYSTICK, false);
    EXPECT_EQ(input_joystick_count(), c.opened) << c.text;
    if (c.text[0] != '\0') {
      // Just the start of the output is compared, since the second joystick may fail too and
      // repeat the text.
      EXPECT_EQ(debug.find(c.text), 0u) << debug;
    }
    // A failed create or interface stops the walk at once: its text appears only once.
    if (c.fault == INPUT_FAULT::create_device || c.fault == INPUT_FAULT::obtain_interface) {
      EXPECT_EQ(debug, c.text);
    }
    EXPECT_EQ(input_keyboard_index(), 0);
  }
}

// Without focus the read returns the low byte of the lost-input code and a centred direction,
// though the axis is held fully left. Once focus is back a single read both reacquires the device
// and reports left, with no new start().
TEST_F(MenuInput, LostJoystickIsReacquiredOnceTheWindowHasFocusAgain) {
  input_attach_joystick("pad", 2, 32);
  start();
  input_set_joystick_axis(0, 0, -32768);
  input_set_window_focus(false);
  uint8_t direction = 0;
  uint32_t buttons = 0;
  EXPECT_EQ(input_read_joystick(0, &direction, &buttons), DIERR_INPUTLOST & 0xFF);
  EXPECT_EQ(direction, 0);
  input_set_window_focus(true);
  EXPECT_EQ(input_read_joystick(0, &direction, &buttons), JOYSTICK_READ_OK);
  EXPECT_EQ(direction, JOYSTICK_LEFT);
}

// The position set before start() must come back from input_start_cursor, and a later move must
// show in the next mouse read even with no motion event queued.
TEST_F(MenuInput, CursorIsReadAtTheStartAndCanBeMoved) {
  cursor_set_position(320, 240);
  start();
  int32_t x = 0, y = 0;
  input_start_cursor(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  input_set_cursor_pos(10, 20);
  int32_t dx = 0, dy = 0;
  uint8_t buttons = 0;
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}
