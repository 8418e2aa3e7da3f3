/*
 * Runs the scrum shot as a small state machine. start sets the opening view, the first update
 * begins the chosen path, and when that has settled, update raises camera_ready and changes to the
 * held view. From then on the goals are recomputed from the push body on each update, so the view
 * follows the scrum.
 */
#include "presentation/scrum_camera.h"

#include <cmath>

#include "core/random.h"
#include "match_model/player.h"
#include "match_model/team.h"
#include "presentation/camera_director.h"
#include "presentation/match_sources.h"

namespace {

constexpr int32_t SCRUM_PATHS = 10;
// 8 m from a scrum across the pitch, 30 m from one along it.
constexpr float NEAR_DISTANCE = 8.0f;
constexpr float ALONG_EXTRA = 22.0f;

}  // namespace

void SCRUM_CONTROLLER::init(float elevation_value) {
  init_shots();
  elevation = elevation_value;
  camera_ready = 0;
}

VECTOR_3D SCRUM_CONTROLLER::centre() const {
  VECTOR_3D body;
  replay_sources().contest_push_position(body);
  return VECTOR_3D(body.x, 1.0f, body.z);
}

// The eye lies on the line from the scrum-half through the centre. Its distance grows with the
// line's x part: 8 m at 0, about 23.6 m at 45 degrees and 30 m at 1. At an elevation of 30 degrees
// the height is half that distance.
VECTOR_3D SCRUM_CONTROLLER::eye_point(uint8_t mirror_z, uint8_t mirror_x) const {
  const VECTOR_3D q = centre();
  const int32_t team = replay_sources().contest_team();
  // On the ground: the centre stands 1 m up, the scrum-half does not.
  VECTOR_3D d(0.0f, 0.0f, -1.0f);
  if (team == 0 || team == 1) {
    const VECTOR_3D& s = teams[team].players[SCRUM_HALF_SLOT].kinematics.position;
    const float dx = q.x - s.x;
    const float dz = q.z - s.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A scrum-half on the centre has no direction: the eye goes toward -z.
    if (length > 0.0f) d = VECTOR_3D(dx / length, 0.0f, dz / length);
  }
  const float distance = NEAR_DISTANCE + ALONG_EXTRA * std::fabs(d.x);
  if (mirror_z != 0) d.z = -d.z;
  if (mirror_x != 0) d.x = -d.x;
  return VECTOR_3D(q.x + d.x * distance, distance * std::sin(elevation), q.z + d.z * distance);
}

void SCRUM_CONTROLLER::start() {
  // The remainder is moved up by one, so 0 picks path 1 and 9 picks path 10.
  file_name = camera_path_file_name(CAMERA_PATH_SET::scrum, random_int() % SCRUM_PATHS + 1);
  camera_ready = 0;
  // Without a focus player flip_z keeps its earlier value.
  if (const PLAYER* focus = get_camera_focus_player()) flip_z = focus->side == 1 ? 0 : 1;
  flip_x = 1;
  // The opening view is not mirrored in x although flip_x is already 1; own_eye_point, used for
  // the hold, is.
  camera_eye = eye_point(flip_z, 0);
  camera_target = centre();
  camera_fov = CAMERA_DEFAULT_FOV;
  state = EVENT_CAMERA_STARTED;
}

void SCRUM_CONTROLLER::enter_path() {
  play_path(0, 0);
  // Written after play_path, so the centre replaces any target the path's start may have set.
  camera_target = centre();
}

void SCRUM_CONTROLLER::hold() { hold_at(own_eye_point(), centre()); }

// The held eye always on the -z side of the centre, following the scrum.
void SCRUM_CONTROLLER::write_hold_goals() {
  VECTOR_3D eye = own_eye_point();
  const VECTOR_3D q = centre();
  // Reflects the eye about the centre: with the centre at z 10, an eye at 12 moves to 8.
  if (eye.z > q.z) eye.z = q.z - (eye.z - q.z);
  hold_look.goal_eye = eye;
  hold_look.goal_target = q;
  hold_look.goal_fov = camera_fov;
  hold_look.follow_focus = 0;
}

void SCRUM_CONTROLLER::update() {
  switch (state) {
    case EVENT_CAMERA_STARTED:
      enter_path();
      break;
    case EVENT_CAMERA_PATH:
      if (current_sub->is_settled()) {
        camera_ready = 1;
        hold();
        // Follows hold at once, because hold passes the unreflected eye; the goals are put on the
        // -z side before the camera moves this tick.
        write_hold_goals();
      }
      break;
    case EVENT_CAMERA_HELD:
      write_hold_goals();
      break;
    default:
      break;
  }
  // Runs after the state change, so a path or hold begun above already gets its first step in this
  // tick.
  update_current_sub();
}

void SCRUM_CONTROLLER::get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
  end_current_sub();
  enter_path();
  hold();
  // The path is cut short here and never settles, so readiness is raised by hand; otherwise the
  // put-in would go on waiting.
  camera_ready = 1;
  update();
  give_hold_goals(eye, target, fov);
}
