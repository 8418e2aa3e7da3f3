// The game run headless through its start-up and shut-down opens only files the tree's manifest
// lists, and every required one opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "sample_data/tree_fixture.h"

namespace fs = std::filesystem;

namespace {

// The program finds files without regard to case or separator, so neither tells two paths apart.
std::string path_key(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  while (path.rfind("./", 0) == 0) path.erase(0, 2);
  return path;
}

// What is wrong with a run's file log: files the manifest lacks, and required files that did not
// open. Each path is reported once.
std::vector<std::string> file_log_problems(const std::vector<LISTED_FILE>& manifest, const std::string& log) {
  std::map<std::string, std::string> kind_by_path;
  for (const LISTED_FILE& file : manifest) kind_by_path[path_key(file.path)] = file.kind;
  std::vector<std::string> problems;
  std::map<std::string, bool> reported;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string mode, result, path;
    fields >> mode >> result;
    std::getline(fields >> std::ws, path);
    if ((mode != "read" && mode != "write") || (result != "opened" && result != "failed") || path.empty()) {
      problems.push_back("unreadable log line: " + line);
      continue;
    }
    const auto listed = kind_by_path.find(path_key(path));
    std::string problem;
    if (listed == kind_by_path.end()) {
      problem = "not in the manifest: " + path;
    } else if (listed->second == "required" && mode == "read" && result == "failed") {
      problem = "required but did not open: " + path;
    }
    if (!problem.empty() && !reported[problem]) {
      reported[problem] = true;
      problems.push_back(problem);
    }
  }
  return problems;
}

}  // namespace

TEST(TreeComplete, CheckerReportsUnlistedFilesAndRequiredFilesThatDidNotOpen) {
  const std::vector<LISTED_FILE> manifest = {
      {"required", "front_end_pictures", "front_end\\gfx\\backdrops\\coin_toss.tga"},
      {"optional", "top_folder", "ZPL.ICO"},
      {"created", "front_end", "data\\config\\tzx7.cfg"},
  };
  const std::string log =
      "read opened front_end/GFX/backdrops/Coin_Toss.tga\n"  // found in any case
      "read failed zpl.ico\n"                                 // only probed for
      "read failed data\\config\\tzx7.cfg\n"                  // created when missing
      "write opened data\\config\\tzx7.cfg\n"
      "read opened front_end\\gfx\\backdrops\\stray.tga\n"
      "read failed front_end\\gfx\\backdrops\\coin_toss.tga\n"
      "read failed front_end\\gfx\\backdrops\\coin_toss.tga\n"
      "garbled\n";
  EXPECT_EQ(file_log_problems(manifest, log), (std::vector<std::string>{
                                                  "not in the manifest: front_end\\gfx\\backdrops\\stray.tga",
                                                  "required but did not open: front_end\\gfx\\backdrops\\coin_toss.tga",
                                                  "unreadable log line: garbled",
                                              }));
  EXPECT_TRUE(file_log_problems(manifest, "").empty());
}

TEST(TreeComplete, GameOpensOnlyListedFilesAndEveryRequiredOneOpens) {
  const std::vector<LISTED_FILE> manifest = read_manifest();
  ASSERT_FALSE(manifest.empty());
  const fs::path log_path = fs::absolute("tree_complete_file_log.txt");
  fs::remove(log_path);
  // The whole way through: the menu, the toss, the match and the closing picture.
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=1"};
  setup.script = THROUGH_THE_TOSS_TO_THE_MATCH;
  setup.environment = {{"TRYZONE_FILE_LOG", log_path.string()}, {"TRYZONE_FRAME_MS", "100"}};
  const GAME_RUN run = run_game(setup);
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_NE(run.error_output.find("play_one_match"), std::string::npos) << run.error_output;
  const std::string log = file_bytes(log_path);
  for (const std::string& problem : file_log_problems(manifest, log)) ADD_FAILURE() << problem;
}
