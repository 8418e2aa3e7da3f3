/*
 * Runs a pick-up and pass as a chain of three consecutive clips. The first update() settles the
 * receiver and starts the first clip; later updates return at once, and anim_ended() drives the
 * rest. The ball is taken when the first clip ends and released when the second ends, and the
 * action is done when the third ends.
 */
#include "actions/base_pickup_pass_action.h"

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

constexpr float DIVING_PASS_ACROSS = 8.0f;
constexpr uint32_t PICK_UP_PASS_FLAG = 0x100;
constexpr int32_t MUDDY = 1;
constexpr int32_t DIVING_PASS_MUD_REGIONS[] = {2, 3, 4, 7};
constexpr int32_t FIRST_CLIPS[5] = {470, 473, 476, 479, 482};

// The index also selects the pick-up predictor, so the order of FIRST_CLIPS matters. Clip 480
// gives chain 3, as 479 <= 480 < 482; a clip outside the five chains gives -1.
int32_t chain_of(int32_t clip) {
  for (int32_t i = 0; i < 5; ++i) {
    if (clip >= FIRST_CLIPS[i] && clip < FIRST_CLIPS[i] + 3) return i;
  }
  return -1;
}

}  // namespace

// Only the z distance counts, and it must exceed 8: a passer at z 2 and a receiver at z 11 are 9
// apart, so side 0 gets 479 instead of 470. A kept or null receiver never selects a diving clip.
int32_t base_pass_first_clip(int32_t pass_mode, const PLAYER& passer, const PLAYER* receiver, bool keep_receiver) {
  const bool diving = receiver != nullptr && !keep_receiver &&
                      std::fabs(receiver->kinematics.position.z - passer.kinematics.position.z) > DIVING_PASS_ACROSS;
  if (pass_mode == BASE_PASS_SIDE_0) return diving ? 479 : 470;
  if (pass_mode == BASE_PASS_SIDE_1) return diving ? 482 : 473;
  return 476;
}

void BASE_PICKUP_PASS_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  actions_world_seam().raise_realignment();
  PLAYER& p = *passer;
  PLAYER* receiver = nullptr;
  if (keep_receiver != 0) {
    // A kept receiver is the partner already in the link, whose counter is left as it stands.
    receiver = p.link.partner;
  } else if (p.get_team().get_controller_count() > 0) {
    int32_t counter = 0;
    if (pass_mode == BASE_PASS_SIDE_0) {
      receiver = p.get_team().get_pass_receiver(0, 0);
      counter = -1;
    } else if (pass_mode == BASE_PASS_SIDE_1) {
      receiver = p.get_team().get_pass_receiver(1, 0);
      counter = 1;
    } else {
      receiver = p.get_team().get_best_receiver();
    }
    p.link.partner = receiver;
    p.link.counter = counter;
  }
  stop_animated_move(p);
  start_pickup(receiver);
  p.link.set_ball_flag_a(0);
  flags |= ACTION_STARTED;
}

void BASE_PICKUP_PASS_ACTION::start_pickup(PLAYER* receiver) {
  PLAYER& p = *passer;
  const VECTOR_3D d = ball_seam().position() - p.kinematics.position;
  const int32_t first = base_pass_first_clip(pass_mode, p, receiver, keep_receiver != 0);
  VECTOR_3D r;
  pickup_predictor_at(chain_of(first)).get_scaled_end_offset(r, p.body_scale);
  r.rotate_y(p.kinematics.heading);
  const float length = anim_get_end_time(first);
  // The velocity covers what the clip's own movement leaves of the way to the ball. With d.x 1.5,
  // r.x 0.9 and a length of 0.5, it is 1.2, which adds the missing 0.6 by the clip's end. A zero
  // length would divide by zero, so he stands still instead.
  p.kinematics.set_velocity(length > 0.0f ? VECTOR_3D((d.x - r.x) / length, 0.0f, (d.z - r.z) / length) : ZERO_VECTOR);
  p.flags |= PERSON_STEERED_TURNING;
  p.set_animation(first, 0.0f, 1, 1);
}

void BASE_PICKUP_PASS_ACTION::pass_moment(float overshoot) {
  PLAYER& p = *passer;
  // Without the ball in his hands, neither the trackers nor the ball are touched.
  if (ball.carrier != &p) return;
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.pass_tracker_note_pass_flags(p, PICK_UP_PASS_FLAG);
  world.pass_tracker_set_player(p);
  p.release_ball(overshoot, 1);
}

void BASE_PICKUP_PASS_ACTION::anim_ended(float overshoot) {
  PLAYER& p = *passer;
  const int32_t ended = p.anim_state.get_anim();
  const int32_t chain = chain_of(ended);
  const int32_t part = chain >= 0 ? ended - FIRST_CLIPS[chain] : -1;
  if (part == 0) {
    // A ball someone else already carries is not taken: the chain runs on and no pass is made.
    if (!ball.has_carrier() && !p.link.get_ball_flag_a()) ball.give_to_player(p, overshoot);
    // The approach velocity was worked out for the first clip only; kept on, it would carry him
    // past the pick-up point.
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.clear_move_request();
    picked_up = 1;
    p.set_animation(ended + 1, 0.0f, 0, 1);
  } else if (part == 1) {
    if (ended == 480 || ended == 483) {
      for (int32_t region : DIVING_PASS_MUD_REGIONS) presentation_seam().set_kit_region_state(p.appearance, region, MUDDY);
    }
    pass_moment(overshoot);
    // If the release put another action in this one's place, starting the follow-through would
    // overwrite that action's animation.
    if (p.running_action_replaced()) return;
    p.set_animation(ended + 1, 0.0f, 0, 1);
  } else if (part == 2) {
    set_done();
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
  }
}
