// The game's match screen end to end: through the menu and the toss into the friendly, the pause
// menu one frame after Escape with what it offers a home person against the computer, Escape on
// the menu back to the match for good, then Exit Game or Quit; the squads written back to their
// files, the front end reopened after Exit and not after Quit. Without a pause, and with the kick
// key pressed for a person's kick-off, the match runs until it meets a part of the game not built
// yet and stops there, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct EVENT {
  long ms = 0;
  std::string text;
};

std::vector<EVENT> timed_events(const std::string& output) {
  std::vector<EVENT> events;
  std::istringstream in(output);
  const std::string prefix = "front_end: t=";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t blank = line.find(' ', prefix.size());
    if (blank == std::string::npos) continue;
    events.push_back({std::stol(line.substr(prefix.size(), blank - prefix.size())), line.substr(blank + 1)});
  }
  return events;
}

// The first event at or after `from` that starts with the text; -1 for none.
int find_event(const std::vector<EVENT>& events, const std::string& text, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
    if (events[static_cast<size_t>(i)].text.rfind(text, 0) == 0) return i;
  }
  return -1;
}

int count_events(const std::vector<EVENT>& events, const std::string& text) {
  int n = 0;
  for (const EVENT& e : events) n += e.text.rfind(text, 0) == 0 ? 1 : 0;
  return n;
}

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

GAME_RUN run_match(const std::string& script, TEAM_FILES* files = nullptr) {
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5"};
  setup.script = script;
  setup.environment = {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "30000"}};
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

// Nothing stands in for a phase or an action not built yet: the game stops at it. A person who
// kicks off waits for his kick key (A on the keyboard), so it is pressed now and then.
TEST(MatchScreen, WithoutAPauseTheMatchStopsAtThePartOfTheGameNotBuiltYet) {
  std::string kicks;
  for (int ms = 12000; ms <= 60000; ms += 2000) kicks += key("match_screen", "a", ms, ms + 100);
  const GAME_RUN run = run_match(through_the_toss() + kicks + CLOSING);
  // Unless a penalty or free kick to the person's team comes first: then its options wait for his
  // choice, which this run never makes, until the frame cap.
  if (run.error_output.find("infringement list") != std::string::npos) {
    EXPECT_EQ(run.error_output.find("end_match"), std::string::npos) << run.error_output;
    return;
  }
  EXPECT_EQ(run.exit_code, 1) << run.error_output;
  EXPECT_NE(run.error_output.find("is not built"), std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("end_match"), std::string::npos) << run.error_output;
}
