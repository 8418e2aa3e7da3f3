// A fixture for tests of open play's team decisions: the play round the ball, with the fake match
// flow in open play; every player out of play behind his own line facing his attack, onside,
// with running speeds of 2.5, 4, 6 and 8 m/s; no tackler engaged, no mood, nobody a person's.
#pragma once
#include <cstdint>

#include "ball_play_fixture.h"
#include "match_flow_fake.h"
#include "match_model/team.h"

constexpr float FIXTURE_HALF_PI = 1.5707964f;
constexpr float FIXTURE_SPEEDS[4] = {2.5f, 4.0f, 6.0f, 8.0f};

class OPEN_PLAY_FIXTURE : public BALL_PLAY_FIXTURE {
 protected:
  void SetUp() override;
  void TearDown() override;
  static PLAYER& put(TEAM& team, int32_t slot, const VECTOR_3D& at, float heading,
                     const VECTOR_3D& velocity = ZERO_VECTOR);
  // He holds the ball with both sides' lists sorted round him.
  static PLAYER& carry(PLAYER& p);
  static int32_t kind_of(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
  MATCH_FLOW_FAKE* flow = nullptr;
};
