// The match drawn by the match runner in a copy of the sample tree: the default friendly at
// Twickenham after 30 steps of 16 ms, on both renderers, seen from high on the side (the whole
// scene: stands, pitch, markings, adverts, both teams and the officials, the ball on its spot) and
// from close to the players (their kits, looks and body shapes at a finer level of detail),
// compared pixel for pixel with tests/golden/match_frame[_near]_{hw,sw}.png
// (TRYZONE_WRITE_GOLDENS=1 writes a missing or differing picture instead); the road it prints is
// the same with and without the pictures; the hour and the weather choose the venue's files; the
// night match in the rain has its own close picture (match_frame_night_hw.png) and, seen through
// the match's own camera, whose box the rain falls in, its streaks (match_frame_rain_hw.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scene_support.h"

namespace {

namespace fs = std::filesystem;

// The run stops at its time cap or at the first part of the game not built.
constexpr const char* MATCH_ARGUMENTS = " --seed 1 --step-ms 16 --max-time 60";

struct GOLDEN_VIEW {
  const char* name;
  const char* view;
};
constexpr GOLDEN_VIEW GOLDEN_VIEWS[] = {{"match_frame", " --view 0 30 -54 0 0 8"},
                                        {"match_frame_near", " --view -2 2.5 9 -2 1.2 20"}};

class MatchRunnerTree : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(tree.path().empty());
    copy_data_tree(tree.path());
  }
  PROGRAM_RUN run(const std::string& arguments, const std::string& environment = "") const {
    return run_program(environment + std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree.path().string() +
                       arguments + " 2>&1");
  }
  TEMP_FOLDER tree{"match_frame"};
};

class WorldFrameGolden : public MatchRunnerTree, public ::testing::WithParamInterface<int32_t> {};

TEST_P(WorldFrameGolden, TheDefaultFriendlyMatchesTheGoldenFrames) {
  const bool software = GetParam() != 0;
  const std::string renderer = software ? " --sw" : "";
  const PROGRAM_RUN plain = run(MATCH_ARGUMENTS + renderer);
  ASSERT_EQ(plain.exit_code, 4) << plain.output;
  for (const GOLDEN_VIEW& golden : GOLDEN_VIEWS) {
    const fs::path out = tree.path() / (std::string(golden.name) + ".png");
    const PROGRAM_RUN drawn = run(MATCH_ARGUMENTS + renderer + golden.view + " --capture 30:" + out.string());
    EXPECT_EQ(drawn.output, plain.output) << "drawing changes nothing of the match";
    RGB_PICTURE actual;
    ASSERT_TRUE(read_capture_png(out.string(), actual)) << golden.name;
    scene_test::expect_golden(actual, std::string(golden.name) + (software ? "_sw.png" : "_hw.png"), fs::current_path(),
                              [&out](const std::string& path) {
                                std::error_code error;
                                return fs::copy_file(out, path, fs::copy_options::overwrite_existing, error);
                              });
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WorldFrameGolden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

// The run's frame after step 30 against its golden picture, the run's road unchanged by drawing.
void expect_night_golden(const MatchRunnerTree& t, const std::string& view, const char* golden) {
  const std::string night = std::string(MATCH_ARGUMENTS) + " --hour 16 --weather 2";
  const PROGRAM_RUN plain = t.run(night);
  ASSERT_EQ(plain.exit_code, 4) << plain.output;
  const fs::path out = t.tree.path() / "night.png";
  const PROGRAM_RUN drawn = t.run(night + view + " --capture 30:" + out.string());
  EXPECT_EQ(drawn.output, plain.output) << "drawing changes nothing of the match";
  RGB_PICTURE actual;
  ASSERT_TRUE(read_capture_png(out.string(), actual));
  scene_test::expect_golden(actual, golden, fs::current_path(), [&out](const std::string& path) {
    std::error_code error;
    return fs::copy_file(out, path, fs::copy_options::overwrite_existing, error);
  });
}

// By night in the rain the shadows are a darker grey; the hardware renderer's picture of the close view.
TEST_F(MatchRunnerTree, TheNightMatchInTheRainMatchesItsGoldenFrame) {
  expect_night_golden(*this, GOLDEN_VIEWS[1].view, "match_frame_night_hw.png");
}

// The rain falls around the camera that films the match, so its streaks are seen through it.
TEST_F(MatchRunnerTree, TheRainFallsInFrontOfTheMatchsCamera) {
  expect_night_golden(*this, "", "match_frame_rain_hw.png");
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MatchRunnerTree, VenueAtNightInTheRainOpensTheNightStadiumTheDirtyNightPitchAndTheBeams) {
  const fs::path log = tree.path() / "files.log";
  const PROGRAM_RUN night = run(std::string(MATCH_ARGUMENTS) + " --max-time 1 --hour 16 --weather 2",
                                "TRYZONE_FILE_LOG=" + log.string() + " ");
  EXPECT_EQ(night.exit_code, 4) << night.output;
  const std::string opened = read_text(log);
  for (const char* path : {"read opened game/data/stadia/Stad_Twickenham/low/night/stadium.qrm\n",
                           "read opened game/data/stadia/sundries/pitch_night_dirty.qrm\n",
                           "read opened game/data/stadia/Stad_Twickenham/low/night/!beams.qrm\n",
                           "read opened game/data/stadia/sundries/night/PITCH_DIRTY.TGA\n",
                           "read opened game/data/textures/player_textures/england/home/PLAYER.TGA\n",
                           "read opened game/data/textures/player_textures/australia/home/PLAYER.TGA\n",
                           "read opened game/data/textures/player_textures/officials/officials1/PLAYER.TGA\n",
                           "write opened devconfig.dat\n"}) {
    EXPECT_NE(opened.find(path), std::string::npos) << path;
  }
  EXPECT_EQ(opened.find("/low/day/"), std::string::npos);
  // Only the device choice, which the first run creates, may be missing, and the commentary's
  // probes: an eng_cd copy of each phrase it loads, the other folder's copy of each phrase it sizes
  // its join by (both optional in the tree's manifest).
  std::istringstream lines(opened);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" failed ") == std::string::npos) continue;
    if (line.rfind("read failed english_commentary\\", 0) == 0 && line.size() > 4 &&
        line.compare(line.size() - 4, 4, ".FKA") == 0) {
      continue;
    }
    EXPECT_EQ(line, "read failed devconfig.dat");
  }
}

TEST_F(MatchRunnerTree, VenueAndViewValuesOutsideTheirRangesAreBadUse) {
  const char* const bad[] = {"--venue 99",      "--venue -1",   "--hour 19",        "--hour -1",
                             "--detail 4",      "--mode 0",     "--mode 11",        "--view 0 30 -54 0 0",
                             "--view 0 30 x 0 0 8", "--capture 0:a.png", "--capture 5", "--capture 5:"};
  for (const char* option : bad) {
    const PROGRAM_RUN r = run(std::string(MATCH_ARGUMENTS) + " " + option);
    EXPECT_EQ(r.exit_code, 1) << option << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: match_runner"), std::string::npos) << option;
  }
}

TEST_F(MatchRunnerTree, VenueKitsFollowTheRunnersTeams) {
  const fs::path log = tree.path() / "files.log";
  // Scotland (home 6, away 4) against Ireland (5): no clash; both sides' officials wear kit 2.
  const PROGRAM_RUN r = run(std::string(MATCH_ARGUMENTS) + " --max-time 1 --home 12 --away 6 --mode 8",
                            "TRYZONE_FILE_LOG=" + log.string() + " ");
  EXPECT_EQ(r.exit_code, 4) << r.output;
  const std::string opened = read_text(log);
  for (const char* path : {"player_textures/scotland/other/home/PLAYER.TGA", "player_textures/ireland/other/home/PLAYER.TGA",
                           "player_textures/officials/officials2/PLAYER.TGA",
                           "adverts/Six_Nations/Twickenham/ADVERTS.TGA"}) {
    EXPECT_NE(opened.find(path), std::string::npos) << path << "\n" << opened;
  }
}

}  // namespace
