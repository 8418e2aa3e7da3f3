// A still match for the commentary's own records: two sides of fifteen at the centre spot, a ball
// nobody holds, a phase under its id and the commentary clock at a chosen time.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_situations.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "test_phase.h"

class CommentaryMatchTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].side = t;
      teams[t].team_index = t;
      teams[t].controller_count = 0;
      for (int32_t i = 0; i < TEAM_SIZE; ++i) {
        PLAYER& p = teams[t].players[i];
        p.team_index = t;
        p.side = t;
        p.slot = i;
        p.kinematics.position = VECTOR_3D();
        p.anim_state.anim = 0;
      }
    }
    clear_ball();
    match.decision.clear();
    match.flags = 0;
    set_phase(11);
    at(0.0f);
    commentary_situations.reset();
    possession_spell.reset();
    match_review.reset();
    commentary_topics.reset();
    reset_play_trackers();
  }
  void TearDown() override {
    clear_ball();
    match.decision.clear();
    match.flags = 0;
    match.current_phase = nullptr;
    commentary_situations.reset();
    possession_spell.reset();
    match_review.reset();
    reset_play_trackers();
  }
  void clear_ball() {
    ball.holder = ball.previous_holder = ball.carrier = nullptr;
    ball.body.position = VECTOR_3D();
    ball.state_flags = 0;
    ball.zone = ZONE_FIELD_OF_PLAY;
  }
  void set_phase(int32_t id) {
    phase = std::make_unique<TEST_PHASE>(id);
    match.current_phase = phase.get();
  }
  // The commentary clock, as the tick's last call leaves it.
  void at(float t) { commentary_director.clock = t; }
  PLAYER& player(int32_t team, int32_t slot) { return teams[team].players[slot]; }
  int32_t rating(int32_t team, int32_t word) const { return match_review.teams[team].words[word]; }

  std::unique_ptr<TEST_PHASE> phase;
};
