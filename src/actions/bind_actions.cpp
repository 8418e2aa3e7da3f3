/*
 * Moves ruck and maul binders through their bind-in, bound and unbinding clips. In the three
 * one-off actions update starts the first clip, and in the two binders it also steers him while
 * that clip plays; anim_ended then compares the clip that ended with the slot record's ids to
 * choose the next one. The record is copied in the constructor, so a binder keeps the same clips
 * for his whole run. The binders share their contest group: each lowers binders_under_way at the
 * moment his bind-in ends and he joins.
 */
#include "actions/bind_actions.h"

#include <algorithm>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t CROUCH_STANCE = 456;
constexpr float RELEASE_RATE = 1.5f;
constexpr float RELEASE_BLEND_FROM_MAUL = 0.5f;
constexpr float RELEASE_BLEND = 0.2f;
// Within this squared distance of either bind-in start the run-in ends.
constexpr float RUN_IN_END_SQ = 1.5f;

// Two separate clip ranges share one table: 485 to 494 are rows 0 to 9 and 567 to 570 are rows 10
// to 13, so clip 568 reads row 11. Other clips give -1, which the caller must test before
// indexing.
int32_t bind_offset_row(int32_t clip) {
  if (clip >= 485 && clip <= 494) return clip - 485;
  if (clip >= 567 && clip <= 570) return 10 + (clip - 567);
  return -1;
}

void come_to_rest(PERSON& p) {
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.clear_move_request();
}

float distance_sq_xz(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

VECTOR_3D push_body() {
  VECTOR_3D o;
  actions_world_seam().push_body_position(o);
  return o;
}

}  // namespace

VECTOR_3D get_bind_animation_offset(const PERSON& p, int32_t clip) {
  const int32_t row = bind_offset_row(clip);
  if (row < 0) return ZERO_VECTOR;
  VECTOR_3D v = derived_anim_tables.bind_offsets[row] * p.body_scale;
  // The quarter turn is the one pack_heading gives for the same side, so the offset fits a player
  // who already faces his pack direction.
  v.rotate_y(p.side == 1 ? -LOCO_HALF_PI : LOCO_HALF_PI);
  return v;
}

void turn_over_clip(PERSON& p, float target_heading, float dt) {
  // Each tick takes the share dt / t of the angle still to go. With 1 radian to go, 0.5 s left and
  // a tick of 0.1 s he turns 0.2; once no more than a tick is left, he takes the whole remainder.
  const float t = std::max(anim_time_left(p), dt);
  if (!(t > 0.0f)) return;
  p.kinematics.heading = wrap_angle(p.kinematics.heading + dt * angle_difference(target_heading, p.kinematics.heading) / t);
}

float pack_heading(const PERSON& p) { return p.side == 1 ? -LOCO_HALF_PI : LOCO_HALF_PI; }

void BIND_BASE_ACTION::update() { flags |= ACTION_STARTED | ACTION_DONE; }

void BIND_BASE_ACTION::anim_ended(float) { player->set_animation(loop_clip, 0.0f, 0, 1); }

void BIND_ACTION_67::update() {
  // All the work is done on the first tick. After that the action stays open, untouched, until
  // anim_ended finishes it.
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  PERSON& p = *player;
  if (release_clip < 0) {
    // A place without an unbinding clip: he simply stands.
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
    set_done();
    return;
  }
  const int32_t now = p.anim_state.get_anim();
  if (now == 573 || now == 574) request_blend(p, RELEASE_BLEND_FROM_MAUL);
  p.set_animation(release_clip, 0.0f, 0, 1);
  // The rate belongs to the clip just set, so it comes after set_animation. At 1.5 a clip of 1.5 s
  // plays out in 1 s.
  p.anim_state.set_rate(RELEASE_RATE);
}

void BIND_ACTION_67::anim_ended(float) {
  PERSON& p = *player;
  request_blend(p, RELEASE_BLEND);
  p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  set_done();
}

BIND_ACTION_47::BIND_ACTION_47(PLAYER* acting, int32_t priority_value, const VECTOR_3D& point)
    : PLAYER_ACTION(acting, priority_value, BIND_ACTION_47_KIND),
      team(&acting->get_team()),
      record(DEFAULT_SLOT_RECORD),
      bind_point(point),
      heading(pack_heading(*acting)) {
  // With no next slot the default record stays in place, so ids can still be read. The offset
  // below depends on ids[0] and must come after this choice.
  const CONTEST_SLOT_RECORD* next = team->contest_group.get_next_bind_params();
  if (next != nullptr) record = *next;
  bind_in_offset = get_bind_animation_offset(*acting, record.ids[0]);
}

void BIND_ACTION_47::update() {
  PERSON& p = *player;
  const int32_t* ids = record.ids;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    // A place without a bind-in clip: nothing to walk through.
    if (ids[0] < 0) {
      come_to_rest(p);
      set_done();
      return;
    }
    stop_animated_move(p);
    p.set_animation(ids[0], 0.0f, 1, 1);
    p.kinematics.heading = heading;
  }
  // He is steered only during the bind-in. Once anim_ended has moved him on to ids[1] the action
  // just waits for that clip to end.
  if (p.anim_state.get_anim() == ids[0]) {
    p.flags |= PERSON_STEERED_TURNING;
    p.steer_to(bind_point, anim_get_end_time(ids[0]));
  }
}

// Runs twice in a normal bind. The end of ids[0] makes him a member and starts ids[1]; the end of
// ids[1] starts ids[4] and finishes the action.
void BIND_ACTION_47::anim_ended(float) {
  PERSON& p = *player;
  const int32_t* ids = record.ids;
  if (p.anim_state.get_anim() != ids[0]) {
    p.set_animation(ids[4], 0.0f, 1, 1);
    set_done();
    return;
  }
  come_to_rest(p);
  p.set_animation(ids[1], 0.0f, 1, 1);
  CONTEST_GROUP& group = team->contest_group;
  --group.binders_under_way;
  // The group's base offset is mirrored for side 1, so an offset of 0.4 is passed as -0.4 there.
  group.add_member(*p.as_team_player(), group.get_base_offset() * (p.side == 1 ? -1.0f : 1.0f), record);
  actions_world_seam().ruck_note_binder();
}

BIND_ACTION_48::BIND_ACTION_48(PERSON* acting, int32_t priority_value, CONTEST_GROUP* contest, const VECTOR_3D& point)
    : PLAYER_ACTION(acting, priority_value, BIND_ACTION_48_KIND),
      group(contest),
      bind_point(point),
      record(DEFAULT_SLOT_RECORD),
      heading(pack_heading(*acting)) {
  // A null group is allowed here: the default record is kept, and update finishes the action on
  // its first tick within a contest phase.
  const CONTEST_SLOT_RECORD* next = contest != nullptr ? contest->get_next_bind_params() : nullptr;
  if (next != nullptr) record = *next;
}

void BIND_ACTION_48::update() {
  PERSON& p = *player;
  const int32_t phase = match_seam().phase_id();
  if (phase != ACTION_PHASE_RUCK_CONTEST && phase != ACTION_PHASE_MAUL_FORMING && phase != ACTION_PHASE_MAUL_CONTEST) {
    // Stopped first: ending a start or turn clip lays his run speed back along his heading, and the
    // idle then would be a run.
    stop_animated_move(p);
    come_to_rest(p);
    p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
    set_done();
    return;
  }
  const int32_t* ids = record.ids;
  if ((flags & ACTION_STARTED) == 0) {
    // No group, or a place without bind-in clips: nothing to bind to.
    if (group == nullptr || ids[0] < 0 || ids[2] < 0) {
      come_to_rest(p);
      set_done();
      return;
    }
    // Each start is the bind point less the clip's root travel, so playing the clip from there
    // ends on the bind point. With the point at x = 2 and a travel of 0.5, the start is at 1.5.
    // Both are relative to the push body.
    place_a = bind_point - get_bind_animation_offset(p, ids[0]);
    place_b = bind_point - get_bind_animation_offset(p, ids[2]);
    ++group->binders_under_way;
    flags |= ACTION_STARTED;
  }
  // The push body's position is read afresh each tick, so the starts and the bind point move with
  // it.
  const VECTOR_3D o = push_body();
  const VECTOR_3D wa = o + place_a;
  const VECTOR_3D wb = o + place_b;
  float progress = 1.0f;
  if (approaching != 0) {
    // The run aims at the second start, but coming within about 1.2 m of either one ends it.
    if (distance_sq_xz(p.kinematics.position, wb) <= RUN_IN_END_SQ ||
        distance_sq_xz(p.kinematics.position, wa) <= RUN_IN_END_SQ) {
      approaching = 0;
    } else {
      if (PLAYER* team_player = p.as_team_player()) team_player->leave_proximity_grid();
      run_to_point(p, wb, p.get_run_speed(), 0, o - bind_point);
      running_in = 1;
    }
  }
  if (approaching == 0) {
    const int32_t clip = p.anim_state.get_anim();
    // From the crouch he binds with ids[0], from other clips with ids[2]. anim_ended keeps the two
    // apart, following them with ids[1] and ids[3].
    if (clip == CROUCH_STANCE) {
      p.set_animation(ids[0], 0.0f, 0, 1);
    } else if (clip == ids[0] || clip == ids[2]) {
      const float dt = match_seam().frame_time();
      turn_over_clip(p, heading, dt);
      p.flags |= PERSON_STEERED_TURNING;
      p.steer_to(o + bind_point, anim_get_end_time(clip));
      const float left = anim_time_left(p);
      const float sum = left + p.anim_state.get_time();
      // The share of the bind-in still to play: 0.3 s left after 0.9 s gives 0.25. A clip with no
      // length counts as finished, which avoids a division by zero.
      progress = sum > 0.0f ? left / sum : 0.0f;
    } else if (clip != ids[1] && clip != ids[3] && clip != ids[6]) {
      // The unbinding clip is left to play out too: restarting the bind-in under it would have him
      // bind in and unbind for as long as no contest runs.
      running_in = 0;
      stop_animated_move(p);
      p.set_animation(ids[2], 0.0f, 0, 1);
    }
  }
  group->queue_joiner(progress);
}

void BIND_ACTION_48::anim_ended(float) {
  PERSON& p = *player;
  // Run clips are not among the ids tested below, so they are continued first; otherwise the end
  // of a run clip would be taken for the end of a bind-in.
  if (running_in != 0) {
    continue_after_anim(p);
    return;
  }
  const int32_t* ids = record.ids;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == ids[1] || ended == ids[3]) {
    p.set_animation(ids[4], 0.0f, 1, 1);
    set_done();
  } else if (ended == ids[6]) {
    p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
    set_done();
  } else if (actions_world_seam().contest_active() == 0) {
    p.set_animation(ids[6], 0.0f, 1, 1);
  } else {
    --group->binders_under_way;
    // He stops counting as under way even when he is not a team player, but only a team player is
    // added to the group.
    if (PLAYER* team_player = p.as_team_player()) group->add_member(*team_player, bind_point, record);
    joined = 1;
    come_to_rest(p);
    p.set_animation(ended == ids[0] ? ids[1] : ids[3], 0.0f, 1, 1);
  }
}
