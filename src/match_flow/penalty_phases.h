// The penalty: the award with the referee's signal, the option the kicking team takes (a kick at
// goal, a kick to touch, a tap or a scrum; a person picks from the menu, the computer by its
// rules), the tap and the kick to touch. The kick at goal goes on in the goal-kick phases.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// What the computer reads of a penalty mark: the distance to the middle of the goal line attacked,
// to the opponents' goal line, and the kicker's kicking rating over the first.
struct PENALTY_READING {
  float posts_distance = 0.0f;
  float line_distance = 0.0f;
  float rating_ratio = 0.0f;
};

// Metres from the mark to the middle of the goal line a team on the side attacks.
float distance_to_posts(const VECTOR_3D& mark, int32_t side);
// From the mark, the attacking side, the distance to the opponents' line and the kicking rating.
PENALTY_READING read_penalty_mark(const VECTOR_3D& mark, int32_t side, float line_distance, int32_t kicking_rating);

// The computer's penalty option by the kicking team's moods: 5 kick at goal, 6 kick to touch,
// 7 tap, 4 scrum.
int32_t computer_penalty_option(uint32_t mood, const PENALTY_READING& reading, bool prefers_scrum, bool in_goal);

struct TEAM;
// The reading for a team's designated kicker at the decision's mark.
PENALTY_READING read_award_mark(const TEAM& team, const VECTOR_3D& mark);

// A scrum taken instead of the penalty stands within the scrum's reach of the touchlines.
VECTOR_3D penalty_scrum_mark(const VECTOR_3D& mark);

// The option codes' captions and their phases; 0 for a code the menu does not offer.
int32_t penalty_option_caption(int32_t code);
int32_t penalty_option_road(int32_t code);

#include "match_flow/match_phase.h"

// The award, penalty or free kick: the kicker chosen (a mark's catcher takes his own free kick),
// the referee's signal, a short wait with the camera on the mark.
struct AWARD_PHASE : MATCH_PHASE {
  bool free_kick;
  AWARD_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// The option: a person's team answers the menu, the computer's chooses once its wait is over.
struct AWARD_OPTION_PHASE : MATCH_PHASE {
  bool free_kick;
  AWARD_OPTION_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

extern AWARD_PHASE penalty_award_phase;
extern AWARD_OPTION_PHASE penalty_option_phase;
extern AWARD_PHASE free_kick_award_phase;
extern AWARD_OPTION_PHASE free_kick_option_phase;

// The tap's set-up: the ball put down where the tap is taken, both teams and the officials sent to
// their places.
struct TAP_SETUP_PHASE : MATCH_PHASE {
  bool free_kick;
  TAP_SETUP_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// The tap: the taker behind the ball plays the tap kind chosen (0 not yet; the computer's is 1).
struct TAP_PHASE : MATCH_PHASE {
  bool free_kick;
  int32_t tap_kind = 0;
  TAP_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

// The kick to touch in four phases: set-up, run-up and aim, the strike, and the chase until the
// laws judge where it went.
struct TOUCH_SETUP_PHASE : MATCH_PHASE {
  bool free_kick;
  TOUCH_SETUP_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

struct TOUCH_KICK_PHASE : MATCH_PHASE {
  bool free_kick;
  TOUCH_KICK_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct TOUCH_FLIGHT_PHASE : MATCH_PHASE {
  bool free_kick;
  TOUCH_FLIGHT_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override {}
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

struct TOUCH_RESULT_PHASE : MATCH_PHASE {
  bool free_kick;
  TOUCH_RESULT_PHASE(int32_t phase_id, bool is_free_kick) : MATCH_PHASE(phase_id), free_kick(is_free_kick) {}
  void enter() override {}
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

extern TAP_SETUP_PHASE penalty_tap_setup_phase;
extern TAP_PHASE penalty_tap_phase;
extern TOUCH_SETUP_PHASE penalty_touch_setup_phase;
extern TOUCH_KICK_PHASE penalty_touch_kick_phase;
extern TOUCH_FLIGHT_PHASE penalty_touch_flight_phase;
extern TOUCH_RESULT_PHASE penalty_touch_result_phase;
extern TAP_SETUP_PHASE free_kick_tap_setup_phase;
extern TAP_PHASE free_kick_tap_phase;
extern TOUCH_SETUP_PHASE free_kick_touch_setup_phase;
extern TOUCH_KICK_PHASE free_kick_touch_kick_phase;
extern TOUCH_FLIGHT_PHASE free_kick_touch_flight_phase;
extern TOUCH_RESULT_PHASE free_kick_touch_result_phase;

// The tap's taker: the nearest player of the kicking team standing behind the ball (in his
// direction of play) farther from it than his tap's contact point; without one, the last walked.
// The kick state takes him, his footedness and his tap's contact point and time.
void choose_tap_taker(const VECTOR_3D& spot);
// Where the taker stands: the spot less his contact point turned to his direction of play.
VECTOR_3D tap_taker_place(const VECTOR_3D& spot, const VECTOR_3D& contact_offset, int32_t side);
// The taker's clip shows the tap played; a free kick's taps of kinds 2 and 3 end later, once the
// ball has left his hands again.
bool is_tap_played(int32_t clip, bool free_kick);
// The mark call a person's receiving side gets under a kick to touch reads the kicker's
// controller; a computer's kicker has none, and then nothing is read.
bool kicker_controller_leaves_mark_call(int32_t kicker_controller);
