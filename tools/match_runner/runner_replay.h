// The runner's replays: --replay-size sets the live replay length (0 off, the default), and
// --replay-check keeps the runner's own trace of every recorded tick, then at the end of the run
// plays the kept past back three ways and compares: frame by frame against the trace (whole frames,
// no blend; a resting ball where an event left it exactly, one that settled since within 1 cm),
// the instant replay to its end, and the live state after the replay is finished.
#pragma once
#include <cstdint>

struct RUNNER_REPLAY_OPTIONS {
  int32_t size = 0;
  bool check = false;
};

extern const char* const RUNNER_REPLAY_USAGE;

// Reads the replay option at argv[i], moving i past its value: 1 read, 0 not a replay option, -1 a
// bad or missing value.
int parse_replay_option(int argc, char** argv, int& i, RUNNER_REPLAY_OPTIONS& o);

// The live replay length the runner's settings answer, and its setter.
int32_t runner_replay_size();
void set_runner_replay_size(int32_t size);

// After the match's presentation is installed, before start_match: the size in force and, for the
// check, the trace taken as each tick is recorded.
void begin_match_replays(const RUNNER_REPLAY_OPTIONS& o);
// After start_match: what was allocated.
void report_match_replays();
// At the end of the run, before end_match: the check when asked for. Returns 5 on a mismatch, else
// the run's own code.
int finish_match_replays(const RUNNER_REPLAY_OPTIONS& o, long step_ms, int code);
