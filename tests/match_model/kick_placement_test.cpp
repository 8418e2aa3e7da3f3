// The kicker at a set spot: his placement beside the ball, the sidesteps he is sent on when the
// aim turns, and the settle onto the spot; over sidestep clips whose root travel is known.
#include <gtest/gtest.h>

#include <cmath>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/player_placement.h"
#include "match_model/team.h"

namespace {

// The hook in phase_match reads this at each call, so a test can change the phase between two
// placements. SetUp puts it back to 11, which with no carrier selects the plain sidestep pair.
int32_t phase = 11;

// The sidesteps travel sideways by a length that names the clip: 0.6 / 0.3 m for the plain pair,
// 0.8 / 0.4 at goal, 1.0 / 0.5 from the hand. Every other clip stands still.
float travel_of(int32_t clip) {
  switch (clip) {
    case SIDESTEP: return 0.6f;
    case SMALL_SIDESTEP: return 0.3f;
    case SIDESTEP_AT_GOAL: return 0.8f;
    case SMALL_SIDESTEP_AT_GOAL: return 0.4f;
    case SIDESTEP_FROM_HAND: return 1.0f;
    case SMALL_SIDESTEP_FROM_HAND: return 0.5f;
    default: return 0.0f;
  }
}

// The three times differ from each other and from the 2.0 s given for other clips, so a steering
// check that multiplies velocity by one of them fails if the speed was worked out from another
// clip.
constexpr float FULL_LENGTH = 1.0f;        // seconds, of 330
constexpr float FULL_FROM_HAND_LENGTH = 0.5f;  // of 334
constexpr float SMALL_LENGTH = 0.6f;       // of 336

ANIMATION_SEAM sidestep_clips() {
  ANIMATION_SEAM seam = animation_seam();
  seam.clip_end_time = [](int32_t clip) {
    if (clip == SIDESTEP) return FULL_LENGTH;
    if (clip == SIDESTEP_FROM_HAND) return FULL_FROM_HAND_LENGTH;
    if (clip == SMALL_SIDESTEP) return SMALL_LENGTH;
    return 2.0f;
  };
  // The root position is the clip's whole travel whatever frame is asked for, and the rotation
  // stays identity, so the measured sidestep offset is exactly travel_of(clip) along x.
  seam.pose_bone_frame_at = [](int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip, int32_t, float,
                               int32_t, float) {
    position = VECTOR_3D(travel_of(clip), 0.0f, 0.0f);
    rotation.set_identity();
  };
  return seam;
}
// The seam is installed by address, so the object lives at namespace scope to outlast each test.
// SetUp refills it, which undoes a clip_end_time replaced by an earlier test.
ANIMATION_SEAM installed_clips;

const MATCH_SEAM phase_match = [] {
  MATCH_SEAM t{};
  t.phase_id = [] { return phase; };
  return t;
}();

const VECTOR_3D CONTACT(0.3f, 0.0f, 1.0f);
const VECTOR_3D SPOT(10.0f, 0.0f, 5.0f);
const VECTOR_3D STRAIGHT(0.0f, 0.0f, 30.0f);

// Takes the vector by value because rotate_y works in place; CONTACT and the other constants stay
// as they are.
VECTOR_3D turned(VECTOR_3D v, float angle) {
  v.rotate_y(angle);
  return v;
}

// Directions are measured from +z towards +x, the order atan2(x, z) uses. The length is 30 like
// STRAIGHT, so aim_at(0) is the aim that place() uses by default.
VECTOR_3D aim_at(float direction) { return VECTOR_3D(30.0f * std::sin(direction), 0.0f, 30.0f * std::cos(direction)); }

class KickPlacement : public ::testing::Test {
 protected:
  // The ball, the teams and the run-up variables are globals that outlive a test, so the carrier
  // and the kicker's flags are reset here. The run-up state itself is reset by place(), which a
  // test calls before it relies on that state.
  void SetUp() override {
    installed_clips = sidestep_clips();
    install_animation_seam(&installed_clips);
    install_match_seam(&phase_match);
    phase = 11;
    ball.carrier = nullptr;
    kicker.flags = PERSON_COLLIDES;
    kicker.motion_flags = 0;
    kicker.anim_state.start_at_normal_rate(0, 0.0f);
  }
  void TearDown() override {
    ball.carrier = nullptr;
    install_animation_seam(nullptr);
    install_match_seam(nullptr);
  }
  void place(VECTOR_3D aim = STRAIGHT) { kicker.place_for_restart_kick(CONTACT, SPOT, aim, 0.0f); }
  // Returns the state the kicker asks for. A requested sidestep is not stored, so the tests write
  // it to run_up_state themselves before the call that plans and steers it.
  int32_t step(float direction) { return kicker.move_to_kick_spot(CONTACT, SPOT, aim_at(direction), 0.0f); }
  PLAYER& kicker = teams[0].players[9];
};

TEST_F(KickPlacement, TheSidestepPairFollowsTheKick) {
  struct CASE {
    bool from_hand;
    int32_t phase;
    float full, small;
  };
  // A ball held by the kicker outranks the phase: 51 gives the hand pair with a carrier and the
  // goal pair without one.
  const CASE cases[] = {
      {true, 51, 1.0f, 0.5f},  {true, 11, 1.0f, 0.5f},  {false, 51, 0.8f, 0.4f},
      {false, 29, 0.8f, 0.4f}, {false, 2, 0.6f, 0.3f},  {false, 25, 0.6f, 0.3f},
  };
  for (const CASE& c : cases) {
    // Carrier and phase have to be set before place(), since placing is what picks the clips and
    // measures their offsets and turns.
    ball.carrier = c.from_hand ? &kicker : nullptr;
    phase = c.phase;
    place();
    EXPECT_FLOAT_EQ(sidestep_offset.x, c.full) << c.from_hand << " " << c.phase;
    EXPECT_FLOAT_EQ(small_sidestep_offset.x, c.small) << c.from_hand << " " << c.phase;
    const float radius = horizontal_length(CONTACT);
    // A sidestep is a chord of the circle he walks round the spot, with the contact point's
    // horizontal distance as radius. For 0.6 m and a radius of about 1.044 m the turn is 2 *
    // asin(0.287), about 0.583 rad.
    EXPECT_FLOAT_EQ(sidestep_turn, 2.0f * std::asin(0.5f * c.full / radius));
    EXPECT_FLOAT_EQ(small_sidestep_turn, 2.0f * std::asin(0.5f * c.small / radius));
  }
}

TEST_F(KickPlacement, HeStandsWithTheContactPointOnTheSpotFacingTheAim) {
  for (float direction : {0.0f, 1.5707964f, -2.5f}) {
    // Leftover velocity, state and step count are planted so the checks below can tell what
    // placing resets, the last two, from what it keeps.
    kicker.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f));
    run_up_state = RUN_UP_SETTLE;
    run_up_step_count = 3;
    place(aim_at(direction));
    EXPECT_NEAR(kicker.kinematics.heading, direction, 1e-6f);
    // His position is the spot minus the contact offset turned to his heading. At heading 0 that
    // is (9.7, 0, 4), and adding (0.3, 0, 1) gives the spot again.
    const VECTOR_3D contact = kicker.kinematics.position + turned(CONTACT, kicker.kinematics.heading);
    EXPECT_NEAR(contact.x, SPOT.x, 1e-5f);
    EXPECT_NEAR(contact.z, SPOT.z, 1e-5f);
    EXPECT_EQ(kicker.kinematics.position.y, 0.0f);
    EXPECT_EQ(kicker.kinematics.velocity.x, 1.0f) << "the velocity is left alone";
    EXPECT_FLOAT_EQ(run_up_aim, direction);
    EXPECT_FLOAT_EQ(run_up_seen_direction, direction);
    const VECTOR_3D v = turned(CONTACT, direction);
    // The reference is the bearing of the turned contact offset, not his own heading. At direction
    // 0 it is atan2(0.3, 1), about 0.291 rad.
    EXPECT_FLOAT_EQ(kick_state.reference_heading, std::atan2(v.x, v.z));
    EXPECT_EQ(run_up_state, RUN_UP_AIMING);
    EXPECT_EQ(run_up_step_count, 0);
  }
}

TEST_F(KickPlacement, ASidestepLongerThanTheCircleTurnsHalfWayRound) {
  // Half the length over the radius is 1.5 here, outside the range of asin, so the turn is held at
  // pi. Length 2 reaches pi exactly, and a zero radius gives pi even for a zero length.
  EXPECT_FLOAT_EQ(sidestep_turn_for(3.0f, 1.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(sidestep_turn_for(2.0f, 1.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(sidestep_turn_for(0.3f, 0.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(sidestep_turn_for(0.0f, 0.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(sidestep_turn_for(1.0f, 1.0f), 2.0f * std::asin(0.5f));
  EXPECT_EQ(sidestep_turn_for(0.0f, 1.0f), 0.0f);
}

TEST_F(KickPlacement, AimChangesGiveFullStepsAtOnceAndASmallStepOnTheNextTick) {
  place();
  const float full = sidestep_turn;
  const float small = small_sidestep_turn;
  struct CASE {
    float turn;
    int32_t first, second;
  };
  // With the plain pair full is about 0.583 and small about 0.288. A turn of 0.633 asks for a full
  // step on the first call, 0.436 lies between the two and waits for the second call, and 0.144 or
  // -0.259 asks for nothing.
  const CASE cases[] = {
      {full + 0.05f, RUN_UP_FULL_TO_LARGER, RUN_UP_AIMING},
      {-(full + 0.05f), RUN_UP_FULL_TO_SMALLER, RUN_UP_AIMING},
      {0.5f * (full + small), RUN_UP_AIMING, RUN_UP_SMALL_TO_LARGER},
      {-0.5f * (full + small), RUN_UP_AIMING, RUN_UP_SMALL_TO_SMALLER},
      {0.5f * small, RUN_UP_AIMING, RUN_UP_AIMING},
      {-0.9f * small, RUN_UP_AIMING, RUN_UP_AIMING},
  };
  for (const CASE& c : cases) {
    place();
    // The steering request raised by the previous case would otherwise still be set and hide
    // whether this case raises it.
    kicker.flags = PERSON_COLLIDES;
    EXPECT_EQ(step(c.turn), c.first) << c.turn;
    if (c.first != RUN_UP_AIMING) {
      EXPECT_NE(kicker.flags & PERSON_STEERED_TURNING, 0u);
      continue;
    }
    EXPECT_EQ(step(c.turn), c.second) << c.turn;
    EXPECT_EQ((kicker.flags & PERSON_STEERED_TURNING) != 0, c.second != RUN_UP_AIMING) << c.turn;
    EXPECT_EQ(step(c.turn), c.second) << "the same answer while the aim stays";
  }
}

TEST_F(KickPlacement, AFullTurnIsPlannedOnceInAtLeastTwoSteps) {
  place();
  const float target = sidestep_turn + 0.1f;
  ASSERT_EQ(step(target), RUN_UP_FULL_TO_LARGER);
  // Storing the requested state makes the next call plan the steps instead of judging the aim
  // again.
  run_up_state = RUN_UP_FULL_TO_LARGER;
  EXPECT_EQ(step(target), RUN_UP_FULL_TO_LARGER);
  // The way is about 0.70 m, less than one unit of the count, so the minimum of two applies and
  // each step turns half of the 0.683 rad target.
  EXPECT_EQ(run_up_step_count, 2) << "near the spot";
  EXPECT_FLOAT_EQ(run_up_turn_target, target);
  EXPECT_FLOAT_EQ(run_up_step_turn, target / 2.0f);
  // He is steered to end the full sidestep on the first step's point.
  const VECTOR_3D point = SPOT - turned(CONTACT, run_up_step_turn);
  const VECTOR_3D end = kicker.kinematics.position + kicker.kinematics.velocity * FULL_LENGTH;
  EXPECT_NEAR(end.x, point.x, 1e-5f);
  EXPECT_NEAR(end.z, point.z, 1e-5f);
  // The run-up action counts a step; the next point follows, the plan stays.
  run_up_step_index = 1;
  // The aim has moved by 0.3 rad, but a plan with a nonzero step count is kept. Index 1 selects
  // the point at two step turns, which is the original target.
  EXPECT_EQ(step(target + 0.3f), RUN_UP_FULL_TO_LARGER);
  EXPECT_EQ(run_up_step_count, 2);
  const VECTOR_3D second = SPOT - turned(CONTACT, 2.0f * run_up_step_turn);
  const VECTOR_3D second_end = kicker.kinematics.position + kicker.kinematics.velocity * FULL_LENGTH;
  EXPECT_NEAR(second_end.x, second.x, 1e-5f);
  EXPECT_NEAR(second_end.z, second.z, 1e-5f);
  // Without the steering request nothing is planned or steered.
  kicker.flags = PERSON_COLLIDES;
  // A zero count would normally start a new plan; with the steering flag cleared it has to stay
  // zero.
  run_up_step_count = 0;
  EXPECT_EQ(step(target), RUN_UP_FULL_TO_LARGER);
  EXPECT_EQ(run_up_step_count, 0);
}

TEST_F(KickPlacement, AFarKickerTakesAStepForEachSidestepLengthOfTheWay) {
  struct CASE {
    bool from_hand;
    float away;
    int32_t steps;
  };
  // Five metres and a bit from his place: five lengths of the plain sidestep, ten of the one from
  // the hand; no sidestep of any length at all counts the fewest steps.
  const CASE cases[] = {{false, 5.2f, 7}, {true, 5.2f, 12}};
  for (const CASE& c : cases) {
    ball.carrier = c.from_hand ? &kicker : nullptr;
    place();
    const float target = sidestep_turn + 0.1f;
    step(target);
    const VECTOR_3D stand = SPOT - turned(CONTACT, target);
    // He is moved away after the request and before the planning call, because the distance is
    // taken when the plan is made.
    kicker.kinematics.set_position(VECTOR_3D(stand.x - c.away, 0.0f, stand.z));
    run_up_state = RUN_UP_FULL_TO_LARGER;
    step(target);
    EXPECT_EQ(run_up_step_count, c.steps) << c.from_hand;
  }
  ball.carrier = nullptr;
  place();
  // A clip time of zero must not be divided by; the plan falls back to two steps. The turns still
  // come from the root travel, so the target remains beyond a full sidestep.
  installed_clips.clip_end_time = [](int32_t) { return 0.0f; };
  install_animation_seam(&installed_clips);
  const float target = sidestep_turn + 0.1f;
  step(target);
  run_up_state = RUN_UP_FULL_TO_LARGER;
  step(target);
  EXPECT_EQ(run_up_step_count, 2);
}

TEST_F(KickPlacement, ASmallTurnIsOneStepOfTheWholeTurn) {
  place();
  const float target = 0.5f * (sidestep_turn + small_sidestep_turn);
  // The first call only notes the new direction and its result is dropped; the small step is asked
  // for on the second.
  step(target);
  ASSERT_EQ(step(target), RUN_UP_SMALL_TO_LARGER);
  run_up_state = RUN_UP_SMALL_TO_LARGER;
  EXPECT_EQ(step(target), RUN_UP_SMALL_TO_LARGER);
  EXPECT_EQ(run_up_step_count, 1);
  EXPECT_FLOAT_EQ(run_up_step_turn, target);
  const VECTOR_3D point = SPOT - turned(CONTACT, target);
  const VECTOR_3D end = kicker.kinematics.position + kicker.kinematics.velocity * SMALL_LENGTH;
  EXPECT_NEAR(end.x, point.x, 1e-5f);
  EXPECT_NEAR(end.z, point.z, 1e-5f);
}

TEST_F(KickPlacement, TheSettleSnapsHimOntoTheSpotForHisAim) {
  place();
  // The settle uses this stored aim plus the last argument, 0.4 + 0.2 = 0.6, and ignores the
  // direction of 1.0 passed in the call.
  run_up_aim = 0.4f;
  run_up_state = RUN_UP_SETTLE;
  // Both motion flags are set to show that only the turn on the spot is cleared and the rest flag
  // survives.
  kicker.motion_flags = MOTION_TURN_ON_SPOT | MOTION_REST_B;
  kicker.flags |= PERSON_STEERED | PERSON_STEERED_TURNING;
  // The start is well off the spot and 1 m up, so the checks prove a direct jump in x and z and a
  // height put back to 0.
  kicker.kinematics.set_position(VECTOR_3D(3.0f, 1.0f, 3.0f));
  EXPECT_EQ(kicker.move_to_kick_spot(CONTACT, SPOT, aim_at(1.0f), 0.2f), RUN_UP_AIMING);
  EXPECT_EQ(run_up_state, RUN_UP_AIMING);
  EXPECT_EQ(kicker.motion_flags, MOTION_REST_B);
  EXPECT_EQ(kicker.flags & (PERSON_STEERED | PERSON_STEERED_TURNING), 0u);
  EXPECT_FLOAT_EQ(kicker.kinematics.heading, 0.6f);
  const VECTOR_3D expected = SPOT - turned(CONTACT, 0.6f);
  EXPECT_FLOAT_EQ(kicker.kinematics.position.x, expected.x);
  EXPECT_EQ(kicker.kinematics.position.y, 0.0f);
  EXPECT_FLOAT_EQ(kicker.kinematics.position.z, expected.z);
  // A finished turn waits for the run-up action; an unknown state is handed back.
  run_up_state = RUN_UP_TURN_FINISHED;
  EXPECT_EQ(step(2.0f), RUN_UP_TURN_FINISHED);
  run_up_state = 9;
  EXPECT_EQ(step(2.0f), 9);
}

TEST_F(KickPlacement, FacingADirectionPutsTheSpotInFrontOfHim) {
  kicker.kinematics.set_position(VECTOR_3D(1.0f, 0.0f, 2.0f));
  // The height of 0.5 is there to be dropped: the spot comes from his position plus the flattened
  // offset turned to the new heading, here atan2(-1, -1), about -2.356 rad.
  kick_state.spot_offset = VECTOR_3D(0.2f, 0.5f, 0.8f);
  kicker.face_direction(VECTOR_3D(-1.0f, 0.0f, -1.0f));
  EXPECT_FLOAT_EQ(kicker.kinematics.heading, std::atan2(-1.0f, -1.0f));
  const VECTOR_3D expected = VECTOR_3D(1.0f, 0.0f, 2.0f) + turned(VECTOR_3D(0.2f, 0.0f, 0.8f), kicker.kinematics.heading);
  EXPECT_FLOAT_EQ(kick_state.spot.x, expected.x);
  EXPECT_FLOAT_EQ(kick_state.spot.y, 0.0f);
  EXPECT_FLOAT_EQ(kick_state.spot.z, expected.z);
}

}  // namespace
