// The restart kicks: the kick-off that starts a half (1-5), the kick-off after a score (6-10) and
// the 22-metre drop-out (57-61). Each family walks the same road: a set-up that picks the kicker
// and sends both teams to their restart formations, a kick phase in which the kicker lines up and a
// person aims, a flight phase that strikes the ball, a receipt phase in which both teams chase it
// until the laws let play go on, and an option phase, reached only through a decision on a faulty
// restart, in which the other team chooses a retake, a scrum or a line-out. Everything a later
// phase of a family needs lives in the kick state; the phases keep only their deadlines.
//
// The operations the set pieces share (the hurry of a team, the kicker's choice, the run-up wait,
// the kicker's and the teams' placing, the aim by a person) are free functions, so that the
// penalty and free-kick phases take their kicks the same way.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"
#include "match_model/vector_maths.h"

struct PLAYER;
struct TEAM;

// What sets one family apart from the others.
struct RESTART_FAMILY {
  int32_t setup_id;
  int32_t kick_id;
  int32_t flight_id;
  int32_t receipt_id;
  int32_t option_id;
  // The kicking and the receiving team's formations.
  int32_t kicking_formation;
  int32_t receiving_formation;
  // The kick action's kind (the kick-off's or the drop kick's) and its meter's power factor.
  int32_t kick_kind;
  float power;
  // A person's fixed elevation, radians.
  float human_launch_angle;
  // Seconds of kick clip left when the chasers set off.
  float chase_time_left;
  // The retake's option code.
  int32_t retake_option;
};

extern const RESTART_FAMILY KICK_OFF_FAMILY;
extern const RESTART_FAMILY RESTART_FAMILY_AFTER_SCORE;
extern const RESTART_FAMILY DROP_OUT_FAMILY;

struct RESTART_SETUP_PHASE : MATCH_PHASE {
  const RESTART_FAMILY& family;
  RESTART_SETUP_PHASE(int32_t phase_id, const RESTART_FAMILY& f) : MATCH_PHASE(phase_id), family(f) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct RESTART_KICK_PHASE : MATCH_PHASE {
  const RESTART_FAMILY& family;
  RESTART_KICK_PHASE(int32_t phase_id, const RESTART_FAMILY& f) : MATCH_PHASE(phase_id), family(f) {}
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct RESTART_FLIGHT_PHASE : MATCH_PHASE {
  const RESTART_FAMILY& family;
  RESTART_FLIGHT_PHASE(int32_t phase_id, const RESTART_FAMILY& f) : MATCH_PHASE(phase_id), family(f) {}
  void enter() override {}
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct RESTART_RECEIPT_PHASE : MATCH_PHASE {
  const RESTART_FAMILY& family;
  RESTART_RECEIPT_PHASE(int32_t phase_id, const RESTART_FAMILY& f) : MATCH_PHASE(phase_id), family(f) {}
  void enter() override {}
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct RESTART_OPTION_PHASE : MATCH_PHASE {
  const RESTART_FAMILY& family;
  RESTART_OPTION_PHASE(int32_t phase_id, const RESTART_FAMILY& f) : MATCH_PHASE(phase_id), family(f) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern RESTART_SETUP_PHASE kick_off_setup_phase;
extern RESTART_KICK_PHASE kick_off_kick_phase;
extern RESTART_FLIGHT_PHASE kick_off_flight_phase;
extern RESTART_RECEIPT_PHASE kick_off_receipt_phase;
extern RESTART_OPTION_PHASE kick_off_option_phase;
extern RESTART_SETUP_PHASE restart_setup_phase;
extern RESTART_KICK_PHASE restart_kick_phase;
extern RESTART_FLIGHT_PHASE restart_flight_phase;
extern RESTART_RECEIPT_PHASE restart_receipt_phase;
extern RESTART_OPTION_PHASE restart_option_phase;
extern RESTART_SETUP_PHASE drop_out_setup_phase;
extern RESTART_KICK_PHASE drop_out_kick_phase;
extern RESTART_FLIGHT_PHASE drop_out_flight_phase;
extern RESTART_RECEIPT_PHASE drop_out_receipt_phase;
extern RESTART_OPTION_PHASE drop_out_option_phase;

// The restart option codes: the menu's entries and the computer's choices.
enum RESTART_OPTION : int32_t {
  OPTION_NONE = 0,
  OPTION_RETAKE_KICK_OFF = 1,
  OPTION_RETAKE_DROP_OUT = 2,
  OPTION_LINEOUT = 3,
  OPTION_SCRUM = 4,
  OPTION_KICK_AT_GOAL = 5,
  OPTION_KICK_TO_TOUCH = 6,
  OPTION_TAP = 7,
};

// Game action 16, the kick.
constexpr int32_t KICK_GAME_ACTION = 16;

// Shared set-piece operations.
// 0-3: how much a team's mood shortens the computer's waits (bit 4 twice, bit 6 once).
int32_t team_hurry(const TEAM& team);
// A team with at least one controller.
bool is_team_human(const TEAM& team);
// The kicking team's kicker from its kicker slot, his footedness and the spot.
void choose_set_piece_kicker(int32_t team_index, const VECTOR_3D& spot);
// The kick faces the other way for a kicker on side 0 kicking with the footedness byte 0 and for
// one on side 1 with it set.
bool is_kicker_mirrored();
// Both teams' formations about the base point, kicking team first, without the touchline squeeze.
void set_set_piece_formations(int32_t kicking_formation, int32_t receiving_formation, const VECTOR_3D& base,
                              uint8_t mirror);
// Each tick of a set-up: both teams run to their places, kicking team first, and the officials.
void send_teams_to_set_piece_formations();
// The kicker's kick profile of the kind into the kick state.
void read_kicker_profile(int32_t kick_kind);
// The kicker stops where he is.
void stop_kicker();
// Both teams at their places at once, the officials at theirs for the kicker's side, then the
// kicker beside the ball facing the aim.
void place_teams_and_kicker();
// The spot at the kicker's contact point, turned with the aim's heading.
void set_spot_by_kick_heading();
// Each tick of a kick phase: the kicker runs up while his team stands, the other team waits
// unless he is already kicking with the kind, the officials watch the kick, the aim guide and the
// controllers of both teams.
void run_kick_run_up(int32_t kick_kind);
// The aim guide with the stop and in-flight flags and both teams' controllers moved on, keeping
// the kicker's.
void draw_kick_aim_and_refresh_controls(bool stop, bool in_flight);
// The run-up is still stepping round the ball (codes 1-4): a kick must wait.
bool is_run_up_stepping();
// A person kicking: the kick game action holds for his controller and no opening shot plays.
bool is_kick_pressed();
// A person's aim: on a change the flight and the meter follow (the spot too when asked); true
// when the aim changed.
bool aim_kick_by_controls(float power, bool store_power, bool turn_spot);
// The meter's value kept and the aim saved as the kick is struck.
void commit_kick();
