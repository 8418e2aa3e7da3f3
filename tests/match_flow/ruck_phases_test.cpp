// Rucks played through on the real actions and clips: both teams round a ball on the ground with
// the ruck requested, the road from the forming ruck through the contest and the exit back to open
// play, and the ruck's unplayable calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"
#include "match_flow/contest_controls.h"
#include "match_flow/contest_state.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "presentation/model_loader.h"

namespace {

struct ROAD_STEP {
  int32_t phase;
  float time;
};
std::vector<ROAD_STEP> road;
std::vector<DECISION_RECORD> decisions;

const MATCH_WATCHER road_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { road.push_back({phase.id, match.get_total_time()}); },
    [](const DECISION_RECORD& decision) { decisions.push_back(decision); },
    nullptr,
};

class RuckPhases : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    static bool loaded = false;
    if (!loaded) {
      install_bone_offset_reader(read_model_bone_offsets);
      anim_table_load();
      loaded = true;
    }
    install_animation_services();
    install_player_actions();
    install_actions_world();
    road.clear();
    decisions.clear();
  }
  void TearDown() override {
    match.watcher = nullptr;
    install_actions_seam(nullptr);
    install_animation_seam(nullptr);
    RoadTest::TearDown();
  }

  // Both teams stand round a ball on the ground at the point, each on its own side of it and
  // facing it, the ruck asked for by the team given; the match enters open play, whose next tick
  // takes the request into the forming ruck.
  void set_up_ruck(const VECTOR_3D& at, int32_t requesting_team, int32_t side0_team = 0) {
    start(4, side0_team);
    match.start_clock();
    match.current_phase = &open_play_phase;
    open_play_phase.enter();
    ball.place_for_restart(VECTOR_3D(at.x, 0.15f, at.z));
    for (TEAM& team : teams) {
      const float s = team.side == 1 ? -1.0f : 1.0f;
      for (PLAYER& p : team.players) {
        const int32_t k = p.slot;
        // Forwards close in, backs spread behind.
        const float back = k < 9 ? 1.5f + 0.6f * static_cast<float>(k % 4) : 6.0f + static_cast<float>(k - 8);
        const float across = k < 9 ? 1.4f * static_cast<float>(k % 5) - 2.8f : 4.0f * static_cast<float>(k - 11);
        p.reset_motion(VECTOR_3D(at.x - s * back, 0.0f, at.z + across), team.side == 1 ? -1.5707964f : 1.5707964f);
        p.set_free();
        p.set_offside(0);
        p.current_action->set_done();
        p.drop_finished_action();
      }
      team.resort_all_lists();
    }
    teams[requesting_team].back_line.set_rest_point(at);
    road.clear();
    decisions.clear();
    match.watcher = &road_watcher;
  }

  // Frames of 16 ms until open play is entered again after the exit, a decision is handled or the
  // time runs out.
  void play(float seconds) {
    const float until = match.get_total_time() + seconds;
    while (match.get_total_time() < until) {
      frame(16);
      if (!decisions.empty()) return;
      if (road.size() >= 2 && road.back().phase == PHASE_OPEN_PLAY) return;
    }
  }

  static std::string road_text() {
    std::string text;
    for (const ROAD_STEP& step : road) {
      char part[48];
      std::snprintf(part, sizeof part, "%d@%.2f ", static_cast<int>(step.phase), static_cast<double>(step.time));
      text += part;
    }
    return text;
  }

  static std::vector<int32_t> road_phases() {
    std::vector<int32_t> phases;
    for (const ROAD_STEP& step : road) phases.push_back(step.phase);
    return phases;
  }
};

TEST_F(RuckPhases, BothWaysRoundTheRuckFormsIsWonAtTheBaseAndDissolvesIntoOpenPlay) {
  struct CASE {
    const char* what;
    int32_t requesting;
    int32_t side0_team;
  };
  const CASE cases[] = {
      {"home asks, home plays toward +x", 0, 0},
      {"away asks, away plays toward -x", 1, 0},
      {"home asks, home plays toward -x", 0, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    set_up_ruck(VECTOR_3D(10.0f, 0.0f, 5.0f), c.requesting, c.side0_team);
    play(40.0f);
    const std::vector<int32_t> expected = {PHASE_RUCK_FORMING, PHASE_RUCK_CONTEST, PHASE_CONTEST_EXIT, PHASE_OPEN_PLAY};
    EXPECT_EQ(road_phases(), expected) << road_text();
    EXPECT_TRUE(decisions.empty()) << road_text();
    // The exit lasts one tick and leaves no contest behind.
    ASSERT_EQ(road.size(), 4u);
    EXPECT_NEAR(road[3].time - road[2].time, 0.016f, 0.002f);
    EXPECT_EQ(contest_state.active, 0);
    EXPECT_NE(ball.get_holder(), nullptr);
    EXPECT_EQ(ball.get_holder()->team_index, contest_state.team->team_index);
    end_match();
    match = MATCH();
  }
}

TEST_F(RuckPhases, ABallThatMovesOverHalfAMetreBeforeTheRuckFormsEndsItInOpenPlay) {
  set_up_ruck(VECTOR_3D(10.0f, 0.0f, 5.0f), 0);
  frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_RUCK_FORMING);
  ball.place_for_restart(VECTOR_3D(10.6f, 0.15f, 5.0f));
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << road_text();
}

TEST_F(RuckPhases, TheFormingRuckIsRefusedNearTouchAndInFrontOfThePosts) {
  struct CASE {
    const char* what;
    VECTOR_3D mark;
    bool may_form;
  };
  // The whole ruck reaches 2.2 m behind the mark.
  const CASE cases[] = {
      {"open field", VECTOR_3D(10.0f, 0.0f, 5.0f), true},
      {"0.5 m from touch", VECTOR_3D(10.0f, 0.0f, 34.0f), false},
      {"0.8 m from touch", VECTOR_3D(10.0f, 0.0f, -33.7f), true},
      {"in line with a post 4 m out", VECTOR_3D(46.0f, 0.0f, 2.8f), false},
      {"in line with a post 6 m out", VECTOR_3D(-44.0f, 0.0f, -3.5f), true},
      {"4 m out but wide of the posts", VECTOR_3D(46.0f, 0.0f, 4.0f), true},
  };
  for (const CASE& c : cases) EXPECT_EQ(ruck_may_form_at(c.mark), c.may_form) << c.what;
}

}  // namespace
