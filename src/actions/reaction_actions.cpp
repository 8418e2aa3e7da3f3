/*
 * Plays a one-off reaction clip and then returns the player to a walk or a stance. The celebration
 * and the disappointment draw a random clip each tick until one ends inside the playing area;
 * until then the player runs toward the centre and ACTION_STARTED stays clear, so the next update
 * tries again. Once a clip starts, update does nothing more and anim_ended finishes the action.
 * seeking_room tells anim_ended whether a running clip or the reaction has ended.
 */
#include "actions/reaction_actions.h"

#include <cmath>

#include "actions/locomotion.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_seam.h"
#include "match_model/player_placement.h"

namespace {

constexpr float REACTION_BLEND = 0.1f;
constexpr int32_t WALK_CYCLE = 2;
constexpr int32_t BALL_PUT_DOWN = 96;

// Does nothing unless this very person holds the ball, so it can be called on each tick of the
// search for room.
void drop_held_ball(PERSON& p) {
  PLAYER* holder = ball_seam().holder();
  if (holder == nullptr || static_cast<PERSON*>(holder) != &p) return;
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, BALL_PUT_DOWN, 100, holder);
}

// Runs toward the centre spot at jog speed for room, facing the ball.
void seek_room(PERSON& p, int32_t arrival) { run_to_point(p, ZERO_VECTOR, p.speed_class[0], arrival, ball_seam().position()); }

// The turn is folded in before the velocity is built from the heading. Callers set the walk clip
// straight afterwards, under the blend requested here.
void walk_off(PERSON& p) {
  request_blend(p, REACTION_BLEND);
  p.fold_animation_turn();
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.speed_class[0]);
}

}  // namespace

// Samples the pose at the clip's end time without playing it. At heading 0, a person at (10, 0, 5)
// whose root ends at (0, 1, 2) gives (10, 0, 7), the height being dropped for the ground test.
VECTOR_3D clip_end_point(const PERSON& p, int32_t clip) {
  VECTOR_3D root;
  MATRIX_3x3 rotation;
  animation_seam().pose_bone_frame_at(p.pose, root, rotation, clip, 0, anim_get_end_time(clip), 1, 0.0f);
  root.rotate_y(p.kinematics.heading);
  VECTOR_3D end = p.kinematics.position + root;
  end.y = 0.0f;
  return end;
}

void CELEBRATION_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  PERSON& p = *player;
  drop_held_ball(p);
  int32_t clip = 315 + random_int() % 2;
  if (!(p.get_speed() < p.speed_class[0])) {
    static constexpr int32_t spread[4] = {2, 4, 7, 8};
    // The style sets how many clips from 317 on can be drawn: style 0 gives 317 or 318, style 3
    // gives 317 to 324. A style outside 0 to 3 reads entry 0, which keeps the index inside the
    // table.
    clip = 317 + random_int() % spread[style >= 0 && style < 4 ? style : 0];
  }
  if (point_inside_playing_area(clip_end_point(p, clip))) {
    // Drawing the clip that already plays starts nothing this tick; the next update draws again.
    if (style >= 0 && style <= 3 && p.anim_state.get_anim() != clip) {
      stop_animated_move(p);
      request_blend(p, REACTION_BLEND);
      p.set_animation(clip, 0.0f, 1, 1);
      seeking_room = 0;
      flags |= ACTION_STARTED;
    }
    return;
  }
  seek_room(p, 1);
  seeking_room = 1;
}

void CELEBRATION_ACTION::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (seeking_room) {
    continue_after_anim(p);
  } else if (ended >= 315 && ended <= 324) {
    set_done();
    walk_off(p);
    p.set_animation(WALK_CYCLE, 0.0f, 0, 1);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
  }
}

void DISAPPOINTMENT_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  PERSON& p = *player;
  drop_held_ball(p);
  const int32_t clip = 325 + random_int() % 4;
  if (point_inside_playing_area(clip_end_point(p, clip))) {
    stop_animated_move(p);
    request_blend(p, REACTION_BLEND);
    p.set_animation(clip, 0.0f, 0, 1);
    seeking_room = 0;
    flags |= ACTION_STARTED;
    return;
  }
  seek_room(p, 0);
  seeking_room = 1;
}

void DISAPPOINTMENT_ACTION::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (seeking_room) {
    continue_after_anim(p);
  } else if (ended == 327) {
    // Clip 327 leads into a walk, while the other three end with him standing still.
    set_done();
    walk_off(p);
    p.set_animation(WALK_CYCLE, 0.0f, 1, 1);
  } else if (ended == 325 || ended == 326 || ended == 328) {
    set_done();
    request_blend(p, REACTION_BLEND);
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.set_animation(STANCE_EMPTY_HANDED, 0.0f, 1, 1);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  }
}

void MISSED_TACKLE_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  PERSON& p = *player;
  // If the stumble already plays it is left to run on, not restarted, and the action just counts
  // as started.
  if (p.anim_state.get_anim() != 128) {
    stop_animated_move(p);
    request_blend(p, REACTION_BLEND);
    p.set_animation(128, 0.0f, 0, 1);
  }
  flags |= ACTION_STARTED;
}

void MISSED_TACKLE_ACTION::anim_ended(float) {
  PERSON& p = *player;
  if (p.anim_state.get_anim() == 128) {
    set_done();
    request_blend(p, REACTION_BLEND);
    p.set_animation(STANCE_EMPTY_HANDED, 0.0f, 1, 1);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  }
}
