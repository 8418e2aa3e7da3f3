// The pitch areas, directions and score classes the commentary describes play with.
#include "audio/field_zones.h"

#include <gtest/gtest.h>

#include <memory>

#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "test_phase.h"

namespace {

class FieldZones : public testing::Test {
 protected:
  void SetUp() override {
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].side = t;
      teams[t].team_index = t;
      for (PLAYER& p : teams[t].players) {
        p.team_index = t;
        p.side = t;
        p.kinematics.position = VECTOR_3D();
      }
    }
    ball.holder = ball.previous_holder = nullptr;
    ball.body.position = VECTOR_3D();
    match.decision.clear();
    set_phase(11);
  }
  void TearDown() override {
    ball.holder = ball.previous_holder = nullptr;
    match.decision.clear();
    match.current_phase = nullptr;
  }
  void set_phase(int32_t id) {
    phase = std::make_unique<TEST_PHASE>(id);
    match.current_phase = phase.get();
  }
  std::unique_ptr<TEST_PHASE> phase;
};

struct ZONE_CASE {
  int32_t side;
  float ball_x;
  float x, z;
  uint32_t flags;
};

TEST_F(FieldZones, FlagsOfAPointForASideFollowTheBallForTheHalfAndTheLinesWithStrictEnds) {
  const ZONE_CASE cases[] = {
      // Near halfway: the ball decides which half bit and which band.
      {0, -10.0f, 1.5f, 20.0f, 0x80000000u | 0x8u},
      {0, 10.0f, 1.5f, 20.0f, 0x40000000u | 0x20u},
      {0, 10.0f, 0.3f, 1.0f, 0x40000000u | 0x200000u | 0x10u | 0x40u | 0x400000u},
      // 45 m out, 5 m across, in the opponents' half.
      {0, 10.0f, 45.0f, 5.0f, 0x40000000u | 0x2000u | 0x4000000u | 0x2000000u | 0x10000000u | 0x800000u},
      // The same point for side 1: the ball at x 10 is in its own half, and the mirror bit by x.
      {1, 10.0f, -45.0f, 5.0f, 0x80000000u | 0x4000000u | 0x2000000u | 0x10000000u | 0x1000000u},
      // Interval ends are strict: exactly 2 m out is in no band, exactly 50 m is in-goal.
      {0, 10.0f, 2.0f, 0.0f, 0x40000000u | 0x40u | 0x400000u},
      {0, 10.0f, 50.0f, 0.0f, 0x40000000u | 0x2u | 0x20000000u | 0x400000u},
      // Beyond touch 40 m out: both touch bits, and the corner bit the two make.
      {0, 10.0f, 40.0f, 35.0f,
       0x40000000u | 0x4000u | 0x4u | 0x8000000u | 0x4000000u | 0x1u | 0x10000000u},
      // First chain takes its first match only; the second chain is tested all the same.
      {0, 10.0f, 29.5f, 20.0f, 0x40000000u | 0x1000u | 0x10000u | 0x10000000u},
  };
  for (const ZONE_CASE& c : cases) {
    ball.body.position.x = c.ball_x;
    const PLAYER& player = teams[c.side].players[0];
    EXPECT_EQ(field_zone_flags(&player, c.x, c.z), c.flags)
        << "side " << c.side << " ball " << c.ball_x << " at (" << c.x << ", " << c.z << ")";
  }
}

TEST_F(FieldZones, WithoutAPlayerTheSideIsThePlaysOwn) {
  ball.body.position.x = 10.0f;  // in side 1's own half
  // Open play: the holder's side, else the previous holder's.
  ball.holder = &teams[1].players[3];
  EXPECT_NE(field_zone_flags(nullptr, 0.0f, 0.0f) & 0x80000000u, 0u);
  ball.holder = nullptr;
  ball.previous_holder = &teams[0].players[3];
  EXPECT_NE(field_zone_flags(nullptr, 0.0f, 0.0f) & 0x40000000u, 0u);
  // Open play with nobody to read it from: the awarded team's.
  ball.previous_holder = nullptr;
  match.decision.live.team = 1;
  EXPECT_NE(field_zone_flags(nullptr, 0.0f, 0.0f) & 0x80000000u, 0u);
  match.decision.live.team = 0;
  EXPECT_NE(field_zone_flags(nullptr, 0.0f, 0.0f) & 0x40000000u, 0u);
  // Out of open play with a decision waiting: the awarded team's, whoever holds the ball.
  set_phase(33);
  ball.holder = &teams[0].players[3];
  match.decision.live.pending = 1;
  match.decision.live.team = 1;
  EXPECT_NE(field_zone_flags(nullptr, 0.0f, 0.0f) & 0x80000000u, 0u);
}

struct DIRECTION_CASE {
  int32_t side;
  float from_x, from_z;
  float x, z;
  int32_t expected;
};

TEST_F(FieldZones, DirectionClassesSplitAtAnEighthAndThreeEighthsOfAHalfTurn) {
  const DIRECTION_CASE cases[] = {
      {0, 0.0f, 10.0f, 0.0f, 0.0f, 2},     // straight across toward the middle
      {0, 0.0f, 10.0f, 0.0f, 20.0f, -2},   // straight across toward touch
      {0, 0.0f, 0.0f, 10.0f, 10.0f, 0},    // diagonal
      {0, 0.0f, 0.0f, 10.0f, 1.0f, 1},     // ahead for side 0
      {1, 0.0f, 0.0f, 10.0f, 1.0f, -1},    // back for side 1
      {1, 0.0f, 0.0f, -10.0f, 1.0f, 1},    // ahead for side 1
  };
  for (const DIRECTION_CASE& c : cases) {
    PLAYER& player = teams[c.side].players[0];
    player.kinematics.position = VECTOR_3D(c.from_x, 0.0f, c.from_z);
    EXPECT_EQ(direction_class_to_point(player, c.x, c.z), c.expected) << "to (" << c.x << ", " << c.z << ")";
  }
}

TEST_F(FieldZones, ScoreMarginClasses) {
  const int32_t cases[][2] = {{0, 0}, {7, 7}, {8, 8}, {12, 8}, {13, 9}, {20, 10}, {30, 10}, {31, 11}, {-13, 9}};
  for (const auto& c : cases) EXPECT_EQ(score_margin_class_of(c[0]), c[1]) << "margin " << c[0];
}

TEST_F(FieldZones, AnOverlapIsMoreAttackersThanDefendersOnOneSideOfTheBall) {
  // Everyone stands at z 0 with the ball: fifteen "not wider" each side, less the holder.
  ball.holder = nullptr;
  EXPECT_FALSE(has_overlap());
  ball.holder = &teams[0].players[9];
  EXPECT_FALSE(has_overlap());  // 14 attackers against 15 defenders
  teams[1].players[0].kinematics.position.z = 5.0f;
  teams[1].players[1].kinematics.position.z = 5.0f;
  EXPECT_TRUE(has_overlap());  // 14 against 13 on the narrow side
}

}  // namespace
