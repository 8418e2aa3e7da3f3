// The sandbox's stand-ins for the match flow round a set piece, and a person at the keyboard: the
// referee's decision that waits at the mark, the set-piece phases' calls to both teams' set-play
// control with a line for each choice, run and outcome, and the overlays and captions the front
// end would show, printed.
#pragma once
#include <cstdint>

#include "match_model/match_seam.h"
#include "match_model/vector_maths.h"

struct SET_PIECE_OPTIONS {
  // 0 lineout, 1 scrum, -1 none.
  int32_t kind = -1;
  int32_t team = 0;
  bool own = true;
  VECTOR_3D mark;
};

// The decision the set piece answers, as the match flow keeps it once its phase is entered: no
// longer waiting, its team, mark and phase kept (nothing outside a set piece).
void sandbox_pending_decision(PENDING_DECISION& out);
// The phase the set piece stands in for: a lineout's or a scrum's first.
int32_t set_piece_phase();
// Before the first tick: the set plays built, the decision waiting at the mark, the ball on it.
void begin_set_piece(const SET_PIECE_OPTIONS& o);
// Each tick: a side still choosing is asked again, a side with its play runs it.
void play_set_piece(long long tick, double time);
// After the last tick: both plays finished and scored, with their outcomes.
void end_set_piece();

// The keyboard attached to the team as the game's front end attaches it, its configuration read
// from the data folder; from then on the clock steps with the ticks and the keyboard is polled.
void attach_person(int32_t team_index);
// Each tick before the teams' calls: the clock brought to the tick's time, a poll and the
// controllers' snapshots.
void poll_person(double time);
// The settings seam whose overlays and text box print what they would show.
void install_printing_settings();

// Substitutions: requests of the team's squad slots a and b, and stoppages at which the queued
// ones are made as the match flow makes them, each at its time in seconds; the in-game texts are
// read from the data folder for the announcement.
struct SANDBOX_SUBSTITUTION {
  int32_t team = 0;
  int32_t a = 0;
  int32_t b = 0;
  double at = 0.0;
};
void begin_substitutions();
// Each tick before the teams' calls: the requests and stoppages now due, in order, with a line
// each.
void make_substitutions(const SANDBOX_SUBSTITUTION* requests, int count, const double* stoppages,
                        int stoppage_count, long long tick, double time);
