/*
 * Each update either holds the player on his mark or sends him running to it, and leaves in the
 * state bytes which of the two it did. anim_ended reads those bytes to choose the next clip, so
 * update must have set them before a clip ends.
 */
#include "actions/defensive_line_action.h"

#include <cmath>

#include "actions/locomotion.h"

namespace {

constexpr int32_t READY_CLOSE = 30;
constexpr int32_t READY_WAIT = 31;
constexpr float READY_BLEND = 0.2f;

// Side 0 plays toward +x, which is the half circle from 0 to pi; the two end headings, straight
// across the pitch, pass for both sides.
bool faces_up_field(const PERSON& p) {
  const float h = p.get_heading();
  return p.side == 0 ? (h >= 0.0f && h <= LOCO_PI) : (h <= 0.0f || h >= LOCO_PI);
}

bool short_of_mark(const PERSON& p, const VECTOR_3D& mark) {
  const float gap = mark.x - p.kinematics.position.x;
  return p.side == 0 ? !(gap <= 0.1f) : !(gap >= -0.1f);
}

}  // namespace

void DEFENSIVE_LINE_ACTION::update() {
  set_done();
  PERSON& p = *player;
  uint8_t& running = state[0];
  uint8_t& spare = state[1];
  uint8_t& close = state[2];
  if ((p.motion_flags & MOTION_ARRIVED) != 0 && (p.motion_flags & MOTION_ANIMATED_MASK) == 0 && faces_up_field(p) &&
      !short_of_mark(p, target)) {
    stop_animated_move(p);
    running = 0;
    spare = 0;
    close = std::fabs(target.x - p.kinematics.position.x) < 0.2f ? 1 : 0;
    // Only the plain stance is replaced here; a ready clip already playing runs to its end, where
    // anim_ended picks up a change in the close byte.
    if (p.anim_state.get_anim() == STANCE_EMPTY_HANDED) {
      if (close) {
        p.set_animation(READY_CLOSE, 0.0f, 0, 1);
      } else {
        request_blend(p, READY_BLEND);
        p.set_animation(READY_WAIT, 0.0f, 0, 1);
      }
    }
    return;
  }
  // The point faced lies 2 m up-field of the mark at the same z, so he arrives looking straight up
  // the pitch.
  const VECTOR_3D facing(target.x + (p.side == 0 ? 2.0f : -2.0f), 0.0f, target.z);
  run_to_point(p, target, speed, 1, facing);
  running = 1;
}

void DEFENSIVE_LINE_ACTION::anim_ended(float) {
  PERSON& p = *player;
  if (state[0] != 0) {
    continue_after_anim(p);
    return;
  }
  const int32_t ended = p.anim_state.get_anim();
  if (ended == READY_CLOSE) {
    p.set_animation(READY_CLOSE, 0.0f, 0, 1);
  } else if (ended == READY_WAIT) {
    if (state[2] != 0) request_blend(p, READY_BLEND);
    p.set_animation(state[2] != 0 ? READY_CLOSE : READY_WAIT, 0.0f, 0, 1);
  } else {
    // From the stance, the next holding update can start a ready clip.
    p.set_animation(STANCE_EMPTY_HANDED, 0.0f, 0, 1);
  }
}
