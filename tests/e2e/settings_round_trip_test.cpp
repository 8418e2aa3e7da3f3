// The settings through the screens and back: the first run turns the three volumes down on the audio
// screen, chooses the most detailed picture on the video screen and moves the kick key from A to Q
// on the keyboard's key screen, all from the main menu's tab bar; the configuration file is
// written; the match it starts runs with the new detail and volumes. The game is then started again
// in the same tree. Only the controller parts of the settings outlive a run, as the configuration
// file holds them: the second run's volumes and detail are the defaults again, and its person's
// kick-off is taken with Q while A does nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/front_end_events.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct SCRIPT {
  std::string lines = SKIP_THE_INTRO;
  SCRIPT& key(const std::string& mark, int ms, const std::string& name, int hold = 100) {
    lines += mark + "+" + std::to_string(ms) + " keyboard down " + name + "\n";
    lines += mark + "+" + std::to_string(ms + hold) + " keyboard up " + name + "\n";
    return *this;
  }
  // The pointer to the point, the left button down and up, and the pointer off to the corner.
  SCRIPT& click(const std::string& mark, int ms, int x, int y) {
    const std::string at = mark + "+";
    lines += at + std::to_string(ms) + " mouse cursor " + std::to_string(x) + " " + std::to_string(y) + "\n";
    lines += at + std::to_string(ms + 100) + " mouse button 0 down\n" + at + std::to_string(ms + 300) + " mouse button 0 up\n";
    lines += at + std::to_string(ms + 400) + " mouse cursor 630 475\n";
    return *this;
  }
  // From the pause menu as the mark leaves it: Exit Game (two up), Yes, and Escape at the closing
  // picture.
  SCRIPT& exit_game(const std::string& mark, int ms) {
    key(mark, ms, "up").key(mark, ms + 200, "up").key(mark, ms + 500, "return");
    key(mark, ms + 1000, "right").key(mark, ms + 1300, "return");
    lines += "closing+10500 keyboard down escape\n";
    return *this;
  }
  // Return through the coin toss.
  SCRIPT& toss() {
    key("coin_toss_screen", 500, "return");
    for (int i = 0; i < 4; ++i) key("coin_toss_screen", 5000 + 500 * i, "return");
    return *this;
  }
};

// The main menu's tabs and buttons, the sliders' tracks left of their knobs (one step down), the
// detail level's most detailed box, the keyboard's Change and its Button 5 (the kick key) field.
constexpr int AUDIO_TAB = 224, VIDEO_TAB = 288, CONTROLLERS_TAB = 416, TAB_Y = 451;
constexpr int NEXT_X = 576, BACK_X = 512, BUTTON_Y = 451;
constexpr int SLIDER_TRACK_X = 240, COMMENTARY_Y = 290, SFX_Y = 330, CROWD_Y = 370;
constexpr int DETAIL_3_X = 230 + 65 * 3 + 8, DETAIL_Y = 258;
constexpr int CHANGE_X = 320, CHANGE_Y = 150;
constexpr int BUTTON_5_X = 220, BUTTON_5_Y = 222 + 4 * 19;
// Frames of 100 ms; the kick key's first press in the second run, from its match screen.
constexpr int FIRST_Q_MS = 23000;

std::string dump_config(const fs::path& tree) {
  return run_program("\"" + std::string(TRYZONE_BIN_DIR) + "/settings_tool\" config-dump \"" +
                     (tree / "data" / "config" / "tzx7.cfg").string() + "\" 2>&1")
      .output;
}

// Every line is one of the run's front-end events, word for word.
void expect_events(const GAME_RUN& run, const std::vector<std::string>& lines) {
  const std::vector<TIMED_EVENT> events = timed_front_end_events(run.error_output);
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const TIMED_EVENT& e) { return e.text == line; }))
        << "no \"" << line << "\" in\n" << run.error_output;
  }
}

}  // namespace

TEST(SettingsRoundTrip, TheKeyKeepsItsNewPlaceInTheNextRunWhileVolumesAndDetailLastOneRun) {
  const TEMP_FOLDER folder("tryzone_round_trip");
  ASSERT_FALSE(folder.path().empty());
  const fs::path tree = folder.path();
  copy_data_tree(tree);
  const auto run_in_tree = [&](const SCRIPT& script) {
    GAME_RUN_SETUP setup;
    setup.arguments = {"-game_num=5"};
    setup.script = script.lines;
    setup.environment = {{"TRYZONE_FRAME_MS", "100"}, {"TRYZONE_MAX_FRAMES", "3000"}};
    GAME_RUN run;
    const pid_t pid = start_game(setup, tree);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    std::ifstream in(tree / "stderr.txt");
    run.error_output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
  };

  // The first run: audio, video and the key screen, then a match with the keyboard at home, whose
  // pause menu opens the audio page (five down) and leaves by Exit Game (two up) and Yes.
  SCRIPT first;
  first.click("controller_selection_screen", 800, AUDIO_TAB, TAB_Y)
      .click("audio_config_screen", 800, SLIDER_TRACK_X, COMMENTARY_Y)
      .click("audio_config_screen", 1600, SLIDER_TRACK_X, SFX_Y)
      .click("audio_config_screen", 2400, SLIDER_TRACK_X, CROWD_Y)
      .click("audio_config_screen", 3200, VIDEO_TAB, TAB_Y)
      .click("video_config_screen", 800, DETAIL_3_X, DETAIL_Y)
      .click("video_config_screen", 1600, NEXT_X, BUTTON_Y)
      .click("video_config_screen", 5000, CONTROLLERS_TAB, TAB_Y)
      .click("controller_config_screen", 800, CHANGE_X, CHANGE_Y)
      .click("key_config_screen", 800, BUTTON_5_X, BUTTON_5_Y)
      .key("key_config_screen", 1800, "q")
      .click("key_config_screen", 2600, NEXT_X, BUTTON_Y)
      .click("key_config_screen", 6000, NEXT_X, BUTTON_Y)
      .key("key_config_screen", 10000, "left", 200)
      .key("key_config_screen", 10500, "return")
      .toss()
      .key("match_screen", 1500, "escape");
  for (int i = 0; i < 5; ++i) first.key("pause_menu", 400 + 200 * i, "down");
  first.key("pause_menu", 1600, "return").key("audio_page", 800, "escape").exit_game("audio_page", 1600);
  const GAME_RUN one = run_in_tree(first);
  ASSERT_EQ(one.exit_code, 0) << one.error_output;
  expect_events(one, {"audio_config close result 16: live commentary 96 sfx 102 crowd 102 music 0",
                      "video_config_screen commit", "key_config device 14 row 8 = 16", "configuration saved",
                      "launch half 240 s detail 3",
                      "audio page escape: live commentary 96 sfx 102 crowd 102, edited commentary 96",
                      "pause_menu question yes"});
  const std::string saved = dump_config(tree);
  EXPECT_NE(saved.find("assignments 14: 200 208 203 205 44 45 46 47 16 31 32 33"), std::string::npos) << saved;
  EXPECT_FALSE(fs::exists(tree / "data" / "config" / "tzx7.cfg.tmp"));

  // The second run in the same tree: the audio and video screens looked at and left by Back, the
  // keyboard slid away (this seed's toss gives the away side the kick-off), A pressed every second
  // for twenty seconds, then Q; Exit Game and Yes.
  SCRIPT second;
  second.click("controller_selection_screen", 800, AUDIO_TAB, TAB_Y)
      .click("audio_config_screen", 800, BACK_X, BUTTON_Y)
      .click("audio_config_screen", 4000, VIDEO_TAB, TAB_Y)
      .click("video_config_screen", 800, BACK_X, BUTTON_Y)
      .key("video_config_screen", 4000, "right", 200)
      .key("video_config_screen", 4500, "return")
      .toss();
  for (int i = 0; i < 20; ++i) second.key("match_screen", 2000 + 1000 * i, "a");
  for (int i = 0; i < 10; ++i) second.key("match_screen", FIRST_Q_MS + 1000 * i, "q");
  second.key("match_screen", FIRST_Q_MS + 12000, "escape").exit_game("pause_menu", 500);
  const GAME_RUN two = run_in_tree(second);
  ASSERT_EQ(two.exit_code, 0) << two.error_output;
  const std::vector<TIMED_EVENT> again = timed_front_end_events(two.error_output);
  expect_events(two, {"audio_config open: live commentary 108 sfx 114 crowd 114", "video_config open detail 1",
                      "row 14 side 1", "launch half 240 s detail 1"});
  const int toss = find_front_end_event(again, "coin call");
  ASSERT_GE(toss, 0) << two.error_output;
  ASSERT_NE(again[static_cast<size_t>(toss)].text.find("kick_off_team 1"), std::string::npos) << two.error_output;
  // The kick-off is taken at the first press of Q, and its set piece fades in: twenty seconds of A
  // before it took nothing.
  const int open = find_front_end_event(again, "open match_screen");
  const int fade = find_front_end_event(again, "fade", open);
  ASSERT_GE(open, 0) << two.error_output;
  ASSERT_GT(fade, open) << two.error_output;
  const long waited = again[static_cast<size_t>(fade)].ms - again[static_cast<size_t>(open)].ms;
  EXPECT_GE(waited, FIRST_Q_MS) << two.error_output;
  EXPECT_LE(waited, FIRST_Q_MS + 1000) << two.error_output;
  EXPECT_EQ(dump_config(tree), saved) << "the second run keeps the file as it was";
}
