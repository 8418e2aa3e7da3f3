// The phase ids the player actions compare are the match flow's own.
#include <gtest/gtest.h>

#include <string>

#include "actions/action_phases.h"
#include "match_flow/phase_table.h"

// The actions have phase constants of their own, and this test ties them to the phase table; if an
// id moved on one side only, an action would test for the wrong phase. Three are checked by name
// alone (the scrum's back row and the two touch kicks), the ruck and maul ids by constant alone,
// and the other six both ways.
TEST(ActionPhases, TheIdsTheActionsCompareAreThePhaseTables) {
  struct CASE {
    int32_t action_side;
    const char* name;
  };
  const CASE cases[] = {
      {ACTION_PHASE_KICK_OFF, "kick_off_kick_phase"},
      {ACTION_PHASE_RESTART_KICK, "restart_kick_phase"},
      {ACTION_PHASE_OPEN_PLAY, "open_play_phase"},
      {ACTION_PHASE_SCRUM_BACK_ROW, "scrum_back_row_phase"},
      {ACTION_PHASE_FREE_KICK_TOUCH_KICK, "free_kick_touch_kick_phase"},
      {ACTION_PHASE_PENALTY_TOUCH_KICK, "penalty_touch_kick_phase"},
      {ACTION_PHASE_GOAL_KICK, "goal_kick_phase"},
      {ACTION_PHASE_CONVERSION_KICK, "conversion_kick_phase"},
      {ACTION_PHASE_DROP_OUT_KICK, "drop_out_kick_phase"},
  };
  EXPECT_EQ(ACTION_PHASE_RUCK_CONTEST, PHASE_RUCK_CONTEST);
  EXPECT_EQ(ACTION_PHASE_MAUL_FORMING, PHASE_MAUL_FORMING);
  EXPECT_EQ(ACTION_PHASE_MAUL_CONTEST, PHASE_MAUL_CONTEST);
  // Wrapping the name in std::string compares characters, where two plain pointers would be
  // compared by address.
  for (const CASE& c : cases) EXPECT_EQ(std::string(phase_name(c.action_side)), c.name) << c.action_side;
  EXPECT_EQ(ACTION_PHASE_KICK_OFF, PHASE_KICK_OFF_KICK);
  EXPECT_EQ(ACTION_PHASE_RESTART_KICK, PHASE_RESTART_KICK);
  EXPECT_EQ(ACTION_PHASE_OPEN_PLAY, PHASE_OPEN_PLAY);
  EXPECT_EQ(ACTION_PHASE_GOAL_KICK, PHASE_GOAL_KICK);
  EXPECT_EQ(ACTION_PHASE_CONVERSION_KICK, PHASE_CONVERSION_KICK);
  EXPECT_EQ(ACTION_PHASE_DROP_OUT_KICK, PHASE_DROP_OUT_KICK);
}
