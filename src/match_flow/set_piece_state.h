// The set-piece records the match resets: the lineout sides and the scrum. The scrum's record is
// written by the scrum phases and read by the laws monitor, the contest groups, the scrum actions
// and cameras and the commentary. Also what the commentary reads of kicks and contests that nothing
// answers yet, with today's answer.
#pragma once
#include <cstdint>

#include "match_model/contest_group.h"
#include "match_model/vector_maths.h"

struct TEAM;

void reset_lineouts();

struct SCRUM_STATE {
  // A scrum is on: also what lets sideways drive turn the push body, and what the contest group
  // and the scrum actions read.
  uint8_t engaged = 0;
  // engaged as the set-up began: the scrum is being reset.
  uint8_t was_engaged = 0;
  uint8_t play_chosen_put_in = 0;
  uint8_t play_chosen_other = 0;
  // The scrum camera's opening shot is over; the put-in waits for it.
  uint8_t camera_ready = 0;
  // By team index: a person's team holds its push control this tick.
  uint8_t push_pressed[2] = {};
  // By team index: the team's hooker has struck.
  uint8_t struck[2] = {};
  uint8_t won = 0;
  uint8_t against_head = 0;
  uint8_t half_done = 0;
  uint8_t no8_done = 0;
  uint8_t other_half_done = 0;
  // By team index: the team turned the scrum past a quarter turn.
  uint8_t turned[2] = {};
  // The side of the scrum the winner's scrum-half takes the ball on.
  int32_t feed_sign = 1;
  VECTOR_3D back_row_start;
  float back_row_time = 0.0f;
  int32_t scrums_awarded[2] = {};
  int32_t scrums_won[2] = {};
  // Net metres the scrums moved in each team's direction of play.
  float metres_gained[2] = {};
};
extern SCRUM_STATE scrum_state;

// The eight forwards' binding clips in the scrum, by forward slot.
extern const CONTEST_SLOT_RECORD SCRUM_PACK_SLOT_RECORDS[8];

// Clears the statistics and engaged at match start.
void reset_scrum_stats();
// A team's scrums so far: the metres they moved toward its opponents' line, its put-ins and its wins.
void get_scrum_stats(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won);
// The referee stops an engaged scrum: the push ends, both packs let go and stand; nothing when
// none is engaged.
void abandon_scrum();
// Every player of the team stops moving; his action and clip go on.
void reset_team_player_motion(TEAM& team);
// The team's eight forwards take their bind stances again.
void reset_scrum_binds(TEAM& team);
// Where the put-in team's scrum-half takes the ball at the back, as the push body's position less
// that point.
void get_scrum_feed_position(VECTOR_3D& out);

// A drop kick is on its way at the posts (set by the drop kick, cleared in open play or by the score).
bool drop_goal_in_flight();
// A team's summed strength in the running contest.
int32_t contest_strength_sum(int32_t team_index);
