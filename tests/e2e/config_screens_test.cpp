// The configuration pages in the game, end to end: reached from the main menu's tab bar, a key
// remapped and saved, then found again by a new run in the same tree; a half length changed and
// committed reaching the match's launch; a detail level chosen and backed out of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "menu_script.h"

namespace {

namespace fs = std::filesystem;

using SCRIPT = MENU_SCRIPT;

bool has_event(const std::vector<std::string>& events, const std::string& text) {
  return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(text, 0) == 0; });
}

std::string run_tool(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r"); pipe != nullptr) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  return output;
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A run of the script at 100 ms frames, with its front-end events.
GAME_RUN_SETUP setup_of(const SCRIPT& script) {
  GAME_RUN_SETUP setup;
  setup.script = script.lines;
  setup.environment = {{"TRYZONE_FRAME_MS", "100"}};
  return setup;
}

// Field of Button 1 on the keyboard's list (rows moved up 25 for eight buttons or more).
constexpr int BUTTON_1_X = 220, BUTTON_1_Y = 222;

}  // namespace

TEST(ConfigScreens, AKeyRemappedThroughTheTabBarIsSavedAndFoundAgainByTheNextRun) {
  SCRIPT script;
  script.click("controller_selection_screen", 800, 416, 451)
      .click("controller_config_screen", 800, 320, 150)
      .click("key_config_screen", 800, BUTTON_1_X, BUTTON_1_Y)
      .key("key_config_screen", 1800, "q")
      .click("key_config_screen", 2600, 576, 451)
      .click("key_config_screen", 6000, 576, 451)
      .leave("key_config_screen", 10000);
  std::vector<uint8_t> saved;
  std::string dump;
  GAME_RUN_SETUP setup = setup_of(script);
  setup.inspect = [&](const fs::path& tree) {
    const fs::path config = tree / "data" / "config" / "tzx7.cfg";
    saved = read_bytes(config);
    dump = run_tool(std::string(TRYZONE_BIN_DIR) + "/settings_tool config-dump '" + config.string() + "'");
    EXPECT_FALSE(fs::exists(tree / "data" / "config" / "tzx7.cfg.tmp"));
  };
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_TRUE(has_event(events, "key_config device 14 row 4 = 16")) << run.error_output;
  EXPECT_TRUE(has_event(events, "controller_config_screen commit")) << run.error_output;
  EXPECT_TRUE(has_event(events, "configuration saved")) << run.error_output;
  EXPECT_NE(dump.find("assignments 14: 200 208 203 205 16 45 46 47 30 31 32 33"), std::string::npos) << dump;

  // A new run in a tree holding that file shows the key where it was put.
  ASSERT_EQ(saved.size(), 5636u);
  SCRIPT again;
  again.click("controller_selection_screen", 800, 416, 451)
      .click("controller_config_screen", 800, 320, 150)
      .key("key_config_screen", 1000, "escape")
      .click("key_config_screen", 4000, 512, 451)
      .leave("key_config_screen", 8000);
  GAME_RUN_SETUP second = setup_of(again);
  second.change = [&](const fs::path& tree) {
    std::ofstream(tree / "data" / "config" / "tzx7.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  };
  const GAME_RUN rerun = run_game(second);
  ASSERT_EQ(rerun.exit_code, 0) << rerun.error_output;
  EXPECT_TRUE(has_event(front_end_events(rerun.error_output), "key_config open device 14 type 0: 200 208 203 205 16 45"))
      << rerun.error_output;
}

TEST(ConfigScreens, AHalfLengthCommittedOnTheGameSettingsPageReachesTheMatch) {
  SCRIPT script;
  script.click("controller_selection_screen", 800, 352, 451)
      .click("game_settings_screen", 800, 271, 157)
      .click("game_settings_screen", 1600, 576, 451);
  // Then the shell's own walk into the match, counted from the game settings page.
  std::istringstream walk(THROUGH_THE_TOSS_TO_THE_MATCH);
  for (std::string line; std::getline(walk, line);) {
    const std::string menu = "controller_selection_screen+";
    if (line.rfind(menu, 0) == 0) {
      const int ms = std::stoi(line.substr(menu.size()));
      line = "game_settings_screen+" + std::to_string(ms + 5000) + line.substr(line.find(' '));
    } else if (line[0] == '@') {
      continue;
    }
    script.lines += line + "\n";
  }
  const GAME_RUN run = run_game(setup_of(script));
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_TRUE(has_event(events, "game_settings_screen commit")) << run.error_output;
  EXPECT_TRUE(has_event(events, "launch half 360 s")) << run.error_output;
}

TEST(ConfigScreens, ADetailLevelBackedOutOfLeavesTheLiveLevel) {
  SCRIPT script;
  script.click("controller_selection_screen", 800, 288, 451)
      .click("video_config_screen", 800, 230 + 65 * 3 + 8, 258)
      .click("video_config_screen", 1600, 512, 451)
      .click("video_config_screen", 5000, 288, 451)
      .click("video_config_screen", 7000, 512, 451)
      .leave("video_config_screen", 10000);
  const GAME_RUN run = run_game(setup_of(script));
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  const auto first = std::find(events.begin(), events.end(), "video_config open detail 1");
  ASSERT_NE(first, events.end()) << run.error_output;
  EXPECT_TRUE(has_event(events, "video_config detail 3")) << run.error_output;
  EXPECT_TRUE(has_event(events, "video_config_screen discard")) << run.error_output;
  EXPECT_EQ(std::count(events.begin(), events.end(), "video_config open detail 1"), 2) << run.error_output;
}

TEST(ConfigScreens, InTheMatchTheControllerPageOpensItsKeyPageAndSavesOnDone) {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  SCRIPT script;
  script.lines = all.substr(0, all.find("play_one_match+"));
  script.at("match_screen", 100, "mouse cursor 630 475").key("match_screen", 1500, "escape");
  // Three up from the top wraps to Controllers.
  script.key("pause_menu", 400, "up").key("pause_menu", 600, "up").key("pause_menu", 800, "up").key("pause_menu", 1100, "return");
  // The keyboard row's Change, Escape back from the key page, then Done.
  script.click("controller_page", 600, 390, 150).key("key_page", 800, "escape").click("key_page", 2000, 555, 418);
  // Exit Game (two up), Yes.
  script.key("key_page", 4000, "up").key("key_page", 4200, "up").key("key_page", 4500, "return");
  script.key("key_page", 5000, "right").key("key_page", 5300, "return");
  script.lines += "closing+10500 keyboard down escape\n";
  GAME_RUN_SETUP setup = setup_of(script);
  setup.environment = {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "30000"}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_TRUE(has_event(events, "key page open")) << run.error_output;
  EXPECT_EQ(std::count(events.begin(), events.end(), "controller page open"), 2) << run.error_output;
  EXPECT_TRUE(has_event(events, "controller page commit: configuration saved")) << run.error_output;
}

// A field chosen in the match takes the next key: the page's many rows of in-game text fit their font.
TEST(ConfigScreens, InTheMatchAKeyChosenOnTheKeyPageIsTakenAndSaved) {
  const std::string all = THROUGH_THE_TOSS_TO_THE_MATCH;
  SCRIPT script;
  script.lines = all.substr(0, all.find("play_one_match+"));
  script.at("match_screen", 100, "mouse cursor 630 475").key("match_screen", 1500, "escape");
  // Three up from the top wraps to Controllers.
  script.key("pause_menu", 400, "up").key("pause_menu", 600, "up").key("pause_menu", 800, "up").key("pause_menu", 1100, "return");
  // The keyboard row's Change, then Button 2's field, Q and Done; Done again on the controller page.
  script.click("controller_page", 600, 390, 150)
      .click("key_page", 600, BUTTON_1_X, BUTTON_1_Y + 19)
      .key("key_page", 1400, "q")
      .click("key_page", 2200, 555, 418)
      .click("key_page", 4000, 555, 418);
  // Exit Game (two up), Yes.
  script.key("key_page", 6000, "up").key("key_page", 6200, "up").key("key_page", 6500, "return");
  script.key("key_page", 7000, "right").key("key_page", 7300, "return");
  script.lines += "closing+10500 keyboard down escape\n";
  std::string dump;
  GAME_RUN_SETUP setup = setup_of(script);
  setup.environment = {{"TRYZONE_FRAME_MS", "16"}, {"TRYZONE_MAX_FRAMES", "30000"}};
  setup.inspect = [&](const fs::path& tree) {
    dump = run_tool(std::string(TRYZONE_BIN_DIR) + "/settings_tool config-dump '" +
                    (tree / "data" / "config" / "tzx7.cfg").string() + "'");
  };
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> events = front_end_events(run.error_output);
  EXPECT_TRUE(has_event(events, "key page open")) << run.error_output;
  EXPECT_TRUE(has_event(events, "key_config device 14 row 5 = 16")) << run.error_output;
  EXPECT_TRUE(has_event(events, "controller page commit: configuration saved")) << run.error_output;
  EXPECT_NE(dump.find("assignments 14: 200 208 203 205 44 16 46 47 30 31 32 33"), std::string::npos) << dump;
}
