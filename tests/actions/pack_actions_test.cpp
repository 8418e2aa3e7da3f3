// Stepping into a contest place and the pick-up-and-go from the base, over the generated clips.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "actions/pack_actions.h"
#include "animation/anim_table.h"
#include "ball_actions_fixture.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"

namespace {

const MATCH_SEAM ruck_match = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return ACTION_TICK; };
  t.phase_id = [] { return ACTION_PHASE_RUCK_CONTEST; };
  return t;
}();

// Names team 0 as the ruck's team, which is what gives team 0's lead the short step 457 in place
// of 458.
const ACTIONS_WORLD_SEAM ruck_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.contest_active = [] { return int32_t{1}; };
  w.ruck_team = [] { return int32_t{0}; };
  return w;
}();

class PackActions : public BallActionFixture {
 protected:
  // The base set-up runs first, so the ruck's phase and team are the ones in force when a test
  // starts.
  void SetUp() override {
    BallActionFixture::SetUp();
    install_match_seam(&ruck_match);
    install_actions_world_seam(&ruck_world);
  }
};

}  // namespace

TEST_F(PackActions, TheStepClipFollowsTheMoveAlongAndAcross) {
  struct CASE {
    const char* name;
    float f, a, distance;
    bool ruck_team_in_ruck;
    int32_t clip;
  };
  // The rows show which rule wins. A place behind him gives 459 even when it is far across, as
  // with -0.2 along and 1.5 across. Across decides next, its sign choosing the side, with one pair
  // of clips for little forward and another for far forward. The last two rows differ only in the
  // ruck flag, which turns 458 into 457.
  const CASE cases[] = {
      {"nearly there: he crouches", 0.1f, 0.0f, 0.1f, false, PACK_CROUCH_STANCE},
      {"the place behind him", -0.5f, 0.0f, 0.5f, false, 459},
      {"just behind, far across", -0.2f, 1.5f, 1.6f, false, 459},
      {"little forward, well across to the right", 0.1f, 1.2f, 1.2f, false, 461},
      {"little forward, well across to the left", 0.1f, -1.2f, 1.2f, false, 460},
      {"far forward and across, positive", 3.0f, 1.5f, 3.4f, false, 463},
      {"far forward and across, negative", 3.0f, -1.5f, 3.4f, false, 462},
      {"far forward", 5.0f, 0.0f, 5.0f, false, 458},
      {"far forward in his own team's ruck", 5.0f, 0.0f, 5.0f, true, 457},
  };
  for (const CASE& c : cases) EXPECT_EQ(choose_pack_step(c.f, c.a, c.distance, 1.0f, c.ruck_team_in_ruck), c.clip) << c.name;
}

TEST_F(PackActions, TheLeadStepsAtDoubleRateToHisPlaceBehindTheBallOrCrouchesWhenThere) {
  ball.body.position = VECTOR_3D(0.0f, 0.11f, 0.0f);
  PLAYER& lead = put(0, 8, VECTOR_3D(-6.0f, 0.0f, 0.0f), LOCO_HALF_PI);
  // The action is pushed once, so one push has to carry him the whole way from 6 behind the ball
  // to his place.
  lead.push_action(BIND_ACTION_50(&lead, 675, VECTOR_3D(1.0f, 0.0f, 0.0f)));
  step(lead);
  EXPECT_EQ(lead.anim_state.get_anim(), 457) << "his own team's ruck: the short step";
  EXPECT_FLOAT_EQ(lead.anim_state.rate, 2.0f);
  for (int i = 0; i < 600 && lead.current_action->kind == BIND_ACTION_50_KIND; ++i) step(lead);
  EXPECT_EQ(lead.anim_state.get_anim(), PACK_CROUCH_STANCE);

  // A second man, already about 1 behind the ball, is close enough to count as there: he crouches
  // on his first tick and the action ends with it, with no step clip played.
  PLAYER& there = put(0, 7, VECTOR_3D(-1.05f, 0.0f, 0.0f), LOCO_HALF_PI);
  there.push_action(BIND_ACTION_50(&there, 675, VECTOR_3D(1.0f, 0.0f, 0.0f)));
  step(there);
  EXPECT_EQ(there.anim_state.get_anim(), PACK_CROUCH_STANCE);
  EXPECT_NE(there.current_action->kind, BIND_ACTION_50_KIND);
}

TEST_F(PackActions, PickUpAndGoTakesTheBallAndTurnsToHisAttackNearATouchline) {
  struct CASE {
    const char* name;
    VECTOR_3D at;
    float heading;
    bool turns;
  };
  const CASE cases[] = {
      // Facing his attack: the run-off's quarter turn takes him toward the touchline, and near it
      // he turns back toward his attack on top of the clip's turn.
      {"near the touchline", VECTOR_3D(0.0f, 0.0f, 31.0f), LOCO_HALF_PI, true},
      {"in midfield", VECTOR_3D(0.0f, 0.0f, 0.0f), LOCO_HALF_PI, false},
  };
  // Counts up so that each case uses a new player, 8 and then 9, and nothing is left over from the
  // last man's run.
  int32_t slot = 8;
  for (const CASE& c : cases) {
    PLAYER& half = put(0, slot++, c.at, c.heading);
    // Loose on the ground ahead of him (out of the last case's hands first).
    launch(c.at + VECTOR_3D(0.6f, 0.11f, 0.0f), ZERO_VECTOR, nullptr, 96);
    // Position and velocity are set again after the launch, so the ball lies still 0.6 ahead of
    // him whatever the launch did to them.
    ball.body.position = c.at + VECTOR_3D(0.6f, 0.11f, 0.0f);
    ball.body.velocity = ZERO_VECTOR;
    half.push_action(BIND_ACTION_52(&half, 1000));
    float heading_at_run_off = 0.0f;
    bool in_run_off = false;
    int i = 0;
    for (; i < 600 && half.current_action->kind == BIND_ACTION_52_KIND; ++i) {
      step(half);
      // Taken only on the first tick of 467. The heading there is the base for the clip's own
      // turn, and a later reading would already hold part of his turn back.
      if (!in_run_off && half.anim_state.get_anim() == 467) {
        in_run_off = true;
        // He must have the ball by the time the run-off begins.
        EXPECT_EQ(ball.get_holder(), &half) << c.name;
        heading_at_run_off = half.kinematics.heading;
      }
    }
    // Running out of ticks would leave him in the middle of a clip, and the heading checks below
    // would mean nothing.
    ASSERT_LT(i, 600) << c.name;
    ASSERT_TRUE(in_run_off) << c.name;
    EXPECT_EQ(half.anim_state.get_anim(), 7) << c.name;
    EXPECT_GT(half.kinematics.speed, 0.0f) << c.name;
    EXPECT_EQ(half.motion_flags & 0x10u, 0u) << c.name;
    // Where he would face if the clip's turn were all that had moved him since the run-off began.
    const float clip_only = wrap_angle(heading_at_run_off + anim_slot(467).total_turn);
    // How much further from his attack he ends than the clip alone would leave him. If the clip
    // leaves him 1.5 off and he ends 1.2 off, this is -0.3: negative means he turned back toward
    // his attack.
    const float toward_attack = std::fabs(angle_difference(LOCO_HALF_PI, half.kinematics.heading)) -
                                std::fabs(angle_difference(LOCO_HALF_PI, clip_only));
    if (c.turns) {
      EXPECT_LT(toward_attack, -0.1f) << c.name;
    } else {
      // In midfield nothing is added to the clip's turn, so the two headings agree to within 0.01.
      EXPECT_NEAR(toward_attack, 0.0f, 0.01f) << c.name;
    }
  }
}
