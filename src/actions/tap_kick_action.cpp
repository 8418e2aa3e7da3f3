/*
 * Plays a tap kick as a short chain of clips. update starts the first clip of the mode once; after
 * that anim_ended drives the action, giving the kicker the ball when the tap clip ends, then
 * either sending him off at a run or releasing the ball when the pass clip ends.
 */
#include "actions/tap_kick_action.h"

#include "actions/kick_actions.h"
#include "actions/locomotion.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr int32_t TAP_AND_RUN_CLIP = 380;
constexpr int32_t TAP_AND_RUN_MIRRORED = 382;
constexpr int32_t TAP_PASS_SIDE_1 = 384;
constexpr int32_t TAP_PASS_SIDE_0 = 387;
constexpr int32_t RUN_CYCLE = 7;

}  // namespace

bool TAP_KICK_ACTION::start_tap() {
  PERSON& p = *player;
  PLAYER* kicker = p.as_team_player();
  switch (tap_mode) {
    case TAP_AND_RUN:
      p.set_animation(kicks_with_loaded_clips(p) ? TAP_AND_RUN_CLIP : TAP_AND_RUN_MIRRORED, 0.0f, 0, 1);
      return true;
    case TAP_AND_PASS_SIDE_0:
    case TAP_AND_PASS_SIDE_1: {
      if (kicker == nullptr) return false;
      const bool side_0 = tap_mode == TAP_AND_PASS_SIDE_0;
      // The receiver is chosen once, before the clip starts; release_ball is later passed no
      // receiver.
      receiver = kicker->get_team().get_pass_receiver(side_0 ? 0 : 1, 0);
      kicker->link.counter = side_0 ? -1 : 1;
      kicker->link.partner = receiver;
      p.set_animation(side_0 ? TAP_PASS_SIDE_0 : TAP_PASS_SIDE_1, 0.0f, 0, 1);
      return true;
    }
    default: return false;
  }
}

void TAP_KICK_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  // A mode without a tap would leave this high-priority action running for ever: it ends at once.
  if (!start_tap()) {
    set_done();
    return;
  }
  clip_started = 1;
  armed = 1;
  flags |= ACTION_STARTED;
}

void TAP_KICK_ACTION::anim_ended(float overshoot) {
  PERSON& p = *player;
  // A clip that ends before the tap has started is not one of the tap's own, so it is continued in
  // the ordinary way and the ball is left alone.
  if (armed == 0) {
    continue_after_anim(p);
    return;
  }
  PLAYER* kicker = p.as_team_player();
  const int32_t ended = p.anim_state.get_anim();
  switch (ended) {
    case 380:
    case 382:
    case 384:
    case 387:
      if (kicker != nullptr) ball.give_to_player(*kicker, overshoot);
      // Clips of one chain have adjacent numbers: 384 gives him the ball and starts 385, 385
      // releases it and starts 386, and 386 ends the action through the range check in the default
      // case.
      p.set_animation(ended + 1, 0.0f, 0, 0);
      return;
    case 385:
    case 388:
      if (kicker != nullptr) kicker->release_ball(overshoot, 0);
      p.set_animation(ended + 1, 0.0f, 0, 0);
      return;
    case 381:
    case 383:
      set_done();
      p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.get_run_speed());
      p.set_animation(RUN_CYCLE, 0.0f, 1, 1);
      return;
    default:
      if (ended >= 380 && ended <= 389) {
        set_done();
        p.set_animation(STANCE_EMPTY_HANDED, 0.0f, 0, 1);
        return;
      }
      stop_animated_move(p);
      p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
  }
}
