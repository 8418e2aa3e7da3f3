// The builders of action classes that are not built: they name the action to the handler and
// hand back an action that does nothing, so the tick that offered it still ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actions/catch_actions.h"
#include "actions/gather_ball_action.h"
#include "actions/movement_actions.h"
#include "actions/pass_action.h"
#include "actions/player_actions.h"
#include "actions/unbuilt_actions.h"
#include "match_model/actions_seam.h"
#include "match_model/player.h"

namespace {

struct SEEN {
  int32_t kind;
  std::string name;
  const PERSON* player;
  int32_t priority;
};
std::vector<SEEN> seen;

void note(int32_t kind, const char* name, const PERSON& player, int32_t priority) {
  seen.push_back(SEEN{kind, name, &player, priority});
}

class UnbuiltActions : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    forget_unbuilt_actions();
    install_player_actions();
    install_unbuilt_action_handler(note);
    p.team_index = 0;
    p.slot = 12;
  }
  void TearDown() override {
    install_unbuilt_action_handler(nullptr);
    install_actions_seam(nullptr);
    forget_unbuilt_actions();
  }
  PERSON p;
  ACTION_STORAGE storage;
};

}  // namespace

// Every builder of the installed seam now builds its class, so the report is reached the way a
// builder of a class not built would reach it: told, then offering the do-nothing action.
TEST_F(UnbuiltActions, TheHandlerIsToldAndTheDoNothingActionOfTheKindEndsAtOnce) {
  p.reset_motion(VECTOR_3D(1.0f, 0.0f, 2.0f), 0.5f);
  report_unbuilt_action(REACH_CATCH_ACTION_KIND, "REACH_CATCH_ACTION", p, 371);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(seen[0].name, "REACH_CATCH_ACTION");
  EXPECT_EQ(seen[0].player, &p);
  EXPECT_EQ(seen[0].priority, 371);
  PLAYER_ACTION* action = build_null_action(&storage, &p, 371, REACH_CATCH_ACTION_KIND);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->kind, REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(action->priority, 371);
  // Offered, it wins the slot like the real action would, then ends at once without moving him.
  p.push_action(*action);
  ASSERT_EQ(p.current_action->kind, REACH_CATCH_ACTION_KIND);
  p.close_action_window();
  p.run_current_action();
  EXPECT_TRUE(p.current_action->is_done());
  EXPECT_EQ(p.kinematics.position, VECTOR_3D(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(p.kinematics.velocity, ZERO_VECTOR);
  p.drop_finished_action();
}

TEST_F(UnbuiltActions, TheBuiltMovementClassesReportNothing) {
  const ACTIONS_SEAM& seam = actions_seam();
  PLAYER_ACTION* run = seam.build_intercept_run(&storage, &p, 200, VECTOR_3D(3.0f, 0.0f, 4.0f), 7.5f, 1);
  ASSERT_EQ(run->kind, INTERCEPT_RUN_ACTION_KIND);
  const auto* intercept = static_cast<const INTERCEPT_RUN_ACTION*>(run);
  EXPECT_EQ(intercept->target, VECTOR_3D(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(intercept->speed, 7.5f);
  EXPECT_EQ(intercept->arrival, 1);
  EXPECT_EQ(seam.build_line(&storage, &p, 150)->kind, LINE_ACTION_KIND);
  // The ball's actions are built: each builder gives its own class and reports nothing.
  EXPECT_EQ(seam.build_pass(&storage, &p, 500, 2)->kind, PASS_ACTION_KIND);
  EXPECT_EQ(static_cast<const PASS_ACTION*>(seam.build_pass(&storage, &p, 500, 2))->pass_value, 2);
  EXPECT_EQ(seam.build_receive_pass(&storage, &p, 375, 0)->kind, GATHER_BALL_ACTION_KIND);
  EXPECT_EQ(static_cast<const GATHER_BALL_ACTION*>(seam.build_receive_pass(&storage, &p, 375, 0))->gather_flags,
            GATHER_ANYWHERE);
  EXPECT_EQ(static_cast<const GATHER_BALL_ACTION*>(seam.build_receive_pass(&storage, &p, 1000, 1))->gather_flags, 0u);
  EXPECT_EQ(seam.build_catch(&storage, &p, 375)->kind, CATCH_ACTION_KIND);
  EXPECT_EQ(seam.build_reach_catch(&storage, &p, 375)->kind, REACH_CATCH_ACTION_KIND);
  // So are the maul's ball holder and the binders the contest group builds.
  EXPECT_EQ(seam.build_maul_ball(&storage, &p, 701)->kind, MAUL_ACTION_73_KIND);
  EXPECT_EQ(seam.build_bind(&storage, &p, 700, BIND_ACTION_49_KIND, nullptr, ZERO_VECTOR, 0, 0)->kind,
            BIND_ACTION_49_KIND);
  EXPECT_TRUE(seen.empty());
}

TEST_F(UnbuiltActions, TheRunnersKeepTheFirstReportAndSayItInOneLine) {
  install_unbuilt_action_handler(keep_first_unbuilt_action);
  EXPECT_EQ(first_unbuilt_action(), nullptr);
  report_unbuilt_action(MAUL_ACTION_73_KIND, "MAUL_ACTION_73", p, 375);
  PERSON other;
  other.team_index = 1;
  other.slot = 3;
  report_unbuilt_action(BIND_ACTION_49_KIND, "BIND_ACTION_49", other, 375);
  const UNBUILT_ACTION_REPORT* kept = first_unbuilt_action();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->kind, MAUL_ACTION_73_KIND);
  EXPECT_EQ(kept->team_index, 0);
  EXPECT_EQ(kept->slot, 12);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(print_unbuilt_action_stop());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "stopped: action 73 MAUL_ACTION_73 for team 0 slot 12 priority 375 is not built\n");
  forget_unbuilt_actions();
  EXPECT_FALSE(print_unbuilt_action_stop());
  EXPECT_EQ(first_unbuilt_action(), nullptr);
}

TEST_F(UnbuiltActions, TheGameStopsWithAFatalErrorNamingTheAction) {
  install_unbuilt_action_handler(nullptr);
  EXPECT_EXIT(report_unbuilt_action(MAUL_ACTION_73_KIND, "MAUL_ACTION_73", p, 375), testing::ExitedWithCode(1),
              "Player action 73 MAUL_ACTION_73 is not built");
}
