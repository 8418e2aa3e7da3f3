#include "game_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/program_run.h"

extern char** environ;

namespace fs = std::filesystem;

GAME_RUN run_game(const std::vector<std::string>& arguments, const std::string& platform) {
  return run_game_in_changed_tree(arguments, [](const fs::path&) {}, platform);
}

GAME_RUN run_game_in_changed_tree(const std::vector<std::string>& arguments,
                                  const std::function<void(const fs::path& tree)>& change, const std::string& platform) {
  GAME_RUN run;
  const TEMP_FOLDER folder("tryzone_e2e");
  if (folder.path().empty()) return run;
  const fs::path& tree = folder.path();
  copy_data_tree(tree);
  change(tree);
  fs::path stderr_path = tree / "stderr.txt";

  std::string program = std::string(TRYZONE_BIN_DIR) + "/tryzone";
  std::vector<char*> argv{program.data()};
  std::vector<std::string> owned = arguments;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment{"TRYZONE_PLATFORM=" + platform};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "TRYZONE_PLATFORM=", 17) != 0) environment.emplace_back(*entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, tree.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);

  std::ifstream in(stderr_path);
  std::stringstream text;
  text << in.rdbuf();
  run.error_output = text.str();
  return run;
}
