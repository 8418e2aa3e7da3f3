// A team's controller bindings: attaching, binding after a release, switching, the round robin,
// the off-screen arrows and the reset at the match's end.
#include <gtest/gtest.h>

#include <vector>

#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

// What the seam's callbacks saw, plus the answer they give when asked whether boxes are visible.
// It is a global because the callbacks capture nothing.
struct DRAWN {
  bool boxes_visible = true;
  std::vector<int32_t> markers;
  std::vector<std::vector<int32_t>> arrows;  // the players' slots, then their indicators
  std::vector<const PLAYER_APPEARANCE*> appearances_freed;
} drawn;

// Filled by position, so the entries must follow the member order of PRESENTATION_SEAM. A member
// inserted there shifts each callback after it.
const PRESENTATION_SEAM recording_presentation = {
    nullptr,
    nullptr,
    [](int32_t n, const VECTOR_3D&, float, float, float, const VECTOR_3D*) { drawn.markers.push_back(n); },
    nullptr,
    nullptr,
    [](const VECTOR_3D*) { return drawn.boxes_visible; },
    [](int32_t count, PLAYER* const* players, const int32_t* indicators) {
      // Flattens one call into a single row, so two players give four numbers: two slots and then
      // two indicators. Slots are counted from teams[0], which makes the row meaningful for that
      // team's players.
      std::vector<int32_t> row;
      for (int32_t i = 0; i < count; ++i) row.push_back(static_cast<int32_t>(players[i] - teams[0].players));
      for (int32_t i = 0; i < count; ++i) row.push_back(indicators[i]);
      drawn.arrows.push_back(row);
    },
    [](PLAYER_APPEARANCE& appearance) { drawn.appearances_freed.push_back(&appearance); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr, nullptr, nullptr, nullptr,
};

// Works on the global teams[0], so the controllers are reset both before and after each test to
// keep bindings from leaking into the next one.
class ControllerBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    drawn = DRAWN();
    install_presentation_seam(&recording_presentation);
    team.reset_controllers();
    // Cleared a second time because reset_controllers hands the players' appearances back through
    // the seam, which would otherwise be counted as the test's own.
    drawn = DRAWN();
  }
  void TearDown() override {
    // The reset calls into the seam, so it has to run while the recorder is still installed.
    team.reset_controllers();
    install_presentation_seam(nullptr);
  }
  // The player slot each attached controller holds, in slot order (-1 for none).
  std::vector<int32_t> held() const {
    // Goes by rank, not by attaching order: get_controller_slot(k) yields the k-th attached
    // controller counted in slot order.
    std::vector<int32_t> slots;
    for (int32_t k = 0; k < team.get_controller_count(); ++k) {
      int32_t slot = 0;
      PLAYER* player = nullptr;
      team.get_controller_slot(k, slot, player);
      slots.push_back(player != nullptr ? static_cast<int32_t>(player - team.players) : -1);
    }
    return slots;
  }
  std::vector<int32_t> humans() const {
    std::vector<int32_t> slots;
    for (int32_t s = 0; s < TEAM_SIZE; ++s) {
      if (team.is_slot_human(s)) slots.push_back(s);
    }
    return slots;
  }
  TEAM& team = teams[0];
};

// Attaching binds at once, from player 0 upward. Binding after a release starts instead at the
// scrum-half, slot 8, and serves the controllers in slot order, so 2, 9 and 14 get 8, 9 and 10.
TEST_F(ControllerBindings, AttachedControllersTakeTheFirstFreePlayersAndThenTheScrumHalfOn) {
  team.attach_controller(14, 36);
  team.attach_controller(2, 37);
  team.attach_controller(9, 38);
  EXPECT_EQ(team.get_controller_count(), 3);
  // Slot order 2, 9, 14 holds the players bound second, third and first.
  EXPECT_EQ(held(), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(humans(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(team.get_controller_device(14), 36);
  EXPECT_TRUE(team.players[0].is_human_controlled());

  // Releasing frees the players but keeps the controllers attached, which leaves them pending for
  // the next bind.
  team.release_controlled_players();
  EXPECT_EQ(held(), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_TRUE(humans().empty());
  team.bind_pending_controllers();
  EXPECT_EQ(held(), (std::vector<int32_t>{8, 9, 10}));
  EXPECT_EQ(team.reassign_controllers, 0);
}

TEST_F(ControllerBindings, PendingBindingsSkipHeldPlayersAndGoRoundPastTheFullBack) {
  for (int32_t slot : {0, 1, 2, 3}) team.attach_controller(slot, 36 + slot);
  team.release_controlled_players();
  team.set_controlled_player(0, &team.players[9], 0);
  team.set_controlled_player(1, &team.players[13], 0);
  // Moving controller 1 on to player 14 lets player 13 go, so a controller holds one player at a
  // time.
  team.set_controlled_player(1, &team.players[14], 0);
  team.bind_pending_controllers();
  // The scrum-half is free; then past the held 9 to 10.
  EXPECT_EQ(held(), (std::vector<int32_t>{9, 14, 8, 10}));
  team.bind_pending_controllers();
  EXPECT_EQ(held(), (std::vector<int32_t>{9, 14, 8, 10})) << "nothing pending: nothing changes";

  // With the scrum-half to the full-back held, the walk starts again at the front row.
  team.reset_controllers();
  for (int32_t slot = 0; slot < 9; ++slot) team.attach_controller(slot, 36);
  team.release_controlled_players();
  // Controllers 0 to 6 take players 8 to 14, leaving controllers 7 and 8 pending with nobody free
  // from the scrum-half on. They wrap round to players 0 and 1.
  for (int32_t slot = 0; slot < 7; ++slot) team.set_controlled_player(slot, &team.players[8 + slot], 0);
  team.bind_pending_controllers();
  EXPECT_EQ(held(), (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 0, 1}));
}

// There are sixteen controller slots for fifteen players. The last controller stays attached with
// a null player, so callers must be ready for one.
TEST_F(ControllerBindings, AControllerWithoutAFreePlayerStaysUnbound) {
  for (int32_t slot = 0; slot < CONTROLLER_SLOTS; ++slot) team.attach_controller(slot, 36);
  EXPECT_EQ(team.get_controller_count(), 16);
  std::vector<int32_t> expected;
  for (int32_t s = 0; s < TEAM_SIZE; ++s) expected.push_back(s);
  expected.push_back(-1);
  EXPECT_EQ(held(), expected);
  team.release_controlled_players();
  team.bind_pending_controllers();
  EXPECT_EQ(humans().size(), 15u);
  int32_t slot = 0;
  PLAYER* player = nullptr;
  team.get_controller_slot(15, slot, player);
  EXPECT_EQ(slot, 15);
  EXPECT_EQ(player, nullptr);
}

// Valid slots run from 0 to 15, and anything outside is ignored. Attaching to a slot in use
// replaces its device, 36 by 39, and keeps both the count and the bound player.
TEST_F(ControllerBindings, AttachRefusesBadSlotsAndASeventeenthAndReattachingOnlyMovesTheIndicator) {
  team.attach_controller(16, 36);
  team.attach_controller(-1, 36);
  EXPECT_EQ(team.get_controller_count(), 0);
  team.attach_controller(5, 36);
  team.attach_controller(5, 39);
  EXPECT_EQ(team.get_controller_count(), 1);
  EXPECT_EQ(team.get_controller_device(5), 39);
  EXPECT_EQ(held(), (std::vector<int32_t>{0}));
  EXPECT_EQ(team.get_controller_device(16), NO_CONTROLLER_DEVICE);
  int32_t slot = 0;
  // Starts as a real player so that null afterwards proves the output was written. Rank 1 does not
  // exist with one controller attached, and slot 16 reports that.
  PLAYER* player = &team.players[3];
  team.get_controller_slot(1, slot, player);
  EXPECT_EQ(slot, 16);
  EXPECT_EQ(player, nullptr);
}

TEST_F(ControllerBindings, SwitchingRefusesAPlayerAnotherControllerHolds) {
  team.attach_controller(3, 36);
  team.attach_controller(7, 37);
  // A refused switch changes nothing: controller 7 keeps player 1 and does not end up
  // empty-handed.
  EXPECT_FALSE(team.set_controlled_player(7, &team.players[0], 1));
  EXPECT_EQ(held(), (std::vector<int32_t>{0, 1}));
  // Set to 1 beforehand so that the 4 below shows the switch renewed the marker even though the
  // player stayed the same.
  team.players[0].control_marker_size = 1.0f;
  EXPECT_TRUE(team.set_controlled_player(3, &team.players[0], 1)) << "his own controller";
  EXPECT_FLOAT_EQ(team.players[0].control_marker_size, 4.0f);
  EXPECT_TRUE(team.set_controlled_player(3, &team.players[6], 0));
  EXPECT_EQ(humans(), (std::vector<int32_t>{1, 6}));
  EXPECT_FALSE(team.set_controlled_player(3, &teams[1].players[4], 0)) << "another team's player";
  EXPECT_FALSE(team.set_controlled_player(16, &team.players[8], 0));
  // A null player is a valid request that releases the current one, and it succeeds.
  EXPECT_TRUE(team.set_controlled_player(7, nullptr, 0));
  EXPECT_EQ(humans(), (std::vector<int32_t>{6}));
}

// The counter starts at 0 and moves on before it answers, so with two controllers the first turn
// goes to rank 1, slot 7, and the next to rank 0, slot 3. With none attached the result is
// CONTROLLER_SLOTS, which is no valid slot and has to be checked for.
TEST_F(ControllerBindings, TheRoundRobinGoesByRank) {
  team.attach_controller(3, 36);
  team.attach_controller(7, 37);
  std::vector<int32_t> slots;
  std::vector<int32_t> ranks;
  for (int i = 0; i < 4; ++i) {
    int32_t rank = -1;
    slots.push_back(team.next_controller_slot(rank));
    ranks.push_back(rank);
  }
  EXPECT_EQ(slots, (std::vector<int32_t>{7, 3, 7, 3}));
  EXPECT_EQ(ranks, (std::vector<int32_t>{1, 0, 1, 0}));
  team.reset_controllers();
  int32_t rank = -1;
  EXPECT_EQ(team.next_controller_slot(rank), CONTROLLER_SLOTS);
  EXPECT_EQ(rank, 0);
}

TEST_F(ControllerBindings, OffScreenPlayersGetArrowsInTheirControllersColours) {
  team.mark_offscreen_controlled_players();
  EXPECT_TRUE(drawn.markers.empty()) << "a computer team";
  team.attach_controller(4, 37);
  team.attach_controller(1, 36);
  team.mark_offscreen_controlled_players();
  EXPECT_TRUE(drawn.arrows.empty()) << "both on screen";
  drawn.boxes_visible = false;
  team.mark_offscreen_controlled_players();
  ASSERT_EQ(drawn.arrows.size(), 1u);
  // The row is in slot order, not attaching order: controller 1 came second and holds player 1
  // with indicator 36, then controller 4 holds player 0 with 37. Both share a single call and a
  // single marker 41.
  EXPECT_EQ(drawn.arrows[0], (std::vector<int32_t>{1, 0, 36, 37}));
  EXPECT_EQ(drawn.markers, (std::vector<int32_t>{41}));
}

// Compares the two ways to clear a team: both remove the controllers, while the reset also drops a
// pending reassign request, restarts the round robin and gives back the looks.
TEST_F(ControllerBindings, DetachingAndTheMatchEndLeaveAComputerTeam) {
  team.attach_controller(2, 36);
  team.attach_controller(6, 37);
  detach_team_controllers(team);
  EXPECT_EQ(team.get_controller_count(), 0);
  EXPECT_TRUE(humans().empty());
  EXPECT_EQ(team.get_controller_device(2), NO_CONTROLLER_DEVICE);
  team.attach_controller(2, 36);
  team.request_controller_reassign();
  team.reset_controllers();
  EXPECT_EQ(team.get_controller_count(), 0);
  EXPECT_EQ(team.reassign_controllers, 0);
  EXPECT_EQ(team.next_controller, 0);
  EXPECT_TRUE(humans().empty());
  // Each player's looks go back once, through the presentation that counts the shared models' users.
  ASSERT_EQ(drawn.appearances_freed.size(), static_cast<size_t>(TEAM_SIZE));
  for (int32_t s = 0; s < TEAM_SIZE; ++s) EXPECT_EQ(drawn.appearances_freed[s], &team.players[s].appearance);
}

}  // namespace
