/*
 * Plans a hand-off and plays it as two separate actions. A fit to the contact table fills a plan,
 * then start_hand_off gives each player his clip and forces his action. The giver waits out one
 * clip; the taker is steered by the plan through his first clip, plays a second, and each then
 * sets off along his heading. The taker's team keeps its engaged tackler until one of the two
 * actions clears it.
 */
#include "actions/hand_off_actions.h"

#include "actions/actions_world_seam.h"
#include "actions/contact_moves.h"
#include "actions/locomotion.h"
#include "match_model/ball_services_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t FIRST_HAND_OFF_ROW = 13;
constexpr int32_t LAST_HAND_OFF_ROW = 16;
constexpr int32_t POWER_MARGIN = 20;
constexpr float HAND_OFF_BLEND = 0.1f;

bool is_giver_clip(int32_t clip) { return clip == 132 || clip == 135 || clip == 138 || clip == 141; }
// A taker's second clip is numbered one above his first, so 133 leads to 134; anim_ended relies on
// this when it plays ended + 1.
bool is_taker_first_clip(int32_t clip) { return clip == 133 || clip == 136 || clip == 139 || clip == 142; }
bool is_taker_second_clip(int32_t clip) { return clip == 134 || clip == 137 || clip == 140 || clip == 143; }

void release_taker_side(PLAYER& taker) { taker.get_team().chaser_selection.engaged_tackler = nullptr; }

// Away at a run along his heading: the clip's turn taken into it first.
void run_on(PERSON& p, int32_t clip) {
  p.fold_animation_turn();
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.speed_class[2]);
  p.set_animation(clip, 0.0f, 0, 1);
}

void begin_clip(PERSON& p, int32_t clip) {
  stop_animated_move(p);
  // A blend somebody has already requested is kept; 0.1 is the fallback.
  if (p.anim_state.blend_requested == 0) request_blend(p, HAND_OFF_BLEND);
  p.set_animation(clip, 0.0f, 0, 1);
}

}  // namespace

bool plan_hand_off(PLAYER& giver, PLAYER& taker, CONTACT_PLAN& plan) {
  // One-sided: a taker of 71 against a giver of 50 is refused, 70 against 50 goes on.
  if (taker.attributes.pushing_power - giver.attributes.pushing_power > POWER_MARGIN) return false;
  const bool human = giver.is_human_controlled();
  CONTACT_FIT_LIMITS limits;
  limits.lower = -4.0f;
  limits.tolerance = human ? 4.0f : 0.5f;
  limits.facing = human ? 1.5707964f : 0.0f;
  for (int32_t row = FIRST_HAND_OFF_ROW; row <= LAST_HAND_OFF_ROW; ++row) {
    CONTACT_FIT fit;
    // The first row that fits wins, not the best one. If none fits, plan is left untouched.
    if (!fit_contact_row(giver, taker, row, limits, fit)) continue;
    plan = contact_plan_from(fit, row);
    return true;
  }
  return false;
}

void start_hand_off(const CONTACT_PLAN& plan, PLAYER& taker, PLAYER& giver) {
  begin_clip(taker, plan.mover_clip);
  taker.force_action(HANDED_OFF_ACTION(&taker, &giver, plan));
  begin_clip(giver, plan.anchor_clip);
  giver.force_action(HAND_OFF_ACTION(&giver, &taker, plan.anchor_clip));
}

void HAND_OFF_ACTION::update() {
  if ((flags & ACTION_STARTED) == 0) flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
}

void HAND_OFF_ACTION::anim_ended(float) {
  PLAYER& g = *giver;
  const int32_t ended = g.anim_state.get_anim();
  if (!is_giver_clip(ended)) {
    // Another clip ending is set again and the action stays undone, still waiting for a giver
    // clip.
    g.set_animation(ended, 0.0f, 1, 1);
    return;
  }
  // A human giver releases the tackler here; with a computer giver it happens earlier, as the
  // taker's first clip ends.
  if (g.is_human_controlled()) release_taker_side(*taker);
  set_done();
  run_on(g, 7);
}

void HANDED_OFF_ACTION::update() {
  if ((flags & ACTION_STARTED) == 0) flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
  // Tracking lasts until the first clip ends and anim_ended zeroes it. From then on move requests
  // are cleared, so nothing steers him during the second.
  if (plan.tracking != 0) {
    track_contact_partner(*giver, *taker, plan.row, plan.heading_offset, plan.track_cursor, plan.target_heading);
  } else {
    taker->clear_move_request();
  }
}

void HANDED_OFF_ACTION::anim_ended(float) {
  PLAYER& t = *taker;
  const int32_t ended = t.anim_state.get_anim();
  if (is_taker_first_clip(ended)) {
    ball_services().play_effect(8);
    actions_world_seam().commentary_raise_event_with_players(6, giver, &t);
    t.clear_move_request();
    plan.tracking = 0;
    if (!giver->is_human_controlled()) release_taker_side(t);
    t.set_animation(ended + 1, 0.0f, 0, 1);
  } else if (is_taker_second_clip(ended)) {
    set_done();
    run_on(t, 6);
  } else {
    t.set_animation(ended, 0.0f, 1, 1);
  }
}
