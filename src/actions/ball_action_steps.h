// Small steps the catch, pass and gather actions share.
#pragma once
#include <cstdint>

#include "actions/locomotion.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"

namespace ball_action {

inline float frame_time() { return match_seam().frame_time(); }

inline float clip_length(int32_t clip) { return anim_get_end_time(clip); }

inline VECTOR_3D ball_position() { return *ball.get_position(); }

inline float horizontal_sq(const VECTOR_3D& v) { return v.x * v.x + v.z * v.z; }

// The pass goes to the side-relative first group: a positive counter for side 0, a negative one
// for side 1.
inline bool in_group_a(const PLAYER& p) {
  return (p.link.counter > 0 && p.side == 0) || (p.link.counter < 0 && p.side == 1);
}

// His velocity laid along his heading at the speed.
inline void lay_velocity(PLAYER& p, float speed) {
  p.kinematics.set_velocity(heading_direction(p.get_heading()) * speed);
}

// Faster than his cap: he goes on along his heading at sprint speed.
inline void clamp_to_sprint(PLAYER& p) {
  if (p.get_speed() > p.speed_cap) lay_velocity(p, p.speed_class[3]);
}

}  // namespace ball_action
