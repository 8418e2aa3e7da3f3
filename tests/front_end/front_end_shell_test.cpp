// The shell's own steps in the test process: timed pictures, the closing wait, the menu music,
// the controller assignments' release and the menus' joysticks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/cd_audio.h"
#include "core/random.h"
#include "engine/tga_file.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "menu/menu_fixtures.h"
#include "menu/menu_navigation.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/window.h"
#include "shell_fixture.h"

namespace {

constexpr const char* SPLASH = "front_end\\gfx\\loading_screens\\intro_splash_screen.tga";
constexpr const char* CLOSING = "front_end\\gfx\\loading_screens\\TZX7_DEMO.tga";

class FrontEndShell : public SHELL_FIXTURE {
 protected:
  // Fills four bytes a pixel with 200 in memory. The content doesn't matter to these tests, only
  // the size and the name.
  void write_picture(const char* name, int32_t width, int32_t height) {
    TGA_PICTURE p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    menu_test::write_game_file(name, tga_encode(p, 24, false));
  }
};

}  // namespace

// The headless clock moves 16 ms with each frame shown, so three seconds are first reached at
// frame 188, at 3008 ms. The allowance of 100 ms covers that last partial step.
TEST_F(FrontEndShell, ASplashLastsItsTimeAndAPictureOfAnotherSizeIsRefusedByName) {
  write_picture(SPLASH, 640, 480);
  platform::headless_clock::set_present_step(16);
  const uint32_t start = platform::Clock::now_ms();
  show_splash_screen(3.0f);
  EXPECT_GE(platform::Clock::now_ms() - start, 3000u);
  EXPECT_LT(platform::Clock::now_ms() - start, 3000u + 100u);
  // A smaller picture would have its missing pixels read past its end.
  write_picture(SPLASH, 320, 240);
  // The refusal ends the process, so it runs in a child process and the test program lives on. The
  // message is a regular expression: its dots match the path's backslashes without escaping.
  EXPECT_EXIT(show_splash_screen(3.0f), testing::ExitedWithCode(1),
              "Backdrop picture front_end.gfx.loading_screens.intro_splash_screen.tga is 320 x 240, not 640 x 480");
}

// Escape is scripted for 14000 ms after the mark "closing", four seconds past the picture's own
// ten. Lasting at least 14000 ms therefore shows that the picture waits for the key and doesn't
// end by its time alone.
TEST_F(FrontEndShell, TheClosingPictureWaitsForEscapeAfterItsTimeAndKeepsShowingFrames) {
  write_picture(CLOSING, 640, 480);
  platform::headless_clock::set_present_step(50);
  platform::headless_input::declare_marks({"closing"});
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text("closing+14000 keyboard down escape\n", &error)) << error;
  close_front_end();
  const uint32_t start = platform::Clock::now_ms();
  // The count runs on across tests, so only the difference matters: 14000 ms at 50 ms a frame is
  // at least 280 frames.
  const int32_t frames = platform::headless_window::present_count();
  show_demo_end_screen(10.0f);
  platform::headless_input::clear_script();
  EXPECT_GE(platform::Clock::now_ms() - start, 14000u);
  // Frames went on being shown through the wait: the window kept answering.
  EXPECT_GE(platform::headless_window::present_count() - frames, 14000 / 50);
}

TEST_F(FrontEndShell, TheMenuMusicNeverRepeatsItsLastTrackAndStaysSilentWithTheSwitchOff) {
  // With the switch off the music is still started and marked as playing, and a track is still
  // drawn.
  game_settings.music_on = 0;
  std::set<int> tracks;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    random_seed(seed);
    // The last track is not reset between seeds, so each round must avoid the track chosen by the
    // round before it.
    const uint8_t last = last_music_track;
    start_menu_music();
    EXPECT_NE(last_music_track, last);
    EXPECT_GE(last_music_track, 2);
    EXPECT_LE(last_music_track, 8);
    EXPECT_EQ(music_playing, 1);
    EXPECT_TRUE(cd_is_playing()) << "marked as playing though nothing sounds";
    tracks.insert(last_music_track);
    start_menu_music();  // already playing: nothing changes
    stop_menu_music();
    EXPECT_EQ(music_playing, 0);
    EXPECT_FALSE(cd_is_playing());
  }
  // Tracks 2 to 8 are seven, so this size means that each of them came up within the forty seeds.
  EXPECT_EQ(tracks.size(), 7u);
}

TEST_F(FrontEndShell, ReleasingTheAssignmentsClearsTheSidesAndLetsTheDevicesGo) {
  input.add_device(0, "Pad", 8);
  input.add_device(2, "Stick", 2);
  input.add_device(14, "Keyboard", 128);
  // The argument decides whether devices with fewer than four buttons are taken too: false leaves
  // the two-button stick out, true brings it in.
  enable_controller_devices(false);
  EXPECT_TRUE(input.enabled[0]);
  EXPECT_FALSE(input.enabled[2]) << "fewer than four buttons";
  EXPECT_TRUE(input.enabled[14]);
  enable_controller_devices(true);
  EXPECT_TRUE(input.enabled[2]);
  // A setting other than 0 places the device at a side, which is what keeps it enabled in the next
  // call.
  input.settings[0] = 1;
  disable_controller_devices(true);
  EXPECT_TRUE(input.enabled[0]) << "a device at a side stays in polling";
  EXPECT_FALSE(input.enabled[2]);
  EXPECT_FALSE(input.enabled[14]);

  // Each entry is a device and its side. The first two have sides 1 and -1 and are to be released;
  // the third has side 0 and must keep its device number.
  game_state.controller_teams[0] = {0, 1};
  game_state.controller_teams[1] = {14, -1};
  game_state.controller_teams[2] = {2, 0};
  input.settings[14] = -1;
  input.enabled[14] = true;
  release_controller_assignments();
  EXPECT_EQ(input.settings[0], 0);
  EXPECT_EQ(input.settings[14], 0);
  EXPECT_FALSE(input.enabled[0]);
  EXPECT_FALSE(input.enabled[14]);
  EXPECT_EQ(game_state.controller_teams[0].device, NO_DEVICE_NUMBER);
  EXPECT_EQ(game_state.controller_teams[1].device, NO_DEVICE_NUMBER);
  EXPECT_EQ(game_state.controller_teams[2].device, 2) << "an entry without a side is left";
  EXPECT_EQ(input.detached_teams, (std::vector<int>{0, 1}));
}

TEST_F(FrontEndShell, OnlyTheJoysticksOfOneSideDriveTheMenusByTheirDeviceNumber) {
  input.add_device(0, "Pad", 8);
  input.add_device(3, "Pad", 8);
  input.add_device(14, "Keyboard", 128);
  game_state.controller_teams[0] = {14, 1};
  game_state.controller_teams[1] = {0, -1};
  game_state.controller_teams[2] = {3, 1};
  game_state.controller_teams[3] = {NO_DEVICE_NUMBER, 0};
  // True picks the entries with side 1, devices 14 and 3, and false those with side -1, device 0.
  // Since the keyboard comes first in the table, getting 3 shows that it is skipped and not merely
  // outranked.
  set_menu_joysticks_for_side(true);
  EXPECT_EQ(menu_joystick_enabled, 1);
  EXPECT_EQ(menu_joystick, 3) << "the keyboard is left out";
  EXPECT_EQ(menu_keys_enabled, 1);
  set_menu_joysticks_for_side(false);
  EXPECT_EQ(menu_joystick, 0);
  // Moving device 0 to side 0 leaves side -1 without any device, so the joysticks are switched
  // off.
  game_state.controller_teams[1] = {0, 0};
  set_menu_joysticks_for_side(false);
  EXPECT_EQ(menu_joystick_enabled, 0) << "no joystick on that side";
  set_menu_joysticks(true);
  EXPECT_EQ(menu_joystick_enabled, 1);
  // Without a side to choose by, the joysticks are enabled with -1 in place of a device number.
  EXPECT_EQ(menu_joystick, -1);
}
