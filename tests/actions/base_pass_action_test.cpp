// The scrum-half's pick-up and pass from the base over the generated clip chains: which chain the
// mode and the receiver give, the link a human team's choice writes, the ball taken at the
// pick-up's end and passed at the wind-up's, and the diving pass's mud.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actions/base_pickup_pass_action.h"
#include "ball_actions_fixture.h"
#include "match_model/ball.h"

namespace {

class BasePass : public BallActionFixture {};

}  // namespace

TEST_F(BasePass, TheModeAndTheReceiverChooseTheChainAndAHumanTeamWritesTheLink) {
  struct CASE {
    const char* name;
    int32_t controllers;
    int32_t mode;
    uint8_t keep;
    float receiver_across;
    int32_t first_clip;
    int32_t counter;
    bool muddy;
  };
  // first_clip is the first of three consecutive clips, pick-up, wind-up and pass, so 479 stands
  // for 479, 480 and 481. The counter is what the link must hold afterwards: -1 or 1 for a side, 0
  // for the best receiver.
  const CASE cases[] = {
      {"side 0, 10 m across: the diving pass", 1, BASE_PASS_SIDE_0, 0, 10.0f, 479, -1, true},
      {"side 1, 3 m across", 1, BASE_PASS_SIDE_1, 0, 3.0f, 473, 1, false},
      {"side 1, 10 m across: the diving pass", 1, BASE_PASS_SIDE_1, 0, -10.0f, 482, 1, true},
      {"the best receiver", 1, BASE_PASS_BEST, 0, 10.0f, 476, 0, false},
      {"a kept receiver 10 m across", 0, BASE_PASS_SIDE_0, 1, 10.0f, 470, 5, false},
  };
  for (const CASE& c : cases) {
    calls->muddied_regions.clear();
    calls->world.clear();
    TEAM& team = teams[0];
    team.controller_count = c.controllers;
    PLAYER& half = put(0, 8, VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
    PLAYER& receiver = put(0, 9, VECTOR_3D(-4.0f, 0.0f, c.receiver_across), 1.5707964f);
    // Options left by the previous row are cleared, so the one set below is the only side option
    // the action can find.
    for (PLAYER*& o : team.pass_options) o = nullptr;
    team.pass_options[c.mode == BASE_PASS_SIDE_1 ? 0 : 3] = &receiver;
    team.best_receiver = &receiver;
    half.link.reset();
    // 5 is a value that none of the modes writes, so finding it afterwards shows that the action
    // left a kept link alone.
    if (c.keep != 0) {
      half.link.partner = &receiver;
      half.link.counter = 5;
    }
    ball.give_to_player(half, 0.0f);
    ball.launch_with_velocity(ZERO_VECTOR, 0.0f, 96, 100, nullptr);
    // Written after the launch so that the ball lies still 0.6 m from him along x, whatever the
    // launch made of its position and velocity.
    ball.body.position = VECTOR_3D(0.6f, 0.11f, 0.0f);
    ball.body.velocity = ZERO_VECTOR;
    half.push_action(BASE_PICKUP_PASS_ACTION(&half, 1000, c.mode, c.keep));
    std::vector<int32_t> clips;
    bool carried_in_wind_up = false;
    int i = 0;
    // 900 ticks are 15 seconds; reaching that limit fails the row at the assertion below instead
    // of hanging the test.
    for (; i < 900 && half.current_action->kind == BASE_PICKUP_PASS_ACTION_KIND; ++i) {
      step(half);
      const int32_t clip = half.anim_state.get_anim();
      // A clip is noted when it changes, not on each tick, so the list is the order of clips
      // played and its first three entries can be compared with the chain.
      if (clips.empty() || clips.back() != clip) clips.push_back(clip);
      if (clip == c.first_clip + 1 && ball.carrier == &half) carried_in_wind_up = true;
    }
    ASSERT_LT(i, 900) << c.name;
    ASSERT_GE(clips.size(), 3u) << c.name;
    EXPECT_EQ(clips[0], c.first_clip) << c.name;
    EXPECT_EQ(clips[1], c.first_clip + 1) << c.name;
    EXPECT_EQ(clips[2], c.first_clip + 2) << c.name;
    EXPECT_EQ(half.link.partner, &receiver) << c.name;
    EXPECT_EQ(half.link.counter, c.counter) << c.name;
    EXPECT_TRUE(carried_in_wind_up) << c.name;
    EXPECT_NE(ball.carrier, &half) << c.name;
    EXPECT_EQ(count_of("pass_tracker_note_pass_flags 0 " + std::to_string(half.slot) + " 256"), 1) << c.name;
    std::vector<int32_t> mud = calls->muddied_regions;
    // Sorted because the order in which the regions are muddied doesn't matter; a region muddied
    // twice would still fail the comparison.
    std::sort(mud.begin(), mud.end());
    EXPECT_EQ(mud, c.muddy ? std::vector<int32_t>({2, 3, 4, 7}) : std::vector<int32_t>{}) << c.name;
  }
  teams[0].controller_count = 0;
}

TEST_F(BasePass, ABallSomeoneElseCarriesIsNotTakenAndNoPassIsMade) {
  PLAYER& half = put(0, 8, ZERO_VECTOR, 1.5707964f);
  // The opponent holds the ball at the same 0.6 m along x where it lay loose in the test above, so
  // distance isn't what stops the pick-up.
  PLAYER& other = put(1, 2, VECTOR_3D(0.6f, 0.0f, 0.0f), -1.5707964f);
  ball.give_to_player(other, 0.0f);
  half.push_action(BASE_PICKUP_PASS_ACTION(&half, 1000, BASE_PASS_SIDE_0, 0));
  // The limit isn't asserted here; the idle clip checked at the end shows that the half-back came
  // out of the action.
  for (int i = 0; i < 900 && half.current_action->kind == BASE_PICKUP_PASS_ACTION_KIND; ++i) step(half);
  EXPECT_EQ(ball.carrier, &other);
  EXPECT_EQ(count_of("pass_tracker_note_pass_flags"), 0);
  EXPECT_EQ(half.anim_state.get_anim(), half.choose_idle_animation());
}
