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

// A scrum taken instead of the penalty stands within the scrum's reach of the touchlines.
VECTOR_3D penalty_scrum_mark(const VECTOR_3D& mark);

// The option codes' captions and their phases; 0 for a code the menu does not offer.
int32_t penalty_option_caption(int32_t code);
int32_t penalty_option_phase(int32_t code);
