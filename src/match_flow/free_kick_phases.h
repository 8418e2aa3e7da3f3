// The free kick: as the penalty without the kick at goal. The award (the catcher of a mark takes
// his own), the option (kick to touch, tap or scrum), the tap and the kick to touch, whose kicker
// the defenders may charge.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// The computer's free-kick option by the kicking team's moods and the distance to the opponents'
// goal line: 6 kick to touch, 7 tap, 4 scrum.
int32_t computer_free_kick_option(uint32_t mood, float line_distance, bool prefers_scrum, bool in_goal);

// A scrum instead of the free kick: on the ground, within the scrum's reach of the touchlines and
// clear of the goal lines.
VECTOR_3D free_kick_scrum_mark(const VECTOR_3D& mark);

// The option codes' captions and their phases; 0 for a code the menu does not offer.
int32_t free_kick_option_caption(int32_t code);
int32_t free_kick_option_road(int32_t code);
