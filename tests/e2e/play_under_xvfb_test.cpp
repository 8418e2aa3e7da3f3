// The game as `cmake --workflow --preset play` starts it, under SDL on a virtual X display: the
// intro, then the main menu, where it waits; a keyboard player presses his way through the
// controller selection and the coin toss into a match. Screenshots of the menu and of the match
// are kept as play_menu.png and play_match.png. Skipped where Xvfb, xdotool or import is missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "game_run.h"
#include "platform/png_file.h"
#include "support/program_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool have_program(const std::string& name) { return run_program("command -v " + name + " >/dev/null 2>&1").exit_code == 0; }

// A display server of our own; the number is the one it reports once it is ready.
struct VIRTUAL_DISPLAY {
  pid_t pid = -1;
  std::string name;

  VIRTUAL_DISPLAY() {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "Xvfb";
    char displayfd[] = "-displayfd";
    char fd[] = "3";
    char screen[] = "-screen";
    char zero[] = "0";
    char size[] = "1024x768x24";
    char nolisten[] = "-nolisten";
    char tcp[] = "tcp";
    char* argv[] = {program, displayfd, fd, screen, zero, size, nolisten, tcp, nullptr};
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = pid > 0 ? read(ready[0], number, sizeof number - 1) : 0;
    close(ready[0]);
    if (got > 0) name = ":" + std::to_string(std::stoi(number));
  }
  ~VIRTUAL_DISPLAY() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits up to `seconds` for a front-end trace line holding the text; false when the game ends first.
bool wait_for_trace(const fs::path& errors, pid_t game, const std::string& text, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (read_text(errors).find(text) != std::string::npos) return true;
    if (waitpid(game, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

struct SHOT {
  platform::RGB_PICTURE picture;
  double lit = 0;    // share of pixels that are not black
  double green = 0;  // share of pixels where green leads clearly (the pitch)
};

SHOT screenshot(const std::string& display, const std::string& name) {
  SHOT shot;
  const PROGRAM_RUN run = run_program("DISPLAY=" + display + " import -window root " + name + " 2>&1");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(platform::png_read_rgb(name.c_str(), shot.picture)) << name;
  const size_t pixels = shot.picture.rgb.size() / 3;
  size_t lit = 0;
  size_t green = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const int r = shot.picture.rgb[3 * i], g = shot.picture.rgb[3 * i + 1], b = shot.picture.rgb[3 * i + 2];
    lit += r + g + b > 30 ? 1 : 0;
    green += g > r + 20 && g > b + 20 ? 1 : 0;
  }
  if (pixels > 0) {
    shot.lit = static_cast<double>(lit) / static_cast<double>(pixels);
    shot.green = static_cast<double>(green) / static_cast<double>(pixels);
  }
  return shot;
}

void press(const std::string& display, const std::string& key, int hold_ms = 80) {
  const std::string x = "DISPLAY=" + display + " xdotool ";
  run_program(x + "keydown " + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
  run_program(x + "keyup " + key);
}

TEST(PlayUnderXvfb, TheIntroThenTheMainMenuWaitsAndAKeyboardPlayerReachesAMatch) {
  for (const char* program : {"Xvfb", "xdotool", "import"}) {
    if (!have_program(program)) GTEST_SKIP() << program << " is not installed";
  }
  const VIRTUAL_DISPLAY display;
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  TEMP_FOLDER folder("play_under_xvfb");
  ASSERT_FALSE(folder.path().empty());
  const fs::path tree = folder.path();
  copy_data_tree(tree);
  GAME_RUN_SETUP setup;
  setup.platform = "sdl";
  setup.environment = {{"DISPLAY", display.name}, {"SDL_AUDIODRIVER", "dummy"}};
  const pid_t game = start_game(setup, tree);
  ASSERT_GT(game, 0);
  const fs::path errors = tree / "stderr.txt";

  EXPECT_TRUE(wait_for_trace(errors, game, "splash 1", 120)) << read_text(errors);
  ASSERT_TRUE(wait_for_trace(errors, game, "open controller_selection_screen", 120)) << read_text(errors);
  // Left alone, the menu stays.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(waitpid(game, nullptr, WNOHANG), 0) << "the game left its menu by itself";
  const SHOT menu = screenshot(display.name, "play_menu.png");
  EXPECT_GT(menu.lit, 0.2);

  // The keyboard's row slid to the home side, then Return through the menu and the coin toss.
  press(display.name, "Left", 300);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  press(display.name, "Return");
  ASSERT_TRUE(wait_for_trace(errors, game, "open coin_toss_screen", 30)) << read_text(errors);
  for (int i = 0; i < 30 && read_text(errors).find("play_one_match") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    press(display.name, "Return");
  }
  ASSERT_TRUE(wait_for_trace(errors, game, "front end closed", 60)) << read_text(errors);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  EXPECT_EQ(waitpid(game, nullptr, WNOHANG), 0) << read_text(errors);
  const SHOT match = screenshot(display.name, "play_match.png");
  // Most of a match's picture is the pitch; the menu's is not.
  EXPECT_GT(match.green, 0.2);
  EXPECT_GT(match.green, menu.green + 0.1);

  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
}

}  // namespace
