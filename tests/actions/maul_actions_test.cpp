// The maul's actions over the generated maul clips: the ball's road from the holder to the
// receiver and back to the lead, with the maul's flags as the world is told them, the release
// that launches once though its clip ends again, and the tackler steered onto the maul's place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "actions/maul_actions.h"
#include "ball_actions_fixture.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"

namespace {

// Filled in call order by the world's setters and compared whole at the end of a test. It stands
// at namespace scope because the seam's lambdas capture nothing and can reach only globals.
std::vector<std::string> flags_said;
// Where the world says the push body is. The tests also place their players relative to it, so
// moving it moves the whole scene.
VECTOR_3D body(6.0f, 0.0f, 2.0f);

const MATCH_SEAM maul_match = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return ACTION_TICK; };
  t.phase_id = [] { return int32_t{47}; };
  return t;
}();

// The three setters log a name and a value instead of changing state. std::to_string takes the
// uint8_t as an int, so 1 is logged as the text "1" and not as a control character.
const ACTIONS_WORLD_SEAM maul_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.contest_active = [] { return int32_t{1}; };
  w.push_body_position = [](VECTOR_3D& out) { out = body; };
  w.set_maul_ball_passing = [](uint8_t v) { flags_said.push_back("ball_passing " + std::to_string(v)); };
  w.set_maul_pass_back_running = [](uint8_t v) { flags_said.push_back("pass_back_running " + std::to_string(v)); };
  w.set_maul_over = [](uint8_t v) { flags_said.push_back("maul_over " + std::to_string(v)); };
  w.tackle_maul_place = [](VECTOR_3D& out) { out = VECTOR_3D(-0.7f, 0.0f, 0.2f); };
  return w;
}();

// Passed both to set_maul_group and to add_member. The places keep their default values, since the
// tests measure positions from the push body and the players.
const VECTOR_3D PLACES[MAUL_PLACES] = {};

class MaulActions : public BallActionFixture {
 protected:
  // The seams go in after the base set-up, so whatever it installs cannot replace them. The log is
  // cleared here because it outlives each test.
  void SetUp() override {
    BallActionFixture::SetUp();
    install_match_seam(&maul_match);
    install_actions_world_seam(&maul_world);
    flags_said.clear();
    group = &teams[0].contest_group;
    teams[0].set_maul_group(PLACES);
    group->active = 1;
  }
  // Steps the players until the test holds or the ticks run out; the ticks taken.
  template <class UNTIL>
  int step_until(std::initializer_list<PLAYER*> players, UNTIL until, int limit = 600) {
    // The test is tried before each step, so a condition that already holds gives 0. It is not
    // tried again after the last step, so a return equal to the limit means it was never seen to
    // hold; callers therefore assert a count below 600.
    for (int i = 0; i < limit; ++i) {
      if (until()) return i;
      step(players);
    }
    return limit;
  }
  // Points into team 0's own contest group and owns nothing. Only team 0's players can be members
  // through it.
  CONTEST_GROUP* group = nullptr;
};

}  // namespace

// Runs the four actions 75, 76, 77 and 78 in turn on one maul, each pushed only after the one
// before has brought the ball to the state it needs.
TEST_F(MaulActions, TheBallGoesToTheReceiverAndBackToTheLeadLooseOnlyBetweenReleaseAndGather) {
  PLAYER& holder = put(0, 4, body, LOCO_HALF_PI);
  PLAYER& receiver = put(0, 5, body + VECTOR_3D(-0.8f, 0.0f, 0.0f), LOCO_HALF_PI);
  PLAYER& lead = put(0, 8, body + VECTOR_3D(-4.0f, 0.0f, 0.0f), LOCO_HALF_PI);
  group->add_member(holder, PLACES[0], MAUL_SLOT_RECORDS[0]);
  group->add_member(receiver, PLACES[1], MAUL_SLOT_RECORDS[1]);
  group->ball_slot = 0;
  ball.give_to_player(holder, 0.0f);
  // Naming the list keeps its backing array alive for the whole test, so the same three players
  // can be stepped together every time.
  const std::initializer_list<PLAYER*> all = {&holder, &receiver, &lead};

  holder.push_action(MAUL_ACTION_75(&holder, 750, group));
  step(all);
  EXPECT_EQ(holder.anim_state.get_anim(), 566);
  EXPECT_FLOAT_EQ(holder.anim_state.rate, 2.5f);
  EXPECT_EQ(ball.get_holder(), &holder) << "held while 566 plays";
  // The ball leaves him as his clip ends, not when the action starts. The assert stops the test
  // here if it never does, as the receiver's action needs a loose ball.
  ASSERT_LT(step_until(all, [] { return ball.get_holder() == nullptr; }), 600);
  // The slot index moves on with the release: 0 was the holder's, 1 is the receiver's, and the
  // pass back below raises it to 2.
  EXPECT_EQ(group->ball_slot, 1);
  EXPECT_EQ(holder.anim_state.get_anim(), MAUL_SLOT_RECORDS[0].ids[5]) << "his holding clip: the group is not pushing";

  receiver.push_action(MAUL_ACTION_76(&receiver, 750));
  step(all);
  EXPECT_EQ(ball.get_holder(), &receiver);
  // He has to reach his loop, 564, before the next action is pushed, so that the pass back starts
  // from the settled hold.
  ASSERT_LT(step_until(all, [&] { return receiver.anim_state.get_anim() == 564; }), 600);

  receiver.push_action(MAUL_ACTION_77(&receiver, 750));
  step(all);
  EXPECT_EQ(receiver.anim_state.get_anim(), 569);
  ASSERT_LT(step_until(all, [] { return ball.get_holder() == nullptr; }), 600);
  EXPECT_EQ(receiver.anim_state.get_anim(), 571);
  EXPECT_EQ(group->ball_slot, 2);

  lead.push_action(MAUL_ACTION_78(&lead, 750, &receiver));
  step(all);
  EXPECT_EQ(ball.get_holder(), nullptr) << "loose until the lead's gather";
  ASSERT_LT(step_until(all, [] { return ball.get_holder() != nullptr; }), 600);
  EXPECT_EQ(ball.get_holder(), &lead);
  EXPECT_EQ(lead.anim_state.get_anim(), 572);
  EXPECT_EQ(lead.current_action->kind, MAUL_ACTION_78_KIND) << "his action runs its last clip as the maul ends";
  // The gather point is an offset from where the receiver stands now, so it is worked out after
  // the gather. Height is left out of the distance, which may be up to 0.1.
  const VECTOR_3D gather = receiver.kinematics.position + VECTOR_3D(-1.0842f, 0.0f, -0.15307f);
  EXPECT_LT(std::hypot(lead.kinematics.position.x - gather.x, lead.kinematics.position.z - gather.z), 0.1f);
  const std::vector<std::string> expected = {"ball_passing 1",      "ball_passing 0", "pass_back_running 1",
                                             "pass_back_running 0", "maul_over 1"};
  // The whole list is compared, so a flag told twice, left out or told in another order fails.
  EXPECT_EQ(flags_said, expected);
}

// Drives the action by hand, not through the player, so that the end of its clip can be delivered
// twice.
TEST_F(MaulActions, TheReleaseLaunchesOnceButTheBallSlotRisesAtEachEnd) {
  PLAYER& holder = put(0, 4, body, LOCO_HALF_PI);
  group->add_member(holder, PLACES[0], MAUL_SLOT_RECORDS[0]);
  group->ball_slot = 0;
  ball.give_to_player(holder, 0.0f);
  MAUL_ACTION_75 release(&holder, 750, group);
  release.update();
  release.anim_ended(0.0f);
  EXPECT_EQ(ball.get_holder(), nullptr);
  EXPECT_TRUE(release.is_done());
  PLAYER& other = put(0, 6, body + VECTOR_3D(3.0f, 0.0f, 0.0f), 0.0f);
  // Another player holds the ball before the second clip end. A second launch would take it from
  // him and leave no holder, which the next check would catch.
  ball.give_to_player(other, 0.0f);
  release.anim_ended(0.0f);
  EXPECT_EQ(ball.get_holder(), &other) << "no second launch";
  // Both ends count, though only the first launched: 0 becomes 1, then 2.
  EXPECT_EQ(group->ball_slot, 2);
}

TEST_F(MaulActions, TheTacklerIsSteeredOntoTheMaulsFirstPlaceBySide) {
  for (int32_t team : {0, 1}) {
    PLAYER& tackler = put(team, 3, body + VECTOR_3D(-1.5f, 0.0f, 1.0f), team == 0 ? LOCO_HALF_PI : -LOCO_HALF_PI);
    tackler.push_action(MAUL_ACTION_74(&tackler, 1000));
    step(tackler);
    EXPECT_EQ(tackler.anim_state.get_anim(), 574);
    const float s = team == 0 ? 1.0f : -1.0f;
    const VECTOR_3D place = body + VECTOR_3D(-0.7f, 0.0f, 0.2f) * s;
    const int ticks = step_until({&tackler}, [&] { return tackler.current_action->kind != MAUL_ACTION_74_KIND; });
    EXPECT_LT(ticks, 600) << team;
    EXPECT_LT(std::hypot(tackler.kinematics.position.x - place.x, tackler.kinematics.position.z - place.z), 0.1f) << team;
    EXPECT_EQ(tackler.kinematics.speed, 0.0f) << team;
  }
}

// The carrier held up turns into the maul and the holder keeps his loop: both stand still, and
// the loop is started only when it is not already playing.
TEST_F(MaulActions, TheHeldUpCarrierTurnsInAndTheHolderKeepsHisLoop) {
  PLAYER& carrier = put(1, 10, body, 0.0f);
  // He comes in moving, so the zero speed after one step shows that the action stopped him.
  carrier.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, 3.0f));
  carrier.push_action(MAUL_ACTION_72(&carrier, 1000));
  step(carrier);
  EXPECT_EQ(carrier.anim_state.get_anim(), 563);
  EXPECT_EQ(carrier.kinematics.speed, 0.0f);
  ASSERT_LT(step_until({&carrier}, [&] { return carrier.current_action->kind != MAUL_ACTION_72_KIND; }), 600);
  EXPECT_EQ(carrier.anim_state.get_anim(), 564);

  PLAYER& holder = put(0, 4, body + VECTOR_3D(1.0f, 0.0f, 0.0f), LOCO_HALF_PI);
  holder.push_action(MAUL_ACTION_73(&holder, 701));
  step(holder);
  EXPECT_EQ(holder.anim_state.get_anim(), 564);
  EXPECT_NE(holder.current_action->kind, MAUL_ACTION_73_KIND) << "done at once: the group offers it again";
  // Offered every tick as the group does, the loop runs on rather than starting again.
  float into_loop = holder.anim_state.get_time();
  // A restart would send the clip time back, so each tick's time must exceed the one before. The
  // clip is asserted first, since times from two different clips cannot be compared.
  for (int i = 0; i < 5; ++i) {
    holder.push_action(MAUL_ACTION_73(&holder, 701));
    step(holder);
    ASSERT_EQ(holder.anim_state.get_anim(), 564);
    EXPECT_GT(holder.anim_state.get_time(), into_loop) << i;
    into_loop = holder.anim_state.get_time();
  }
}
