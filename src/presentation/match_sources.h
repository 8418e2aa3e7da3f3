// What the presentation reads of the match flow, which drives it from above: the total match time
// that replay events are stamped with, the replay-length setting (0 switches recording off),
// whether a replay is playing back, whether the referee is off (training) and the current tick's
// time step. The match flow installs the table at start-up; until then the clock stands at 0, the
// setting is 0, no replay plays, the referee is on and no time passes.
#pragma once
#include <cstdint>

struct REPLAY_SOURCES {
  float (*total_match_time)();
  int32_t (*replay_length_setting)();
  int32_t (*is_replay_playback)();
  int32_t (*is_referee_off)();
  float (*frame_time)();
};

// Copies the table; entries it leaves null, and a null table, take the null sources'.
void install_replay_sources(const REPLAY_SOURCES* sources);
const REPLAY_SOURCES& replay_sources();
