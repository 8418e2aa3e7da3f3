// The pause menu's pages and the set-play overlay: the play selection's slides, highlights and
// descriptions; the camera page's lines and choices; the game options page and its option
// controls; the coin toss over the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/coin_toss.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/camera_page.h"
#include "front_end/in_game_menu/game_settings_page.h"
#include "front_end/in_game_menu/in_game_coin_toss.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/in_game_overlays.h"
#include "front_end/option_controls.h"
#include "front_end/string_table.h"
#include "match_flow/match.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"
#include "menu/icon_drawing.h"
#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "presentation/camera_director.h"
#include "shell_fixture.h"

namespace {

// The pages, overlays and option controls keep their state in globals, so the fixture clears it on
// both sides of each test. It also fixes which team plays which side and which teams have set
// plays configured, because the panels and texts expected below follow from those two choices.
class InGamePages : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    in_game_menu_reset();
    in_game_overlays_reset();
    construct_default_team_play_choices(game_settings);
    // Only ids 0 and 1 keep their constructed choices. Blanking comes after the construction so
    // that nothing written for a higher id survives, and a team such as id 3 then calls play 0 in
    // every direction.
    for (int32_t id = 2; id < TEAM_PLAY_CHOICE_COUNT; ++id) game_settings.team_play_choices[id] = TEAM_PLAY_CHOICES{};
    // Side 0 is the left panel and side 1 the right. The side code passed to
    // igm_show_play_descriptions runs the other way: code 1 picks team 0 and so the left panel,
    // code 0 picks team 1 and the right one.
    team_at(0).side = 0;
    team_at(1).side = 1;
    // The icon set has to exist before a test opens the overlay, since opening it loads the set.
    write_icon_set_as_drawn(SET_IGM_PLAY_SELECTION);
  }
  // Pages and controls go first, then the menu and overlays they belong to, and the shell under
  // all of them last.
  void TearDown() override {
    play_selection_reset();
    camera_page_reset();
    game_settings_page_reset();
    option_controls_reset();
    in_game_coin_toss_reset();
    in_game_menu_reset();
    in_game_overlays_reset();
    SHELL_FIXTURE::TearDown();
  }
  // Icon steps of the given frames of 20 ms.
  static void run_frames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      // The frame time is written before every step, so a step does not depend on what ran
      // earlier. Five frames advance the icons by 100 ms, twelve by 240 ms.
      menu_frame_time = 20;
      update_icons(&match_screen);
    }
  }
};

}  // namespace

TEST_F(InGamePages, BothSidesSlideInAndASideOneLeftHighlightsTheRightSetsLeftArrow) {
  // The first and third flags bring up the left panel, the second and fourth the right one, so
  // four ones ask for both.
  igm_show_play_selection(1, 1, 1, 1);
  ASSERT_TRUE(igm_play_selection_shown());
  EXPECT_TRUE(is_icon_set_loaded(SET_IGM_PLAY_SELECTION));
  PLAY_SELECTION_VIEW view = play_selection_view();
  EXPECT_TRUE(view.sliding);
  // Positions before the first step: the arrows start on the edges at 0 and 640, the instructions
  // 80 beyond them.
  EXPECT_EQ(view.arrow_x[0][0], 0);
  EXPECT_EQ(view.arrow_x[1][0], 640);
  EXPECT_EQ(view.instructions_x[0], -80);
  EXPECT_EQ(view.instructions_x[1], 720);
  // Presses while anything slides are refused.
  EXPECT_FALSE(igm_show_play_descriptions(0, 0, 3));
  // After 5 frames (100 ms) the slide is still going and a press is refused; after 6 more (220 ms
  // in all) everything has arrived.
  run_frames(5);
  EXPECT_TRUE(play_selection_view().sliding);
  EXPECT_FALSE(igm_show_play_descriptions(1, 0, 0));
  run_frames(6);
  view = play_selection_view();
  EXPECT_FALSE(view.sliding);
  // Indexed by side, direction, then x and y. Directions run up, right, down, left around a centre
  // of (96, 165), with arms of 40 across and 20 along y. The right set has the same shape around x
  // 544, which is 640 - 96.
  const int32_t arrows[2][4][2] = {{{96, 145}, {136, 165}, {96, 185}, {56, 165}},
                                   {{544, 145}, {584, 165}, {544, 185}, {504, 165}}};
  for (int32_t side = 0; side < 2; ++side) {
    ASSERT_TRUE(view.arrows[side]);
    for (int32_t d = 0; d < 4; ++d) {
      EXPECT_EQ(view.arrow_x[side][d], arrows[side][d][0]) << side << " " << d;
      EXPECT_EQ(view.arrow_y[side][d], arrows[side][d][1]) << side << " " << d;
    }
    EXPECT_EQ(view.instructions_y[side], 95);
  }
  EXPECT_EQ(view.instructions_x[0], 96);
  EXPECT_EQ(view.instructions_x[1], 544);

  // The away team (side code 0) plays side 1: its left press lights the right set's left arrow
  // and names its lineout entry 3 right-aligned at 620.
  ASSERT_TRUE(igm_show_play_descriptions(0, 0, 3));
  // Direction 3 is the left arrow, so the highlight must sit exactly on arrows[1][3], at 504, 165.
  // The left side stays unlit because its team has not pressed.
  view = play_selection_view();
  EXPECT_FALSE(view.highlight[0]);
  ASSERT_TRUE(view.highlight[1]);
  EXPECT_EQ(view.highlight_x[1], 504);
  EXPECT_EQ(view.highlight_y[1], 165);
  ASSERT_NE(view.description[1], nullptr);
  EXPECT_STREQ(view.description[1], "Five players split run");
  EXPECT_EQ(view.description_right[1], 620);
  EXPECT_EQ(view.description_y[1], 115);

  // The home team (id 3) has the zero record of a team nobody configured: every direction calls
  // play 0. Its defence names the direction's defence.
  ASSERT_TRUE(igm_show_play_descriptions(1, 2, 1));
  // Direction 1 of the left set puts the highlight on arrows[0][1]. The text starts at 20, the
  // mirror of the right side's end at 620 (640 - 20).
  view = play_selection_view();
  EXPECT_STREQ(view.description[0], "Gamble go narrow with runner down line");
  EXPECT_EQ(view.description_left[0], 20);
  EXPECT_EQ(view.highlight_x[0], 136);
  EXPECT_EQ(view.highlight_y[0], 165);
  ASSERT_TRUE(igm_show_play_descriptions(1, 3, 2));
  // Play 0 would be named here too if a defence were looked up in the team's blank record. Getting
  // "Wide defense" for direction 2 shows that the text depends on the direction alone.
  view = play_selection_view();
  EXPECT_STREQ(view.description[0], "Wide defense");
  EXPECT_EQ(view.highlight_x[0], 96);
  EXPECT_EQ(view.highlight_y[0], 185);

  // A second overlay while one is up changes nothing; closing takes it all away.
  igm_show_play_selection(1, 0, 1, 0);
  // The refused request asked for the left panel only, so right arrows that are still there prove
  // that the first layout was kept.
  EXPECT_TRUE(play_selection_view().arrows[1]);
  igm_close_play_selection();
  EXPECT_FALSE(igm_play_selection_shown());
  EXPECT_FALSE(is_icon_set_loaded(SET_IGM_PLAY_SELECTION));
  EXPECT_FALSE(igm_show_play_descriptions(1, 0, 0));
}

TEST_F(InGamePages, TheSetPlayControlReachesTheOverlayThroughTheSettingsSeam) {
  install_game_settings_seam();
  // From here on the overlay is driven only through the seam's function table, which has to be
  // installed first. The flags ask for the left panel alone.
  settings_seam().show_play_selection(1, 0, 1, 0);
  EXPECT_TRUE(igm_play_selection_shown());
  EXPECT_TRUE(play_selection_view().arrows[0]);
  EXPECT_FALSE(play_selection_view().arrows[1]);
  // Twelve frames finish the slide; without them the press on the next line would be refused and
  // no description would appear.
  run_frames(12);
  settings_seam().show_play_descriptions(1, 0, 0);
  // The home team's lineout entry 0 of its zero record: play 0.
  EXPECT_STREQ(play_selection_view().description[0], "Six players gap middle two run for tapout");
  settings_seam().close_play_selection();
  EXPECT_FALSE(igm_play_selection_shown());
}

TEST_F(InGamePages, OneSideShowsOnlyItsPanelAndItsDescriptionWithoutArrowsHasNoHighlight) {
  // The flags are the four arguments of igm_show_play_selection in order; left and right tell
  // which panel they should bring up.
  struct CASE {
    const char* name;
    uint8_t flags[4];
    bool left, right;
  };
  const CASE cases[] = {{"toward +x", {1, 0, 1, 0}, true, false}, {"toward -x", {0, 1, 0, 1}, false, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    igm_show_play_selection(c.flags[0], c.flags[1], c.flags[2], c.flags[3]);
    run_frames(12);
    const PLAY_SELECTION_VIEW view = play_selection_view();
    EXPECT_EQ(view.arrows[0], c.left);
    EXPECT_EQ(view.arrows[1], c.right);
    EXPECT_EQ(view.instructions[0], c.left);
    EXPECT_EQ(view.instructions[1], c.right);
    // Needed before the next case, because a request made while an overlay is up is ignored.
    igm_close_play_selection();
  }
  // The home team playing side 0 presses while only the right panel is up: its description shows
  // on the left, with no arrows there to light.
  igm_show_play_selection(0, 1, 0, 1);
  run_frames(12);
  // The call succeeds although its side has no panel: a press is refused while icons slide or the
  // overlay is closed, not for missing arrows.
  ASSERT_TRUE(igm_show_play_descriptions(1, 1, 0));
  const PLAY_SELECTION_VIEW view = play_selection_view();
  EXPECT_STREQ(view.description[0], "Standard defense");
  EXPECT_FALSE(view.highlight[0]);
  igm_close_play_selection();
}

TEST_F(InGamePages, ACameraPageMarksTheCurrentCameraAndAChoiceComesBackThroughThePauseMenu) {
  // The setting and the running match hold the camera separately. Both start at 2 here, and a
  // choice has to reach both.
  game_settings.camera = 2;
  game_state.options.camera = 2;
  igm_camera_open();
  CAMERA_PAGE_VIEW view = camera_page_view();
  ASSERT_TRUE(view.open);
  ASSERT_EQ(view.count, 5);
  const char* const texts[5] = {"Open play free cam", "Sideline Cam", "Isometric Cam", "Isometric High Cam", "Cancel"};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_STREQ(view.texts[i], texts[i]) << i;
    EXPECT_EQ(view.choosable[i], i != 1) << i;
    EXPECT_EQ(view.marked[i], i == 1) << i;
    if (i > 0) {
      EXPECT_GT(view.y[i], view.y[i - 1]) << i;
    }
  }
  // The focus starts on a line that can be chosen, not on the marked one.
  EXPECT_EQ(view.focused, 0);
  EXPECT_STREQ(view.title, "Game Settings Configuration");
  const PANEL_BOX& panel = panel_box(view.panel);
  EXPECT_EQ(panel.top, 80);
  EXPECT_EQ(panel.left, 100);
  EXPECT_EQ(panel.width, 440);
  EXPECT_EQ(panel.height, 230);

  // The marked line does nothing.
  choose_camera_page_line(1);
  EXPECT_TRUE(camera_page_view().open);
  choose_camera_page_line(3);
  EXPECT_FALSE(camera_page_view().open);
  EXPECT_EQ(game_settings.camera, 4);
  EXPECT_EQ(game_state.options.camera, 4);
  EXPECT_EQ(user_camera_mode, 4);
  // The view is a copy taken while the page was open, so its panel number still names the slot
  // that closing must have freed.
  EXPECT_FALSE(panel_box(view.panel).used);
  // Back to the pause menu on the next frame.
  EXPECT_EQ(overlay_callback != nullptr, true);
  EXPECT_EQ(escape_callback, static_cast<SCREEN_HANDLER>(menu_result_none));

  // Cancel changes nothing; Escape neither.
  overlay_callback = nullptr;
  igm_camera_open();
  choose_camera_page_line(4);
  // Unchanged means 4, the camera chosen above, not the 2 the test began with.
  EXPECT_EQ(game_settings.camera, 4);
  igm_camera_open();
  ASSERT_NE(escape_callback, nullptr);
  // Escape is played by setting the cancel result and calling the handler directly. The handler
  // must put the result back to 0, or the cancel would stay set after the page has closed.
  menu_result = MENU_RESULT_CANCEL;
  escape_callback(&match_screen);
  EXPECT_EQ(menu_result, 0);
  EXPECT_FALSE(camera_page_view().open);
  EXPECT_EQ(game_settings.camera, 4);
}

TEST_F(InGamePages, FatigueSwitchedInGameIsKeptAfterEscapeInTheSettingsAndTheMatch) {
  game_settings.fatigue = 0;
  game_settings.injuries = 0;
  game_settings.replay_size = 2;
  game_settings.auto_replay = 1;
  game_settings.half_length_index = 8;
  // The settings and the match get different weather on purpose, so the text shown below tells
  // which of the two was read: "Rain" is the match's 2.
  game_settings.weather = 4;
  game_state.options.weather = 2;
  game_state.options.fatigue = 0;
  game_state.options.half_length_seconds = 2400;
  game_state.current_match.kickoff_hour() = 18;
  igm_open_game_settings();
  GAME_SETTINGS_PAGE_VIEW page = game_settings_page_view();
  ASSERT_TRUE(page.open);
  const char* const labels[6] = {"Half Length", "Replay Size", "Auto Replay", "Fatigue", "Injuries", "Weather"};
  // Two columns at x 95 and 340, each with rows 65 apart: 150, 215, 280.
  const int32_t places[6][2] = {{95, 150}, {95, 215}, {95, 280}, {340, 150}, {340, 215}, {340, 280}};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_STREQ(page.labels[i], labels[i]);
    EXPECT_EQ(page.label_x[i], places[i][0]);
    EXPECT_EQ(page.label_y[i], places[i][1]);
  }
  EXPECT_STREQ(page.title, "Game Settings Configuration");
  EXPECT_EQ(page.title_x, 240);
  EXPECT_EQ(page.title_y, 350);
  EXPECT_TRUE(page.done_focused);
  const PANEL_BOX& panel = panel_box(page.panel);
  EXPECT_EQ(panel.top, 75);
  EXPECT_EQ(panel.left, 35);
  EXPECT_EQ(panel.width, 570);
  EXPECT_EQ(panel.height, 375);

  // Read-only rows, the match's own weather; the switches as the settings have them.
  OPTION_CONTROLS_VIEW controls = option_controls_view();
  ASSERT_EQ(controls.rows, 3);
  EXPECT_STREQ(controls.texts[0], "40 mins");
  EXPECT_STREQ(controls.texts[1], "Medium");
  EXPECT_STREQ(controls.texts[2], "Rain");
  // No arrows means the three rows cannot be stepped from this page; only the switches can be
  // changed.
  EXPECT_EQ(controls.arrows, 0);
  ASSERT_EQ(controls.switches, 3);
  // Switch 0 is fatigue and switch 2 automatic replay. Frame 0 draws a switch as off, frame 1 as
  // on.
  EXPECT_EQ(controls.switch_frame[0], 0);
  EXPECT_EQ(controls.switch_frame[2], 1);
  EXPECT_EQ(controls.switch_x[0], 430);
  EXPECT_EQ(controls.switch_y[2], 281);

  toggle_option_switch(0);
  EXPECT_EQ(option_controls_view().switch_frame[0], 1);
  // Escape leaves this page but keeps what was switched, unlike on the camera page, where it
  // stands for Cancel.
  ASSERT_NE(escape_callback, nullptr);
  menu_result = MENU_RESULT_CANCEL;
  escape_callback(&match_screen);
  EXPECT_EQ(menu_result, 0);
  EXPECT_FALSE(game_settings_page_view().open);
  EXPECT_EQ(game_settings.fatigue, 1);
  EXPECT_EQ(game_state.options.fatigue, 1);
  // This test gives automatic replay only to game_settings and never touches its switch, so the 1
  // in the match shows that leaving the page carries over switches that were not pressed as well.
  EXPECT_EQ(game_state.options.auto_replay, 1);
  // The half under way keeps its length and the match its weather.
  EXPECT_EQ(game_state.options.half_length_seconds, 2400);
  EXPECT_EQ(game_state.options.weather, 2);
  EXPECT_EQ(option_controls_view().switches, 0);
  EXPECT_EQ(game_settings_page_view().panel, -1);
}

TEST_F(InGamePages, TheOptionRowsWrapAndAutomaticReplayNeedsReplays) {
  // Each case steps a row once from one value and names the value it should land on. Most cases
  // cross an end of the range: row 0 runs from 0 to 8, rows 1 and 2 from 0 to 4, row 3 from 0 to
  // 2. The last two check a plain step in the middle.
  struct CASE {
    int32_t row, from, direction, to;
  };
  const CASE cases[] = {{0, 8, +1, 0}, {0, 0, -1, 8}, {1, 4, +1, 0}, {1, 0, -1, 4}, {2, 4, +1, 0},
                        {2, 0, -1, 4}, {3, 2, +1, 0}, {3, 0, -1, 2}, {0, 3, +1, 4}, {3, 1, -1, 0}};
  // The mode has to be set before the controls are built, as it decides the number of rows: four
  // in a friendly, with two arrows each, but three in the world cup pools further down.
  game_state.game_mode = GAME_MODE_FRIENDLY;
  build_option_controls(OPTION_FORM_FRONT_END);
  place_option_controls(OPTION_FORM_FRONT_END);
  EXPECT_EQ(option_controls_view().rows, 4);
  EXPECT_EQ(option_controls_view().arrows, 8);
  for (const CASE& c : cases) {
    // The order of the fields matches the row numbers, so c.row picks the value that
    // step_option_row should change.
    int32_t* fields[4] = {&settings_edit.half_length_index, &settings_edit.replay_size, &settings_edit.weather,
                          &settings_edit.time_of_day};
    *fields[c.row] = c.from;
    step_option_row(c.row, c.direction);
    EXPECT_EQ(*fields[c.row], c.to) << c.row << " from " << c.from;
  }
  // The wrap from 8 to 0 must also refresh the text on screen, not just the stored index.
  settings_edit.half_length_index = 8;
  step_option_row(0, +1);
  EXPECT_STREQ(option_controls_view().texts[0], "2 mins");
  remove_option_controls(OPTION_FORM_FRONT_END);
  game_state.game_mode = GAME_MODE_WORLD_CUP_POOLS;
  build_option_controls(OPTION_FORM_FRONT_END);
  place_option_controls(OPTION_FORM_FRONT_END);
  EXPECT_EQ(option_controls_view().rows, 3);
  remove_option_controls(OPTION_FORM_FRONT_END);

  // With replays off the switch cannot be turned on, and one left on goes off next frame.
  prepare_option_switches(OPTION_FORM_FRONT_END);
  place_option_switches(OPTION_FORM_FRONT_END);
  settings_edit.replay_size = 0;
  settings_edit.auto_replay = 0;
  toggle_option_switch(2);
  EXPECT_EQ(settings_edit.auto_replay, 0);
  // Writing the value directly goes round the refusal in toggle_option_switch, which leaves the
  // frame update to turn the switch off.
  settings_edit.auto_replay = 1;
  update_option_switches(OPTION_FORM_FRONT_END);
  option_controls_frame();
  EXPECT_EQ(settings_edit.auto_replay, 0);
  EXPECT_EQ(option_controls_view().switch_frame[2], 0);
  remove_option_switches(OPTION_FORM_FRONT_END);
  hide_busy_icon();
}

namespace {

// Shared between the test and asking_again, which is installed as a plain function pointer and
// cannot capture anything. The test sets all three before the toss starts.
int32_t toss_frames = 0;
bool second_request_ran = false;
SCREEN_HANDLER toss_handler = nullptr;

// Asks for a second toss from inside the first one.
void asking_again(MENU_SCREEN* screen) {
  // The original handler runs first, so the toss goes on as usual under the wrapper.
  if (toss_handler != nullptr) toss_handler(screen);
  // Exactly on the third frame, so the attempt is made once. If a nested toss did start, its
  // frames would pass through this handler too, and the count already past 3 would stop it from
  // asking again.
  if (++toss_frames == 3) {
    const int32_t depth = screen_depth;
    igm_request_coin_toss();
    igm_run_coin_toss();
    // A changed screen depth or a request left pending would both mean that the second toss was
    // not ignored.
    second_request_ran = screen_depth != depth || igm_is_coin_toss_requested();
  }
}

}  // namespace

TEST_F(InGamePages, ASecondCoinTossRequestWhileOneRunsDoesNothing) {
  platform::headless_clock::set_present_step(100);
  platform::headless_input::declare_marks({"coin_toss_screen"});
  game_state.options.home_human = game_state.options.away_human = 0;
  toss_frames = 0;
  second_request_ran = false;
  // The real handler is saved before the wrapper replaces it; asking_again calls it, and the test
  // puts it back after the toss.
  toss_handler = coin_toss_screen.frame_handler;
  coin_toss_screen.frame_handler = asking_again;
  std::string input;
  // Four presses of return, at 4500, 5000, 5500 and 6000 ms after the toss screen's mark, each
  // released 100 ms later. The script is loaded before the toss because igm_run_coin_toss returns
  // only once the toss is over.
  for (int32_t ms = 4500; ms <= 6000; ms += 500) {
    input += "coin_toss_screen+" + std::to_string(ms) + " keyboard down return\n";
    input += "coin_toss_screen+" + std::to_string(ms + 100) + " keyboard up return\n";
  }
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text(input, &error)) << error;
  igm_request_coin_toss();
  ASSERT_TRUE(igm_is_coin_toss_requested());
  igm_run_coin_toss();
  platform::headless_input::clear_script();
  coin_toss_screen.frame_handler = toss_handler;
  // Without at least three frames the second request was never tried, and the next check would
  // prove nothing.
  EXPECT_GE(toss_frames, 3);
  EXPECT_FALSE(second_request_ran);
  EXPECT_FALSE(igm_is_coin_toss_requested());
  EXPECT_FALSE(igm_is_coin_toss_running());
  EXPECT_EQ(last_coin_toss().state, TOSS_DECIDED);
  EXPECT_EQ(menu_result, 0);
  EXPECT_EQ(match_screen_frozen, 0);
  EXPECT_FALSE(match.is_paused());
}
