// The ball's actions on match team players over the generated clip tree: both sides from made-up
// squads put aside, a new ball whose flights tell the arrival table, and recorders of every call
// the actions make to the world seam, the ball's effects and the kit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "action_fixture.h"
#include "match_model/team.h"

struct BALL_ACTION_CALLS {
  std::vector<std::string> world;  // "name team slot [value]"
  std::vector<int32_t> effects;
  std::vector<int32_t> muddied_regions;
  int32_t pending_decision = -1;
  int32_t grounding = 0;
  PLAYER* grounding_player = nullptr;
};

class BallActionFixture : public ActionFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Team t's player in the slot, standing at the point facing the heading, free for actions.
  static PLAYER& put(int32_t team, int32_t slot, const VECTOR_3D& at, float heading);
  // Running along his heading at the speed on the run cycle for it.
  void run(PLAYER& who, float speed) { set_running(who, speed); }
  // A loose ball from the point with the velocity, last touched by the player given.
  static void launch(const VECTOR_3D& from, const VECTOR_3D& velocity, PLAYER* last, int32_t spin);
  // One tick of the players given, in the match's order, then the ball.
  static void step(std::initializer_list<PLAYER*> players);
  static void step(PLAYER& who) { step({&who}); }
  // The count of recorded world calls starting with the text.
  int count_of(const std::string& call) const;

  BALL_ACTION_CALLS* calls = nullptr;
};
