// Who has the ball: hand-overs with the laws' check, the replay's records and the controllers that
// follow the ball; restarts; the ball in the carrier's hand; the small queries.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "fake_clip_table.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"

namespace {

// The ball hand of every clip, and the clips that hold no ball or play mirrored.
VECTOR_3D hand_at{0.3f, 1.0f, 0.2f};
constexpr int32_t NO_BALL_CLIP = 20;
constexpr int32_t MIRRORED_CLIP = 21;
// Kept at namespace scope because it is installed by address and must outlive the set-up function.
ANIMATION_SEAM hand_seam;

// A mirrored slot's frame comes reflected, as the animation layer gives it.
void hand_frame(int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip, int32_t bone, float, int32_t,
                float) {
  // With no turn of its own in the hand, the ball's orientation comes from the carrier's heading
  // alone.
  rotation.set_identity();
  position = bone == BALL_HAND_BONE ? hand_at : ZERO_VECTOR;
  if (clip == MIRRORED_CLIP) position.x = -position.x;
}
int32_t no_ball_bone(int32_t clip) { return clip == NO_BALL_CLIP ? 1 : 0; }
int32_t mirrored(int32_t clip) { return clip == MIRRORED_CLIP ? 1 : 0; }

// Two full teams, a hand whose place the tests choose, a new ball and the recorded services.
// Controllers are attached by the tests that need them.
class BallPossession : public ::testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    // Copies the seam in use once the teams are set up, then replaces three entries, so the others
    // go on working as they did.
    hand_seam = animation_seam();
    hand_seam.pose_bone_frame_at = hand_frame;
    hand_seam.clip_has_no_ball_bone = no_ball_bone;
    hand_seam.clip_is_mirrored = mirrored;
    install_animation_seam(&hand_seam);
    // Some tests move the hand, so its place is put back for each of them.
    hand_at = VECTOR_3D(0.3f, 1.0f, 0.2f);
    renew_ball();
    calls = &record_ball_services();
    random_seed(1);
  }
  void TearDown() override {
    // The teams keep their controllers from one match set-up to the next.
    for (TEAM& t : teams) {
      for (uint8_t& a : t.controller_attached) a = 0;
      for (PLAYER*& p : t.controlled_player) p = nullptr;
      for (uint8_t& h : t.slot_human) h = 0;
      t.controller_count = 0;
    }
    stop_recording_ball_services();
    renew_ball();
    tear_down_match_teams();
  }
  PLAYER& player(int32_t team, int32_t slot) { return teams[team].players[slot]; }
  // These four fields have to agree: the attached mark, the player held, the human mark of his
  // slot and the count. The player must belong to the given team, since his slot number is used to
  // index that team's marks.
  void attach_controller(int32_t team, int32_t controller, PLAYER& held) {
    TEAM& t = teams[team];
    t.controller_attached[controller] = 1;
    t.controlled_player[controller] = &held;
    t.slot_human[held.slot] = 1;
    ++t.controller_count;
  }
  // A pass from the passer's hand, caught at once.
  void pass(PLAYER& from, PLAYER& to) {
    ball.give_to_player(from, 0.0f);
    ball.launch_to_point(to.kinematics.position + VECTOR_3D(0.0f, 1.0f, 0.0f), 0.8f, 0.0f, SPIN_PASS, 70);
    // Giving the ball to the passer may bind a controller too. Clearing here leaves just what the
    // catch does.
    calls->bindings.clear();
    ball.give_to_player(to, 0.0f);
  }
  BALL_SERVICE_CALLS* calls = nullptr;
};

TEST(BallPitchZone, LinesBelongToTheInnerZone) {
  struct CASE {
    VECTOR_3D point;
    int32_t zone;
  };
  // A line counts as part of the zone inside it: x 72.5 is still in-goal and 72.6 is dead. Beyond
  // the goal line a point wide of the pitch is dead, not in touch, and height plays no part, as
  // the case at 9 m shows.
  const CASE cases[] = {
      {{0.0f, 0.0f, 0.0f}, ZONE_FIELD_OF_PLAY}, {{72.5f, 0.0f, 0.0f}, ZONE_IN_GOAL},
      {{72.6f, 0.0f, 0.0f}, ZONE_DEAD},         {{50.0f, 0.0f, 34.5f}, ZONE_FIELD_OF_PLAY},
      {{50.1f, 0.0f, 35.0f}, ZONE_DEAD},         {{0.0f, 0.0f, -34.6f}, ZONE_TOUCH},
      {{-60.0f, 9.0f, 10.0f}, ZONE_IN_GOAL},     {{-72.6f, 0.0f, 0.0f}, ZONE_DEAD},
  };
  for (const CASE& c : cases) EXPECT_EQ(pitch_zone(c.point), c.zone) << c.point.x << " " << c.point.z;
}

TEST_F(BallPossession, CatchFromATeamMatesPassPassesControlToTheNextController) {
  PLAYER& passer = player(0, 2);
  PLAYER& other = player(0, 5);
  PLAYER& catcher = player(0, 7);
  attach_controller(0, 3, passer);
  attach_controller(0, 9, other);
  // Controller 3 holds the passer and no controller holds the catcher, so the next attached one,
  // 9, must be bound to him.
  pass(passer, catcher);
  ASSERT_EQ(calls->bindings.size(), 1u);
  EXPECT_EQ(calls->bindings[0].team, &teams[0]);
  EXPECT_EQ(calls->bindings[0].controller_slot, 9);
  EXPECT_EQ(calls->bindings[0].player, &catcher);
  // The second controller's pass goes round to the first.
  teams[0].controlled_player[9] = &catcher;
  pass(catcher, player(0, 10));
  ASSERT_EQ(calls->bindings.size(), 1u);
  EXPECT_EQ(calls->bindings[0].controller_slot, 3);
}

TEST_F(BallPossession, CatchFromTheOtherTeamDrawsAController) {
  attach_controller(0, 3, player(0, 2));
  attach_controller(0, 9, player(0, 5));
  for (uint32_t seed = 1; seed < 5; ++seed) {
    // The other team holds the ball first, so there is no passer on the catcher's side whose
    // controller could set the order.
    ball.give_to_player(player(1, 4), 0.0f);
    ball.launch_with_velocity(VECTOR_3D(5.0f, 3.0f, 0.0f), 0.0f, SPIN_PASS, 70);
    calls->bindings.clear();
    // The launch draws numbers for its spin, so the seed is set after it. The first draw then
    // belongs to the catch, and the test can work out the choice.
    random_seed(seed);
    const int draw = random_int();
    random_seed(seed);
    ball.give_to_player(player(0, 7), 0.0f);
    ASSERT_EQ(calls->bindings.size(), 1u);
    // With two controllers attached, the remainder by 2 picks one: an even draw gives controller
    // 3, an odd one 9.
    EXPECT_EQ(calls->bindings[0].controller_slot, draw % 2 == 0 ? 3 : 9);
  }
}

TEST_F(BallPossession, HumanCatchersAndComputerTeamsBindNobody) {
  // Team 1 has no controller to bind. In the second half the catcher is already held by one, so
  // nothing changes hands.
  ball.give_to_player(player(1, 4), 0.0f);
  EXPECT_TRUE(calls->bindings.empty());
  attach_controller(0, 0, player(0, 2));
  ball.give_to_player(player(0, 2), 0.0f);
  EXPECT_TRUE(calls->bindings.empty());
}

TEST_F(BallPossession, AHandOverKeepsThePasserAndReportsTheGain) {
  PLAYER& passer = player(0, 2);
  PLAYER& catcher = player(0, 7);
  passer.kinematics.set_position(VECTOR_3D(1.0f, 0.0f, 2.0f));
  catcher.kinematics.set_position(VECTOR_3D(-4.0f, 0.0f, 6.0f));
  ball.give_to_player(passer, 0.0f);
  ball.attach_to_carrier_hand();
  // The hand's place is saved before the launch, because the release point must still hold it
  // after the catch.
  const VECTOR_3D released = ball.body.position;
  ball.launch_to_point(VECTOR_3D(-4.0f, 1.0f, 6.0f), 0.8f, 0.0f, SPIN_PASS, 70);
  EXPECT_FALSE(ball.has_carrier());
  EXPECT_EQ(passer.flags & PERSON_CARRIES_BALL, 0u);
  const int32_t checks = calls->handling_checks;
  calls->carrier_events.clear();
  // Read before the hand-over, which empties the forecast. The possession point is where the
  // flight was at the catch's offset of 0.01 s, while the ball itself moves to the catcher's
  // position.
  const VECTOR_3D before = ball.position_at(0.01f);
  ball.give_to_player(catcher, 0.01f);
  EXPECT_EQ(ball.previous_holder, &passer);
  EXPECT_EQ(ball.get_holder(), &catcher);
  EXPECT_EQ(ball.possession_team, 0);
  EXPECT_EQ(*ball.get_release_point(), released);
  EXPECT_EQ(*ball.get_possession_point(), before);
  EXPECT_EQ(ball.body.position, catcher.kinematics.position);
  EXPECT_NE(catcher.flags & PERSON_CARRIES_BALL, 0u);
  EXPECT_TRUE(ball.has_state(BALL_GAINED_FROM_PASS));
  // A catch ends the flight, so its marks are cleared, and the gain is kept in a state of its own.
  EXPECT_FALSE(ball.has_state(BALL_PASSED | BALL_KICKED | BALL_BOUNCED | BALL_LOOSE_TOUCH));
  EXPECT_EQ(ball.sample_count, 0);
  EXPECT_EQ(calls->handling_checks, checks + 1);
  ASSERT_EQ(calls->carrier_events.size(), 1u);
  EXPECT_EQ(calls->carrier_events[0].time_offset, 0.01f);
  EXPECT_EQ(calls->carrier_events[0].team_index, 0);
  EXPECT_EQ(calls->carrier_events[0].slot, 7);
  EXPECT_EQ(calls->counter_resets.back(), &catcher);
}

TEST_F(BallPossession, OverTheBarSurvivesACatch) {
  renew_ball();
  ball.body.position = VECTOR_3D(44.0f, 1.0f, 0.5f);
  ball.launch_to_point(VECTOR_3D(56.0f, 4.0f, 0.5f), 1.0f, 0.0f, SPIN_KICK_29, 80);
  // The ball goes 12 m in 1 s and crosses x 50 after about half of it, near 3.73 m high and
  // between the posts. Fifty ticks of 0.02 s cover the whole flight.
  for (int tick = 0; tick < 50 && !ball.has_state(BALL_OVER_BAR); ++tick) ball.update(0.02f);
  ASSERT_TRUE(ball.has_state(BALL_OVER_BAR));
  ball.give_to_player(player(1, 14), 0.0f);
  EXPECT_TRUE(ball.has_state(BALL_OVER_BAR));
  // A placement clears it.
  ball.place_for_restart(VECTOR_3D(22.0f, 0.0f, 0.0f));
  EXPECT_FALSE(ball.has_state(BALL_OVER_BAR));
}

TEST_F(BallPossession, ReleaseHandsTheBallOnWithoutTheLawsOrTheControllers) {
  attach_controller(1, 0, player(1, 3));
  ball.give_to_player(player(0, 8), 0.0f);
  // The counts are taken after the first hand-over. Team 1 has a controller attached, so an
  // ordinary catch by player 9 would have bound it, and the comparisons show that release skips
  // this step, the handling check and the counter reset.
  const int32_t checks = calls->handling_checks;
  calls->bindings.clear();
  const size_t resets = calls->counter_resets.size();
  ball.release(player(1, 9));
  EXPECT_EQ(ball.previous_holder, &player(0, 8));
  EXPECT_EQ(ball.previous_carrier, &player(0, 8));
  EXPECT_EQ(ball.get_holder(), &player(1, 9));
  EXPECT_EQ(player(0, 8).flags & PERSON_CARRIES_BALL, 0u);
  EXPECT_NE(player(1, 9).flags & PERSON_CARRIES_BALL, 0u);
  EXPECT_EQ(calls->handling_checks, checks);
  EXPECT_TRUE(calls->bindings.empty());
  EXPECT_EQ(calls->counter_resets.size(), resets);
  EXPECT_EQ(calls->carrier_events.back().time_offset, 0.0f);
}

TEST_F(BallPossession, ARestartSpotOnTheGroundPutsTheBallAtRest) {
  ball.place_for_restart(VECTOR_3D(10.0f, 0.0f, -5.0f));
  // The spot was given at height 0, and the ball is raised to its resting height with x and z
  // kept.
  EXPECT_EQ(ball.body.position, VECTOR_3D(10.0f, BALL_GROUND_HEIGHT, -5.0f));
  EXPECT_TRUE(ball.is_loose_at_rest());
  EXPECT_EQ(ball.body.velocity, ZERO_VECTOR);
  EXPECT_EQ(ball.body.spin_rate, 0.0f);
  // A placement is recorded as a ball event at the start of the tick.
  EXPECT_EQ(calls->ball_event_offsets.back(), 0.0f);
  EXPECT_GE(calls->table_stale_marks, 1);
}

TEST_F(BallPossession, ARestartFromTheCarriersHandLeavesTheBallLoose) {
  PLAYER& carrier = player(0, 9);
  carrier.kinematics.set_position(VECTOR_3D(3.0f, 0.0f, 4.0f));
  carrier.kinematics.heading = 0.0f;
  ball.give_to_player(carrier, 0.0f);
  ball.place_for_restart(VECTOR_3D(3.0f, 0.5f, 4.0f));
  EXPECT_FALSE(ball.has_carrier());
  EXPECT_EQ(ball.previous_carrier, &carrier);
  EXPECT_EQ(carrier.flags & PERSON_CARRIES_BALL, 0u);
  // The restart's release point is where the carrier held the ball.
  EXPECT_EQ(*ball.get_release_point(), VECTOR_3D(3.3f, 1.0f, 4.2f));
}

TEST_F(BallPossession, WaitingCatchersAreToldTheFlightChanged) {
  RECORDED_ACTION catching(&player(1, 14), 375, 25);
  RECORDED_ACTION receiving(&player(0, 10), 375, 23);
  player(1, 14).current_action = &catching;
  player(0, 10).current_action = &receiving;
  ball.place_for_restart(VECTOR_3D(0.0f, 0.0f, 0.0f));
  // The two waiting actions are told through different flags, b for the first and a for the
  // second.
  EXPECT_TRUE(player(1, 14).link.get_ball_flag_b());
  EXPECT_TRUE(player(0, 10).link.get_ball_flag_a());
  player(1, 14).link.reset();
  // The flags are emptied so that the next check can pass only if the launch sets them again.
  player(1, 14).link.link_flags = 0;
  ball.launch_with_velocity(VECTOR_3D(1.0f, 5.0f, 0.0f), 0.0f, SPIN_KICK_30, 50);
  EXPECT_TRUE(player(1, 14).link.get_ball_flag_b());
  // The actions live in this function, so the players must let go of them before it returns and
  // the teams are torn down.
  player(1, 14).current_action = nullptr;
  player(0, 10).current_action = nullptr;
}

TEST_F(BallPossession, TheBallSitsInTheCarriersHand) {
  PLAYER& carrier = player(0, 9);
  carrier.kinematics.set_position(VECTOR_3D(10.0f, 0.0f, -2.0f));
  carrier.kinematics.heading = 1.5707964f;
  carrier.anim_state.start_at(FAKE_STANCE_BALL, 0.0f);
  ball.give_to_player(carrier, 0.0f);
  ball.attach_to_carrier_hand();
  // Turned by the heading about the vertical: x' = x cos h + z sin h, z' = z cos h - x sin h.
  EXPECT_NEAR(ball.body.position.x, 10.2f, 1e-5f);
  EXPECT_NEAR(ball.body.position.y, 1.0f, 1e-5f);
  EXPECT_NEAR(ball.body.position.z, -2.3f, 1e-5f);
  EXPECT_NEAR(ball.body.orientation.at(0, 2), 1.0f, 1e-6f);
  EXPECT_TRUE(ball.has_state(BALL_AT_HAND));

  carrier.anim_state.start_at(MIRRORED_CLIP, 0.0f);
  ball.attach_to_carrier_hand();
  // The mirrored clip gives the hand an x of -0.3, which the same turn makes +0.3 in z, so -2
  // becomes -1.7.
  EXPECT_NEAR(ball.body.position.z, -1.7f, 1e-5f);

  const VECTOR_3D kept = ball.body.position;
  carrier.anim_state.start_at(NO_BALL_CLIP, 0.0f);
  // The mark is taken off by hand to show that a clip without a ball bone still sets it, even
  // though the ball keeps its place.
  ball.state_flags &= ~BALL_AT_HAND;
  ball.attach_to_carrier_hand();
  EXPECT_EQ(ball.body.position, kept);
  EXPECT_TRUE(ball.has_state(BALL_AT_HAND));
}

TEST_F(BallPossession, ACarriedBallIsNearTheGroundByTheHandAlone) {
  PLAYER& carrier = player(0, 9);
  ball.give_to_player(carrier, 0.0f);
  // The ball's own height is made to contradict the hand's in both halves: low with a hand at 1 m,
  // then at 5 m with a hand at 0.2 m. The answers must follow the hand.
  ball.body.position.y = 0.0f;
  hand_at = VECTOR_3D(0.0f, 1.0f, 0.0f);
  EXPECT_FALSE(ball.is_near_ground());
  hand_at = VECTOR_3D(0.0f, 0.2f, 0.0f);
  ball.body.position.y = 5.0f;
  EXPECT_TRUE(ball.is_near_ground());
  // Low in the hand is still not loose, since a carrier has it.
  EXPECT_FALSE(ball.is_loose_at_rest());
  renew_ball();
  EXPECT_TRUE(ball.is_near_ground());
  EXPECT_TRUE(ball.is_loose_at_rest());
}

TEST_F(BallPossession, TheCarriedBallFollowsItsCarrierEachTick) {
  PLAYER& carrier = player(1, 3);
  ball.give_to_player(carrier, 0.0f);
  carrier.kinematics.set_position(VECTOR_3D(-60.0f, 0.0f, 3.0f));
  const int32_t ageings = calls->table_ageings;
  const int32_t marks = calls->table_stale_marks;
  ball.update(0.02f);
  // The update puts a carried ball at the carrier's position. Placing it in the hand is a separate
  // call, which this test does not make.
  EXPECT_EQ(ball.body.position, carrier.kinematics.position);
  // The carrier stands beyond the goal line at x -60, so the zone has to be worked out again from
  // the new position.
  EXPECT_EQ(ball.zone, ZONE_IN_GOAL);
  EXPECT_EQ(calls->table_ageings, ageings + 1);
  EXPECT_EQ(calls->table_stale_marks, marks + 1);
}

TEST_F(BallPossession, ALaunchFromTheHandMakesTheCarrierThePreviousHolder) {
  PLAYER& carrier = player(0, 4);
  ball.give_to_player(carrier, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(2.0f, 4.0f, 0.0f), 0.0f, SPIN_HAND_ON, 50);
  // Both fields name the carrier although the launch was not told who threw, so they come from the
  // holder it found.
  EXPECT_EQ(ball.previous_holder, &carrier);
  EXPECT_EQ(ball.previous_carrier, &carrier);
  EXPECT_EQ(ball.get_holder(), nullptr);
  EXPECT_FALSE(ball.has_state(BALL_AT_HAND));
  EXPECT_TRUE(ball.has_state(BALL_PASSED));
  // A named launcher, for a ball struck from the ground.
  renew_ball();
  // Nobody holds this ball, so the player passed as the last argument takes the place of the
  // previous holder and carrier.
  ball.launch_with_velocity(VECTOR_3D(2.0f, 4.0f, 0.0f), 0.0f, SPIN_TACKLED, 50, &player(1, 6));
  EXPECT_EQ(ball.previous_holder, &player(1, 6));
  EXPECT_EQ(ball.previous_carrier, &player(1, 6));
  EXPECT_TRUE(ball.has_state(BALL_LOOSE_TOUCH));
}

TEST_F(BallPossession, TheSpinModelTurnsTheLongAxisTowardTheVenuesFarthestPoint) {
  // A vector of length 13, since 9 + 16 + 144 = 169, which gives simple fractions for the turned z
  // axis.
  calls->farthest_point = VECTOR_3D(3.0f, 4.0f, 12.0f);
  ball.reset_spin_model();
  VECTOR_3D z(0.0f, 0.0f, 1.0f);
  z.transform_by(ball.model_alignment);
  EXPECT_NEAR(z.x, 3.0f / 13.0f, 1e-5f);
  EXPECT_NEAR(z.y, 4.0f / 13.0f, 1e-5f);
  EXPECT_NEAR(z.z, 12.0f / 13.0f, 1e-5f);
  // A venue without geometry keeps the axes as they are.
  calls->farthest_point = ZERO_VECTOR;
  ball.reset_spin_model();
  // In a 3x3 matrix stored as nine numbers, indices 0, 4 and 8 are the diagonal.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(ball.model_alignment.m[k], (k % 4 == 0) ? 1.0f : 0.0f, 1e-6f);
}

}  // namespace
