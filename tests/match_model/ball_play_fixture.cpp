/*
 * Teams are set up before the ball and its recorder and torn down after them, so the ball is
 * renewed while both teams exist.
 */
#include "ball_play_fixture.h"

#include "match_model/ball.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"
#include "team_fixture.h"

void BALL_PLAY_FIXTURE::SetUp() {
  set_up_match_teams();
  install_recording_actions();
  renew_ball();
  calls = &record_ball_services();
}

void BALL_PLAY_FIXTURE::TearDown() {
  stop_recording_ball_services();
  renew_ball();
  tear_down_match_teams();
  clear_squad_slots();
}
