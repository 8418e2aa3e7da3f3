/*
 * Lays out an open-play scene on top of the ball-play fixture. Setup parks the players far from
 * play and clears the contest and controller state kept on the teams; a test then brings in those
 * it needs with put() and hands one the ball with carry(). The base setup runs first and the base
 * teardown last.
 */
#include "open_play_fixture.h"

#include "match_model/ball.h"
#include "match_teams_fixture.h"

void OPEN_PLAY_FIXTURE::SetUp() {
  BALL_PLAY_FIXTURE::SetUp();
  flow = &fake_match_flow();
  flow->phase_id = 11;
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) {
      p.reset_motion(far_place(p), p.side == 0 ? FIXTURE_HALF_PI : -FIXTURE_HALF_PI);
      p.set_offside(0);
      for (int i = 0; i < 4; ++i) p.speed_class[i] = FIXTURE_SPEEDS[i];
    }
    team.chaser_selection.engaged_tackler = nullptr;
    team.chaser_selection.tackle_out_of_play = 0;
    team.mood_flags = 0;
    for (uint8_t& h : team.slot_human) h = 0;
  }
}

void OPEN_PLAY_FIXTURE::TearDown() {
  for (TEAM& team : teams) {
    for (uint8_t& h : team.slot_human) h = 0;
  }
  BALL_PLAY_FIXTURE::TearDown();
}

PLAYER& OPEN_PLAY_FIXTURE::put(TEAM& team, int32_t slot, const VECTOR_3D& at, float heading,
                               const VECTOR_3D& velocity) {
  PLAYER& p = team.players[slot];
  p.reset_motion(at, heading);
  p.kinematics.set_velocity(velocity);
  return p;
}

PLAYER& OPEN_PLAY_FIXTURE::carry(PLAYER& p) {
  ball.give_to_player(p, 0.0f);
  // Both teams' lists are sorted again because the ball has just moved to its new holder.
  for (TEAM& team : teams) team.resort_all_lists();
  return p;
}
