// The pause menu's pages in the game, end to end: through the menu and the toss into the friendly,
// the pause menu at 1.5 s of play, then View Replay, Camera Selection, Audio Configuration and
// Game Options in turn, each left its own way, and out by Exit Game; all while the match is still
// in its opening phase, which the pause holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::string press(const std::string& mark, const std::string& name, int at_ms) {
  return mark + "+" + std::to_string(at_ms) + " keyboard down " + name + "\n" + mark + "+" + std::to_string(at_ms + 60) +
         " keyboard up " + name + "\n";
}

// Presses of the key every 200 ms from the time.
std::string presses(const std::string& mark, const std::string& name, int from_ms, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += press(mark, name, from_ms + 200 * i);
  return lines;
}

std::string click(const std::string& mark, int at_ms, int x, int y) {
  const std::string at = mark + "+" + std::to_string(at_ms);
  return at + " mouse cursor " + std::to_string(x) + " " + std::to_string(y) + "\n" + mark + "+" +
         std::to_string(at_ms + 60) + " mouse button 0 down\n" + mark + "+" + std::to_string(at_ms + 200) +
         " mouse button 0 up\n" + mark + "+" + std::to_string(at_ms + 300) + " mouse cursor 630 475\n";
}

int index_of(const std::vector<std::string>& events, const std::string& text, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
    if (events[static_cast<size_t>(i)].rfind(text, 0) == 0) return i;
  }
  return -1;
}

}  // namespace

TEST(InGamePages, ReplayCameraAudioAndGameOptionsPagesComeAndGoOverThePausedMatch) {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  std::string script = all.substr(0, all.find("play_one_match+"));
  // The pointer out of the way of the menus, then the pause after 1.5 s of play.
  script += "match_screen+100 mouse cursor 630 475\n";
  script += press("match_screen", "escape", 1500);
  // View Replay, one down; its play button in the dial's centre, then Escape.
  script += press("pause_menu", "down", 400) + press("pause_menu", "return", 700);
  script += click("replay_controls", 300, 57, 407) + press("replay_controls", "escape", 1500);
  // Back on the menu: Return To Game, View Replay, Camera Selection: two down.
  script += presses("replay_controls", "down", 2200, 2) + press("replay_controls", "return", 2700);
  // Camera 1 is current and marked; the line below it is the Sideline Cam.
  script += press("camera_page", "down", 400) + press("camera_page", "return", 700);
  // Back on the menu: five down to Audio Configuration.
  script += presses("camera_page", "down", 1400, 5) + press("camera_page", "return", 2600);
  // The commentary slider's track right of its knob, then Escape.
  script += click("audio_page", 500, 376, 160) + press("audio_page", "escape", 1300);
  // Four up from the top wraps to Game Options; its Fatigue switch, then Escape.
  script += presses("audio_page", "up", 2000, 4) + press("audio_page", "return", 3000);
  script += click("game_settings_page", 500, 430, 153) + press("game_settings_page", "escape", 1300);
  // Exit Game (two up), Yes.
  script += presses("game_settings_page", "up", 2000, 2) + press("game_settings_page", "return", 2600);
  script += press("game_settings_page", "right", 3000) + press("game_settings_page", "return", 3300);
  script += "closing+10500 keyboard down escape\n";

  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5"};
  setup.script = script;
  setup.environment = {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "30000"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);

  // The replay page plays the match's recording from its oldest frame under the free camera (14);
  // its play button moves it on, and leaving finishes the replay before the menu comes back.
  const int replay_page = index_of(events, "replay page open, ");
  ASSERT_GE(replay_page, 0) << run.error_output;
  int frames = 0, camera_mode = 0;
  ASSERT_EQ(std::sscanf(events[static_cast<size_t>(replay_page)].c_str(), "replay page open, %d frames, camera %d", &frames,
                        &camera_mode),
            2);
  EXPECT_GE(frames, 60);
  EXPECT_EQ(camera_mode, 14);
  const int finished = index_of(events, "replay page finish_replay at frame ", replay_page);
  ASSERT_GT(finished, replay_page) << run.error_output;
  int at_frame = 0, speed = -1;
  ASSERT_EQ(std::sscanf(events[static_cast<size_t>(finished)].c_str(), "replay page finish_replay at frame %d, speed %d",
                        &at_frame, &speed),
            2);
  EXPECT_GT(at_frame, 0);
  EXPECT_LT(at_frame, frames);
  EXPECT_EQ(speed, 100);
  EXPECT_GT(index_of(events, "pause_menu offers", finished), finished) << run.error_output;

  const int camera_page = index_of(events, "camera page open, camera 1", finished);
  ASSERT_GE(camera_page, 0) << run.error_output;
  const int camera = index_of(events, "camera 2", camera_page);
  ASSERT_GT(camera, camera_page) << run.error_output;
  EXPECT_GT(index_of(events, "pause_menu offers", camera), camera) << run.error_output;

  const int audio = index_of(events, "audio page open", camera);
  ASSERT_GT(audio, camera) << run.error_output;
  // The slider moved a step right in the edit copy; the live volume stays.
  const int audio_left = index_of(events, "audio page escape: live commentary 108 sfx 114 crowd 114, edited commentary 120", audio);
  EXPECT_GT(audio_left, audio) << run.error_output;
  EXPECT_EQ(index_of(events, "audio page done"), -1) << run.error_output;

  const int settings = index_of(events, "game settings page open", audio_left);
  ASSERT_GT(settings, audio_left) << run.error_output;
  const int settings_left = index_of(events, "game settings left: options.fatigue 1", settings);
  EXPECT_GT(settings_left, settings) << run.error_output;

  const int exit = index_of(events, "pause_menu choice 10", settings_left);
  EXPECT_GT(exit, settings_left) << run.error_output;
  EXPECT_GT(index_of(events, "end_match", exit), exit) << run.error_output;
  // Nothing of the match was left unbuilt in the way: the opening phase held while paused.
  EXPECT_EQ(run.error_output.find("is not built"), std::string::npos) << run.error_output;
}

// The set-play overlay from the match's own play: the person's team (home, on the keyboard) kicks
// whenever it can (A every 2 s) until the first scrum or lineout, where its arrows and
// instructions slide in on its side; Up then names the play the team calls, the overlay goes when
// the choosing time is over, and the run leaves by the pause menu.
TEST(InGamePages, APersonsSetPieceSlidesInHisPlayArrowsAndNamesThePlayHisPressCalls) {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  std::string script = all.substr(0, all.find("play_one_match+"));
  for (int ms = 24000; ms <= 200000; ms += 2000) {
    script += std::to_string(ms) + " keyboard down a\n" + std::to_string(ms + 100) + " keyboard up a\n";
  }
  script += press("play_selection", "up", 900);
  // Out by Exit Game and Yes once the choosing time is over.
  script += press("play_selection", "escape", 6000) + presses("play_selection", "up", 6500, 2);
  script += press("play_selection", "return", 7000) + press("play_selection", "right", 7400) +
            press("play_selection", "return", 7700);
  script += "closing+10500 keyboard down escape\n";

  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5"};
  setup.script = script;
  setup.environment = {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "12000"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  // The toss puts the home team on side 1: only the right panel comes.
  const int shown = index_of(events, "play selection 0 1 0 1");
  ASSERT_GE(shown, 0) << run.error_output;
  const int named = index_of(events, "play description right 0: ", shown);
  ASSERT_GT(named, shown) << run.error_output;
  const std::string play = events[static_cast<size_t>(named)].substr(std::string("play description right 0: ").size());
  EXPECT_FALSE(play.empty()) << run.error_output;
  const int closed = index_of(events, "play selection closed", named);
  EXPECT_GT(closed, named) << run.error_output;
  EXPECT_GT(index_of(events, "pause_menu offers", closed), closed) << run.error_output;
  EXPECT_GT(index_of(events, "end_match", closed), closed) << run.error_output;
  EXPECT_EQ(run.error_output.find("is not built"), std::string::npos) << run.error_output;
}
