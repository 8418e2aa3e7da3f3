// The configuration pages: the tab bar and its tooltip, the controller rows and their type search,
// the key assignment list with its swaps, refusals and prompt, the settings screens' rows and the
// video boxes, and where each page's result leads.
#include <gtest/gtest.h>

#include <string>

#include "front_end/audio_config.h"
#include "front_end/configuration_pages.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/controller_config.h"
#include "front_end/controller_config_screen.h"
#include "front_end/dtc_config.h"
#include "front_end/game_settings.h"
#include "front_end/game_settings_screen.h"
#include "front_end/icon_sets.h"
#include "front_end/key_config.h"
#include "front_end/option_controls.h"
#include "menu/menu_icons.h"
#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "shell_fixture.h"

namespace {

// Runs the pages against a fake table holding only a keyboard and a mouse, so a test that needs
// joysticks adds them before it opens a page. Handlers are called directly and results read
// through the view functions, without the screen runner.
class ConfigurationScreens : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    load_main_menu_icons();
    set_default_game_settings();
    input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 128);
    input.add_device(MOUSE_DEVICE_NUMBER, "Mouse", 4);
    init_controller_config_at("tzx7.cfg");
    // The edit copy is taken last, so it agrees with the live settings when a test begins. The
    // pages write to this copy, and the tests compare the two to see that live settings stay put.
    settings_edit = game_settings;
  }
  // The pages keep their state outside the fixture, behind free functions, so each is reset here
  // before the base tears down. Otherwise one test's rows or tabs would still be there in the
  // next.
  void TearDown() override {
    key_config_reset();
    controller_config_screen_reset();
    game_settings_screens_reset();
    configuration_tab_bar_reset();
    SHELL_FIXTURE::TearDown();
  }
  // The hover step of a focused tab, as the runner calls it each frame.
  static void hover(MENU_ICON* tab) {
    // The state is set by hand because no runner is there to move the focus before the slot's
    // handler runs.
    tab->state = ICON_FOCUSED;
    tab->slots[ICON_FOCUSED].event(&tab->slots[ICON_FOCUSED], tab, nullptr);
  }
  void open_keys(int32_t device) {
    select_key_config_device(0, device);
    key_config_open(KEY_STYLE_FRONT_END);
  }
  // The fake hands a key code out once and then forgets it, so one call is one press seen by one
  // frame.
  void press_key(int32_t code) {
    input.new_key = code;
    key_config_frame(1);
  }
};

}  // namespace

TEST_F(ConfigurationScreens, APageLeavesItsOwnTabOutAndTheOthersKeepTheirPlacesAndResults) {
  show_configuration_tabs_but(RESULT_VIDEO_PAGE, 2);
  const TAB_BAR_VIEW view = configuration_tab_bar_view();
  ASSERT_TRUE(view.shown);
  EXPECT_EQ(view.tabs[1], nullptr);
  // Tab 1 is the one left out, so its 0 is a filler that the loop below never compares.
  const uint8_t results[4] = {15, 0, 17, 18};
  for (int32_t n : {0, 2, 3}) {
    SCOPED_TRACE(n);
    ASSERT_NE(view.tabs[n], nullptr);
    EXPECT_EQ(view.tabs[n]->x, TAB_X[n]);
    EXPECT_EQ(view.tabs[n]->y, TAB_Y);
    EXPECT_EQ(view.tabs[n]->result, results[n]);
    EXPECT_GE(find_icon_slot(view.tabs[n]), 0);
  }
  // A blank tooltip is a single space, not an empty string.
  EXPECT_STREQ(view.tooltip, " ");
  hide_configuration_tab_bar();
  EXPECT_FALSE(configuration_tab_bar_view().shown);
}

TEST_F(ConfigurationScreens, TheTooltipShowsOnlyWhileThePointerIsInsideTheFocusedTab) {
  show_configuration_tab_bar(15, 16, 17, 18, 2);
  MENU_ICON* tab = configuration_tab_bar_view().tabs[3];
  // Focused from the keyboard with the pointer elsewhere: no tooltip.
  input.cursor_x = 10;
  input.cursor_y = 10;
  hover(tab);
  EXPECT_STREQ(configuration_tab_bar_view().tooltip, " ");
  // The pointer on the tab's edge counts as inside.
  input.cursor_x = tab->box_left;
  input.cursor_y = tab->box_top;
  hover(tab);
  TAB_BAR_VIEW view = configuration_tab_bar_view();
  EXPECT_STREQ(view.tooltip, "Controller Configuration");
  EXPECT_EQ(view.tooltip_x, 416 - 40);
  EXPECT_EQ(view.tooltip_y, 451 - 35);
  // Off the tab the next frame blanks it; so does the tab going idle.
  input.cursor_x = tab->box_right + 1;
  hover(tab);
  view = configuration_tab_bar_view();
  EXPECT_STREQ(view.tooltip, " ");
  EXPECT_EQ(view.tooltip_x, 0);
  // The tooltip is brought back first, so that the idle step below has something to clear.
  input.cursor_x = tab->box_left + 1;
  hover(tab);
  ASSERT_STRNE(configuration_tab_bar_view().tooltip, " ");
  ASSERT_NE(tab->slots[ICON_IDLE].event, nullptr);
  tab->slots[ICON_IDLE].event(&tab->slots[ICON_IDLE], tab, nullptr);
  EXPECT_STREQ(configuration_tab_bar_view().tooltip, " ");
}

TEST_F(ConfigurationScreens, TheTypeSearchEndsForEveryDeviceAndKeepsATypeWhenNoneFits) {
  const struct {
    int32_t device, type, buttons, step, expected;
  } cases[] = {
      {0, 4, 4, +1, 5},    {0, 6, 4, +1, 4},    {0, 4, 4, -1, 6},    {0, 4, 6, +1, 5},
      {0, 12, 8, +1, 4},   {0, 12, 10, +1, 13}, {14, 0, 128, -1, 3}, {14, 3, 128, +1, 0},
      {0, 4, 3, +1, 4},    // a 3-button joystick fits no type: it keeps its own
      {9, 5, 8, +1, 6},    // devices 8-13 are joysticks too
      {15, 4, 4, +1, 4},   // the mouse has no types to step through
  };
  // The search steps in the given direction, wraps within the device's own kind and passes over
  // types that need more buttons. From type 12 a step up gives 13 with ten buttons, but with eight
  // it wraps to 4. The keyboard, device 14, wraps between 0 and 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device << " " << c.type << " " << c.buttons << " " << c.step);
    EXPECT_EQ(next_fitting_controller_type(c.device, c.type, c.buttons, c.step), c.expected);
  }
}

TEST_F(ConfigurationScreens, AFivePadsChosenTypeSurvivesFiveOpenings) {
  input.add_device(0, "Pad", 5);
  settings_edit.devices[0].controller_type = 5;  // "4Btn Config 2": fits five buttons
  // Opening the page must check the type without stepping it. Five rounds would show a step: going
  // 5, 6, 4, 5, 6, 4 it would end on 4, not back on 5.
  for (int i = 0; i < 5; ++i) {
    reset_controller_rows();
    build_controller_rows(true);
    remove_controller_rows();
  }
  EXPECT_EQ(settings_edit.devices[0].controller_type, 5);
  // A type that does not fit is stepped to one that does.
  settings_edit.devices[0].controller_type = 7;
  reset_controller_rows();
  build_controller_rows(true);
  // An upward search from 7 finds nothing that five buttons can fill, wraps round and stops at 4;
  // a downward one would have stopped at 6.
  EXPECT_EQ(settings_edit.devices[0].controller_type, 4);
}

// Of the four joysticks, those with 2 and 60 buttons get no row, while the 3-button one does
// although no type fits it. The two rows left use up the limit, so the keyboard gets none.
TEST_F(ConfigurationScreens, TheRowsShowJoysticksFirstAtMostTwoAndSkipTheUnfitAndTheMouse) {
  input.add_device(0, "Tiny", 2);
  input.add_device(1, "Three", 3);
  input.add_device(2, "Huge", 60);
  input.add_device(3, "Pad", 12);
  controller_config_open(&controller_config_screen);
  const CONTROLLER_CONFIG_VIEW view = controller_config_view();
  ASSERT_EQ(view.rows, 2);
  EXPECT_EQ(view.row[0].device, 1);
  EXPECT_STREQ(view.row[0].label, "Joy 1");
  EXPECT_EQ(view.row[0].y, 150);
  EXPECT_EQ(view.row[1].device, 3);
  // The label counts rows, not devices: device 3 is the second joystick shown, so it reads "Joy
  // 2".
  EXPECT_STREQ(view.row[1].label, "Joy 2");
  EXPECT_EQ(view.row[1].y, 200);
  // A 3-button joystick fits no type and keeps its own; a type that fits stays.
  EXPECT_STREQ(view.row[0].type, "4Btn Config 1");
  EXPECT_STREQ(view.row[1].type, "4Btn Config 1");
  EXPECT_EQ(view.row[0].changes, 2);
  EXPECT_EQ(view.row[0].tick->x, 508);
  EXPECT_EQ(view.row[0].tick->y, 155);
  // The tick flips the device's switch in the edit copy only.
  toggle_ai_assist(nullptr, view.row[1].tick, nullptr);
  // The handler gets only the icon, so it has to find the row, and from it device 3, by the tick
  // that was pressed.
  EXPECT_EQ(settings_edit.devices[3].ai_assist, 1);
  EXPECT_EQ(game_settings.devices[3].ai_assist, 0);
  EXPECT_EQ(controller_config_view().row[1].tick_frame, 1);
  // The first Change asks for the key page of the row's device.
  menu_result = 0;
  change_button_config(nullptr, view.row[1].change_icons[0], nullptr);
  EXPECT_EQ(menu_result, RESULT_KEY_CONFIG);
  // The handler picks the device as well as setting the result, so the key page already knows its
  // device before it opens.
  EXPECT_EQ(key_config_view().device, 3);
  controller_config_close(&controller_config_screen);
}

TEST_F(ConfigurationScreens, KeyboardOnlyGivesTheKeyboardRowWithItsChangeButtonsAt320And402) {
  controller_config_open(&controller_config_screen);
  const CONTROLLER_CONFIG_VIEW view = controller_config_view();
  ASSERT_EQ(view.rows, 1);
  EXPECT_STREQ(view.row[0].label, "Keyboard");
  EXPECT_STREQ(view.row[0].type, "Key Config 1");
  EXPECT_EQ(view.row[0].changes, 2);
  controller_config_close(&controller_config_screen);
  reset_controller_rows();
  // The flag decides on the second Change button: false leaves the row with one, where the opened
  // page had two.
  build_controller_rows(false);
  EXPECT_EQ(controller_config_view().row[0].changes, 1);
}

TEST_F(ConfigurationScreens, AKeyTakenFromAnotherRowSwapsTheTwo) {
  open_keys(KEYBOARD_DEVICE_NUMBER);
  start_key_reassign(4);  // Button 1 (Z)
  key_config_frame(1);
  KEY_CONFIG_VIEW view = key_config_view();
  EXPECT_TRUE(view.waiting);
  // A waiting row has 0 as its working value until a key is accepted.
  EXPECT_EQ(view.working[4], 0);
  press_key(45);  // X, which Button 2 holds
  view = key_config_view();
  EXPECT_FALSE(view.waiting);
  EXPECT_EQ(view.working[4], 45);
  // Row 5 gets 44, the key row 4 held before the wait. Row 4's working value is already 0 by then,
  // so the old key has to be remembered from the start of the reassignment.
  EXPECT_EQ(view.working[5], 44);
  EXPECT_STREQ(view.fields[4], "X");
  EXPECT_STREQ(view.fields[5], "Z");
  // Nothing reaches the device's row before the commit.
  EXPECT_EQ(device_assignments[KEYBOARD_DEVICE_NUMBER][4], 44);
  menu_result = 0;
  commit_key_assignments(nullptr, nullptr, nullptr);
  EXPECT_EQ(menu_result, MENU_RESULT_OK);
  EXPECT_EQ(device_assignments[KEYBOARD_DEVICE_NUMBER][4], 45);
  EXPECT_EQ(device_assignments[KEYBOARD_DEVICE_NUMBER][5], 44);
}

TEST_F(ConfigurationScreens, RefusedKeysLeaveTheRowWaitingWithItsPrompt) {
  open_keys(KEYBOARD_DEVICE_NUMBER);
  start_key_reassign(6);
  // A refused key does not end the wait, so the loop offers one code after another without
  // starting the reassignment again.
  for (int32_t key : {0x1D, 0x9D, 0x9C, 0x1C, 0x01, 0x3B, 0x40, 0x44, 0x57, 0x58}) {
    SCOPED_TRACE(key);
    press_key(key);
    EXPECT_TRUE(key_config_view().waiting);
  }
  // Rows 0 to 3 are the directions and the buttons start at row 4, so row 6 is Button 3.
  EXPECT_STREQ(key_config_view().prompt, "Press a key to reassign Button 3");
  press_key(0x39);
  EXPECT_FALSE(key_config_view().waiting);
  EXPECT_STREQ(key_config_view().fields[6], "Space");
  key_config_frame(1);
  EXPECT_STREQ(key_config_view().prompt, "   ");
}

TEST_F(ConfigurationScreens, AJoysticksDirectionRowsAreFixedAndOnlyOneHighButtonIsTaken) {
  input.add_device(0, "Pad", 8);
  settings_edit.devices[0].controller_type = 4;  // a four-button type on eight buttons
  open_keys(0);
  KEY_CONFIG_VIEW view = key_config_view();
  // Four direction rows and one for each of the eight buttons. The type uses four buttons, so rows
  // 8 to 11 are shown but marked as not used.
  ASSERT_EQ(view.rows, 12);
  EXPECT_STREQ(view.fields[0], "Joystick Up");
  EXPECT_FALSE(view.selectable[0]);
  EXPECT_TRUE(view.selectable[4]);
  EXPECT_STREQ(view.fields[4], "Fire 1");
  for (int32_t row = 8; row < 12; ++row) EXPECT_STREQ(view.fields[row], "Key not used") << row;
  // A direction row is not selectable, so asking to reassign it starts no wait.
  start_key_reassign(0);
  EXPECT_FALSE(key_config_view().waiting);
  start_key_reassign(5);
  key_config_frame(1);
  EXPECT_STREQ(key_config_view().prompt, "Press a key to reassign Fire 2");
  // 0x8 has no bit from 0x100 up, where the buttons begin, and 0x300 is two buttons at once (0x100
  // and 0x200). Neither names a single button, so the row goes on waiting.
  for (int32_t bits : {0x8, 0x300}) {
    input.pressed[0] = bits;
    key_config_frame(1);
    EXPECT_TRUE(key_config_view().waiting) << bits;
  }
  input.pressed[0] = 0x100;  // Button 1's bit: the two swap
  key_config_frame(1);
  view = key_config_view();
  EXPECT_FALSE(view.waiting);
  EXPECT_EQ(view.working[5], 0x100);
  EXPECT_EQ(view.working[4], 0x200);
}

TEST_F(ConfigurationScreens, AFourButtonJoystickShowsEightRows) {
  input.add_device(0, "Pad", 4);
  open_keys(0);
  const KEY_CONFIG_VIEW view = key_config_view();
  // Four directions and four buttons make eight rows, against twelve for an eight-button pad.
  EXPECT_EQ(view.rows, 8);
  for (int32_t row = 4; row < 8; ++row) EXPECT_TRUE(view.selectable[row]) << row;
  // Fewer than eight buttons: the fields sit 12 higher than the table gives them.
  EXPECT_EQ(view.field_icons[4]->box_top, 240 - 12);
}

TEST_F(ConfigurationScreens, AnUnassignedRowRefusesTheCommitWithReport43) {
  // The mark is declared before the script loads because the script's times count from it: Return
  // goes down 20 ms after the report appears and up at 60 ms, which answers the box.
  platform::headless_input::declare_marks({"report_screen"});
  platform::headless_clock::set_present_step(20);
  open_keys(KEYBOARD_DEVICE_NUMBER);
  // Starting a reassignment and giving no key is what leaves row 4 unassigned.
  start_key_reassign(4);
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text(
      "report_screen+20 keyboard down return\nreport_screen+60 keyboard up return\n", &error))
      << error;
  // Set to OK beforehand, so the 0 below shows that the refusal cleared the result rather than
  // left it alone.
  menu_result = MENU_RESULT_OK;
  commit_key_assignments(nullptr, nullptr, nullptr);
  platform::headless_input::clear_script();
  EXPECT_EQ(menu_result, 0);
  EXPECT_EQ(device_assignments[KEYBOARD_DEVICE_NUMBER][4], 44);
}

TEST_F(ConfigurationScreens, TheGameSettingsPageHasTheTimeRowOnlyInAFriendly) {
  game_settings_open(&game_settings_screen);
  EXPECT_EQ(option_controls_view().rows, 4);
  game_settings_close(&game_settings_screen);
  // The mode changes between two openings, and the row count is read again after the second.
  game_state.game_mode = GAME_MODE_WORLD_CUP_POOLS;
  game_settings_open(&game_settings_screen);
  EXPECT_EQ(option_controls_view().rows, 3);
  game_settings_close(&game_settings_screen);
}

TEST_F(ConfigurationScreens, TheVideoPageHasExactlyOneBoxOn) {
  video_config_open(&video_config_screen);
  VIDEO_CONFIG_VIEW view = video_config_view();
  ASSERT_EQ(view.boxes, 4);
  for (int32_t level = 0; level < DETAIL_LEVELS; ++level) {
    EXPECT_EQ(view.box_x[level], 230 + 65 * level);
    EXPECT_EQ(view.box_y[level], 250);
  }
  // Each level differs from the one before it, so every choice must turn one box off as well as
  // another on. Frames are 1 for on and 0 for off, so their sum counts the lit boxes.
  for (int32_t level : {3, 0, 2}) {
    choose_detail_level(level);
    view = video_config_view();
    int32_t on = 0;
    for (int32_t k = 0; k < DETAIL_LEVELS; ++k) on += view.box_frame[k];
    EXPECT_EQ(on, 1);
    EXPECT_EQ(view.box_frame[level], 1);
    EXPECT_EQ(settings_edit.detail_level, level);
  }
  // The live level is still 1 although the edit copy has ended on 2.
  EXPECT_EQ(game_settings.detail_level, 1);
  video_config_close(&video_config_screen);
}

// A plain test without the fixture: the lookup is checked without any icons, devices or settings
// being set up.
TEST(ConfigurationPages, EachTabAndChangeResultLeadsToItsPageAndNothingElseIsAPage) {
  const struct {
    int32_t result;
    MENU_SCREEN* screen;
  } cases[] = {
      {15, &audio_config_screen},      {16, &video_config_screen}, {17, &game_settings_screen},
      {18, &controller_config_screen}, {23, &key_config_screen},   {24, &dtc_config_screen},
      {0, nullptr},                    {1, nullptr},               {2, nullptr},
      {3, nullptr},                    {4, nullptr},               {19, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(configuration_page_for(c.result), c.screen) << c.result;
  EXPECT_TRUE(is_configuration_page_result(15));
  EXPECT_TRUE(is_configuration_page_result(18));
  // 23 does lead to a page, the key assignment one, but it is reached from a Change button and not
  // from a tab, so it is not counted here.
  EXPECT_FALSE(is_configuration_page_result(23));
}
