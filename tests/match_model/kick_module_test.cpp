// The kick module over the kick state: the flight of an aim and an angle, the accuracy meter and
// its marker, the error of a kick, the computer's variation, a person's aiming with his controller,
// and the parts the players and the controllers take at a kick.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "ball_play_fixture.h"
#include "core/random.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "recording_actions.h"

namespace {

constexpr float DT = 0.02f;
constexpr int32_t DEVICE = 2;
constexpr int32_t CONTROL_SET = 12;
constexpr float PI = 3.14159265f;

struct PLACED_MARKER {
  int32_t n;
  VECTOR_3D at;
  float yaw;
  VECTOR_3D scale;
};
// note_marker is a plain function without a context of its own, so it collects here. Tests clear
// the list before the call whose markers they count.
std::vector<PLACED_MARKER> markers;

// A missing scale is kept as -1 on each axis, which no marker size can be, so a test can tell it
// from a scale of zero.
void note_marker(int32_t n, const VECTOR_3D& at, float yaw, float, float, const VECTOR_3D* scale) {
  markers.push_back({n, at, yaw, scale != nullptr ? *scale : VECTOR_3D(-1.0f, -1.0f, -1.0f)});
}
PRESENTATION_SEAM marker_seam() {
  PRESENTATION_SEAM seam{};
  seam.place_marker = note_marker;
  return seam;
}
// Lives as long as the program, so the pointer given to install_presentation_seam stays good
// through each test.
const PRESENTATION_SEAM watching_markers = marker_seam();

// The actions each aiming reads; a key may serve one action of each.
constexpr int32_t AIM_ACTIONS[] = {0, 1, 2, 3, 17, 18};
constexpr int32_t PLACE_KICK_ACTIONS[] = {20, 21, 22, 23, 24, 25, 26, 27};

// The snapshot under which exactly these game actions hold among those the aiming reads.
template <size_t N>
void press(std::initializer_list<int32_t> actions, const int32_t (&watched)[N]) {
  // Starts from an empty snapshot, so that presses from an earlier case cannot linger, then turns
  // each action's map code into the bits that satisfy it.
  CONTROLLER_SNAPSHOT& s = controller_snapshots[DEVICE];
  s = CONTROLLER_SNAPSHOT();
  s.control_set = CONTROL_SET;
  for (int32_t a : actions) {
    const CONTROL_CELL& cell = controller_map_cell(CONTROL_SET, a);
    const int32_t code = cell.code;
    uint16_t bit = 0;
    bool newly = false;
    // Both assignments hang on the one if, joined by a comma. Codes 1 to 4 and 9 to 16 ask for a
    // new press, the other ranges only for a held bit. Code 10, for instance, sets bit 9 (0x0200)
    // in both words, while code 18 sets bit 1 in the held word alone.
    if (code >= 1 && code <= 4) bit = static_cast<uint16_t>(1u << (code - 1)), newly = true;
    if (code >= 5 && code <= 8) bit = static_cast<uint16_t>(1u << (code - 5 + 4));
    if (code >= 9 && code <= 16) bit = static_cast<uint16_t>(1u << (code - 9 + 8)), newly = true;
    if (code >= 17 && code <= 20) bit = static_cast<uint16_t>(1u << (code - 17));
    if (code >= 21 && code <= 28) bit = static_cast<uint16_t>(1u << (code - 21 + 8));
    s.held |= bit;
    if (newly) s.new_presses |= bit;
    // Some cells work only with a further button held, so that button is added to the held word
    // without being a new press.
    if (cell.condition == CONDITION_BUTTON_0_HELD) s.held |= PAD_BUTTON_0;
    if (cell.condition == CONDITION_BUTTON_2_HELD) s.held |= PAD_BUTTON_2;
  }
  // Two actions may share a bit, so the snapshot is checked against each watched action: those
  // asked for must hold and the others must not. A failed ASSERT leaves only this function; the
  // calling test goes on.
  for (int32_t w : watched) {
    bool wanted = false;
    for (int32_t a : actions) wanted = wanted || a == w;
    ASSERT_EQ(test_control_action(&DEVICE, w), wanted) << "action " << w;
  }
}

class KickFixture : public BALL_PLAY_FIXTURE {
 protected:
  // The base fixture is set up first because the kicker comes from its teams. The defaults are
  // slot 9 of side 0 at full strength, and tests that need another side or strength overwrite
  // them.
  void SetUp() override {
    BALL_PLAY_FIXTURE::SetUp();
    calls->frame_time = DT;
    install_presentation_seam(&watching_markers);
    markers.clear();
    kick_state = KICK_STATE();
    kick_state.kicker = &teams[0].players[9];
    kick_state.kicking_team = 0;
    kick_state.strength = 1.0f;
    for (CONTROLLER_SNAPSHOT& s : controller_snapshots) s = CONTROLLER_SNAPSHOT();
  }
  // Kick state, controller bindings and snapshots are globals, so they are emptied here to keep
  // one test's controllers out of the next.
  void TearDown() override {
    kick_state = KICK_STATE();
    for (TEAM& team : teams) team.reset_controllers();
    for (CONTROLLER_SNAPSHOT& s : controller_snapshots) s = CONTROLLER_SNAPSHOT();
    BALL_PLAY_FIXTURE::TearDown();
  }
};

using KickModule = KickFixture;
using KickAiming = KickFixture;
using KickRoles = KickFixture;

float length_of(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

TEST_F(KickModule, ThePowerSetsTheMetersRangeWhichMovesOnlyWhenWiderThanAMetre) {
  struct CASE {
    float distance, factor, strength;
    float max_error, min_error;
    bool moves;
  };
  // The lower error is the squared distance over 625, never under 1: 30 m gives 900 / 625 = 1.44.
  // That range, 1.44 to 4.5, is 3.06 wide and moves; 1.0 to 1.6 is only 0.6 wide and stands still.
  // The lower value may exceed the upper, as at 50 m, and then the meter stands still too.
  const CASE cases[] = {
      {50.0f, 1.0f, 1.0f, 2.5f, 4.0f, false},  // 2500 / 625 = 4 above 2.5
      {20.0f, 1.0f, 0.5f, 1.6f, 1.0f, false},  // 0.64 raised to 1
      {30.0f, 5.0f, 1.0f, 4.5f, 1.44f, true},
      {100.0f, 5.0f, 0.4f, 10.0f, 16.0f, false},  // the top held to 10
      {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
  };
  for (const CASE& c : cases) {
    kick_state.aim = VECTOR_3D(0.0f, 0.0f, c.distance);
    kick_state.strength = c.strength;
    // Stopped on purpose, to show that kick_apply_power sets the meter rising again and puts it
    // back at the lower error.
    kick_state.meter_direction = KICK_METER_STOPPED;
    kick_apply_power(c.factor);
    EXPECT_NEAR(kick_state.max_error, c.max_error, 1e-4f) << c.distance;
    EXPECT_NEAR(kick_state.min_error, c.min_error, 1e-4f) << c.distance;
    EXPECT_EQ(kick_state.meter_direction, KICK_METER_RISING);
    EXPECT_EQ(kick_state.error_radius, kick_state.min_error);
    markers.clear();
    // Each call is one tick of the meter as well as one marker, so five calls must leave five
    // markers.
    for (int i = 0; i < 5; ++i) kick_draw_aim(50, false, false);
    EXPECT_EQ(kick_state.error_radius != kick_state.min_error, c.moves) << c.distance;
    ASSERT_EQ(markers.size(), 5u);
    const float shown = c.moves ? kick_state.error_radius : c.min_error;
    EXPECT_EQ(markers.back().n, 50);
    EXPECT_EQ(markers.back().scale, VECTOR_3D(shown, 0.0f, shown)) << c.distance;
    EXPECT_EQ(markers.back().at, kick_state.spot + kick_state.aim);
  }
}

TEST_F(KickModule, TheMeterRisesToTheTopFallsFourTimesFasterToTheBottomAndStopsWhenAsked) {
  kick_state.aim = VECTOR_3D(0.0f, 0.0f, 30.0f);
  kick_apply_power(5.0f);
  // The meter's speed comes from the team's strength, not from kick_state.strength, which stays at
  // 1 here.
  calls->team_strength[0] = 0.5f;
  // Up by s (10 dt) (0.75 min): 0.108 a tick; down four times that.
  const float up = 0.5f * 10.0f * DT * 0.75f * 1.44f;
  kick_draw_aim(50, false, false);
  EXPECT_NEAR(kick_state.error_radius, 1.44f + up, 1e-5f);
  int ticks = 1;
  // The tick limit ends the loop if the meter fails to turn, so a mistake shows as a failed count
  // and not as a hang.
  while (kick_state.meter_direction == KICK_METER_RISING && ticks < 1000) {
    kick_draw_aim(50, false, false);
    ++ticks;
  }
  EXPECT_GE(kick_state.error_radius, 4.5f);
  // 3.06 / 0.108 is about 28.3, so the top is passed on tick 29. The small amount taken off before
  // rounding up keeps a quotient that should be whole from gaining a tick through float error.
  EXPECT_EQ(ticks, static_cast<int>(std::ceil((4.5f - 1.44f) / up - 1e-4f)));
  // The turn comes after the step that passes the top, so the radius here is about 4.57, not 4.5,
  // and the fall is measured from there.
  const float top = kick_state.error_radius;
  kick_draw_aim(50, false, false);
  EXPECT_NEAR(kick_state.error_radius, top - 4.0f * up, 1e-5f);
  while (kick_state.meter_direction == KICK_METER_FALLING && ticks < 2000) {
    kick_draw_aim(50, false, false);
    ++ticks;
  }
  EXPECT_EQ(kick_state.meter_direction, KICK_METER_RISING);
  EXPECT_LE(kick_state.error_radius, 1.44f);
  // Stopped, it holds; the ratio keeps its share of the top through a new range.
  const float held = kick_state.error_radius;
  kick_draw_aim(50, true, false);
  kick_draw_aim(50, false, false);
  EXPECT_EQ(kick_state.meter_direction, KICK_METER_STOPPED);
  EXPECT_EQ(kick_state.error_radius, held);
  // The ratio has to be taken before the new power is applied, since it is the radius over the
  // present top of 4.5. The doubled power moves the top to 9, and the radius doubles with it while
  // the meter stays stopped.
  kick_update_power_ratio();
  kick_apply_power_to(10.0f, true);
  EXPECT_NEAR(kick_state.error_radius, held / 4.5f * 9.0f, 1e-4f);
  EXPECT_EQ(kick_state.meter_direction, KICK_METER_STOPPED);
}

TEST_F(KickModule, InOpenPlayTheMeterFollowsTheKickClipUpToTheFootsContact) {
  calls->phase_id = 11;
  kick_state.max_error = 4.0f;
  kick_state.min_error = 1.0f;
  kick_state.contact_time = 0.8f;
  PLAYER& kicker = *kick_state.kicker;
  // 0.4 s into a clip whose contact comes at 0.8 s is half way, and the radius is half of
  // max_error.
  kicker.anim_state.time = 0.4f;
  kick_draw_aim(50, false, false);
  EXPECT_FLOAT_EQ(kick_state.error_radius, 2.0f);
  // The ball holder's clip plays twice as fast.
  ball.give_to_player(kicker, 0.0f);
  kicker.anim_state.rate = 2.0f;
  kick_draw_aim(50, false, false);
  EXPECT_FLOAT_EQ(kick_state.error_radius, 1.0f);
  // A kick clip of no length leaves the meter where it was, never infinite.
  kick_state.contact_time = 0.0f;
  kick_draw_aim(50, false, false);
  EXPECT_FLOAT_EQ(kick_state.error_radius, 1.0f);
}

TEST_F(KickModule, InFlightTheMarkerShrinksTowardTheTrueLandingEvenForAKickStraightAcross) {
  struct CASE {
    const char* what;
    VECTOR_3D aim, ball_at;
    float fraction;
  };
  // The second aim has no x at all, so progress measured along x alone would be 0 / 0; it must
  // come from the horizontal distance. The third ball is 30 m along a 20 m aim, and the fraction
  // is held to 1, which closes the marker to nothing.
  const CASE cases[] = {
      {"down the pitch, a quarter of the way", VECTOR_3D(40.0f, 0.0f, 10.0f), VECTOR_3D(10.0f, 5.0f, 2.5f), 0.25f},
      {"straight across, half way", VECTOR_3D(0.0f, 0.0f, 30.0f), VECTOR_3D(0.0f, 8.0f, 15.0f), 0.5f},
      {"beyond the aim", VECTOR_3D(20.0f, 0.0f, 0.0f), VECTOR_3D(30.0f, 0.1f, 0.0f), 1.0f},
  };
  for (const CASE& c : cases) {
    kick_state.spot = ZERO_VECTOR;
    kick_state.aim = c.aim;
    kick_state.saved_aim = c.aim;
    // The marker slides from the aim toward the true landing by the fraction flown. A quarter of
    // the way it has moved by (0.5, -0.5) and its radius is 0.75 of 3, which is 2.25.
    kick_state.aim_error = VECTOR_3D(2.0f, 0.0f, -2.0f);
    kick_state.error_radius = 3.0f;
    ball.place_for_restart(c.ball_at);
    // Written directly after the restart placement, so that the ball is exactly at the case's
    // point, height included.
    ball.body.position = c.ball_at;
    markers.clear();
    kick_draw_touch_aim(52, true, false, true);
    EXPECT_EQ(kick_state.meter_direction, KICK_METER_FALLING);
    ASSERT_EQ(markers.size(), 1u);
    const PLACED_MARKER& m = markers[0];
    const float f = c.fraction;
    EXPECT_NEAR(m.at.x, c.aim.x + 2.0f * f, 1e-4f) << c.what;
    EXPECT_NEAR(m.at.z, c.aim.z - 2.0f * f, 1e-4f) << c.what;
    EXPECT_NEAR(m.scale.x, (1.0f - f) * 3.0f, 1e-5f) << c.what;
    EXPECT_TRUE(std::isfinite(m.scale.x) && std::isfinite(m.at.x)) << c.what;
  }
  // The touch marker draws only when asked, though its meter steps.
  markers.clear();
  kick_draw_touch_aim(52, false, true, false);
  EXPECT_TRUE(markers.empty());
  EXPECT_EQ(kick_state.meter_direction, KICK_METER_STOPPED);
}

TEST_F(KickModule, AnAngleAndAnAimMakeTheFlightThatLandsOnTheAim) {
  PLAYER& kicker = *kick_state.kicker;
  kicker.reset_motion(VECTOR_3D(5.0f, 0.0f, -3.0f), 0.0f);
  kick_state.spot_offset = VECTOR_3D(0.2f, 0.5f, 1.0f);
  // The spot is the kicker's position plus the offset turned by the given angle, not by his
  // heading, which is 0 here. A quarter turn takes (0.2, 0.5, 1.0) to (1.0, 0.5, -0.2), and from
  // (5, 0, -3) that is (6, 0.5, -3.2).
  kick_set_target_by_angle(PI / 2.0f);
  EXPECT_NEAR(kick_state.spot.x, 6.0f, 1e-5f);
  EXPECT_NEAR(kick_state.spot.y, 0.5f, 1e-5f);
  EXPECT_NEAR(kick_state.spot.z, -3.2f, 1e-5f);
  // The aim is relative to the spot, so -0.5 brings the flight down from the spot's height to the
  // ground.
  kick_state.aim = VECTOR_3D(30.0f, -0.5f, 40.0f);
  // At 45 degrees the tangent is 1 and the time is sqrt(2 L / g): for about 50 m that is near 3.19
  // s. The negative angle gives the same time and not a NaN, because the size is taken before the
  // root.
  const float t = kick_flight_time_for_angle(PI / 4.0f);
  EXPECT_NEAR(t, std::sqrt(2.0f * length_of(kick_state.aim) / 9.812f), 1e-4f);
  EXPECT_EQ(kick_flight_time_for_angle(-PI / 4.0f), t) << "the root of the size";
  kick_set_trajectory(PI / 4.0f);
  const VECTOR_3D landing = ball.predict_kick_point(t);
  const VECTOR_3D target = kick_state.spot + kick_state.aim;
  EXPECT_NEAR(landing.x, target.x, 1e-3f);
  EXPECT_NEAR(landing.y, target.y, 1e-3f);
  EXPECT_NEAR(landing.z, target.z, 1e-3f);
  EXPECT_EQ(kick_state.apex_height, ball.kick_apex_height());
  EXPECT_GT(kick_state.apex_height, 10.0f);
  // The place kick prepares from its committed velocity, with no wind.
  calls->wind = VECTOR_3D(3.0f, 0.0f, 0.0f);
  kick_state.launch_velocity = VECTOR_3D(0.0f, 12.0f, 20.0f);
  kick_state.curve = 0.0f;
  kick_prepare_flight();
  EXPECT_EQ(ball.get_kick_params()[0], kick_state.launch_velocity);
  EXPECT_EQ(ball.get_kick_params()[1], VECTOR_3D(0.0f, -9.812f, 0.0f));
}

TEST_F(KickModule, TheErrorDrawsTheSpreadBeforeItsDirectionAndTheLaunchErrorXBeforeZ) {
  kick_state.error_radius = 2.0f;
  kick_state.aim = VECTOR_3D(30.0f, 0.0f, 0.0f);
  // The generator is seeded, read twice and seeded again, so the kick draws the same two numbers.
  // Drawing the angle before the spread would give another error, and the comparisons are exact.
  for (uint32_t seed : {1u, 77u, 9001u}) {
    random_seed(seed);
    const float u = static_cast<float>(random_int()) / 32767.0f;
    const float angle = static_cast<float>(random_int()) * 6.2831855f / 32767.0f;
    random_seed(seed);
    VECTOR_3D point(40.0f, 1.0f, 5.0f);
    kick_aim_at_point(point);
    const VECTOR_3D p(40.0f, 1.0f, 5.0f);
    // The spread runs from -2 to 2 along x before the turn. The y part is 0 - 1 = -1, which
    // turning about y leaves alone, so the point with its error ends at ground level.
    VECTOR_3D e = VECTOR_3D(p.x - 2.0f + 4.0f * u, 0.0f, p.z) - p;
    e.rotate_y(angle);
    EXPECT_EQ(kick_state.aim_error, e) << seed;
    EXPECT_EQ(point, VECTOR_3D(40.0f, 1.0f, 5.0f) + e) << seed;
    EXPECT_EQ(kick_state.saved_aim, kick_state.aim);
  }
  // The launch: each of x and z within the radius over the prepared flight's time, with the wind.
  calls->wind = VECTOR_3D(0.0f, 0.0f, 1.5f);
  kick_state.spot = VECTOR_3D(0.0f, 0.5f, 0.0f);
  kick_state.aim = VECTOR_3D(30.0f, -0.4f, 0.0f);
  kick_set_trajectory(0.8f);
  // The planned velocity and flight time are read before the launch, because
  // kick_launch_with_error replaces the prepared kick with its own.
  const VECTOR_3D planned = ball.get_kick_params()[0];
  const float t = ball.kick_flight_time();
  random_seed(12);
  const float ux = static_cast<float>(random_int()) / 32767.0f;
  const float uz = static_cast<float>(random_int()) / 32767.0f;
  random_seed(12);
  VECTOR_3D v = planned;
  kick_launch_with_error(v);
  // The error is a landing distance shared over the flight: a draw of 0.75 gives half the radius
  // of 2, so the velocity gains 1 m divided by t. The vertical part is untouched.
  EXPECT_NEAR(v.x, planned.x + (2.0f * ux - 1.0f) * 2.0f / t, 1e-5f);
  EXPECT_EQ(v.y, planned.y);
  EXPECT_NEAR(v.z, planned.z + (2.0f * uz - 1.0f) * 2.0f / t, 1e-5f);
  EXPECT_EQ(ball.get_kick_params()[0], v);
  EXPECT_EQ(ball.get_kick_params()[1].z, 1.5f) << "the wind pulls the kick with error";
  // After the launch aim_error is no longer the drawn value but the gap between the new kick's
  // place at the planned time and the aim saved before, wind included.
  const VECTOR_3D error = ball.predict_kick_point(t) - kick_state.spot - kick_state.saved_aim;
  EXPECT_EQ(kick_state.aim_error, error);
  // A kick prepared on the ground going down is down already: no flight to spread the error over.
  calls->wind = ZERO_VECTOR;
  kick_state.spot = VECTOR_3D(0.0f, 0.1f, 0.0f);
  // With a flight time of 0 the error would be divided by nothing, so the velocity must come back
  // unchanged.
  ball.set_kick(0.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(10.0f, -1.0f, 0.0f), kick_state.spot);
  ASSERT_EQ(ball.kick_flight_time(), 0.0f);
  VECTOR_3D down(10.0f, -1.0f, 0.0f);
  kick_launch_with_error(down);
  EXPECT_EQ(down, VECTOR_3D(10.0f, -1.0f, 0.0f));
}

TEST_F(KickModule, TheComputersVariationStaysInsideItsBoundsOverAThousandSeeds) {
  int reached_far_end = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    random_seed(seed);
    // A reach of 100 m is more than 10 + 35, so the cap cannot hide how much was added.
    kick_state.max_distance = 100.0f;
    kick_state.aim = VECTOR_3D(10.0f, 0.0f, 0.0f);
    kick_randomize_distance();
    // Turning keeps the length, so the length is what was added.
    const float added = length_of(kick_state.aim) - 10.0f;
    ASSERT_GE(added, -2.0f - 1e-4f) << seed;
    ASSERT_LE(added, 35.0f + 1e-4f) << seed;
    reached_far_end += std::fabs(added - 35.0f) < 1e-3f ? 1 : 0;
    // The aim starts along +x, a heading of 90 degrees, so the turn is counted from there. It is
    // uneven on purpose of the check: from -2 to 50 whole degrees.
    const float turn = (std::atan2(kick_state.aim.x, kick_state.aim.z) - PI / 2.0f) * 180.0f / PI;
    ASSERT_GE(turn, -2.0f - 1e-3f) << seed;
    ASSERT_LE(turn, 50.0f + 1e-3f) << seed;
    ASSERT_NEAR(turn, std::round(turn), 1e-3f) << "whole degrees";
    // With a short reach the length is held to it before the turn.
    kick_state.max_distance = 20.0f;
    kick_state.aim = VECTOR_3D(10.0f, 0.0f, 0.0f);
    kick_randomize_distance();
    ASSERT_LE(length_of(kick_state.aim), 20.0f + 1e-4f) << seed;
    kick_pick_launch_angle();
    const float degrees = kick_state.launch_angle * 180.0f / PI;
    ASSERT_GE(degrees, 28.0f - 1e-3f) << seed;
    ASSERT_LE(degrees, 55.0f + 1e-3f) << seed;
    ASSERT_NEAR(degrees, std::round(degrees), 1e-3f);
  }
  // Shows that the top of the range is really reached; the bounds alone would also hold for a much
  // narrower variation.
  EXPECT_GT(reached_far_end, 0);
}

TEST_F(KickModule, LengthCapAndPlaceKickSpeeds) {
  kick_state.max_distance = 10.0f;
  VECTOR_3D v(30.0f, 5.0f, 40.0f);
  // Only the horizontal length is capped: (30, 40) is 50 m long and is scaled by 10 / 50 to (6,
  // 8), while the height of 5 stays. The result tells whether the vector was cut.
  EXPECT_TRUE(kick_clamp_to_max_distance(v));
  EXPECT_NEAR(v.x, 6.0f, 1e-5f);
  EXPECT_NEAR(v.z, 8.0f, 1e-5f);
  EXPECT_EQ(v.y, 5.0f);
  VECTOR_3D short_one(3.0f, 0.0f, 4.0f);
  EXPECT_FALSE(kick_clamp_to_max_distance(short_one));
  EXPECT_EQ(short_one, VECTOR_3D(3.0f, 0.0f, 4.0f));
  struct CASE {
    float strength;
    VECTOR_3D velocity;  // of exactly known squared speed
    bool in_range;
  };
  // Squared speeds, taken over all three components. The lower limit lies between 104.21 and
  // 104.5. The upper is 597.5 at full strength, itself allowed, and 448.125, three quarters of it,
  // at none.
  const CASE cases[] = {
      {1.0f, {10.0f, 1.5f, 1.5f}, true},   // 104.5
      {1.0f, {10.0f, 1.5f, 1.4f}, false},  // 104.21
      {1.0f, {23.0f, 7.5f, 3.5f}, true},   // 597.5 at full strength
      {1.0f, {23.0f, 7.5f, 3.6f}, false},
      {0.0f, {20.0f, 6.5f, 1.5f}, true},   // 444.5, under 448.125 at none
      {0.0f, {20.0f, 6.5f, 2.5f}, false},  // 448.5
  };
  for (const CASE& c : cases) {
    kick_state.strength = c.strength;
    EXPECT_EQ(kick_speed_in_range(c.velocity), c.in_range) << c.velocity.z;
  }
  calls->officials_answer = 7;
  EXPECT_EQ(kick_update_officials(), 7);
  EXPECT_EQ(calls->officials_updates, 1);
}

TEST_F(KickAiming, APersonsAimIsRefusedOutsideItsDirectionAngleAndLengthLimits) {
  struct CASE {
    const char* what;
    int32_t phase;
    int32_t team;
    VECTOR_3D aim;
    float angle;
    std::initializer_list<int32_t> pressed;
    float max_distance;
    bool accepted;
    VECTOR_3D want_aim;
    float want_angle;
  };
  // d = 25 dt = 0.5 m a tick.
  const CASE cases[] = {
      {"lengthened", 0, 0, {10.0f, 0.0f, 0.0f}, 0.7f, {GAME_ACTION_RIGHT}, 40.0f, true, {10.5f, 0.0f, 0.0f}, 0.7f},
      {"shortened below 3 m", 0, 0, {3.4f, 0.0f, 0.0f}, 0.7f, {GAME_ACTION_LEFT}, 40.0f, false, {3.4f, 0.0f, 0.0f},
       0.7f},
      {"held to the longest aim", 0, 0, {10.0f, 0.0f, 0.0f}, 0.7f, {GAME_ACTION_RIGHT}, 10.2f, true,
       {10.2f, 0.0f, 0.0f}, 0.7f},
      {"side 0 turned toward its own line", 0, 0, {0.2f, 0.0f, 10.0f}, 0.7f, {GAME_ACTION_LEFT}, 40.0f, false,
       {0.2f, 0.0f, 10.0f}, 0.7f},
      {"side 1 toward -x", 0, 1, {-10.0f, 0.0f, 0.0f}, 0.7f, {GAME_ACTION_LEFT}, 40.0f, true, {-10.5f, 0.0f, 0.0f},
       0.7f},
      {"the angle raised", 0, 0, {10.0f, 0.0f, 0.0f}, 0.9f, {GAME_ACTION_RAISE_LAUNCH_ANGLE}, 40.0f, true,
       {10.0f, 0.0f, 0.0f}, 0.91f},
      {"raised past 55 degrees", 0, 0, {10.0f, 0.0f, 0.0f}, 0.955f, {GAME_ACTION_RAISE_LAUNCH_ANGLE}, 40.0f, false,
       {10.0f, 0.0f, 0.0f}, 0.955f},
      {"raised past 52 degrees in a restart", 2, 0, {10.0f, 0.0f, 0.0f}, 0.9f, {GAME_ACTION_RAISE_LAUNCH_ANGLE}, 40.0f,
       false, {10.0f, 0.0f, 0.0f}, 0.9f},
      {"lowered to 20 degrees in a restart", 7, 0, {10.0f, 0.0f, 0.0f}, 0.355f, {GAME_ACTION_LOWER_LAUNCH_ANGLE},
       40.0f, false, {10.0f, 0.0f, 0.0f}, 0.355f},
      {"more than 30 degrees off the phase's reference", 3, 0, {6.0f, 0.0f, 10.0f}, 0.7f, {GAME_ACTION_RIGHT},
       40.0f, false, {6.0f, 0.0f, 10.0f}, 0.7f},
      {"near the phase's reference", 59, 0, {10.0f, 0.0f, 3.0f}, 0.7f, {GAME_ACTION_DOWN}, 40.0f, true,
       {10.0f, 0.0f, 2.5f}, 0.7f},
      {"direction and angle: the direction is taken", 0, 0, {10.0f, 0.0f, 0.0f}, 0.7f,
       {GAME_ACTION_RIGHT, GAME_ACTION_RAISE_LAUNCH_ANGLE}, 40.0f, true, {10.5f, 0.0f, 0.0f}, 0.7f},
      {"nothing pressed", 0, 0, {10.0f, 0.0f, 0.0f}, 0.7f, {}, 40.0f, false, {10.0f, 0.0f, 0.0f}, 0.7f},
      // Open play: only the turn from his heading (0 here) counts, not the side or the angle.
      {"open play within 45 degrees", 11, 0, {-1.0f, 0.0f, 10.0f}, 0.2f, {GAME_ACTION_LEFT}, 40.0f, true,
       {-1.5f, 0.0f, 10.0f}, 0.2f},
      {"open play turned past 45 degrees", 11, 0, {9.8f, 0.0f, 10.0f}, 0.7f, {GAME_ACTION_RIGHT}, 40.0f, false,
       {9.8f, 0.0f, 10.0f}, 0.7f},
      {"open play below 3 m", 11, 0, {0.0f, 0.0f, 3.2f}, 0.7f, {GAME_ACTION_DOWN}, 40.0f, false,
       {0.0f, 0.0f, 3.2f}, 0.7f},
  };
  for (const CASE& c : cases) {
    // Phase and side choose which limits apply. One angle step is 0.01 rad, so 0.9 goes to 0.91 in
    // general play but is refused in a restart, where 52 degrees is about 0.908. Against 55
    // degrees, about 0.960, a step from 0.955 fails as well.
    calls->phase_id = c.phase;
    kick_state.kicking_team = c.team;
    kick_state.aim = c.aim;
    kick_state.launch_angle = c.angle;
    kick_state.max_distance = c.max_distance;
    // The open-play rows measure the turn from this heading. One step from (9.8, 10) gives (10.3,
    // 10), about 45.8 degrees, and is refused.
    kick_state.reference_heading = 0.0f;
    // The reference direction is a pair of x and z, used by the rows of phases 3 and 59. For (6.5,
    // 10) the angle to +x is about 57 degrees, over the 30 allowed; for (10, 2.5) it is about 14.
    kick_state.aim_reference[0] = 1.0f;  // toward +x
    kick_state.aim_reference[1] = 0.0f;
    press(c.pressed, AIM_ACTIONS);
    EXPECT_EQ(kick_aim_by_controls(&DEVICE), c.accepted) << c.what;
    EXPECT_NEAR(kick_state.aim.x, c.want_aim.x, 1e-5f) << c.what;
    EXPECT_NEAR(kick_state.aim.z, c.want_aim.z, 1e-5f) << c.what;
    EXPECT_NEAR(kick_state.launch_angle, c.want_angle, 1e-6f) << c.what;
  }
}

TEST_F(KickAiming, APlaceKickIsTurnedRaisedPoweredAndCurledWithinItsLimits) {
  kick_state.spot = VECTOR_3D(0.0f, 0.1f, 0.0f);
  kick_state.strength = 1.0f;
  // 60 times the frame time, 1.2 here. One press of power multiplies the velocity by 1 + 0.2 × 1.2
  // / 8 = 1.03, and one press of elevation adds 0.012 rad.
  const float step = 60.0f * DT;
  struct CASE {
    const char* what;
    VECTOR_3D velocity;
    float curve;
    uint8_t curl_positive;
    std::initializer_list<int32_t> pressed;
    bool accepted;
    VECTOR_3D want_velocity;
    float want_curve;
  };
  const VECTOR_3D v(15.0f, 10.0f, 0.0f);
  const float e = 0.8814f;  // 50.5 degrees
  // 50.5 degrees and one step of about 0.7 make 51.2, just over the limit, so the whole change is
  // refused.
  const VECTOR_3D steep(20.0f * std::cos(e), 20.0f * std::sin(e), 0.0f);
  const CASE cases[] = {
      {"nothing pressed", v, -3.0f, 0, {}, false, v, -3.0f},
      {"more power", v, -3.0f, 0, {GAME_ACTION_RAISE_POWER}, true, v * (1.0f + 0.2f * step / 8.0f), -3.0f},
      {"curl held to -7", v, -6.9f, 0, {GAME_ACTION_LOWER_CURL}, true, v, -7.0f},
      {"a positive curl held to 2", v, 0.0f, 1, {GAME_ACTION_RAISE_CURL}, true, v, 2.0f},
      {"raised above 51 degrees", steep, -3.0f, 0, {GAME_ACTION_RAISE_ELEVATION}, false, steep, -3.0f},
  };
  for (const CASE& c : cases) {
    calls->phase_id = 29;
    kick_state.launch_velocity = c.velocity;
    kick_state.curve = c.curve;
    kick_state.curl_positive = c.curl_positive;
    // A made-up aim that no kick here would give, so that the accepted rows can only pass if the
    // aim was worked out anew.
    kick_state.aim = VECTOR_3D(1.0f, 2.0f, 3.0f);
    press(c.pressed, PLACE_KICK_ACTIONS);
    EXPECT_EQ(kick_aim_goal_kick(&DEVICE), c.accepted) << c.what;
    EXPECT_NEAR(kick_state.launch_velocity.x, c.want_velocity.x, 1e-4f) << c.what;
    EXPECT_NEAR(kick_state.launch_velocity.y, c.want_velocity.y, 1e-4f) << c.what;
    EXPECT_NEAR(kick_state.curve, c.want_curve, 1e-5f) << c.what;
    if (c.accepted) {
      // The aim is where the committed kick comes down.
      const VECTOR_3D landing = ball.predict_kick_point(ball.kick_flight_time()) - kick_state.spot;
      EXPECT_EQ(kick_state.aim, landing) << c.what;
      EXPECT_GT(kick_state.aim.x, 20.0f) << c.what;
    }
  }
  // Raising the elevation turns the velocity in its own vertical plane.
  kick_state.launch_velocity = VECTOR_3D(9.0f, 10.0f, 12.0f);
  kick_state.curve = -2.0f;
  kick_state.curl_positive = 0;
  press({GAME_ACTION_RAISE_ELEVATION}, PLACE_KICK_ACTIONS);
  ASSERT_TRUE(kick_aim_goal_kick(&DEVICE));
  const VECTOR_3D& r = kick_state.launch_velocity;
  EXPECT_NEAR(length_of(r), length_of(VECTOR_3D(9.0f, 10.0f, 12.0f)), 1e-4f);
  EXPECT_NEAR(r.x / r.z, 0.75f, 1e-5f);
  EXPECT_NEAR(std::atan2(r.y, horizontal_length(r)), std::atan2(10.0f, 15.0f) + 0.01f * step, 1e-5f);
}

TEST_F(KickAiming, ARefusedPlaceKickKeepsItsVelocityButItsAimDiffersByTheRoadOfTheRefusal) {
  kick_state.spot = VECTOR_3D(0.0f, 0.1f, 0.0f);
  kick_state.strength = 1.0f;
  kick_state.curve = -3.0f;
  calls->phase_id = 29;
  // Toward the kicker's own line: every candidate of this heading is refused; the committed kick's
  // own landing becomes the aim.
  const VECTOR_3D backward(-15.0f, 10.0f, 0.0f);
  kick_state.launch_velocity = backward;
  press({GAME_ACTION_RAISE_POWER}, PLACE_KICK_ACTIONS);
  EXPECT_FALSE(kick_aim_goal_kick(&DEVICE));
  EXPECT_EQ(kick_state.launch_velocity, backward);
  // The expected landing is found by preparing the committed kick again by hand. This overwrites
  // the ball's prepared kick, so it must come after the call under test.
  ball.set_kick(-3.0f, 0.0f, 0.0f, 0.0f, backward, kick_state.spot);
  EXPECT_EQ(kick_state.aim, ball.predict_kick_point(ball.kick_flight_time()) - kick_state.spot);
  // Too soft: the committed kick is read at the refused kick's flight time, short of its landing.
  const VECTOR_3D soft(8.0f, 6.5f, 0.0f);  // 106.25 m^2/s^2, 99.97 after the cut
  ASSERT_TRUE(kick_speed_in_range(soft));
  kick_state.launch_velocity = soft;
  press({GAME_ACTION_LOWER_POWER}, PLACE_KICK_ACTIONS);
  EXPECT_FALSE(kick_aim_goal_kick(&DEVICE));
  EXPECT_EQ(kick_state.launch_velocity, soft);
  // Prepared with the reduced velocity only to read its flight time. The committed velocity is
  // then prepared again, because the expected aim is that kick's place at the shorter time.
  ball.set_kick(-3.0f, 0.0f, 0.0f, 0.0f, soft * (1.0f - 0.2f * 60.0f * DT / 8.0f), kick_state.spot);
  const float refused_time = ball.kick_flight_time();
  ball.set_kick(-3.0f, 0.0f, 0.0f, 0.0f, soft, kick_state.spot);
  const float own_time = ball.kick_flight_time();
  ASSERT_LT(refused_time, own_time);
  EXPECT_EQ(kick_state.aim, ball.predict_kick_point(refused_time) - kick_state.spot);
  EXPECT_GT(kick_state.aim.y, 0.1f) << "read before the committed kick comes down";
}

// The orders go out from slot 0 upward, and the kicker takes his kick when his own slot is
// reached. Slots 0 to 4 still see him standing and fidget; the later ones see the kick, and its
// kind decides. A punt or kick-off leaves none of them fidgeting, the up-and-under all nine from 6
// to 14.
TEST_F(KickRoles, TheKickIsOfferedInSlotOrderSoEarlierSlotsSeeTheOldAction) {
  TEAM& team = teams[0];
  struct CASE {
    int32_t kick_kind;
    int32_t fidgeting_after;  // slots after the kicker that fidget
  };
  for (const CASE& c : {CASE{PUNT_ACTION_KIND, 0}, CASE{KICK_OFF_ACTION_KIND, 0}, CASE{UP_AND_UNDER_ACTION_KIND, 9}}) {
    // Everyone is forced back to a stand and opened to orders, since the fidgets and the kick of
    // the case before would otherwise carry over.
    for (PLAYER& p : team.players) {
      ACTION_STORAGE storage;
      p.force_action(*actions_seam().build_stand(&storage, &p, 0));
      p.accepts_actions = 1;
    }
    team.act_kicker_others_idle(5, RECORDED_ACTION(&team.players[5], 1000, c.kick_kind));
    EXPECT_EQ(team.players[5].current_action->kind, c.kick_kind);
    for (int32_t slot = 0; slot < 5; ++slot) {
      EXPECT_EQ(team.players[slot].current_action->kind, IDLE_FIDGET_ACTION_KIND) << slot;
      EXPECT_EQ(team.players[slot].current_action->priority, 1);
      // The wait is checked as well as the kind, so the idle order has to carry its own 6.5 s.
      EXPECT_FLOAT_EQ(recorded(team.players[slot]).wait, 6.5f);
    }
    int32_t fidgeting = 0;
    for (int32_t slot = 6; slot < TEAM_SIZE; ++slot) {
      fidgeting += team.players[slot].current_action->kind == IDLE_FIDGET_ACTION_KIND ? 1 : 0;
    }
    EXPECT_EQ(fidgeting, c.fidgeting_after) << c.kick_kind;
  }
}

TEST_F(KickRoles, TheForwardsGatherRoundTheLandingOrBesideItOnTheLinesAndTheBacksStand) {
  TEAM& team = teams[0];
  struct ORDER {
    int32_t slot;
    VECTOR_3D at;
    int32_t kind;
    VECTOR_3D target;
    int32_t speed_class;
  };
  struct CASE {
    const char* what;
    VECTOR_3D landing;
    std::vector<ORDER> orders;
  };
  const VECTOR_3D field(10.0f, 0.0f, 0.0f);
  // In the first case the distance to the landing decides: 1.5 m and 2.5 m stand, 3.5 m runs.
  // Slots 3 and 4 at 10 m and 19 m take faster classes than slot 0 at 25 m. Slot 11, a back, just
  // stands. A landing out of play is replaced by a point on or just inside the line: z = -35
  // becomes -34.5 and x = 73 becomes 72.5.
  const CASE cases[] = {
      {"in the field of play",
       field,
       {{0, VECTOR_3D(-15.0f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, field, 0},  // 25 m: jog
        {2, VECTOR_3D(11.5f, 0.0f, 0.0f), STAND_ACTION_KIND, {}, 0},
        {3, VECTOR_3D(10.0f, 0.0f, 10.0f), RUN_TO_ACTION_KIND, field, 1},
        {4, VECTOR_3D(-9.0f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, field, 2},  // 19 m
        {1, VECTOR_3D(12.5f, 0.0f, 0.0f), STAND_ACTION_KIND, {}, 0},
        {5, VECTOR_3D(13.5f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, field, 0},
        {7, VECTOR_3D(30.0f, 0.0f, 1.0f), RUN_TO_ACTION_KIND, field, 0},
        {11, VECTOR_3D(12.0f, 0.0f, 0.0f), STAND_ACTION_KIND, {}, 0}}},
      {"in touch: his own side's touchline",
       VECTOR_3D(10.0f, 0.0f, -35.0f),
       {{2, VECTOR_3D(10.0f, 0.0f, -20.0f), RUN_TO_ACTION_KIND, VECTOR_3D(10.0f, 0.0f, -34.5f), 1},
        {6, VECTOR_3D(10.0f, 0.0f, -33.0f), STAND_ACTION_KIND, {}, 0}}},
      {"dead: the dead-ball line at his end",
       VECTOR_3D(73.0f, 0.0f, 5.0f),
       {{0, VECTOR_3D(60.0f, 0.0f, 5.0f), RUN_TO_ACTION_KIND, VECTOR_3D(72.5f, 0.0f, 5.0f), 1}}},
  };
  team.contest_active = 0;
  for (const CASE& c : cases) {
    // The players without a row are parked far behind, so that only those listed are near the
    // landing.
    for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(-60.0f, 0.0f, 0.0f), 0.0f);
    for (const ORDER& o : c.orders) team.players[o.slot].reset_motion(o.at, 0.0f);
    team.send_players_to_kick_landing(c.landing);
    EXPECT_EQ(team.contest_active, 0) << "a ball not kicked is left to the others";
    for (const ORDER& o : c.orders) {
      const PLAYER& p = team.players[o.slot];
      ASSERT_EQ(p.current_action->kind, o.kind) << c.what << " slot " << o.slot;
      EXPECT_EQ(p.current_action->priority, 100);
      if (o.kind != RUN_TO_ACTION_KIND) continue;
      EXPECT_EQ(recorded(p).target, o.target) << c.what << " slot " << o.slot;
      // The speed is looked up in the player's own table, so the row holds the class and not a
      // speed.
      EXPECT_EQ(recorded(p).speed, p.speed_class[o.speed_class]) << c.what << " slot " << o.slot;
      EXPECT_EQ(recorded(p).facing, *ball.get_position());
    }
  }
  // A kicked ball is contested first.
  ball.place_for_restart(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(10.0f, 12.0f, 0.0f), 0.0f, SPIN_KICK_28, 50, &teams[1].players[9]);
  team.send_players_to_kick_landing(ball.landing_point());
  EXPECT_EQ(team.contest_active, 1);
}

TEST_F(KickRoles, NearAPointTheFrontThreeStopOrRunInAndTheOtherForwardsFidget) {
  TEAM& team = teams[1];
  const VECTOR_3D point(0.0f, 0.0f, 0.0f);
  struct ORDER {
    int32_t slot;
    VECTOR_3D at;
    int32_t kind;
    int32_t speed_class;  // for a run to the point
  };
  // Slots 0 to 2 are the front three: 5 m away gives the missed tackle, farther gives a run to the
  // point. The other forwards fidget while they are near, but slot 7 at 36 m runs where slot 6 at
  // 34 m still fidgets, so the change comes between those distances. Slot 14 stands even 1 m away.
  const ORDER orders[] = {
      {0, VECTOR_3D(40.0f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, 0},   {1, VECTOR_3D(5.0f, 0.0f, 0.0f), MISSED_TACKLE_ACTION_KIND, 0},
      {2, VECTOR_3D(10.0f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, 2},   {3, VECTOR_3D(10.0f, 0.0f, 0.0f), IDLE_FIDGET_ACTION_KIND, 0},
      {7, VECTOR_3D(36.0f, 0.0f, 0.0f), RUN_TO_ACTION_KIND, 0},   {6, VECTOR_3D(34.0f, 0.0f, 0.0f), IDLE_FIDGET_ACTION_KIND, 0},
      {14, VECTOR_3D(1.0f, 0.0f, 0.0f), STAND_ACTION_KIND, 0},
  };
  for (const ORDER& o : orders) team.players[o.slot].reset_motion(o.at, 0.0f);
  team.send_nearest_to_point(point);
  for (const ORDER& o : orders) {
    const PLAYER& p = team.players[o.slot];
    ASSERT_EQ(p.current_action->kind, o.kind) << o.slot;
    EXPECT_EQ(p.current_action->priority, 100) << o.slot;
    if (o.kind == RUN_TO_ACTION_KIND) {
      EXPECT_EQ(recorded(p).target, point);
      EXPECT_EQ(recorded(p).speed, p.speed_class[o.speed_class]) << o.slot;
    }
    if (o.kind == IDLE_FIDGET_ACTION_KIND) {
      EXPECT_FLOAT_EQ(recorded(p).wait, 6.5f);
    }
  }
}

TEST_F(KickRoles, TheKickersSideGivesHimItsNextControllerAndEveryFreeControllerItsPlayerByRank) {
  TEAM& kicking = teams[0];
  TEAM& other = teams[1];
  PLAYER& kicker = kicking.players[10];
  kick_state.kicker = &kicker;
  kick_state.kicking_team = 0;

  // A computer side on both: nobody to bind.
  kick_state.receiver_controller = 3;
  assign_controllers_for_kick();
  EXPECT_EQ(kick_state.kicker_controller, NO_KICKER_CONTROLLER);
  EXPECT_EQ(kick_state.receiver_controller, NO_KICKER_CONTROLLER);

  // One controller: it takes the kicker.
  kicking.attach_controller(3, 36);
  assign_controllers_for_kick();
  EXPECT_EQ(kick_state.kicker_controller, 3);
  EXPECT_EQ(kicking.controlled_player[3], &kicker);

  // Two on the kicking side, two on the other: the rotation picks slot 5 for the kicker, slot 2
  // (rank 0) takes player 0; the other side's take players 0 and 1. The receiving slot is left to
  // the phase when the other side has people.
  kicking.reset_controllers();
  kicking.attach_controller(2, 36);
  kicking.attach_controller(5, 37);
  other.attach_controller(1, 38);
  other.attach_controller(4, 39);
  // The marker value 9 must come through unchanged, in contrast to the first case, where a side
  // without people had it cleared.
  kick_state.receiver_controller = 9;
  assign_controllers_for_kick();
  EXPECT_EQ(kick_state.kicker_controller, 5);
  EXPECT_EQ(kicking.controlled_player[5], &kicker);
  // The rank counts a side's free controllers in slot order, leaving out the one that has the
  // kicker. Slot 2 is therefore first on the kicking side, and slots 1 and 4 are first and second
  // on the other.
  EXPECT_EQ(kicking.controlled_player[2], &kicking.players[0]);
  EXPECT_EQ(other.controlled_player[1], &other.players[0]);
  EXPECT_EQ(other.controlled_player[4], &other.players[1]);
  EXPECT_EQ(kick_state.receiver_controller, 9);
  EXPECT_EQ(kicking.reassign_controllers, 1) << "released first";
}
