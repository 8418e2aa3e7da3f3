// The folders of the data tree, spelled as the game names them. Each holds a ".keep" file so that
// copies made without the version-control tool keep the empty ones.
#include <fstream>

#include "sample_data/family_registry.h"

namespace {

const char* const tree_folders[] = {
    "data/cameras",
    "data/config",
    "data/in_game_info_text",
    "data/teams",
    "data/user_teams",
    "english_commentary/colour",
    "english_commentary/eng_cd",
    "english_commentary/play_by_play",
    "front_end/font",
    "front_end/gfx",
    "front_end/movies",
    "front_end/sfx",
    "game/data/pafs",
    "game/data/pgfs",
    "game/data/qrms",
    "game/data/stadia",
    "game/data/textures",
    "sfx_data",
};

void write_tree_folders(const std::filesystem::path& root) {
  for (const char* folder : tree_folders) {
    std::filesystem::create_directories(root / folder);
    std::ofstream(root / folder / ".keep", std::ios::binary | std::ios::trunc);
  }
}

std::vector<std::string> check_tree_folders(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const char* folder : tree_folders) {
    if (!std::filesystem::is_directory(root / folder)) problems.push_back(std::string("missing folder ") + folder);
  }
  return problems;
}

const SAMPLE_FAMILY tree_folders_family("tree_folders", write_tree_folders, check_tree_folders);

}  // namespace
