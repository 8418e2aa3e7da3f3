// Plumbing of the camera tests: the match's sources with a settable tick and replay flag, and both
// teams laid out in known places with the ball loose at the centre spot, so that each test sets
// only what its case is about. Everything is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "match_model/ball.h"
#include "match_model/team.h"
#include "presentation/camera_controller.h"
#include "presentation/camera_director.h"
#include "presentation/match_sources.h"

namespace camera_test {

inline float tick_seconds = 1.0f / 60.0f;
inline int32_t replay_playback = 0;

inline const REPLAY_SOURCES sources = {nullptr, nullptr, [] { return replay_playback; }, nullptr, [] { return tick_seconds; }};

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

}  // namespace camera_test
