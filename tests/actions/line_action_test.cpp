// The line action on a real back line of the match model: each member finds his place from his
// team's line and runs there, on the sample clip tree.
#include <gtest/gtest.h>

#include <cmath>

#include "action_fixture.h"
#include "actions/movement_actions.h"
#include "actions/run_to_action.h"
#include "animation/gait_table.h"
#include "match_model/formations.h"
#include "match_model/team.h"
#include "match_squad_fixture.h"

namespace {

class LineAction : public ActionFixture {
 protected:
  void SetUp() override {
    ActionFixture::SetUp();
    build_formations();
    fill_match_squad(0, 3);
    teams[0].init(0, 0, squad_for_side(0));
    // Everyone is parked on x = -45, 4 m apart by slot (slot 0 at z = -30, slot 9 at z = 6), and
    // committed. The line test then frees just the one member it wants beside the pivot and
    // expects a line of exactly two.
    for (PLAYER& q : teams[0].players) {
      q.reset_motion(VECTOR_3D(-45.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(q.slot)), 0.0f);
      q.set_committed();
    }
  }
  void TearDown() override {
    squad_for_side(0)->clear();
    ActionFixture::TearDown();
  }
  // The finished action is dropped at the end of the same step, so one call is enough for the
  // second test to find the stand in its place.
  static void step(PLAYER& who) {
    who.close_action_window();
    who.run_current_action();
    who.animate(ACTION_TICK);
    who.drop_finished_action();
  }
  static float distance(const PERSON& who, const VECTOR_3D& at) {
    return std::hypot(at.x - who.kinematics.position.x, at.z - who.kinematics.position.z);
  }
};

}  // namespace

TEST_F(LineAction, AMemberRunsToHisPlaceBesideAStandingOrARunningPivot) {
  struct CASE {
    const char* what;
    float pivot_speed;
    VECTOR_3D member_start;
    float seconds;
  };
  const CASE cases[] = {
      {"standing pivot", 0.0f, {-7.0f, 0.0f, 8.0f}, 5.0f},
      {"running pivot", 6.0f, {-1.5f, 0.0f, 3.0f}, 3.0f},
  };
  for (const CASE& c : cases) {
    // Setting up again parks and commits the whole team, so neither man keeps the place the
    // previous case left him in.
    SetUp();
    TEAM& team = teams[0];
    PLAYER& pivot = team.players[9];
    PLAYER& member = team.players[10];
    pivot.reset_motion(ZERO_VECTOR, 1.5707964f);
    member.reset_motion(c.member_start, 1.5707964f);
    member.set_free();
    if (c.pivot_speed > 0.0f) {
      for (PLAYER* who : {&pivot, &member}) set_running(*who, c.pivot_speed);
    }
    team.resort_all_lists();
    team.back_line.clear();
    const VECTOR_3D far(80.0f, 0.0f, 0.0f);
    const int ticks = static_cast<int>(c.seconds / ACTION_TICK);
    for (int i = 0; i < ticks; ++i) {
      // The run is offered afresh each tick, as a runner given nothing falls back to the stand and
      // stops. At 6 m/s for 3 s the pivot covers about 18 m, so the point 80 m away stays ahead of
      // him throughout.
      if (c.pivot_speed > 0.0f) pivot.push_action(RUN_TO_ACTION(&pivot, 100, far, c.pivot_speed, far));
      // The test never pushes an action to the member himself: rebuilding the line round the pivot
      // has to leave him with the line action, and must come before either man steps.
      team.back_line.rebuild_around(pivot);
      ASSERT_EQ(member.current_action->kind, LINE_ACTION_KIND) << c.what;
      step(pivot);
      step(member);
      team.resort_all_lists();
    }
    const PLAYER_LINE& line = team.back_line.line;
    ASSERT_EQ(line.count, 2) << c.what;
    const int32_t place = line.find_player(&member);
    int32_t between = 0;
    // The place is measured from where the pivot ends up, not from where he began, so a member who
    // merely kept his first position would fail behind a running pivot.
    VECTOR_3D want = pivot.kinematics.position + line.sum_offsets_from(place, between);
    if (c.pivot_speed == 0.0f) {
      // Beside a standing pivot the place is taken to the nearest whole metre.
      want = VECTOR_3D(std::nearbyint(want.x), 0.0f, std::nearbyint(want.z));
      EXPECT_EQ(member.get_speed(), 0.0f) << c.what;
    }
    EXPECT_LT(distance(member, want), 0.5f) << c.what << ": at " << member.kinematics.position.x << ", "
                                            << member.kinematics.position.z << " for " << want.x << ", " << want.z;
    EXPECT_GT(line.get_run_speed(place), 0.0f) << c.what;
  }
}

// No line is built here, so neither man has a place to run to. The action must end within its
// first tick, and the outsider's position is compared exactly to show that he was not moved on the
// way.
TEST_F(LineAction, APlayerOutsideTheLineOrAnOfficialOnlyEndsTheAction) {
  PLAYER& outsider = teams[0].players[3];
  outsider.reset_motion(VECTOR_3D(5.0f, 0.0f, 5.0f), 0.0f);
  outsider.force_action(LINE_ACTION(&outsider, 150));
  step(outsider);
  EXPECT_EQ(outsider.kinematics.position, VECTOR_3D(5.0f, 0.0f, 5.0f));
  EXPECT_EQ(outsider.current_action->kind, STAND_ACTION_KIND);
  p.force_action(LINE_ACTION(&p, 150));
  tick_with(nullptr);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
}
