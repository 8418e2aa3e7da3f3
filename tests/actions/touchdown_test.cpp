// Grounding the ball: the five moves of a carrier by his speed and the nearest opponent, the
// computer's wait for the try line, the dive on a loose ball and the mud each leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/touchdown_action.h"
#include "animation/end_predictors.h"
#include "kick_fixture.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/squad.h"
#include "match_squad_fixture.h"

namespace {

// A heading along +x, which in these tests leads from the field over the try line at x = 50 into
// the in-goal.
constexpr float HALF_PI = 1.5707964f;

// What the presentation hooks reported: the single kit regions in call order, and how often the
// whole kit was muddied.
struct MUD {
  std::vector<int32_t> regions;
  int32_t all = 0;
};
// The hooks capture nothing and write through this pointer without a null check, so it must be set
// whenever recording_looks is installed.
MUD* mud = nullptr;

const PRESENTATION_SEAM recording_looks = [] {
  PRESENTATION_SEAM s{};
  s.set_kit_region_state = [](PLAYER_APPEARANCE&, int32_t region, int32_t state) {
    if (state == 1) mud->regions.push_back(region);
  };
  s.muddy_all_kit_regions = [](PLAYER&) { ++mud->all; };
  return s;
}();

class Touchdown : public KickFixture {
 protected:
  // The squad is filled before team 1 is built on it. Its players are then parked at x = -40, some
  // 90 m from the in-goal, so that no opponent is near unless a test moves one. The mud record is
  // reset and pointed to before the seam goes in, and TearDown removes the seam first.
  void SetUp() override {
    KickFixture::SetUp();
    fill_match_squad(1, 4);
    teams[1].init(1, 1, squad_for_side(1));
    for (PLAYER& q : teams[1].players) q.reset_motion(VECTOR_3D(-40.0f, 0.0f, 30.0f), 0.0f);
    seen_mud = MUD{};
    mud = &seen_mud;
    install_presentation_seam(&recording_looks);
  }
  void TearDown() override {
    install_presentation_seam(nullptr);
    mud = nullptr;
    squad_for_side(1)->clear();
    KickFixture::TearDown();
  }
  // The carrier at x running along the heading at the speed with the ball in his hands.
  PLAYER& carrier_at(float x, float heading, float speed) {
    PLAYER& s = teams[0].players[9];
    place(s, VECTOR_3D(x, 0.0f, 3.0f), heading);
    ball.give_to_player(s, 0.0f);
    if (speed > 0.0f) set_running(s, speed);
    return s;
  }
  MUD seen_mud;
};

TEST_F(Touchdown, TheGroundingMoveGoesBySpeedAndTheNearestOpponent) {
  struct CASE {
    float speed, opponent_sq;
    int32_t clip;
  };
  // Second gait 4, run speed 7.
  const CASE cases[] = {
      {5.0f, 1.9f, 305}, {4.0f, 1.9f, 305}, {3.9f, 1.9f, 309}, {5.0f, 2.0f, 307},
      {4.0f, 9.0f, 307}, {0.0f, 9.0f, 309}, {7.0f, 9.0f, 311}, {8.0f, 1.0f, 305},
  };
  // The opponent's distance is squared and counts as near below 2, so 1.9 is near and 2.0 is not.
  // Below the second gait he gets 309 even with an opponent near. From that gait up a near
  // opponent decides first: at speed 8 with 1.0 the move is 305, not the full dive 311.
  for (const CASE& c : cases) {
    EXPECT_EQ(choose_grounding_move(c.speed, 4.0f, 7.0f, c.opponent_sq), c.clip) << c.speed << " " << c.opponent_sq;
  }
}

TEST_F(Touchdown, APersonGroundsInTheInGoalWithTheMoveForHisPaceAndLetsTheBallGo) {
  struct CASE {
    const char* what;
    float speed;  // 0 standing; -1 second gait; -2 run speed
    bool chased;
    std::vector<int32_t> clips;
    float lift;
    int32_t all_mud;
  };
  const CASE cases[] = {
      {"standing", 0.0f, false, {309, 310, 0}, 0.0f, 0},
      {"at the second gait", -1.0f, false, {307, 308, 2}, 0.0f, 0},
      {"chased", -1.0f, true, {305, 306, 6}, 0.0f, 0},
      {"full dive", -2.0f, false, {311, 312, 0}, 1.0f, 1},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& s = teams[0].players[9];
    place(s, VECTOR_3D(52.0f, 0.0f, 3.0f), HALF_PI);
    // The negative speeds are codes, because the real paces come from the player himself. The
    // added 0.1 puts him clearly above the gait's threshold.
    const float speed = c.speed == -1.0f ? s.get_speed_class1() + 0.1f : c.speed == -2.0f ? s.get_run_speed() : 0.0f;
    PLAYER& carrier = carrier_at(52.0f, HALF_PI, speed);
    teams[0].slot_human[9] = 1;
    ball.body.position = VECTOR_3D(52.5f, 1.0f, 3.0f);
    // The opponent starts 1 m ahead and 0.5 m aside, a squared distance of 1.25, which is under
    // the limit of 2.
    if (c.chased) teams[1].players[2].reset_motion(VECTOR_3D(53.0f, 0.0f, 3.5f), 0.0f);
    std::vector<int32_t> clips;
    float lift = -1.0f;
    carrier.push_action(TOUCHDOWN_ACTION(&carrier));
    for (int32_t t = 0; t < 600; ++t) {
      // Whether he holds the ball is read before the step, so lift is the ball's upward speed on
      // the very tick he lets go. It stays at -1 if he never does, which fails each case.
      const bool held = ball.get_holder() == &carrier;
      step(carrier);
      if (held && ball.get_holder() == nullptr) lift = ball.body.velocity.y;
      if (clips.empty() || clips.back() != carrier.anim_state.get_anim()) clips.push_back(carrier.anim_state.get_anim());
      if (carrier.current_action->kind != TOUCHDOWN_ACTION_KIND) break;
    }
    EXPECT_EQ(clips, c.clips) << c.what;
    EXPECT_NEAR(lift, c.lift, 1e-4f) << c.what;
    if (c.lift == 0.0f) {
      EXPECT_EQ(std::hypot(ball.body.velocity.x, ball.body.velocity.z), 0.0f) << c.what;
    }
    EXPECT_EQ(seen_mud.all, c.all_mud) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(Touchdown, ACarrierStillInTheFieldGroundsWithALiftAndMudOnHisFront) {
  // He stands 2 m short of the line, so he gets clips 303 and 304 instead of the 309 and 310 of a
  // carrier standing in the in-goal.
  PLAYER& s = carrier_at(48.0f, HALF_PI, 0.0f);
  ball.body.position = VECTOR_3D(48.4f, 1.0f, 3.0f);
  const RUN r = run(s, TOUCHDOWN_ACTION(&s));
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.clips, (std::vector<int32_t>{303, 304, 0}));
  EXPECT_EQ(r.launch_tick >= 0, true);
  EXPECT_NEAR(ball.body.velocity.y, 4.0f, 1e-4f);
  EXPECT_EQ(ball.previous_holder, &s);
  EXPECT_EQ(seen_mud.regions, (std::vector<int32_t>{0, 1, 2, 3, 5, 7}));
}

TEST_F(Touchdown, TheComputerWaitsUntilTheMovesBallEndCrossesTheTryLine) {
  // At run speed, heading back out of the in-goal with the ball just behind him: the full dive's
  // ball end lies toward the field.
  PLAYER& s = carrier_at(50.7f, -HALF_PI, 0.0f);
  set_running(s, s.get_run_speed());
  // The ball end is an offset from the player, so it is scaled by his body and turned by his
  // heading before it can be added to his x.
  VECTOR_3D end = derived_anim_tables.touchdown_ball_ends[3] * s.body_scale;
  end.rotate_y(-HALF_PI);
  ASSERT_LT(end.x, -0.3f);
  float started_at = -1.0f;
  float last_waiting = -1.0f;
  // Each pass moves him 5 cm deeper, restores his speed and offers the action afresh, without
  // animating, so the clip read is the one chosen on that tick. If the ball end lay 1 m toward the
  // field, he would wait until x = 51, where 51 - 1 reaches the line.
  for (float x = 50.7f; x < 60.0f && started_at < 0.0f; x += 0.05f) {
    s.kinematics.set_position(VECTOR_3D(x, 0.0f, 3.0f));
    s.kinematics.set_velocity(VECTOR_3D(-s.get_run_speed(), 0.0f, 0.0f));
    ball.body.position = VECTOR_3D(x - 0.6f, 1.0f, 3.0f);
    s.push_action(TOUCHDOWN_ACTION(&s));
    s.close_action_window();
    s.run_current_action();
    if (s.anim_state.get_anim() == 311) {
      started_at = x;
    } else {
      last_waiting = x;
    }
    s.drop_finished_action();
  }
  ASSERT_GT(started_at, 0.0f);
  EXPECT_GE(started_at + end.x, 50.0f) << started_at << " " << end.x << " heading " << s.kinematics.heading;
  EXPECT_LT(last_waiting + end.x, 50.0f);
  // A person grounds wherever he is in the in-goal.
  SetUp();
  PLAYER& person = carrier_at(50.7f, -HALF_PI, 0.0f);
  // Marking the slot as human drops the wait, so he dives at once from the place where the loop
  // began.
  teams[0].slot_human[9] = 1;
  person.kinematics.set_velocity(VECTOR_3D(-person.get_run_speed(), 0.0f, 0.0f));
  ball.body.position = VECTOR_3D(50.1f, 1.0f, 3.0f);
  person.push_action(TOUCHDOWN_ACTION(&person));
  person.close_action_window();
  person.run_current_action();
  EXPECT_EQ(person.anim_state.get_anim(), 311);
}

TEST_F(Touchdown, TheDiveOnALooseBallGroundsItOnlyIfNoGroundingIsRecorded) {
  for (const int32_t recorded : {0, 1}) {
    SetUp();
    world.grounding = recorded;
    PLAYER& s = teams[0].players[9];
    place(s, VECTOR_3D(52.0f, 0.0f, 3.0f), HALF_PI);
    // The ball is laid where this dive's end offset lands once turned to his heading, so it is
    // within reach.
    VECTOR_3D end = derived_anim_tables.chains[6].end_offset;
    end.rotate_y(HALF_PI);
    ball.place_for_restart(VECTOR_3D(52.0f + end.x, 0.15f, 3.0f + end.z));
    const RUN r = run(s, TOUCHDOWN_ACTION(&s));
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.clips, (std::vector<int32_t>{313, 314, 0})) << recorded;
    // The dive plays the same clips either way. An earlier recorded grounding only stops a second
    // one from being reported.
    EXPECT_EQ(world.grounded.size(), recorded == 0 ? 1u : 0u) << recorded;
    if (recorded == 0) {
      EXPECT_EQ(world.grounded[0], &s);
      EXPECT_NEAR(ball.body.velocity.y, 5.0f, 1e-4f);
    }
    TearDown();
  }
  SetUp();
}

TEST_F(Touchdown, ALooseBallOutOfReachEndsTheActionForTheTick) {
  PLAYER& s = teams[0].players[9];
  place(s, VECTOR_3D(52.0f, 0.0f, 3.0f), HALF_PI);
  // The ball lies 6 m ahead and 9 m aside, nearly 11 m away, so no dive may start and the slot
  // must be free after one step.
  ball.place_for_restart(VECTOR_3D(58.0f, 0.15f, -6.0f));
  s.push_action(TOUCHDOWN_ACTION(&s));
  step(s);
  EXPECT_NE(s.current_action->kind, TOUCHDOWN_ACTION_KIND);
  EXPECT_NE(s.anim_state.get_anim(), 313);
}

}  // namespace
