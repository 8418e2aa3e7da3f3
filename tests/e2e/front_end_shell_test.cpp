// The front end in the real game, headless in a copy of the sample tree, driven by scripts that
// count from the screens' marks: the splashes, the main menu, the coin toss over the menu or after
// it, the match until Escape, the closing picture; the ways out by the exit questions; the menu
// library's drawing through the engine; golden frames on a tree written with the fixture glyphs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "engine/tga_file.h"
#include "platform/png_file.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// Where the first event starting with the text stands among the events, or -1.
int position_of(const std::vector<std::string>& events, const std::string& start) {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].rfind(start, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The number after the text in the first event starting with it, or -1.
long number_after(const std::vector<std::string>& events, const std::string& start) {
  const int at = position_of(events, start);
  return at < 0 ? -1 : std::atol(events[static_cast<size_t>(at)].c_str() + start.size());
}

struct COIN_LINE {
  int call = -1, outcome = -1, kick_off_team = -1, side0 = -1;
};

COIN_LINE coin_line(const std::vector<std::string>& events) {
  COIN_LINE c;
  const int at = position_of(events, "coin call ");
  if (at >= 0) {
    std::sscanf(events[static_cast<size_t>(at)].c_str(), "coin call %d outcome %d kick_off_team %d side0 %d", &c.call,
                &c.outcome, &c.kick_off_team, &c.side0);
  }
  return c;
}

// A fixture-glyph tree, written once per test program.
const fs::path& fixture_glyph_tree() {
  static const fs::path tree = [] {
    const fs::path path = fs::absolute("fixture_glyph_tree");
    fs::remove_all(path);
    const PROGRAM_RUN made =
        run_program("\"" + std::string(TRYZONE_BIN_DIR) + "/sample_data\" --out \"" + path.string() + "\" --fixture-glyphs 2>&1");
    EXPECT_EQ(made.exit_code, 0) << made.output;
    return path;
  }();
  return tree;
}

// A run through the toss with its captures kept in a folder of its own.
struct CAPTURED_RUN {
  GAME_RUN run;
  fs::path captures;
  uintmax_t config_bytes = 0;
};

CAPTURED_RUN run_through_the_toss(const std::vector<std::string>& arguments, const fs::path& tree,
                                  const std::string& capture_at, const std::string& name) {
  CAPTURED_RUN r;
  r.captures = fs::absolute("captures_" + name);
  fs::remove_all(r.captures);
  fs::create_directories(r.captures);
  GAME_RUN_SETUP setup;
  setup.arguments = arguments;
  setup.script = THROUGH_THE_TOSS_TO_THE_MATCH;
  setup.tree = tree;
  setup.environment = {{"TRYZONE_FRAME_MS", "100"}};
  if (!capture_at.empty()) {
    setup.environment.push_back({"TRYZONE_CAPTURE_DIR", r.captures.string()});
    setup.environment.push_back({"TRYZONE_CAPTURE_AT", capture_at});
  }
  setup.inspect = [&r](const fs::path& copy) {
    const fs::path config = copy / "data" / "config" / "tzx7.cfg";
    if (fs::exists(config)) r.config_bytes = fs::file_size(config);
  };
  r.run = run_game(setup);
  return r;
}

// What every way through the toss shows in its trace.
void expect_the_way_through(const CAPTURED_RUN& r) {
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error_output;
  const std::vector<std::string> events = front_end_events(r.run.error_output);
  EXPECT_GE(number_after(events, "splash 1 "), 3000);
  EXPECT_GE(number_after(events, "splash 2 "), 5500);
  EXPECT_GE(position_of(events, "row 14 side -1"), 0) << r.run.error_output;
  const COIN_LINE coin = coin_line(events);
  EXPECT_TRUE(coin.kick_off_team == 0 || coin.kick_off_team == 1) << r.run.error_output;
  EXPECT_TRUE(coin.side0 == 0 || coin.side0 == 1) << r.run.error_output;
  EXPECT_EQ(coin.call, 0) << "the person called heads";
  const int match = position_of(events, "play_one_match");
  EXPECT_GT(match, position_of(events, "coin call "));
  EXPECT_GT(position_of(events, "closing "), match);
  EXPECT_GE(number_after(events, "closing "), 10000);
  EXPECT_EQ(r.config_bytes, 5636u);
}

}  // namespace

TEST(FrontEndShell, TheWayThroughRunsTheTossOverTheMenuAndItsFramesMatchTheirGoldens) {
  const CAPTURED_RUN r = run_through_the_toss({"-game_num=5"}, fixture_glyph_tree(),
                                              "controller_selection_screen+800,coin_toss_screen+300,play_one_match+300",
                                              "hardware");
  expect_the_way_through(r);
  const std::vector<std::string> events = front_end_events(r.run.error_output);
  // With the hardware renderer the toss runs while the menu is still open.
  EXPECT_LT(position_of(events, "open coin_toss_screen"), position_of(events, "close controller_selection_screen"));
  expect_golden(r.captures / "controller_selection_screen+800.png", "front_end_menu_after_left_hw.png");
  expect_golden(r.captures / "coin_toss_screen+300.png", "front_end_toss_over_menu_hw.png");

  // The match the launcher starts is drawn in its stadium: the camera looks down on the pitch, so
  // grass fills most of the picture's lower half.
  platform::RGB_PICTURE match_frame;
  ASSERT_TRUE(platform::png_read_rgb((r.captures / "play_one_match+300.png").c_str(), match_frame));
  int grass = 0, pixels = 0;
  for (int y = match_frame.height / 2; y < match_frame.height; ++y) {
    for (int x = 0; x < match_frame.width; ++x) {
      const uint8_t* p = &match_frame.rgb[(static_cast<size_t>(y) * static_cast<size_t>(match_frame.width) + x) * 3];
      grass += p[1] > p[0] + 20 && p[1] > p[2] + 20 ? 1 : 0;
      ++pixels;
    }
  }
  EXPECT_GT(grass, pixels * 3 / 4) << "the match frame shows no pitch";
}

TEST(FrontEndShell, TheSoftwareRendererRunsTheTossAfterTheMenuAndTwoRunsTraceAlike) {
  const CAPTURED_RUN first = run_through_the_toss({"-game_num=5", "-sw"}, fixture_glyph_tree(),
                                                  "controller_selection_screen+800,coin_toss_screen+300", "software");
  expect_the_way_through(first);
  const std::vector<std::string> events = front_end_events(first.run.error_output);
  EXPECT_GT(position_of(events, "open coin_toss_screen"), position_of(events, "close controller_selection_screen"));
  expect_golden(first.captures / "controller_selection_screen+800.png", "front_end_menu_after_left_sw.png");
  expect_golden(first.captures / "coin_toss_screen+300.png", "front_end_toss_full_screen_sw.png");
  const CAPTURED_RUN second = run_through_the_toss({"-game_num=5", "-sw"}, fixture_glyph_tree(), "", "software_again");
  EXPECT_EQ(front_end_events(second.run.error_output), events);
}

TEST(FrontEndShell, EscapeAtTheMenuAndYesLeaveWithoutATossAndTheMenuIsDrawnOverItsBackdrop) {
  const fs::path captures = fs::absolute("captures_escape");
  fs::remove_all(captures);
  fs::create_directories(captures);
  GAME_RUN_SETUP setup;
  // The software renderer keeps the backdrop's picture as the frame's background, so it can be
  // compared with the file.
  setup.arguments = {"-game_num=5", "-sw"};
  setup.script = std::string(SKIP_THE_INTRO) +
                 "controller_selection_screen+4000 keyboard down escape\n"
                 "controller_selection_screen+4200 keyboard up escape\n"
                 "report_screen+300 mouse cursor 350 252\n"
                 "report_screen+500 mouse button 0 down\n"
                 "report_screen+800 mouse button 0 up\n"
                 "closing+10500 keyboard down escape\n";
  setup.environment = {{"TRYZONE_FRAME_MS", "100"},
                       {"TRYZONE_CAPTURE_DIR", captures.string()},
                       {"TRYZONE_CAPTURE_AT", "controller_selection_screen+3000"}};
  TGA_PICTURE backdrop;
  setup.change = [&backdrop](const fs::path& tree) {
    ASSERT_TRUE(tga_read_file((tree / "front_end" / "gfx" / "backdrops" / "Controller_Selection.tga").c_str(), backdrop));
  };
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_GE(position_of(events, "open report_screen"), 0);
  EXPECT_EQ(position_of(events, "open coin_toss_screen"), -1);
  EXPECT_EQ(position_of(events, "play_one_match"), -1);
  EXPECT_GE(position_of(events, "close controller_selection_screen result 4"), 0) << run.error_output;
  EXPECT_GE(number_after(events, "closing "), 10000);

  // Where no icon lies the frame is the backdrop, to the back buffer's 16 bits; inside the next
  // button it is not: the menu's icons reach the engine.
  platform::RGB_PICTURE frame;
  ASSERT_TRUE(platform::png_read_rgb((captures / "controller_selection_screen+3000.png").c_str(), frame));
  ASSERT_EQ(frame.width, backdrop.width);
  ASSERT_EQ(frame.height, backdrop.height);
  const auto distance = [&](int x, int y) {
    const uint8_t* shown = &frame.rgb[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3];
    const uint8_t* drawn = &backdrop.pixels[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
    return std::max({std::abs(shown[0] - drawn[2]), std::abs(shown[1] - drawn[1]), std::abs(shown[2] - drawn[0])});
  };
  int worst_clear = 0;
  for (int y = 300; y < 420; ++y) {
    for (int x = 0; x < 640; ++x) {
      worst_clear = std::max(worst_clear, distance(x, y));
    }
  }
  EXPECT_LE(worst_clear, 8);
  int changed = 0;
  for (int y = 441; y < 461; ++y) {
    for (int x = 556; x < 596; ++x) changed += distance(x, y) > 8 ? 1 : 0;
  }
  EXPECT_GT(changed, 100) << "the next button is not drawn";
}

TEST(FrontEndShell, TheQuitButtonAndYesLeaveForTheClosingPicture) {
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5", "-sw"};
  setup.script = std::string(SKIP_THE_INTRO) +
                 "controller_selection_screen+500 mouse cursor 64 451\n"
                 "controller_selection_screen+800 mouse button 0 down\n"
                 "controller_selection_screen+1300 mouse button 0 up\n"
                 "report_screen+300 mouse cursor 350 252\n"
                 "report_screen+600 mouse button 0 down\n"
                 "report_screen+1100 mouse button 0 up\n"
                 "closing+10500 keyboard down escape\n";
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_GE(position_of(events, "close report_screen result 3"), 0) << run.error_output;
  EXPECT_GE(position_of(events, "close controller_selection_screen result 3"), 0);
  EXPECT_EQ(position_of(events, "open coin_toss_screen"), -1);
  EXPECT_EQ(position_of(events, "play_one_match"), -1);
  EXPECT_GE(number_after(events, "closing "), 10000);
}

TEST(FrontEndShell, BadScriptsCaptureMarksAndFrameStepsEndTheRunNamingThem) {
  struct CASE {
    const char* name;
    std::string script;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string named;
  };
  const CASE cases[] = {
      {"an unknown mark", "main_menu+500 keyboard down escape\n", {}, "main_menu+500"},
      {"a capture mark", LEAVE_BY_THE_MENU, {{"TRYZONE_CAPTURE_DIR", "."}, {"TRYZONE_CAPTURE_AT", "closing+10,menu+5"}},
       "TRYZONE_CAPTURE_AT: cannot read \"menu+5\""},
      {"a frame step", LEAVE_BY_THE_MENU, {{"TRYZONE_FRAME_MS", "0"}}, "TRYZONE_FRAME_MS \"0\""},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    GAME_RUN_SETUP setup;
    setup.arguments = {"-game_num=5", "-sw"};
    setup.script = c.script;
    setup.environment = c.environment;
    const GAME_RUN run = run_game(setup);
    EXPECT_EQ(run.exit_code, 1) << run.error_output;
    EXPECT_NE(run.error_output.find(c.named), std::string::npos) << run.error_output;
  }
}

TEST(FrontEndShell, AScriptThatLosesItsWayEndsAtTheFrameCap) {
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=5", "-sw"};
  setup.script = "# nothing leaves the menu\n";
  setup.environment = {{"TRYZONE_MAX_FRAMES", "300"}};
  const GAME_RUN run = run_game(setup);
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.error_output.find("headless: frame cap 300 reached"), std::string::npos) << run.error_output;
  EXPECT_GE(position_of(front_end_events(run.error_output), "open controller_selection_screen"), 0);
}

TEST(FrontEndShell, UnderADesktopTheGameOpensItsMenuAndEndsOnATerminationRequest) {
  if (run_program("command -v xvfb-run >/dev/null && echo yes").output != "yes\n") GTEST_SKIP() << "xvfb-run missing";
  const TEMP_FOLDER folder("tryzone_sdl_front_end");
  ASSERT_FALSE(folder.path().empty());
  copy_data_tree(folder.path());
  const std::string log = (folder.path() / "stderr.txt").string();
  // The desktop's libraries keep memory to the end; only the game is under test here. The menu is
  // looked for for up to 120 s (movies and splashes first, on a loaded machine), then the game
  // must still be running 3 s later and end with 0 on SIGTERM.
  const PROGRAM_RUN r = run_program(
      "cd \"" + folder.path().string() + "\" && xvfb-run -a sh -c 'ASAN_OPTIONS=detect_leaks=0 TRYZONE_PLATFORM=sdl \"" +
      std::string(TRYZONE_BIN_DIR) + "/tryzone\" -game_num=5 2>\"" + log +
      "\" & p=$!; i=0; while [ $i -lt 1200 ]; do if grep -q \"open controller_selection_screen\" \"" + log +
      "\"; then break; fi; sleep 0.1; i=$((i+1)); done; sleep 3; if kill -0 $p 2>/dev/null; then echo running; fi;"
      " kill -TERM $p; wait $p; echo exit $?' 2>/dev/null");
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("open controller_selection_screen"), std::string::npos) << text.str();
  EXPECT_NE(r.output.find("running"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("exit 0"), std::string::npos) << r.output;
}
