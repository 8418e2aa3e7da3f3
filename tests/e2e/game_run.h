// Runs the built game headless in a private copy of the sample data tree and collects what it
// writes to stderr.
#pragma once
#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <string>
#include <utility>
#include <vector>

struct GAME_RUN {
  int exit_code = -1;
  std::string error_output;
};

// Script lines that take a run out through the main menu (Escape, then Yes on "Exit Friendly
// Match?") and past the closing picture; they count from the screens' marks, so they suit any
// script that leaves the menu alone before them.
extern const char* const LEAVE_BY_THE_MENU;
// Escape during the intro movie.
extern const char* const SKIP_THE_INTRO;
// The whole way through (at frames of up to 100 ms): Escape in the intro movie; the keyboard's row
// slid home with Left held 200 ms and next with Return; Return on "Perform The Coin Toss" and
// then every 500 ms until the toss has closed; Escape in the match, then Exit Game and Yes on the
// pause menu; Escape at the closing picture.
extern const char* const THROUGH_THE_TOSS_TO_THE_MATCH;

struct GAME_RUN_SETUP {
  std::vector<std::string> arguments;
  // TRYZONE_INPUT_SCRIPT's lines; empty: LEAVE_BY_THE_MENU (unless the caller's environment names
  // a script of its own).
  std::string script;
  // Further variables for the run, over the caller's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // The tree to copy; empty: the built sample tree.
  std::filesystem::path tree;
  // Changes the copy before the game starts in it; looks at it once the game has ended.
  std::function<void(const std::filesystem::path& tree)> change;
  std::function<void(const std::filesystem::path& tree)> inspect;
  std::string platform = "headless";
};

// The copy is removed afterwards. Unless given, TRYZONE_FRAME_MS is 250 (a run needs few frames)
// and TRYZONE_MAX_FRAMES 20000 (a run that loses its way ends with exit 4).
GAME_RUN run_game(const GAME_RUN_SETUP& setup);
GAME_RUN run_game(const std::vector<std::string>& arguments, const std::string& platform = "headless");
// Starts the game in a tree the caller owns (no copy, no change step) with stderr to
// <tree>/stderr.txt, and returns its process id (-1 when it did not start) for the caller to wait on.
pid_t start_game(const GAME_RUN_SETUP& setup, const std::filesystem::path& tree);
// The same, with a step that changes the copy of the tree before the game starts in it.
GAME_RUN run_game_in_changed_tree(const std::vector<std::string>& arguments,
                                  const std::function<void(const std::filesystem::path& tree)>& change,
                                  const std::string& platform = "headless");
// The "front_end: t=<ms> ..." lines of a run, without their prefix and time.
std::vector<std::string> front_end_events(const std::string& error_output);
// The first event at or after `from` that starts with the text; -1 for none.
int event_index(const std::vector<std::string>& events, const std::string& text, int from = 0);
// Script lines: a key pressed for 60 ms at a time after a mark, and the same every 200 ms.
std::string key_press(const std::string& mark, const std::string& key, int at_ms);
std::string key_presses(const std::string& mark, const std::string& key, int from_ms, int count);
// A key held for hold_ms from at_ms after a mark; a left click at (x, y) of the 640x480 screen at_ms
// after a mark (the pointer there, the button down 400 ms later, up 400 ms after that, then the
// pointer parked in the bottom-right corner).
std::string key_held(const std::string& mark, int at_ms, const std::string& key, int hold_ms = 300);
std::string mouse_click(const std::string& mark, int at_ms, int x, int y);
// Compares a capture with tests/golden/<name>; TRYZONE_WRITE_GOLDENS=1 writes a missing or
// differing one instead.
void expect_golden(const std::filesystem::path& capture, const std::string& name);
