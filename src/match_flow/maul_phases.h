// The maul: a carrier held up in a tackle. Phase 46 is the struggle between him and his tackler,
// whose scores tell the tackle whether he stays up; a supporter bound onto him starts the maul
// proper, phase 47, pushed by the contest's model while the ball travels back through it to the
// contest lead.
#pragma once
#include <cstdint>

#include "match_flow/contest_state.h"
#include "match_model/contest_group.h"

struct PLAYER;
struct TEAM;

// What the maul phases and the maul actions share.
struct MAUL_STATE {
  // The ball is on its way from the holder to the receiver inside the maul.
  uint8_t ball_passing = 0;
  // The pass back to the contest lead is running.
  uint8_t pass_back_running = 0;
  // The lead has the ball: the maul is over.
  uint8_t maul_over = 0;
  // This tick the contest lead may take the ball.
  uint8_t pass_back_allowed = 0;
  TEAM* pass_back_team = nullptr;
  PLAYER* receiver = nullptr;
};

extern MAUL_STATE maul_state;
void reset_maul_state();

constexpr int32_t MAUL_HISTORY_LENGTH = 10;

// The maul from a tackle and the maul start (or lineout maul), six places each, x along the
// team's direction of play (behind is negative).
extern const VECTOR_3D MAUL_SHAPE[MAUL_PLACES];
extern const VECTOR_3D MAUL_START_SHAPE[MAUL_PLACES];

struct MAUL_FORMING_PHASE : CONTEST_FORMING_PHASE {
  PLAYER* carrier = nullptr;
  PLAYER* tackler = nullptr;
  // Countdown to the meter's next sample.
  float meter_clock = 0.0f;
  // By team index: the last ten scores, normalised, times 5, and where the next goes.
  float history[2][MAUL_HISTORY_LENGTH] = {};
  int32_t history_index[2] = {};
  float score[2] = {};
  // By team index: what the team's man in the struggle adds to its score each step.
  float gain[2] = {};
  float start_time = 0.0f;
  uint8_t end_request = 0;
  uint8_t may_maul = 0;
  // 0 undecided, 1 the carrier's team leads, 2 the tackler's.
  int32_t state = 0;

  using CONTEST_FORMING_PHASE::CONTEST_FORMING_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
  // The tackle names the pair it holds.
  void set_pair(PLAYER* held, PLAYER* holding);
  // The struggle's state; once it is decided the forming maul is to end.
  int32_t request_end();

 private:
  // The carrier is bound at the front of his pack and the next binder sent: the maul starts.
  void start_maul();
  bool may_start_maul() const;
  void draw_meter() const;
};

struct MAUL_CONTEST_PHASE : CONTEST_PHASE {
  // The ball holder seen last; the deadline word holds when he last changed.
  PLAYER* holder = nullptr;

  explicit MAUL_CONTEST_PHASE(int32_t phase_id);
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
  bool may_join(const TEAM& team) override;
  bool is_decided() override { return false; }

 private:
  // The point behind the pack the contest team's lead makes for.
  VECTOR_3D lead_point(const PLAYER& lead) const;
};

extern MAUL_FORMING_PHASE maul_forming_phase;
extern MAUL_CONTEST_PHASE maul_contest_phase;

// The struggle after t seconds, by the carrier's and the tackler's scores: undecided while the
// scores stay close early on, then the carrier's team on ties.
int32_t maul_struggle_state(float t, float carrier_score, float tackler_score);
// No maul within 15 m of a try line in line with a post.
bool maul_may_form_at(const VECTOR_3D& mark);
