// The front end's input services over the match's own devices: names and buttons come from the
// devices found at start-up, the configuration reaches the keyboard's keys and control set, and a
// team's controllers are let go.
#include <gtest/gtest.h>

#include <filesystem>

#include "front_end/controller_config.h"
#include "front_end/game_input_services.h"
#include "front_end/input_seam.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/team.h"
#include "platform/input_test_support.h"

namespace fs = std::filesystem;

namespace {

class GameInputServices : public ::testing::Test {
 protected:
  void SetUp() override {
    input_test_support::reset_headless_input();
    platform::input_attach_joystick("Pad", 2, 8);
    ASSERT_TRUE(init_input_devices(nullptr, nullptr));
    install_game_input_services();
    folder_ = fs::current_path() / "game_input_services";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data" / "config");
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
    reset_input_services();
    release_input_devices();
    for (TEAM& team : teams) team.reset_controllers();
  }
  fs::path folder_;
  fs::path previous_;
};

TEST_F(GameInputServices, TheSavedConfigurationReachesTheDevicesWithoutWritingAFile) {
  EXPECT_STREQ(input_services().device_name(0), "Pad");
  EXPECT_EQ(input_services().device_button_count(0), 8);
  EXPECT_EQ(input_services().device_button_count(3), 0);
  set_controller_control_set(KEYBOARD_INPUT_DEVICE, 3);
  apply_saved_controller_config();
  EXPECT_FALSE(fs::exists(folder_ / "data" / "config" / "tzx7.cfg"));
  // The keyboard's default type uses the first keyboard set, with the cursor keys and Z X C V.
  EXPECT_EQ(controller_snapshots[KEYBOARD_INPUT_DEVICE].control_set, 12);
  int32_t keys[PAD_INPUT_COUNT] = {};
  get_keyboard_pad_keys(keys);
  EXPECT_EQ(keys[0], 200);
  EXPECT_EQ(keys[4], 44);
  // The pad's buttons keep one raw bit each.
  EXPECT_EQ(game_input_devices[0].masks[4], 0x100u);
}

TEST_F(GameInputServices, DetachingATeamLetsItsControllersGoAndSettingsReachTheDevice) {
  teams[1].attach_controller(0, 37);
  input_services().detach_team_controllers(0);
  EXPECT_EQ(teams[1].get_controller_count(), 1);
  input_services().detach_team_controllers(1);
  EXPECT_EQ(teams[1].get_controller_count(), 0);
  input_services().detach_team_controllers(2);
  enable_input_device(0);
  input_services().set_device_setting(0, -1);
  input_services().disable_input_device(0);
  EXPECT_EQ(get_device_setting(0), -1);
  EXPECT_FALSE(is_input_device_enabled(0));
}

}  // namespace

namespace {

TEST_F(GameInputServices, TheMenuReachesPollingHeldWordsSidesAndAttachmentsThroughTheServices) {
  input_services().enable_input_device(0);
  EXPECT_TRUE(is_input_device_enabled(0));
  platform::input_set_joystick_axis(0, 0, -32768);
  input_services().poll_input_devices();
  EXPECT_NE(input_services().buttons_held(0) & 0x40, 0) << "held left";
  EXPECT_EQ(input_services().buttons_held(0) & 0x80, 0);
  input_services().set_device_setting(0, 1);
  EXPECT_EQ(input_services().device_setting(0), 1);
  input_services().attach_controller(1, 0, 38);
  input_services().attach_controller(2, 0, 39);  // no such team
  EXPECT_EQ(teams[0].get_controller_count(), 0);
  ASSERT_EQ(teams[1].get_controller_count(), 1);
  EXPECT_EQ(teams[1].controller_device[0], 38) << "the indicator goes with the device";
}

}  // namespace
