// The match's input devices on the headless platform: pad words turned into the camera's frame,
// the keyboard, mouse and joystick raw words, the counters, and the answers for device numbers
// that name no record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/death_test_support.h"
#include "match_model/game_input.h"
#include "match_model/presentation_seam.h"
#include "platform/input_test_support.h"
#include "platform/window.h"

namespace {

// The seam's lambda captures nothing, so the vector it reports lives at file scope. A test moves
// the camera by assigning it, and the next poll sees the change.
VECTOR_3D view_vector;

// Starts from a copy of the seam in force and replaces one entry, so that the rest of the
// presentation keeps its present behaviour.
PRESENTATION_SEAM viewing_presentation() {
  PRESENTATION_SEAM seam = presentation_seam();
  seam.camera_view_vector = [](VECTOR_3D& out) { out = view_vector; };
  return seam;
}

// Raw axis values that the game's range of -16383..16383 reads as 5461 and 5462.
constexpr int32_t RAW_AT_THRESHOLD = 10923;
// On the scale 16383/32767, raw 10923 comes to about 5461.3 and 10925 to about 5462.3. A third of
// 16383 is exactly 5461, so the two values sit on either side of the limit.
constexpr int32_t RAW_PAST_THRESHOLD = 10925;
constexpr int32_t FULL_DEFLECTION = 32767;
constexpr uint8_t SCAN_UP = 200;
constexpr uint8_t SCAN_Z = 44;

class GameInput : public ::testing::Test {
 protected:
  // The devices are not started here, because a test may first have to attach joysticks, take the
  // mouse away or make the keyboard refuse; init_input_devices must find that already done.
  void SetUp() override {
    input_test_support::reset_headless_input();
    platform::headless_window::reset();
    view_vector = VECTOR_3D(0.0f, 0.0f, 1.0f);
    const PRESENTATION_SEAM seam = viewing_presentation();
    install_presentation_seam(&seam);
  }
  // The devices go before the windows are reset, since some tests start them on a window.
  void TearDown() override {
    release_input_devices();
    install_presentation_seam(nullptr);
    platform::headless_window::reset();
  }
  // Starts the devices with every present one enabled.
  void start(int joysticks = 0) {
    // Joysticks are attached before the devices are initialized, with two axes for stick() and
    // twelve buttons.
    for (int j = 0; j < joysticks; ++j) platform::input_attach_joystick("Test pad", 2, 12);
    ASSERT_TRUE(init_input_devices(nullptr, nullptr));
    for (int32_t n = 0; n < GAME_INPUT_DEVICE_COUNT; ++n) {
      if (is_input_device_present(n)) enable_input_device(n);
    }
  }
  // Moves the first joystick only, x positive to the right and y positive downward. The pad words
  // change at the next poll, not here.
  void stick(int32_t x, int32_t y) {
    platform::input_set_joystick_axis(0, 0, x);
    platform::input_set_joystick_axis(0, 1, y);
  }
};

TEST_F(GameInput, StartUpFindsTheKeyboardTheMouseAndTheJoysticksInOrder) {
  start(2);
  EXPECT_TRUE(is_input_device_present(KEYBOARD_INPUT_DEVICE));
  EXPECT_TRUE(is_input_device_present(MOUSE_INPUT_DEVICE));
  EXPECT_EQ(joystick_count(), 2);
  EXPECT_TRUE(is_input_device_present(0));
  EXPECT_TRUE(is_input_device_present(1));
  EXPECT_FALSE(is_input_device_present(2));
  EXPECT_STREQ(get_input_device_name(0), "Test pad");
  EXPECT_STREQ(get_input_device_name(KEYBOARD_INPUT_DEVICE), "Keyboard");
  EXPECT_EQ(get_device_button_count(0), 12u);
  EXPECT_EQ(get_device_button_count(2), 0u);
}

// Fifteen pads are offered. The keyboard's name is checked as well, to show that the pad left over
// has not been written into the keyboard's record.
TEST_F(GameInput, OnlyFourteenJoysticksAreKept) {
  start(15);
  EXPECT_EQ(joystick_count(), 14);
  EXPECT_STREQ(get_input_device_name(KEYBOARD_INPUT_DEVICE), "Keyboard");
}

// In a pad word bits 1, 2, 4 and 8 are up, down, left and right after the turn by the camera, and
// the next four bits hold the same directions as the stick gave them. Up and right while looking
// along -x is 9 on the screen and 5 (up and left) once turned, hence 0x95.
TEST_F(GameInput, StickUpTurnsWithTheCameraAndKeepsItsScreenDirection) {
  start(1);
  struct CASE {
    VECTOR_3D view;
    int32_t x, y;
    uint16_t pad;
  };
  const CASE cases[] = {
      {VECTOR_3D(0.0f, 0.0f, 1.0f), 0, -FULL_DEFLECTION, 0x11},           // looking up the screen: up stays up
      {VECTOR_3D(1.0f, 0.0f, 0.0f), 0, -FULL_DEFLECTION, 0x18},           // along +x: up becomes right
      {VECTOR_3D(0.0f, 0.0f, -1.0f), -FULL_DEFLECTION, 0, 0x48},          // looking down: left becomes right
      {VECTOR_3D(1.0f, 0.0f, 1.0f), 0, -FULL_DEFLECTION, 0x19},           // diagonal view: up-right
      {VECTOR_3D(-1.0f, 0.0f, 0.0f), FULL_DEFLECTION, -FULL_DEFLECTION, 0x95},  // up-right, looking left: up-left
  };
  for (const CASE& c : cases) {
    view_vector = c.view;
    stick(c.x, c.y);
    poll_input_devices();
    EXPECT_EQ(get_buttons_held(0) & 0xff, c.pad) << c.view.x << " " << c.view.z;
  }
}

TEST_F(GameInput, AZeroViewKeepsTheDirectionThePadsWereLastTurnedBy) {
  // Cleared before start-up, so that no poll has yet seen a view with a direction and the starting
  // reference, up, is what shows.
  view_vector = VECTOR_3D();
  start(1);
  stick(0, -FULL_DEFLECTION);
  poll_input_devices();
  EXPECT_EQ(get_buttons_held(0) & 0xff, 0x11) << "up at first";
  // One poll along +x sets the reference to 8 (right). The zero view that follows has no direction
  // to give, so the 8 must survive it while the stick is still held up.
  view_vector = VECTOR_3D(1.0f, 0.0f, 0.0f);
  poll_input_devices();
  view_vector = VECTOR_3D();
  poll_input_devices();
  EXPECT_EQ(get_reference_direction(), 8);
  EXPECT_EQ(get_buttons_held(0) & 0xff, 0x18);
}

TEST_F(GameInput, DefaultKeyboardUpAndZGiveTheirPadBits) {
  start();
  platform::input_feed_key(SCAN_UP, true, 0);
  platform::input_feed_key(SCAN_Z, true, 0);
  poll_input_devices();
  // The raw word has only up (0x0001) and the first button (0x0100). The held word adds the screen
  // copy of up, 0x0010, which makes 0x0111.
  EXPECT_EQ(get_device_button_word(KEYBOARD_INPUT_DEVICE), 0x0101);
  EXPECT_EQ(get_buttons_held(KEYBOARD_INPUT_DEVICE), 0x0111);
  EXPECT_EQ(get_buttons_pressed(KEYBOARD_INPUT_DEVICE), 0x0111);
  // Both keys are still down at this second poll, so they stay held but are no longer new presses.
  poll_input_devices();
  EXPECT_EQ(get_buttons_pressed(KEYBOARD_INPUT_DEVICE), 0);
  EXPECT_EQ(get_device_buttons_pressed(KEYBOARD_INPUT_DEVICE), 0);
}

TEST_F(GameInput, KeyboardPadKeysCanBeMovedAndReadBack) {
  start();
  // The first four entries are the direction keys and the fifth is the first button's. Up has
  // moved to key 17, so the old up key fed below must give nothing and key 57 alone gives 0x0100.
  int32_t keys[PAD_INPUT_COUNT] = {17, 31, 30, 32, 57, 0, 0, 0, 0, 0, 0, 0};
  set_keyboard_pad_keys(keys);
  int32_t back[PAD_INPUT_COUNT] = {};
  get_keyboard_pad_keys(back);
  EXPECT_EQ(std::memcmp(keys, back, sizeof keys), 0);
  platform::input_feed_key(SCAN_UP, true, 0);
  platform::input_feed_key(57, true, 0);
  poll_input_devices();
  EXPECT_EQ(get_device_button_word(KEYBOARD_INPUT_DEVICE), 0x0100);
}

TEST_F(GameInput, AMaskOfTwoRawBitsIsDownOnlyWhileBothAre) {
  start(1);
  // The fifth mask asks for raw bits 0x100 and 0x200 together, and the sixth for 0x200 alone. The
  // second joystick button therefore completes the first pad button and sets the next one at the
  // same poll, giving 0x0300.
  int32_t masks[PAD_INPUT_COUNT] = {1, 2, 4, 8, 0x300, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
  set_device_button_map(0, masks);
  platform::input_set_joystick_button(0, 0, true);
  poll_input_devices();
  EXPECT_EQ(get_buttons_held(0) & PAD_BUTTON_0, 0);
  platform::input_set_joystick_button(0, 1, true);
  poll_input_devices();
  EXPECT_EQ(get_buttons_held(0) & 0x0300, 0x0300);
}

TEST_F(GameInput, AMaskOfNothingNeverCountsAsDown) {
  start(1);
  // Entry 0 has a mask of 0 and entry 4 a mask of -1. A bare test of (word & mask) == mask would
  // hold for 0 at every poll, so an empty mask has to be ruled out separately. The up counter of
  // entry 4 reaches 4: two start-up polls and the two made here.
  int32_t masks[PAD_INPUT_COUNT] = {0, 2, 4, 8, -1, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
  set_device_button_map(0, masks);
  poll_input_devices();
  platform::input_set_joystick_button(0, 0, true);
  poll_input_devices();
  EXPECT_EQ(get_buttons_held(0), 0);
  EXPECT_EQ(get_device_up_counters(0)[4], 4u);
}

TEST_F(GameInput, StickDirectionsNeedMoreThanAThirdOfTheirTravel) {
  start(1);
  struct CASE {
    int32_t x, y;
    uint16_t raw;
  };
  // The comparison is strict and the same for both signs: a reading of 5461 gives no direction,
  // 5462 does. The raw word is checked, so the camera plays no part.
  const CASE cases[] = {
      {RAW_AT_THRESHOLD, 0, 0},     {RAW_PAST_THRESHOLD, 0, 8}, {-RAW_AT_THRESHOLD, 0, 0},
      {-RAW_PAST_THRESHOLD, 0, 4},  {0, RAW_PAST_THRESHOLD, 2}, {0, -RAW_PAST_THRESHOLD, 1},
      {0, -RAW_AT_THRESHOLD, 0},
  };
  for (const CASE& c : cases) {
    stick(c.x, c.y);
    poll_input_devices();
    EXPECT_EQ(get_device_button_word(0), c.raw) << c.x << " " << c.y;
  }
}

TEST_F(GameInput, MouseMotionSetsADirectionWithinAFactorOfThree) {
  start();
  struct CASE {
    int32_t dx, dy;  // screen motion, y down
    uint16_t raw;
  };
  // The smaller component counts only if three times it exceeds the larger. For (10, -2) 6 is
  // below 10, so only right is set; for (10, -5) 15 exceeds 10 and up joins it. For (-4, 12) the
  // product equals 12, which is not enough.
  const CASE cases[] = {
      {10, -2, 8}, {10, -5, 9}, {0, 0, 0}, {-10, 0, 4}, {0, 7, 2}, {-4, 12, 2}, {-5, 12, 6},
  };
  for (const CASE& c : cases) {
    platform::input_feed_mouse_motion(c.dx, c.dy, 0);
    poll_input_devices();
    EXPECT_EQ(get_device_button_word(MOUSE_INPUT_DEVICE) & 0xf, c.raw) << c.dx << " " << c.dy;
  }
  // No motion is fed before this poll, so the whole word is compared: the last direction must be
  // gone and only the button remain.
  platform::input_feed_mouse_button(1, true, 0);
  poll_input_devices();
  EXPECT_EQ(get_device_button_word(MOUSE_INPUT_DEVICE), 0x0200);
}

TEST_F(GameInput, CountersCountPollsDownAndUp) {
  start(1);
  // Index 4 is the first pad button, up since the start: two start-up polls and these five make 7.
  for (int i = 0; i < 5; ++i) poll_input_devices();
  // The two start-up polls count too.
  EXPECT_EQ(get_device_up_counters(0)[4], 7u);
  EXPECT_EQ(get_device_down_counters(0)[4], 0u);
  // The two counters exclude each other: the poll that sees the button down sets its up counter to
  // 0 and its down counter to 1.
  platform::input_set_joystick_button(0, 0, true);
  poll_input_devices();
  EXPECT_EQ(get_device_up_counters(0)[4], 0u);
  EXPECT_EQ(get_device_down_counters(0)[4], 1u);
  // A direction counts by its turned bit.
  view_vector = VECTOR_3D(1.0f, 0.0f, 0.0f);
  // Stick up with the view along +x is turned to right, so index 3 counts and index 0, up, stays
  // at zero.
  stick(0, -FULL_DEFLECTION);
  poll_input_devices();
  EXPECT_EQ(get_device_down_counters(0)[3], 1u);
  EXPECT_EQ(get_device_down_counters(0)[0], 0u);
}

TEST_F(GameInput, ADisabledDeviceKeepsItsWordsAndLosesItsPresses) {
  start(1);
  platform::input_set_joystick_button(0, 2, true);
  poll_input_devices();
  disable_input_device(0);
  EXPECT_FALSE(is_input_device_enabled(0));
  // One button is let go and another pushed while the device is disabled. Neither change may show:
  // the words keep 0x0400 from the last enabled poll, and only the new presses are cleared.
  platform::input_set_joystick_button(0, 2, false);
  platform::input_set_joystick_button(0, 3, true);
  poll_input_devices();
  EXPECT_EQ(get_device_button_word(0), 0x0400);
  EXPECT_EQ(get_buttons_held(0), 0x0400);
  EXPECT_EQ(get_buttons_pressed(0), 0);
}

TEST_F(GameInput, DeviceNumbersOutsideTheRecordsAnswerNothingAndChangeNothing) {
  start(1);
  platform::input_set_joystick_button(0, 0, true);
  poll_input_devices();
  // The whole record array is copied byte by byte, so that a write through a bad device number
  // shows up wherever in the array it lands.
  std::vector<unsigned char> before(sizeof game_input_devices);
  std::memcpy(before.data(), game_input_devices, sizeof game_input_devices);
  const int32_t masks[PAD_INPUT_COUNT] = {};
  for (int32_t n : {-1, NO_INPUT_DEVICE, 1000}) {
    enable_input_device(n);
    disable_input_device(n);
    set_device_button_map(n, masks);
    set_device_setting(n, 7);
    EXPECT_FALSE(is_input_device_enabled(n));
    EXPECT_FALSE(is_input_device_present(n));
    EXPECT_STREQ(get_input_device_name(n), "");
    EXPECT_EQ(get_device_button_count(n), 0u);
    EXPECT_EQ(get_device_buttons_pressed(n), 0);
    EXPECT_EQ(get_device_button_word(n), 0);
    EXPECT_EQ(get_buttons_pressed(n), 0);
    EXPECT_EQ(get_buttons_held(n), 0);
    EXPECT_EQ(get_device_setting(n), 0);
    // Even for such a number the counters' pointer can be read through all PAD_INPUT_COUNT
    // entries.
    for (int i = 0; i < PAD_INPUT_COUNT; ++i) EXPECT_EQ(get_device_up_counters(n)[i], 0u);
  }
  EXPECT_EQ(std::memcmp(before.data(), game_input_devices, sizeof game_input_devices), 0);
}

TEST_F(GameInput, TheLowestKeyDownIsFoundAfterAPoll) {
  start();
  poll_input_devices();
  EXPECT_EQ(find_lowest_key_down(), -1);
  // The higher key is fed first, so that 30 is found by its number and not by the order of the
  // presses.
  platform::input_feed_key(50, true, 0);
  platform::input_feed_key(30, true, 0);
  EXPECT_EQ(find_lowest_key_down(), -1) << "not read before the poll";
  poll_input_devices();
  EXPECT_EQ(find_lowest_key_down(), 30);
}

TEST_F(GameInput, TheCursorIsScaledToTheVirtualScreenOnlyOverAWindowOfSomeSize) {
  start();
  int32_t x = -1;
  int32_t y = -1;
  EXPECT_FALSE(get_cursor_in_virtual_screen(&x, &y)) << "no window";
  // The devices were started without a window, so they are released and started again on the one
  // opened here.
  release_input_devices();
  platform::WINDOW* window = platform::window_open("game", platform::RECT_I{0, 0, 1280, 960}, true);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(init_input_devices(nullptr, window));
  // 320 of 1280 and 240 of 960 are both a quarter of the way, which is 160 and 120 on a screen of
  // 640 by 480.
  platform::cursor_set_position(320, 240);
  ASSERT_TRUE(get_cursor_in_virtual_screen(&x, &y));
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 120);
  // A window of no size leaves nothing to divide by, so the call answers false and leaves the
  // caller's coordinates as they were.
  platform::window_set_outer_rect(window, platform::RECT_I{0, 0, 0, 0});
  x = y = -1;
  EXPECT_FALSE(get_cursor_in_virtual_screen(&x, &y));
  EXPECT_EQ(x, -1);
}

TEST_F(GameInput, AKeyboardRefusedAFewTimesIsSetUpAfterTheWindowComesToTheFront) {
  platform::WINDOW* window = platform::window_open("game", platform::RECT_I{0, 0, 640, 480}, true);
  // Each of the five refusals brings the window to the front once, and the next attempt succeeds,
  // so the count ends at five.
  platform::input_fail_next_keyboard_acquires(5);
  ASSERT_TRUE(init_input_devices(nullptr, window));
  EXPECT_TRUE(is_input_device_present(KEYBOARD_INPUT_DEVICE));
  EXPECT_EQ(platform::headless_window::bring_to_front_count(), 5);
}

// Refuses as many times as there are attempts. EXPECT_EXIT runs the block in a child process, so
// the exit with code 1 does not end the test run.
TEST_F(GameInput, AKeyboardThatCanNeverBeAcquiredStopsTheGame) {
  EXPECT_EXIT(
      {
        death_test_support::watch_box("Couldn't acquire the keyboard");
        platform::input_fail_next_keyboard_acquires(KEYBOARD_SET_UP_ATTEMPTS);
        init_input_devices(nullptr, nullptr);
      },
      ::testing::ExitedWithCode(1), "box text matches");
}

TEST_F(GameInput, WithoutAMouseOrJoysticksTheirRecordsStayEmpty) {
  // The mouse has to be detached before start(), which looks for the devices.
  platform::input_set_mouse_attached(false);
  start();
  EXPECT_FALSE(is_input_device_present(MOUSE_INPUT_DEVICE));
  EXPECT_EQ(joystick_count(), 0);
  poll_input_devices();
  EXPECT_EQ(get_buttons_held(MOUSE_INPUT_DEVICE), 0);
}

}  // namespace
