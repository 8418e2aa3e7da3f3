/*
 * Routes the match camera through a table of static mode objects, indexed by mode number.
 * start_cameras fills the table and stop_cameras empties it, so outside a match a lookup gives
 * null and switching or updating does nothing. Event starts and requests choose a mode from two
 * numbers, the current mode and the saved user mode, and then go through switch_camera_mode, which
 * pairs stop with start. The modes share the global view: update_camera lets the current one write
 * it and then boxes the eye, and camera_to_engine converts the result.
 */
#include "presentation/camera_director.h"

#include <initializer_list>

#include "engine/engine_camera.h"
#include "match_model/ball.h"
#include "presentation/camera_controller.h"
#include "presentation/celebration_camera.h"
#include "presentation/line_out_camera.h"
#include "presentation/look_at_camera.h"
#include "presentation/match_sources.h"
#include "presentation/place_kick_camera.h"
#include "presentation/replay_cameras.h"
#include "presentation/ruck_maul_cameras.h"
#include "presentation/scrum_camera.h"
#include "presentation/side_on_camera.h"
#include "presentation/user_camera.h"

VECTOR_3D camera_box_min;
VECTOR_3D camera_box_max;
CAMERA_CONTROLLER* camera_modes[CAMERA_MODE_COUNT] = {};
int32_t current_camera_mode = -1;
int32_t user_camera_mode = CAMERA_MODE_BEHIND_PLAY;
CAMERA_SNAPSHOT replay_camera_snapshot;

namespace {

// The pitch (dead-ball lines at x = 72.5, touchlines at z = 34.5) with 20 m beyond it.
constexpr VECTOR_3D BOX_MIN{-92.5f, 1.0f, -54.5f};
constexpr VECTOR_3D BOX_MAX{92.5f, 50.0f, 54.5f};
constexpr VECTOR_3D START_EYE{-50.0f, 15.0f, -25.0f};
constexpr VECTOR_3D START_TARGET{50.0f, 1.0f, 35.0f};
// 30 degrees in radians, shared by the behind-play, scrum, ruck, maul and place-kick set-ups.
constexpr float EVENT_ELEVATION = 0.5235988f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr VECTOR_3D FREE_REPLAY_EYE_OFFSET{0.0f, 2.0f, -10.0f};
// The side-on cameras' eye line, 20 m beyond the -z touchline.
constexpr float SIDE_ON_EYE_LINE_Z = -54.5f;

// All nineteen modes in one unit, so they are built in this order before anything can use them.
CAMERA_CONTROLLER still_camera;
USER_CONTROLLER behind_play_camera;
SIDE_ON_CONTROLLER side_on_high_camera;
SIDE_ON_CONTROLLER side_on_low_camera;
SIDE_ON_CONTROLLER side_on_medium_camera;
SCRUM_CONTROLLER scrum_camera;
RUCK_CONTROLLER ruck_camera;
MAUL_CONTROLLER maul_camera;
LINE_OUT_CONTROLLER line_out_camera;
PLACE_KICK_CONTROLLER kick_off_camera;
PLACE_KICK_CONTROLLER goal_kick_camera;
PLACE_KICK_CONTROLLER conversion_camera;
PLACE_KICK_CONTROLLER touch_kick_camera;
KICK_FOLLOW_CONTROLLER kick_follow_camera;
REPLAY_FREE_CONTROLLER replay_free_camera;
INSTANT_REPLAY_CONTROLLER instant_replay_camera;
LOOK_AT_CONTROLLER scripted_camera;
INTRO_CONTROLLER intro_camera;
CELEBRATION_CONTROLLER celebration_camera;

// The position in this list is the mode number, so the order must match CAMERA_MODE: entry 5 is
// the scrum camera because CAMERA_MODE_SCRUM is 5.
CAMERA_CONTROLLER* const MODE_OBJECTS[CAMERA_MODE_COUNT] = {
    &still_camera,        &behind_play_camera, &side_on_high_camera, &side_on_low_camera,   &side_on_medium_camera,
    &scrum_camera,        &ruck_camera,        &maul_camera,         &line_out_camera,      &kick_off_camera,
    &goal_kick_camera,    &conversion_camera,  &touch_kick_camera,   &kick_follow_camera,   &replay_free_camera,
    &instant_replay_camera, &scripted_camera,  &intro_camera,        &celebration_camera,
};

bool is_mode_number(int32_t mode) { return mode >= 0 && mode < CAMERA_MODE_COUNT; }

// The mode's object while the table is filled; none for a number outside it.
CAMERA_CONTROLLER* mode_object(int32_t mode) { return is_mode_number(mode) ? camera_modes[mode] : nullptr; }

// Stop the current mode, make the new one current, start it. The old mode keeps its active byte.
void switch_camera_mode(int32_t mode) {
  CAMERA_CONTROLLER* next = mode_object(mode);
  // An unknown mode, or an empty table, leaves the current mode running; the check has to come
  // before the stop.
  if (next == nullptr) return;
  if (CAMERA_CONTROLLER* current = mode_object(current_camera_mode)) current->stop();
  // The number changes before start() runs, so code reached from start() already sees the new mode
  // as current. Switching to the mode that is already current stops and restarts it.
  current_camera_mode = mode;
  next->start();
}

// The ruck, maul and replay cameras' start: with a user mode saved the event camera starts (again
// when current); otherwise an event camera in progress gives way to the saved mode.
void start_event_camera(int32_t mode) {
  // With mode 2 saved, a ruck start switches to 6. With mode 0 saved and 6 current, it switches to
  // 0 instead; with 0 saved and 3 current, nothing changes.
  if (is_user_camera_mode(user_camera_mode)) {
    switch_camera_mode(mode);
  } else if (!is_user_camera_mode(current_camera_mode)) {
    switch_camera_mode(user_camera_mode);
  }
}

// The modes that play a path: after a replay they jump to their held shot.
bool plays_path(int32_t mode) {
  switch (mode) {
    case CAMERA_MODE_SCRUM:
    case CAMERA_MODE_LINE_OUT:
    case CAMERA_MODE_KICK_OFF:
    case CAMERA_MODE_GOAL_KICK:
    case CAMERA_MODE_CONVERSION:
    case CAMERA_MODE_TOUCH_KICK:
    case CAMERA_MODE_INTRO:
      return true;
    default:
      return false;
  }
}

bool in_replay() { return replay_sources().is_replay_playback() != 0; }

// The free replay camera while its set-up holds.
REPLAY_FREE_CONTROLLER* steered_replay_camera() {
  return replay_free_camera.active != 0 ? &replay_free_camera : nullptr;
}

// Metres become hundredths, with x and y negated: the start eye (-50, 15, -25) becomes (5000,
// -1500, -2500).
VECTOR_3D engine_point(const VECTOR_3D& metres) { return VECTOR_3D(-100.0f * metres.x, -100.0f * metres.y, 100.0f * metres.z); }

}  // namespace

void start_cameras(int32_t start_mode, int32_t user_mode) {
  camera_box_min = BOX_MIN;
  camera_box_max = BOX_MAX;
  camera_eye = START_EYE;
  camera_target = START_TARGET;
  camera_fov = CAMERA_DEFAULT_FOV;
  for (int32_t mode = 0; mode < CAMERA_MODE_COUNT; ++mode) camera_modes[mode] = MODE_OBJECTS[mode];
  instant_replay_camera.init();
  // The still camera is a plain base controller with no init of its own, so its active byte is set
  // here. Its update is empty, which is what holds the view.
  still_camera.active = 1;
  behind_play_camera.init(EVENT_ELEVATION);
  side_on_high_camera.init(SIDE_ON_EYE_LINE_Z, 35.0f, SIDE_ON_FOV_NEAREST, 0);
  side_on_low_camera.init(SIDE_ON_EYE_LINE_Z, 10.0f, SIDE_ON_FOV_FIXED, 1);
  side_on_medium_camera.init(SIDE_ON_EYE_LINE_Z, 25.0f, SIDE_ON_FOV_FIXED, 1);
  scrum_camera.init(EVENT_ELEVATION);
  ruck_camera.init(EVENT_ELEVATION);
  maul_camera.init(EVENT_ELEVATION);
  line_out_camera.init();
  kick_off_camera.init(EVENT_ELEVATION, 0);
  goal_kick_camera.init(EVENT_ELEVATION, 1);
  conversion_camera.init(EVENT_ELEVATION, 1);
  touch_kick_camera.init(EVENT_ELEVATION, 0);
  kick_follow_camera.init(0);
  replay_free_camera.init();
  scripted_camera.init_at(START_EYE, START_TARGET);
  intro_camera.init();
  celebration_camera.init();
  user_camera_submode = USER_SUBMODE_BEHIND;
  // A start mode outside 0-18 falls back to the still camera, so the table lookup below stays in
  // range. The user mode is stored unchecked; a value outside 1-4 counts as no user mode saved.
  current_camera_mode = is_mode_number(start_mode) ? start_mode : CAMERA_MODE_STILL;
  user_camera_mode = user_mode;
  // Started directly, as no earlier mode is to be stopped, and last, so that start() finds the
  // view, the table and the saved mode in place.
  camera_modes[current_camera_mode]->start();
}

void stop_cameras() {
  if (CAMERA_CONTROLLER* current = mode_object(current_camera_mode)) current->stop();
  current_camera_mode = -1;
  // The loop takes each entry by reference so that it can null it. The objects are static and are
  // not freed, so a later start_cameras can fill the table again.
  for (CAMERA_CONTROLLER*& mode : camera_modes) {
    if (mode != nullptr) mode->shutdown();
    mode = nullptr;
  }
}

void update_camera() {
  camera_tick_seconds = replay_sources().frame_time();
  if (CAMERA_CONTROLLER* current = mode_object(current_camera_mode)) current->update();
  // The clamp follows the update because modes write the eye directly. Only the eye is held in the
  // box; the target may lie outside it.
  clamp_to_camera_box(camera_eye);
}

void camera_to_engine() {
  const VECTOR_3D eye = engine_point(camera_eye);
  const VECTOR_3D target = engine_point(camera_target);
  camera_set(&eye, &target, 0.0f);
  camera_set_fov(camera_fov * DEGREES_PER_RADIAN);
}

void request_camera_mode(int32_t mode) {
  if (!is_mode_number(mode)) return;
  if (is_user_camera_mode(mode) && mode != current_camera_mode) {
    // Saving it stops and starts it once more: it ends current and saved.
    switch_camera_mode(mode);
    set_user_camera_mode(mode);
  } else if (may_switch_camera(mode)) {
    // Reached by event modes and by a repeat of the current user mode. With mode 1 saved and
    // current, requesting 1 restarts it; with 2 saved and current, requesting 2 does nothing.
    switch_camera_mode(mode);
  } else if (!is_user_camera_mode(current_camera_mode)) {
    switch_camera_mode(user_camera_mode);
  }
}

void set_user_camera_mode(int32_t mode) {
  if (!is_mode_number(mode)) return;
  user_camera_mode = mode;
  // While an event camera is current the choice is only saved, and the shot is not interrupted.
  if (is_user_camera_mode(current_camera_mode)) switch_camera_mode(mode);
}

void return_to_user_camera() { request_camera_mode(user_camera_mode); }

uint8_t start_ruck_camera() {
  start_event_camera(CAMERA_MODE_RUCK);
  // Read after the switch, from the ruck camera itself, whichever mode the switch ended on.
  return ruck_camera.side_word != 1 ? 1 : 0;
}

uint8_t start_maul_camera() {
  start_event_camera(CAMERA_MODE_MAUL);
  return maul_camera.side_word != 1 ? 1 : 0;
}

void start_replay_camera() { start_event_camera(CAMERA_MODE_INSTANT_REPLAY); }

void start_free_replay_camera() {
  // The mode and view must be saved first, as the lines below overwrite both. A focus of (10, 1,
  // 5) then puts the eye at (10, 3, -5).
  replay_camera_snapshot.mode = current_camera_mode;
  replay_camera_snapshot.eye = camera_eye;
  replay_camera_snapshot.target = camera_target;
  replay_camera_snapshot.fov = camera_fov;
  const VECTOR_3D focus = *get_camera_focus_point();
  camera_eye = focus + FREE_REPLAY_EYE_OFFSET;
  camera_target = focus;
  start_event_camera(CAMERA_MODE_REPLAY_FREE);
}

void restore_camera_after_replay() {
  // The saved mode comes back by the request rules.
  const int32_t saved = replay_camera_snapshot.mode;
  // The request comes before the view is written, so the restored view replaces whatever the
  // mode's start() put there. The request may end on another mode: with 3 saved as user mode, a
  // snapshot of mode 0 leads to 3, still with the snapshot's view.
  request_camera_mode(saved);
  CAMERA_CONTROLLER* current = mode_object(current_camera_mode);
  if (plays_path(saved) && current != nullptr) {
    current->get_view(camera_eye, camera_target, camera_fov);
  } else {
    camera_eye = replay_camera_snapshot.eye;
    camera_target = replay_camera_snapshot.target;
    camera_fov = replay_camera_snapshot.fov;
  }
}

const CAMERA_SNAPSHOT* get_replay_camera_snapshot() {
  return current_camera_mode == CAMERA_MODE_REPLAY_FREE ? &replay_camera_snapshot : nullptr;
}

uint8_t set_scripted_camera_view(const VECTOR_3D& eye, const VECTOR_3D& target, uint8_t snap) {
  if (current_camera_mode != CAMERA_MODE_SCRIPTED || mode_object(CAMERA_MODE_SCRIPTED) == nullptr) return 0;
  // The goals keep the current field of view, so a scripted shot changes only eye and target.
  scripted_camera.set_view(&eye, &target, camera_fov, 0);
  if (snap) scripted_camera.snap();
  return 1;
}

uint8_t is_camera_busy() {
  CAMERA_CONTROLLER* current = mode_object(current_camera_mode);
  return current != nullptr ? current->is_busy() : 0;
}

uint8_t is_scrum_camera_ready() { return scrum_camera.camera_ready; }

int32_t current_camera_state() {
  CAMERA_CONTROLLER* current = mode_object(current_camera_mode);
  return current != nullptr ? current->shot_state() : -1;
}

// Relies on the four user modes being numbered consecutively, 1 to 4.
uint8_t is_user_camera_mode(int32_t mode) { return mode >= CAMERA_MODE_BEHIND_PLAY && mode <= CAMERA_MODE_SIDE_ON_MEDIUM ? 1 : 0; }

uint8_t may_switch_camera(int32_t mode) {
  // Behind-play accepts any number here; request_camera_mode has already checked the range. With
  // side-on mode 3 saved, 5 to 18 pass and 0 to 4 do not; with no user mode saved, nothing passes.
  if (user_camera_mode == CAMERA_MODE_BEHIND_PLAY) return 1;
  return is_user_camera_mode(user_camera_mode) && mode >= CAMERA_MODE_SCRUM && mode <= CAMERA_MODE_CELEBRATION ? 1 : 0;
}

void clamp_to_camera_box(VECTOR_3D& point) {
  // Pointers let one loop write the clamped values back into the point: with the start box, a y of
  // 0.2 becomes 1 and a y of 60 becomes 50.
  float* const values[3] = {&point.x, &point.y, &point.z};
  const float mins[3] = {camera_box_min.x, camera_box_min.y, camera_box_min.z};
  const float maxes[3] = {camera_box_max.x, camera_box_max.y, camera_box_max.z};
  for (int32_t i = 0; i < 3; ++i) {
    if (*values[i] < mins[i]) *values[i] = mins[i];
    if (*values[i] > maxes[i]) *values[i] = maxes[i];
  }
}

void get_camera_box(VECTOR_3D& min, VECTOR_3D& max) {
  min = camera_box_min;
  max = camera_box_max;
}

PLAYER* get_camera_focus_player() { return in_replay() ? ball.display_holder : ball.holder; }

// Points into the live ball, so the value moves with play; copy it to keep a fixed point, as
// start_free_replay_camera does.
const VECTOR_3D* get_camera_focus_point() { return in_replay() ? &ball.display_body.position : &ball.body.position; }

// This and the steering calls below depend on the free replay camera's active byte, not on the
// current mode number, and are ignored while it is zero.
void replay_camera_follow_ball() {
  if (REPLAY_FREE_CONTROLLER* camera = steered_replay_camera()) camera->replay_camera_follow_ball();
}

void replay_camera_follow_player(PERSON* player) {
  if (REPLAY_FREE_CONTROLLER* camera = steered_replay_camera()) camera->replay_camera_follow_player(player);
}

void replay_camera_orbit(float angle) {
  if (REPLAY_FREE_CONTROLLER* camera = steered_replay_camera()) camera->replay_camera_orbit(angle);
}

void replay_camera_tilt(float angle) {
  if (REPLAY_FREE_CONTROLLER* camera = steered_replay_camera()) camera->replay_camera_tilt(angle);
}

void replay_camera_zoom(float factor) {
  if (REPLAY_FREE_CONTROLLER* camera = steered_replay_camera()) camera->replay_camera_zoom(factor);
}
