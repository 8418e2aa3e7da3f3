// The pause menu's View Replay page: the whole recording plays back from its oldest frame under
// the free replay camera. A panel in the lower left corner holds a jog dial that sets the speed
// while it is turned (45 degrees play at the play button's speed, either limit at 165), a play
// button in its centre, a position slider over the recording and an exit icon; a marker blinks at
// the top right. Outside the panel the mouse and the pads turn, tilt and zoom the camera, pick a
// person or the ball to follow, and hide or show the panel. Leaving finishes the replay and
// returns to the pause menu on the next frame.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

void replay_controls_open();
void replay_controls_frame();
void replay_controls_escape(MENU_SCREEN* screen);
void replay_controls_exit(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void replay_controls_close();
// The overlay the teardown leaves for the next frame: the match picture frozen again and the
// pause menu back.
void replay_controls_after_close();

void replay_play_button_hover(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void replay_play_button_activate(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void replay_play_button_held(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void replay_play_button_reset();

void replay_add_position_slider(int32_t value);
void replay_remove_position_slider();
// The play frame's place in the recording in percent, rounded; 0 below two frames.
int32_t replay_position_percent();

// Twice a frame: from the page's frame and from the knob's animation step.
void replay_dial_update();
void replay_camera_control();
void replay_toggle_panel();

// The page's arithmetic.
// The pointer's angle about the dial's centre in degrees: 0 straight up, positive to the right.
float replay_pointer_angle(int32_t x, int32_t y);
// The dial turned by a pointer's change of angle, held within its two limits: it never passes
// the bottom from one side to the other.
float replay_dial_turned(float dial, float change);
// The playback speed of a dial angle (truncated).
int32_t replay_speed_of_dial(float dial);
// The play frame of a slider value and the slider value of a play frame; a recording of fewer
// than two frames has neither, and gives 0.
int32_t replay_frame_of_slider(int32_t frames, int32_t value);
int32_t replay_slider_of_frame(int32_t frames, int32_t frame);

constexpr int32_t REPLAY_DIAL_X = 57, REPLAY_DIAL_Y = 407;
constexpr float REPLAY_DIAL_LIMIT = 165.0f;
constexpr int32_t REPLAY_PLAY_SPEED = 100;
// Persons the "=" key steps through: 30 players, then the three officials.
constexpr int32_t REPLAY_CYCLE_PEOPLE = 33;

struct PERSON;
// What the page shows and holds (tests, traces).
struct REPLAY_PAGE_VIEW {
  bool open = false;
  bool panel_shown = false;
  bool marker_shown = false;
  bool playing_look = false;
  bool dial_grabbed = false;
  bool auto_follow = false;
  bool keyboard_enabled_by_page = false;
  float dial_angle = 0.0f;
  int32_t slider_value = 0;
  int32_t knob_angle = 0;  // degrees, as drawn
  const PERSON* followed = nullptr;
  int32_t cycle = 0;  // the next person of the cycle
  MENU_ICON* play_button = nullptr;
  MENU_ICON* exit_icon = nullptr;
  MENU_ICON* extra_icon = nullptr;
};
REPLAY_PAGE_VIEW replay_page_view();
// What a drag of the slider's knob to the value does on the next frame (tests).
void replay_drag_slider_to(int32_t value);
// Forgets the page (tests).
void replay_page_reset();
