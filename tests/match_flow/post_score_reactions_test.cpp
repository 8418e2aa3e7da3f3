/*
 * Puts one team on the pitch, calls the reaction to a score once, and reads which action each
 * player was given and with what target, speed and priority. The reactions depend on random draws,
 * so the tests seed the generator, work out the expected result by drawing themselves, seed it
 * again and then make the call. Comparing the generator's state afterwards shows that the call
 * made exactly the same number of draws. Wander steps also share one offset that turns from call
 * to call, so it has to be put back before a case that expects a known target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/action_kinds.h"
#include "actions/reaction_actions.h"
#include "actions/run_to_action.h"
#include "animation/animation_services.h"
#include "core/random.h"
#include "match_fixture.h"
#include "match_flow/post_score_reactions.h"
#include "match_model/animation_seam.h"
#include "match_model/team.h"

namespace {

class Reactions : public MatchTest {
 protected:
  // The gait speeds come through the animation services.
  void SetUp() override {
    // The services go in after the base set-up and come out before the base tear-down, so they
    // stay within the life of the fixture's match.
    MatchTest::SetUp();
    install_animation_services();
  }
  void TearDown() override {
    install_animation_seam(nullptr);
    MatchTest::TearDown();
  }
  // Every player of the team stands afresh, 8 m apart along z = 0 and facing +z, with the shared
  // offset back at its start.
  void spread(TEAM& team) {
    // Slot 0 stands at x = -60 and slot 7 at -60 + 56 = -4.
    for (int32_t i = 0; i < TEAM_SIZE; ++i) {
      PLAYER& p = team.players[i];
      p.reset_motion(VECTOR_3D(-60.0f + 8.0f * i, 0.0f, 0.0f), 0.0f);
    }
    reaction_wander_offset = VECTOR_3D(0.0f, 0.0f, 2.0f);
  }
  // A player without an action gives -1, so a kind check fails with a message instead of reading
  // through null.
  static int32_t kind_of(const PERSON& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
  // The cast is unchecked: assert that the kind is RUN_TO_ACTION_KIND before calling this.
  static const RUN_TO_ACTION& run_of(const PERSON& p) { return *static_cast<const RUN_TO_ACTION*>(p.current_action); }
};

TEST_F(Reactions, TheScorerCelebratesOnlyWhenTheVariantsDrawComesUpOtherwiseHeWanders) {
  // A celebration is expected when the draw leaves remainder 1 on division by modulus, so one in
  // five for the first two variants and one in eight for the conversion.
  struct {
    int32_t variant;
    int32_t modulus;
    int32_t style;
  } variants[] = {{SCORE_REACTION_CLOSE, 5, 2}, {SCORE_REACTION_PENALTY_GOAL, 5, 1}, {SCORE_REACTION_CONVERSION, 8, 1}};
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    TEAM& scoring = team_on_side(0);
    PLAYER& scorer = scoring.players[7];
    for (const auto& v : variants) {
      int celebrations = 0;
      for (uint32_t seed = 1; seed <= 40; ++seed) {
        spread(scoring);
        random_seed(seed);
        const bool expected = random_int() % v.modulus == 1;
        // Kept so that a draw by any team mate, or a second one by the scorer, shows up as a
        // different state after the call.
        const uint32_t after_one_draw = random_state();
        random_seed(seed);
        react_to_score(scoring, scorer, v.variant);
        // The scorer alone draws.
        EXPECT_EQ(random_state(), after_one_draw) << seed;
        if (expected) {
          ++celebrations;
          ASSERT_EQ(kind_of(scorer), CELEBRATION_ACTION_KIND) << seed;
          EXPECT_EQ(static_cast<const CELEBRATION_ACTION*>(scorer.current_action)->style, v.style);
          EXPECT_EQ(scorer.current_action->priority, 2);
        } else {
          ASSERT_EQ(kind_of(scorer), RUN_TO_ACTION_KIND) << seed;
          EXPECT_EQ(scorer.current_action->priority, 1);
          EXPECT_FLOAT_EQ(run_of(scorer).speed, scorer.get_jog_speed());
        }
      }
      EXPECT_GT(celebrations, 0) << v.variant;
      // Over 40 seeds about 8 celebrations are likely at one in five and 5 at one in eight; the
      // bounds catch a seed range that exercises just one of the two branches.
      EXPECT_LT(celebrations, 20) << v.variant;
    }
    end_match();
  }
}

TEST_F(Reactions, TeamMatesRunToTheScorerAndCelebrateOnceCloseAndSlowedDown) {
  start(4, 1);
  TEAM& scoring = team_on_side(0);
  PLAYER& scorer = scoring.players[0];
  struct {
    const char* what;
    float distance;
    float speed;  // in units of his speed class 1
    int32_t kind;
    int speed_class;  // 1, or 0 jog
  } cases[] = {
      {"far off", 20.0f, 0.0f, RUN_TO_ACTION_KIND, 1},
      {"between 5 and 6 m, standing", 5.5f, 0.0f, RUN_TO_ACTION_KIND, 1},
      {"inside 5 m, standing", 4.0f, 0.0f, CELEBRATION_ACTION_KIND, -1},
      {"inside 5 m, still faster than speed class 1", 4.0f, 1.5f, RUN_TO_ACTION_KIND, 0},
  };
  for (const auto& c : cases) {
    spread(scoring);
    // With the scorer at the origin, the mate's x is his distance, and a run to the scorer must
    // have target x = 0.
    scorer.reset_motion(VECTOR_3D(), 0.0f);
    PLAYER& mate = scoring.players[3];
    mate.reset_motion(VECTOR_3D(c.distance, 0.0f, 0.0f), 0.0f);
    // The speed is a multiple of the mate's own class 1 speed, so 1.5 is too fast for him at 4 m:
    // he keeps running, but at a jog, until he has slowed down.
    mate.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, c.speed * mate.get_speed_class1()));
    random_seed(3);
    react_to_score(scoring, scorer, SCORE_REACTION_CLOSE);
    ASSERT_EQ(kind_of(mate), c.kind) << c.what;
    if (c.kind == CELEBRATION_ACTION_KIND) {
      EXPECT_EQ(static_cast<const CELEBRATION_ACTION*>(mate.current_action)->style, 1) << c.what;
      continue;
    }
    EXPECT_FLOAT_EQ(run_of(mate).target.x, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(run_of(mate).speed, c.speed_class == 1 ? mate.get_speed_class1() : mate.get_jog_speed()) << c.what;
  }
}

TEST_F(Reactions, AWanderStepGoesTwoMetresOnOrToTheCentreSpotFromNearTheEdge) {
  start();
  PLAYER& p = teams[1].players[4];
  struct {
    const char* what;
    VECTOR_3D at;
    VECTOR_3D target;
  } cases[] = {
      {"mid-field", {10.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 7.0f}},
      {"by the touchline", {10.0f, 0.0f, 33.0f}, {0.0f, 0.0f, 0.0f}},
      {"by the dead-ball line", {72.0f, 0.0f, 0.0f}, {72.0f, 0.0f, 2.0f}},
  };
  for (const auto& c : cases) {
    reaction_wander_offset = VECTOR_3D(0.0f, 0.0f, 2.0f);
    p.reset_motion(c.at, 0.0f);
    wander_step(p);
    ASSERT_EQ(kind_of(p), RUN_TO_ACTION_KIND) << c.what;
    EXPECT_FLOAT_EQ(run_of(p).target.x, c.target.x) << c.what;
    EXPECT_FLOAT_EQ(run_of(p).target.z, c.target.z) << c.what;
    EXPECT_FLOAT_EQ(run_of(p).speed, p.get_jog_speed()) << c.what;
  }
  // Facing +x the offset turns a quarter each use, and keeps turning from where it was left.
  reaction_wander_offset = VECTOR_3D(0.0f, 0.0f, 2.0f);
  // A quarter turn makes (0, 0, 2) into (2, 0, 0), which is the target, and a second one leaves
  // (0, 0, -2) stored: a single call uses the offset twice.
  p.reset_motion(VECTOR_3D(), 1.57079633f);
  wander_step(p);
  EXPECT_NEAR(reaction_wander_offset.x, 0.0f, 1e-5f);
  EXPECT_NEAR(reaction_wander_offset.z, -2.0f, 1e-5f);
  EXPECT_NEAR(run_of(p).target.x, 2.0f, 1e-5f);
  // Still running somewhere: he keeps to his run's point.
  p.reset_motion(VECTOR_3D(), 0.0f);
  // With both rest bits cleared the target comes from move_target. The stored offset would have
  // sent him to z = -2 instead of 4.
  p.motion_flags &= ~(MOTION_REST_A | MOTION_REST_B);
  p.move_target = VECTOR_3D(-5.0f, 0.0f, 4.0f);
  wander_step(p);
  EXPECT_FLOAT_EQ(run_of(p).target.x, -5.0f);
  EXPECT_FLOAT_EQ(run_of(p).target.z, 4.0f);
}

TEST_F(Reactions, TheConcedingSideIsDisappointedOnlyWhenTheSlotDrawAndThenOneInTwentyFiveComeUp) {
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    TEAM& conceding = team_on_side(1);
    int disappointed = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      // The draws the rule makes, replayed: a second draw only after a matching first.
      random_seed(seed);
      std::vector<bool> expected(TEAM_SIZE);
      // Each slot is compared with a fresh draw, so one call can disappoint several players or
      // none. The && stops after a failed match, and the slots must be taken in this order for the
      // draws to line up with the call.
      for (int32_t i = 0; i < TEAM_SIZE; ++i) expected[i] = i == random_int() % 15 && random_int() % 25 == 1;
      const uint32_t state_after = random_state();
      spread(conceding);
      random_seed(seed);
      react_to_conceding(conceding);
      EXPECT_EQ(random_state(), state_after) << seed;
      for (int32_t i = 0; i < TEAM_SIZE; ++i) {
        const int32_t kind = kind_of(conceding.players[i]);
        if (expected[i]) {
          ++disappointed;
          ASSERT_EQ(kind, DISAPPOINTMENT_ACTION_KIND) << seed << " slot " << i;
          EXPECT_EQ(conceding.players[i].current_action->priority, 1000);
        } else {
          ASSERT_EQ(kind, RUN_TO_ACTION_KIND) << seed << " slot " << i;
        }
      }
    }
    // About one in 375 of the 6000 player ticks.
    EXPECT_GT(disappointed, 3);
    // 6000 / 375 is 16, so both bounds leave wide room around the likely count.
    EXPECT_LT(disappointed, 40);
    end_match();
  }
}

}  // namespace
