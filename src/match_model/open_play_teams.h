// Open play's work for both teams, which the open-play phase runs each tick from the ball's
// situation (and the sandbox runs the same way): round a holder his decisions, his team's line,
// support and pass options against the other side's chasers, line and support; round a loose
// ball its chaser's run and line against his opponents' defence, and both sides' support at the
// landing.
#pragma once
#include <cstdint>

struct PLAYER;

// As open play starts: both back lines cleared, the chasers reset, support shapes drawn, pending
// controllers bound and the contest groups detached.
void start_open_play_teams();
// With the ball held; while realigning both sides shift along instead of forming lines. Without
// the defence only the holder's side plays (the sandbox's run of an attack alone).
void play_round_holder(PLAYER& holder, uint8_t realign, bool with_defence = true);
// With the ball loose: the chaser (none: nobody) runs at it unless a person controls him; then the
// computer's soccer kicks and, after a kick, a computer side's mark call.
void play_round_loose_ball(PLAYER* chaser);
