// What the presentation reads of the match flow, which drives it from above: the total match time
// that replay events are stamped with, the replay-length setting (0 switches recording off),
// whether a replay is playing back, whether the referee is off (training) and the current tick's
// time step; and for the set-piece cameras the last decision's mark, and the contest under way: its
// team (the one in possession), its push body's position, the ruck's team and the contest's mark.
// The match flow installs the table at start-up; until then the clock stands at 0, the setting is
// 0, no replay plays, the referee is on, no time passes, the marks and the push body stand at the
// origin and no team holds a contest or a ruck, and
// no replay slot has a person.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;

struct REPLAY_SOURCES {
  float (*total_match_time)();
  int32_t (*replay_length_setting)();
  int32_t (*is_replay_playback)();
  int32_t (*is_referee_off)();
  float (*frame_time)();
  void (*decision_mark)(VECTOR_3D& out);
  // Team indices, -1 for none.
  int32_t (*contest_team)();
  void (*contest_push_position)(VECTOR_3D& out);
  int32_t (*ruck_team)();
  void (*contest_mark)(VECTOR_3D& out);
  // The person in a replay slot (0-14 team 0's players, 15-29 team 1's, 30-32 the officials);
  // none for a slot without one.
  PERSON* (*replay_person)(int32_t slot);
};

// Copies the table; entries it leaves null, and a null table, take the null sources'.
void install_replay_sources(const REPLAY_SOURCES* sources);
const REPLAY_SOURCES& replay_sources();
