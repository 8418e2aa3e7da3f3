/*
 * Makes a player ground the ball or dive on a loose one, and lets the ball go when that clip ends.
 * update picks the clip from the ball's zone, whether it is carried, his speed and the nearest
 * opponent; it sets ACTION_STARTED only when it starts a clip. anim_ended releases the ball at the
 * end of that clip, plays the clip numbered one higher and marks the action done when the second
 * one ends. Both work on the global ball, whose holder may have changed between the choice and the
 * release.
 */
#include "actions/touchdown_action.h"

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t IN_FIELD_GROUNDING = 303;
constexpr int32_t CHASED_GROUNDING = 305;
constexpr int32_t JOGGING_GROUNDING = 307;
constexpr int32_t WALKING_GROUNDING = 309;
constexpr int32_t FULL_DIVE = 311;
constexpr int32_t LOOSE_BALL_DIVE = 313;
constexpr int32_t LOOSE_BALL_DIVE_PREDICTOR = 6;
constexpr int32_t GROUNDING_LAUNCH = 15;
constexpr int32_t GROUNDING_VALUE = 100;
constexpr int32_t RUN_CYCLE = 6;
constexpr int32_t WALK_CYCLE = 2;
constexpr float CHASER_DISTANCE_SQ = 2.0f;
constexpr float DIVE_REACH = 2.0f;
constexpr float TRY_LINE_X = 50.0f;
constexpr int32_t MUDDY = 1;
constexpr int32_t IN_FIELD_MUD_REGIONS[] = {0, 1, 2, 3, 5, 7};

// The touchdown ball ends kept for 303, 305, 307 and 311.
int32_t ball_end_index(int32_t clip) {
  switch (clip) {
    case IN_FIELD_GROUNDING: return 0;
    case CHASED_GROUNDING: return 1;
    case JOGGING_GROUNDING: return 2;
    case FULL_DIVE: return 3;
    default: return -1;
  }
}

// Measured from the ball, not from the scorer, and left squared to match CHASER_DISTANCE_SQ. With
// no opponents it returns 1e30, which is far too large to count as a chaser.
float nearest_opponent_distance_sq(const PLAYER& scorer) {
  const VECTOR_3D& b = *ball.get_position();
  float best = 1e30f;
  for (const PLAYER& q : scorer.get_opponents().players) {
    const float dx = q.kinematics.position.x - b.x;
    const float dz = q.kinematics.position.z - b.z;
    const float d = dx * dx + dz * dz;
    if (d < best) best = d;
  }
  return best;
}

// The offset is taken by value, so scaling and turning it leaves the derived tables unchanged.
VECTOR_3D turned_offset(const PERSON& p, VECTOR_3D offset) {
  offset *= p.body_scale;
  offset.rotate_y(p.kinematics.heading);
  return offset;
}

// Released where he is, with his velocity and lift or at rest.
void ground_ball(const VECTOR_3D& velocity, float overshoot, PLAYER* launcher = nullptr) {
  ball.launch_with_velocity(velocity, overshoot, GROUNDING_LAUNCH, GROUNDING_VALUE, launcher);
}

VECTOR_3D lifted(const PERSON& p, float lift) {
  VECTOR_3D v;
  p.get_velocity(v);
  v.y += lift;
  return v;
}

void start(PERSON& p, int32_t clip) {
  stop_animated_move(p);
  p.set_animation(clip, 0.0f, 0, 1);
}

}  // namespace

// The chaser test comes first, so a carrier at full speed with an opponent close takes 305 rather
// than the full dive. With gait speeds of 3 and 7 and nobody near, a speed of 2 gives 309, 5 gives
// 307 and 7 gives 311.
int32_t choose_grounding_move(float speed, float second_gait_speed, float run_speed, float opponent_distance_sq) {
  if (opponent_distance_sq < CHASER_DISTANCE_SQ && speed >= second_gait_speed) return CHASED_GROUNDING;
  if (second_gait_speed <= speed && speed < run_speed) return JOGGING_GROUNDING;
  if (speed < second_gait_speed) return WALKING_GROUNDING;
  return FULL_DIVE;
}

void TOUCHDOWN_ACTION::update() {
  PLAYER* scorer = player->as_team_player();
  if (scorer == nullptr || (flags & ACTION_STARTED) != 0) return;
  PLAYER& p = *scorer;
  const VECTOR_3D& at = *ball.get_position();
  const int32_t zone = pitch_zone(at);
  // In the field of play speed and opponents play no part: 303 is used whether or not the ball is
  // carried.
  if (zone == ZONE_FIELD_OF_PLAY) {
    if (p.anim_state.get_anim() != IN_FIELD_GROUNDING) {
      start(p, IN_FIELD_GROUNDING);
      flags |= ACTION_STARTED;
    }
    return;
  }
  if (zone != ZONE_IN_GOAL) return;
  if (ball.has_carrier()) {
    const int32_t clip = choose_grounding_move(p.get_speed(), p.get_speed_class1(), p.get_run_speed(),
                                               nearest_opponent_distance_sq(p));
    const int32_t end = ball_end_index(clip);
    if (end >= 0) {
      dive_offset = turned_offset(p, derived_anim_tables.touchdown_ball_ends[end]);
      // The computer grounds only where the ball will be over the try line on its side.
      const float x = p.kinematics.position.x + dive_offset.x;
      // The sign of the ball's x picks the try line. A scorer at x = 49.2 with an offset of 1.1
      // gets 50.3 and is over; with 0.5 he gets 49.7, and a computer player gives up the action
      // while a human one goes on.
      const bool over = at.x > 0.0f ? x >= TRY_LINE_X : at.x < 0.0f ? x <= -TRY_LINE_X : false;
      if (!p.is_human_controlled() && !over) {
        set_done();
        return;
      }
    }
    if (p.anim_state.get_anim() != clip) {
      start(p, clip);
      flags |= ACTION_STARTED;
    }
    return;
  }
  if (p.anim_state.get_anim() == LOOSE_BALL_DIVE) return;
  dive_length = anim_get_end_time(LOOSE_BALL_DIVE);
  dive_offset = turned_offset(p, derived_anim_tables.chains[LOOSE_BALL_DIVE_PREDICTOR].end_offset);
  // Taking the dive's end offset from the ball gives the spot to dive from. With the ball at z =
  // 10 and an offset of 3 along z, he must be within DIVE_REACH of z = 7; farther away, the action
  // ends at once.
  if (p.is_within_of_point(at - dive_offset, DIVE_REACH)) {
    p.face_ball(dive_length);
    start(p, LOOSE_BALL_DIVE);
    flags |= ACTION_STARTED;
    return;
  }
  set_done();
}

void TOUCHDOWN_ACTION::anim_ended(float overshoot) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended < IN_FIELD_GROUNDING || ended > LOOSE_BALL_DIVE + 1) {
    continue_after_anim(p);
    return;
  }
  PLAYER* scorer = p.as_team_player();
  const PRESENTATION_SEAM& looks = presentation_seam();
  switch (ended) {
    case IN_FIELD_GROUNDING:
      if (scorer != nullptr) {
        for (int32_t region : IN_FIELD_MUD_REGIONS) looks.set_kit_region_state(scorer->appearance, region, MUDDY);
      }
      // The ball may have been lost while the clip ran, so it is launched only if somebody still
      // has it. This move keeps his velocity and adds 4 upwards; 305, 307 and 309 release it at
      // rest, and the full dive only lifts it by 1.
      if (ball.has_carrier()) ground_ball(lifted(p, 4.0f), overshoot);
      p.set_animation(ended + 1, 0.0f, 0, 1);
      return;
    case CHASED_GROUNDING:
    case JOGGING_GROUNDING:
    case WALKING_GROUNDING:
      if (ball.has_carrier()) ground_ball(ZERO_VECTOR, overshoot);
      p.set_animation(ended + 1, 0.0f, 0, 1);
      return;
    case FULL_DIVE:
      if (scorer != nullptr) looks.muddy_all_kit_regions(*scorer);
      if (ball.has_carrier()) ground_ball(VECTOR_3D(0.0f, 1.0f, 0.0f), overshoot);
      p.set_animation(ended + 1, 0.0f, 0, 1);
      return;
    case LOOSE_BALL_DIVE: {
      const ACTIONS_WORLD_SEAM& world = actions_world_seam();
      // The grounding counts only if the ball is still loose, within his reach, and the grounding
      // flag is still 0. In every case the follow-on clip plays.
      if (scorer != nullptr && !ball.has_carrier() && scorer->can_reach_ball_at(DIVE_REACH, 0.0f) &&
          world.grounding_flag() == 0) {
        ground_ball(lifted(p, 5.0f), overshoot, scorer);
        world.set_grounding(ball.previous_holder);
      }
      p.set_animation(ended + 1, 0.0f, 0, 1);
      return;
    }
    case CHASED_GROUNDING + 1:
      set_done();
      p.set_animation(RUN_CYCLE, 0.0f, 1, 1);
      return;
    case JOGGING_GROUNDING + 1:
      set_done();
      p.set_animation(WALK_CYCLE, 0.0f, 1, 1);
      return;
    // 304, 310, 312 and 314 end here in the stance, while 306 and 308 above go back into a moving
    // cycle.
    default:
      set_done();
      p.set_animation(STANCE_EMPTY_HANDED, 0.0f, 0, 1);
  }
}
