/*
 * Turns positions, scores and player placement into the coarse classes that commentary can speak
 * about. Positions use x along the pitch from halfway and z across it, with try lines at 50 either
 * way. The functions keep no state of their own; they read the ball, the teams and the match as
 * they stand at the call, so two calls in different ticks may disagree.
 */
#include "audio/field_zones.h"

#include <cmath>
#include <cstdlib>

#include "match_model/match_seam.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr float PI_OVER_8 = 0.3926991f;
constexpr float THREE_PI_OVER_8 = 1.1780972f;

// Both ends are excluded, so a value exactly on a limit belongs to neither neighbouring band.
bool between(float v, float low, float high) { return low < v && v < high; }

// While nobody holds the ball, the last holder still stands for the play; the result is null when
// there is neither.
const PLAYER* holder_or_previous() { return ball.holder != nullptr ? ball.holder : ball.previous_holder; }

// An awarded team outside 0..1 has no side of its own: the first team's is taken.
int32_t awarded_side() {
  const int32_t team = match.decision.live.team;
  return team == 1 ? teams[1].side : teams[0].side;
}

int32_t side_of_play() {
  const PLAYER* holder = holder_or_previous();
  if (match.current_phase_id() == PHASE_OPEN_PLAY) {
    // Open play with nobody to read the side from takes the awarded team's, as the last rule does.
    return holder != nullptr ? holder->side : awarded_side();
  }
  // A pending decision is tested before the scrum, so the awarded team wins even when a scrum is
  // engaged and somebody holds the ball.
  if (match.decision.is_pending()) return awarded_side();
  if (match_seam().scrum_engaged() != 0 && holder != nullptr) return holder->side;
  return awarded_side();
}

}  // namespace

// The side matters only for the own-half test. The remaining flags come from the point's distances
// from halfway and from the middle, and from the signs of x and z for left and right of the posts.
uint32_t field_zone_flags(const PLAYER* player, float x, float z) {
  const int32_t side = player != nullptr ? player->side : side_of_play();
  const float m = std::fabs(x);
  const float h = std::fabs(z);
  const float ball_x = ball.body.position.x;
  // Side 0 attacks towards positive x, so its own half is negative x. A ball exactly on halfway
  // counts as the opponents' half for both sides.
  const bool own_half = side == 0 ? ball_x < 0.0f : ball_x > 0.0f;
  uint32_t flags = own_half ? FIELD_BALL_IN_OWN_HALF : FIELD_BALL_IN_OPPONENTS_HALF;
  if (h > 34.5f) flags |= FIELD_BEYOND_TOUCH;
  if (own_half) {
    if (between(m, 1.0f, 2.0f)) flags |= FIELD_OWN_HALF_NEAR_HALFWAY;
  } else {
    if (between(m, 1.0f, 2.0f)) flags |= FIELD_PAST_HALFWAY;
    else if (between(m, 8.0f, 9.0f)) flags |= FIELD_NEAR_10M_LINE;
    else if (between(m, 11.0f, 12.0f)) flags |= FIELD_PAST_10M_LINE;
    else if (between(m, 26.0f, 27.0f)) flags |= FIELD_NEAR_22M_LINE;
    else if (between(m, 29.0f, 30.0f)) flags |= FIELD_PAST_22M_LINE;
    // Distance bands from halfway, five metres wide apart from the last.
    if (between(m, 44.0f, 46.0f)) flags |= 0x2000;
    else if (between(m, 39.0f, 41.0f)) flags |= 0x4000;
    else if (between(m, 34.0f, 36.0f)) flags |= 0x8000;
    else if (between(m, 29.0f, 31.0f)) flags |= 0x10000;
    else if (between(m, 24.0f, 26.0f)) flags |= 0x20000;
    else if (between(m, 19.0f, 21.0f)) flags |= 0x40000;
    else if (between(m, 9.0f, 11.0f)) flags |= 0x80000;
    else if (between(m, 4.0f, 6.0f)) flags |= 0x100000;
    else if (m < 1.0f) flags |= 0x200000;
  }
  if (m < 0.5f) flags |= FIELD_ON_HALFWAY;
  if (between(m, 49.5f, 50.5f)) flags |= FIELD_ON_TRY_LINE;
  if (between(m, 9.5f, 10.5f)) flags |= FIELD_ON_10M_LINE;
  if (between(m, 27.5f, 28.5f)) flags |= FIELD_ON_22M_LINE;
  if (h > 29.5f) flags |= FIELD_NEAR_TOUCH;
  if (between(m, 35.0f, 50.0f)) {
    flags |= FIELD_35_TO_50;
    if (h < 10.0f) flags |= FIELD_IN_FRONT_OF_POSTS;
    // Reads the touch flags already collected in flags, so both must be set before this block.
    if ((flags & (FIELD_NEAR_TOUCH | FIELD_BEYOND_TOUCH)) != 0) flags |= FIELD_ON_OWN_TRY_LINE_SIDE;
  }
  if (m < 5.0f && h < 5.0f) flags |= FIELD_CENTRE;
  if (between(m, 28.0f, 50.0f)) flags |= FIELD_INSIDE_22;
  // Exactly 50 is in goal and outside the open 28 to 50 band above, so FIELD_IN_GOAL and
  // FIELD_INSIDE_22 are never set together.
  if (m >= 50.0f) flags |= FIELD_IN_GOAL;
  if (h < 2.8f) flags |= FIELD_BETWEEN_POSTS_LINES;
  if (between(m, 20.0f, 50.0f)) {
    const bool near_left = between(z, -7.8f, -2.8f);
    const bool near_right = between(z, 2.8f, 7.8f);
    // Left and right swap with the end of the pitch, whatever the player's side: (30, 5) and (-30,
    // -5) are both left of the posts.
    if ((x < 0.0f && near_left) || (x > 0.0f && near_right)) flags |= FIELD_LEFT_OF_POSTS;
    if ((x > 0.0f && near_left) || (x < 0.0f && near_right)) flags |= FIELD_RIGHT_OF_POSTS;
  }
  return flags;
}

int32_t direction_class_to_point(const PLAYER& player, float x, float z) {
  const VECTOR_3D& q = player.kinematics.position;
  // The angle is measured from the line across the pitch: 0 is straight across, a quarter turn is
  // straight up or down it. Absolute differences fold all directions into that range. From z = -20
  // to a point 2 further along x at z = -10 it is about 0.2, below PI_OVER_8, and since 10 is less
  // than 20 the class is 2.
  const float a = std::atan2(std::fabs(x - q.x), std::fabs(z - q.z));
  if (a < PI_OVER_8) return std::fabs(z) < std::fabs(q.z) ? 2 : -2;
  if (a <= THREE_PI_OVER_8) return 0;
  const bool ahead = player.side == 0 ? x > q.x : x < q.x;
  return ahead ? 1 : -1;
}

int32_t direction_class_to_player(const PLAYER& from, const PLAYER& to) {
  return direction_class_to_point(from, to.kinematics.position.x, to.kinematics.position.z);
}

int32_t score_margin_class_of(int32_t difference) {
  // The sign is dropped, so a lead and a deficit of 10 both give class 8.
  const int32_t d = std::abs(difference);
  if (d <= 7) return d;
  if (d <= 12) return 8;
  if (d <= 19) return 9;
  if (d <= 30) return 10;
  return 11;
}

int32_t score_margin_class() { return score_margin_class_of(match.get_score(0) - match.get_score(1)); }

bool has_overlap() {
  const PLAYER* holder = ball.holder;
  if (holder == nullptr) return false;
  const float ball_z = ball.body.position.z;
  int32_t wide[2] = {};
  int32_t narrow[2] = {};
  for (int32_t t = 0; t < 2; ++t) {
    for (const PLAYER& p : teams[t].players) {
      // The holder is left out of his own team's count: three team-mates against three opponents
      // on one side of him is no overlap, four against three is.
      if (&p == holder || p.is_in_contest()) continue;
      // Indexed 0 for the holder's team, 1 for the opponents.
      const int32_t k = p.team_index == holder->team_index ? 0 : 1;
      if (p.kinematics.position.z > ball_z) ++wide[k];
      else ++narrow[k];
    }
  }
  // One side of the ball is enough, so being outnumbered on the other does not matter. A player
  // exactly level with the ball was counted as narrow.
  return wide[0] > wide[1] || narrow[0] > narrow[1];
}
