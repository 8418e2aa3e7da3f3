// The pause menu's replay controls page over a real recording: the dial's speeds, limits and
// spring, the slider over the recording (and recordings too short to have a position), the play
// button, the marker's blink, the keyboard's pad keys while the page is open, and the free camera's
// steering by the "=" cycle, a click near the ball and drags in the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/replay_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/icon_drag.h"
#include "front_end/icon_sets.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "menu/icon_drawing.h"
#include "menu/screen_runner.h"
#include "presentation/camera_director.h"
#include "presentation/replay_cameras.h"
#include "presentation/replay_recorder.h"
#include "shell_fixture.h"

namespace {

constexpr int32_t KEYBOARD = 14;
constexpr int32_t EQUALS_BUTTON = 0x400;

// A point (engine units) to a pixel: the pitch seen from above, 10 pixels a metre about the centre.
int32_t project_from_above(const VECTOR_3D& point, int32_t& x, int32_t& y) {
  x = 320 + static_cast<int32_t>(std::lround(point.x / 10.0f));
  y = 240 + static_cast<int32_t>(std::lround(point.z / 10.0f));
  return 1;
}

class ReplayPage : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    in_game_menu_reset();
    in_game_overlays_reset();
    PRESENTATION_SEAM seam{};
    seam.project_clamped = project_from_above;
    install_presentation_seam(&seam);
    for (int32_t set : {SET_COMMON, SET_COMMON_RED, SET_IGM_REPLAY}) write_icon_set_as_drawn(set);
    input.add_device(KEYBOARD, "Keyboard", 12);
    input.add_device(MOUSE_INPUT_DEVICE, "Mouse", 2);
    input.keyboard_keys = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    start_cameras(1, 1);
    match_officials.on_pitch = 1;
    for (OFFICIAL& official : match_officials.officials) official.squad_player = &official_record;
    ball.body.position = VECTOR_3D(0, 0.2f, 0);
    ball.set_display_holder(nullptr);
  }
  void TearDown() override {
    replay_page_reset();
    for (OFFICIAL& official : match_officials.officials) official.squad_player = nullptr;
    match_officials.on_pitch = 0;
    stop_cameras();
    replay_recorder.free_replay();
    match.set_replay_playback(false);
    install_presentation_seam(nullptr);
    in_game_menu_reset();
    in_game_overlays_reset();
    SHELL_FIXTURE::TearDown();
  }
  // A recording of the frames given, every person cleared.
  static void record(int32_t frames) {
    replay_recorder.free_replay();
    ASSERT_NE(replay_recorder.alloc_replay(3), 0);
    REPLAY_TICK tick;
    tick.tick_step = 1.0f / 60.0f;
    for (int32_t i = 0; i < frames; ++i) {
      tick.match_time = static_cast<float>(i) * tick.tick_step;
      replay_recorder.record_replay_frame(tick);
    }
  }
  void pointer(int32_t x, int32_t y, bool left) {
    input.cursor_x = x;
    input.cursor_y = y;
    input.words[MOUSE_INPUT_DEVICE] = left ? MOUSE_LEFT_BUTTON : 0;
  }
  static REPLAY_FREE_CONTROLLER& free_camera() {
    return *static_cast<REPLAY_FREE_CONTROLLER*>(camera_modes[CAMERA_MODE_REPLAY_FREE]);
  }
  SQUAD_PLAYER official_record;
};

}  // namespace

TEST(ReplayPageArithmetic, DialSpeedsLimitsAndTheSliderOverTheRecording) {
  struct SPEED_CASE {
    float dial;
    int32_t speed;
  };
  for (const SPEED_CASE& c : {SPEED_CASE{45, 100}, {90, 200}, {-45, -100}, {165, 366}, {-165, -366}, {10, 22}}) {
    EXPECT_EQ(replay_speed_of_dial(c.dial), c.speed) << c.dial;
  }
  struct TURN_CASE {
    const char* what;
    float dial, change, after;
  };
  for (const TURN_CASE& c : {TURN_CASE{"on past the bottom", -160, -15, -165},
                             {"round the bottom toward +170", -160, -30, -165},
                             {"the other way past the bottom", 160, 30, 165},
                             {"back toward the top", -160, 100, -60},
                             {"from rest leftwards", 0, -20, -20},
                             {"from rest, a step past the limit", 0, -175, -165},
                             {"across the top", 10, -20, -10}}) {
    EXPECT_FLOAT_EQ(replay_dial_turned(c.dial, c.change), c.after) << c.what;
  }
  EXPECT_NEAR(replay_pointer_angle(57, 377), 0.0f, 1e-4f);
  EXPECT_NEAR(replay_pointer_angle(87, 407), 90.0f, 1e-4f);
  EXPECT_NEAR(replay_pointer_angle(27, 407), -90.0f, 1e-4f);
  EXPECT_EQ(replay_frame_of_slider(1001, 50), 500);
  EXPECT_EQ(replay_frame_of_slider(1001, 100), 1000);
  EXPECT_EQ(replay_slider_of_frame(1001, 500), 50);
  EXPECT_EQ(replay_slider_of_frame(1001, 999), 99);
  for (int32_t frames : {-1, 0, 1}) {
    EXPECT_EQ(replay_frame_of_slider(frames, 50), 0) << frames;
    EXPECT_EQ(replay_slider_of_frame(frames, 3), 0) << frames;
  }
}

TEST_F(ReplayPage, TheDialTurnedByThePointerSetsTheSpeedAndSpringsBackWhenLetGo) {
  record(1001);
  replay_controls_open();
  ASSERT_TRUE(replay_page_view().open);
  EXPECT_EQ(replay_recorder.play_frame_number, 0);
  EXPECT_EQ(replay_recorder.speed, 0);
  // Grabbed on its ring straight up, then turned a quarter to the right in two steps.
  pointer(57, 377, true);
  replay_dial_update();
  EXPECT_TRUE(replay_page_view().dial_grabbed);
  pointer(57 + 21, 407 - 21, true);
  replay_dial_update();
  EXPECT_NEAR(replay_page_view().dial_angle, 45.0f, 1e-3f);
  EXPECT_EQ(replay_recorder.speed, 100);
  pointer(87, 407, true);
  replay_dial_update();
  EXPECT_NEAR(replay_page_view().dial_angle, 90.0f, 1e-3f);
  EXPECT_EQ(replay_recorder.speed, 200);
  // Let go: half a degree a millisecond back toward rest, never past it.
  pointer(87, 407, false);
  menu_frame_time = 20;
  replay_dial_update();
  EXPECT_FALSE(replay_page_view().dial_grabbed);
  EXPECT_NEAR(replay_page_view().dial_angle, 80.0f, 1e-3f);
  EXPECT_EQ(replay_recorder.speed, 177);
  for (int32_t i = 0; i < 9; ++i) replay_dial_update();
  EXPECT_EQ(replay_page_view().dial_angle, 0.0f);
  EXPECT_EQ(replay_recorder.speed, 0);
  // Far off the ring a press grabs nothing.
  pointer(200, 300, true);
  replay_dial_update();
  EXPECT_FALSE(replay_page_view().dial_grabbed);
}

TEST_F(ReplayPage, TheSliderJumpsThroughTheRecordingAndStopsIt) {
  record(1001);
  replay_controls_open();
  replay_play_button_activate(nullptr, nullptr, nullptr);
  EXPECT_EQ(replay_recorder.speed, 100);
  EXPECT_TRUE(replay_page_view().playing_look);
  replay_drag_slider_to(50);
  replay_controls_frame();
  EXPECT_EQ(replay_recorder.play_frame_number, 500);
  EXPECT_EQ(replay_recorder.speed, 0);
  EXPECT_FALSE(replay_page_view().playing_look);
  EXPECT_EQ(replay_position_percent(), 50);
  // Let go, the slider follows the replay.
  replay_recorder.play_frame_number = 750;
  replay_controls_frame();
  EXPECT_EQ(replay_page_view().slider_value, 75);
  // A second click of the play button stops what the first started.
  replay_play_button_activate(nullptr, nullptr, nullptr);
  replay_play_button_activate(nullptr, nullptr, nullptr);
  EXPECT_EQ(replay_recorder.speed, 0);
}

TEST_F(ReplayPage, RecordingsOfNoneOrOneFrameHaveNoPositionToMove) {
  for (int32_t frames : {0, 1}) {
    SCOPED_TRACE(frames);
    record(frames);
    replay_controls_open();
    ASSERT_TRUE(replay_page_view().open);
    replay_drag_slider_to(50);
    replay_controls_frame();
    EXPECT_EQ(replay_recorder.play_frame_number, 0);
    EXPECT_EQ(replay_position_percent(), 0);
    replay_controls_frame();
    EXPECT_EQ(replay_page_view().slider_value, 0);
    replay_controls_escape(nullptr);
    replay_controls_frame();
    EXPECT_FALSE(replay_page_view().open);
    EXPECT_FALSE(match.is_replay_playback());
    replay_page_reset();
  }
}

TEST_F(ReplayPage, TheKeyboardTakesThePagesKeysWhileItIsOpenAndGetsItsOwnBack) {
  record(100);
  const std::vector<int32_t> own = input.keyboard_keys;
  replay_controls_open();
  EXPECT_EQ(input.keyboard_keys, (std::vector<int32_t>{0xC8, 0xD0, 0xCB, 0xCD, 0xD2, 0xD3, 0x0D, 0x30, 0x0F, 0, 0, 0}));
  // Nobody plays on the keyboard: the page enables it for itself, and the mouse.
  EXPECT_TRUE(replay_page_view().keyboard_enabled_by_page);
  EXPECT_TRUE(input.enabled[KEYBOARD]);
  EXPECT_TRUE(input.enabled[MOUSE_INPUT_DEVICE]);
  replay_controls_escape(nullptr);
  EXPECT_EQ(menu_result, 0);
  replay_controls_frame();
  EXPECT_FALSE(replay_page_view().open);
  EXPECT_EQ(input.keyboard_keys, own);
  EXPECT_FALSE(input.enabled[KEYBOARD]);
  EXPECT_FALSE(input.enabled[MOUSE_INPUT_DEVICE]);
  // The next frame brings the pause menu back over the frozen match.
  EXPECT_EQ(overlay_callback, replay_controls_after_close);
  overlay_callback();
  EXPECT_EQ(match_screen_frozen, 1);
  EXPECT_TRUE(match.is_paused());
}

TEST_F(ReplayPage, TheMarkerBlinksEverySevenTenthsOfASecondWhileThePanelShows) {
  record(100);
  match_screen_clock = 10.0f;
  replay_controls_open();
  std::vector<bool> shown;
  for (float t : {10.5f, 10.71f, 11.0f, 11.41f, 12.11f}) {
    match_screen_clock = t;
    replay_controls_frame();
    shown.push_back(replay_page_view().marker_shown);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, true}));
  // Tab hides the panel and its marker; camera steering goes on without it.
  input.words[KEYBOARD] = 0x1000;
  replay_controls_frame();
  EXPECT_FALSE(replay_page_view().panel_shown);
  EXPECT_EQ(replay_page_view().play_button, nullptr);
  input.words[KEYBOARD] = 0;
  match_screen_clock = 13.0f;
  replay_controls_frame();
  EXPECT_FALSE(replay_page_view().marker_shown);
  input.words[KEYBOARD] = 0x1000;
  replay_controls_frame();
  EXPECT_TRUE(replay_page_view().panel_shown);
  EXPECT_NE(replay_page_view().play_button, nullptr);
  EXPECT_NE(replay_page_view().extra_icon, nullptr);
}

TEST_F(ReplayPage, EqualsStepsThroughTheThirtyPlayersAndTheThreeOfficials) {
  record(100);
  replay_controls_open();
  ASSERT_NE(get_replay_camera_snapshot(), nullptr);
  // With nobody holding the ball the camera follows the ball, automatically.
  EXPECT_TRUE(replay_page_view().auto_follow);
  EXPECT_EQ(replay_page_view().followed, nullptr);
  pointer(600, 100, false);
  std::vector<const PERSON*> followed;
  for (int32_t press = 0; press < 34; ++press) {
    input.words[KEYBOARD] = EQUALS_BUTTON;
    replay_controls_frame();
    followed.push_back(replay_page_view().followed);
    input.words[KEYBOARD] = 0;
    replay_controls_frame();
  }
  for (int32_t n = 0; n < 30; ++n) EXPECT_EQ(followed[static_cast<size_t>(n)], &team_at(n / 15).players[n % 15]) << n;
  for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(followed[static_cast<size_t>(30 + n)], &match_officials.officials[n]) << n;
  EXPECT_EQ(followed[33], &team_at(0).players[0]);
  EXPECT_EQ(free_camera().followed_player, &team_at(0).players[0]);
  EXPECT_FALSE(replay_page_view().auto_follow);
}

TEST_F(ReplayPage, AClickNearTheBallFollowsItsHoldersAndDragsInThePanelNeverTurnTheCamera) {
  record(100);
  replay_controls_open();
  // "=" once: following a player, auto-follow off.
  input.words[KEYBOARD] = EQUALS_BUTTON;
  replay_controls_frame();
  input.words[KEYBOARD] = 0;
  ASSERT_FALSE(replay_page_view().auto_follow);
  // The ball at (5, 0.2, 3) m is at pixel (270, 270): a click 12 pixels away is near it.
  ball.body.position = VECTOR_3D(5, 0.2f, 3);
  pointer(280, 263, false);
  replay_controls_frame();
  pointer(280, 263, true);
  replay_controls_frame();
  EXPECT_TRUE(replay_page_view().auto_follow);
  EXPECT_EQ(replay_page_view().followed, nullptr);
  pointer(280, 263, false);
  replay_controls_frame();
  // Each new holder is followed.
  PLAYER& holder = team_at(1).players[9];
  ball.set_display_holder(&holder);
  replay_controls_frame();
  EXPECT_EQ(replay_page_view().followed, &holder);
  EXPECT_EQ(free_camera().followed_player, &holder);
  ball.set_display_holder(nullptr);
  replay_controls_frame();
  EXPECT_EQ(replay_page_view().followed, nullptr);
  EXPECT_EQ(free_camera().follow_mode, REPLAY_FREE_CONTROLLER::FOLLOW_BALL);

  // A drag inside the panel's corner leaves the camera where it was; outside it turns it.
  const VECTOR_3D before = free_camera().offset;
  pointer(20, 460, false);
  replay_controls_frame();
  pointer(20, 460, true);
  replay_controls_frame();
  pointer(90, 372, true);
  replay_controls_frame();
  replay_controls_frame();
  EXPECT_FLOAT_EQ(free_camera().offset.x, before.x);
  EXPECT_FLOAT_EQ(free_camera().offset.z, before.z);
  pointer(400, 100, false);
  replay_controls_frame();
  pointer(400, 100, true);
  replay_controls_frame();
  pointer(300, 100, true);
  replay_controls_frame();
  EXPECT_NE(free_camera().offset.x, before.x);
}
