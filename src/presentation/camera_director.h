// The camera director owns the one match camera: the view that the current mode writes
// (camera_controller.h), the box the eye must stay in, the table of the 19 modes and the rules by
// which the match, the replay and the menus switch between them. Exactly one mode is current and
// only it is updated, once per tick; the world frame hands the view to the engine once per frame.
// Main thread only.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

class CAMERA_CONTROLLER;
struct PERSON;
struct PLAYER;

enum CAMERA_MODE : int32_t {
  CAMERA_MODE_STILL = 0,
  // The user cameras: behind play, then side-on high, low and medium.
  CAMERA_MODE_BEHIND_PLAY = 1,
  CAMERA_MODE_SIDE_ON_HIGH = 2,
  CAMERA_MODE_SIDE_ON_LOW = 3,
  CAMERA_MODE_SIDE_ON_MEDIUM = 4,
  CAMERA_MODE_SCRUM = 5,
  CAMERA_MODE_RUCK = 6,
  CAMERA_MODE_MAUL = 7,
  CAMERA_MODE_LINE_OUT = 8,
  CAMERA_MODE_KICK_OFF = 9,
  CAMERA_MODE_GOAL_KICK = 10,
  CAMERA_MODE_CONVERSION = 11,
  CAMERA_MODE_TOUCH_KICK = 12,
  CAMERA_MODE_KICK_FOLLOW = 13,
  CAMERA_MODE_REPLAY_FREE = 14,
  CAMERA_MODE_INSTANT_REPLAY = 15,
  CAMERA_MODE_SCRIPTED = 16,
  CAMERA_MODE_INTRO = 17,
  CAMERA_MODE_CELEBRATION = 18,
};
constexpr int32_t CAMERA_MODE_COUNT = 19;

struct CAMERA_SNAPSHOT {
  int32_t mode = 0;
  VECTOR_3D eye;
  VECTOR_3D target;
  float fov = 0.0f;
};

extern VECTOR_3D camera_box_min;
extern VECTOR_3D camera_box_max;
// Filled by start_cameras, emptied by stop_cameras.
extern CAMERA_CONTROLLER* camera_modes[CAMERA_MODE_COUNT];
// -1 outside a match.
extern int32_t current_camera_mode;
// The user camera (1-4) that event cameras give way to.
extern int32_t user_camera_mode;
extern CAMERA_SNAPSHOT replay_camera_snapshot;

// Match start: the eye box, the start view (-50, 15, -25) looking at (50, 1, 35) at 45 degrees,
// every mode set up, then the start mode started.
void start_cameras(int32_t start_mode, int32_t user_mode);
// Match end: the current mode stopped, then every mode shut down and the table emptied.
void stop_cameras();
// The tick's frame time for every spring, the current mode's step, then the eye into the box.
void update_camera();
// The view in engine units ((-100 x, -100 y, 100 z), roll 0), the field of view in degrees.
void camera_to_engine();

// Switching always stops the current mode and starts the new one; a request of a mode outside
// 0-18 does nothing. A user mode is switched to and saved; with the behind-play camera saved every
// request is honoured (a repeat restarts the mode), with a side-on one only event cameras; else a
// user mode in progress stays and an event camera gives way to the saved user mode.
void request_camera_mode(int32_t mode);
// Saves the user mode and, while a user mode is current, switches to it.
void set_user_camera_mode(int32_t mode);
void return_to_user_camera();
// With a user mode saved the ruck (maul) camera starts, restarting it when current; otherwise an
// event camera gives way to the saved user mode. True unless the camera looks from the wrong side.
uint8_t start_ruck_camera();
uint8_t start_maul_camera();
void start_replay_camera();
// Saves the view for the replay's end, puts the eye 10 m behind and 2 m above the focus, then
// starts the free replay camera as the ruck camera starts.
void start_free_replay_camera();
// The saved mode comes back by the request rules; the path-playing modes jump to their held shot,
// every other mode takes the saved view.
void restore_camera_after_replay();
// While the free replay camera is current, else none.
const CAMERA_SNAPSHOT* get_replay_camera_snapshot();
// Only in the scripted mode (16): its goals set with the current field of view, put there at once
// with snap. False, and nothing changed, in any other mode.
uint8_t set_scripted_camera_view(const VECTOR_3D& eye, const VECTOR_3D& target, uint8_t snap);
// True while a set-piece camera plays its scripted opening shot.
uint8_t is_camera_busy();
// The scrum camera's opening shot is over (the put-in waits for it); cleared when it starts.
uint8_t is_scrum_camera_ready();
// The current event camera's shot (see event_camera.h); -1 for a mode without shots.
int32_t current_camera_state();
uint8_t is_user_camera_mode(int32_t mode);
uint8_t may_switch_camera(int32_t mode);
// Each coordinate raised to the box's minimum, then lowered to its maximum.
void clamp_to_camera_box(VECTOR_3D& point);
void get_camera_box(VECTOR_3D& min, VECTOR_3D& max);
// The ball's holder and position, or the replay's display ball's during replay playback.
PLAYER* get_camera_focus_player();
const VECTOR_3D* get_camera_focus_point();

// The replay screen's steering, passed to the free replay camera while it is set up.
void replay_camera_follow_ball();
void replay_camera_follow_player(PERSON* person);
void replay_camera_orbit(float angle);
void replay_camera_tilt(float angle);
void replay_camera_zoom(float factor);
