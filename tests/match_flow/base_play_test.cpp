// Play from the base of a contest: the controls read from a person's snapshots, the receivers a
// repeated pass request moves out to, and the computer's run or pass for both sides.
#include <gtest/gtest.h>

#include "actions/base_pickup_pass_action.h"
#include "actions/pack_actions.h"
#include "match_fixture.h"
#include "match_flow/contest_controls.h"
#include "match_flow/contest_state.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"

namespace {

constexpr uint16_t BUTTON_0 = 0x0100;
constexpr uint16_t BUTTON_1 = 0x0200;
constexpr uint16_t BUTTON_2 = 0x0400;
constexpr uint16_t BUTTON_3 = 0x0800;
constexpr uint16_t TURNED_LEFT = 0x0004;
constexpr uint16_t TURNED_RIGHT = 0x0008;

class BasePlay : public MatchTest {
 protected:
  // Frees every player of both teams and marks his action done before dropping it, so that no
  // action left by the start of the match stands in the way of the one a test asks for.
  void SetUp() override {
    MatchTest::SetUp();
    start();
    contest_state = CONTEST_STATE();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        p.set_free();
        p.current_action->set_done();
        p.drop_finished_action();
      }
    }
  }
  void TearDown() override {
    // The contest state and the snapshots are globals that outlive the fixture; without this reset
    // a held button or an assigned controller would carry over into the next test.
    contest_state = CONTEST_STATE();
    for (CONTROLLER_SNAPSHOT& s : controller_snapshots) s = CONTROLLER_SNAPSHOT();
    MatchTest::TearDown();
  }
  // Replaces the device's whole snapshot, so nothing stays from the case before. A newly pressed
  // button also counts as held: new presses 0x0100 with 0x0400 held give a held mask of 0x0500.
  static void snapshot(int32_t device, uint16_t new_presses, uint16_t held) {
    CONTROLLER_SNAPSHOT& s = controller_snapshots[device];
    s = CONTROLLER_SNAPSHOT();
    s.new_presses = new_presses;
    s.held = held | new_presses;
  }
  // Valid only while the group has a lead player and he has a current action, since both pointers
  // are followed unchecked.
  static int32_t lead_kind(const TEAM& team) { return team.contest_group.lead_player->current_action->kind; }
};

// The rows with several buttons fix the precedence while button 2 is held: buttons 0, 1 and 3
// together run left, taking 0 away runs right, and only button 3 alone passes back. Without button
// 2 the same buttons 0 and 1 pass instead of run.
TEST_F(BasePlay, APersonsBallPlayIsReadInTheOrderRunLeftRunRightPassBackPassLeftPassRight) {
  contest_state.controller[0] = 0;
  struct CASE {
    const char* what;
    uint16_t new_presses;
    uint16_t held;
    int32_t choice;
  };
  const CASE cases[] = {
      {"nothing", 0, 0, BASE_PLAY_NONE},
      {"button 0", BUTTON_0, 0, BASE_PLAY_PASS_LEFT},
      {"button 1", BUTTON_1, 0, BASE_PLAY_PASS_RIGHT},
      {"button 0 with button 2 held", BUTTON_0, BUTTON_2, BASE_PLAY_RUN_LEFT},
      {"button 1 with button 2 held", BUTTON_1, BUTTON_2, BASE_PLAY_RUN_RIGHT},
      {"button 3 with button 2 held", BUTTON_3, BUTTON_2, BASE_PLAY_PASS_BACK},
      {"buttons 0, 1 and 3 with button 2 held", BUTTON_0 | BUTTON_1 | BUTTON_3, BUTTON_2, BASE_PLAY_RUN_LEFT},
      {"buttons 1 and 3 with button 2 held", BUTTON_1 | BUTTON_3, BUTTON_2, BASE_PLAY_RUN_RIGHT},
  };
  for (const CASE& c : cases) {
    snapshot(0, c.new_presses, c.held);
    EXPECT_EQ(read_ball_play_choice(teams[0]), c.choice) << c.what;
  }
  // A computer team's contest has no controller: nothing is ever read.
  contest_state.controller[0] = NO_CONTEST_CONTROLLER;
  // The snapshot of the last case still has buttons 1, 2 and 3 down, so the empty answer can come
  // only from the missing controller.
  EXPECT_EQ(read_ball_play_choice(teams[0]), BASE_PLAY_NONE);
}

TEST_F(BasePlay, ThePackControlsFollowTheSideAndPushingNeedsThePermission) {
  struct CASE {
    const char* what;
    int32_t team;
    uint16_t held;
    uint8_t may_push;
    uint32_t flags;
  };
  // Toward the opponents is right for side 0, left for side 1.
  const CASE cases[] = {
      {"side 0 right", 0, TURNED_RIGHT, 1, CONTEST_PUSHING},
      {"side 0 left", 0, TURNED_LEFT, 1, CONTEST_HOLDING},
      {"side 1 left", 1, TURNED_LEFT, 1, CONTEST_PUSHING},
      {"side 1 right", 1, TURNED_RIGHT, 1, CONTEST_HOLDING},
      {"side 0 right without the permission", 0, TURNED_RIGHT, 0, 0u},
      {"side 0 up", 0, 0x0001, 1, CONTEST_WHEEL_POSITIVE},
      {"side 1 up", 1, 0x0001, 1, CONTEST_WHEEL_NEGATIVE},
  };
  for (const CASE& c : cases) {
    TEAM& team = teams[c.team];
    // The expected flags depend on the side and the rows pick a team by index, so the two must
    // agree for the table to mean anything.
    ASSERT_EQ(team.side, c.team);
    contest_state.controller[c.team] = 3;
    snapshot(3, 0, c.held);
    team.contest_group.may_push = c.may_push;
    read_pack_controls(team);
    // Compares the whole flag word. The same team serves several rows, so a reading must replace
    // the earlier one: side 0 has pushing set by the first row and must show holding alone after
    // the second.
    EXPECT_EQ(team.contest_group.outcome, c.flags) << c.what;
  }
}

// The counter's sign is the direction, negative for left and positive for right, and its size is
// the receiver's place from 1 to 3. Receiver code 0 asks for one further out: -1 becomes -2, which
// is pass option 3 + 1 and so player 10. A code other than 0 names the place itself, as 2 does in
// the row that turns from left to right.
TEST_F(BasePlay, ARepeatedPassRequestMovesOneReceiverOutButNeverPastTheThird) {
  TEAM& team = teams[0];
  PLAYER& lead = team.players[SCRUM_HALF_SLOT];
  team.contest_group.lead_player = &lead;
  // The second block of pass options is list 0, the first list 1.
  for (int32_t d = 0; d < 3; ++d) {
    team.pass_options[3 + d] = &team.players[9 + d];
    team.pass_options[d] = &team.players[12 + d];
  }
  struct CASE {
    const char* what;
    int32_t choice;
    int32_t counter_before;
    int32_t receiver_code;
    int32_t counter_after;
    // Slot of the receiver expected in the link, or -1 where the request changes nothing and the
    // link must stay empty.
    int32_t partner_slot;
  };
  const CASE cases[] = {
      {"left again from the first", BASE_PLAY_PASS_LEFT, -1, 0, -2, 10},
      {"left again from the third", BASE_PLAY_PASS_LEFT, -3, 0, -3, -1},
      {"left with the receiver chosen", BASE_PLAY_PASS_LEFT, -2, -1, -1, 9},
      {"right again from the second", BASE_PLAY_PASS_RIGHT, 2, 0, 3, 14},
      {"right again from the third", BASE_PLAY_PASS_RIGHT, 3, 0, 3, -1},
      {"right after a left", BASE_PLAY_PASS_RIGHT, -1, 2, 2, 13},
      {"back to the best receiver", BASE_PLAY_PASS_BACK, -2, 0, 0, 5},
  };
  team.best_receiver = &team.players[5];
  for (const CASE& c : cases) {
    lead.current_action->set_done();
    lead.drop_finished_action();
    lead.link.counter = c.counter_before;
    // Emptied before each case, so that a request already at the third receiver can be seen to
    // leave the partner alone.
    lead.link.partner = nullptr;
    EXPECT_TRUE(perform_base_play(team, c.choice, c.receiver_code, false));
    EXPECT_EQ(lead_kind(team), BASE_PICKUP_PASS_ACTION_KIND) << c.what;
    EXPECT_EQ(lead.link.counter, c.counter_after) << c.what;
    if (c.partner_slot < 0) {
      EXPECT_EQ(lead.link.partner, nullptr) << c.what;
    } else {
      ASSERT_NE(lead.link.partner, nullptr) << c.what;
      EXPECT_EQ(lead.link.partner->slot, c.partner_slot) << c.what;
    }
  }
}

// The pitch is 34.5 m from its middle to a touchline, so a lead at z = 20 has 14.5 m to run and
// one at 25.5 has 9 m. In the first row his own men stand at z = 23 and the opponents at 17, which
// makes +z the free side and gives side 0 kind 52. At 25.5 the same choice falls under ten metres
// and becomes 53.
TEST_F(BasePlay, TheComputerRunsToTheFreeSideAndTurnsARunAtATouchlineUnderTenMetresAway) {
  struct CASE {
    const char* what;
    int32_t team;
    float lead_z;
    // Where his own free players stand across the pitch from him; the opponents stand the other way.
    float own_across;
    int32_t kind;
  };
  // Side 0 runs toward +z with 52 and toward -z with 53; side 1 the other way round.
  const CASE cases[] = {
      {"side 0, 14.5 m from the touchline he runs at", 0, 20.0f, 3.0f, BIND_ACTION_52_KIND},
      {"side 0, 9 m from it: turned round", 0, 25.5f, 3.0f, BIND_ACTION_53_KIND},
      {"side 0 running toward -z, 9 m from that touchline: turned round", 0, -25.5f, -3.0f, BIND_ACTION_52_KIND},
      {"side 1, 14.5 m from the touchline he runs at", 1, -20.0f, -3.0f, BIND_ACTION_52_KIND},
      {"side 1, 9 m from it: turned round", 1, -25.5f, -3.0f, BIND_ACTION_53_KIND},
      {"side 1 running toward +z, 9 m from that touchline: turned round", 1, 25.5f, 3.0f, BIND_ACTION_52_KIND},
  };
  for (const CASE& c : cases) {
    TEAM& team = teams[c.team];
    PLAYER& lead = team.players[SCRUM_HALF_SLOT];
    // This loop moves the lead along with his team, so his own position has to be set after it.
    for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(0.0f, 0.0f, c.lead_z + c.own_across), 0.0f);
    for (PLAYER& p : team.opponents->players) p.reset_motion(VECTOR_3D(2.0f, 0.0f, c.lead_z - c.own_across), 0.0f);
    lead.reset_motion(VECTOR_3D(0.0f, 0.0f, c.lead_z), 0.0f);
    lead.current_action->set_done();
    lead.drop_finished_action();
    team.contest_group.lead_player = &lead;
    EXPECT_TRUE(choose_base_play(team));
    EXPECT_EQ(lead_kind(team), c.kind) << c.what;
  }
}

}  // namespace
