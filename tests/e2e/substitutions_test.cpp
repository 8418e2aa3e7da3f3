// The statistics and substitutions pages in the game, end to end: through the menu and the toss
// into the friendly with the home side a person's, the pause menu at 1 s of play; View Statistics
// opens the team page and Escape comes back; Substitutions England shows the squad list, where the
// mouse drags the bench scrum-half first onto a prop (refused while forwards wait on the bench)
// and then onto the scrum-half (queued with the team), after which the page says a substitution
// is pending; Done, Exit Game and Yes. The pause holds the match in its opening phase throughout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace fs = std::filesystem;

namespace {

std::string at(const std::string& mark, int ms) { return mark + "+" + std::to_string(ms); }

// The left button pressed at one point, the pointer carried in steps to another and let go there.
std::string drag(const std::string& mark, int ms, int from_x, int from_y, int to_x, int to_y) {
  std::string lines = at(mark, ms) + " mouse cursor " + std::to_string(from_x) + " " + std::to_string(from_y) + "\n";
  lines += at(mark, ms + 100) + " mouse button 0 down\n";
  for (int step = 1; step <= 4; ++step) {
    const int x = from_x + (to_x - from_x) * step / 4, y = from_y + (to_y - from_y) * step / 4;
    lines += at(mark, ms + 100 + 100 * step) + " mouse cursor " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  lines += at(mark, ms + 700) + " mouse cursor " + std::to_string(to_x + 1) + " " + std::to_string(to_y) + "\n";
  lines += at(mark, ms + 900) + " mouse button 0 up\n";
  lines += at(mark, ms + 1000) + " mouse cursor 630 475\n";
  return lines;
}

// The squad list's rows: 17 pixels apart from y 95, the field's names from x 45, the bench's from
// x 200; a point just inside a name's box.
constexpr int FIELD_X = 50, BENCH_X = 205;
int row_y(int slot) { return 95 + 17 * (slot < 15 ? slot : slot - 15) - 3; }

}  // namespace

TEST(Substitutions, StatisticsThenABenchChangeRefusedByItsRuleAndOneQueuedWithTheTeam) {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  std::string script = all.substr(0, all.find("play_one_match+"));
  script += "match_screen+100 mouse cursor 630 475\n";
  script += key_press("match_screen", "escape", 1000);
  // Return To Game, View Replay, Camera Selection, View Statistics: three down.
  script += key_presses("pause_menu", "down", 400, 3) + key_press("pause_menu", "return", 1200);
  // Escape: the pause menu at once; four down to Substitutions England.
  script += key_press("statistics_page", "escape", 800);
  script += key_presses("statistics_page", "down", 1400, 4) + key_press("statistics_page", "return", 2400);
  // The bench scrum-half (slot 15) onto the loose-head prop (slot 0), then onto the scrum-half.
  script += drag("substitutions_page", 600, BENCH_X, row_y(15), FIELD_X, row_y(0));
  script += drag("substitutions_page", 2000, BENCH_X, row_y(15), FIELD_X, row_y(8));
  // The page comes again as the pending message: Done under it, then Exit Game (two up) and Yes.
  script += key_press("substitutions_page", "return", 3500);
  script += key_presses("substitutions_page", "up", 4500, 2) + key_press("substitutions_page", "return", 5000);
  script += key_press("substitutions_page", "right", 5400) + key_press("substitutions_page", "return", 5700);
  script += "closing+10500 keyboard down escape\n";

  const fs::path captures = fs::current_path() / "substitutions_captures";
  fs::create_directories(captures);
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5"};
  setup.script = script;
  setup.environment = {{"TRYZONE_FRAME_MS", "16"},
                       {"TRYZONE_MAX_FRAMES", "30000"},
                       {"TRYZONE_CAPTURE_DIR", captures.string()},
                       {"TRYZONE_CAPTURE_AT", "statistics_page+400,substitutions_page+400"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);

  const int statistics = event_index(events, "statistics open page 22");
  ASSERT_GE(statistics, 0) << run.error_output;
  EXPECT_TRUE(fs::exists(captures / "statistics_page+400.png"));
  const int back = event_index(events, "pause_menu offers", statistics);
  ASSERT_GT(back, statistics) << run.error_output;

  const int page = event_index(events, "substitutions page open side 0 injured 47 list", back);
  ASSERT_GT(page, back) << run.error_output;
  // Each item of the list is traced with its slot, class and box.
  EXPECT_GT(event_index(events, "squad item 0 forward box", back), back) << run.error_output;
  EXPECT_GT(event_index(events, "squad item 8 scrum_half box", back), back) << run.error_output;
  EXPECT_GT(event_index(events, "squad item 15 scrum_half box", back), back) << run.error_output;

  // Refused: a scrum half for a forward while the bench's forwards are unused; nothing queued.
  const int refused = event_index(events, "squad drop 15 onto 0: message 4", page);
  ASSERT_GT(refused, page) << run.error_output;
  const int queued = event_index(events, "squad drop 15 onto 8: accepted", refused);
  ASSERT_GT(queued, refused) << run.error_output;
  const int request = event_index(events, "request_substitution 15 8 side 0", refused);
  EXPECT_GT(request, refused) << run.error_output;
  EXPECT_LT(request, queued);
  EXPECT_EQ(event_index(events, "request_substitution", page), request) << "the refused drop asked nothing";
  const int pending = event_index(events, "substitutions page open side 0 injured 47 message", queued);
  EXPECT_GT(pending, queued) << run.error_output;
  EXPECT_TRUE(fs::exists(captures / "substitutions_page+400.png"));

  const int done = event_index(events, "substitutions page done", pending);
  ASSERT_GT(done, pending) << run.error_output;
  const int exit = event_index(events, "pause_menu choice 10", done);
  EXPECT_GT(exit, done) << run.error_output;
  EXPECT_GT(event_index(events, "end_match", exit), exit) << run.error_output;
  // The pause held the match in its opening phase: nothing unbuilt was met on the way.
  EXPECT_EQ(run.error_output.find("is not built"), std::string::npos) << run.error_output;
}
