// The match runner's commentary: phrases asked for at given times, a log of everything the speaker
// loads, says, holds, drops, queues, streams, joins and refuses, and a log of what the director
// sees and chooses (situations, offers, queued and once-a-match requests, follow-ups, the filler,
// interrupts, flushes and the trackers' judgements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// At the first tick whose commentary clock reaches at: say group (variant, or -1 for the group's
// rotation) about player and other player, each a team index and an on-field slot or -1.
struct RUNNER_SAY {
  double at = 0.0;
  int32_t group = 0;
  int32_t variant = -1;
  int32_t player_team = -1;
  int32_t player_slot = -1;
  int32_t other_team = -1;
  int32_t other_slot = -1;
  bool done = false;
};

struct RUNNER_SPEECH_OPTIONS {
  std::vector<RUNNER_SAY> says;
  std::string log_path;  // empty: no log
  std::string director_log_path;  // empty: no log
};

// The options' part of the usage text.
extern const char* const RUNNER_SPEECH_USAGE;

// Reads the speech option at argv[i], moving i past its value: 1 read, 0 not a speech option, -1 a
// bad or missing value. The log's name is made absolute, since the runner changes folder.
int parse_speech_option(int argc, char** argv, int& i, RUNNER_SPEECH_OPTIONS& o);

// Before start_match: the log opened and the speaker watched.
void begin_match_speech(const RUNNER_SPEECH_OPTIONS& o);
// After every tick: the says that fall due, asked as the director asks.
void run_due_says(RUNNER_SPEECH_OPTIONS& o);
// After end_match: the log closed.
void finish_match_speech();
