// The ruck: a tackled carrier on the ground. In phase 44 both contest leads race to the ball and
// the first two binds form the ruck; phase 45 runs the push contest until a lead plays the ball
// away or the referee calls it unplayable.
#pragma once
#include <cstdint>

#include "match_flow/contest_state.h"
#include "match_model/contest_group.h"

struct TEAM;

// The ruck's seven binding places, x along the team's direction of play (behind is negative).
extern const VECTOR_3D RUCK_SHAPE[RUCK_PLACES];

struct RUCK_FORMING_PHASE : CONTEST_FORMING_PHASE {
  // By team index: the lead has reached his stance at his lead point.
  uint8_t arrived[2] = {};
  uint8_t may_form = 0;

  using CONTEST_FORMING_PHASE::CONTEST_FORMING_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;

 private:
  // Both leads are at the ball: each binds first for his team and the push body starts.
  void form();
  // Team i's lead goes to his point, to the ball or for it, or plays it.
  void race_to_ball(int32_t i);
};

struct RUCK_CONTEST_PHASE : CONTEST_PHASE {
  // By team index: the ranks of 3 and of 6 are waiting for their lead.
  uint8_t rank_flag[2][2] = {};
  // The push body moves faster than 0.3 m/s along x.
  uint8_t moving = 0;
  // The push body's x on the last tick: a body held 1 m past the ball by its own drift limit
  // keeps a drive's velocity while it stands still, so movement is measured by where it went.
  float last_body_x = 0.0f;
  // The ball is with the team that did not form the ruck.
  uint8_t turnover = 0;
  // Both packs have seven bound.
  uint8_t full = 0;
  // The last answer of is_decided.
  uint8_t decided = 0;

  using CONTEST_PHASE::CONTEST_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
  bool may_join(const TEAM& team) override;
  bool is_decided() override;
};

extern RUCK_FORMING_PHASE ruck_forming_phase;
extern RUCK_CONTEST_PHASE ruck_contest_phase;

// Whether a ruck may form at the mark: not within 0.75 m of touch, nor where the whole ruck would
// reach within 1 m of the try line in line with a post.
bool ruck_may_form_at(const VECTOR_3D& mark);
// The contest team while the ruck forms, else the ruck's winner; none.
TEAM* get_ruck_team();
// The winner while the ruck contest runs, else none.
TEAM* get_ruck_contest_team();
// The forming ruck counts a completed bind: the first sets one_bound, the next forms it.
void note_ruck_binder();
