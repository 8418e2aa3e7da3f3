/*
 * Steers a person by choosing clips and, between them, by integrating a force into his velocity.
 * run_to_point stores the target, heading and squared distance, lets set_run_motion bring the
 * flags into line, then tries arrival, stop, standing start and turn-about before it falls back on
 * apply_run_force and update_run_cycle. The choice is carried from call to call in motion_flags:
 * while a MOTION_ANIMATED_MASK bit is set no new start or turn-about begins. When a clip runs out,
 * continue_after_anim clears its bit and sets the follow-on clip and velocity. The force and turn
 * steps scale by frame_time, so they count on one call a frame.
 */
#include "actions/locomotion.h"

#include <cmath>

#include "actions/action_kinds.h"

#include "animation/anim_table.h"
#include "animation/gait_table.h"
#include "animation/turn_table.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"
#include "match_model/player_collisions.h"

namespace {

constexpr float EIGHTH_TURN = 0.7853982f;
constexpr float THREE_EIGHTHS_TURN = 2.3561945f;
constexpr float TWELFTH_TURN = 0.5235988f;

float frame_time() { return match_seam().frame_time(); }
int gait_set(const PERSON& p) { return is_carrying(p) ? 1 : 0; }

float clip_length(int32_t anim) { return anim_get_end_time(anim); }

void lay_velocity_along_heading(PERSON& p, float speed) {
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * speed);
}

// Blend, clear the bit, fold the clip's turn, velocity along the heading at the clip's speed.
void end_animated_bit(PERSON& p, uint32_t bit) {
  // The blend is requested before the fold because it records the present heading as the one being
  // left; the velocity comes last so that it lies along the heading after the fold.
  request_blend(p, LOCO_STANDARD_BLEND);
  const float speed = p.get_animation_speed();
  p.motion_flags &= ~bit;
  p.fold_animation_turn();
  lay_velocity_along_heading(p, speed);
}

// Clears just the stop bits, so a start or turn-about still playing must be ended first, as
// run_to_point does with stop_animated_move.
void settle_after_stop(PERSON& p, int32_t stance) {
  p.motion_flags &= ~(MOTION_STOP_PLAYING | MOTION_SPEED_LIMITED | MOTION_STOP_STEERED);
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.anim_state.set_rate(1.0f);
  p.clear_move_request();
  p.set_animation(stance, 0.0f, 1, 1);
}

void start_cycle_after_start(PERSON& p, int32_t ended) {
  const int32_t cycle = is_carrying(p) ? 7 : 6;
  // A mirrored clip leaves the stride half a cycle out, so the run cycle is entered at its middle:
  // a cycle of 0.8 s starts at 0.4 s.
  const float start = animation_seam().clip_is_mirrored(ended) != 0 ? 0.5f * clip_length(cycle) : 0.0f;
  p.set_animation(cycle, start, 0, 1);
}

bool is_stop_clip(int32_t a) { return (a >= 10 && a <= 29); }

}  // namespace

// The factor is 1 / 2pi. For a = 4.0 the product is 0.64, which rounds to one turn, giving -2.28.
float wrap_angle(float a) { return a - std::nearbyint(a * 0.15915494f) * LOCO_TWO_PI; }

float wrap_loop(float a) {
  // Bounded: a heading is never more than a few turns out.
  for (int i = 0; i < 64 && a > LOCO_PI; ++i) a -= LOCO_TWO_PI;
  for (int i = 0; i < 64 && a < -LOCO_PI; ++i) a += LOCO_TWO_PI;
  return a;
}

// The arguments are x then z, so heading 0 looks along positive z and a quarter turn along
// positive x; heading_direction is the inverse and must keep the same convention.
float heading_between(const VECTOR_3D& from, const VECTOR_3D& to) { return std::atan2(to.x - from.x, to.z - from.z); }

VECTOR_3D heading_direction(float h) { return VECTOR_3D(std::sin(h), 0.0f, std::cos(h)); }

bool is_carrying(const PERSON& p) { return (p.flags & PERSON_CARRIES_BALL) != 0; }

int32_t stance_for(const PERSON& p) { return is_carrying(p) ? STANCE_WITH_BALL : STANCE_EMPTY_HANDED; }

void request_blend(PERSON& p, float duration) {
  p.anim_state.blend_requested = 1;
  p.anim_state.blend_duration = duration;
  p.anim_state.blend_heading = p.kinematics.heading;
}

float anim_time_left(const PERSON& p) {
  const float left = clip_length(p.anim_state.anim) - p.anim_state.time;
  // A stopped clip has no end in real time, so its plain clip time is returned instead of dividing
  // by zero. With 0.6 s of clip left at rate 2 the answer is 0.3 s.
  return p.anim_state.rate > 0.0f ? left / p.anim_state.rate : left;
}

bool turn_heading_toward_motion(PERSON& p) { return turn_heading_toward_push(p.collision_state); }

void set_motion_target(PERSON& p, const VECTOR_3D& point) {
  // The same point given again must keep the flags, or a stop in progress would be abandoned on
  // every call. A new point clears MOTION_STOP_IN_PROGRESS but leaves MOTION_STOP_PLAYING, and
  // that pair tells set_run_motion that the playing stop was meant for another target.
  if (point.x == p.move_target.x && point.z == p.move_target.z) return;
  p.motion_flags &= ~(MOTION_STOP_IN_PROGRESS | MOTION_SPEED_LIMITED | MOTION_ARRIVED | MOTION_FACING_DONE);
  p.move_target = point;
}

void begin_turn_on_spot(PERSON& p, float heading) {
  p.motion_flags |= MOTION_TURN_ON_SPOT;
  p.animated_heading = wrap_loop(heading);
}

void run_to_point(PERSON& p, const VECTOR_3D& target_in, float wanted, int32_t arrival, const VECTOR_3D& facing) {
  VECTOR_3D target = target_in;
  target.y = 0.0f;
  set_motion_target(p, target);
  const VECTOR_3D d(target.x - p.kinematics.position.x, 0.0f, target.z - p.kinematics.position.z);
  const float distance_sq = d.x * d.x + d.z * d.z;
  const float desired = std::atan2(d.x, d.z);
  const float facing_heading = heading_between(p.kinematics.position, facing);
  p.desired_heading = desired;
  p.run_target_distance_sq = distance_sq;
  set_run_motion(p, desired, distance_sq, arrival);
  // A reference, not a copy: the helpers called below change the flags, and the later tests must
  // see it.
  uint32_t& m = p.motion_flags;
  if (arrival) {
    if ((m & MOTION_TURN_ON_SPOT) != 0) {
      // Within half a metre (0.25 squared) the turn is for the final facing; farther out it is for
      // the run to the target.
      steer_animated_move(p, distance_sq < 0.25f ? facing_heading : desired);
      return;
    }
    int32_t turn = 0;
    // Standing within half a metre counts as arrived. He then turns on the spot toward the facing
    // point, and MOTION_FACING_DONE is set once no turn clip is picked.
    if (distance_sq < 0.25f && p.get_speed() == 0.0f) {
      m |= MOTION_ARRIVED;
      if ((m & MOTION_ANIMATED_MASK) == 0 &&
          pick_turn_anim(angle_difference(facing_heading, p.kinematics.heading), turn, gait_set(p))) {
        p.set_animation(turn, 0.0f, 1, 1);
        begin_turn_on_spot(p, p.kinematics.heading);
      } else {
        m |= MOTION_FACING_DONE;
      }
      return;
    }
    // Standing close to the target but short of it, he first turns on the spot toward it instead
    // of setting off with a start clip.
    if ((m & MOTION_NEAR_TARGET) != 0 && p.get_speed() == 0.0f && (m & MOTION_ANIMATED_MASK) == 0 &&
        pick_turn_anim(angle_difference(desired, p.kinematics.heading), turn, gait_set(p))) {
      p.set_animation(turn, 0.0f, 1, 1);
      begin_turn_on_spot(p, p.kinematics.heading);
      return;
    }
    if ((m & MOTION_STOP_PLAYING) == 0) steer_with_gait(p, d, distance_sq, desired, arrival, facing);
  }
  if ((m & MOTION_STOP_PLAYING) != 0) {
    if ((m & MOTION_STOP_IN_PROGRESS) != 0) {
      if ((m & MOTION_STOP_STEERED) != 0) {
        // Called on every update of a steered stop, so that the clip's last frame lands him on the
        // target. An unsteered stop keeps its own path and only a contact push turns him.
        p.steer_to(target, clip_length(p.anim_state.anim));
        // The root's end frame carries its height; the correction stays on the ground.
        VECTOR_3D v = p.kinematics.velocity;
        v.y = 0.0f;
        p.kinematics.set_velocity(v);
      } else {
        turn_heading_toward_motion(p);
      }
      return;
    }
  } else if (arrival && distance_sq < 0.2f && p.get_speed() < p.speed_class[1]) {
    stop_animated_move(p);
    settle_after_stop(p, stance_for(p));
    return;
  }
  if ((m & MOTION_SPEED_LIMITED) != 0 && p.run_speed_ceiling < wanted) wanted = p.run_speed_ceiling;
  if (start_from_standstill(p, desired, distance_sq, wanted, false)) return;
  if (start_turn_about(p, desired, distance_sq, wanted, arrival, false)) return;
  // A start or turn-about clip moves him itself, so only his heading is corrected, and the contact
  // push goes before his own turn.
  if ((m & (MOTION_STARTING | MOTION_TURNING_ABOUT)) != 0) {
    if (!turn_heading_toward_motion(p)) turn_toward(p, desired);
    return;
  }
  // Reached by a stop kept after its target changed: it plays out without run force.
  if ((m & MOTION_STOP_PLAYING) != 0) return;
  apply_run_force(p, wanted, desired);
  update_run_cycle(p, true);
}

void set_run_motion(PERSON& p, float desired, float distance_sq, int32_t arrival) {
  uint32_t& m = p.motion_flags;
  // Near means an arriving run within 5 m, by a person who is standing or already stopping and is
  // not in the set-piece stance.
  const bool near = arrival != 0 && distance_sq < 25.0f &&
                    ((m & MOTION_STOP_PLAYING) != 0 || p.kinematics.speed == 0.0f) &&
                    !(p.current_action != nullptr && p.current_action->kind == SET_PIECE_STANCE_ACTION_KIND);
  if (near) {
    m |= MOTION_NEAR_TARGET;
  } else {
    m &= ~MOTION_NEAR_TARGET;
  }
  // This stop was for an earlier target. If the new one is near, the clip plays on unsteered;
  // otherwise it is broken off and he runs on at the speed the clip had reached.
  if ((m & MOTION_STOP_PLAYING) != 0 && (m & MOTION_STOP_IN_PROGRESS) == 0) {
    if (near) {
      m &= ~MOTION_STOP_STEERED;
      p.clear_move_request();
    } else {
      request_blend(p, LOCO_STANDARD_BLEND);
      lay_velocity_along_heading(p, p.get_animation_speed());
      p.clear_move_request();
      m &= ~MOTION_STOP_PLAYING;
    }
  }
  if ((m & MOTION_TURN_ON_SPOT) != 0 && !near) {
    m &= ~MOTION_TURN_ON_SPOT;
    p.fold_animation_turn();
  }
  const int32_t anim = p.anim_state.anim;
  // Clips 32 and 33 start straight ahead. If the wanted heading has since swung more than 135
  // degrees from the one he started on, the start is ended, which frees run_to_point to pick
  // another move.
  if ((m & MOTION_STARTING) != 0 && (anim == 32 || anim == 33) &&
      std::fabs(angle_difference(p.animated_heading, desired)) > THREE_EIGHTHS_TURN) {
    end_animated_bit(p, MOTION_STARTING);
  }
  // The wanted heading has come back to within 45 degrees of where he began the turn-about. Only
  // the first half of the clip can be dropped; past that, finishing it is allowed to run.
  if ((m & MOTION_TURNING_ABOUT) != 0 && std::fabs(angle_difference(p.animated_heading, desired)) < EIGHTH_TURN) {
    const float length = clip_length(anim);
    if (length > 0.0f && p.anim_state.time / length < 0.5f) end_animated_bit(p, MOTION_TURNING_ABOUT);
  }
}

void steer_with_gait(PERSON& p, const VECTOR_3D&, float distance_sq, float desired, int32_t, const VECTOR_3D& facing) {
  const float s = p.get_speed();
  const float h = p.get_heading();
  const float d = angle_difference(desired, h);
  const int set = gait_set(p);
  uint32_t& m = p.motion_flags;
  // The travel of a stop from the next gait row at this speed: inside that distance he must not
  // speed up freely, or he could outrun the stops available.
  const float longest = gait_table.next_row_stop_travel(s, p.body_scale, set);
  m &= ~MOTION_SPEED_LIMITED;
  // More than 30 degrees off line within 8 m, he is held to the first speed class so that he can
  // bend his run to the point instead of circling it.
  if (std::fabs(d) > TWELFTH_TURN && distance_sq < 64.0f) {
    m |= MOTION_SPEED_LIMITED;
    p.run_speed_ceiling = p.speed_class[0];
  }
  if (distance_sq < longest * longest && (m & MOTION_SPEED_LIMITED) == 0) {
    p.run_speed_ceiling = p.speed_class[3];
    // The ceiling is the first class above his present speed. With classes 2, 4, 6 and 8, a speed
    // of 5 gives 6, and a speed of 7 falls through to 8.
    for (int c = 0; c < 3; ++c) {
      if (p.speed_class[c] > s) {
        p.run_speed_ceiling = p.speed_class[c];
        break;
      }
    }
    m |= MOTION_SPEED_LIMITED;
  }
  const float end_turn = angle_difference(heading_between(p.move_target, facing), desired);
  float travel = 0.0f;
  const int32_t stop = gait_table.pick_stop(s, p.body_scale, set, end_turn, travel);
  // Positive once the stop would carry him past the target. A stop of 3 m gives 9 - 10.24 at 3.2
  // m, so he runs on, and 9 - 8.41 = 0.59 at 2.9 m, so he stops now.
  const float k = travel * travel - distance_sq;
  if (k <= 0.0f) return;
  stop_animated_move(p);
  // Well lined up and only slightly late, he can be steered on to the exact point, so the heading
  // is snapped to the target and run_to_point takes over with steer_to.
  if (std::fabs(d) <= EIGHTH_TURN && k <= 4.0f) {
    p.set_animation(stop, 0.0f, 0, 0);
    p.kinematics.heading = wrap_angle(desired);
    p.flags |= PERSON_STEERED_TURNING;
    m |= MOTION_STOP_PLAYING | MOTION_STOP_IN_PROGRESS | MOTION_STOP_STEERED;
    return;
  }
  // Too far off line or too late to land on the point: the stop runs straight ahead, and its clip
  // is picked by the turn that will face the target from where he comes to rest.
  const VECTOR_3D ahead = p.kinematics.position + heading_direction(p.kinematics.heading) * travel;
  const float e2 = angle_difference(heading_between(ahead, p.move_target), p.kinematics.heading);
  float unused = 0.0f;
  p.set_animation(gait_table.pick_stop(s, p.body_scale, set, e2, unused), 0.0f, 0, 0);
  m |= MOTION_STOP_PLAYING | MOTION_STOP_IN_PROGRESS;
  m &= ~MOTION_STOP_STEERED;
}

// Drag grows with the square of the speed and thrust with the square of the wanted speed, so they
// cancel when he runs at v. With a cap of 8, a limit of 4 and v = 6, both are 36 * 4 / 64 = 2.25.
// The cap divides, so one that is not positive leaves him unchanged.
void apply_run_force(PERSON& p, float v, float hw) {
  const float cap = p.speed_cap;
  const float a = p.acceleration_limit;
  const float s = p.kinematics.speed;
  const float h = p.kinematics.heading;
  if (!(cap > 0.0f)) return;
  const VECTOR_3D drag = heading_direction(h) * (-(s * s) * a / (cap * cap));
  const float d = angle_difference(hw, h);
  VECTOR_3D thrust;
  if (std::fabs(d) < TWELFTH_TURN) {
    thrust = heading_direction(hw) * (v * v * a / (cap * cap));
  } else if (v < s) {
    thrust = heading_direction(d >= 0.0f ? h + LOCO_HALF_PI : h - LOCO_HALF_PI) * a;
  } else {
    thrust = heading_direction(hw) * (v < p.speed_class[1] ? 0.75f * a : a);
  }
  const float dt = frame_time();
  VECTOR_3D vel = p.kinematics.velocity;
  vel.x += (thrust.x + drag.x) * dt;
  vel.z += (thrust.z + drag.z) * dt;
  // The push goes into the velocity before it is stored, so the heading below follows the path
  // after contact.
  apply_contact_push(p.collision_state, vel);
  p.kinematics.set_velocity(vel);
  // At a standstill there is no direction of travel: the heading stays.
  if (vel.x != 0.0f || vel.z != 0.0f) p.kinematics.heading = wrap_angle(std::atan2(vel.x, vel.z));
}

// Answers true when a start clip was begun, and the caller must then apply no force. Refused above
// a speed of 1.5 or while another animated move plays.
bool start_from_standstill(PERSON& p, float hw, float, float v, bool blend) {
  if ((p.motion_flags & MOTION_ANIMATED_MASK) != 0 || p.kinematics.speed > 1.5f) return false;
  const float d = angle_difference(hw, p.kinematics.heading);
  int32_t anim = 0;
  float rate = 1.0f;
  // A slow start uses clip 42, played at a rate that fits the wanted speed. A carrier gets none
  // and is moved off by the run force.
  if (p.speed_class[2] > v) {
    if (is_carrying(p)) return false;
    anim = 42;
    p.kept_speed = p.speed_class[0];
    rate = v / gait_table.rows[0][0].run_speed;
  } else {
    const float u = gait_table.rows[0][2].upper_bound;
    // Kept for the clip's end, when continue_after_anim lays it along the new heading; the clip's
    // rate is matched to the same gait bound.
    p.kept_speed = p.body_scale * u;
    rate = u / gait_table.rows[0][2].run_speed;
    // The clip follows the turn: under 45 degrees straight, up to 135 a quarter turn to either
    // side, beyond that a half turn. A carrier takes the next number, so a turn of +1.0 rad with
    // the ball gives 34 + 1 = 35.
    if (std::fabs(d) < EIGHTH_TURN) {
      anim = 32;
    } else if (d > 0.0f && d < THREE_EIGHTHS_TURN) {
      anim = 34;
    } else if (d < 0.0f && d > -THREE_EIGHTHS_TURN) {
      anim = 36;
    } else if (d >= THREE_EIGHTHS_TURN) {
      anim = 38;
    } else {
      anim = 40;
    }
    if (is_carrying(p)) anim += 1;
  }
  if (blend) request_blend(p, LOCO_STANDARD_BLEND);
  p.set_animation(anim, 0.0f, 0, 1);
  p.anim_state.set_rate(rate);
  p.motion_flags |= MOTION_STARTING;
  p.animated_heading = wrap_loop(p.kinematics.heading);
  return true;
}

bool start_turn_about(PERSON& p, float hw, float distance_sq, float, int32_t arrival, bool blend) {
  if ((p.motion_flags & MOTION_ANIMATED_MASK) != 0) return false;
  // Within 10 m of a point he must stop at there is no turn-about; he bends his run instead.
  if (arrival && distance_sq < 100.0f) return false;
  const float d = angle_difference(hw, p.kinematics.heading);
  if (std::fabs(d) <= THREE_EIGHTHS_TURN) return false;
  float rate = 1.0f;
  float phase = 0.0f;
  const int32_t cycle = gait_table.pick_run_cycle(p.kinematics.speed, p.body_scale, gait_set(p), rate, phase);
  if (cycle < 2 || cycle > 9) return false;
  // Even cycles turn about with 43-50, odd (with the ball) with 51-58, a pair per gait row.
  const int32_t first = (cycle % 2 == 0) ? 43 + (cycle - 2) : 51 + (cycle - 3);
  const int32_t anim = d > 0.0f ? first : first + 1;
  if (blend) request_blend(p, LOCO_STANDARD_BLEND);
  const float u = gait_table.rows[0][2].upper_bound;
  p.kept_speed = p.body_scale * u;
  p.set_animation(anim, 0.0f, 1, 1);
  p.anim_state.set_rate(u / gait_table.rows[0][2].run_speed);
  p.motion_flags |= MOTION_TURNING_ABOUT;
  p.animated_heading = wrap_loop(p.kinematics.heading);
  return true;
}

// A start or turn clip holds its turn in the animation until the fold, so the stored heading lags
// by this angle.
float playing_turn_offset(int32_t a) {
  if (a == 34 || a == 35 || a == 469) return LOCO_HALF_PI;
  if (a == 36 || a == 37 || a == 467) return -LOCO_HALF_PI;
  if ((a >= 38 && a <= 41) || (a >= 43 && a <= 58)) return LOCO_PI;
  return 0.0f;
}

void turn_toward(PERSON& p, float hw) {
  const float r = (p.attributes.agility + 2.0f) * frame_time();
  const float playing = (p.motion_flags & (MOTION_STARTING | MOTION_TURNING_ABOUT)) != 0 ? playing_turn_offset(p.anim_state.anim) : 0.0f;
  // Compared with the heading the clip will leave him on: at heading 0 in clip 34 a wanted quarter
  // turn already counts as reached.
  const float d = angle_difference(hw, p.kinematics.heading + playing);
  float h = p.kinematics.heading;
  // The dead band of two steps stops him swinging to and fro about the heading. Agility 3 at 0.02
  // s a frame gives a step of 0.1, so he turns only when more than 0.2 rad off.
  if (d > 2.0f * r) {
    h += r;
  } else if (d < -2.0f * r) {
    h -= r;
  }
  p.kinematics.heading = wrap_angle(h);
}

void steer_animated_move(PERSON& p, float hw) {
  const int32_t anim = p.anim_state.anim;
  float yaw = 0.0f;
  // The yaw at the clip's end tells where he will finally face, and only that error is corrected.
  // Errors above 45 degrees are left, as the clip cannot hide them.
  animation_seam().root_yaw(yaw, anim, clip_length(anim));
  const float f = wrap_angle(p.kinematics.heading + yaw);
  const float d = angle_difference(hw, f);
  if (std::fabs(d) > EIGHTH_TURN) return;
  const float dt = frame_time();
  const float left = anim_time_left(p);
  // The error is spread over the time left: 0.3 rad with 0.5 s to go and a frame of 0.05 s turns
  // him 0.03 now. The last frame takes the whole remainder, which also avoids dividing by zero.
  p.kinematics.heading = dt < left ? wrap_angle(p.kinematics.heading + d * dt / left) : wrap_angle(p.kinematics.heading + d);
}

// Frees him for another clip, ending just one kind of move, with a stop taken first. Moves that
// travel hand their speed on to the velocity; a turn on the spot only folds its turn.
void stop_animated_move(PERSON& p) {
  uint32_t& m = p.motion_flags;
  if ((m & MOTION_STOP_PLAYING) != 0) {
    request_blend(p, LOCO_STANDARD_BLEND);
    lay_velocity_along_heading(p, p.get_animation_speed());
    p.clear_move_request();
    m &= ~MOTION_STOP_PLAYING;
  } else if ((m & (MOTION_STARTING | MOTION_TURNING_ABOUT | MOTION_OTHER_MOVE)) != 0) {
    end_animated_bit(p, MOTION_STARTING | MOTION_TURNING_ABOUT | MOTION_OTHER_MOVE);
  } else if ((m & MOTION_TURN_ON_SPOT) != 0) {
    m &= ~MOTION_TURN_ON_SPOT;
    p.fold_animation_turn();
  }
}

void end_start_or_turn_about(PERSON& p) {
  if ((p.motion_flags & MOTION_STARTING) != 0) end_animated_bit(p, MOTION_STARTING);
  if ((p.motion_flags & MOTION_TURNING_ABOUT) != 0) end_animated_bit(p, MOTION_TURNING_ABOUT);
}

void update_run_cycle(PERSON& p, bool idle) {
  const float s = p.kinematics.speed;
  if (s > 0.05f) {
    float rate = 1.0f;
    float phase = 0.0f;
    const int32_t a = gait_table.pick_run_cycle(s, p.body_scale, gait_set(p), rate, phase);
    const int32_t playing = p.anim_state.anim;
    // When the cycle is unchanged only its rate is altered, so the stride is not restarted.
    if (a != playing) {
      float start = 0.0f;
      if (playing >= 2 && playing <= 9) {
        const float old_length = clip_length(playing);
        const float old_phase = gait_table.stride_phase((playing - 2) / 2, playing & 1);
        // Phases are percentages of the clip. At 40 percent of the old cycle, with stride phases
        // of 10 for the old and 30 for the new, the new one starts at 60 percent, so the feet stay
        // in step. Any clip outside 2 to 9 has no stride to match and starts the cycle at 0.
        float q = (old_length > 0.0f ? 100.0f * p.anim_state.time / old_length : 0.0f) - old_phase + phase;
        if (q < 0.0f) {
          q += 100.0f;
        } else if (q >= 100.0f) {
          q -= 100.0f;
        }
        const float length = clip_length(a);
        start = q * length * 0.01f;
        // Catches rounding up to the clip's end, and a clip of no length.
        if (!(start < length)) start = 0.0f;
      }
      p.set_animation(a, start, 0, 1);
    }
    p.anim_state.set_rate(rate);
  } else if (idle) {
    p.set_animation(stance_for(p), 0.0f, 0, 1);
  }
}

// The same stopping test as in steer_with_gait, made without changing him: true while there is
// still room, or when he is late by little enough and lined up well enough to be steered in.
bool can_stop_at(const PERSON& p, const VECTOR_3D& target, const VECTOR_3D& facing) {
  const float to_target = heading_between(p.kinematics.position, target);
  float travel = 0.0f;
  gait_table.pick_stop(p.get_speed(), p.body_scale, gait_set(p),
                       angle_difference(heading_between(target, facing), to_target), travel);
  const float dx = target.x - p.kinematics.position.x;
  const float dz = target.z - p.kinematics.position.z;
  const float k = travel * travel - (dx * dx + dz * dz);
  if (k <= 0.0f) return true;
  return std::fabs(angle_difference(to_target, p.get_heading())) < EIGHTH_TURN && k < 4.0f;
}

// The ranges must agree with the clip numbers chosen by start_from_standstill, start_turn_about
// and the stop and turn pickers, or a motion bit would outlive its clip.
void continue_after_anim(PERSON& p) {
  const int32_t ended = p.anim_state.anim;
  if (ended == 0 || ended == 1) {
    p.set_animation(stance_for(p), 0.0f, 0, 1);
  } else if (ended >= 2 && ended <= 9) {
    p.set_animation(ended, 0.0f, 0, 1);
  } else if (is_stop_clip(ended)) {
    const bool ball_stop = ended >= 11 && ended <= 17 && ended % 2 == 1;
    settle_after_stop(p, ball_stop ? STANCE_WITH_BALL : STANCE_EMPTY_HANDED);
  } else if ((ended >= 32 && ended <= 41) || ended == 465 || ended == 467 || ended == 469) {
    p.motion_flags &= ~MOTION_STARTING;
    p.fold_animation_turn();
    // The velocity is laid after the fold, so he leaves along the heading the clip turned him to,
    // at the speed stored when it began.
    lay_velocity_along_heading(p, p.kept_speed);
    start_cycle_after_start(p, ended);
  } else if (ended == 42) {
    p.motion_flags &= ~MOTION_STARTING;
    p.fold_animation_turn();
    lay_velocity_along_heading(p, p.speed_class[0]);
    p.set_animation(2, 0.0f, 0, 1);
  } else if (ended >= 43 && ended <= 58) {
    p.motion_flags &= ~MOTION_TURNING_ABOUT;
    p.fold_animation_turn();
    lay_velocity_along_heading(p, p.kept_speed);
    start_cycle_after_start(p, ended);
  } else if (ended >= 59 && ended <= 70) {
    p.motion_flags &= ~MOTION_TURN_ON_SPOT;
    p.set_animation(stance_for(p), 0.0f, 1, 1);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  }
}

// The heading follows the new direction of travel and stays as it was when he comes to a
// standstill. change_speed instead keeps the heading and alters only the speed along it.
void accelerate(PERSON& p, const VECTOR_3D& acceleration) {
  p.kinematics.acceleration = acceleration;
  const float dt = frame_time();
  VECTOR_3D v = p.kinematics.velocity;
  v.x += acceleration.x * dt;
  v.z += acceleration.z * dt;
  p.kinematics.set_velocity(v);
  if (v.x != 0.0f || v.z != 0.0f) p.kinematics.heading = wrap_angle(std::atan2(v.x, v.z));
  update_run_cycle(p, true);
}

void change_speed(PERSON& p, float acceleration) {
  const float speed = p.kinematics.speed + acceleration * frame_time();
  lay_velocity_along_heading(p, speed);
  update_run_cycle(p, true);
}
