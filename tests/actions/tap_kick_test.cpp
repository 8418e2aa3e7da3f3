// The quick tap of a penalty or free kick: tap, gather, then run on or pass to the side's next
// team-mate.
#include <gtest/gtest.h>

#include "actions/tap_kick_action.h"
#include "kick_fixture.h"
#include "match_model/ball.h"
#include "match_model/squad.h"

namespace {

class TapKick : public KickFixture {};

TEST_F(TapKick, EachModeTapsGathersAndRunsOrPassesToItsSide) {
  struct CASE {
    // The mode picks the tap and what follows: 1 runs on, 2 and 3 pass, with the counter left at
    // -1 and 1. In mode 1 the footedness alone changes the clip pair, 380 and 381 against 382 and
    // 383.
    int32_t mode;
    uint8_t footed;
    std::vector<int32_t> clips;
    int32_t counter;
    bool passes;
  };
  const CASE cases[] = {
      {1, 1, {380, 381, 7}, 0, false},
      {1, 0, {382, 383, 7}, 0, false},
      {2, 1, {387, 388, 389, 0}, -1, true},
      {3, 0, {384, 385, 386, 0}, 1, true},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = teams[0].players[9];
    k.squad_player->footedness = c.footed;
    place(k, VECTOR_3D(10.0f, 0.0f, 0.0f), 1.5707964f);
    ball.place_for_restart(VECTOR_3D(10.3f, 0.15f, 0.0f));
    std::vector<int32_t> seen;
    int32_t gathered = -1, released = -1;
    k.push_action(TAP_KICK_ACTION(&k, 1000, c.mode));
    for (int32_t t = 0; t < 600; ++t) {
      step(k);
      const int32_t clip = k.anim_state.get_anim();
      // A clip is stored only when it changes, so an index into seen is a stage of the move. For
      // mode 2 the ball is gathered at index 1, clip 388, and released at index 2, clip 389.
      if (seen.empty() || seen.back() != clip) seen.push_back(clip);
      if (gathered < 0 && ball.get_holder() == &k) gathered = static_cast<int32_t>(seen.size()) - 1;
      if (gathered >= 0 && released < 0 && ball.get_holder() != &k) released = static_cast<int32_t>(seen.size()) - 1;
      if (k.current_action->kind != TAP_KICK_ACTION_KIND) break;
    }
    EXPECT_EQ(seen, c.clips) << c.mode;
    // The ball is his from the tap's end, and a pass leaves at the wind-up's end.
    EXPECT_EQ(gathered, 1) << c.mode;
    EXPECT_EQ(released, c.passes ? 2 : -1) << c.mode;
    EXPECT_EQ(k.link.counter, c.counter) << c.mode;
    EXPECT_NE(k.current_action->kind, TAP_KICK_ACTION_KIND) << c.mode;
    TearDown();
  }
  // The loop's last TearDown has already run, so the fixture is set up again for the TearDown that
  // gtest calls after the test.
  SetUp();
}

TEST_F(TapKick, AModeWithoutATapEndsAtOnceInsteadOfHoldingTheSlot) {
  // The values lie just outside the range 1 to 3 and below zero. One step must be enough to free
  // the slot.
  for (const int32_t mode : {0, 4, -1}) {
    PLAYER& k = teams[0].players[9];
    place(k, ZERO_VECTOR, 0.0f);
    k.push_action(TAP_KICK_ACTION(&k, 1000, mode));
    step(k);
    EXPECT_NE(k.current_action->kind, TAP_KICK_ACTION_KIND) << mode;
    EXPECT_EQ(k.anim_state.get_anim(), STANCE_EMPTY_HANDED) << mode;
  }
}

}  // namespace
