// The kicker's run-up round the ball before a restart kick or a kick at goal, stepping by the
// kick placement's codes, and the place kick at goal with its follow-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actions/kick_run_up_action.h"
#include "kick_fixture.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/player_placement.h"
#include "match_model/squad.h"

namespace {

constexpr float HALF_PI = 1.5707964f;

class KickRunUp : public KickFixture {
 protected:
  void SetUp() override {
    KickFixture::SetUp();
    run_up_state = RUN_UP_AIMING;
    run_up_step_count = 0;
    run_up_step_index = 0;
  }
  // The kicker placed for the restart at the spot facing along the aim, the aim then turned by the
  // turn as a person turning his kick would: the run-up offered every tick until he settles.
  struct STEPPED {
    std::vector<int32_t> clips;
    std::vector<int32_t> codes;
    std::vector<float> rates;
  };
  STEPPED step_round(PLAYER& k, int32_t phase, float aim_heading, float turn, float offset, int32_t ticks) {
    calls->phase_id = phase;
    KICK_STATE& ks = kick_state;
    ks.spot = VECTOR_3D(0.0f, 0.0f, 0.0f);
    ks.spot_offset = VECTOR_3D(0.3f, 0.0f, 0.6f);
    ks.aim = VECTOR_3D(30.0f * std::sin(aim_heading), 0.0f, 30.0f * std::cos(aim_heading));
    k.place_for_restart_kick(ks.spot_offset, ks.spot, ks.aim, offset);
    run_up_aim = aim_heading;
    run_up_seen_direction = aim_heading;
    const float turned = aim_heading + turn;
    ks.aim = VECTOR_3D(30.0f * std::sin(turned), 0.0f, 30.0f * std::cos(turned));
    STEPPED s;
    for (int32_t t = 0; t < ticks; ++t) {
      k.push_action(KICK_RUN_UP_ACTION(&k));
      step(k);
      const int32_t clip = k.anim_state.get_anim();
      if (s.clips.empty() || s.clips.back() != clip) {
        s.clips.push_back(clip);
        s.rates.push_back(k.anim_state.rate);
      }
      if (s.codes.empty() || s.codes.back() != run_up_state) s.codes.push_back(run_up_state);
    }
    return s;
  }
  static bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
};

TEST_F(KickRunUp, TheKickerSidestepsRoundTheBallWithThePhasesClipsThenSettlesReady) {
  struct CASE {
    const char* what;
    int32_t phase;
    uint8_t footed;
    float turn;
    float offset;
    std::vector<int32_t> steps;  // the clips the steps play
    int32_t loop;
  };
  const CASE cases[] = {
      {"kick-off, a turn to the larger side", 2, 1, 0.8f, 0.0f, {330}, 341},
      {"kick-off, a turn to the smaller side", 2, 1, -0.8f, 0.0f, {329}, 341},
      {"drop-out", 7, 1, 0.8f, 0.0f, {334}, 354},
      {"conversion, right-footed", 51, 1, 0.8f, 1.0471976f, {330}, 341},
      {"conversion, left-footed, to the larger side", 51, 0, 0.8f, -1.0471976f, {332}, 341},
      {"penalty goal, left-footed, to the smaller side", 29, 0, -0.8f, -1.0471976f, {329}, 341},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = teams[0].players[9];
    k.squad_player->footedness = c.footed;
    place(k, VECTOR_3D(-1.0f, 0.0f, 0.0f), HALF_PI);
    const STEPPED s = step_round(k, c.phase, HALF_PI, c.turn, c.offset, 900);
    for (int32_t clip : c.steps) EXPECT_TRUE(has(s.clips, clip)) << c.what << " " << clip;
    // Full steps play quicker; he ends waiting in the loop, ready again for the next aim.
    EXPECT_TRUE(has(s.codes, RUN_UP_FULL_TO_LARGER) || has(s.codes, RUN_UP_FULL_TO_SMALLER)) << c.what;
    EXPECT_TRUE(has(s.codes, RUN_UP_SETTLE)) << c.what;
    EXPECT_EQ(s.clips.back(), c.loop) << c.what;
    EXPECT_EQ(run_up_state, RUN_UP_AIMING) << c.what;
    const auto first_step = std::find(s.clips.begin(), s.clips.end(), c.steps[0]) - s.clips.begin();
    EXPECT_EQ(s.rates[static_cast<size_t>(first_step)], 1.5f) << c.what;
    // Settled, he faces the turned aim with the offset and the kick point lies on the spot.
    EXPECT_NEAR(angle_difference(k.kinematics.heading, HALF_PI + c.turn + c.offset), 0.0f, 1e-3f) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(KickRunUp, AtKicksToTouchAndTheDropOutSetUpHeOnlyWaitsFacingTheKick) {
  struct CASE {
    int32_t phase;
    int32_t loop;
  };
  const CASE cases[] = {{17, 363}, {25, 363}, {58, 354}};
  for (const CASE& c : cases) {
    calls->phase_id = c.phase;
    PLAYER& k = teams[0].players[9];
    place(k, VECTOR_3D(5.0f, 0.0f, 5.0f), 0.0f);
    kick_state.aim = VECTOR_3D(10.0f, 0.0f, 10.0f);
    for (int32_t t = 0; t < 120; ++t) {
      k.push_action(KICK_RUN_UP_ACTION(&k));
      step(k);
      EXPECT_EQ(k.anim_state.get_anim(), c.loop) << c.phase;
    }
    EXPECT_NEAR(k.kinematics.heading, 0.7853982f, 1e-4f) << c.phase;
  }
}

TEST_F(KickRunUp, ThePlaceKickFollowsThroughPleasedOrNotForTheComputerAndPlainlyForAPerson) {
  struct CASE {
    uint8_t footed;
    bool human;
    bool success;
    int32_t strike, follow;
  };
  const CASE cases[] = {
      {1, false, true, 342, 343}, {1, false, false, 342, 344}, {1, true, false, 342, 345},
      {0, false, true, 346, 347}, {0, false, false, 346, 348}, {0, true, true, 346, 349},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = teams[0].players[9];
    k.squad_player->footedness = c.footed;
    teams[0].slot_human[9] = c.human ? 1 : 0;
    place(k, VECTOR_3D(-1.0f, 0.0f, 0.0f), HALF_PI);
    ball.place_for_restart(VECTOR_3D(0.0f, 0.15f, 0.0f));
    kick_state.spot = VECTOR_3D(0.0f, 0.15f, 0.0f);
    kick_state.launch_velocity = VECTOR_3D(18.0f, 14.0f, 2.0f);
    kick_state.predicted_success = c.success ? 1 : 0;
    kick_state.error_radius = 2.0f;
    ball.set_kick(0.0f, 0.0f, 0.0f, 0.0f, kick_state.launch_velocity, kick_state.spot);
    const RUN r = run(k, GOAL_KICK_ACTION(&k));
    EXPECT_TRUE(r.done);
    ASSERT_GE(r.clips.size(), 3u);
    EXPECT_EQ(r.clips[0], c.strike);
    EXPECT_EQ(r.clips[1], c.follow);
    EXPECT_EQ(r.clips[2], 2);
    EXPECT_EQ(ball.previous_holder, &k);
    EXPECT_EQ(calls->effects, std::vector<int32_t>{6});
    // Only a person's kick takes the error.
    EXPECT_EQ(ball.body.velocity.x == 18.0f && ball.body.velocity.z == 2.0f, !c.human) << c.follow;
    TearDown();
  }
  SetUp();
}

}  // namespace
