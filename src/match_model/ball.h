// The single match ball: who holds it and who did before, its rigid body, the predicted flight
// it follows while loose, its state bits, where it was last released and gained, the kick being
// prepared and the copy that the replay shows. There is one, built before the program starts.
#pragma once
#include <cstdint>

#include "match_model/ball_contacts.h"
#include "match_model/ball_flight.h"
#include "match_model/motion_records.h"
#include "match_model/vector_maths.h"

struct PLAYER;

// state_flags bits.
constexpr uint32_t BALL_BOUNCED = 1u << 0;
constexpr uint32_t BALL_KICKED = 1u << 1;
constexpr uint32_t BALL_PASSED = 1u << 2;
constexpr uint32_t BALL_GAINED_FROM_PASS = 1u << 3;
constexpr uint32_t BALL_LOOSE_TOUCH = 1u << 4;
constexpr uint32_t BALL_OVER_BAR = 1u << 5;
constexpr uint32_t BALL_JUST_LAUNCHED = 1u << 6;
constexpr uint32_t BALL_AT_HAND = 1u << 7;

enum PITCH_ZONE : int32_t {
  ZONE_FIELD_OF_PLAY = 0,
  ZONE_TOUCH = 1,
  ZONE_DEAD = 2,
  ZONE_IN_GOAL = 3,
};

// From x and z only; a point on a line belongs to the inner zone.
int32_t pitch_zone(const VECTOR_3D& point);

// The hand that carries the ball.
constexpr int32_t BALL_HAND_BONE = 18;

struct BALL {
  PLAYER* holder = nullptr;
  int32_t holder_tag = 0;
  PLAYER* carrier = nullptr;
  PLAYER* previous_holder = nullptr;
  int32_t previous_holder_tag = 0;
  PLAYER* previous_carrier = nullptr;
  // Team of the last player to gain the ball; the referee's advantage writes it too.
  int32_t possession_team = 0;
  BALL_BODY body;
  // Seconds of the current tick used before the launch.
  float launch_time_offset = 0.0f;
  // The ring of predicted events: the body just after each contact, seconds from now, kind.
  BALL_BODY samples[FLIGHT_SLOTS];
  float sample_times[FLIGHT_SLOTS];
  int32_t sample_kinds[FLIGHT_SLOTS];
  int32_t sample_count = 0;
  // Ring index of the next event.
  int32_t sample_start = 0;
  int32_t sample_capacity = FLIGHT_SLOTS;
  uint32_t state_flags = 0;
  VECTOR_3D release_point;
  VECTOR_3D possession_point;
  int32_t zone = 0;
  // The prepared kick: spot, launch velocity and acceleration.
  BALL_BODY kick;
  float kick_curve = 0.0f;
  float guide_scale = 0.0f;
  uint8_t guide_built = 0;
  BALL_BODY display_body;
  PLAYER* display_holder = nullptr;
  // Turns the body's long axis into the ball model's.
  MATRIX_3x3 model_alignment;

  BALL();
  BALL(const BALL&) = delete;
  BALL& operator=(const BALL&) = delete;

  // Possession.
  void reset_spin_model();
  void update(float dt);
  // A player gains the ball time_offset seconds into the tick.
  void give_to_player(PLAYER& player, float time_offset);
  // Straight into a player's hands for a restart of play.
  void release(PLAYER& player);
  // On a spot, or left in the carrier's hand, with no motion.
  void place_for_restart(const VECTOR_3D& point);
  void attach_to_carrier_hand();

  PLAYER* get_holder() const { return holder; }
  bool has_carrier() const { return carrier != nullptr; }
  bool is_loose_at_rest() const;
  bool is_near_ground() const;
  VECTOR_3D* get_position() { return &body.position; }
  VECTOR_3D* get_position_ref() { return &body.position; }
  void get_orientation(MATRIX_3x3& out) const { body.get_spun_orientation(out); }
  VECTOR_3D* get_release_point() { return &release_point; }
  VECTOR_3D* get_possession_point() { return &possession_point; }
  bool has_state(uint32_t bits) const { return (state_flags & bits) != 0; }

  // Launches; a launcher given becomes the previous holder and carrier.
  void launch_to_point(const VECTOR_3D& target, float flight_time, float time_offset, int32_t spin_code,
                       int32_t skill, PLAYER* launcher = nullptr);
  void launch_with_velocity(const VECTOR_3D& velocity, float time_offset, int32_t spin_code, int32_t skill,
                            PLAYER* launcher = nullptr);
  void launch_with_velocity_xyz(float vx, float vy, float vz, float time_offset, int32_t spin_code,
                                int32_t skill, PLAYER* launcher = nullptr);
  // Gravity plus a sideways pull of size curve across the horizontal velocity plus the extra.
  void launch_with_curve(float curve, float extra_x, float extra_y, float extra_z, const VECTOR_3D& velocity,
                         float time_offset, int32_t spin_code, int32_t skill, PLAYER* launcher = nullptr);

  // The prepared kick.
  void set_kick(float curve, float extra_x, float extra_y, float extra_z, const VECTOR_3D& velocity,
                const VECTOR_3D& spot);
  void set_kick_to_point(const VECTOR_3D& spot, const VECTOR_3D& target, float flight_time);
  // A kick at goal with its aiming error: inside the posts with make set, outside otherwise.
  void prepare_place_kick(float curve, float extra_x, float extra_y, float extra_z, int32_t make,
                          int32_t goal_side, int32_t skill, const VECTOR_3D& spot);
  VECTOR_3D predict_kick_point(float t) const;
  VECTOR_3D kick_point_along(float s) const;
  float kick_apex_height() const;
  // Until the prepared kick falls to the ground, -1 when never.
  float kick_flight_time() const;
  // The launch velocity, followed in memory by the acceleration.
  const VECTOR_3D* get_kick_params() const { return &kick.velocity; }

  // What the viewer sees (ball_display.cpp): the prepared kick's flight arc at the scale of its
  // flight time, built once per kick and scale and shown again after; the touch-kick guide, built
  // once per kick.
  void show_kick_guide(float scale);
  void show_touch_kick_guide();
  // The replay's own copy of the ball, which the replay moves without touching the live one; the
  // hand that holds it (none while it flies).
  void set_display_body(const BALL_BODY& body_value);
  BALL_BODY* get_display_body() { return &display_body; }
  void set_display_holder(PLAYER* player) { display_holder = player; }
  PLAYER* get_display_holder() const { return display_holder; }
  void get_display_orientation(MATRIX_3x3& out) const { display_body.get_spun_orientation(out); }
  // Along its parabola, dt negative when the replay runs backwards; floored at 0.1 m, never
  // bounced; left alone while held or at rest.
  void update_display_body(float dt);
  // The screen pixel of the replay ball during replay playback, else of the live one: true when
  // on screen.
  bool get_screen_position(int32_t& x, int32_t& y) const;

  // Flight following and forecasting.
  void advance_flight(float dt);
  void rebuild_flight();
  void top_up_flight();
  // On the current parabola only: 0 when carried or below the ground height, -1 when never.
  float time_to_height(float h) const;
  // Straight across the pitch; never (the largest float) without sideways speed.
  float time_to_reach_z(float z) const;
  float vertical_speed_at(float t) const;
  float get_apex_height() const;
  VECTOR_3D position_at(float t) const;
  VECTOR_3D landing_point() const;
  // Where and when the predicted flight ends; false while someone holds the ball.
  bool get_last_flight_event(float& time, VECTOR_3D& point) const;

  // Contacts: the next one within the horizon, found, moved to and resolved; the horizon becomes
  // the time used. Returns its kind.
  int32_t predict_next_event(BALL_BODY& start, float& horizon) const;
  // The live step between events, with the test for a ball passing over the bar.
  void step_live(BALL_BODY& live, float dt);
  bool detect_ground_contact(const BALL_BODY& start, const BALL_BODY& end, float& time) const;
  void resolve_ground_contact(BALL_BODY& at_contact) const;
  void bounce(BALL_BODY& at_contact, const VECTOR_3D& normal) const;
  static void settle_on_ground(BALL_BODY& at_contact);
  bool detect_goal_frame(const BALL_BODY& start, const BALL_BODY& end, float step, float& time) const;
  bool hit_post(const BALL_BODY& start, float post_x, float post_z) const;
  bool hit_crossbar(const BALL_BODY& start, const BALL_BODY& end, float step, float line_x) const;
  void resolve_goal_frame(BALL_BODY& at_contact) const;
  bool detect_wall(const BALL_BODY& start, const BALL_BODY& end, float& time) const;
  void resolve_wall(BALL_BODY& at_contact) const;
  bool detect_goal_crossing(const BALL_BODY& start, const BALL_BODY& end, float dt, float& time) const;

 private:
  void begin_launch(float time_offset, PLAYER* launcher);
  void finish_launch(float time_offset, int32_t spin_code, int32_t skill);
  void set_up_spin(int32_t spin_code, int32_t skill);
  // Catchers and receivers waiting for the ball re-plan.
  void tell_waiting_catchers();
  // Possession leaves the hand the ball is launched from.
  void take_from_hand(PLAYER* launcher);
  void hand_to(PLAYER& player);
  void finish_hand_over(PLAYER& player, float time_offset);
  void place_in_carrier_hand();
  void bind_controller_to(PLAYER& player);
  void pass_event(int32_t slot);
  int32_t last_event_slot() const { return (sample_start + sample_count - 1) % FLIGHT_SLOTS; }
};

extern BALL ball;
