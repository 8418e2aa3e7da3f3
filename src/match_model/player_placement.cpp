// Small player operations the rest of the match model leans on: the kicker's placement at a set
// spot and his sidesteps round the ball while the kick is aimed, the distance and side tests, the
// playing-area and ruck tests and the control marker.
#include "match_model/player_placement.h"

#include <cmath>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"
#include "match_model/team.h"

int32_t run_up_state = RUN_UP_AIMING;
float run_up_aim = 0.0f;
float run_up_seen_direction = 0.0f;
float run_up_turn_target = 0.0f;
int32_t run_up_step_count = 0;
int32_t run_up_step_index = 0;
float run_up_step_turn = 0.0f;
VECTOR_3D sidestep_offset;
VECTOR_3D small_sidestep_offset;
float sidestep_turn = 0.0f;
float small_sidestep_turn = 0.0f;

namespace {

constexpr int32_t PHASE_GOAL_KICK = 29;
constexpr int32_t PHASE_CONVERSION_KICK = 51;
constexpr int32_t PHASE_RUCK_FORMING = 44;
constexpr int32_t PHASE_RUCK_CONTEST = 45;
constexpr float PLAYING_AREA_HALF_LENGTH = 72.5f;
constexpr float PLAYING_AREA_HALF_WIDTH = 34.5f;
constexpr float MARKER_SHRINK = 0.1f;
constexpr float MARKER_REST_SIZE = 1.1f;
constexpr int32_t ROOT_BONE = 0;

VECTOR_3D turned(VECTOR_3D v, float angle) {
  v.rotate_y(angle);
  return v;
}

// Taking the difference from zero brings a sum of angles back into the range angle_difference
// gives.
float wrap(float angle) { return angle_difference(angle, 0.0f); }

// The root bone's travel over the whole clip on this person's skeleton, from the origin.
VECTOR_3D sidestep_travel(const PLAYER& player, int32_t clip) {
  VECTOR_3D position;
  MATRIX_3x3 rotation;
  animation_seam().pose_bone_frame_at(player.pose, position, rotation, clip, ROOT_BONE, anim_get_end_time(clip), 0,
                                      0.0f);
  return position;
}

// Where he stands for the turn angle theta: the spot less the contact offset turned by it.
VECTOR_3D stand_point(const VECTOR_3D& contact_offset, const VECTOR_3D& spot, float theta) {
  VECTOR_3D p = spot - turned(contact_offset, theta);
  p.y = 0.0f;
  return p;
}

}  // namespace

// A chord c on a circle of radius r spans the angle 2 * asin(c / 2r): chord 1 at radius 1 gives a
// ratio of 0.5 and a turn of about 1.047 radians.
float sidestep_turn_for(float chord, float radius) {
  // The chord cannot be longer than the diameter: past it the sine's argument would leave its
  // range and the turn would be no number.
  float half_ratio = radius > 0.0f ? 0.5f * chord / radius : 1.0f;
  // Written as a negated test so that a ratio that is not a number also becomes 1, which gives a
  // half turn.
  if (!(half_ratio < 1.0f)) half_ratio = 1.0f;
  return 2.0f * std::asin(half_ratio);
}

bool point_inside_playing_area(VECTOR_3D p, VECTOR_3D o) {
  const VECTOR_3D q = p + o;
  return q.x >= -PLAYING_AREA_HALF_LENGTH && q.x <= PLAYING_AREA_HALF_LENGTH && q.z >= -PLAYING_AREA_HALF_WIDTH &&
         q.z <= PLAYING_AREA_HALF_WIDTH;
}

bool point_inside_playing_area(const VECTOR_3D& p) { return point_inside_playing_area(p, ZERO_VECTOR); }

// With atan2(x, z), heading 0 looks along +z and a direction along +x gives a quarter turn. The
// kick spot is rebuilt from his position and the turned offset, so it swings round with him; a
// heading changed without this would leave the spot behind.
void PLAYER::face_direction(VECTOR_3D d) {
  kinematics.heading = wrap(std::atan2(d.x, d.z));
  VECTOR_3D offset = kick_state.spot_offset;
  offset.y = 0.0f;
  kick_state.spot = kinematics.position + turned(offset, kinematics.heading);
}

// Sets up the values that move_to_kick_spot works from, so it must run first. He stands at the
// spot less the turned contact offset, so that offset ends exactly on the spot. The offset's
// horizontal length is the radius of the circle he walks round the spot when the aim changes.
void PLAYER::place_for_restart_kick(VECTOR_3D contact_offset, VECTOR_3D spot, VECTOR_3D aim, float delta) {
  const float a = std::atan2(aim.x, aim.z);
  run_up_seen_direction = a;
  run_up_aim = a;
  const VECTOR_3D v = turned(contact_offset, a + delta);
  // The direction from him to the spot, which differs from his heading of a + delta whenever the
  // contact offset is not straight ahead.
  kick_state.reference_heading = std::atan2(v.x, v.z);
  const float radius = horizontal_length(v);
  run_up_step_index = 0;
  run_up_step_count = 0;
  run_up_state = RUN_UP_AIMING;

  int32_t full = SIDESTEP;
  int32_t small = SMALL_SIDESTEP;
  const int32_t phase = match_seam().phase_id();
  // A carried ball decides the clips before the phase is looked at, so a kick from the hand never
  // uses the goal-kick pair.
  if (ball.has_carrier()) {
    full = SIDESTEP_FROM_HAND;
    small = SMALL_SIDESTEP_FROM_HAND;
  } else if (phase == PHASE_CONVERSION_KICK || phase == PHASE_GOAL_KICK) {
    full = SIDESTEP_AT_GOAL;
    small = SMALL_SIDESTEP_AT_GOAL;
  }
  // The travel is measured on his own skeleton and turned into an angle about the spot, giving the
  // thresholds for re-aiming. A travel of 0.5 at radius 2 turns him about 0.25 radians.
  sidestep_offset = sidestep_travel(*this, full);
  small_sidestep_offset = sidestep_travel(*this, small);
  sidestep_turn = sidestep_turn_for(horizontal_length(sidestep_offset), radius);
  small_sidestep_turn = sidestep_turn_for(horizontal_length(small_sidestep_offset), radius);

  kinematics.heading = wrap(a + delta);
  kinematics.set_position(VECTOR_3D(spot.x - v.x, 0.0f, spot.z - v.z));
}

// One step of the aiming and turning sequence. The aiming case returns the state to enter without
// storing it; only RUN_UP_SETTLE writes run_up_state here.
int32_t PLAYER::move_to_kick_spot(VECTOR_3D contact_offset, VECTOR_3D spot, VECTOR_3D aim, float delta) {
  const float a = std::atan2(aim.x, aim.z);
  const VECTOR_3D v = turned(contact_offset, a + delta);
  const VECTOR_3D stand(spot.x - v.x, 0.0f, spot.z - v.z);
  switch (run_up_state) {
    case RUN_UP_AIMING: {
      // The plain difference of the two directions, not wrapped.
      const float d = std::fabs(a - run_up_aim);
      // While the aim is still changing, only a difference larger than a full sidestep starts a
      // turn. A smaller one waits for a call in which the aim has held still. With turns of 0.25
      // and 0.10, an aim moved by 0.30 starts a full turn at once, while one moved by 0.18 starts
      // a small turn on the next call if it stays there.
      if (a != run_up_seen_direction) {
        run_up_seen_direction = a;
        if (d > sidestep_turn) {
          flags |= PERSON_STEERED_TURNING;
          return a > run_up_aim ? RUN_UP_FULL_TO_LARGER : RUN_UP_FULL_TO_SMALLER;
        }
        return RUN_UP_AIMING;
      }
      // A difference no larger than the small sidestep's turn is left as it is, so he does not
      // shuffle for tiny corrections.
      if (small_sidestep_turn < d && d <= sidestep_turn) {
        flags |= PERSON_STEERED_TURNING;
        return a > run_up_aim ? RUN_UP_SMALL_TO_LARGER : RUN_UP_SMALL_TO_SMALLER;
      }
      return RUN_UP_AIMING;
    }
    case RUN_UP_FULL_TO_LARGER:
    case RUN_UP_FULL_TO_SMALLER: {
      if ((flags & PERSON_STEERED_TURNING) == 0) return run_up_state;
      // The plan is made once per turn. Later changes of the aim do not alter it until
      // run_up_step_count is back at zero.
      if (run_up_step_count == 0) {
        run_up_turn_target = a;
        const VECTOR_3D to_stand = stand - kinematics.position;
        const float distance = horizontal_length(to_stand);
        const float step_length = anim_get_end_time(ball.has_carrier() ? SIDESTEP_FROM_HAND : SIDESTEP);
        // A sidestep of no length would divide by zero: the fewest steps are taken then.
        const float steps = step_length > 0.0f ? std::trunc(distance / step_length) : 0.0f;
        // Adding 2 keeps the count above zero, which marks the turn as planned and protects the
        // division below. A quotient of 3.7 gives 5 steps, so a turn of 0.5 is split into 0.1
        // each.
        run_up_step_count = static_cast<int32_t>(steps) + 2;
        run_up_step_turn = angle_difference(a, run_up_aim) / static_cast<float>(run_up_step_count);
      }
      // The angle at the end of the step in progress, hence index + 1: with five steps of 0.1,
      // index 0 leads to 0.1 and index 4 to the full 0.5. Steering from point to point keeps him
      // on the circle, where a straight line to the final place would cut across it.
      const float theta = run_up_aim + static_cast<float>(run_up_step_index + 1) * run_up_step_turn + delta;
      steer_to(stand_point(contact_offset, spot, theta), anim_get_end_time(SIDESTEP));
      return run_up_state;
    }
    case RUN_UP_SMALL_TO_LARGER:
    case RUN_UP_SMALL_TO_SMALLER: {
      // One step covers the whole difference. Unlike the full turn, the plan is made even when the
      // steering flag is already clear.
      if (run_up_step_count == 0) {
        run_up_turn_target = a;
        run_up_step_count = 1;
        run_up_step_turn = angle_difference(a, run_up_aim);
      }
      const float theta = run_up_aim + run_up_step_turn + delta;
      if ((flags & PERSON_STEERED_TURNING) != 0) {
        steer_to(stand_point(contact_offset, spot, theta), anim_get_end_time(SMALL_SIDESTEP));
      }
      return run_up_state;
    }
    case RUN_UP_TURN_FINISHED:
      return RUN_UP_TURN_FINISHED;
    case RUN_UP_SETTLE: {
      motion_flags &= ~MOTION_TURN_ON_SPOT;
      // He is placed from run_up_aim, not from the aim passed in, so it must already hold the
      // direction the turn ended on; this method does not update it.
      const float theta = run_up_aim + delta;
      kinematics.heading = wrap(theta);
      kinematics.set_position(stand_point(contact_offset, spot, theta));
      // A leftover request would otherwise steer him away from the place just set.
      clear_move_request();
      run_up_state = RUN_UP_AIMING;
      return RUN_UP_AIMING;
    }
    default:
      return run_up_state;
  }
}

// Uses the square stored by the last distance refresh, so it is only as fresh as that. A distance
// of exactly r is outside, whereas is_within_of_point measures now and includes it.
bool PLAYER::is_within_ball_range(float r) const { return r * r > ball_distance_sq; }

bool PLAYER::is_within_of_player(const PLAYER& other, float r) const {
  return is_within_of_point(other.kinematics.position, r);
}

bool PLAYER::is_within_of_point(VECTOR_3D p, float r) const {
  const float dx = p.x - kinematics.position.x;
  const float dz = p.z - kinematics.position.z;
  return dx * dx + dz * dz <= r * r;
}

// Side 0 has smaller x behind it, the other side larger x. A player level with the point is not
// behind it for either side.
int32_t PLAYER::is_behind_point(VECTOR_3D p) const {
  if (side == 0) return kinematics.position.x < p.x ? 1 : 0;
  return kinematics.position.x > p.x ? 1 : 0;
}

bool PLAYER::is_in_contest() const { return get_team().contest_group.is_member(this); }

// While the ruck is forming, every player counts as near wherever he stands. In the contest he
// must be strictly inside the pack's extents, so extents left at zero contain nobody.
bool PLAYER::is_near_ruck() const {
  const int32_t phase = match_seam().phase_id();
  if (phase == PHASE_RUCK_FORMING) return true;
  if (phase != PHASE_RUCK_CONTEST) return false;
  float min_x = 0.0f;
  float max_x = 0.0f;
  float min_z = 0.0f;
  float max_z = 0.0f;
  match_seam().contest_pack_extents(min_x, max_x, min_z, max_z);
  const VECTOR_3D& p = kinematics.position;
  return p.x > min_x && p.x < max_x && p.z > min_z && p.z < max_z;
}

void PLAYER::draw_control_marker(int32_t marker, int32_t /*device*/) {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  // An enlarged marker shrinks by a fixed amount per call, not per second: from 2.0 it takes about
  // nine calls to settle, after which it is drawn unscaled. More than one call a frame would speed
  // this up.
  if (control_marker_size > MARKER_REST_SIZE) {
    control_marker_size -= MARKER_SHRINK;
    const VECTOR_3D scale(control_marker_size, 0.0f, control_marker_size);
    presentation.place_marker(marker, kinematics.position, get_heading(), 0.0f, 0.0f, &scale);
    return;
  }
  presentation.place_marker(marker, kinematics.position, get_heading(), 0.0f, 0.0f, nullptr);
}
