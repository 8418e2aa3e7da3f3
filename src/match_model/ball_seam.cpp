/*
 * Answers the ball questions of teams and players from the match ball, through a table of
 * functions that can be swapped.
 */
#include "match_model/ball_seam.h"

#include "match_model/ball.h"

namespace {

VECTOR_3D ball_position() { return ball.body.position; }
PLAYER* ball_holder() { return ball.get_holder(); }
int32_t ball_kicked() { return ball.has_state(BALL_KICKED) ? 1 : 0; }
int32_t ball_bounced() { return ball.has_state(BALL_BOUNCED) ? 1 : 0; }
int32_t ball_loose_at_rest() { return ball.is_loose_at_rest() ? 1 : 0; }
VECTOR_3D ball_position_at(float t) { return ball.position_at(t); }
VECTOR_3D ball_landing_point() { return ball.landing_point(); }

// Filled by position, so the order must follow BALL_SEAM.
const BALL_SEAM match_ball = {ball_position,      ball_holder,      ball_kicked,       ball_bounced,
                              ball_loose_at_rest, ball_position_at, ball_landing_point};
const BALL_SEAM* installed = &match_ball;

}  // namespace

// Keeps the pointer, not a copy: an installed table must outlive its use.
void install_ball_seam(const BALL_SEAM* seam) { installed = seam != nullptr ? seam : &match_ball; }

const BALL_SEAM& ball_seam() { return *installed; }
