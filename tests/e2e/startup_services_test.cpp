// After the match resources load, the game's players read the real animation layer: the clip table
// answers through the match model's seam and the standard skeleton has its offsets from the body
// model. Checked on the real program, headless, in a copy of the sample tree.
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

constexpr const char* BODY_MODEL = "game/data/pgfs/standard/player_med.PGF";

// How often each path was opened for reading, as the program spelled it.
std::map<std::string, int> reads_opened(const std::string& log) {
  std::map<std::string, int> opened;
  std::istringstream in(log);
  std::string line;
  const std::string prefix = "read opened ";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) ++opened[line.substr(prefix.size())];
  }
  return opened;
}

// Where the line stands in the text, or npos.
size_t line_at(const std::string& text, const std::string& line) { return text.find(line + "\n"); }

}  // namespace

TEST(StartupServices, PlayersReadTheLoadedClipTableAndSkeletonOnceResourcesLoad) {
  const GAME_RUN run = run_game({"-game_num=1"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // Every filled slot of the table answers, and the sample body carries all bones but the ball's.
  const size_t report = line_at(run.error_output, "resources: animation slots 609, skeleton bones 18");
  ASSERT_NE(report, std::string::npos) << run.error_output;
  const size_t loading = line_at(run.error_output, "startup: load_match_resources");
  const size_t front_end = run.error_output.find("startup: front_end_main");
  ASSERT_NE(loading, std::string::npos) << run.error_output;
  ASSERT_NE(front_end, std::string::npos) << run.error_output;
  EXPECT_LT(loading, report);
  EXPECT_LT(report, front_end);
}

TEST(StartupServices, StartUpOpensEveryClipEveryContactTrackAndTheBodyModelOnce) {
  const fs::path log_path = fs::absolute("startup_services_file_log.txt");
  fs::remove(log_path);
  setenv("TRYZONE_FILE_LOG", log_path.c_str(), 1);
  const GAME_RUN run = run_game({"-game_num=1"});
  unsetenv("TRYZONE_FILE_LOG");
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::map<std::string, int> opened = reads_opened(file_bytes(log_path));

  int clips = 0;
  int tracks = 0;
  for (const LISTED_FILE& file : read_manifest()) {
    if (file.family != "clips" && file.family != "contact_tracks") continue;
    (file.family == "clips" ? clips : tracks) += 1;
    EXPECT_EQ(opened.count(file.path), 1u) << "never opened: " << file.path;
  }
  EXPECT_EQ(clips, 419);
  EXPECT_EQ(tracks, 13);
  const auto body = opened.find(BODY_MODEL);
  ASSERT_NE(body, opened.end()) << "the skeleton never read the body model";
  EXPECT_EQ(body->second, 1);
}

TEST(StartupServices, MissingBodyModelStopsTheStartUpWithItsPath) {
  const GAME_RUN run = run_game_in_changed_tree({"-game_num=1"}, [](const fs::path& tree) {
    // The tree holds the model in lower case; the program finds it in any case.
    for (const fs::directory_entry& e : fs::directory_iterator(tree / "game" / "data" / "pgfs" / "standard")) {
      if (e.path().stem() == "player_med") fs::remove(e.path());
    }
  });
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find(std::string("File not found: ") + BODY_MODEL), std::string::npos)
      << run.error_output;
  EXPECT_EQ(run.error_output.find("startup: front_end_main"), std::string::npos) << run.error_output;
}
