// The contest group: its configurations and binding places, the members' sums and means, the ball
// slots and key player, the outcome and push steps with their guards, the push meter, and the
// team's commitment, binders and lead hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball_services_recorder.h"
#include "core/random.h"
#include "match_flow_fake.h"
#include "match_model/ball.h"
#include "match_model/contest_group.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"
#include "team_fixture.h"

namespace {

// The contest phases' ruck shape for the tests: one place at the front, then pairs behind.
const VECTOR_3D OFFSETS[RUCK_PLACES] = {{0.5f, 0.0f, 0.0f},   {-0.5f, 0.0f, 0.8f},  {-0.5f, 0.0f, -0.8f},
                                        {-1.2f, 0.0f, 0.5f},  {-1.2f, 0.0f, -0.5f}, {-1.9f, 0.0f, 0.9f},
                                        {-1.9f, 0.0f, -0.9f}};
// Headings are measured so that +HALF_PI faces +x, side 0's direction of play, and -HALF_PI faces
// -x, side 1's. Heading 0 faces neither goal line.
constexpr float HALF_PI = 1.5707964f;

// One recorded place_marker call. The scale arrives as a pointer that may be null, so the recorder
// stores whether it was given and a copy of its value; a call without one leaves ZERO_VECTOR
// there. The callback's fifth argument is not kept.
struct PLACED_MARKER {
  int32_t n;
  VECTOR_3D at;
  float yaw;
  bool scaled;
  VECTOR_3D scale;
  float about_x = 0.0f;
};
// The seam's callbacks capture nothing, so what they write and read lives at namespace scope.
// SetUp empties markers but leaves camera_view as it was, so a test that depends on the view has
// to set it first.
std::vector<PLACED_MARKER> markers;
VECTOR_3D camera_view;

// Gives each test two teams at their far places with empty contest groups, a renewed ball,
// recorded actions and ball services, and a fake match flow. Tests steer the contest by writing to
// flow (phase, frame time, push and scrum flags) and read back what the group reported through
// flow, calls and markers.
class ContestGroup : public testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    install_recording_actions();
    renew_ball();
    calls = &record_ball_services();
    flow = &fake_match_flow();
    markers.clear();
    PRESENTATION_SEAM presentation{};
    presentation.place_marker = [](int32_t n, const VECTOR_3D& at, float yaw, float about_x, float, const VECTOR_3D* scale) {
      markers.push_back({n, at, yaw, scale != nullptr, scale != nullptr ? *scale : ZERO_VECTOR, about_x});
    };
    presentation.camera_view_vector = [](VECTOR_3D& out) { out = camera_view; };
    presentation_ = presentation;
    // The table is installed by address, so it is kept in a member and not in SetUp's local, which
    // would be gone before the test body runs.
    install_presentation_seam(&presentation_);
    for (TEAM& team : teams) {
      // Each side faces its own direction of play, far from the ball, so a test has to move a
      // player with put() before he counts as near.
      for (PLAYER& p : team.players) p.reset_motion(far_place(p), p.side == 0 ? HALF_PI : -HALF_PI);
      team.contest_group.reset_and_detach();
      team.contest_group.lead_player = nullptr;
      team.contest_group.next_lead_player = nullptr;
      team.support_shape = 0;
      team.support_spacing = 2.5f;
      // The sorted lists are rebuilt after the moves, as they would otherwise reflect the places
      // the players had before.
      team.resort_all_lists();
    }
  }
  void TearDown() override {
    stop_recording_ball_services();
    renew_ball();
    tear_down_match_teams();
    clear_squad_slots();
  }
  // Moves a player without rebuilding the team's sorted lists. A test whose step picks players by
  // nearness calls resort_all_lists() after its last put().
  static PLAYER& put(TEAM& team, int32_t slot, const VECTOR_3D& at, float heading) {
    PLAYER& p = team.players[slot];
    p.reset_motion(at, heading);
    return p;
  }
  static int32_t kind_of(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
  // Ends the current action and then drops it, in that order, since the drop concerns a finished
  // action. Afterwards an order of low priority can be taken again. The player must have a current
  // action.
  static void make_ready(PLAYER& p) {
    p.current_action->set_done();
    p.drop_finished_action();
  }
  BALL_SERVICE_CALLS* calls = nullptr;
  MATCH_FLOW_FAKE* flow = nullptr;
  PRESENTATION_SEAM presentation_{};
};

}  // namespace

// Runs the same steps for both sides to show where mirroring applies: the very first place is
// offered unmirrored to either side, while the places after it are negated for side 1.
TEST_F(ContestGroup, AFreshRuckOffersItsFrontPlaceAndTheNextPlacesMirroredForSideOne) {
  for (TEAM& team : teams) {
    CONTEST_GROUP& group = team.contest_group;
    team.set_ruck_group(OFFSETS);
    EXPECT_EQ(group.ball_slot, -1);
    EXPECT_EQ(group.push_energy, 1.0f);
    EXPECT_EQ(group.hold_energy, 1.0f);
    EXPECT_EQ(group.may_push, 1);
    EXPECT_EQ(group.active, 1);
    EXPECT_EQ(group.open_places, 1);
    EXPECT_EQ(group.max_places, RUCK_PLACES);
    float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
    group.get_extent(x0, x1, z0, z1);
    // With no member the extent comes back inside out, the low bounds at 10000 above the high ones
    // at -10000. A caller must not treat it as an area before somebody is bound.
    EXPECT_EQ(x0, 10000.0f);
    EXPECT_EQ(x1, -10000.0f);
    EXPECT_EQ(z0, 10000.0f);
    EXPECT_EQ(z1, -10000.0f);
    VECTOR_3D next;
    ASSERT_TRUE(group.get_next_bind_offset(next));
    EXPECT_EQ(next, OFFSETS[0]);
    EXPECT_EQ(group.get_next_bind_params(), &RUCK_SLOT_RECORDS[0]);

    PLAYER& front = put(team, 1, VECTOR_3D(3.0f, 0.0f, 4.0f), 0.0f);
    group.bind_player_front(front);
    const float m = team.side == 1 ? -1.0f : 1.0f;
    ASSERT_TRUE(group.get_next_bind_offset(next));
    EXPECT_EQ(next, OFFSETS[1] * m) << "side " << team.side;
    // The bound place is kept in polar form: (0.5, 0, 0) becomes a radius of 0.5 and an angle of a
    // quarter turn, whose sign carries the mirroring for side 1.
    EXPECT_NEAR(group.member_radii[0], 0.5f, 1e-6f);
    EXPECT_NEAR(group.member_angles[0], team.side == 0 ? HALF_PI : -HALF_PI, 1e-6f);
    group.get_extent(x0, x1, z0, z1);
    // One member at x 3, z 4 with heading 0 gives 2 to 4 in x and 3.5 to 4.5 in z, so the extent
    // reaches 1 beyond him in x and 0.5 in z.
    EXPECT_EQ(x0, 2.0f);
    EXPECT_EQ(x1, 4.0f);
    EXPECT_EQ(z0, 3.5f);
    EXPECT_EQ(z1, 4.5f);
    EXPECT_TRUE(front.is_in_contest());
    EXPECT_FALSE(team.players[2].is_in_contest());
  }
}

// With all seven places taken, get_next_bind_offset answers false, and send_next_binder must then
// leave everything alone: the lead keeps standing, stays lead, and the flow is not told to clear
// his readiness.
TEST_F(ContestGroup, SevenBoundFillTheRuckSoNobodyIsSentToBind) {
  TEAM& team = teams[0];
  CONTEST_GROUP& group = team.contest_group;
  team.set_ruck_group(OFFSETS);
  for (int32_t s = 0; s < RUCK_PLACES; ++s) {
    group.add_member(put(team, s, VECTOR_3D(0.0f, 0.0f, static_cast<float>(s)), 0.0f), OFFSETS[s],
                     RUCK_SLOT_RECORDS[s]);
  }
  VECTOR_3D next;
  EXPECT_FALSE(group.get_next_bind_offset(next));
  PLAYER& lead = team.players[9];
  group.lead_player = &lead;
  team.send_next_binder();
  EXPECT_EQ(kind_of(lead), STAND_ACTION_KIND);
  EXPECT_EQ(group.lead_player, &lead);
  EXPECT_TRUE(flow->lead_ready_cleared.empty());
}

// The member limit is separate from the ruck's seven places: add_member takes an eighth man, and
// takes the same offset repeatedly. It is the ninth that is refused, and he must leave no trace in
// the sums either.
TEST_F(ContestGroup, ANinthMemberAndANinthJoinerValueAreTurnedAway) {
  TEAM& team = teams[0];
  CONTEST_GROUP& group = team.contest_group;
  team.set_ruck_group(OFFSETS);
  for (int32_t s = 0; s < 9; ++s) {
    PLAYER& p = team.players[s];
    p.attributes.contest_attr[0] = 1.0f;
    group.add_member(p, OFFSETS[0], RUCK_SLOT_RECORDS[0]);
  }
  EXPECT_EQ(group.member_count, CONTEST_MEMBER_LIMIT);
  EXPECT_FALSE(group.is_member(&team.players[8]));
  // attr[0] is a sum over the members: eight times 1.0 is 8, where a ninth counted by mistake
  // would give 9.
  EXPECT_EQ(group.attr[0], 8.0f);
  for (int32_t k = 0; k < 9; ++k) group.queue_joiner(0.1f * static_cast<float>(k + 1));
  EXPECT_EQ(group.joiner_count, CONTEST_MEMBER_LIMIT);
  // Values 0.1 to 0.9 are queued in turn. The last slot still holds 0.8, so the ninth value was
  // dropped and did not overwrite the eighth.
  EXPECT_FLOAT_EQ(group.joiner_values[7], 0.8f);
  // A forming maul reports no joiners.
  group.joiner_count = 0;
  flow->phase_id = 46;
  group.queue_joiner(0.5f);
  EXPECT_EQ(group.joiner_count, 0);
}

// Adds three men one at a time to side 1's maul and checks what each arrival updates: the rounded
// weight sum, the running means, leave to push, the two ball slots, the key player and the random
// threshold.
TEST_F(ContestGroup, MembersAddRoundedWeightsAndRunningMeansAndTakeTheBallSlots) {
  TEAM& team = teams[1];
  CONTEST_GROUP& group = team.contest_group;
  const VECTOR_3D second(-0.9f, 0.0f, 0.4f);
  flow->second_ball_place = second;
  team.set_lineout_maul_group(OFFSETS);
  ASSERT_EQ(group.ball_slot, 0);
  // Leave to push is taken away and the opponents are given one member, so that the change back to
  // 1 can be traced to outnumbering them.
  group.may_push = 0;
  teams[0].contest_group.member_count = 1;
  struct JOINER {
    int32_t slot;
    float weight;
    float attr2;
    float awareness;
    VECTOR_3D offset;
    float x;  // side 1 plays toward -x: the largest x is furthest back
  };
  // The ball slots are matched by squared distance. The second man is off by (0.01, 0.02), which
  // squares to 0.0005 and passes the 0.001 limit although the plain distance is about 0.022; the
  // third is off by 0.05, which squares to 0.0025 and fails. Offsets are negated because this is
  // side 1.
  const JOINER joiners[] = {
      {3, 2.5f, 1.0f, 0.3f, -OFFSETS[0], 10.0f},                                   // the first ball slot
      {4, 3.5f, 2.0f, 0.6f, -second + VECTOR_3D(0.01f, 0.0f, 0.02f), 12.0f},        // within 0.001 of the second
      {5, 1.4f, 6.0f, 0.9f, -second + VECTOR_3D(0.05f, 0.0f, 0.0f), 11.0f},         // too far off either
  };
  for (const JOINER& j : joiners) {
    PLAYER& p = put(team, j.slot, VECTOR_3D(j.x, 0.0f, 0.0f), -HALF_PI);
    p.attributes.contest_weight = j.weight;
    p.attributes.contest_attr[2] = j.attr2;
    p.attributes.awareness_factor = j.awareness;
    // Each arrival draws a new threshold, so the generator is seeded right before the last one.
    // Seeding earlier would let the other arrivals use up the draw the expected value is built on.
    if (j.slot == 5) random_seed(1);
    group.add_member(p, j.offset, LINEOUT_MAUL_SLOT_RECORDS[0]);
    if (j.slot == 3) {
      EXPECT_EQ(group.may_push, 0) << "the opponents have as many";
    }
  }
  EXPECT_EQ(group.may_push, 1) << "two against one";
  // Each weight is rounded as it is added: 2.5 gives 2, 3.5 gives 4 and 1.4 gives 1, together 7.
  // Rounding halves upward would give 8.
  EXPECT_EQ(group.weight_sum, 2 + 4 + 1) << "halves go to the even number";
  // Unlike attr[0], attr[2] is a mean over the members: (1 + 2 + 6) / 3 is 3. Awareness is
  // averaged the same way, (0.3 + 0.6 + 0.9) / 3 being 0.6.
  EXPECT_FLOAT_EQ(group.attr[2], 3.0f);
  EXPECT_FLOAT_EQ(group.awareness_mean, 0.6f);
  EXPECT_EQ(group.ball_slot_players[0], &team.players[3]);
  EXPECT_EQ(group.ball_slot_players[1], &team.players[4]);
  // Player 4 stands at x 12, furthest back for side 1. Player 5 arrives later at x 11 and so does
  // not take the role from him.
  EXPECT_EQ(group.key_player, &team.players[4]);
  EXPECT_EQ(group.get_receiver(), &team.players[4]);
  // The threshold of the last arrival, from the first draw after seed 1 (41).
  const float w = 1.0f - 0.75f * group.awareness_mean;
  const float u = 41.0f / 32767.0f;
  // The jitter lies between -w and +w. Here w is 1 - 0.75 * 0.6 = 0.55 and u about 0.00125, which
  // gives a jitter of about -0.5486 and a threshold of 0.45 * 0.4514, about 0.203.
  EXPECT_FLOAT_EQ(group.jitter, 2.0f * u * w - w);
  EXPECT_FLOAT_EQ(group.threshold, 0.75f * group.awareness_mean * (1.0f + group.jitter));
  EXPECT_FALSE(group.is_key_player_ahead_of_ball()) << "side 1's rearmost stands at larger x than the ball";
}

// While a push is running, each member after the first is passed to the flow to move the push
// position, and effect 8 is played. An engaged scrum suppresses both, so the counts stay at one
// after the third man.
TEST_F(ContestGroup, AJoinerMovesARunningContestAndIsHeardUnlessAScrumIsEngaged) {
  TEAM& team = teams[0];
  CONTEST_GROUP& group = team.contest_group;
  team.set_ruck_group(OFFSETS);
  flow->push_running = 1;
  group.bind_player_front(team.players[1]);
  EXPECT_TRUE(flow->push_position_moves.empty()) << "the first member moves nothing";
  group.add_member(team.players[2], OFFSETS[1], RUCK_SLOT_RECORDS[1]);
  ASSERT_EQ(flow->push_position_moves.size(), 1u);
  EXPECT_EQ(flow->push_position_moves[0], &team.players[2]);
  ASSERT_EQ(calls->effects.size(), 1u);
  EXPECT_EQ(calls->effects[0], 8);
  flow->scrum_engaged = 1;
  group.add_member(team.players[3], OFFSETS[2], RUCK_SLOT_RECORDS[2]);
  EXPECT_EQ(flow->push_position_moves.size(), 1u);
  EXPECT_EQ(calls->effects.size(), 1u);
}

// Walks the outcome through its states with the threshold fixed at 0.5. From rest an energy has to
// exceed the threshold, and holding is tried before pushing; a contest already under way goes on
// at equality. This gap keeps the outcome from flickering when an energy sits right at the
// threshold.
TEST_F(ContestGroup, TheOutcomeStepHoldsFirstFromRestAndNeedsOnlyToMatchTheThresholdToKeepGoing) {
  struct CASE {
    const char* what;
    uint32_t state;
    float hold;  // A
    float push;  // B
    uint8_t may_push;
    float wheel;
    float heading;
    uint32_t want;
    bool new_threshold;
  };
  // The last column marks a switch straight between pushing and holding, which draws a new
  // threshold; starting from rest, carrying on or stopping keeps the old one. The wheel bits
  // compare the wheel with the push body's heading: 0.3 against 0.1 is positive, 0.3 against 0.5
  // negative, equal sets neither. A new wheel bit replaces the old one.
  const CASE cases[] = {
      {"from rest, holding beats pushing", 0, 0.6f, 0.9f, 1, 0.0f, 0.0f, CONTEST_HOLDING, false},
      {"from rest, equal is not enough", 0, 0.5f, 0.5f, 1, 0.0f, 0.0f, 0, false},
      {"from rest, a push needs leave", 0, 0.4f, 0.6f, 0, 0.0f, 0.0f, 0, false},
      {"from rest, pushing", 0, 0.4f, 0.6f, 1, 0.0f, 0.0f, CONTEST_PUSHING, false},
      {"pushing keeps on at the threshold", CONTEST_PUSHING, 0.1f, 0.5f, 1, 0.0f, 0.0f, CONTEST_PUSHING, false},
      {"pushing turns to holding", CONTEST_PUSHING, 0.5f, 0.4f, 1, 0.0f, 0.0f, CONTEST_HOLDING, true},
      {"pushing stops", CONTEST_PUSHING, 0.4f, 0.4f, 1, 0.0f, 0.0f, 0, false},
      {"holding keeps on at the threshold", CONTEST_HOLDING, 0.5f, 0.9f, 1, 0.0f, 0.0f, CONTEST_HOLDING, false},
      {"holding turns to pushing", CONTEST_HOLDING, 0.4f, 0.5f, 1, 0.0f, 0.0f, CONTEST_PUSHING, true},
      {"a wheel beyond the body's heading", CONTEST_PUSHING, 0.1f, 0.9f, 1, 0.3f, 0.1f,
       CONTEST_PUSHING | CONTEST_WHEEL_POSITIVE, false},
      {"a wheel short of it", CONTEST_PUSHING | CONTEST_WHEEL_POSITIVE, 0.1f, 0.9f, 1, 0.3f, 0.5f,
       CONTEST_PUSHING | CONTEST_WHEEL_NEGATIVE, false},
      {"no wheel while holding", CONTEST_HOLDING, 0.9f, 0.1f, 1, 0.3f, 0.1f, CONTEST_HOLDING, false},
  };
  CONTEST_GROUP& group = teams[0].contest_group;
  for (const CASE& c : cases) {
    // reset() comes first so that no outcome or energy carries over from the case before; the
    // fields set after it would otherwise be wiped.
    group.reset();
    group.awareness_mean = 0.8f;
    group.threshold = 0.5f;
    group.outcome = c.state;
    group.hold_energy = c.hold;
    group.push_energy = c.push;
    group.may_push = c.may_push;
    flow->push_body_heading = c.heading;
    group.update_outcome(c.wheel);
    EXPECT_EQ(group.outcome, c.want) << c.what;
    // A redraw is detected by the threshold no longer being exactly 0.5; the new value itself is
    // not checked.
    EXPECT_EQ(group.threshold != 0.5f, c.new_threshold) << c.what;
  }
}

// Checks one step of the push in three parts: drive and wheel by phase, the energy arithmetic case
// by case, and the sampling for the meter.
TEST_F(ContestGroup, ThePushStepDrivesWheelsAndKeepsItsEnergiesSound) {
  CONTEST_GROUP& group = teams[0].contest_group;
  // Runs one step for a pushing group and returns its drive. With attr[1] at zero the drive is
  // attr[0] times the push energy shared among the bound: 2 * 0.8 / 2 = 0.8.
  const auto drive_of = [&](uint32_t state, int32_t phase, float& wheel) {
    group.reset();
    group.outcome = state;
    group.attr[0] = 2.0f;
    group.push_energy = 0.8f;
    flow->phase_id = phase;
    float drive = 0.0f;
    float hold = 0.0f;
    EXPECT_TRUE(group.update_push(drive, hold, wheel, 2, 0.0f));
    return drive;
  };
  float wheel_ruck = 0.0f;
  float wheel_scrum = 0.0f;
  const uint32_t wheeling = CONTEST_PUSHING | CONTEST_WHEEL_POSITIVE;
  EXPECT_FLOAT_EQ(drive_of(wheeling, 45, wheel_ruck), 0.8f);
  EXPECT_FLOAT_EQ(drive_of(wheeling, 40, wheel_scrum), 0.4f) << "a wheeling scrum drives at half";
  // The wheel has the size of the drive after any halving, and its sign follows the wheel bit.
  // last_wheel_bit remembers the direction as 4 for positive and 8 for negative.
  EXPECT_FLOAT_EQ(wheel_ruck, 0.8f);
  EXPECT_FLOAT_EQ(wheel_scrum, 0.4f);
  EXPECT_EQ(group.last_wheel_bit, 4);
  float wheel = 0.0f;
  EXPECT_FLOAT_EQ(drive_of(CONTEST_PUSHING | CONTEST_WHEEL_NEGATIVE, 47, wheel), 0.8f);
  EXPECT_FLOAT_EQ(wheel, -0.8f);
  EXPECT_EQ(group.last_wheel_bit, 8);

  // Inputs and expected results of one update_push call. The share is divided by bound, so bound 0
  // is a case of its own and must give zero, not a division by zero.
  struct CASE {
    const char* what;
    uint32_t state;
    float attr[8];
    float push, hold;
    int32_t bound;
    float boost;
    float want_drive, want_hold, want_push, want_hold_energy;
  };
  const float dt = flow->frame_time;
  // Energies change through their square roots: the root moves by rate times frame time and is
  // squared again. So 0.25 recovering at rate 1 becomes (0.5 + dt) squared. Push drains by attr[2]
  // and recovers by attr[3]; hold drains by attr[6] and recovers by attr[7]. In the second case
  // the hold is (attr[5] + attr[4] * 0.36), or 1.72, doubled by the boost of 1 to 3.44. The root
  // must be stopped at zero before squaring, as a negative root would come back as a positive
  // energy.
  const CASE cases[] = {
      {"resting recovers both", 0, {0, 1.0f, 0, 1.0f, 0, 0.5f, 0, 1.0f}, 0.25f, 0.36f, 2, 0.0f, 0.5f, 0.25f,
       (0.5f + dt) * (0.5f + dt), (0.6f + dt) * (0.6f + dt)},
      {"holding drains its energy", CONTEST_HOLDING, {0, 0, 0, 1.0f, 2.0f, 1.0f, 1.0f, 0}, 0.25f, 0.36f, 1, 1.0f,
       0.0f, 2.0f * (1.0f + 2.0f * 0.36f), (0.5f + dt) * (0.5f + dt), (0.6f - dt) * (0.6f - dt)},
      {"nobody bound shares nothing", CONTEST_PUSHING, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 0.5f,
       0.5f, 0, 0.0f, 0.0f, 0.0f, (std::sqrt(0.5f) - dt) * (std::sqrt(0.5f) - dt),
       (std::sqrt(0.5f) + dt) * (std::sqrt(0.5f) + dt)},
      {"a mean of nothing leaves the energy", 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0.4f, 0.7f, 1, 0.0f, 0.0f, 0.0f, 0.4f,
       0.7f},
      {"a drained energy stops at nothing", CONTEST_HOLDING, {0, 0, 0, 0, 0, 0, 1.0f, 0}, 0.4f, 0.0001f, 1, 0.0f,
       0.0f, 0.0f, 0.4f, 0.0f},
      {"energies stop at full", 0, {0, 0, 0, 4.0f, 0, 0, 0, 4.0f}, 0.99f, 0.99f, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
  };
  for (const CASE& c : cases) {
    group.reset();
    group.outcome = c.state;
    for (int i = 0; i < 8; ++i) group.attr[i] = c.attr[i];
    group.push_energy = c.push;
    group.hold_energy = c.hold;
    // The outputs start at -1 so that an expected 0 proves the step wrote them.
    float drive = -1.0f;
    float hold = -1.0f;
    float w = -1.0f;
    group.update_push(drive, hold, w, c.bound, c.boost);
    EXPECT_NEAR(drive, c.want_drive, 1e-5f) << c.what;
    EXPECT_NEAR(hold, c.want_hold, 1e-5f) << c.what;
    EXPECT_EQ(w, 0.0f) << c.what;
    EXPECT_NEAR(group.push_energy, c.want_push, 1e-5f) << c.what;
    EXPECT_NEAR(group.hold_energy, c.want_hold_energy, 1e-5f) << c.what;
  }

  // The meter samples 5 B and 5 A once its 0.1 s have run out.
  group.reset();
  group.push_energy = 0.6f;
  group.hold_energy = 0.2f;
  flow->frame_time = 0.03f;
  float drive = 0.0f;
  float hold = 0.0f;
  // Three ticks of 0.03 s make 0.09 s, still short of 0.1, so nothing is stored; the fourth
  // reaches 0.12 and stores one sample. After reset() the rates are zero, so the energies stay at
  // 0.6 and 0.2 and the samples are 3 and 1.
  for (int tick = 0; tick < 3; ++tick) group.update_push(drive, hold, wheel, 1, 0.0f);
  EXPECT_EQ(group.energy_write, 0);
  group.update_push(drive, hold, wheel, 1, 0.0f);
  EXPECT_EQ(group.energy_write, 1);
  EXPECT_EQ(group.hold_write, 1);
  EXPECT_FLOAT_EQ(group.energy_history[0], 3.0f);
  EXPECT_FLOAT_EQ(group.hold_history[0], 1.0f);
}

// Follows two maul members from binding through holding, placing and shifting to release, checking
// at each stage which clip ids of their slot record are used.
TEST_F(ContestGroup, MembersBindHoldAndLeaveWithTheirPlacesClips) {
  TEAM& team = teams[0];
  CONTEST_GROUP& group = team.contest_group;
  team.set_lineout_maul_group(OFFSETS);
  PLAYER& with_ball = put(team, 4, VECTOR_3D(2.0f, 0.0f, 0.0f), HALF_PI);
  PLAYER& other = put(team, 5, VECTOR_3D(1.0f, 0.0f, 1.0f), HALF_PI);
  group.bind_player_front(with_ball);
  group.bind_player_slot1(other);
  EXPECT_EQ(group.slot_offset, -1);
  // At rest the push clip is ids[5]; once the outcome is pushing it is ids[4]. bind_members hands
  // over both.
  EXPECT_EQ(group.get_member_push_anim(&other), LINEOUT_MAUL_SLOT_RECORDS[1].ids[5]);
  group.outcome = CONTEST_PUSHING;
  EXPECT_EQ(group.get_member_push_anim(&other), LINEOUT_MAUL_SLOT_RECORDS[1].ids[4]);
  // A player outside the group gets the member count, 2 here, in place of a clip id. Callers have
  // to know that he is a member before using the result as a clip.
  EXPECT_EQ(group.get_member_push_anim(&team.players[9]), 2) << "a stranger is told the member count";

  group.bind_members();
  ASSERT_EQ(kind_of(other), BIND_ACTION_49_KIND);
  EXPECT_EQ(recorded(other).priority, 700);
  EXPECT_EQ(recorded(other).clips[0], LINEOUT_MAUL_SLOT_RECORDS[1].ids[4]);
  EXPECT_EQ(recorded(other).clips[1], LINEOUT_MAUL_SLOT_RECORDS[1].ids[5]);
  ASSERT_EQ(kind_of(with_ball), MAUL_ACTION_73_KIND) << "the ball player's own action outranks the hold";
  EXPECT_EQ(recorded(with_ball).priority, 701);

  // Placed round the centre by their angles and radii, facing the wrapped heading.
  group.place_members_around(VECTOR_3D(10.0f, 0.0f, 5.0f), 0.0f, 7.0f);
  const VECTOR_3D& at = other.kinematics.position;
  // With a turn of 0 the stored angle and radius give back the original offset, so he stands at
  // the centre plus OFFSETS[1]. The heading of 7.0 is more than a full turn and is wrapped to
  // about 0.717.
  EXPECT_NEAR(at.x, 10.0f + OFFSETS[1].x, 1e-5f);
  EXPECT_NEAR(at.z, 5.0f + OFFSETS[1].z, 1e-5f);
  EXPECT_NEAR(other.kinematics.heading, 7.0f - 6.2831855f, 1e-5f);
  group.shift_members_along(2.0f);
  // The shift of 2 takes side 0's members from 10 back to 8 in x. It runs along the pitch and not
  // along the heading, which is about 0.717 here.
  EXPECT_NEAR(other.kinematics.position.x, 8.0f + OFFSETS[1].x, 1e-5f);

  // The leaving action has priority 100, well below the 700 and 701 being held, so the holds are
  // finished first to let it be taken.
  for (PLAYER* p : {&with_ball, &other}) make_ready(*p);
  group.release_members();
  ASSERT_EQ(kind_of(other), BIND_ACTION_67_KIND);
  EXPECT_EQ(recorded(other).priority, 100);
  EXPECT_EQ(recorded(other).clips[0], LINEOUT_MAUL_SLOT_RECORDS[1].ids[6]);
  EXPECT_EQ(group.member_count, 0);
  EXPECT_EQ(group.active, 0);
  EXPECT_EQ(group.max_places, 0);
  VECTOR_3D next;
  // Releasing sets max_places to zero, so the group offers no place until it is set up again.
  EXPECT_FALSE(group.get_next_bind_offset(next));
}

// Draws the meter for side 1 and checks the markers in the order they were placed: the backing,
// ten history bars, then the diagram of places.
TEST_F(ContestGroup, ThePushMeterFacesTheCameraAndShowsTheHistoryAndThePlaces) {
  TEAM& team = teams[1];
  CONTEST_GROUP& group = team.contest_group;
  team.set_ruck_group(OFFSETS);
  // The diagram covers the open places. A fresh ruck has one, and the two calls bring it to the
  // three markers counted below.
  group.open_next_rank();
  group.open_next_rank();
  PLAYER& first = put(team, 2, VECTOR_3D(5.0f, 0.0f, 3.0f), -HALF_PI);
  group.bind_player_front(first);
  for (int i = 0; i < CONTEST_HISTORY_LENGTH; ++i) group.energy_history[i] = static_cast<float>(i);
  group.energy_write = 4;
  group.queue_joiner(0.5f);
  camera_view = VECTOR_3D(1.0f, -0.5f, 0.0f);
  group.draw_push_meter();
  ASSERT_EQ(markers.size(), 1u + 10u + 3u);
  // The yaw follows the view's x and z, and its y of -0.5 plays no part. Looking along +x this is
  // -(1.571 + 3.142), about -4.712.
  const float facing = -(std::atan2(100.0f, 0.0f) + 3.1415927f);
  EXPECT_EQ(markers[0].n, 11);
  EXPECT_FLOAT_EQ(markers[0].yaw, facing);
  // One metre behind him (he faces -x), 2 m up.
  EXPECT_NEAR(markers[0].at.x, 6.0f, 1e-5f);
  EXPECT_NEAR(markers[0].at.y, 2.0f, 1e-6f);
  for (int k = 1; k <= 10; ++k) {
    const PLACED_MARKER& m = markers[k];
    EXPECT_EQ(m.n, 11 + k);
    EXPECT_NEAR(m.at.y, 2.1f, 1e-6f);
    // Oldest first, from the write index round to the newest.
    const float v = static_cast<float>((4 + k - 1) % 10);
    // The factor 0.2 undoes the 5 by which samples are stored, so a bar's height is 5 times the
    // energy squared. With the write index at 4, bar 1 shows sample 4 with a height of 3.2, bar 7
    // wraps to sample 0, and bar 10 shows sample 3, the newest, with 1.8.
    EXPECT_NEAR(m.scale.y, 5.0f * (0.2f * v) * (0.2f * v), 1e-4f) << k;
    EXPECT_EQ(m.scale.x, 1.0f);
  }
  // The diagram: the bound place unturned, the free places turned a quarter; after the first, the
  // newest sample kept.
  EXPECT_EQ(markers[11].n, 29);
  EXPECT_EQ(markers[11].about_x, 0.0f);
  EXPECT_FLOAT_EQ(markers[11].scale.y, 0.1f);
  // An offset's z runs across the diagram and its x upward, at a scale of 0.3. The front place
  // lands at 2.8 and 0.15 - 1.5 = -1.35, not mirrored even though this is side 1.
  EXPECT_NEAR(markers[11].at.x, 2.8f + 0.3f * OFFSETS[0].z, 1e-6f);
  EXPECT_NEAR(markers[11].at.y, 0.3f * OFFSETS[0].x - 1.5f, 1e-6f);
  EXPECT_EQ(markers[12].n, 30);
  // The flip counters turn about x.
  EXPECT_FLOAT_EQ(markers[12].about_x, HALF_PI);
  EXPECT_EQ(markers[12].yaw, 0.0f);
  // The write index is 4, so the newest sample is number 3, whose value is 3.0.
  EXPECT_FLOAT_EQ(markers[12].scale.y, 3.0f);
  EXPECT_EQ(group.joiner_count, 0) << "the binders report afresh every tick";
}

// In phase 11 commit_players_to_contest still sends committed players to their support places, but
// it commits nobody new, names no lead and answers false.
TEST_F(ContestGroup, InOpenPlayOnlyTheCommittedRunToTheShapeAndNobodyCommits) {
  flow->phase_id = 11;
  for (TEAM& team : teams) {
    const float s = team.side == 0 ? 1.0f : -1.0f;
    const VECTOR_3D q(10.0f * s, 0.0f, 4.0f);
    ball.place_for_restart(q);
    team.support_shape = 2;
    // Forwards are committed until freed; backs are free unless committed.
    for (PLAYER& p : team.players) {
      p.reset_motion(far_place(p), 0.0f);
      p.clear_commit_bits();
    }
    // Place j of the support shape: the shape's offset from the ball, set back by the support
    // spacing of 2.5, with x and z both mirrored for side 1.
    const auto target = [&](int32_t j) {
      return VECTOR_3D(q.x + s * SUPPORT_SHAPES[2][j][0] - s * 2.5f, 0.0f, q.z + s * SUPPORT_SHAPES[2][j][1]);
    };
    // Forward 3 stands on the first place already.
    put(team, 3, target(0), 0.0f);
    team.resort_all_lists();
    EXPECT_FALSE(team.commit_players_to_contest(q));
    std::vector<bool> place_used(8, false);
    for (PLAYER& p : team.players) {
      if (!p.is_forward()) {
        EXPECT_TRUE(p.is_free()) << p.slot;
        EXPECT_EQ(kind_of(p), STAND_ACTION_KIND) << p.slot;
        EXPECT_EQ(p.current_action->priority, 0) << p.slot;
        continue;
      }
      EXPECT_EQ(p.current_action->priority, 125) << p.slot;
      // He is on his place already, so he gets a standing order at the same priority of 125 and
      // not a run.
      if (p.slot == 3) {
        EXPECT_EQ(kind_of(p), STAND_ACTION_KIND);
        continue;
      }
      ASSERT_EQ(kind_of(p), RUN_TO_ACTION_KIND) << p.slot;
      const RECORDED_ACTION& run = recorded(p);
      EXPECT_EQ(run.speed, p.speed_class[3]) << "far away: sprinting";
      EXPECT_EQ(run.facing, *ball.get_position()) << "facing the ball";
      int found = -1;
      // Place 0 belongs to forward 3, so the search starts at 1. The other seven forwards must
      // each match one of the remaining seven places, and place_used catches two running to the
      // same one.
      for (int32_t j = 1; j < 8; ++j) {
        const VECTOR_3D t = target(j);
        if (std::fabs(t.x - run.target.x) < 1e-5f && std::fabs(t.z - run.target.z) < 1e-5f) found = j;
      }
      ASSERT_GE(found, 1) << p.slot;
      EXPECT_FALSE(place_used[found]);
      place_used[found] = true;
    }
    EXPECT_EQ(team.contest_group.lead_player, nullptr);
  }
}

// Two free players are committed, picked by distance among those behind the ball, and the nearer
// becomes lead. The second half repeats the step with the scrum-half as the sole candidate.
TEST_F(ContestGroup, AtAFormingRuckTheNearestOnsidePlayersCommitAndTheNearerLeads) {
  flow->phase_id = 44;
  TEAM& team = teams[0];
  const VECTOR_3D q(10.0f, 0.0f, 0.0f);
  ball.place_for_restart(q);
  for (PLAYER& p : team.players) p.set_free();
  // Distances from the ball at x 10 are about 2.06, 4.12 and 6 for the first three. The fourth is
  // nearest of all at 0.5, but he stands beyond the ball in side 0's direction and so is passed
  // over.
  PLAYER& first = put(team, 3, VECTOR_3D(8.0f, 0.0f, 0.5f), HALF_PI);
  PLAYER& second = put(team, 4, VECTOR_3D(6.0f, 0.0f, -1.0f), HALF_PI);
  PLAYER& third = put(team, 5, VECTOR_3D(4.0f, 0.0f, 0.0f), HALF_PI);
  PLAYER& offside = put(team, 6, VECTOR_3D(10.5f, 0.0f, 0.0f), HALF_PI);
  team.resort_all_lists();
  EXPECT_TRUE(team.commit_players_to_contest(q));
  EXPECT_TRUE(first.is_committed());
  EXPECT_TRUE(second.is_committed());
  EXPECT_FALSE(third.is_committed()) << "two are enough";
  EXPECT_FALSE(offside.is_committed());
  EXPECT_EQ(team.contest_group.lead_player, &first);
  EXPECT_EQ(team.contest_group.next_lead_player, &second);
  EXPECT_EQ(team.contest_group.lead_is_scrum_half, 0);
  EXPECT_EQ(recorded(first).priority, 125) << "his support run outranks the lead's own order";

  // A scrum-half leading with nobody behind him answers false.
  team.contest_group.lead_player = nullptr;
  // Everyone else offside, beyond the ball.
  for (PLAYER& p : team.players) {
    p.reset_motion(VECTOR_3D(70.0f, 0.0f, -28.0f + 4.0f * static_cast<float>(p.slot)), HALF_PI);
    p.set_free();
  }
  put(team, SCRUM_HALF_SLOT, VECTOR_3D(8.0f, 0.0f, 0.0f), HALF_PI);
  team.resort_all_lists();
  EXPECT_FALSE(team.commit_players_to_contest(q));
  EXPECT_EQ(team.contest_group.lead_player, &team.players[SCRUM_HALF_SLOT]);
  EXPECT_EQ(team.contest_group.lead_is_scrum_half, 1);
  // The earlier call left the second player here and the test did not clear him, so null shows
  // that the step itself forgets an old second when it finds none.
  EXPECT_EQ(team.contest_group.next_lead_player, nullptr);
}

// Covers who is sent to bind and who leads afterwards, for an ordinary lead and for a scrum-half,
// and then the explicit hand-over.
TEST_F(ContestGroup, TheLeadBindsNextAndTheSecondMovesUpUnlessTheScrumHalfLeads) {
  TEAM& team = teams[1];
  CONTEST_GROUP& group = team.contest_group;
  team.set_ruck_group(OFFSETS);
  group.bind_player_front(team.players[0]);
  PLAYER& lead = team.players[5];
  PLAYER& second = team.players[6];
  group.lead_player = &lead;
  group.next_lead_player = &second;
  team.send_next_binder();
  ASSERT_EQ(kind_of(lead), BIND_ACTION_48_KIND);
  EXPECT_EQ(recorded(lead).priority, 700);
  EXPECT_EQ(recorded(lead).other, &group);
  // The target is the next place, already mirrored for side 1. The group goes along as the other
  // party so that the binder can join it.
  EXPECT_EQ(recorded(lead).target, -OFFSETS[1]);
  EXPECT_EQ(group.lead_player, &second);
  EXPECT_EQ(group.next_lead_player, nullptr);
  // The flow is told the side, 1, whose lead readiness is to be cleared, because a new man leads
  // now.
  EXPECT_EQ(flow->lead_ready_cleared, std::vector<int32_t>{1});

  PLAYER& half = team.players[SCRUM_HALF_SLOT];
  PLAYER& binder = team.players[7];
  group.lead_player = &half;
  group.lead_is_scrum_half = 1;
  group.next_lead_player = &binder;
  // With the scrum-half leading, the second man is sent in his stead. The lead does not change, so
  // the flow gets no further call and the count below stays at one.
  team.send_next_binder();
  EXPECT_EQ(kind_of(binder), BIND_ACTION_48_KIND);
  EXPECT_EQ(kind_of(half), STAND_ACTION_KIND);
  EXPECT_EQ(group.lead_player, &half);
  EXPECT_EQ(group.next_lead_player, nullptr);
  EXPECT_EQ(flow->lead_ready_cleared.size(), 1u);

  // Handing over: only the lead's going moves the second up; the second is forgotten either way.
  group.next_lead_player = &binder;
  team.hand_over_contest_lead(&lead);
  // The man handing over is not the current lead, so the scrum-half keeps the lead.
  EXPECT_EQ(group.lead_player, &half);
  EXPECT_EQ(group.next_lead_player, nullptr);
  group.next_lead_player = &binder;
  team.hand_over_contest_lead(&half);
  EXPECT_EQ(group.lead_player, &binder);
  // The flag must fall together with the lead; left at 1, the next send_next_binder would treat
  // the new lead as a scrum-half and hold him back.
  EXPECT_EQ(group.lead_is_scrum_half, 0);
}

// From rest, covering a distance d in time t at constant acceleration ends at a speed of 2d / t.
// The ball is 4 m away, so 1 s needs 8 m/s, above the 7 m/s of speed_class[2], while 2 s needs 4
// m/s.
TEST_F(ContestGroup, AFacingPlayerReachesTheBallWhenHisFinalSpeedStaysBelowHisRun) {
  TEAM& team = teams[0];
  ball.place_for_restart(VECTOR_3D(4.0f, 0.0f, 0.0f));
  PLAYER& p = put(team, 2, ZERO_VECTOR, HALF_PI);
  p.speed_class[2] = 7.0f;
  team.resort_all_lists();
  EXPECT_FALSE(team.any_player_can_reach_ball(1.0f)) << "8 m/s at the end";
  EXPECT_TRUE(team.any_player_can_reach_ball(2.0f)) << "4 m/s at the end";
  p.kinematics.heading = -HALF_PI;
  EXPECT_FALSE(team.any_player_can_reach_ball(2.0f)) << "turned away";
  p.kinematics.heading = HALF_PI;
  p.accepts_actions = 0;
  // Distance, time and heading are those of the successful case, so the refusal comes from
  // accepts_actions alone.
  EXPECT_FALSE(team.any_player_can_reach_ball(2.0f));
}
