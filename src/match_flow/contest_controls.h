// The controls through which a person drives a pack and plays the ball from the base of a ruck,
// maul or scrum, the computer's choice of that play, carrying a choice out, the contest controller,
// and phase 48, the one tick that dissolves a finished ruck or maul back into open play.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct TEAM;
struct CONTEST_PHASE;

// Ball-play choices.
enum BASE_PLAY_CHOICE : int32_t {
  BASE_PLAY_NONE = 0,
  BASE_PLAY_RUN_LEFT = 1,
  BASE_PLAY_RUN_RIGHT = 2,
  BASE_PLAY_PASS_LEFT = 3,
  BASE_PLAY_PASS_RIGHT = 4,
  BASE_PLAY_PASS_BACK = 5,
};

// Each tests one game action of the team's contest controller; the direction controls depend on
// the team's side.
bool is_put_in_pressed(const TEAM& team);
bool is_push_held(const TEAM& team);
bool is_dig_held(const TEAM& team);
bool is_wheel_pos_held(const TEAM& team);
bool is_wheel_neg_held(const TEAM& team);
bool is_bind_pressed(const TEAM& team);
bool is_rake_pressed(const TEAM& team);
bool is_pass_back_pressed(const TEAM& team);
bool is_maul_drive_pressed(const TEAM& team);

// Game actions 35, 36, 37, 4, 5 in that order give 1, 2, 5, 3, 4; none 0.
int32_t read_ball_play_choice(const TEAM& team);
// A choice read is carried out (receiver code 0, not from a scrum); whether it was.
bool read_ball_play_control(TEAM& team);
// The group's control flags from the pack controls.
void read_pack_controls(TEAM& team);
// Carries a choice out with the receiver code; always true.
bool perform_base_play(TEAM& team, int32_t choice, int32_t receiver_code, bool from_scrum);
// The computer's play for its contest lead, carried out.
bool choose_base_play(TEAM& team);
// The computer's play when its lead has reached the ball in a forming ruck.
void choose_ruck_ball_play(TEAM& team);
// At the start of a ruck or maul: the set play ends and is scored; the controller slot the team
// drives the contest with (16 for a computer team).
int32_t prepare_contest_controller(TEAM& team);
// The control marker over each human team's contest lead.
void draw_contest_control_markers();

// The run choice of the computer's lead mapped to a choice for his side: toward +z (dir > 0) or
// -z, running or passing.
int32_t base_play_for_direction(const TEAM& team, int32_t direction, bool pass);

// Phase 48: releases both packs, moves both teams on and returns to open play the next tick.
struct CONTEST_EXIT_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern CONTEST_EXIT_PHASE contest_exit_phase;
