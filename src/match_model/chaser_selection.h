// A team's defence while the other side carries the ball in open play: two to four chasers sent at
// where the carrier will be, and the other free defenders placed behind the ball, in deep cover,
// on recovery runs and in a slanted line across the pitch through the carrier. It also keeps the
// team's tackler in contact, a stop after a tackle that ended out of play, and the short window
// after each reset in which one kind of tackle is held back.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;
struct TEAM;

constexpr int32_t CHASE_ROWS = 5;
constexpr int32_t LINE_RECORDS = 15;

struct CHASE_CANDIDATE {
  PLAYER* player = nullptr;
  // Seconds he needs to reach the carrier; 0 for one taken without a time, 10000 in an empty row.
  float time = 10000.0f;
};

// One defender of the defensive line, in the lateral order the line was last filled in.
struct LINE_RECORD {
  uint8_t send = 0;
  VECTOR_3D target;
  PLAYER* player = nullptr;
  float speed = 0.0f;
};

struct CHASER_SELECTION {
  TEAM* team = nullptr;
  int32_t wanted_chasers = 2;
  CHASE_CANDIDATE candidates[CHASE_ROWS];
  int32_t candidate_count = 0;
  // This team's player in tackle contact with the carrier; the tackle action sets and clears it.
  PLAYER* engaged_tackler = nullptr;
  // Half-clock time at which the window opened by the last reset is over.
  float window_end = 0.0f;
  // A tackle ended with the tackled player out of play; cleared with the referee's next decision.
  uint8_t tackle_out_of_play = 0;
  uint8_t ball_moving = 0;
  uint8_t line_refill = 0;
  uint8_t line_pending = 0;
  uint8_t line_loose = 0;
  uint8_t line_moving = 0;
  float line_x = 0.0f;
  float line_blend_time = 0.0f;
  // The line's depth behind its reference point near the own try line and elsewhere, and its
  // slants (metres back per metre across) outside and inside; the margin in front of the
  // reference point a defender may stand before he makes a recovery run (negated).
  float back_near = 0.0f;
  float back_far = 0.0f;
  float outer_slope = 0.0f;
  float inner_slope = 0.0f;
  float front_margin = 0.0f;
  LINE_RECORD line_records[LINE_RECORDS];
  // By player slot: still free for this tick's defensive orders.
  uint8_t eligible[15] = {};
  int32_t eligible_count = 0;

  void bind(TEAM* owner);
  // Open play starts afresh: no tackler, the window open for 1.5 s, no candidates, the line to be
  // filled again.
  void reset();
  void clear_candidates();
  // Chooses this tick's chasers against the carrier and sends each one at him.
  void select(PLAYER& carrier);
  // Ranked by time, a new time before equal ones; the last kept drops out of a full list.
  void insert_candidate(PLAYER* player, float time);
  void issue_chase_actions(PLAYER& carrier);
  // The first of the wanted chasers who could take an order from the computer.
  PLAYER* get_first_free_chaser() const;
  bool is_window_over() const;
  // The defensive orders of a tick round the reference player (the carrier, or the player last
  // involved while the ball is loose), or round the ball without one.
  void update(PLAYER* reference);
  void refresh_eligibility();
  void send_runners_behind_ball();
  void send_deep_cover(int32_t flag);
  void update_line_reference(PLAYER* reference, VECTOR_3D& point, float& sprint_flag);
  void send_recovery_runs(const VECTOR_3D& point);
  void place_defensive_line(const VECTOR_3D& point, float sprint_flag);
  void send_line_runs();

 private:
  bool holds(const PLAYER* p) const;
  void append_candidate(PLAYER* player);
  void set_ineligible(const PLAYER& p);
  bool is_eligible(const PLAYER& p) const;
};

