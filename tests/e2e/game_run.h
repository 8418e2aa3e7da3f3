// Runs the built game headless in a private copy of the sample data tree and collects what it
// writes to stderr.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct GAME_RUN {
  int exit_code = -1;
  std::string error_output;
};

// Copies the data tree into a fresh temporary folder, runs the game there with the arguments and
// removes the copy afterwards. TRYZONE_PLATFORM is set to the given value.
GAME_RUN run_game(const std::vector<std::string>& arguments, const std::string& platform = "headless");
// The same, with a step that changes the copy of the tree before the game starts in it.
GAME_RUN run_game_in_changed_tree(const std::vector<std::string>& arguments,
                                  const std::function<void(const std::filesystem::path& tree)>& change,
                                  const std::string& platform = "headless");
