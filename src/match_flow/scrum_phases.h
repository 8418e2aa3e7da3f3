// The scrum: set-up (37) while both teams choose a play, the bind (38) and the engage (39) with the
// scrum camera's shot and the put-in, then the feed (40) where the hookers strike, the hook (41)
// bringing the ball back, the back row (42) pushing and wheeling until the ball is played, and the
// release (43) back into open play. The packs are the two teams' contest groups round the contest's
// push body; the record they share is SCRUM_STATE.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct TEAM;

// Every scrum phase; the feed, hook and back-row phases step the push and judge the wheel.
struct SCRUM_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  ~SCRUM_PHASE() override = default;
  virtual void check_scrum_wheel();
};

struct SCRUM_SETUP_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct SCRUM_BIND_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct SCRUM_ENGAGE_PHASE : SCRUM_PHASE {
  float engage_delay = 0.0f;
  float hooker_gap = 0.0f;

  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct SCRUM_FEED_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct SCRUM_HOOK_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct SCRUM_BACK_ROW_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct SCRUM_RELEASE_PHASE : SCRUM_PHASE {
  using SCRUM_PHASE::SCRUM_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern SCRUM_SETUP_PHASE scrum_setup_phase;
extern SCRUM_BIND_PHASE scrum_bind_phase;
extern SCRUM_ENGAGE_PHASE scrum_engage_phase;
extern SCRUM_FEED_PHASE scrum_feed_phase;
extern SCRUM_HOOK_PHASE scrum_hook_phase;
extern SCRUM_BACK_ROW_PHASE scrum_back_row_phase;
extern SCRUM_RELEASE_PHASE scrum_release_phase;

// The heading a computer winner wheels the scrum toward, by its side, whether it won against the
// head and whether the push body stands at z > 0; and the other team's.
float scrum_winner_wheel_target(int32_t side, bool against_head, bool positive_z);
float scrum_other_wheel_target(int32_t side, bool against_head);
void set_scrum_wheel_target(TEAM& winner);
// The hookers' strike: which team index wins (-1 none) from the difference of their distances to
// the ball (team 0's less team 1's), whether each struck, and whether the ball has passed each.
int32_t scrum_feed_winner(float diff, const uint8_t struck[2], const bool ball_past[2]);
// The side the winner's scrum-half takes the ball on: +1 or -1.
int32_t scrum_feed_sign(bool against_head, int32_t opponent_side);
// The computer winner plays the ball from the back row: the push's speed v along x in metres a
// second, d the ball's distance to the opponents' try line.
bool scrum_back_row_plays(float v, float d);
// The back row's push speed: no time since the phase began is no speed.
float scrum_back_row_speed(float moved_x, float elapsed);
// Whether the scrum has turned toward the other team (side 0 near heading 0, side 1 near pi).
bool scrum_turned_toward(int32_t side, float heading);
