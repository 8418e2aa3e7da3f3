// A team player on the generated clip tree with the real actions, a new match ball, the recording
// ball services (whose match seam answers the phase the test sets) and a recording world seam:
// for the actions that kick, ground and pass the ball.
#pragma once
#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "ball_services_recorder.h"
#include "match_model/team.h"

struct WORLD_CALLS {
  std::vector<uint32_t> noted_kicks;
  std::vector<uint32_t> added_flags;
  std::vector<PLAYER*> kick_players;
  std::vector<int32_t> camera_modes;
  int32_t awarded_team = -1;
  int32_t grounding = 0;
  std::vector<PLAYER*> grounded;
};

class KickFixture : public ActionFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One tick of a team player: window, update, animation, drop.
  static void step(PERSON& who);
  // The kicker (home slot 9, footedness as given) standing at the point facing the heading, the
  // ball in his hands.
  PLAYER& kicker_at(const VECTOR_3D& at, float heading, uint8_t footedness);
  // Ticks until the action offered is replaced by a stand or the ticks run out; the clips he
  // starts, in order, and the tick at which the ball left him (-1 never).
  struct RUN {
    std::vector<int32_t> clips;
    int32_t launch_tick = -1;
    bool done = false;
  };
  RUN run(PERSON& who, const PLAYER_ACTION& action, int32_t ticks = 600);

  BALL_SERVICE_CALLS* calls = nullptr;
  WORLD_CALLS world;
};
