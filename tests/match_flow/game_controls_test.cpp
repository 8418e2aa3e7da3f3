// The game's controls behind the match: a person's button ends the match-start wait through the
// controller's own device, the tick takes the attached controllers' snapshots, and the end of the
// match gives the teams back to the computer.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "match_flow/controls_seam.h"
#include "match_flow/game_controls.h"
#include "match_flow/phase_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "platform/input_test_support.h"

namespace {

constexpr uint8_t SCAN_Z = 44;
constexpr int32_t KEYBOARD_INDICATOR = 36;

// Presses only on the keyboard's device number.
uint32_t keyboard_press = 0;
// Device 14 gets the press and every other number reads 0, so a match that asked with the
// indicator, 36, would see no button.
const MATCH_CONTROLS_SEAM keyboard_only = {nullptr, nullptr,
                                           [](int32_t device) { return device == 14 ? keyboard_press : 0u; }};

class MayEnd : public RoadTest {
 protected:
  // The press is a global that outlives the fixture, so it is zeroed here even when a test stops
  // early.
  void TearDown() override {
    keyboard_press = 0;
    RoadTest::TearDown();
  }
};

// Three frames of 16 ms make 48 ms, which is why the stopped time must stay under 0.1 s: the press
// ended the wait, not the wait running out.
TEST_F(MayEnd, AButtonCountsOnTheControllersDeviceNotOnItsIndicator) {
  install_controls_seam(&keyboard_only);
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, KEYBOARD_INDICATOR);
  start();
  frame(16);
  keyboard_press = 0x0100;
  frame(16);
  keyboard_press = 0;
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
  EXPECT_LT(match.get_stopped_time(), 0.1f);
}

class GameControls : public RoadTest {
 protected:
  // The game's controls go in last, after the base set-up has put its own in place and the
  // keyboard is enabled.
  void SetUp() override {
    RoadTest::SetUp();
    input_test_support::reset_headless_input();
    ASSERT_TRUE(init_input_devices(nullptr, nullptr));
    enable_input_device(KEYBOARD_INPUT_DEVICE);
    install_game_controls();
  }
  // The base tear-down comes first because it may still end a running match; the devices are
  // released after that.
  void TearDown() override {
    RoadTest::TearDown();
    release_input_devices();
  }
  void key(uint8_t scan_code, bool down) { platform::input_feed_key(scan_code, down, platform::Clock::now_ms()); }
};

// 125 frames of 16 ms are 2.0 s of waiting with no press. The key then has to act within about six
// more frames for the stopped time to stay below 2.1 s.
TEST_F(GameControls, AKeyboardAttachedToTheHomeTeamEndsTheMatchStartWaitOnANewPress) {
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, KEYBOARD_INDICATOR);
  start();
  for (int i = 0; i < 125; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  key(SCAN_Z, true);
  ASSERT_GT(frames_until_phase_changes(16, 10), 0);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
  EXPECT_GT(match.get_stopped_time(), 2.0f);
  EXPECT_LT(match.get_stopped_time(), 2.1f);
}

TEST_F(GameControls, AKeyHeldFromBeforeDoesNotEndTheWait) {
  teams[1].attach_controller(KEYBOARD_INPUT_DEVICE, KEYBOARD_INDICATOR);
  key(SCAN_Z, true);
  // Polling before the match starts makes the key already down at the first tick, so no tick sees
  // it go from up to down.
  poll_input_devices();
  start();
  for (int i = 0; i < 250; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START) << "a held key is not a new press";
  // A key that is no button of the pad does not count either.
  key(57, true);
  for (int i = 0; i < 5; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
}

TEST_F(GameControls, EachTickTakesTheAttachedControllersSnapshots) {
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, KEYBOARD_INDICATOR);
  start();
  key(200, true);
  frame(16);
  const int32_t keyboard = KEYBOARD_INPUT_DEVICE;
  EXPECT_EQ(controller_snapshots[keyboard].held, PAD_TURNED_UP | PAD_SCREEN_UP);
  EXPECT_EQ(controller_snapshots[keyboard].new_presses, PAD_TURNED_UP | PAD_SCREEN_UP);
  EXPECT_TRUE(test_control_action(&keyboard, GAME_ACTION_UP));
  // The key is still down in this second frame, so only the new presses drop to zero; the action
  // test above therefore has to come before it.
  frame(16);
  EXPECT_EQ(controller_snapshots[keyboard].new_presses, 0);
}

TEST_F(GameControls, TheBallBindsItsCarrierAndTheMatchEndFreesTheTeams) {
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, KEYBOARD_INDICATOR);
  start();
  PLAYER& carrier = teams[0].players[10];
  ball_services().bind_controller(teams[0], KEYBOARD_INPUT_DEVICE, carrier);
  EXPECT_TRUE(carrier.is_human_controlled());
  EXPECT_FLOAT_EQ(carrier.control_marker_size, 4.0f);
  EXPECT_FALSE(teams[0].players[0].is_human_controlled());
  end_match();
  // The test has ended the match itself; with no current phase the fixture's tear-down does not
  // call end_match a second time.
  match.current_phase = nullptr;
  EXPECT_EQ(teams[0].get_controller_count(), 0);
  EXPECT_FALSE(carrier.is_human_controlled());
}

}  // namespace
