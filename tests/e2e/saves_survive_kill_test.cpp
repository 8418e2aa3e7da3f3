// The game killed at points all through its start-up saves (the home and away team files copied
// from the defaults, the configuration file written over a damaged one): each is afterwards either
// the old file or the new one, byte for byte, and the game and the tools load what is left. (The
// device record written at the same time needs no such care: the tree ships it empty, and a short
// one is read as no record.)
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using BYTES = std::vector<char>;

BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const BYTES& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct SAVED_FILE {
  const char* folder;  // below the tree, "" for its root
  const char* name;
  BYTES old_bytes;
  BYTES new_bytes;
};

// A team file unlike the default only in its ranking (the fifth word), so both verify.
BYTES with_other_ranking(BYTES bytes) {
  if (bytes.size() > 16) bytes[16] = static_cast<char>(bytes[16] == 1 ? 2 : bytes[16] - 1);
  return bytes;
}

bool is_ours(const std::vector<SAVED_FILE>& files, const char* name) {
  for (const SAVED_FILE& file : files) {
    if (std::strncmp(name, file.name, std::strlen(file.name)) == 0) return true;
  }
  return false;
}

// Runs the game from the old files and kills it straight after the `kill_at`th change to one of
// them the folders report (0: never), spinning `delay` first. Returns the count of changes seen.
int run_and_kill(const fs::path& tree, const std::vector<SAVED_FILE>& files, int kill_at, std::chrono::microseconds delay) {
  for (const SAVED_FILE& file : files) write_bytes(tree / file.folder / file.name, file.old_bytes);
  const int watch = inotify_init1(IN_NONBLOCK);
  if (watch < 0) return -1;
  for (const char* folder : {"data/config", "data/user_teams"}) {
    inotify_add_watch(watch, (tree / folder).c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO);
  }
  GAME_RUN_SETUP setup;
  const pid_t pid = start_game(setup, tree);
  int seen = 0;
  bool killed = false;
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0 || killed) continue;
    alignas(inotify_event) char buffer[8192];
    const ssize_t length = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < length && !killed;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len == 0 || !is_ours(files, event->name)) continue;
      if (++seen == kill_at) {
        for (const auto until = std::chrono::steady_clock::now() + delay; std::chrono::steady_clock::now() < until;) {
        }
        kill(pid, SIGKILL);
        killed = true;
      }
    }
  }
  close(watch);
  return seen;
}

TEST(SavesSurviveKill, EveryFileTheGameWritesIsTheOldOrTheNewOneWhereverTheGameIsKilled) {
  TEMP_FOLDER work("saves_survive_kill");
  ASSERT_FALSE(work.path().empty());
  const fs::path tree = work.path();
  copy_data_tree(tree);
  std::vector<SAVED_FILE> files = {
      {"data/user_teams", "england.dat", {}, {}},
      {"data/user_teams", "australia.dat", {}, {}},
      {"data/config", "tzx7.cfg", {}, {}},
  };
  files[0].old_bytes = with_other_ranking(read_bytes(tree / "data/teams/england.dat"));
  files[1].old_bytes = with_other_ranking(read_bytes(tree / "data/teams/australia.dat"));
  files[2].old_bytes = BYTES{'d', 'a', 'm', 'a', 'g', 'e', 'd'};

  // A whole run gives the new files and the number of changes to kill between.
  const int changes = run_and_kill(tree, files, 0, {});
  for (SAVED_FILE& file : files) {
    file.new_bytes = read_bytes(tree / file.folder / file.name);
    ASSERT_FALSE(file.new_bytes.empty()) << file.name;
  }
  ASSERT_NE(files[0].new_bytes, files[0].old_bytes);
  ASSERT_NE(files[2].new_bytes, files[2].old_bytes);
  ASSERT_GE(changes, 8);

  int cut_between = 0;  // runs left with some files new and some old, or a temporary file behind
  const int delays_us[] = {0, 40, 150};
  for (int run = 0; run < 36; ++run) {
    const int kill_at = 1 + run % changes;
    run_and_kill(tree, files, kill_at, std::chrono::microseconds(delays_us[run / changes % 3]));
    int olds = 0;
    int news = 0;
    for (const SAVED_FILE& file : files) {
      const BYTES left = read_bytes(tree / file.folder / file.name);
      const bool is_old = left == file.old_bytes;
      const bool is_new = left == file.new_bytes;
      EXPECT_TRUE(is_old || is_new) << file.name << " is cut (" << left.size() << " bytes) after a kill at change "
                                    << kill_at;
      olds += is_old && !is_new ? 1 : 0;
      news += is_new && !is_old ? 1 : 0;
    }
    bool temporary_left = false;
    for (const char* folder : {"data/config", "data/user_teams"}) {
      for (const auto& entry : fs::directory_iterator(tree / folder)) {
        temporary_left = temporary_left || entry.path().extension() == ".tmp";
      }
    }
    if ((olds > 0 && news > 0) || temporary_left) ++cut_between;
  }
  // The kills landed inside the saves, not only before or after them.
  EXPECT_GT(cut_between, 0);

  // What the last kill left loads: the tools read the team files, the game starts on them and
  // leaves by its menu, and the configuration file it then holds reads back.
  const std::string bin = TRYZONE_BIN_DIR;
  const PROGRAM_RUN verify = run_program(bin + "/teamfile verify " + (tree / "data/user_teams/england.dat").string() + " " +
                                         (tree / "data/user_teams/australia.dat").string() + " 2>&1");
  EXPECT_EQ(verify.exit_code, 0) << verify.output;
  const pid_t pid = start_game(GAME_RUN_SETUP{}, tree);
  int status = 0;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const BYTES said = read_bytes(tree / "stderr.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::string(said.begin(), said.end());
  const PROGRAM_RUN dump = run_program(bin + "/settings_tool config-dump " + (tree / "data/config/tzx7.cfg").string() + " 2>&1");
  EXPECT_EQ(dump.exit_code, 0) << dump.output;
}

}  // namespace
