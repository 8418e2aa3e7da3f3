// A whole friendly as a player meets it, on each renderer: the intro and its splash pictures, the
// main menu, the game settings page through the tab bar for the shortest half, the keyboard slid to
// the home side, the coin toss, both halves with the half-time interval between them, full time
// with its statistics, the post-match screen, the closing picture and exit 0. Frames of 200 ms (the
// match's own step is never longer) keep it short; the run is checked from the front end's trace
// and a few captured frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"
#include "platform/png_file.h"
#include "support/front_end_events.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct RENDERER {
  const char* name;
  std::vector<std::string> arguments;
  const char* start_line;
};

std::ostream& operator<<(std::ostream& out, const RENDERER& renderer) { return out << renderer.name; }

constexpr int FRAME_MS = 200;
// Presses are held past a frame so that each is seen.
constexpr int HOLD_MS = 300;
constexpr int HOME_TEAM = 3, AWAY_TEAM = 1;
constexpr long HALF_MS = 120000;

std::string press(const std::string& when, const std::string& key) {
  return when + " keyboard down " + key + "\n";
}

// Escape in the intro movie; the game settings tab, the half length's left arrow (4 to 2 minutes)
// and Next; on the main menu again the keyboard's row slid home and Next; Return through the coin
// toss. In the match the person presses his kick key every two seconds (his kick-offs, his kicks,
// the end of the half-time interval and of any replay) and Return every three between them (his
// restart options, the result page's Done and the post-match screen's Next). Escape at the
// closing picture.
std::string full_friendly_script() {
  std::string script = "@30 keyboard down escape\n@32 keyboard up escape\n";
  script += mouse_click("controller_selection_screen", 800, 352, 451);
  script += mouse_click("game_settings_screen", 800, 183, 157);
  script += mouse_click("game_settings_screen", 2600, 576, 451);
  // The main menu comes back without a mark of its own to count from.
  script += key_held("game_settings_screen", 6000, "left", 400);
  script += key_held("game_settings_screen", 7000, "return");
  script += key_held("coin_toss_screen", 500, "return");
  for (int i = 0; i < 6; ++i) script += key_held("coin_toss_screen", 5000 + 600 * i, "return");
  for (int ms = 40000; ms < 2000000; ms += 500) {
    const char* name = ms % 2000 == 0 ? "a" : ms % 3000 == 2500 ? "return" : nullptr;
    if (name == nullptr) continue;
    script += std::to_string(ms) + " keyboard down " + name + "\n";
    script += std::to_string(ms + HOLD_MS) + " keyboard up " + name + "\n";
  }
  script += press("closing+10500", "escape");
  return script;
}

struct SHOT {
  int width = 0, height = 0;
  double lit = 0;    // share of pixels that are not black
  double green = 0;  // share of pixels where green leads clearly (the pitch)
  double green_level = 0;  // mean of the green channel, 0-1
};

SHOT look_at(const fs::path& capture) {
  SHOT shot;
  platform::RGB_PICTURE picture;
  if (!platform::png_read_rgb(capture.c_str(), picture)) return shot;
  shot.width = picture.width;
  shot.height = picture.height;
  const size_t pixels = picture.rgb.size() / 3;
  size_t lit = 0, green = 0, green_sum = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const int r = picture.rgb[3 * i], g = picture.rgb[3 * i + 1], b = picture.rgb[3 * i + 2];
    lit += r + g + b > 30 ? 1 : 0;
    green += g > r + 20 && g > b + 20 ? 1 : 0;
    green_sum += static_cast<size_t>(g);
  }
  if (pixels > 0) {
    shot.lit = static_cast<double>(lit) / static_cast<double>(pixels);
    shot.green = static_cast<double>(green) / static_cast<double>(pixels);
    shot.green_level = static_cast<double>(green_sum) / 255.0 / static_cast<double>(pixels);
  }
  return shot;
}

int score_of(const std::string& text, const char* format, int* home, int* away) {
  return std::sscanf(text.c_str(), format, home, away);
}

class FullFriendly : public testing::TestWithParam<RENDERER> {};

}  // namespace

TEST_P(FullFriendly, IntroMenuTossBothHalvesFullTimeStatisticsAndTheClosingPicture) {
  const RENDERER& renderer = GetParam();
  const TEMP_FOLDER captures("tryzone_full_friendly");
  ASSERT_FALSE(captures.path().empty());
  GAME_RUN_SETUP setup;
  setup.arguments = renderer.arguments;
  setup.arguments.push_back("-game_num=5");
  setup.script = full_friendly_script();
  setup.environment = {{"TRYZONE_FRAME_MS", std::to_string(FRAME_MS)},
                       {"TRYZONE_MAX_FRAMES", "10000"},
                       {"TRYZONE_CAPTURE_DIR", captures.path().string()},
                       {"TRYZONE_CAPTURE_AT", "match_screen+20000,half_time+1000,match_result+0,post_match_screen+200,closing+2000"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_NE(run.error_output.find(renderer.start_line), std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("Sanitizer"), std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("runtime error"), std::string::npos) << run.error_output;

  const std::vector<TIMED_EVENT> events = timed_front_end_events(run.error_output);
  const auto at = [&](const std::string& text, int from) { return find_front_end_event(events, text, from); };
  // The whole road, in order (with the software renderer the toss follows the main menu; with the
  // device it runs over it).
  enum STEP { LAUNCH = 9, FIRST_HALF, INTERVAL, FIRST_END, SECOND_HALF = 14, RESULT = 16, SECOND_END, WINNER = 20,
              POST_MATCH = 22 };
  const char* const road[] = {"splash 1",
                              "splash 2",
                              "open controller_selection_screen",
                              "game_settings close half 0",
                              "game_settings_screen commit",
                              "row 14 side -1",
                              "open coin_toss_screen",
                              "coin call",
                              "play_one_match",
                              "launch half 120 s",
                              "open match_screen",
                              "half time",
                              "close match_screen result 1",
                              "second half",
                              "open match_screen",
                              "statistics open page",
                              "match result",
                              "close match_screen result 1",
                              "end_match",
                              "front end opened",
                              "winner",
                              "open post_match_screen",
                              "post_match teams 3 1 score",
                              "close post_match_screen result 1",
                              "front end closed",
                              "closing"};
  std::vector<int> step;
  for (const char* text : road) {
    const int found = at(text, step.empty() ? 0 : step.back() + 1);
    ASSERT_GE(found, 0) << "no \"" << text << "\" after \"" << (step.empty() ? "" : road[step.size() - 1]) << "\"\n"
                        << run.error_output;
    step.push_back(found);
  }
  const auto event = [&](STEP s) -> const TIMED_EVENT& { return events[static_cast<size_t>(step[s])]; };
  // One match of two halves, each screen ending once; one controller took a side.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const TIMED_EVENT& e) { return e.text == "close controller_selection_screen result 1"; }),
            1);
  EXPECT_EQ(count_front_end_events(events, "play_one_match"), 1);
  EXPECT_EQ(count_front_end_events(events, "open match_screen"), 2);
  EXPECT_EQ(count_front_end_events(events, "half time"), 1);
  EXPECT_EQ(count_front_end_events(events, "second half"), 1);
  EXPECT_EQ(count_front_end_events(events, "match result"), 1);
  EXPECT_EQ(count_front_end_events(events, "row "), 1);

  // Each half runs its two minutes of running time; the interval ends the first and lasts at most
  // its 25 s.
  EXPECT_EQ(event(LAUNCH).ms, event(FIRST_HALF).ms);
  EXPECT_GE(event(FIRST_END).ms - event(FIRST_HALF).ms, HALF_MS);
  EXPECT_GE(event(SECOND_END).ms - event(SECOND_HALF).ms, HALF_MS);
  EXPECT_LE(event(FIRST_END).ms - event(INTERVAL).ms, 25000 + FRAME_MS);

  int half_home = -1, half_away = -1, home = -1, away = -1, winner = -2;
  ASSERT_EQ(score_of(event(INTERVAL).text, "half time %d %d", &half_home, &half_away), 2);
  ASSERT_EQ(score_of(event(RESULT).text, "match result %d %d", &home, &away), 2);
  ASSERT_EQ(std::sscanf(event(WINNER).text.c_str(), "winner %d", &winner), 1);
  EXPECT_LE(half_home, home);
  EXPECT_LE(half_away, away);
  EXPECT_EQ(winner, home == away ? -1 : home > away ? HOME_TEAM : AWAY_TEAM) << home << " " << away;
  // The post-match screen looks back on the same match.
  EXPECT_EQ(event(POST_MATCH).text, "post_match teams " + std::to_string(HOME_TEAM) + " " + std::to_string(AWAY_TEAM) +
                                        " score " + std::to_string(home) + " " + std::to_string(away));

  // The pictures: the match is mostly pitch, in play and at the interval; at full time the
  // statistics' dark panel covers much of it; the post-match screen and the closing picture are the
  // front end's, not the pitch.
  const SHOT play = look_at(captures.path() / "match_screen+20000.png");
  const SHOT interval = look_at(captures.path() / "half_time+1000.png");
  const SHOT result = look_at(captures.path() / "match_result+0.png");
  const SHOT post_match = look_at(captures.path() / "post_match_screen+200.png");
  const SHOT closing = look_at(captures.path() / "closing+2000.png");
  for (const SHOT* shot : {&play, &interval, &result, &post_match, &closing}) {
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
    EXPECT_GT(shot->lit, 0.5);
  }
  EXPECT_GT(play.green, 0.4);
  EXPECT_GT(interval.green, 0.4);
  EXPECT_LT(result.green_level, 0.8 * play.green_level);
  EXPECT_LT(post_match.green, play.green - 0.1);
  EXPECT_LT(closing.green, play.green - 0.1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, FullFriendly,
                         testing::Values(RENDERER{"Device", {}, "startup: init_display sw=0"},
                                         RENDERER{"Software", {"-sw"}, "startup: init_display sw=1"}),
                         [](const testing::TestParamInfo<RENDERER>& info) { return std::string(info.param.name); });
