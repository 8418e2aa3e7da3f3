// The referee's decision: the one stoppage that waits inside the match until the end of the tick,
// and the infringement held aside while advantage is played. Anything that sees a stoppage posts
// it here; the tick switches to its phase after the captions and the whistle.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct MATCH_PHASE;
struct PLAYER;
struct TEAM;

enum DECISION_TYPE : int32_t {
  DECISION_TRY = 0,
  DECISION_CONVERSION_GOOD = 1,
  DECISION_DROP_GOAL_GOOD = 2,
  DECISION_PENALTY_GOAL_GOOD = 3,
  DECISION_CONVERSION_MISSED = 4,
  DECISION_DROP_GOAL_MISSED = 5,
  DECISION_PENALTY_GOAL_MISSED = 6,
  DECISION_BALL_IN_TOUCH = 7,
  DECISION_BALL_DEAD = 8,
  DECISION_TOUCHED_DOWN_IN_GOAL = 9,
  DECISION_KICK_OFF_GROUNDED_IN_GOAL = 10,
  DECISION_MARK = 11,
  DECISION_FORWARD_PASS = 12,
  DECISION_KNOCK_ON = 13,
  DECISION_PENALTY_OFFENCE = 14,
  DECISION_PENALTY_OFFENCE_15M = 15,
  DECISION_TIME_WASTING = 17,
  DECISION_DROP_OUT_FAULT = 19,
  DECISION_KICK_OFF_FAULT = 20,
  DECISION_SCRUM_RESET = 23,
  DECISION_SCRUM_OFFENCE = 24,
  DECISION_UNPLAYABLE = 25,
  DECISION_KICK_OFF = 26,
  DECISION_HALF_TIME = 27,
  DECISION_FULL_TIME = 28,
  DECISION_NONE = 29,
};

// The decision text that calls advantage, and the info string that ends it.
constexpr int32_t ADVANTAGE_DECISION_TEXT = 16;
constexpr int32_t ADVANTAGE_OVER_INFO = 59;
constexpr float CAPTION_SECONDS = 3.0f;

struct DECISION_RECORD {
  // Live record: a decision waits for the switch. Saved record: advantage is being played.
  uint8_t pending = 0;
  PLAYER* offender = nullptr;
  PLAYER* other = nullptr;
  // The awarded team index; -1 none.
  int32_t team = -1;
  VECTOR_3D mark;
  int32_t type = DECISION_NONE;
  MATCH_PHASE* next_phase = nullptr;
  float time = 0.0f;
  int32_t info_text = 0;
  int32_t decision_text = 0;
};

struct REFEREE_DECISION {
  DECISION_RECORD live;
  DECISION_RECORD saved;

  REFEREE_DECISION();

  void post(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase, const VECTOR_3D& mark,
            float time, int32_t info_text, int32_t decision_text);
  void post_without_mark(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase, float time,
                         int32_t info_text, int32_t decision_text);
  void post_score(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase, int32_t info_text,
                  int32_t decision_text);
  void post_for_team(int32_t type, TEAM* offending, TEAM* other, MATCH_PHASE* next_phase, const VECTOR_3D& mark,
                     float time, int32_t info_text, int32_t decision_text, int32_t name_team);
  // 27 half time (to phase 63) or 28 full time (to phase 65).
  void post_period_end(int32_t type);

  bool may_play_advantage(int32_t type);
  // True: enforce the saved infringement now.
  bool check_advantage(float time);
  void restore_saved();
  void announce();
  MATCH_PHASE* announce_advantage_over();
  void show_caption(PLAYER* player, int32_t info_text, int32_t decision_text);
  void show_team_caption(TEAM* team, int32_t name_team, int32_t info_text, int32_t decision_text);

  void clear();
  void clear_advantage();
  bool is_pending() const { return live.pending != 0; }
  bool is_advantage() const { return saved.pending != 0; }
};

// The referee's signal for the decision (the saved one while advantage runs) and at the start of
// an award or scrum phase. The kinds are those of the officials' signal actions; 0 none.
int32_t signal_kind_for_decision(int32_t type);
int32_t signal_kind_for_phase(int32_t phase_id);
void give_referee_signal(int32_t advantage);
void give_referee_phase_signal(int32_t phase_id);
