// The lineout sides: the call kind chosen by its history, calls and guesses always on the line,
// the jumper's steps wrapping round the line and stopping after seven, no tap near the own line,
// the reaction timings by ranking and strength, and the line filled by lineout value.
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "match_fixture.h"
#include "match_flow/lineout_side.h"
#include "match_model/ball.h"

namespace {

class LineoutSideTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    start();
    // Seven positions, numbered 0 to 6, unless a test sets another line.
    set_lineout_line(7, 1);
  }
  LINEOUT_SIDE& side() { return lineout_sides[0]; }
};

TEST_F(LineoutSideTest, AFreshSideCallsKindOneAndTheOthersAge) {
  // Argument 0 makes the throwers' call and 1 the receivers' guess. All kinds start with equal
  // sums, so kind 1 stands; the three not called grow older by one and the called kind's age
  // stays.
  side().choose_call(0);
  EXPECT_EQ(side().call_kind, 1);
  EXPECT_EQ(side().history[0].age, 1);
  EXPECT_EQ(side().history[1].age, 0);
  EXPECT_EQ(side().history[2].age, 1);
  EXPECT_EQ(side().history[3].age, 1);
}

TEST_F(LineoutSideTest, TheKindIsChosenByItsSumOrOnceAllFailByItsAge) {
  struct CASE {
    const char* what;
    int32_t sums[4];
    int32_t ages[4];
    int32_t kind;
  };
  // Kind 1 leads until a strictly higher sum displaces it. Only when no sum is above 2 can age
  // decide, and then only past 8: with sums 2, 2, 1, 0 the age of 9 picks kind 2, while ages of
  // exactly 8 leave the choice to the sums.
  const CASE cases[] = {
      {"a strictly higher sum takes over from kind 1", {3, 4, 2, 5}, {0, 0, 0, 0}, 3},
      {"an equal sum does not displace kind 1", {5, 5, 5, 5}, {0, 0, 0, 0}, 1},
      {"kind 0 leads with the highest sum", {4, 3, 3, 3}, {0, 0, 0, 0}, 0},
      {"no sum above 2: the oldest past 8", {2, 2, 1, 0}, {3, 0, 9, 4}, 2},
      {"no sum above 2 and none older than 8: the best sum", {1, 2, 2, 0}, {8, 0, 8, 8}, 1},
      {"the first of equal ages past 8", {0, 1, 0, 0}, {9, 0, 9, 3}, 0},
      {"a sum of 3 keeps the best sum whatever the ages", {0, 3, 0, 0}, {20, 0, 20, 20}, 1},
  };
  for (const CASE& c : cases) {
    for (int32_t i = 0; i < 4; ++i) {
      side().history[i].sum = c.sums[i];
      side().history[i].age = c.ages[i];
    }
    side().choose_call(0);
    EXPECT_EQ(side().call_kind, c.kind) << c.what;
    // Being called does not reset a kind's age; recording its result does.
    EXPECT_EQ(side().history[c.kind].age, c.ages[c.kind]) << c.what;
  }
}

TEST_F(LineoutSideTest, EveryCallAndGuessLiesOnTheLine) {
  // Starts at two because a line of one makes no draw and has its own test.
  for (int32_t n = 2; n <= 8; ++n) {
    set_lineout_line(n, 1);
    for (int32_t kind = 0; kind < 4; ++kind) {
      for (uint32_t seed = 1; seed <= 1000; ++seed) {
        random_seed(seed);
        // A sum of 5 against zeros forces the wanted kind. It is also above 2, so the ages, which
        // grow with every call in this loop, cannot take over the choice.
        for (int32_t k = 0; k < 4; ++k) side().history[k].sum = k == kind ? 5 : 0;
        side().choose_call(0);
        ASSERT_EQ(side().call_kind, kind);
        ASSERT_GE(side().call, 0) << "n " << n << " kind " << kind << " seed " << seed;
        ASSERT_LT(side().call, n) << "n " << n << " kind " << kind << " seed " << seed;
        ASSERT_NE(side().get_call_player(), nullptr);
        side().choose_call(1);
        ASSERT_GE(side().call, 0) << "guess, n " << n << " seed " << seed;
        ASSERT_LT(side().call, n) << "guess, n " << n << " seed " << seed;
      }
    }
  }
}

TEST_F(LineoutSideTest, ALineOfOneIsCalledAtItsOnlyPlaceWithoutADraw) {
  set_lineout_line(1, 0);
  random_seed(5);
  // An unchanged generator state proves that no random number was drawn, which an unchanged call
  // alone would not.
  const uint32_t before = random_state();
  side().choose_call(0);
  EXPECT_EQ(side().call, 0);
  side().choose_call(1);
  EXPECT_EQ(side().call, 0);
  EXPECT_EQ(random_state(), before);
}

TEST_F(LineoutSideTest, TwoReceiversGuessEitherPlace) {
  set_lineout_line(2, 0);
  int seen[2] = {};
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    random_seed(seed);
    side().choose_call(1);
    // The call is used as an index, so it has to be 0 or 1 on a line of two.
    ++seen[side().call];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

TEST_F(LineoutSideTest, StepsWrapRoundTheLineAndStopAfterSeven) {
  side().prepare();
  // The wrap is not the same both ways on a line of seven: back from 1 goes to 6, passing over 0,
  // while on from 6 goes to 0.
  side().call = 1;
  side().take_step(-1);
  EXPECT_EQ(side().call, 6) << "back from position 1";
  side().take_step(1);
  EXPECT_EQ(side().call, 0) << "on from the last position";
  side().take_step(1);
  EXPECT_EQ(side().call, 1);
  EXPECT_EQ(side().moves, 3);
  side().take_step(0);
  EXPECT_EQ(side().moves, 3) << "no step, no move";
  // Three moves are used up, so four of these ten steps count: the call goes from 1 to 5 and then
  // stays.
  for (int i = 0; i < 10; ++i) side().take_step(1);
  EXPECT_EQ(side().moves, LINEOUT_MAX_MOVES);
  EXPECT_EQ(side().call, 5);
}

TEST_F(LineoutSideTest, NobodyTapsDownWithin8MetresOfTheirOwnLine) {
  TEAM& team = *side().team;
  // Own line and inward direction both follow the side, so the distances hold whichever end the
  // team defends: for side 0, 7.9 m out is x -42.1, for side 1 it is 42.1.
  const float own_line_x = team.side == 0 ? -50.0f : 50.0f;
  const float inward = team.side == 0 ? 1.0f : -1.0f;
  ball.place_for_restart(VECTOR_3D(own_line_x + 7.9f * inward, 0.0f, 30.0f));
  for (int32_t p : {0, 1, 4}) {
    team.set_play_control.play_index = p;
    random_seed(7);
    for (int i = 0; i < 200; ++i) {
      // decide_tap answers 1 for no tap and 2 for a tap. Play 4 is among those tried because its
      // throwers do tap farther out.
      EXPECT_EQ(side().decide_tap(0), 1);
      EXPECT_EQ(side().decide_tap(1), 1);
    }
  }
  // Farther out the throwers' play 4 always taps, and the receivers sometimes do.
  ball.place_for_restart(VECTOR_3D(own_line_x + 8.1f * inward, 0.0f, 30.0f));
  team.set_play_control.play_index = 4;
  EXPECT_EQ(side().decide_tap(0), 2);
  int taps = 0;
  random_seed(7);
  for (int i = 0; i < 200; ++i) taps += side().decide_tap(1) == 2 ? 1 : 0;
  // The receivers' choice is random, so only a wide band is required: more than 5 and less than 40
  // per cent of 200 tries.
  EXPECT_GT(taps, 10);
  EXPECT_LT(taps, 80);
}

TEST_F(LineoutSideTest, ReactionTimingsFollowRankingAndStrength) {
  struct CASE {
    int32_t ranking;
    float strength;
    float reaction;
    float step;
    float decision;
  };
  // Ranking 21 gives the same timings at strength 0.3 and 0.9. For ranking 1 they jump just past
  // 0.5: the reaction is 1.1 at 0.5 but 1.13825 at 0.51, then rises by 0.075 per unit of strength,
  // 0.29 x 0.075 = 0.02175, to 1.16 at 0.8.
  const CASE cases[] = {
      {21, 0.9f, 1.25f, 0.15f, 0.2f},  {21, 0.3f, 1.25f, 0.15f, 0.2f}, {1, 0.5f, 1.1f, 0.15f, 0.2f},
      {1, 0.8f, 1.16f, 0.19f, 0.28f}, {1, 0.51f, 1.13825f, 0.1755f, 0.251f},
  };
  for (const CASE& c : cases) {
    side().set_timings(c.ranking, c.strength);
    EXPECT_NEAR(side().reaction, c.reaction, 1e-5f) << c.ranking << " " << c.strength;
    EXPECT_NEAR(side().step_interval, c.step, 1e-5f) << c.ranking << " " << c.strength;
    EXPECT_NEAR(side().decision_interval, c.decision, 1e-5f) << c.ranking << " " << c.strength;
  }
}

TEST_F(LineoutSideTest, ResultsShiftThroughTheKindsHistory) {
  side().call_kind = 2;
  side().history[2].age = 4;
  side().record_result(0);
  side().record_result(0);
  EXPECT_EQ(side().history[2].sum, 3);
  EXPECT_EQ(side().history[2].results[0], 0);
  // The newest result is at index 0, so after two losses index 2 holds one of the wins the history
  // began with. Five further wins then push both losses out.
  EXPECT_EQ(side().history[2].results[2], 1);
  EXPECT_EQ(side().history[2].age, 0);
  for (int i = 0; i < 5; ++i) side().record_result(1);
  EXPECT_EQ(side().history[2].sum, 5);
  side().call_kind = LINEOUT_NO_KIND;
  side().record_result(0);
  EXPECT_EQ(side().history[2].sum, 5) << "no call, nothing recorded";
}

TEST_F(LineoutSideTest, TheHookerIsLastAndTheBestForwardsJumpFromTheBackDown) {
  const LINEOUT_SIDE& s = side();
  EXPECT_EQ(s.forwards_by_value[7], 1);
  const TEAM& team = *s.team;
  // Compares the first seven entries and leaves out the hooker at index 7. Reach is rounded first,
  // so players who round to the same number may stand in either order.
  for (int32_t i = 0; i + 2 < 8; ++i) {
    EXPECT_GE(std::lround(team.players[s.forwards_by_value[i]].attributes.reach),
              std::lround(team.players[s.forwards_by_value[i + 1]].attributes.reach));
  }
  side().prepare();
  // n 7, pod 1: jumping positions 3, 4, 5; the best forward at 5.
  EXPECT_EQ(s.line[5], s.forwards_by_value[0]);
  EXPECT_EQ(s.line[4], s.forwards_by_value[1]);
  EXPECT_EQ(s.line[3], s.forwards_by_value[2]);
  EXPECT_EQ(s.line[0], s.forwards_by_value[3]);
  EXPECT_EQ(s.line[6], s.forwards_by_value[4]);
  EXPECT_EQ(s.line[1], s.forwards_by_value[5]);
  EXPECT_EQ(s.line[2], s.forwards_by_value[6]);
  // A player in the line has his position as his formation slot; the hooker gets 7, the first
  // number after positions 0 to 6.
  EXPECT_EQ(team.formation_slot_map[s.line[5]], 5);
  EXPECT_EQ(team.formation_slot_map[1], 7) << "the hooker is out of the line";
}

TEST_F(LineoutSideTest, TheThrowersJumpOnceTheBallIsCloseAndStepAwayFromTheGuessEarly) {
  side().prepare();
  side().call = 3;
  LINEOUT_MOVE m = side().decide_throw_move(1.3f, 3, 0.016f);
  EXPECT_EQ(m.jump, 1);
  // Early, with the guess next to the call: two positions away from it, one step a tick at most.
  side().clock = 1.0f;
  m = side().decide_throw_move(2.0f, 2, 0.016f);
  EXPECT_EQ(m.jump, 0);
  EXPECT_EQ(m.step, 1);
  // The guess at 2 is next to the call at 3, so two steps away are wanted: one is taken at once
  // and one stays pending.
  EXPECT_EQ(side().pending, 1);
  m = side().decide_throw_move(2.0f, 2, 0.016f);
  EXPECT_EQ(m.step, 0) << "the next step waits for the step interval";
  // Early, with the guess far off: stay.
  side().pending = 0;
  side().clock = 1.0f;
  m = side().decide_throw_move(2.0f, 6, 0.016f);
  EXPECT_EQ(m.step, 0);
  // The clock starts again even though the decision was to stay.
  EXPECT_EQ(side().clock, 0.0f);
}

}  // namespace
