/*
 * Steps the line-out and match-opening cameras through one state machine. start() picks the path
 * file and an opening view; update() then goes from path to held view to following, waiting at
 * each change for the current sub-camera to settle. The opening camera inherits update() and
 * get_view() and replaces the start, the centre, the path call, the held view and the release
 * test.
 */
#include "presentation/line_out_camera.h"

#include <cmath>

#include "core/random.h"
#include "presentation/camera_director.h"
#include "presentation/match_sources.h"

namespace {

constexpr int32_t LINE_OUT_PATHS = 10;
constexpr VECTOR_3D INTRO_START_EYE{0.0f, 25.0f, -65.0f};
// Across halfway from behind the -z touchline to 2.5 m inside the far one.
constexpr VECTOR_3D INTRO_HOLD_EYE{0.0f, 15.0f, -31.0f};
constexpr VECTOR_3D INTRO_HOLD_TARGET{0.0f, 2.0f, 32.0f};

}  // namespace

VECTOR_3D LINE_OUT_CONTROLLER::centre() const {
  VECTOR_3D mark;
  replay_sources().decision_mark(mark);
  return mark;
}

void LINE_OUT_CONTROLLER::start() {
  // With a non-negative draw n runs from 1 to 10: 27 gives 27 % 10 + 1 = 8.
  const int32_t n = random_int() % LINE_OUT_PATHS + 1;
  // A ball exactly on z = 0 takes the unflipped set.
  flipped = get_camera_focus_point()->z > 0.0f ? 1 : 0;
  file_name = camera_path_file_name(flipped != 0 ? CAMERA_PATH_SET::line_out_flipped : CAMERA_PATH_SET::line_out, n);
  const VECTOR_3D mark = centre();
  camera_eye = mark + VECTOR_3D(0.0f, 16.0f, flipped != 0 ? 30.0f : 9.0f);
  camera_target = mark;
  camera_fov = CAMERA_DEFAULT_FOV;
  state = EVENT_CAMERA_STARTED;
}

void LINE_OUT_CONTROLLER::enter_path() {
  play_path(0, 0);
  camera_target = centre();
}

void LINE_OUT_CONTROLLER::hold() {
  const VECTOR_3D mark = centre();
  const VECTOR_3D eye = mark + (flipped != 0 ? VECTOR_3D(0.0f, 16.0f, -32.0f) : VECTOR_3D(0.0f, 13.0f, -14.0f));
  const VECTOR_3D target = mark + (flipped != 0 ? VECTOR_3D(0.0f, 1.0f, -5.0f) : VECTOR_3D(0.0f, 1.0f, 5.0f));
  // Taken from the held target, 5 m from the mark: with the flipped set and a mark at z = 35 the
  // target is at z = 30, so the shot is released once the ball's |z| drops below 30.
  release_distance = std::fabs(target.z);
  hold_at(eye, target);
}

bool LINE_OUT_CONTROLLER::ball_released() const { return std::fabs(get_camera_focus_point()->z) < release_distance; }

// The eye stays where it is; the target follows the ball.
void LINE_OUT_CONTROLLER::follow_from_here() {
  end_current_sub();
  // The current eye as goal leaves the eye spring nothing to pull. This must come before start(),
  // which resets the field of view that is taken as the goal here.
  follow_look.init_follow(camera_eye.x, camera_eye.y, camera_eye.z);
  current_sub = &follow_look;
  follow_look.start();
  state = EVENT_CAMERA_FOLLOWING;
}

void LINE_OUT_CONTROLLER::update() {
  switch (state) {
    case EVENT_CAMERA_STARTED:
      enter_path();
      break;
    case EVENT_CAMERA_PATH:
      if (current_sub->is_settled()) hold();
      break;
    case EVENT_CAMERA_HELD:
      if (current_sub->is_settled() && ball_released()) follow_from_here();
      break;
    default:
      break;
  }
  // Runs after the change of shot, so a sub-camera chosen above gets its first step in the same
  // tick.
  update_current_sub();
}

void LINE_OUT_CONTROLLER::get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
  end_current_sub();
  // start() is not run here, so flipped and file_name must still hold what an earlier start()
  // chose.
  enter_path();
  hold();
  update();
  give_hold_goals(eye, target, fov);
}

void INTRO_CONTROLLER::start() {
  file_name = camera_path_file_name(CAMERA_PATH_SET::intro, 1);
  camera_eye = INTRO_START_EYE;
  camera_target = centre();
  camera_fov = CAMERA_DEFAULT_FOV;
  state = EVENT_CAMERA_STARTED;
}

// Always played mirrored in z.
void INTRO_CONTROLLER::enter_path() {
  play_path(1, 0);
  camera_target = centre();
}

void INTRO_CONTROLLER::hold() { hold_at(INTRO_HOLD_EYE, INTRO_HOLD_TARGET); }
