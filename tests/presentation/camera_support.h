// Plumbing of the camera tests: the match's sources with a settable tick and replay flag, and both
// teams laid out in known places with the ball loose at the centre spot, so that each test sets
// only what its case is about. Everything is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "match_model/ball.h"
#include "match_model/team.h"
#include "presentation/camera_controller.h"
#include "presentation/camera_director.h"
#include "presentation/camera_path.h"
#include "presentation/match_sources.h"
#include "sample_data/camera_path_writer.h"
#include "support/program_run.h"

namespace camera_test {

inline float tick_seconds = 1.0f / 60.0f;
inline int32_t replay_playback = 0;
// What the set-piece cameras read of the match: the last decision's mark and the contest.
inline VECTOR_3D decision_mark;
inline int32_t contest_team = -1;
inline VECTOR_3D push_position;
inline int32_t ruck_team = -1;
inline VECTOR_3D contest_mark;

inline const REPLAY_SOURCES sources = {nullptr,
                                       nullptr,
                                       [] { return replay_playback; },
                                       nullptr,
                                       [] { return tick_seconds; },
                                       [](VECTOR_3D& out) { out = decision_mark; },
                                       [] { return contest_team; },
                                       [](VECTOR_3D& out) { out = push_position; },
                                       [] { return ruck_team; },
                                       [](VECTOR_3D& out) { out = contest_mark; },
                                       nullptr};

inline void expect_near(const VECTOR_3D& actual, const VECTOR_3D& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline float distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class CameraPitch : public testing::Test {
 protected:
  void SetUp() override {
    tick_seconds = 1.0f / 60.0f;
    replay_playback = 0;
    decision_mark = VECTOR_3D();
    contest_team = -1;
    push_position = VECTOR_3D();
    ruck_team = -1;
    contest_mark = VECTOR_3D();
    install_replay_sources(&sources);
    reset_pitch();
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].side = t;
      for (int32_t s = 0; s < TEAM_SIZE; ++s) {
        PLAYER& p = teams[t].players[s];
        p.init(t, s, t);
        // Each team in its own half, nearest first in slot order.
        p.kinematics.position = VECTOR_3D(t == 0 ? -5.0f - 3.0f * s : 5.0f + 3.0f * s, 0.0f, 2.0f * s - 14.0f);
      }
    }
  }

  void TearDown() override {
    stop_cameras();
    reset_pitch();
    for (TEAM& team : teams) team.side = -1;
    install_replay_sources(nullptr);
    camera_tick_seconds = 0.0f;
  }

  static void reset_pitch() {
    for (TEAM& team : teams) {
      for (int32_t s = 0; s < TEAM_SIZE; ++s) team.by_ball_distance[s] = &team.players[s];
      for (PLAYER*& option : team.pass_options) option = nullptr;
      team.catcher = nullptr;
      team.wins_race_to_ball_flag = 0;
    }
    ball.holder = nullptr;
    ball.carrier = nullptr;
    ball.previous_holder = nullptr;
    ball.display_holder = nullptr;
    ball.state_flags = 0;
    ball.body.position = VECTOR_3D();
    ball.display_body.position = VECTOR_3D();
  }

  // Runs the director's tick n times.
  static void tick(int32_t n) {
    for (int32_t i = 0; i < n; ++i) update_camera();
  }
};

// A folder the test runs in, holding the path files the set-piece cameras read: each file named as
// the camera names it, written with the generator's writer. The working folder is put back after.
class PATH_FOLDER {
 public:
  PATH_FOLDER() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
  ~PATH_FOLDER() { std::filesystem::current_path(previous_); }
  PATH_FOLDER(const PATH_FOLDER&) = delete;
  PATH_FOLDER& operator=(const PATH_FOLDER&) = delete;

  // The file on disk for a camera's name, whose folders are separated by backslashes.
  std::filesystem::path file(const std::string& camera_name) const {
    std::string relative = camera_name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder_.path() / relative;
  }
  void write(const std::string& camera_name, const std::vector<CAMERA_PATH_KEY>& keys) const {
    const std::filesystem::path path = file(camera_name);
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> bytes = camera_path_file_bytes(keys);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Every file of a set, all alike.
  void write_set(CAMERA_PATH_SET set, const std::vector<CAMERA_PATH_KEY>& keys) const {
    for (int32_t n = 1; n <= CAMERA_PATH_NAME_TABLE[static_cast<int32_t>(set)].count; ++n) write(camera_path_file_name(set, n), keys);
  }

 private:
  TEMP_FOLDER folder_{"camera_paths"};
  std::filesystem::path previous_;
};

// A half-second path that ends looking along +z, so that it ends looking the way the camera looked
// when it started, round the point it looked at.
inline std::vector<CAMERA_PATH_KEY> short_path() {
  return {camera_path_key(0.0f, {0, 10, -20}, {0, 0, 0}), camera_path_key(0.25f, {5, 8, -15}, {0, 0, 1}),
          camera_path_key(0.5f, {0, 6, -10}, {0, 0, 0})};
}

}  // namespace camera_test
