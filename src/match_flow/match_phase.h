// A match phase: one state of the match's state machine. The tick calls the current phase's
// update and late_update every tick and its next at the end of a tick without a pending decision;
// entering is the only signal a phase gets, so every enter sets up everything it needs.
#pragma once
#include <cstdint>

struct MATCH_PHASE {
  int32_t id;
  // On the match clock or the stopped-time clock, whichever set it.
  float deadline = 0.0f;

  explicit MATCH_PHASE(int32_t phase_id) : id(phase_id) {}
  MATCH_PHASE(const MATCH_PHASE&) = delete;
  MATCH_PHASE& operator=(const MATCH_PHASE&) = delete;
  virtual ~MATCH_PHASE() = default;

  virtual void enter() = 0;
  virtual void update() = 0;
  virtual void late_update() = 0;
  // The phase to continue with; itself to stay.
  virtual MATCH_PHASE* next() = 0;

  void set_deadline(float seconds);
  bool is_past_deadline() const;
  void set_stopped_deadline(float seconds);
  bool is_past_stopped_deadline() const;
  // Whether a set-piece or stoppage phase may hand over: a human's button, everybody settled
  // (when asked), or the deadline on whichever clock is in use.
  bool may_end(int32_t team_index, bool all_at_rest) const;
  const char* name() const;
};
