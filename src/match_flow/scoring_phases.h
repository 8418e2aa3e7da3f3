// The phases that take in a score or a missed kick at goal: the points and the statistics are
// credited on entry, both sides react while the phase holds, and then the match moves on: after a
// try to the conversion, after other scores to the restart kick, after a missed penalty goal or
// drop goal to open play. With a person playing and replays recorded, a try or a drop goal first
// shows the automatic action replay between two screen transitions.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct PLAYER;

// A try, conversion, penalty goal or drop goal.
struct SCORED_PHASE : MATCH_PHASE {
  int32_t points;
  // The team statistic and the scorer's own counter it raises.
  int32_t team_statistic;
  int32_t player_counter;
  // The hold, shortened by the scoring team's hurry.
  float hold;
  int32_t commentary_event;
  // The reaction of the scoring side when it trails or leads by more than the margin.
  int32_t wide_margin_variant;
  int32_t margin;

  SCORED_PHASE(int32_t phase_id, int32_t points_value, int32_t statistic, int32_t counter, float hold_seconds,
               int32_t event, int32_t variant, int32_t margin_value)
      : MATCH_PHASE(phase_id),
        points(points_value),
        team_statistic(statistic),
        player_counter(counter),
        hold(hold_seconds),
        commentary_event(event),
        wide_margin_variant(variant),
        margin(margin_value) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// A missed conversion, penalty goal or drop goal.
struct MISSED_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// The screen transition, the automatic action replay and the transition back.
struct SCORE_REPLAY_PHASE : MATCH_PHASE {
  // 0 finished, 1 and 2 the two halves of a transition, 3 the replay running.
  int32_t stage = 0;
  // Set on the way into the replay, cleared once it has been asked for.
  uint8_t going_in = 0;

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern SCORED_PHASE try_phase;
extern SCORED_PHASE conversion_good_phase;
extern SCORED_PHASE penalty_goal_phase;
extern SCORED_PHASE drop_goal_phase;
extern MISSED_PHASE conversion_missed_phase;
extern MISSED_PHASE penalty_goal_missed_phase;
extern MISSED_PHASE drop_goal_missed_phase;
extern SCORE_REPLAY_PHASE score_replay_phase;

// Who scored or kicked last, and his team index; kept until the next scoring phase.
extern PLAYER* scorer;
extern int32_t scoring_team;

// The phases above: their own decisions stand even with the referee off, or the match would
// never leave them.
bool is_scoring_phase(int32_t phase_id);
