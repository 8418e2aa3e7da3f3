/*
 * Launches the game as a child process in a working tree, collects its exit code and stderr, and
 * gives tests the helpers to script its input and examine its output. The run_game overloads and
 * run_game_in_changed_tree fill a GAME_RUN_SETUP and meet in one run_game, which prepares a
 * temporary tree, has start_game spawn the program there and waits for it. Input travels to the
 * child as a script file named in its environment, and results come back through stderr.txt in the
 * tree. front_end_events and event_index then turn that text into an ordered list that tests can
 * search.
 */
#include "game_run.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/png_file.h"
#include "support/program_run.h"

extern char** environ;

namespace fs = std::filesystem;

const char* const LEAVE_BY_THE_MENU =
    "controller_selection_screen+500 keyboard down escape\n"
    "controller_selection_screen+700 keyboard up escape\n"
    "report_screen+300 mouse cursor 350 252\n"
    "report_screen+600 mouse button 0 down\n"
    "report_screen+1100 mouse button 0 up\n"
    "closing+10500 keyboard down escape\n";

const char* const SKIP_THE_INTRO = "@30 keyboard down escape\n@32 keyboard up escape\n";

// The in-game page tests cut this text at the first "play_one_match+" and append their own lines,
// so the steps up to the match must stay ahead of that mark.
const char* const THROUGH_THE_TOSS_TO_THE_MATCH =
    "@30 keyboard down escape\n"
    "@32 keyboard up escape\n"
    "controller_selection_screen+500 keyboard down left\n"
    "controller_selection_screen+700 keyboard up left\n"
    "controller_selection_screen+1000 keyboard down return\n"
    "controller_selection_screen+1100 keyboard up return\n"
    "coin_toss_screen+500 keyboard down return\n"
    "coin_toss_screen+600 keyboard up return\n"
    "coin_toss_screen+5000 keyboard down return\n"
    "coin_toss_screen+5100 keyboard up return\n"
    "coin_toss_screen+5500 keyboard down return\n"
    "coin_toss_screen+5600 keyboard up return\n"
    "coin_toss_screen+6000 keyboard down return\n"
    "coin_toss_screen+6100 keyboard up return\n"
    "coin_toss_screen+6500 keyboard down return\n"
    "coin_toss_screen+6600 keyboard up return\n"
    "play_one_match+500 keyboard down escape\n"
    "play_one_match+600 keyboard up escape\n"
    "pause_menu+500 keyboard down up\n"
    "pause_menu+600 keyboard up up\n"
    "pause_menu+700 keyboard down up\n"
    "pause_menu+800 keyboard up up\n"
    "pause_menu+900 keyboard down return\n"
    "pause_menu+1000 keyboard up return\n"
    "pause_menu+1300 keyboard down right\n"
    "pause_menu+1400 keyboard up right\n"
    "pause_menu+1600 keyboard down return\n"
    "pause_menu+1700 keyboard up return\n"
    "closing+10500 keyboard down escape\n";

pid_t start_game(const GAME_RUN_SETUP& setup, const fs::path& tree) {
  const fs::path stderr_path = tree / "stderr.txt";

  // Keyed by name, so a later assignment replaces an inherited value instead of passing the child
  // two entries for one variable.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // Splits at the first equals sign only: "A=b=c" becomes name "A" and value "b=c".
    if (equals != nullptr) variables[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
  }
  variables["TRYZONE_PLATFORM"] = setup.platform;
  if (variables.count("TRYZONE_FRAME_MS") == 0) variables["TRYZONE_FRAME_MS"] = "250";
  if (variables.count("TRYZONE_MAX_FRAMES") == 0) variables["TRYZONE_MAX_FRAMES"] = "20000";
  // A script in the setup wins over one named by the caller's environment; the menu script is
  // written only when neither exists.
  if (!setup.script.empty() || variables.count("TRYZONE_INPUT_SCRIPT") == 0) {
    const fs::path script = tree / "input_script.txt";
    std::ofstream(script) << (setup.script.empty() ? LEAVE_BY_THE_MENU : setup.script);
    variables["TRYZONE_INPUT_SCRIPT"] = script.string();
  }
  // Applied last, so these entries override the inherited variables, the defaults and even the
  // platform and script set above.
  for (const auto& [name, value] : setup.environment) variables[name] = value;

  std::string program = std::string(TRYZONE_BIN_DIR) + "/tryzone";
  std::vector<char*> argv{program.data()};
  // argv needs writable char pointers, so the const arguments are copied; the copies must outlive
  // the spawn call.
  std::vector<std::string> owned = setup.arguments;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  // Fill this vector completely before taking pointers into it: growth can move the strings and
  // leave earlier pointers dangling.
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added. Opening stderr before the directory change lets a
  // relative tree path resolve against the caller's directory.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, tree.c_str());
  pid_t pid = 0;
  // posix_spawn returns an error number rather than setting errno, so any nonzero result means
  // there is no child to wait for.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

GAME_RUN run_game(const GAME_RUN_SETUP& setup) {
  GAME_RUN run;
  const TEMP_FOLDER folder("tryzone_e2e");
  if (folder.path().empty()) return run;
  const fs::path& tree = folder.path();
  if (setup.tree.empty()) {
    copy_data_tree(tree);
  } else {
    fs::copy(setup.tree, tree, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  if (setup.change) setup.change(tree);
  const fs::path stderr_path = tree / "stderr.txt";
  const pid_t pid = start_game(setup, tree);
  if (pid > 0) {
    int status = 0;
    // Only a normal exit sets the code; a child ended by a signal leaves exit_code at -1, as does
    // a failed start.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  }

  // Read after the wait, when the child has finished writing, and before the temporary folder goes
  // out of scope.
  std::ifstream in(stderr_path);
  std::stringstream text;
  text << in.rdbuf();
  run.error_output = text.str();
  // Called even if the game failed to start, so the callback can't assume the run's output files
  // exist.
  if (setup.inspect) setup.inspect(tree);
  return run;
}

GAME_RUN run_game(const std::vector<std::string>& arguments, const std::string& platform) {
  GAME_RUN_SETUP setup;
  setup.arguments = arguments;
  setup.platform = platform;
  return run_game(setup);
}

GAME_RUN run_game_in_changed_tree(const std::vector<std::string>& arguments,
                                  const std::function<void(const fs::path& tree)>& change, const std::string& platform) {
  GAME_RUN_SETUP setup;
  setup.arguments = arguments;
  setup.platform = platform;
  setup.change = change;
  return run_game(setup);
}

std::vector<std::string> front_end_events(const std::string& error_output) {
  std::vector<std::string> events;
  std::istringstream in(error_output);
  std::string line;
  const std::string prefix = "front_end: t=";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    // The search starts behind the prefix, which contains a space itself: "front_end: t=1200
    // closing" yields "closing". A line with nothing after the time is dropped.
    const size_t space = line.find(' ', prefix.size());
    if (space != std::string::npos) events.push_back(line.substr(space + 1));
  }
  return events;
}

int event_index(const std::vector<std::string>& events, const std::string& text, int from) {
  // A negative start counts as 0, so passing on the -1 of a failed search searches from the
  // beginning again.
  for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
    if (events[static_cast<size_t>(i)].rfind(text, 0) == 0) return i;
  }
  return -1;
}

std::string key_press(const std::string& mark, const std::string& key, int at_ms) {
  return mark + "+" + std::to_string(at_ms) + " keyboard down " + key + "\n" + mark + "+" + std::to_string(at_ms + 60) +
         " keyboard up " + key + "\n";
}

std::string key_presses(const std::string& mark, const std::string& key, int from_ms, int count) {
  std::string lines;
  // From 400 with count 3, the key goes down at 400, 600 and 800 and up at 460, 660 and 860.
  for (int i = 0; i < count; ++i) lines += key_press(mark, key, from_ms + 200 * i);
  return lines;
}

std::string key_held(const std::string& mark, int at_ms, const std::string& key, int hold_ms) {
  return mark + "+" + std::to_string(at_ms) + " keyboard down " + key + "\n" + mark + "+" +
         std::to_string(at_ms + hold_ms) + " keyboard up " + key + "\n";
}

// With at_ms 1000 the pointer moves at 1000, the button goes down at 1400 and up at 1800, and the
// pointer parks at 2200; later input should allow for those 1200 ms.
std::string mouse_click(const std::string& mark, int at_ms, int x, int y) {
  const std::string at = mark + "+";
  return at + std::to_string(at_ms) + " mouse cursor " + std::to_string(x) + " " + std::to_string(y) + "\n" + at +
         std::to_string(at_ms + 400) + " mouse button 0 down\n" + at + std::to_string(at_ms + 800) +
         " mouse button 0 up\n" + at + std::to_string(at_ms + 1200) + " mouse cursor 630 475\n";
}

// The ASSERT macros return from this function only, so a caller's test carries on after a failure
// here.
void expect_golden(const fs::path& capture, const std::string& name) {
  const std::string golden = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/" + name;
  platform::RGB_PICTURE actual, expected;
  ASSERT_TRUE(platform::png_read_rgb(capture.c_str(), actual)) << "no capture " << capture;
  const bool have = platform::png_read_rgb(golden.c_str(), expected);
  // Pixels must match exactly, without tolerance; a golden that can't be read counts as different.
  const bool same = have && actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb;
  if (!same && std::getenv("TRYZONE_WRITE_GOLDENS") != nullptr) {
    fs::copy_file(capture, golden, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(have) << "no golden picture " << golden;
  // Keeps the differing frame in the test's current directory, where it outlasts a temporary tree.
  if (!same) fs::copy_file(capture, fs::absolute(name + ".actual.png"), fs::copy_options::overwrite_existing);
  EXPECT_TRUE(same) << name << " differs; the frame is in " << fs::absolute(name + ".actual.png");
}
