/*
 * Runs the replay controls on top of a match. Opening installs a frame and an escape callback;
 * each frame then reads the pointer, lets the dial, slider and play button set the recorder's
 * speed or frame, and steers the free camera last. The state sits in one file-local record, page,
 * beside one shared pointer position. While the dial, slider or play button has the pointer, the
 * camera does not move. Closing puts the saved keyboard pad keys back and leaves an overlay
 * callback that reopens the pause menu.
 */
#include "front_end/in_game_menu/replay_page.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_camera.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_animation.h"
#include "front_end/icon_drag.h"
#include "front_end/icon_frame_map.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/input_seam.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "presentation/camera_director.h"
#include "presentation/rain.h"
#include "presentation/replay_playback.h"
#include "presentation/replay_recorder.h"

namespace {

constexpr int32_t KEYBOARD_DEVICE = 14;
constexpr int32_t MOUSE_RIGHT_BUTTON = 0x200;
constexpr int32_t PAD_UP = 0x1, PAD_DOWN = 0x2, PAD_LEFT = 0x4, PAD_RIGHT = 0x8;
constexpr int32_t PAD_BUTTON_1 = 0x100, PAD_BUTTON_2 = 0x200, PAD_BUTTON_3 = 0x400, PAD_BUTTON_4 = 0x800,
                  PAD_BUTTON_5 = 0x1000;
// Up, Down, Left, Right, Insert, Delete, "=", B, Tab.
constexpr int32_t PAGE_PAD_KEYS[DEVICE_MAP_ENTRIES] = {0xC8, 0xD0, 0xCB, 0xCD, 0xD2, 0xD3, 0x0D, 0x30, 0x0F, 0, 0, 0};
// Squared distances from the dial's centre in virtual pixels, so no square root is needed: 225 is
// a radius of 15 (the button), 1444 a radius of 38 (the rim).
constexpr int32_t DIAL_INNER_SQ = 225, DIAL_OUTER_SQ = 1444;
constexpr float SPRING_DEGREES_PER_MS = 0.5f;
constexpr float PAD_TURN = 0.07853982f;
constexpr float DRAG_TURN_PER_PIXEL = 0.0007853982f;
// Caps the turn of a single frame; at DRAG_TURN_PER_PIXEL it is reached about 333 pixels from the
// reference point.
constexpr float DRAG_TURN_LIMIT = 0.2617994f;
// A radius of 20, squared, in client pixels and not virtual ones.
constexpr int32_t PICK_RADIUS_SQ = 400;
constexpr float MARKER_BLINK_SECONDS = 0.7f;
// Stamped into the exit icon's spare field and checked by replay_controls_exit before it leaves.
constexpr int32_t EXIT_INDEX = 5;
constexpr int32_t RAIN_DROPS_AFTER = 300;
// Degrees in a radian: multiply to get degrees, divide to get the radians the icon animation
// takes.
constexpr float DEGREES = 57.29577951f;

struct PAGE {
  bool open = false;
  // Separate from open: the page can run with its panel hidden, and the camera still answers then.
  bool panel_shown = false;
  // Set by Escape and acted on at the end of the next page frame.
  bool exit_requested = false;
  // True when the keyboard was off before the page opened, so that closing turns it off again only
  // in that case.
  bool keyboard_enabled_by_page = false;
  int32_t saved_pad_keys[DEVICE_MAP_ENTRIES] = {};
  // Where the pointer was when it last steered nothing; drags and mouse zoom are measured from
  // here.
  int32_t reference_x = 0, reference_y = 0;
  // Non-null also serves as the frame function's test that the panel is built.
  MENU_ICON* play = nullptr;
  bool playing_look = false;
  bool hover = false;
  CONTROL_LIST* slider_list = nullptr;
  MENU_CONTROL* slider = nullptr;
  int32_t slider_value = 0;
  bool slider_dragged = false;
  MENU_ICON* slider_label = nullptr;
  // Degrees from rest, positive to the right, kept within REPLAY_DIAL_LIMIT either way.
  float dial_angle = 0.0f;
  bool dial_grabbed = false;
  // The pointer's angle at the previous dial update; the dial turns by the difference, so grabbing
  // it never makes it jump.
  float pointer_angle = 0.0f;
  // Null means the camera follows the ball.
  PERSON* followed = nullptr;
  bool auto_follow = false;
  int32_t cycle = 0;
  bool mouse_drag = false;
  // This press chose a person, so dragging on does not turn the camera until the button is
  // released.
  bool picked = false;
  // The buttons' state on the previous frame, to act on a press once rather than on each frame it
  // is held.
  bool held_3 = false, held_5 = false;
  bool right_was_down = false;
  float blink_reference = 0.0f;
  MENU_ICON* marker = nullptr;
  MENU_ICON* dial = nullptr;
  MENU_ICON* knob = nullptr;
  MENU_ICON* exit = nullptr;
  MENU_ICON* extra = nullptr;
} page;

bool replay_mode() { return game_state.game_mode == GAME_MODE_REPLAY; }

// The pointer in virtual coordinates; where it was when it cannot be read.
void read_pointer(int32_t& x, int32_t& y) {
  int32_t vx = 0, vy = 0;
  if (input_services().cursor_in_virtual_screen(&vx, &vy)) {
    x = vx;
    y = vy;
  }
}

int32_t pointer_x = 0, pointer_y = 0;
void update_pointer() { read_pointer(pointer_x, pointer_y); }

int32_t mouse_word() { return input_services().button_word(MOUSE_INPUT_DEVICE); }
bool mouse_has_buttons() { return input_services().device_button_count(MOUSE_INPUT_DEVICE) > 0; }

// The icon's box is in scaled coordinates, so the virtual pointer is scaled first. The edges
// themselves count as outside.
bool pointer_inside(const MENU_ICON* icon) {
  if (icon == nullptr) return false;
  const int32_t x = scale_x(pointer_x), y = scale_y(pointer_y);
  return x > icon->box_left && x < icon->box_right && y > icon->box_top && y < icon->box_bottom;
}

int32_t frames_recorded() { return replay_recorder.frames_recorded; }

// Changes only the picture, not the speed. All states of the icon get the same treatment: one
// active frame while playing, or the template's own frames again. Without a button, as when the
// panel is hidden, it does nothing and playing_look keeps its value.
void set_look(bool playing) {
  MENU_ICON* b = page.play;
  if (b == nullptr) return;
  const MENU_ICON& t = icon_template(TEMPLATE_REPLAY_PLAY);
  for (int32_t s = 0; s < ICON_STATES; ++s) {
    b->slots[s].frames = playing ? icon_set_frames(SET_IGM_REPLAY, icon_frame_map_detail::REPLAY_PLAY_ACTIVE) : t.slots[s].frames;
    // Back to the first frame, since the new list may be shorter than the old one.
    b->slots[s].frame = 0;
    b->slots[s].frame_count = playing ? 1 : t.slots[s].frame_count;
  }
  page.playing_look = playing;
}

void set_speed(int32_t speed) { replay_recorder.speed = speed; }

// Maps a cycle number to a person: first team 0, then team 1, then the officials. With 15 a side,
// 17 gives team 17 / 15 = 1, player 17 % 15 = 2, and 31 gives official 1. May return null.
PERSON* cycle_person(int32_t n) {
  if (n < 2 * TEAM_SIZE) return &team_at(n / TEAM_SIZE).players[n % TEAM_SIZE];
  return match_officials.official(n - 2 * TEAM_SIZE);
}

// Keeps page.followed and the camera's target in step. It leaves auto_follow alone, so each caller
// has to set that to suit.
void follow(PERSON* person) {
  page.followed = person;
  if (person != nullptr) {
    replay_camera_follow_player(person);
  } else {
    replay_camera_follow_ball();
  }
}

void follow_ball_holder() { follow(ball.get_display_holder()); }

// The next person of the cycle that is on the pitch.
void follow_next_in_cycle() {
  // One full round at most, so the loop ends even if nobody is available; the camera then keeps
  // its target.
  for (int32_t tries = 0; tries < REPLAY_CYCLE_PEOPLE; ++tries) {
    PERSON* person = cycle_person(page.cycle);
    // Advanced before the null check, so missing persons are skipped and the next press begins
    // after the one followed now.
    page.cycle = (page.cycle + 1) % REPLAY_CYCLE_PEOPLE;
    if (person != nullptr) {
      follow(person);
      return;
    }
  }
}

// The knob's animation step: updates the dial first so that the knob is drawn at this moment's
// angle, converted to radians.
void knob_step(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  replay_dial_update();
  if (ICON_ANIMATION* a = get_icon_animation(icon)) a->angle = page.dial_angle / DEGREES;
}

// The flag lasts until the end of the next page frame, which uses it and clears it.
void slider_grabbed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { page.slider_dragged = true; }

SLIDER_BODY* slider_body() { return page.slider != nullptr ? control_body<SLIDER_BODY>(page.slider) : nullptr; }

void add_at(MENU_ICON* icon, int32_t x, int32_t y) { add_icon(icon, scale_x(x), scale_y(y), 0); }

// The dial, its knob, the play button, the slider and the exit (and extra) icons.
void build_panel() {
  page.dial = copy_icon(&icon_template(TEMPLATE_REPLAY_DIAL), "icon_in_game_replay_dial");
  page.knob = copy_icon(&icon_template(TEMPLATE_REPLAY_KNOB), "icon_in_game_replay_knob");
  page.knob->flags |= ICON_ROTATED;
  ICON_ANIMATION_REQUEST turn;
  turn.icon = page.knob;
  turn.custom_callback = knob_step;
  turn.custom_mode = 0;
  // The knob starts at the dial's present angle, so a panel rebuilt after hiding matches the
  // state.
  turn.angle = page.dial_angle / DEGREES;
  start_icon_animation(turn);
  add_at(page.dial, REPLAY_DIAL_X, REPLAY_DIAL_Y);
  add_at(page.knob, REPLAY_DIAL_X, REPLAY_DIAL_Y);

  page.play = copy_icon(&icon_template(TEMPLATE_REPLAY_PLAY), "icon_in_game_replay_play_button_ptr");
  page.play->result = 0;
  // Playback may already be running when the panel is rebuilt, so the look is taken from the
  // recorder's speed.
  set_look(replay_recorder.speed == REPLAY_PLAY_SPEED);
  set_icon_callback(page.play, ICON_IDLE, replay_play_button_hover);
  set_icon_callback(page.play, ICON_FOCUSED, replay_play_button_hover);
  set_icon_callback(page.play, ICON_ACTIVATED, replay_play_button_activate);
  set_icon_callback(page.play, ICON_HELD, replay_play_button_held);
  add_at(page.play, REPLAY_DIAL_X, REPLAY_DIAL_Y);

  replay_add_position_slider(replay_slider_of_frame(frames_recorded(), replay_recorder.play_frame_number));
  page.slider_dragged = false;
  page.dial_grabbed = false;

  page.exit = copy_icon(&icon_template(TEMPLATE_REPLAY_EXIT), "icon_in_game_replay_exit");
  page.exit->spare = EXIT_INDEX;
  page.exit->result = 0;
  set_icon_callback(page.exit, ICON_ACTIVATED, replay_controls_exit);
  // The extra icon belongs to a match being played; in replay mode page.extra stays null.
  if (!replay_mode()) {
    page.extra = copy_icon(&icon_template(TEMPLATE_REPLAY_EXTRA), "icon_in_game_replay_extra");
    page.extra->result = 0;
    add_at(page.extra, 88, 445);
  }
  add_at(page.exit, 26, 444);
}

// Also reached with the panel already hidden, when the page closes or is reset.
void take_panel_down() {
  free_live_icon(page.extra);
  free_live_icon(page.exit);
  free_live_icon(page.knob);
  free_live_icon(page.dial);
  replay_remove_position_slider();
  free_live_icon(page.play);
  page.hover = false;
}

void remove_marker() { free_live_icon(page.marker); }

void toggle_marker() {
  if (page.marker != nullptr) {
    remove_marker();
    return;
  }
  page.marker = copy_icon(&icon_template(TEMPLATE_REPLAY_MARKER), "icon_in_game_replay_marker");
  add_at(page.marker, 620, 30);
}

// The exit of a match being played: the replay finished, the match left paused for the pause
// menu that comes on the next frame.
void leave_to_pause_menu() {
  // Has to come first: it finishes the replay, and only then is the match resumed and its camera
  // restored.
  replay_controls_close();
  match.resume(true);
  restore_camera_after_replay();
  escape_callback = menu_result_none;
  menu_result = 0;
}

// Watching a stored replay: leaving ends the match screen.
void leave_replay_mode() {
  replay_controls_close();
  match.release_world_textures();
  restore_camera_after_replay();
  igm_leave_match();
}

void blink_marker() {
  if (!page.panel_shown) {
    // While the panel is hidden the reference moves with the clock, so the marker does not catch
    // up on missed blinks when the panel returns.
    page.blink_reference = match_screen_clock;
    remove_marker();
    return;
  }
  // Stepping by whole periods keeps the rhythm on slow frames: after 1.5 seconds it toggles twice,
  // moves the reference by 1.4 and carries 0.1 over.
  while (match_screen_clock - page.blink_reference >= MARKER_BLINK_SECONDS) {
    page.blink_reference += MARKER_BLINK_SECONDS;
    toggle_marker();
  }
}

// Retargets the camera only when the holder changes. A loose ball is followed once, after which
// page.followed is null and nothing more is done until someone holds it.
void follow_the_ball_holder_when_auto() {
  if (!page.auto_follow) return;
  PLAYER* holder = ball.get_display_holder();
  if (holder != nullptr && holder != page.followed) {
    follow(holder);
  } else if (holder == nullptr && page.followed != nullptr) {
    follow(nullptr);
  }
}

int32_t squared(int32_t v) { return v * v; }

// The pads' word: every controller and the keyboard with at least four buttons.
int32_t pad_word() {
  int32_t word = 0;
  for (int32_t d = 0; d <= KEYBOARD_DEVICE; ++d) {
    if (input_services().device_button_count(d) >= 4) word |= input_services().button_word(d);
  }
  return word;
}

// Zoom, tilt and orbit repeat on each frame while held, whereas buttons 3 and 5 act once per
// press.
void pads_steer(int32_t word) {
  if ((word & PAD_BUTTON_1) != 0) replay_camera_zoom(0.95f);
  if ((word & PAD_BUTTON_2) != 0) replay_camera_zoom(1.05f);
  const bool b3 = (word & PAD_BUTTON_3) != 0, b5 = (word & PAD_BUTTON_5) != 0;
  if (b3 && !page.held_3) {
    follow_next_in_cycle();
    page.auto_follow = false;
  }
  // Tested after button 3, so with both pressed together auto-follow ends up on. The auto_follow
  // check keeps a held button from retargeting each frame.
  if ((word & PAD_BUTTON_4) != 0 && !page.auto_follow) {
    follow_ball_holder();
    page.auto_follow = true;
  }
  if ((word & PAD_UP) != 0) replay_camera_tilt(-PAD_TURN);
  if ((word & PAD_DOWN) != 0) replay_camera_tilt(PAD_TURN);
  if ((word & PAD_LEFT) != 0) replay_camera_orbit(PAD_TURN);
  if ((word & PAD_RIGHT) != 0) replay_camera_orbit(-PAD_TURN);
  if (b5 && !page.held_5) {
    replay_toggle_panel();
    // The toggle may just as well have taken the panel down, and then there is no exit icon to
    // focus.
    if (page.panel_shown && page.exit != nullptr) focus_icon(page.exit);
  }
  page.held_3 = b3;
  page.held_5 = b5;
}

// A press: the ball (or its holder's hand) within the pick radius turns auto-follow on, else the
// nearest person within it is followed.
void mouse_pick() {
  const int32_t cx = scale_x_to_client(pointer_x), cy = scale_y_to_client(pointer_y);
  bool hit = false;
  int32_t x = 0, y = 0;
  PLAYER* holder = ball.get_display_holder();
  // The hand stands in for a held ball; if there is no holder, or the hand has no screen position,
  // the ball's own position is tried.
  if (holder != nullptr && holder->get_hand_screen_pos(x, y)) {
    // Strictly inside the radius: an offset of 12 and 16 gives 144 + 256 = 400 and misses.
    hit = squared(x - cx) + squared(y - cy) < PICK_RADIUS_SQ;
  } else if (ball.get_screen_position(x, y)) {
    hit = squared(x - cx) + squared(y - cy) < PICK_RADIUS_SQ;
  }
  if (hit) {
    if (!page.auto_follow) {
      follow_ball_holder();
      page.auto_follow = true;
    }
    // Returns even if auto-follow was already on, so a person standing close to the ball is not
    // picked instead. picked stays false, and dragging on turns the camera.
    return;
  }
  PERSON* nearest = nullptr;
  int32_t best = PICK_RADIUS_SQ;
  for (int32_t n = 0; n < REPLAY_CYCLE_PEOPLE; ++n) {
    PERSON* person = cycle_person(n);
    if (person == nullptr || !person->get_body_screen_pos(x, y)) continue;
    const int32_t d = squared(x - cx) + squared(y - cy);
    // Starting best at the pick radius also rejects persons outside it; of two equally near, the
    // lower cycle number wins.
    if (d < best) {
      best = d;
      nearest = person;
    }
  }
  // Pressing on the person already followed picks nothing, so that press can go on to turn the
  // camera.
  if (nearest != nullptr && nearest != page.followed) {
    follow(nearest);
    page.auto_follow = false;
    page.picked = true;
  }
}

void mouse_steer() {
  const int32_t word = mouse_word();
  const bool left = (word & MOUSE_LEFT_BUTTON) != 0, right = (word & MOUSE_RIGHT_BUTTON) != 0;
  if (left) {
    // The first frame of a press only picks; turning starts with the second.
    if (!page.mouse_drag) {
      mouse_pick();
      page.mouse_drag = true;
    } else if (!page.picked) {
      // The reference stays put during the drag, so the offset acts as a turning rate: a pointer
      // held 100 pixels to the left orbits by about 0.0785 on every frame.
      const float orbit = static_cast<float>(page.reference_x - pointer_x) * DRAG_TURN_PER_PIXEL;
      const float tilt = static_cast<float>(pointer_y - page.reference_y) * DRAG_TURN_PER_PIXEL;
      replay_camera_orbit(std::clamp(orbit, -DRAG_TURN_LIMIT, DRAG_TURN_LIMIT));
      replay_camera_tilt(std::clamp(tilt, -DRAG_TURN_LIMIT, DRAG_TURN_LIMIT));
    }
  }
  if (right) {
    // A factor applied on each frame: 50 pixels above the reference gives 0.95, 50 below gives
    // 1.05.
    replay_camera_zoom(1.0f - static_cast<float>(page.reference_y - pointer_y) * 0.001f);
    page.mouse_drag = page.picked = false;
  }
  // Only with both buttons up does the reference follow the pointer, which makes the next press
  // start from a zero offset.
  if (!left && !right) {
    page.reference_x = pointer_x;
    page.reference_y = pointer_y;
    page.mouse_drag = page.picked = false;
  }
}

// Virtual coordinates, edges included.
bool in_panel_area() { return pointer_x >= 15 && pointer_x <= 98 && pointer_y >= 369 && pointer_y <= 462; }

}  // namespace

float replay_pointer_angle(int32_t x, int32_t y) {
  // The arguments are swapped from the usual order so that 0 is up and angles grow clockwise, and
  // y is subtracted the other way round because it grows downwards. A pointer 30 pixels right of
  // the centre gives atan2(30, 0), which is 90.
  return std::atan2(static_cast<float>(x - REPLAY_DIAL_X), static_cast<float>(REPLAY_DIAL_Y - y)) * DEGREES;
}

float replay_dial_turned(float dial, float change) {
  // The pointer's angle jumps at the bottom between 180 and -180, so the sum is wrapped below.
  // From 160, a pointer moving from 179 to -179 changes by -358; the sum of -198 wraps to 162, the
  // 2 degrees really turned.
  float turned = dial + change;
  while (turned > 180.0f) turned -= 360.0f;
  while (turned < -180.0f) turned += 360.0f;
  // Left of rest, a result beyond 90 on the right can only have come through the bottom, so it is
  // held at the left limit. Smaller positive results passed over the top and are allowed.
  if (dial < 0.0f) return turned < -REPLAY_DIAL_LIMIT || turned > 90.0f ? -REPLAY_DIAL_LIMIT : turned;
  // The mirror case: from 160, a change of 30 gives 190, wrapped to -170, which is below -90 and
  // so becomes 165.
  if (dial > 0.0f) return turned > REPLAY_DIAL_LIMIT || turned < -90.0f ? REPLAY_DIAL_LIMIT : turned;
  // From rest either way, but never past a limit.
  return std::clamp(turned, -REPLAY_DIAL_LIMIT, REPLAY_DIAL_LIMIT);
}

// 45 degrees give 100, the limit of 165 gives 366, and angles left of rest give negative speeds.
// Below 0.45 degrees the result is 0.
int32_t replay_speed_of_dial(float dial) { return static_cast<int32_t>(dial * 100.0f / 45.0f); }

int32_t replay_frame_of_slider(int32_t frames, int32_t value) {
  if (frames < 2) return 0;
  // Value 100 lands on the last frame, not one past it: with 301 frames, 50 gives 300 * 50 / 100 =
  // 150.
  return (frames - 1) * std::clamp(value, 0, 100) / 100;
}

int32_t replay_slider_of_frame(int32_t frames, int32_t frame) {
  if (frames < 2) return 0;
  // Truncates, so a trip to the slider and back loses frames: frame 509 of 1001 gives 50, and 50
  // gives frame 500. The page therefore writes the frame from the slider only while it is dragged.
  return std::clamp(frame * 100 / (frames - 1), 0, 100);
}

int32_t replay_position_percent() {
  const int32_t frames = frames_recorded();
  if (frames < 2) return 0;
  const int32_t span = frames - 1;
  // Half the span is added to round. With 301 frames, frame 298 gives 99 and frame 299 already
  // gives 100.
  return (replay_recorder.play_frame_number * 100 + span / 2) / span;
}

void replay_controls_open() {
  if (page.open) return;
  unfreeze_match_screen(0, 0);
  match.reload_world_textures();
  match.set_replay_playback(true);
  scene_seam().clear_markers();
  set_rain_drop_count(0);
  restart_replay();
  page.open = true;

  if (mouse_has_buttons()) input_services().enable_input_device(MOUSE_INPUT_DEVICE);
  start_free_replay_camera();
  update_pointer();
  page.reference_x = pointer_x;
  page.reference_y = pointer_y;

  // Remembered before the keyboard is enabled, since afterwards the earlier setting could not be
  // told.
  page.keyboard_enabled_by_page = input_services().device_setting(KEYBOARD_DEVICE) == 0;
  if (page.keyboard_enabled_by_page) input_services().enable_input_device(KEYBOARD_DEVICE);
  // The user's keys have to be saved before the page's own replace them; closing puts them back.
  input_services().get_keyboard_pad_keys(page.saved_pad_keys);
  input_services().set_keyboard_pad_keys(PAGE_PAD_KEYS);

  page.cycle = 0;
  page.followed = nullptr;
  page.auto_follow = false;
  // Without a camera snapshot nothing is followed and auto-follow stays off.
  if (get_replay_camera_snapshot() != nullptr) {
    follow_ball_holder();
    page.auto_follow = true;
  }

  page.exit_requested = false;
  load_igm_replay_icons();
  escape_callback = replay_controls_escape;
  overlay_callback = replay_controls_frame;
  // Set before build_panel, which reads it for the knob's first angle.
  page.dial_angle = 0.0f;
  build_panel();
  igm_menu_input_on(-1);
  focus_icon(page.exit);
  page.blink_reference = match_screen_clock;
  page.panel_shown = true;
  page.hover = false;
  trace_front_end("replay page open, %d frames, camera %d", static_cast<int>(frames_recorded()),
                  static_cast<int>(current_camera_mode));
  mark_front_end("replay_controls");
}

void replay_controls_frame() {
  if (!page.open) return;
  update_pointer();
  blink_marker();
  // Panel work only; the camera below is steered with the panel hidden as well.
  if (page.play != nullptr) {
    replay_dial_update();
    if (page.slider_list != nullptr) update_control_list(page.slider_list);
    const SLIDER_BODY* s = slider_body();
    const int32_t frames = frames_recorded();
    // Either sign of a drag counts: the grab callback's flag or the slider's own dragging state.
    if (page.slider_dragged || (s != nullptr && s->dragging != 0)) {
      if (frames >= 2) {
        replay_recorder.play_frame_number = replay_frame_of_slider(frames, page.slider_value);
        replay_play_button_reset();
        // Playback stops during the drag, otherwise it would move away from the chosen frame.
        set_speed(0);
      }
    } else {
      // Not dragged: the slider follows playback instead of driving it.
      page.slider_value = replay_slider_of_frame(frames, replay_recorder.play_frame_number);
      if (SLIDER_BODY* body = slider_body()) place_slider_knob(body);
    }
    const bool right = (mouse_word() & MOUSE_RIGHT_BUTTON) != 0;
    // A right click over the play button steps one frame on. It acts once per click and stops at
    // the last frame.
    if (page.hover && right && !page.right_was_down && replay_recorder.play_frame_number + 1 < frames) {
      ++replay_recorder.play_frame_number;
    }
    page.right_was_down = right;
    if (replay_position_percent() >= 100) replay_play_button_reset();
  }
  replay_camera_control();
  follow_the_ball_holder_when_auto();
  // Cleared only after the camera step has read it; the button's callbacks must set it again for
  // the next frame.
  page.hover = false;
  page.slider_dragged = false;
  // Left until last because leaving frees the icons and slider used above.
  if (page.exit_requested) {
    page.exit_requested = false;
    if (replay_mode()) {
      leave_replay_mode();
    } else {
      leave_to_pause_menu();
    }
  }
}

void replay_controls_escape(MENU_SCREEN*) {
  page.exit_requested = true;
  menu_result = 0;
}

void replay_controls_exit(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  if (icon == nullptr || icon->spare != EXIT_INDEX || !page.open) return;
  if (replay_mode()) {
    leave_replay_mode();
  } else {
    leave_to_pause_menu();
  }
}

void replay_controls_close() {
  if (!page.open) return;
  // Has to run before open is cleared at the end, which turns any further call into a no-op.
  redraw_match_screen();
  page.panel_shown = false;
  remove_marker();
  // Menu navigation off, and the focus off the icons that go.
  igm_menu_input_off();
  take_panel_down();
  if (mouse_has_buttons()) input_services().disable_input_device(MOUSE_INPUT_DEVICE);
  // In replay mode there is no match to return to, so the replay is not finished here.
  if (!replay_mode()) {
    trace_front_end("replay page finish_replay at frame %d, speed %d", static_cast<int>(replay_recorder.play_frame_number),
                    static_cast<int>(replay_recorder.speed));
    finish_replay();
  }
  match.set_replay_playback(false);
  set_rain_drop_count(RAIN_DROPS_AFTER);
  if (page.keyboard_enabled_by_page) input_services().disable_input_device(KEYBOARD_DEVICE);
  input_services().set_keyboard_pad_keys(page.saved_pad_keys);
  page.keyboard_enabled_by_page = false;
  escape_callback = menu_result_none;
  overlay_callback = replay_controls_after_close;
  page.open = false;
}

void replay_controls_after_close() {
  match.release_world_textures();
  freeze_match_screen(1, 0, TRANSITION_AT_ONCE);
  escape_callback = menu_result_none;
  // Clears itself so that it runs once, and does so before the pause menu opens, which leaves the
  // menu free to set callbacks.
  overlay_callback = nullptr;
  igm_open_pause_menu(0);
  menu_result = 0;
}

// Hover holds off both the dial and the camera for the frame, so a click on the button does not
// also turn them.
void replay_play_button_hover(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  if (pointer_inside(icon)) page.hover = true;
}

void replay_play_button_activate(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  // Any speed other than normal play, such as one left by the dial, counts as not playing, so
  // activating starts playback at 100.
  if (replay_recorder.speed == REPLAY_PLAY_SPEED) {
    set_speed(0);
    set_look(false);
  } else {
    set_speed(REPLAY_PLAY_SPEED);
    set_look(true);
  }
  page.hover = true;
}

void replay_play_button_held(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  if (replay_recorder.speed == REPLAY_PLAY_SPEED) {
    set_look(true);
  } else {
    // Holding the button at another speed stops the recording: a dial speed of 40 becomes 0.
    set_speed(0);
    set_look(false);
  }
  page.hover = true;
}

void replay_play_button_reset() { set_look(false); }

void replay_add_position_slider(int32_t value) {
  page.slider_value = value;
  new_control_list(&page.slider_list);
  // The slider works on page.slider_value through its address, which stays valid because page is
  // static.
  page.slider = add_common_slider(page.slider_list, 0, REPLAY_DIAL_X, 456, 0, 100, 1, &page.slider_value, slider_grabbed);
  show_control_list(page.slider_list);
  page.slider_label = copy_icon(&icon_template(TEMPLATE_REPLAY_SLIDER_LABEL), "icon_in_game_replay_slider_label");
  add_at(page.slider_label, REPLAY_DIAL_X, 443);
}

void replay_remove_position_slider() {
  if (page.slider_list != nullptr) free_control_list(&page.slider_list);
  // The control belonged to the list just freed; null makes slider_body report no slider.
  page.slider = nullptr;
  free_live_icon(page.slider_label);
  page.slider_dragged = false;
  page.dial_grabbed = false;
}

void replay_dial_update() {
  if (page.hover) return;
  update_pointer();
  if ((mouse_word() & MOUSE_LEFT_BUTTON) != 0) {
    const int32_t d2 = squared(pointer_x - REPLAY_DIAL_X) + squared(pointer_y - REPLAY_DIAL_Y);
    const float angle = replay_pointer_angle(pointer_x, pointer_y);
    if (d2 < DIAL_INNER_SQ) {
      // The play button: held, but not turned.
      page.dial_grabbed = true;
      page.pointer_angle = angle;
    } else if (!page.dial_grabbed) {
      // A grab has to begin between the button and the rim. Once grabbed, only the angle matters,
      // so the pointer may wander outside the rim.
      if (!pointer_inside(page.play) && d2 <= DIAL_OUTER_SQ) {
        page.dial_grabbed = true;
        page.pointer_angle = angle;
        set_speed(replay_speed_of_dial(page.dial_angle));
        replay_play_button_reset();
      }
    } else {
      page.dial_angle = replay_dial_turned(page.dial_angle, angle - page.pointer_angle);
      page.pointer_angle = angle;
      set_speed(replay_speed_of_dial(page.dial_angle));
      replay_play_button_reset();
    }
  } else {
    page.dial_grabbed = false;
    // At rest the speed is left alone, otherwise this would cancel the 100 set by the play button
    // on each call.
    if (page.dial_angle != 0.0f) {
      const float spring = SPRING_DEGREES_PER_MS * static_cast<float>(std::max(menu_frame_time, 0));
      // Stops at 0 without overshooting: at 4 degrees, a 20 ms frame springs 10 and the result is
      // 0. The speed set next is then 0 too, so letting go of the dial ends in a stop.
      page.dial_angle = page.dial_angle > 0.0f ? std::max(0.0f, page.dial_angle - spring)
                                               : std::min(0.0f, page.dial_angle + spring);
      set_speed(replay_speed_of_dial(page.dial_angle));
    }
  }
}

void replay_camera_control() {
  update_pointer();
  const SLIDER_BODY* s = slider_body();
  const bool slider_held = page.slider_dragged || (s != nullptr && s->dragging != 0);
  if (slider_held || page.dial_grabbed || page.hover || in_panel_area()) {
    // The reference moves along while a widget has the pointer, so the camera does not lurch when
    // it is let go.
    page.reference_x = pointer_x;
    page.reference_y = pointer_y;
    return;
  }
  if (get_replay_camera_snapshot() == nullptr) return;
  const int32_t word = pad_word();
  // Any pad or keyboard input takes the frame, and the mouse is read only when there is none.
  if (word != 0) {
    pads_steer(word);
  } else {
    page.held_3 = page.held_5 = false;
    mouse_steer();
  }
}

void replay_toggle_panel() {
  if (!page.open) return;
  if (page.panel_shown) {
    page.panel_shown = false;
    // The match text takes the focus off the icons that go; the pointer stays for the camera.
    igm_menu_input_off();
    match_screen.flags |= SCREEN_POINTER;
    take_panel_down();
    page.slider_dragged = page.dial_grabbed = false;
    return;
  }
  build_panel();
  page.panel_shown = true;
  // Hiding the panel switched menu input off, so the joysticks are turned back on for the rebuilt
  // icons.
  set_menu_joysticks(true);
}

REPLAY_PAGE_VIEW replay_page_view() {
  REPLAY_PAGE_VIEW v;
  v.open = page.open;
  v.panel_shown = page.panel_shown;
  v.marker_shown = page.marker != nullptr;
  v.playing_look = page.playing_look;
  v.dial_grabbed = page.dial_grabbed;
  v.auto_follow = page.auto_follow;
  v.keyboard_enabled_by_page = page.keyboard_enabled_by_page;
  v.dial_angle = page.dial_angle;
  v.slider_value = page.slider_value;
  v.knob_angle = page.knob != nullptr ? page.knob->angle : 0;
  v.followed = page.followed;
  v.cycle = page.cycle;
  v.play_button = page.play;
  v.exit_icon = page.exit;
  v.extra_icon = page.extra;
  return v;
}

void replay_drag_slider_to(int32_t value) {
  // Sets the same two fields a real drag changes, so the next page frame seeks and stops playback.
  page.slider_value = value;
  page.slider_dragged = true;
}

void replay_page_reset() {
  remove_marker();
  take_panel_down();
  // Comes after the icons are freed, since it overwrites the only pointers to them. Callbacks and
  // input devices are not restored here.
  page = PAGE();
}
