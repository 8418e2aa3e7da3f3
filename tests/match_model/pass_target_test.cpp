// Where a pass is aimed and how long it flies: at a marked receiver's hands, at a line just behind
// the ball for a free one, blind and backward without a partner.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_services_recorder.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "team_fixture.h"

namespace {

constexpr float HALF_PI = 1.5707964f;

// The ball bone at time 0: in the hands for any clip; the three catches alike unless a test
// tells them apart.
bool distinct_catches = false;
// Straight ahead, so that the mirrored catch holds it in the same place.
const VECTOR_3D CATCH_HAND(0.0f, 1.2f, 0.4f);
VECTOR_3D catch_hand = CATCH_HAND;
VECTOR_3D hand_of(int32_t clip) {
  if (clip == 235) return catch_hand;
  if (clip == 239 || clip == 241) return distinct_catches ? VECTOR_3D(0.3f, 1.25f, 0.3f) : catch_hand;
  return VECTOR_3D(0.0f, 1.1f, 0.3f);
}
// The mirrored catch comes reflected, as the animation layer gives it.
void hand_frame(int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip, int32_t bone, float, int32_t,
                float) {
  rotation.set_identity();
  position = bone == BALL_HAND_BONE ? hand_of(clip) : ZERO_VECTOR;
  if (clip == 241) position.x = -position.x;
}
int32_t mirrored(int32_t clip) { return clip == 241 ? 1 : 0; }

class PassTarget : public testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    hands = animation_seam();
    hands.pose_bone_frame_at = hand_frame;
    hands.clip_is_mirrored = mirrored;
    install_animation_seam(&hands);
    renew_ball();
    calls = &record_ball_services();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(team.side == 0 ? -60.0f : 60.0f, 0.0f, 30.0f), 0.0f);
    }
    passer().reset_motion(ZERO_VECTOR, HALF_PI);
    ball.give_to_player(passer(), 0.0f);
    ball.attach_to_carrier_hand();
  }
  void TearDown() override {
    distinct_catches = false;
    catch_hand = CATCH_HAND;
    stop_recording_ball_services();
    renew_ball();
    tear_down_match_teams();
    clear_squad_slots();
  }
  static PLAYER& passer() { return teams[0].players[9]; }
  static PLAYER& receiver() { return teams[0].players[12]; }
  static VECTOR_3D hand_at_ball() { return *ball.get_position(); }
  // The receiver placed d metres from the ball's hand point in the direction given, moving.
  static PLAYER& place_receiver(const VECTOR_3D& at, const VECTOR_3D& velocity, float heading) {
    PLAYER& r = receiver();
    r.reset_motion(at, heading);
    r.kinematics.set_velocity(velocity);
    r.update_ball_distance(hand_at_ball());
    passer().link.partner = &r;
    return r;
  }
  // The hand offset he catches with, turned to his heading.
  static VECTOR_3D turned(const VECTOR_3D& local, float heading) {
    VECTOR_3D v = local;
    v.rotate_y(heading);
    return v;
  }
  ANIMATION_SEAM hands{};
  BALL_SERVICE_CALLS* calls = nullptr;
};

void expect_near(const VECTOR_3D& got, const VECTOR_3D& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace

TEST_F(PassTarget, AMarkedWalkerGetsAboutTwelveMetresASecondHeldBetweenPointSevenAndOnePointThree) {
  struct CASE {
    float distance;
    float flight;
  };
  for (const CASE& c : {CASE{6.0f, 0.7f}, CASE{12.0f, 1.0f}, CASE{24.0f, 1.3f}}) {
    const VECTOR_3D b = hand_at_ball();
    const float walk = 1.5f;
    PLAYER& r = place_receiver(b + VECTOR_3D(-0.8f * c.distance, -b.y, -0.6f * c.distance), VECTOR_3D(walk, 0, 0), HALF_PI);
    float t = 0.0f;
    VECTOR_3D aim;
    r.compute_pass_target(t, aim, 1);
    EXPECT_FLOAT_EQ(t, c.flight) << c.distance;
    // His hands where he will be, and a lead along his heading that pulls him on.
    const float lead = (r.speed_class[1] + 1.0f - walk) * t * 0.5f;
    const VECTOR_3D want = r.kinematics.position + turned(CATCH_HAND, HALF_PI) + VECTOR_3D(walk * t + lead, 0.0f, 0.0f);
    expect_near(aim, want, 1e-4f, "marked walker");
  }
}

TEST_F(PassTarget, AMarkedSprinterGetsTheSoonestFlightUnderSeventeenMetresASecond) {
  const VECTOR_3D b = hand_at_ball();
  PLAYER& r = place_receiver(VECTOR_3D(-4.0f, 0.0f, -12.0f), VECTOR_3D(0.0f, 0.0f, -8.0f), 3.1415927f);
  passer().release_ball(0.0f, 1);
  EXPECT_EQ(calls->pass_receivers.back(), &r);
  EXPECT_EQ(teams[0].intended_receiver, &r);
  // Where his hands are when the ball gets there.
  float t = 0.0f;
  for (t = 0.4f; t < 2.4f; t += 0.2f) {
    const VECTOR_3D w = (r.kinematics.position + turned(CATCH_HAND, 3.1415927f) - b) * (1.0f / t) + VECTOR_3D(0, 0, -8);
    if (w.x * w.x + w.z * w.z < 289.0f) break;
  }
  ASSERT_LT(t, 2.3f);
  const VECTOR_3D hands_then = r.kinematics.position + VECTOR_3D(0.0f, 0.0f, -8.0f * t) + turned(CATCH_HAND, 3.1415927f);
  expect_near(ball.position_at(t), hands_then, 0.05f, "the ball at his hands");

  // Too far for any of them: 2.4 s.
  SetUp();
  PLAYER& far = place_receiver(VECTOR_3D(-10.0f, 0.0f, -60.0f), VECTOR_3D(0.0f, 0.0f, -8.0f), 3.1415927f);
  VECTOR_3D aim;
  far.compute_pass_target(t, aim, 1);
  EXPECT_FLOAT_EQ(t, 2.4f);
}

TEST_F(PassTarget, AMarkedRunnerAheadOfTheBallIsAimedNoFurtherThanALineBehindIt) {
  const VECTOR_3D b = hand_at_ball();
  PLAYER& r = place_receiver(VECTOR_3D(-0.5f, 0.0f, -6.0f), VECTOR_3D(7.0f, 0.0f, 0.0f), HALF_PI);
  float t = 0.0f;
  VECTOR_3D aim;
  r.compute_pass_target(t, aim, 1);
  EXPECT_FLOAT_EQ(aim.x, b.x - 1.0f);
}

TEST_F(PassTarget, AFreeReceiverRunsOntoALineJustBehindTheBall) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    VECTOR_3D velocity;
    float want_t;        // negative: not checked
    float want_aim_x;    // relative to the ball; NAN: not checked
  };
  const float nan = std::nanf("");
  const CASE cases[] = {
      {"level with the line: the shortest flight, on the line", {-0.5f, 0.0f, -4.0f}, {0, 0, 0}, 0.3f, -0.5f},
      {"ahead of it: the same", {1.0f, 0.0f, -4.0f}, {2, 0, 0}, 0.3f, -0.5f},
      {"well behind, standing: a second's flight and short of the line", {-12.0f, 0.0f, -4.0f}, {0, 0, 0}, 1.0f, nan},
      {"behind and coming forward: onto the line", {-3.5f, 0.0f, -4.0f}, {3.0f, 0, 0}, -1.0f, -0.5f},
  };
  for (const CASE& c : cases) {
    SetUp();
    const VECTOR_3D b = hand_at_ball();
    PLAYER& r = place_receiver(c.at, c.velocity, HALF_PI);
    float t = 0.0f;
    VECTOR_3D aim;
    r.compute_pass_target(t, aim, 2);
    if (c.want_t > 0.0f) {
      EXPECT_NEAR(t, c.want_t, 1e-5f) << c.what;
    }
    if (!std::isnan(c.want_aim_x)) {
      EXPECT_NEAR(aim.x, b.x + c.want_aim_x, 1e-4f) << c.what;
    }
    EXPECT_LE(aim.x, b.x) << c.what << ": never forward of the release";
    // Half-way across to where his hands will be.
    const VECTOR_3D hand = turned(CATCH_HAND, HALF_PI);
    EXPECT_NEAR(aim.z, r.kinematics.position.z + 0.5f * (hand.z + c.velocity.z * t), 1e-4f) << c.what;
    EXPECT_NEAR(aim.y, hand.y, 1e-5f) << c.what;
  }
}

TEST_F(PassTarget, AFreeReceiverGoingBackIsAimedAtHisHandsAfterTenMetresASecond) {
  const VECTOR_3D b = hand_at_ball();
  PLAYER& r = place_receiver(b + VECTOR_3D(-9.0f, -b.y, -12.0f), VECTOR_3D(-2.0f, 0.0f, 1.0f), HALF_PI);
  float t = 0.0f;
  VECTOR_3D aim;
  r.compute_pass_target(t, aim, 2);
  EXPECT_NEAR(t, 1.5f, 1e-5f);
  expect_near(aim, r.kinematics.position + VECTOR_3D(-3.0f, 0.0f, 1.5f) + turned(CATCH_HAND, HALF_PI), 1e-4f,
              "going back");
}

TEST_F(PassTarget, AWideFreePassIsSlowedToSeventeenMetresASecondAcross) {
  const VECTOR_3D b = hand_at_ball();
  PLAYER& r = place_receiver(VECTOR_3D(-1.0f, 0.0f, -20.0f), ZERO_VECTOR, HALF_PI);
  float t = 0.0f;
  VECTOR_3D aim;
  r.compute_pass_target(t, aim, 2);
  EXPECT_NEAR(std::fabs(b.z - aim.z) / t, 17.0f, 1e-3f);
  EXPECT_GT(t, 0.3f);
}

TEST_F(PassTarget, TheCatchComesFromTheSideTheBallComesFrom) {
  struct CASE {
    const char* what;
    float heading;  // of the receiver, who stands 8 m behind and across going back
    VECTOR_3D local;
  };
  distinct_catches = true;
  const VECTOR_3D right_of_239 = hand_of(239);
  const VECTOR_3D mirrored_241(-right_of_239.x, right_of_239.y, right_of_239.z);
  const CASE cases[] = {
      {"facing the ball", 0.0f, hand_of(235)},
      {"ball on his positive side", -HALF_PI, right_of_239},
      {"ball on his other side", HALF_PI, mirrored_241},
  };
  for (const CASE& c : cases) {
    SetUp();
    distinct_catches = true;
    // 2 m back and 8 m toward -z of the ball, going back: aimed at his hands.
    const VECTOR_3D b = hand_at_ball();
    PLAYER& r = place_receiver(b + VECTOR_3D(-2.0f, -b.y, -8.0f), VECTOR_3D(-1.0f, 0.0f, 0.0f), c.heading);
    float t = 0.0f;
    VECTOR_3D aim;
    r.compute_pass_target(t, aim, 2);
    VECTOR_3D v;
    r.get_velocity(v);
    expect_near(aim - r.kinematics.position - v * t, turned(c.local, c.heading), 1e-4f, c.what);
  }
}

TEST_F(PassTarget, AnOpponentAtTheCatchMakesTheReceiverMarked) {
  for (bool opponent : {false, true}) {
    SetUp();
    const VECTOR_3D b = hand_at_ball();
    PLAYER& r = place_receiver(VECTOR_3D(-6.0f, 0.0f, -8.0f), ZERO_VECTOR, HALF_PI);
    if (opponent) teams[1].players[4].reset_motion(VECTOR_3D(-3.5f, 0.0f, -8.0f), 0.0f);
    float t = 0.0f;
    VECTOR_3D aim;
    r.compute_pass_target(t, aim, 0);
    // Marked he gets the walker's 12 m/s flight; free, a run onto the line behind the ball.
    const float marked_time = std::sqrt(r.ball_distance_sq / 144.0f);
    if (opponent) {
      EXPECT_NEAR(t, marked_time, 1e-5f);
    } else {
      EXPECT_GT(std::fabs(t - marked_time), 0.01f);
      EXPECT_LE(aim.x, b.x - 0.5f);
    }
  }
}

TEST_F(PassTarget, WithoutAPartnerTheBallGoesBlindBackwardToTheCountersSide) {
  struct CASE {
    int32_t team;
    int32_t counter;
    VECTOR_3D velocity;
  };
  const CASE cases[] = {{0, -1, {-2, 4.5f, 6}}, {0, 0, {-2, 4.5f, 6}}, {0, 1, {-2, 4.5f, -6}},
                        {1, -1, {2, 4.5f, -6}}, {1, 0, {2, 4.5f, 6}},  {1, 1, {2, 4.5f, 6}}};
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& p = teams[c.team].players[9];
    p.reset_motion(VECTOR_3D(0.0f, 0.0f, 5.0f), 0.0f);
    ball.give_to_player(p, 0.0f);
    p.link.partner = nullptr;
    p.link.counter = c.counter;
    p.release_ball(0.0f, 1);
    expect_near(ball.body.velocity, c.velocity, 1e-5f, "blind pass");
    EXPECT_EQ(calls->pass_receivers.back(), nullptr);
    EXPECT_FALSE(ball.has_carrier());
  }
}

TEST_F(PassTarget, AReceiverWithNoRunningSpeedStillGetsAFlightThatIsANumber) {
  // Hands at his root, standing exactly on the line with every speed 0: the line is no distance
  // away at no speed.
  catch_hand = VECTOR_3D(0.0f, 1.2f, 0.0f);
  const VECTOR_3D b = hand_at_ball();
  PLAYER& r = place_receiver(VECTOR_3D(b.x - 0.5f, 0.0f, -4.0f), ZERO_VECTOR, HALF_PI);
  for (float& s : r.speed_class) s = 0.0f;
  float t = 0.0f;
  VECTOR_3D aim;
  r.compute_pass_target(t, aim, 2);
  EXPECT_FLOAT_EQ(t, 0.3f);
  EXPECT_FLOAT_EQ(aim.x, b.x - 0.5f);
  EXPECT_TRUE(std::isfinite(aim.y) && std::isfinite(aim.z));
  passer().release_ball(0.0f, 2);
  const VECTOR_3D& v = ball.body.velocity;
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}
