// What the player actions read of the match once the game installs the actions' world.
#include <gtest/gtest.h>

#include "actions/actions_world_seam.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"

namespace {

using ActionsWorld = MatchTest;

TEST_F(ActionsWorld, TheClockEntriesFollowTheMatch) {
  install_actions_world();
  start(4, 0, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  match.start_clock();
  for (int i = 0; i < 30; ++i) frame(16);
  EXPECT_GT(match.get_match_time(), 0.0f);
  EXPECT_EQ(world.match_time(), match.get_match_time());
  EXPECT_EQ(world.half_length(), 300.0f);
  EXPECT_EQ(world.is_first_half(), 1);
  match.flags &= ~MATCH_FLAG_FIRST_HALF;
  EXPECT_EQ(world.is_first_half(), 0);
  // What the match flow does not answer keeps the null answer.
  world.set_lead_ready(0, 1);
  install_actions_world_seam(nullptr);
  EXPECT_EQ(actions_world_seam().match_time(), 0.0f);
}

}  // namespace
