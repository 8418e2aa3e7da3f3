// The action lab's pose line drawn as the game draws its world, in a copy of the sample tree, on both
// renderers: six lit, kitted figures on the day pitch in a stance, mid-stride, a kick strike and its
// mirror, a 2.00 m person and a ball carrier with the ball in his hand. The frame after tick 30 is
// compared pixel for pixel with tests/golden/pose_line_hw.png and pose_line_sw.png
// (TRYZONE_WRITE_GOLDENS=1 writes a missing or differing picture instead).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene_support.h"

namespace {

class PoseLineGolden : public ::testing::TestWithParam<int32_t> {};

TEST_P(PoseLineGolden, SixPosedFiguresMatchTheGoldenFrame) {
  TEMP_FOLDER tree("pose_line");
  ASSERT_FALSE(tree.path().empty());
  copy_data_tree(tree.path());
  const bool software = GetParam() != 0;
  const std::string name = software ? "pose_line_sw.png" : "pose_line_hw.png";
  const std::filesystem::path out = tree.path() / "out.png";
  const PROGRAM_RUN run = run_program(std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + tree.path().string() +
                                      " --scenario pose_line --seconds 1 --view 0 1.2 -9 0 1 0 --capture 30 " +
                                      out.string() + (software ? " --sw" : "") + " 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("ok   capture: frame 30 of 60"), std::string::npos) << run.output;

  RGB_PICTURE actual;
  ASSERT_TRUE(read_capture_png(out.string(), actual));
  scene_test::expect_golden(actual, name, std::filesystem::current_path(), [&out](const std::string& path) {
    std::error_code error;
    return std::filesystem::copy_file(out, path, std::filesystem::copy_options::overwrite_existing, error);
  });
}

INSTANTIATE_TEST_SUITE_P(Renderers, PoseLineGolden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
