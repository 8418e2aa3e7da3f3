// A seam table written before its seam grew leaves the new entries null; installing it fills them
// from the null table and keeps what it gave.
#include <gtest/gtest.h>

#include "match_model/actions_seam.h"
#include "match_model/player.h"

namespace {

PLAYER_ACTION* own_stand(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, 77);
}

}  // namespace

TEST(ActionsSeam, AnOlderTableGetsTheNullBuildersForTheEntriesItLacks) {
  ACTIONS_SEAM older{};
  older.build_stand = own_stand;
  install_actions_seam(&older);
  const ACTIONS_SEAM& seam = actions_seam();
  PERSON p;
  ACTION_STORAGE storage;
  EXPECT_EQ(seam.build_stand(&storage, &p, 5)->kind, 77);
  ASSERT_NE(seam.build_reach_catch, nullptr);
  PLAYER_ACTION* reach = seam.build_reach_catch(&storage, &p, 375);
  EXPECT_EQ(reach->kind, REACH_CATCH_ACTION_KIND);
  EXPECT_EQ(reach->priority, 375);
  ASSERT_NE(seam.build_intercept_run, nullptr);
  EXPECT_EQ(seam.build_intercept_run(&storage, &p, 200, ZERO_VECTOR, 1.0f, 0)->kind, INTERCEPT_RUN_ACTION_KIND);
  install_actions_seam(nullptr);
  EXPECT_EQ(actions_seam().build_stand(&storage, &p, 5)->kind, STAND_ACTION_KIND);
}
