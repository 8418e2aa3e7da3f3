/*
 * Sends one defender at a kicker and may turn the ball back off him. try_charge_down looks for
 * him, and start_charge_down gives him clip and action and enters him as his team's
 * engaged_tackler, which keeps a second attempt from starting. Updates then steer him along the
 * row's track relative to the kicker until the charge clip ends. anim_ended frees the slot, stops
 * the tracking and plays the recovery clip, whose own end finishes the action.
 */
#include "actions/charge_down_action.h"

#include "actions/actions_world_seam.h"
#include "actions/contact_moves.h"
#include "actions/locomotion.h"
#include "animation/contact_pairs.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

constexpr float CHARGE_BLEND = 0.1f;
// A margin on squared distances: with a row reach of 5 m, r0 is 25 and d2 may run from 5 to 45,
// about 2.2 m to 6.7 m from the ball.
constexpr float REACH_MARGIN = 20.0f;

bool is_charge_clip(int32_t clip) { return clip == 144 || clip == 146 || clip == 148 || clip == 150; }
bool is_recovery_clip(int32_t clip) { return clip == 145 || clip == 147 || clip == 149 || clip == 151; }

}  // namespace

int32_t charge_down_row(int32_t kick_clip) {
  if (kick_clip == 359 || kick_clip == 361) return 1;
  if (kick_clip == 368 || kick_clip == 370) return 3;
  return -1;
}

void try_charge_down(PLAYER& kicker, int32_t kick_clip) {
  if (kicker.get_opponents().chaser_selection.engaged_tackler != nullptr) return;
  CONTACT_PLAN plan;
  PLAYER* defender = select_charge_down_defender(kicker, plan, kick_clip);
  if (defender != nullptr) start_charge_down(plan, *defender, kicker);
}

PLAYER* select_charge_down_defender(PLAYER& kicker, CONTACT_PLAN& plan, int32_t kick_clip) {
  const int32_t row = charge_down_row(kick_clip);
  if (row < 0) return nullptr;
  VECTOR_3D start;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t primary = 0, partner = 0, kind = 0;
  // Only the start offset is used here, at scale 1 because no defender is chosen yet; the fit
  // below reads the row again at the candidate's own body scale.
  CONTACT_PAIR::get(row, start, v, primary, partner, upper, lower, facing, kind, 1.0f);
  const float r0 = horizontal_length_squared(start);
  const VECTOR_3D ball_at = *ball.get_position();
  CONTACT_FIT_LIMITS limits;
  limits.lower = -16.0f;
  limits.tolerance = 16.0f;
  for (PLAYER* candidate : kicker.get_opponents().by_ball_distance) {
    if (candidate == nullptr) continue;
    VECTOR_3D d = ball_at - candidate->kinematics.position;
    d.y = 0.0f;
    const float d2 = horizontal_length_squared(d);
    // A man too near is passed over because a later one may stand further off, while one too far
    // ends the search. This relies on by_ball_distance running from nearest to furthest.
    if (r0 - d2 > REACH_MARGIN) continue;
    if (d2 - r0 > REACH_MARGIN) return nullptr;
    if (!(candidate->get_speed() >= candidate->speed_class[0])) continue;
    CONTACT_FIT fit;
    if (!fit_contact_row(kicker, *candidate, row, limits, fit)) continue;
    // Tracking starts with his first update.
    plan = contact_plan_from(fit, row);
    return candidate;
  }
  return nullptr;
}

void start_charge_down(const CONTACT_PLAN& plan, PLAYER& defender, PLAYER& kicker) {
  stop_animated_move(defender);
  if (defender.anim_state.blend_requested == 0) request_blend(defender, CHARGE_BLEND);
  defender.set_animation(plan.mover_clip, 0.0f, 0, 1);
  defender.force_action(CHARGE_DOWN_ACTION(&defender, &kicker, plan));
  defender.get_team().chaser_selection.engaged_tackler = &defender;
}

void CHARGE_DOWN_ACTION::update() {
  if ((flags & ACTION_STARTED) == 0) {
    plan.tracking = 1;
    plan.track_cursor = 0;
    flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
  }
  // Once anim_ended has cleared tracking, the move request is dropped on each update, so the last
  // steering velocity does not carry into the recovery clip.
  if (plan.tracking != 0) {
    track_contact_partner(*kicker, *defender, plan.row, plan.heading_offset, plan.track_cursor, plan.target_heading);
  } else {
    defender->clear_move_request();
  }
}

void CHARGE_DOWN_ACTION::anim_ended(float fraction) {
  PLAYER& d = *defender;
  const int32_t ended = d.anim_state.get_anim();
  if (is_charge_clip(ended)) {
    const ACTIONS_WORLD_SEAM& world = actions_world_seam();
    world.return_to_user_camera();
    d.get_team().chaser_selection.engaged_tackler = nullptr;
    presentation_seam().muddy_all_kit_regions(d);
    plan.tracking = 0;
    // The recovery is the next clip number, 144 followed by 145, so the two clip tests above must
    // keep that pairing.
    d.set_animation(ended + 1, 0.0f, 0, 1);
    // Only a ball still in the air off a kick played at its own speed comes back off him.
    if (!ball.has_carrier() && kicker->anim_state.rate == 1.0f) {
      const VECTOR_3D& v = ball.body.velocity;
      // All three components change sign, the vertical one too: a ball moving at (12, 6, -3)
      // leaves at (-12, -6, 3).
      ball.launch_with_velocity_xyz(-v.x, -v.y, -v.z, fraction, SPIN_CHARGE_DOWN, 10, &d);
      world.commentary_raise_event_with_players(60, &d, nullptr);
    }
  } else if (is_recovery_clip(ended)) {
    set_done();
    d.kinematics.set_velocity(ZERO_VECTOR);
    d.set_animation(STANCE_EMPTY_HANDED, 0.0f, 1, 1);
  } else {
    // Any other clip is simply started again, and the action stays open.
    d.set_animation(ended, 0.0f, 0, 1);
  }
}
