// The phases that frame a period: the match start that holds both teams still and calls the first
// kick-off, half time that lines the teams up and hands over to its idle rest, and the two rests.
#pragma once
#include "match_flow/match_phase.h"

struct MATCH_START_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct HALF_TIME_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// Where the match rests after a period until the front end ends it.
struct IDLE_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override {}
  void update() override {}
  void late_update() override {}
  MATCH_PHASE* next() override { return this; }
};

extern MATCH_START_PHASE match_start_phase;
extern HALF_TIME_PHASE half_time_phase;
extern IDLE_PHASE half_time_idle_phase;
extern IDLE_PHASE full_time_idle_phase;

// Seconds the match start holds, and the half-time wait with its shortest early end.
constexpr float MATCH_START_WAIT = 8.0f;
constexpr float HALF_TIME_WAIT = 25.0f;
constexpr float HALF_TIME_EARLIEST_END = 2.0f;

// After the interval the second half starts from the half-time rest: the ends change and the
// match start holds the teams before the side that received the first kick-off kicks off. False,
// changing nothing, anywhere but at half time's rest.
bool start_second_half();
