// The director in the match runner, in a copy of the sample tree: each user camera settles where
// it should on the ball at the match start, scripted requests follow the switching rules, the
// trace repeats run for run, bad camera options are bad use, and the side-on high camera's frame
// matches tests/golden/match_cam2_{hw,sw}.png on both renderers (TRYZONE_WRITE_GOLDENS=1 writes a
// missing or differing picture instead).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scene_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* MATCH_ARGUMENTS = " --seed 1 --step-ms 16";

// One line of the camera trace.
struct TRACED_VIEW {
  int mode = -1;
  int user = -1;
  float eye[3] = {};
  float target[3] = {};
  float fov = 0.0f;
  int state = -2;
  int busy = -1;
};

std::map<long, TRACED_VIEW> traced_views(const std::string& output) {
  std::map<long, TRACED_VIEW> views;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    long step = 0;
    TRACED_VIEW v;
    if (std::sscanf(line.c_str(), "camera: %ld mode %d user %d eye (%f, %f, %f) target (%f, %f, %f) fov %f state %d busy %d",
                    &step, &v.mode, &v.user, &v.eye[0], &v.eye[1], &v.eye[2], &v.target[0], &v.target[1], &v.target[2], &v.fov,
                    &v.state, &v.busy) == 12) {
      views[step] = v;
    }
  }
  return views;
}

class CameraRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.path().empty());
    copy_data_tree(tree.path());
  }
  std::string script(const std::string& name, const std::string& text) const {
    const fs::path path = tree.path() / name;
    std::ofstream(path) << text;
    return path.string();
  }
  PROGRAM_RUN run(const std::string& arguments) const {
    return run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree.path().string() + MATCH_ARGUMENTS +
                       arguments + " 2>&1");
  }
  TEMP_FOLDER tree{"camera_run"};
};

TEST_F(CameraRun, EachUserCameraSettlesOnTheBallAtTheMatchStart) {
  const std::string returning = script("return.txt", "1 return\n");
  struct CASE {
    int camera;
    // The eye settled as an offset from the ball (the target's x and z), and the eye's height.
    float eye_dz;
    float eye_height;
  };
  const CASE cases[] = {{2, 0.0f, 35.0f}, {3, -25.0f, 10.0f}, {4, -25.0f, 25.0f}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.camera);
    // Stopped by the time cap in the kick-off's set-up, before the kick asks for its camera.
    const PROGRAM_RUN r = run(" --camera " + std::to_string(c.camera) + " --camera-script " + returning +
                              " --camera-trace --max-time 9");
    ASSERT_EQ(r.exit_code, 4) << r.output;
    const std::map<long, TRACED_VIEW> views = traced_views(r.output);
    ASSERT_GE(views.size(), 400u) << r.output;
    for (const auto& [step, view] : views) {
      // Step 0 is the intro's start view; the script returns to the user camera at step 1.
      if (step == 0) continue;
      ASSERT_EQ(view.mode, c.camera) << "step " << step;
      ASSERT_EQ(view.user, c.camera) << "step " << step;
    }
    const TRACED_VIEW& settled = views.at(400);
    // The ball rests on the centre spot.
    EXPECT_NEAR(settled.target[0], 0.0f, 0.05f);
    EXPECT_NEAR(settled.target[2], 0.0f, 0.05f);
    EXPECT_NEAR(settled.eye[0], settled.target[0], 0.05f);
    EXPECT_NEAR(settled.eye[1], c.eye_height, 0.05f);
    EXPECT_NEAR(settled.eye[2], c.camera == 2 ? -54.5f : settled.target[2] + c.eye_dz, 0.05f);
    if (c.camera == 2) {
      EXPECT_GE(settled.fov, 20.0f - 0.01f);
      EXPECT_LE(settled.fov, 45.0f + 0.01f);
    } else {
      EXPECT_NEAR(settled.fov, 45.0f, 0.01f);
    }
  }
  // Behind play, with the ball loose at the kick-off: side-on, 30 m from the ball at 30 degrees.
  const PROGRAM_RUN behind = run(" --camera 1 --camera-script " + returning + " --camera-trace --max-time 9");
  const std::map<long, TRACED_VIEW> behind_views = traced_views(behind.output);
  ASSERT_GE(behind_views.size(), 400u) << behind.output;
  const TRACED_VIEW& settled = behind_views.at(400);
  EXPECT_EQ(settled.mode, 1);
  EXPECT_NEAR(settled.eye[0], settled.target[0], 0.05f);
  EXPECT_NEAR(settled.eye[1], settled.target[1] + 15.0f, 0.05f);
  EXPECT_NEAR(settled.eye[2], settled.target[2] - 25.98f, 0.05f);
  EXPECT_NEAR(settled.fov, 45.0f, 0.01f);
}

TEST_F(CameraRun, ARequestForTheStillCameraIsRefusedBySideOnAndHonouredBehindPlay) {
  const std::string requests = script("still.txt", "# back to the user camera, then ask for mode 0\n1 return\n\n100 request 0\n");
  const std::map<long, TRACED_VIEW> side_on = traced_views(run(" --camera 2 --camera-script " + requests + " --camera-trace").output);
  ASSERT_GE(side_on.size(), 400u);
  EXPECT_EQ(side_on.at(100).mode, 2);
  EXPECT_EQ(side_on.at(400).mode, 2);
  const std::map<long, TRACED_VIEW> behind = traced_views(run(" --camera 1 --camera-script " + requests + " --camera-trace").output);
  ASSERT_GE(behind.size(), 400u);
  EXPECT_EQ(behind.at(99).mode, 1);
  EXPECT_EQ(behind.at(100).mode, 0);
  // The still camera holds the view it was given.
  const TRACED_VIEW& frozen = behind.at(100);
  for (long step = 101; step <= 400; ++step) {
    const TRACED_VIEW& view = behind.at(step);
    ASSERT_EQ(view.mode, 0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(view.eye[i], frozen.eye[i]) << "step " << step;
      ASSERT_EQ(view.target[i], frozen.target[i]) << "step " << step;
    }
  }
  // Saving a user mode while one is current switches to it.
  const std::string saving = script("user.txt", "1 return\n50 user 3\n");
  const std::map<long, TRACED_VIEW> saved = traced_views(run(" --camera 2 --camera-script " + saving + " --camera-trace").output);
  EXPECT_EQ(saved.at(49).mode, 2);
  EXPECT_EQ(saved.at(50).mode, 3);
  EXPECT_EQ(saved.at(50).user, 3);
}

TEST_F(CameraRun, TheTraceRepeatsAndBadCameraOptionsAreBadUse) {
  const std::string returning = script("return.txt", "1 return\n");
  const PROGRAM_RUN first = run(" --camera 4 --camera-script " + returning + " --camera-trace");
  const PROGRAM_RUN second = run(" --camera 4 --camera-script " + returning + " --camera-trace");
  EXPECT_EQ(first.output, second.output);

  const std::string bad_line = script("bad.txt", "1 return\n5 x request\n");
  const PROGRAM_RUN bad = run(" --camera-script " + bad_line);
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  EXPECT_NE(bad.output.find(bad_line + ":2: \"5 x request\""), std::string::npos) << bad.output;
  const char* const refused[] = {"x request", "0 return", "3 request", "3 request two", "3 return 1", "3 look 2"};
  for (const char* line : refused) {
    const PROGRAM_RUN r = run(" --camera-script " + script("refused.txt", std::string("1 return\n") + line + "\n"));
    EXPECT_EQ(r.exit_code, 1) << line << "\n" << r.output;
    EXPECT_NE(r.output.find("refused.txt:2:"), std::string::npos) << line << "\n" << r.output;
  }
  const PROGRAM_RUN missing = run(" --camera-script " + (tree.path() / "no_such_script.txt").string());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.output.find("no_such_script.txt"), std::string::npos) << missing.output;
  for (const char* camera : {"0", "5", "-1", "two"}) {
    const PROGRAM_RUN r = run(std::string(" --camera ") + camera);
    EXPECT_EQ(r.exit_code, 1) << camera;
    EXPECT_NE(r.output.find("usage: match_runner"), std::string::npos) << camera;
  }
}

// The match opens on the intro camera: its path read once, then the path, the held view and the
// ball followed, busy only while the path plays, the path ending on the held view.
TEST_F(CameraRun, TheIntroCameraOpensTheMatch) {
  const fs::path log = tree.path() / "files.log";
  fs::remove(log);
  const std::string logged = "TRYZONE_FILE_LOG=" + log.string() + " ";
  const std::string command = std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree.path().string() +
                              MATCH_ARGUMENTS + " --camera-trace 2>&1";
  const PROGRAM_RUN first = run_program(logged + command);
  std::ifstream in(log);
  std::stringstream opened;
  opened << in.rdbuf();
  const std::string files = opened.str();
  const size_t at = files.find("read opened data\\cameras\\intro\\intro_camera_0001.cfk\n");
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(files.find("intro_camera_0001.cfk", files.find("intro_camera_0001.cfk") + 1), std::string::npos);

  const std::map<long, TRACED_VIEW> views = traced_views(first.output);
  ASSERT_FALSE(views.empty()) << first.output;
  std::vector<int> states;
  const TRACED_VIEW* last_path = nullptr;
  long held_from = -1;
  for (const auto& [step, view] : views) {
    if (view.mode != 17) break;
    if (states.empty() || states.back() != view.state) states.push_back(view.state);
    EXPECT_EQ(view.busy, view.state == 1 ? 1 : 0) << "step " << step;
    if (view.state == 1) last_path = &view;
    if (view.state == 2 && held_from < 0) held_from = step;
  }
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_NE(last_path, nullptr);
  const float hold_eye[3] = {0.0f, 15.0f, -31.0f};
  const float hold_target[3] = {0.0f, 2.0f, 32.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(last_path->eye[i], hold_eye[i], 1e-4f) << i;
    EXPECT_NEAR(last_path->target[i], hold_target[i], 1e-4f) << i;
  }
  EXPECT_GT(held_from, 1);
  EXPECT_EQ(run_program(logged + command).output, first.output);

  // A cut-short intro stops the run naming it.
  const fs::path intro = tree.path() / "data" / "cameras" / "intro" / "intro_camera_0001.cfk";
  ASSERT_TRUE(fs::exists(intro));
  fs::resize_file(intro, fs::file_size(intro) - 10);
  const PROGRAM_RUN cut = run(" --camera-trace");
  EXPECT_EQ(cut.exit_code, 1) << cut.output;
  EXPECT_NE(cut.output.find("intro_camera_0001.cfk"), std::string::npos) << cut.output.substr(cut.output.size() > 2000 ? cut.output.size() - 2000 : 0);
}

// A kick-off camera asked for during the intro opens one of its paths and is busy while it plays:
// the intro gives way to it.
TEST_F(CameraRun, AKickOffCameraAskedForDuringTheIntroPlaysOnePlaceKickPath) {
  const fs::path log = tree.path() / "files.log";
  fs::remove(log);
  const std::string requests = script("kick_off.txt", "300 request 9\n");
  const PROGRAM_RUN r = run_program("TRYZONE_FILE_LOG=" + log.string() + " " + std::string(TRYZONE_BIN_DIR) +
                                    "/match_runner --data " + tree.path().string() + MATCH_ARGUMENTS +
                                    " --camera-script " + requests + " --camera-trace --max-time 9 2>&1");
  std::ifstream in(log);
  std::stringstream opened;
  opened << in.rdbuf();
  const std::string files = opened.str();
  const size_t at = files.find("read opened data\\cameras\\place_kick\\place_kick_camera_00");
  EXPECT_NE(at, std::string::npos) << files;
  const size_t name_at = files.find("place_kick_camera_00");
  EXPECT_EQ(files.find("place_kick_camera_00", name_at + 1), std::string::npos) << "one path read";

  std::vector<int> states;
  for (const auto& [step, view] : traced_views(r.output)) {
    if (step < 300) {
      EXPECT_EQ(view.mode, 17) << "step " << step;
      continue;
    }
    EXPECT_EQ(view.mode, 9) << "step " << step;
    if (states.empty() || states.back() != view.state) states.push_back(view.state);
    EXPECT_EQ(view.busy, view.state == 1 ? 1 : 0) << "step " << step;
  }
  // The run stops in the kick-off's set-up, before the ball is kicked: the path, then perhaps the
  // held view.
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 1);
  EXPECT_LE(states.size(), 2u);
  EXPECT_EQ(states.back(), states.size() == 1 ? 1 : 2);
}

class CameraGolden : public CameraRun, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CameraGolden, TheHighSideOnCameraFramesTheTeamsAtTheMatchStart) {
  const bool software = GetParam() != 0;
  const std::string returning = script("return.txt", "1 return\n");
  const fs::path out = tree.path() / "cam2.png";
  const std::string arguments = std::string(software ? " --sw" : "") + " --camera 2 --camera-script " + returning;
  const PROGRAM_RUN plain = run(arguments + " --camera-trace --max-time 9");
  const PROGRAM_RUN drawn = run(arguments + " --camera-trace --max-time 9 --capture 400:" + out.string());
  ASSERT_EQ(drawn.exit_code, 4) << drawn.output;
  EXPECT_EQ(drawn.output, plain.output) << "drawing changes neither the match nor the camera";
  RGB_PICTURE actual;
  ASSERT_TRUE(read_capture_png(out.string(), actual));
  scene_test::expect_golden(actual, software ? "match_cam2_sw.png" : "match_cam2_hw.png", fs::current_path(),
                            [&out](const std::string& path) {
                              std::error_code error;
                              return fs::copy_file(out, path, fs::copy_options::overwrite_existing, error);
                            });
}

INSTANTIATE_TEST_SUITE_P(Renderers, CameraGolden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
