// The game's match screen end to end: through the menu and the toss into the friendly, the pause
// menu one frame after Escape with what it offers a home person against the computer, Escape on
// the menu back to the match for good, then Exit Game or Quit; the squads written back to their
// files, the front end reopened after Exit and not after Quit. A whole match with a person playing
// runs both halves, its replays and his restart options to the full-time result page; every set
// piece fades its picture in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "platform/png_file.h"
#include "support/front_end_events.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using EVENT = TIMED_EVENT;

std::vector<EVENT> timed_events(const std::string& output) { return timed_front_end_events(output); }

int find_event(const std::vector<EVENT>& events, const std::string& text, int from = 0) {
  return find_front_end_event(events, text, from);
}

int count_events(const std::vector<EVENT>& events, const std::string& text) { return count_front_end_events(events, text); }

// The way through the menu and the toss, up to the match.
std::string through_the_toss() {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  return all.substr(0, all.find("play_one_match+"));
}

std::string key(const std::string& at, const std::string& name, int down_ms, int up_ms) {
  return at + "+" + std::to_string(down_ms) + " keyboard down " + name + "\n" + at + "+" + std::to_string(up_ms) +
         " keyboard up " + name + "\n";
}

const char* const CLOSING = "closing+10500 keyboard down escape\n";
const char* const OFFER = "pause_menu offers 0, 2, 3, 4, 5, 7, 8, 9, 10, 11";
const char* const USER_TEAMS[2] = {"england.dat", "australia.dat"};

struct TEAM_FILES {
  bool rewritten[2] = {};
  std::string verified[2];
  int verify_exit[2] = {-1, -1};
};

GAME_RUN run_match_with(const std::string& script, const std::vector<std::pair<std::string, std::string>>& environment,
                        TEAM_FILES* files = nullptr) {
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5"};
  setup.script = script;
  setup.environment = environment;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  setup.change = [old](const fs::path& tree) {
    for (const char* name : USER_TEAMS) fs::last_write_time(tree / "data" / "user_teams" / name, old);
  };
  setup.inspect = [files, old](const fs::path& tree) {
    if (files == nullptr) return;
    for (int i = 0; i < 2; ++i) {
      const fs::path file = tree / "data" / "user_teams" / USER_TEAMS[i];
      files->rewritten[i] = fs::last_write_time(file) > old + std::chrono::hours(1);
      const PROGRAM_RUN verify =
          run_program("\"" + std::string(TRYZONE_BIN_DIR) + "/teamfile\" verify \"" + file.string() + "\" 2>&1");
      files->verify_exit[i] = verify.exit_code;
      files->verified[i] = verify.output;
    }
  };
  return run_game(setup);
}

GAME_RUN run_match(const std::string& script, TEAM_FILES* files = nullptr) {
  return run_match_with(script, {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "30000"}}, files);
}

}  // namespace

TEST(MatchScreen, EscapeOpensThePauseMenuEscapeThereResumesForGoodAndExitGameEndsTheMatchIntoTheFrontEnd) {
  std::string script = through_the_toss();
  script += key("match_screen", "escape", 1000, 1100);
  script += key("match_screen", "escape", 1500, 1600);
  script += key("match_screen", "escape", 2700, 2800);
  script += key("match_screen", "up", 3100, 3200) + key("match_screen", "up", 3300, 3400);
  script += key("match_screen", "return", 3500, 3600) + key("match_screen", "right", 3900, 4000);
  script += key("match_screen", "return", 4200, 4300);
  script += CLOSING;
  TEAM_FILES files;
  const GAME_RUN run = run_match(script, &files);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<EVENT> events = timed_events(run.error_output);

  const int open = find_event(events, "open match_screen");
  ASSERT_GE(open, 0) << run.error_output;
  const int first = find_event(events, OFFER, open);
  ASSERT_GE(first, 0) << run.error_output;
  // Escape at 1000 ms: the menu one frame later.
  EXPECT_GE(events[static_cast<size_t>(first)].ms - events[static_cast<size_t>(open)].ms, 1000);
  const int resumed = find_event(events, "pause_menu escape", first);
  ASSERT_GE(resumed, 0) << run.error_output;
  // Held for 100 ms, the Escape that resumed does not pause again: the match runs until the next.
  const int second = find_event(events, OFFER, resumed);
  ASSERT_GE(second, 0) << run.error_output;
  EXPECT_GE(events[static_cast<size_t>(second)].ms - events[static_cast<size_t>(resumed)].ms, 1000);
  EXPECT_EQ(count_events(events, "pause_menu offers"), 2) << run.error_output;

  const int choice = find_event(events, "pause_menu choice 10", second);
  const int yes = find_event(events, "pause_menu question yes", choice);
  const int closed = find_event(events, "close match_screen result 1", yes);
  const int ended = find_event(events, "end_match", closed);
  const int reopened = find_event(events, "front end opened", ended);
  const int winner = find_event(events, "winner -1", reopened);
  const int left = find_event(events, "front end closed", winner);
  const int closing = find_event(events, "closing ", left);
  EXPECT_GT(choice, second);
  EXPECT_GT(yes, choice);
  EXPECT_GT(closed, yes);
  EXPECT_GT(ended, closed);
  EXPECT_GT(reopened, ended);
  EXPECT_GT(winner, reopened);
  EXPECT_GT(left, winner);
  EXPECT_GT(closing, left) << run.error_output;
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(files.rewritten[i]) << USER_TEAMS[i];
    EXPECT_EQ(files.verify_exit[i], 0) << USER_TEAMS[i] << ": " << files.verified[i];
  }
}

TEST(MatchScreen, QuitFromThePauseMenuGoesToTheClosingPictureWithoutTheFrontEnd) {
  std::string script = through_the_toss();
  script += key("match_screen", "escape", 1000, 1100);
  script += key("match_screen", "up", 1400, 1500) + key("match_screen", "return", 1600, 1700);
  script += key("match_screen", "right", 2000, 2100) + key("match_screen", "return", 2300, 2400);
  script += CLOSING;
  TEAM_FILES files;
  const GAME_RUN run = run_match(script, &files);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<EVENT> events = timed_events(run.error_output);
  const int choice = find_event(events, "pause_menu choice 11");
  ASSERT_GE(choice, 0) << run.error_output;
  const int ended = find_event(events, "end_match", choice);
  ASSERT_GT(ended, choice) << run.error_output;
  EXPECT_EQ(find_event(events, "front end opened", ended), -1) << run.error_output;
  EXPECT_GT(find_event(events, "closing ", ended), ended) << run.error_output;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(files.verify_exit[i], 0) << USER_TEAMS[i] << ": " << files.verified[i];
}

namespace {

// The way through the menu with nobody's controller slid to a team, so the computer plays both
// sides, and the toss.
std::string computer_against_computer() {
  std::string way = through_the_toss();
  const std::string slide = "controller_selection_screen+500 keyboard down left\ncontroller_selection_screen+700 keyboard up left\n";
  way.erase(way.find(slide), slide.size());
  return way;
}

const int HOME_TEAM = 3, AWAY_TEAM = 1;

double mean_level(const fs::path& capture, int* width = nullptr, int* height = nullptr) {
  platform::RGB_PICTURE picture;
  if (!platform::png_read_rgb(capture.c_str(), picture) || picture.rgb.empty()) return -1.0;
  if (width != nullptr) *width = picture.width;
  if (height != nullptr) *height = picture.height;
  double sum = 0;
  for (uint8_t v : picture.rgb) sum += v;
  return sum / static_cast<double>(picture.rgb.size());
}

}  // namespace

// Every part of the match is played, with a person playing the home side: his kick key every two
// seconds (odd seconds of the clock) for his kick-offs and kicks, and Return every three, which
// takes the first of his restart options and the result page's Done. The match runs through half
// time into the second half and on to full time. After a try or drop goal the automatic replay plays
// over the paused match, where Escape does nothing, and ends at a press of his controller's button.
// At full time the result page comes up; its Done ends the match, the squads go back to their files
// and the winner is the side ahead. Frames of 100 ms keep a whole match short (at 200 ms the toss
// does not take its presses).
TEST(MatchScreen, AWholeMatchWithAPersonPlaysBothHalvesItsReplaysAndOptionsToTheResultPage) {
  struct PRESS {
    int ms;
    const char* key;
  };
  std::vector<PRESS> presses;
  for (int ms = 25000; ms <= 900000; ms += 2000) presses.push_back({ms, "a"});
  for (int ms = 26000; ms <= 900000; ms += 3000) presses.push_back({ms % 2000 == 1000 ? ms + 500 : ms, "return"});
  std::sort(presses.begin(), presses.end(), [](const PRESS& a, const PRESS& b) { return a.ms < b.ms; });
  std::string script = through_the_toss();
  for (const PRESS& p : presses) {
    script += std::to_string(p.ms) + " keyboard down " + p.key + "\n";
    script += std::to_string(p.ms + 100) + " keyboard up " + p.key + "\n";
  }
  script += key("replay_overlay", "escape", 50, 150);
  script += CLOSING;
  TEAM_FILES files;
  const GAME_RUN run = run_match_with(script, {{"TRYZONE_FRAME_MS", "100"}, {"TRYZONE_MAX_FRAMES", "20000"}}, &files);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<EVENT> events = timed_events(run.error_output);
  const int first_half = find_event(events, "open match_screen");
  const int rest = find_event(events, "close match_screen result 1", first_half);
  const int second = find_event(events, "second half", rest);
  const int second_half = find_event(events, "open match_screen", second);
  const int result = find_event(events, "match result ", second_half);
  const int closed = find_event(events, "close match_screen result 1", result);
  const int ended = find_event(events, "end_match", closed);
  const int winner = find_event(events, "winner ", ended);
  // After full time the post-match screen shows the match just played, and Return's Next ends it.
  const int post_match = find_event(events, "open post_match_screen", winner);
  const int post_match_closed = find_event(events, "close post_match_screen result 1", post_match);
  const int closing = find_event(events, "closing ", winner);
  ASSERT_GE(first_half, 0) << run.error_output;
  EXPECT_GT(rest, first_half);
  EXPECT_EQ(second, rest + 1) << "the second half starts as soon as the first half's screen ends";
  EXPECT_GT(second_half, second);
  ASSERT_GT(result, second_half) << run.error_output;
  EXPECT_GT(closed, result);
  EXPECT_GT(ended, closed);
  ASSERT_GT(winner, ended) << run.error_output;
  EXPECT_GT(closing, winner) << run.error_output;
  EXPECT_EQ(count_events(events, "second half"), 1);
  EXPECT_EQ(count_events(events, "match result"), 1);
  EXPECT_EQ(count_events(events, "pause_menu offers"), 0) << "no Escape reached a running match";

  int home = -1, away = -1, won = -2;
  ASSERT_EQ(std::sscanf(events[static_cast<size_t>(result)].text.c_str(), "match result %d %d", &home, &away), 2);
  ASSERT_EQ(std::sscanf(events[static_cast<size_t>(winner)].text.c_str(), "winner %d", &won), 1);
  EXPECT_EQ(won, home == away ? -1 : home > away ? HOME_TEAM : AWAY_TEAM) << home << " " << away;
  ASSERT_GT(post_match, winner) << run.error_output;
  EXPECT_GT(post_match_closed, post_match);
  EXPECT_LT(post_match_closed, closing);
  EXPECT_GE(find_event(events, "post_match teams " + std::to_string(HOME_TEAM) + " " + std::to_string(AWAY_TEAM) + " score " +
                                   std::to_string(home) + " " + std::to_string(away),
                       post_match),
            0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(files.rewritten[i]) << USER_TEAMS[i];
    EXPECT_EQ(files.verify_exit[i], 0) << USER_TEAMS[i] << ": " << files.verified[i];
  }
  // Both halves have set pieces, each brought in by the fade.
  EXPECT_LT(find_event(events, "fade", first_half), rest);
  EXPECT_LT(find_event(events, "fade", second_half), result);

  // Every list of options offered was answered, with its first option, before anything else.
  int lists = 0;
  for (int i = find_event(events, "infringement list "); i >= 0; i = find_event(events, "infringement list ", i + 1)) {
    ++lists;
    int count = 0, first = 0;
    ASSERT_EQ(std::sscanf(events[static_cast<size_t>(i)].text.c_str(), "infringement list %d options %d", &count, &first), 2);
    const size_t title = events[static_cast<size_t>(i)].text.find(": ");
    ASSERT_NE(title, std::string::npos);
    const std::string text = events[static_cast<size_t>(i)].text.substr(title + 2);
    int metres = -1;
    EXPECT_TRUE(text == "Play Options" ||
                (std::sscanf(text.c_str(), "Infringement awarded %d metres from goal", &metres) == 1 && metres >= 0))
        << text;
    const int answer = find_event(events, "infringement choice ", i);
    ASSERT_GT(answer, i);
    EXPECT_EQ(events[static_cast<size_t>(answer)].text, "infringement choice " + std::to_string(first));
    EXPECT_LE(events[static_cast<size_t>(answer)].ms - events[static_cast<size_t>(i)].ms, 3600);
  }
  EXPECT_GT(lists, 0) << "the person's side was offered no options in this run";

  // The replays: this seed's match has a try or drop goal. Each ended at the first press of the
  // kick key after it began, with no pause in between though Escape was pressed in the first.
  int replays = 0;
  for (int i = find_event(events, "replay overlay"); i >= 0; i = find_event(events, "replay overlay", i + 1)) {
    if (events[static_cast<size_t>(i)].text != "replay overlay") continue;
    ++replays;
    const int over = find_event(events, "replay overlay ended", i);
    ASSERT_GT(over, i);
    const long began = events[static_cast<size_t>(i)].ms, finished = events[static_cast<size_t>(over)].ms;
    EXPECT_EQ(finished % 2000, 1000) << finished;
    EXPECT_LE(finished - began, 2000);
    for (int j = i + 1; j < over; ++j) EXPECT_NE(events[static_cast<size_t>(j)].text.rfind("pause_menu", 0), 0u);
  }
  EXPECT_GT(replays, 0) << "no try or drop goal in this run";
}

// The first set piece of the match (its kick-off) fades the last picture out to black and the new
// one in, three quarters of a second each, with no black frame after it: the frames that follow
// show the match.
TEST(MatchScreen, ASetPieceFadesTheLastPictureOutToBlackAndTheNewPictureIn) {
  std::string script = computer_against_computer();
  script += key("fade", "escape", 3000, 3100);
  script += key("pause_menu", "up", 500, 600) + key("pause_menu", "return", 700, 800);
  script += key("pause_menu", "right", 1100, 1200) + key("pause_menu", "return", 1400, 1500);
  script += CLOSING;
  std::vector<int> way_out = {0, 200, 400, 600}, black = {760, 784}, way_in = {900, 1100, 1300};
  std::vector<int> after;
  for (int ms = 1400; ms <= 1700; ms += 16) after.push_back(ms);
  std::string points;
  for (const std::vector<int>* list : {&way_out, &black, &way_in, &after}) {
    for (int ms : *list) points += (points.empty() ? "" : ",") + std::string("fade+") + std::to_string(ms);
  }
  const TEMP_FOLDER captures("tryzone_fade");
  ASSERT_FALSE(captures.path().empty());
  const GAME_RUN run = run_match_with(script, {{"TRYZONE_FRAME_MS", "16"},
                                               {"TRYZONE_MAX_FRAMES", "30000"},
                                               {"TRYZONE_CAPTURE_DIR", captures.path().string()},
                                               {"TRYZONE_CAPTURE_AT", points}});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<EVENT> events = timed_events(run.error_output);
  const int fade = find_event(events, "fade");
  ASSERT_GE(fade, 0) << run.error_output;
  EXPECT_GT(find_event(events, "pause_menu choice 11", fade), fade) << run.error_output;
  const auto level = [&](int ms) {
    int width = 0, height = 0;
    const double l = mean_level(captures.path() / ("fade+" + std::to_string(ms) + ".png"), &width, &height);
    EXPECT_EQ(width, 640) << ms;
    EXPECT_EQ(height, 480) << ms;
    return l;
  };
  double previous = 256.0;
  for (int ms : way_out) {
    const double l = level(ms);
    EXPECT_LT(l, previous) << "fading out at +" << ms;
    previous = l;
  }
  for (int ms : black) EXPECT_LT(level(ms), 3.0) << "+" << ms;
  previous = 3.0;
  for (int ms : way_in) {
    const double l = level(ms);
    EXPECT_GT(l, previous) << "fading in at +" << ms;
    previous = l;
  }
  // From the end of the way in on, every frame is the whole picture.
  const double shown = level(after.back());
  EXPECT_GT(shown, 40.0);
  for (int ms : after) {
    if (ms < 1520) continue;
    EXPECT_NEAR(level(ms), shown, 0.1 * shown) << "+" << ms;
  }
}

