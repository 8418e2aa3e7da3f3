// The runner's --check: after every tick the match is held to what its laws and tables allow, and
// the first thing that breaks them is named. A phase reached by its own hand-over must be one the
// phase hands over to; scores change only as a scoring phase begins and always add up from the
// tries and goals; the running clock stands still until the first kick-off flies and runs only
// with the clock bit; after a score the conceding team kicks off; no phase but open play and the
// rests lasts two minutes; no half runs on ten minutes past its length and added time; every
// position is a number; every decision is handled with its mark
// inside the limits the referee puts on it, and every scrum is set 5 m inside the lines.
#pragma once
#include <cstdint>
#include <string>

struct DECISION_RECORD;
struct MATCH_PHASE;

struct RUNNER_CHECK {
  bool on = false;
  // The first violation, empty while there is none.
  std::string violation;
};

// Before each match: nothing held over from the last one.
void clear_runner_check(RUNNER_CHECK& check);
void check_phase_entered(RUNNER_CHECK& check, const MATCH_PHASE& phase, int32_t cause, int32_t previous_id,
                         const int32_t* record);
void check_decision_handled(RUNNER_CHECK& check, const DECISION_RECORD& decision);
void check_tick(RUNNER_CHECK& check, const int32_t* record);
