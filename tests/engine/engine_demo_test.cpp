// The engine demo run as a program on the headless backend against the golden frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace {

// The assignments stand before the program path, so in a shell command they become environment
// variables of that one process and do not reach the next test. The error stream is merged into
// output, so a failed expectation can print what the demo complained about.
PROGRAM_RUN run(const std::string& arguments, const std::string& environment = "") {
  return run_program("TRYZONE_PLATFORM=headless " + environment + " " + TRYZONE_BIN_DIR + "/engine_demo " + arguments +
                     " 2>&1");
}

struct ENGINE_DEMO : ::testing::Test {
  std::filesystem::path folder;
  std::string golden = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/engine_scene_hw.png";
  // The folder carries the test's name, so two tests never share fixtures, and it is emptied first
  // so that files of an earlier run cannot stand in for ones the demo failed to write. The demo
  // makes its own data here; if that fails, the assertion keeps the test body from running on an
  // incomplete folder.
  void SetUp() override {
    folder = std::filesystem::current_path() / ("demo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(run("--write-fixtures " + folder.string()).exit_code, 0);
  }
};

TEST_F(ENGINE_DEMO, TheSceneMatchesTheGoldenFrame) {
  const PROGRAM_RUN r = run("--data " + folder.string() + " --frames 3 --compare " + golden);
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

// The device draws the same frame with one band thread or many, and goes on drawing it after its
// surfaces were lost at two presents and restored.
TEST_F(ENGINE_DEMO, TheGoldenFrameWithAnyThreadCountAndAfterLostSurfaces) {
  // Each setting goes to its own process, so a fault or thread count cannot carry over to the next
  // turn.
  for (const char* environment : {"TRYZONE_RASTER_THREADS=1", "TRYZONE_RASTER_THREADS=7", "TRYZONE_FAULTS=lost_surfaces=2"}) {
    const PROGRAM_RUN r = run("--data " + folder.string() + " --frames 4 --compare " + golden, environment);
    EXPECT_EQ(r.exit_code, 0) << environment << ": " << r.output;
  }
}

TEST_F(ENGINE_DEMO, OneChangedVertexColourFailsTheComparisonAndWritesADiff) {
  // A diff left by an earlier run would satisfy the existence check below. The name is relative
  // because the demo writes into the working directory it shares with this test.
  std::filesystem::remove("engine_scene_diff.png");
  const PROGRAM_RUN r = run("--data " + folder.string() + " --frames 3 --change-vertex-colour --compare " + golden);
  // Exactly 1 is expected, not just any failure, so that a crash or a program that did not start
  // is not taken for a picture that differs.
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_TRUE(std::filesystem::exists("engine_scene_diff.png"));
  EXPECT_TRUE(std::filesystem::exists("engine_scene_actual.png"));
}

TEST_F(ENGINE_DEMO, ReportGivesTheModeTheDeviceAndTheTestResults) {
  // The whole output is compared, error stream included, so one extra message fails this line. The
  // run without a hardware device is searched for its flag only.
  EXPECT_EQ(run("--data " + folder.string() + " --report").output,
            "640x480 has_3d_device=1 alpha=1 colourkey=1 lastpixel=0\n");
  const PROGRAM_RUN without = run("--data " + folder.string() + " --report", "TRYZONE_FAULTS=no_hardware_device");
  EXPECT_NE(without.output.find("has_3d_device=0"), std::string::npos) << without.output;
}

// The software renderer's scenes against their own golden frames.
TEST_F(ENGINE_DEMO, EverySoftwareSceneMatchesItsGoldenFrame) {
  const struct {
    const char* scene;
    const char* golden;
  } scenes[] = {{"main", "engine_scene_sw"}, {"fill2", "engine_fill_2"},    {"fill3", "engine_fill_3"},
                {"fill4", "engine_fill_4"},  {"fill5", "engine_fill_5"},    {"quads", "engine_quads"},
                {"quads_tinted", "engine_quads_tinted"}};
  // One process per scene, so each golden frame is drawn from a fresh start; the scene name in the
  // message tells which one failed.
  for (const auto& s : scenes) {
    const std::string file = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/" + s.golden + ".png";
    const PROGRAM_RUN r = run("--data " + folder.string() + " --sw --scene " + s.scene + " --frames 3 --compare " + file);
    EXPECT_EQ(r.exit_code, 0) << s.scene << ": " << r.output;
  }
}

TEST_F(ENGINE_DEMO, TheSoftwareSceneDiffersFromTheHardwareOne) {
  // The software renderer is held against the hardware frame and must fail with 1. This would
  // catch a switch that is ignored, or a comparison that accepts everything.
  const PROGRAM_RUN r = run("--data " + folder.string() + " --sw --frames 1 --compare " + golden);
  EXPECT_EQ(r.exit_code, 1) << r.output;
}

}  // namespace
