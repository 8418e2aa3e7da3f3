// A competition as a player meets it: the shortest half set on the game settings page, the main
// menu's game mode button clicked on to the competition, the keyboard slid to the home side (or
// left in the middle for a match of two computer teams), the coin toss, both halves, full time;
// then the day's other fixtures get their results, the standings are ordered, the post-match
// screen shows the day and the run ends at the closing picture. Checked from the front end's
// trace: the fixture drawn, the match's own result among the day's, the table and the post-match
// screen's list and trophy line.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/front_end_events.h"

namespace {

constexpr int FRAME_MS = 200;
constexpr int HOLD_MS = 300;
constexpr int CLICK_GAP_MS = 4000;

struct COMPETITION_CASE {
  const char* name;
  int clicks;  // presses of the game mode button from the friendly
  int mode;
  int day_fixtures;
  int table_rows;
  int listed;  // entries of the post-match screen's results list (the Calcutta Cup has none)
  bool person;  // the keyboard plays the home side
  int game_number;  // the run's seed
  const char* trophy_winner_line = nullptr;  // the end of the screen's trophy line, when it has one
};

std::ostream& operator<<(std::ostream& out, const COMPETITION_CASE& c) { return out << c.name; }

// Escape in the intro; the game settings tab, the half length's left arrow and Next; the game mode
// button under the teams clicked `clicks` times (each click shows the menu again); with a person
// the keyboard's row slid home; Next; Return through the toss. A person presses the kick key every
// two seconds and Return every three between them (restart options, the result page's Done);
// without one Return closes the result page. Return on the post-match screen, Escape at the closing picture. The main menu after the
// settings page posts no mark, so its lines count from the page's.
std::string competition_script(int clicks, bool person) {
  std::string script = "@30 keyboard down escape\n@32 keyboard up escape\n";
  script += mouse_click("controller_selection_screen", 800, 352, 451);
  script += mouse_click("game_settings_screen", 800, 183, 157);
  script += mouse_click("game_settings_screen", 2600, 576, 451);
  int ms = 6000;
  for (int i = 0; i < clicks; ++i, ms += CLICK_GAP_MS) script += mouse_click("game_settings_screen", ms, 320, 137);
  if (person) script += key_held("game_settings_screen", ms, "left", 400);
  script += key_held("game_settings_screen", ms + 1000, "return");
  script += key_held("coin_toss_screen", 500, "return");
  for (int i = 0; i < 6; ++i) script += key_held("coin_toss_screen", 5000 + 600 * i, "return");
  for (int t = 40000 + ms; person && t < 2000000; t += 500) {
    const char* name = t % 2000 == 0 ? "a" : t % 3000 == 2500 ? "return" : nullptr;
    if (name == nullptr) continue;
    script += std::to_string(t) + " keyboard down " + name + "\n";
    script += std::to_string(t + HOLD_MS) + " keyboard up " + name + "\n";
  }
  if (!person) script += key_held("match_result", 3000, "return");
  script += key_held("post_match_screen", 3000, "return");
  script += "closing+10500 keyboard down escape\n";
  return script;
}

struct RESULT_LINE {
  int home = -1, home_score = -1, away_score = -1, away = -1;
};

RESULT_LINE read_result(const std::string& text) {
  RESULT_LINE r;
  std::sscanf(text.c_str(), "result %d %d v %d %d", &r.home, &r.home_score, &r.away_score, &r.away);
  return r;
}

class Competition : public testing::TestWithParam<COMPETITION_CASE> {};

}  // namespace

TEST_P(Competition, AMatchOfTheFirstDayIsPlayedAndTheDaysResultsAndTheTableFollow) {
  const COMPETITION_CASE& c = GetParam();
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=" + std::to_string(c.game_number)};
  setup.script = competition_script(c.clicks, c.person);
  setup.environment = {{"TRYZONE_FRAME_MS", std::to_string(FRAME_MS)}, {"TRYZONE_MAX_FRAMES", "10000"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output.find("Sanitizer"), std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("runtime error"), std::string::npos) << run.error_output;

  const std::vector<TIMED_EVENT> events = timed_front_end_events(run.error_output);
  const auto at = [&](const std::string& text, int from = 0) { return find_front_end_event(events, text, from); };
  const auto text = [&](int i) { return events[static_cast<size_t>(i)].text; };

  // The button drew the competition before the match: its first day's fixture is the match.
  const int drawn = at("competition " + std::to_string(c.mode) + " fixture");
  ASSERT_GE(drawn, 0) << run.error_output;
  int group = 0, match = 0, home = -1, away = -1, venue = -1, day = -1, hour = -1;
  ASSERT_EQ(std::sscanf(text(drawn).c_str(), "competition %*d fixture %d.%d: %d v %d venue %d day %d hour %d", &group,
                        &match, &home, &away, &venue, &day, &hour),
            7)
      << text(drawn);
  EXPECT_EQ(day, 0);
  EXPECT_NE(home, away);
  const int launch = at("launch half 120", drawn);
  ASSERT_GT(launch, drawn) << run.error_output;
  EXPECT_GT(at("second half", launch), launch) << run.error_output;


  // Full time's result is the match's result among the day's.
  const int full_time = at("match result", launch);
  ASSERT_GT(full_time, launch) << run.error_output;
  int home_score = -1, away_score = -1;
  ASSERT_EQ(std::sscanf(text(full_time).c_str(), "match result %d %d", &home_score, &away_score), 2);
  const int winner = at("winner", full_time);
  ASSERT_GT(winner, full_time);
  const int expected_winner = home_score > away_score ? home : home_score < away_score ? away : -1;
  EXPECT_EQ(text(winner), "winner " + std::to_string(expected_winner));

  int results = 0;
  bool own_found = false;
  std::set<int> teams;
  for (int i = winner; (i = at("result ", i + 1)) >= 0; ++results) {
    const RESULT_LINE r = read_result(text(i));
    EXPECT_NE(r.home, r.away) << text(i);
    EXPECT_TRUE(teams.insert(r.home).second && teams.insert(r.away).second) << "a team twice in a day: " << text(i);
    if (r.home == home && r.away == away) {
      own_found = true;
      EXPECT_EQ(r.home_score, home_score);
      EXPECT_EQ(r.away_score, away_score);
    }
  }
  EXPECT_EQ(results, c.day_fixtures) << run.error_output;
  EXPECT_TRUE(own_found) << run.error_output;

  // The person's table, ordered: every position once, the winner with its win.
  std::set<int> positions;
  int rows = 0;
  for (int i = winner; (i = at("standing ", i + 1)) >= 0; ++rows) {
    int position = -1, team = -1, points = 0, won = 0, drawn_games = 0, lost = 0;
    ASSERT_EQ(std::sscanf(text(i).c_str(), "standing %d team %d points %d won %d drawn %d lost %d", &position, &team,
                          &points, &won, &drawn_games, &lost),
              6)
        << text(i);
    positions.insert(position);
    if (team == expected_winner) {
      EXPECT_EQ(won, 1) << text(i);
    }
    if (team == home || team == away) {
      EXPECT_EQ(won + drawn_games + lost, 1) << text(i);
    }
  }
  EXPECT_EQ(rows, c.table_rows);
  EXPECT_EQ(static_cast<int>(positions.size()), c.table_rows);
  const std::string day_line =
      "competition day 0 played " + std::to_string(c.day_fixtures) + " of " + std::to_string(c.day_fixtures);
  EXPECT_GE(at(day_line, winner), 0) << run.error_output;
  // The post-match screen lists the day's results with the match just played highlighted.
  const int screen = at("post_match open results", winner);
  ASSERT_GT(screen, winner) << run.error_output;
  int listed = -1, highlighted = -1;
  ASSERT_EQ(std::sscanf(text(screen).c_str(), "post_match open results %d highlighted %d", &listed, &highlighted), 2);
  EXPECT_EQ(listed, c.listed);
  if (c.listed > 0) {
    const std::string score = std::to_string(home_score) + " - " + std::to_string(away_score);
    const int entry = at("post_match result " + std::to_string(highlighted) + " ", winner);
    ASSERT_GT(entry, winner) << run.error_output;
    EXPECT_NE(text(entry).find(score), std::string::npos) << text(entry);
  }
  // A trophy decided by the match is named on the screen: its winner, or the holder after a draw.
  if (c.trophy_winner_line != nullptr) {
    const int trophy = at("trophy line", winner);
    ASSERT_GT(trophy, winner) << run.error_output;
    const int expected_trophy = expected_winner >= 0 ? expected_winner : home;
    EXPECT_EQ(text(trophy).rfind("trophy line " + std::to_string(expected_trophy) + " ", 0), 0u) << text(trophy);
    EXPECT_NE(text(trophy).find(c.trophy_winner_line), std::string::npos) << text(trophy);
  }
  EXPECT_GT(at("closing", screen), screen) << run.error_output;
}

INSTANTIATE_TEST_SUITE_P(Modes, Competition,
                         testing::Values(COMPETITION_CASE{"WorldCupPoolMatch", 1, 5, 4, 4, 4, false, 5},
                                         COMPETITION_CASE{"BledisloeCupMatch", 4, 9, 1, 2, 1, true, 6},
                                         COMPETITION_CASE{"CalcuttaCupMatch", 5, 10, 1, 2, 0, true, 5, "wins the Calcutta Cup"}),
                         [](const testing::TestParamInfo<COMPETITION_CASE>& info) { return std::string(info.param.name); });
