/*
 * Builds one flat list of kit texture folders on first use and serves it by index. The list never
 * changes afterwards, so the returned pointers stay valid while the program runs.
 */
#include "presentation/model_paths.h"

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& kit_folders() {
  static const std::vector<std::string> folders = [] {
    std::vector<std::string> list;
    for (int32_t team = 0; team < TEAM_FOLDER_COUNT; ++team) {
      // Officials have no home, away or competition kits; their folders are added after the teams.
      if (team == OFFICIALS_TEAM_FOLDER) continue;
      for (const char* competition : {"", COMPETITION_KIT_SUBFOLDER}) {
        for (const char* side : {HOME_KIT_SUBFOLDER, AWAY_KIT_SUBFOLDER}) {
          // Four entries per team, so Wales (18) with "other/away/" is index 18 x 4 + 3 = 75.
          // Officials follow at 80 to 82 and training at 83 and 84.
          list.push_back(std::string(TEAM_TEXTURE_FOLDERS[team]) + competition + side);
        }
      }
    }
    for (const char* officials : OFFICIALS_KIT_SUBFOLDERS) {
      list.push_back(std::string(TEAM_TEXTURE_FOLDERS[OFFICIALS_TEAM_FOLDER]) + officials);
    }
    for (const char* side : {HOME_KIT_SUBFOLDER, AWAY_KIT_SUBFOLDER}) list.push_back(std::string(TRAINING_TEXTURE_FOLDER) + side);
    return list;
  }();
  return folders;
}

}  // namespace

int32_t kit_texture_folder_count() { return static_cast<int32_t>(kit_folders().size()); }

const char* kit_texture_folder(int32_t index) {
  if (index < 0 || index >= kit_texture_folder_count()) return nullptr;
  return kit_folders()[static_cast<size_t>(index)].c_str();
}
