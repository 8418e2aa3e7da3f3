// The laws checked on a started match: the ball, its last holder and the players placed by hand,
// with every case played by one team on either side of the pitch.
#pragma once
#include "match_fixture.h"
#include "match_flow/laws_monitor.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"

// An action that only carries a kind, for the checks that look at what a player is doing.
struct KIND_ONLY_ACTION : PLAYER_ACTION {
  KIND_ONLY_ACTION(PERSON* acting, int32_t kind) : PLAYER_ACTION(acting, 1, kind) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override {}
};

class Laws : public MatchTest {
 protected:
  // Every case is played by the team on `side`, with x given toward the end it attacks.
  void play(int32_t side0_team, int32_t side) {
    start(4, side0_team);
    attack_ = &team_on_side(side);
    defence_ = &team_on_side(1 - side);
    dir_ = side == 0 ? 1.0f : -1.0f;
    match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
    match.decision.clear();
    match.decision.clear_advantage();
    for (TEAM* team : {attack_, defence_}) {
      for (PLAYER& player : team->players) {
        player.kinematics.position = VECTOR_3D(-40.0f * (team == attack_ ? dir_ : -dir_), 0.0f, -20.0f);
        player.set_offside(0);
      }
    }
    ball.place_for_restart(VECTOR_3D());
    ball.previous_holder = nullptr;
    ball.state_flags = 0;
    match.laws = LAWS_MONITOR();
  }
  VECTOR_3D at(float x, float y, float z) const { return VECTOR_3D(x * dir_, y, z); }
  void loose_ball(PLAYER* last, uint32_t flags, int32_t zone, const VECTOR_3D& position, const VECTOR_3D& release,
                  const VECTOR_3D& gained) {
    ball.holder = nullptr;
    ball.carrier = nullptr;
    ball.previous_holder = last;
    ball.state_flags = flags;
    ball.zone = zone;
    ball.body.position = position;
    ball.release_point = release;
    ball.possession_point = gained;
  }
  void give_kind(PLAYER& player, int32_t kind) { player.force_action(KIND_ONLY_ACTION(&player, kind)); }
  const DECISION_RECORD& live() const { return match.decision.live; }
  void expect_decision(int32_t type, int32_t next_phase, const VECTOR_3D& mark, int32_t info, const char* what) {
    ASSERT_TRUE(match.decision.is_pending()) << what;
    EXPECT_EQ(live().type, type) << what;
    EXPECT_EQ(phase_id_of(live().next_phase), next_phase) << what;
    EXPECT_FLOAT_EQ(live().mark.x, mark.x) << what;
    EXPECT_FLOAT_EQ(live().mark.z, mark.z) << what;
    EXPECT_EQ(live().info_text, info) << what;
  }

  TEAM* attack_ = nullptr;
  TEAM* defence_ = nullptr;
  float dir_ = 1.0f;
};

// Both teams on both sides.
#define BOTH_WAYS_ROUND                            \
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) \
    for (int32_t side = 0; side < 2; ++side)

