// The ruck, maul or scrum under way: one record for the whole process, written by the contest
// phases and read by the binding actions, the cameras and the commentary. Both packs push one rigid
// body that moves and turns on the pitch; every bound player is placed round it each tick. The two
// abstract phase bases that the ruck and maul phases derive from are here too.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"
#include "match_model/motion_records.h"
#include "match_model/vector_maths.h"

struct PLAYER;
struct TEAM;

constexpr int32_t CONTEST_TIMER_COUNT = 13;
// Timers 5 and 6: the join timers of team 0 and team 1.
constexpr int32_t CONTEST_JOIN_TIMER = 5;
// No controller drives the team in the contest.
constexpr int32_t NO_CONTEST_CONTROLLER = 16;

struct CONTEST_STATE {
  // The team in possession (a ruck can hand it over) and its opponent, swapped together.
  TEAM* team = nullptr;
  TEAM* opponent = nullptr;
  // The team that formed the contest (its group faces the push heading) and the other one.
  TEAM* forming_team = nullptr;
  TEAM* other_team = nullptr;
  // By team index: the contest lead waits in his stance at the back of the contest.
  uint8_t lead_ready[2] = {};
  // By team index: the lead has been given the action that takes the ball away.
  uint8_t ball_played[2] = {};
  // By team index: seconds between two more binding places for a computer team.
  float join_interval[2] = {};
  // By side, not by team index: the drive bonus of the side-0 team and of the side-1 team.
  float push_bonus[2] = {};
  // +1 when the push body started on a heading above 0, else -1.
  int32_t push_sign = 1;
  // The teams last seen driving the body sideways one way and the other.
  TEAM* wheel_team_pos = nullptr;
  TEAM* wheel_team_neg = nullptr;
  // Deadlines in match time.
  float timers[CONTEST_TIMER_COUNT] = {};
  float start_heading = 0.0f;
  float start_time = 0.0f;
  uint8_t active = 0;
  // Where the contest started, on the ground.
  VECTOR_3D mark;
  KINEMATIC_STATE push_body;
  // By team index: the controller slot that drives the team here (16 none).
  int32_t controller[2] = {NO_CONTEST_CONTROLLER, NO_CONTEST_CONTROLLER};
};

extern CONTEST_STATE contest_state;

// The ruck's own record beside the contest's.
struct RUCK_STATE {
  // The first completed bind sets one_bound; the next clears it and sets formed.
  uint8_t one_bound = 0;
  uint8_t formed = 0;
  // The team whose key player stands over the ball this tick.
  TEAM* winner = nullptr;
  // The team the ruck is to be called unplayable against.
  TEAM* unplayable_team = nullptr;
};

extern RUCK_STATE ruck_state;

// The rectangle both packs stand in.
struct CONTEST_BOX {
  float min_x = 0.0f;
  float min_z = 0.0f;
  float max_x = 0.0f;
  float max_z = 0.0f;
};

// At match start, from each team's strength s: 1 / ((1 - s) 7 + 3) s.
void set_contest_join_intervals();
// The push body starts at the point (on the ground) with the heading; the contest is active.
void start_contest_push(const VECTOR_3D& point, float heading);
// A player joining a contest that already has members moves the push body by his share of both
// packs' mass; nothing with no mass bound.
void update_push_position(const PLAYER& player);
// One tick of the push model: both packs' drive, the stops, the body's step and the placing.
void step_contest_push();
CONTEST_BOX get_contest_pack_extents();
// A box beyond 0.35 m short of a try line that meets a post's line across the pitch.
bool is_blocked_by_post(const CONTEST_BOX& box);
// In the ruck contest a team's positive drive bonus grows with its binders past the first three.
float ruck_drive_bonus(float bonus, int32_t bound);
void set_contest_timer(int32_t index, float seconds);
bool contest_timer_expired(int32_t index);
// The ball's position while a maul forms, else the push body's.
VECTOR_3D get_contest_mark();
// The push body's speed along x in the contest team's direction of play.
bool is_contest_moving_forward();
bool is_contest_balanced();
bool is_contest_moving_backward();
// The team playing toward +x, and its opponent.
TEAM& side0_team();
TEAM& side1_team();
// Row r of the contest leads' binding offsets (the bind clips' root travel), scaled to the player
// and turned toward his direction of play.
VECTOR_3D contest_lead_offset(const PLAYER& player, int32_t row);

// A ruck or maul that is forming.
struct CONTEST_FORMING_PHASE : MATCH_PHASE {
  VECTOR_3D mark;
  // By team index: where the contest lead should stand.
  VECTOR_3D lead_point[2];

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override {}
};

// The ruck or maul contest itself.
struct CONTEST_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  // May the team take another binder now.
  virtual bool may_join(const TEAM& team) = 0;
  // Is the ball ready to be played from the contest.
  virtual bool is_decided() = 0;

 protected:
  // The commit and send steps for one team.
  void commit_and_send(TEAM& team);
};
