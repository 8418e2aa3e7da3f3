// The kick module: the operations on the one kick state (kick_state.h) that the kick planning,
// the kick actions, the restart and goal-kick phases and open play share. It places the kick spot,
// turns an aim and a launch angle into a prepared flight, runs the accuracy meter and its marker,
// lets a person aim with his controller, varies the computer's kicks, applies the kick's error,
// and gives the controllers and the other players their parts at a kick.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// Preset kick vectors read by the restart phases and by the kick choices of the carrier and of
// open play, and the run in which a 52 degree rise gains 3 m.
extern const VECTOR_3D KICK_RESTART_LONG_AIM[2];
extern const VECTOR_3D KICK_RESTART_STRAIGHT_AIM[2];
extern const VECTOR_3D KICK_CHOICE_AIMS[5];
extern const float KICK_RUN_FOR_THREE_METRES_RISE;

// Spot, trajectory and power.
// The spot is the kicker's position plus the spot offset turned about the vertical by the angle.
void kick_set_target_by_angle(float angle);
// T = sqrt(|2 L tan theta / g|) for L the aim's length.
float kick_flight_time_for_angle(float theta);
// Prepares the kick from the spot to spot + aim in the flight time of the angle.
void kick_set_trajectory(float theta);
// Prepares the place kick from the committed launch velocity and curve.
void kick_prepare_flight();
// The meter's range for the aim's length and the kicker's strength; it starts rising from the
// bottom of the range.
void kick_apply_power(float factor);
// The range again, the direction kept; with rescale the value keeps its share of the top.
void kick_apply_power_to(float factor, bool rescale);
void kick_update_power_ratio();
// One step of the meter (unless in flight) and the landing marker; the touch version draws only
// when asked.
void kick_draw_aim(int32_t marker, bool stop, bool in_flight);
void kick_draw_touch_aim(int32_t marker, bool draw, bool stop, bool in_flight);

// Error.
// Moves the point by up to the error radius in a random direction; the error is kept.
void kick_aim_at_point(VECTOR_3D& point);
// Spreads the launch velocity across the ground by up to the error radius over the flight time
// and prepares the kick with the wind; the error at the landing is kept.
void kick_launch_with_error(VECTOR_3D& velocity);

// A person aiming: the controller is the device number. True when something changed and was
// accepted.
bool kick_aim_by_controls(const int32_t* controller);
bool kick_aim_goal_kick(const int32_t* controller);

// The computer's variation.
void kick_randomize_distance();
void kick_pick_launch_angle();
// Holds the vector's length to the longest aim, keeping its heading and height; true when it was
// longer.
bool kick_clamp_to_max_distance(VECTOR_3D& v);
// Within what the kicker's strength can give a place kick.
bool kick_speed_in_range(const VECTOR_3D& velocity);

// The contact point of each kick at the kicker's body scale, x reflected for a left-footed kicker.
void kick_offset_28_running(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_28_standing(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_29_running(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_29_standing(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_30(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_31(VECTOR_3D& out, float scale, bool mirrored);
void kick_offset_34(VECTOR_3D& out, float scale, bool mirrored);
// The kick-off with the flag clear, the place kick at goal with it set.
void kick_offset_32_33(VECTOR_3D& out, float scale, bool mirrored, bool goal_kick);
float kick_contact_time_32_33(bool goal_kick);
// The restart kicks by type: 1 its own point (reflected when asked), 2 and 3 the other point,
// type 2 always reflected.
void kick_get_type_target(VECTOR_3D& out, float scale, int32_t type, bool mirrored);
float kick_get_type_value(int32_t type);

// Roles at a kick.
int32_t kick_update_officials();
// The controllers of both sides released, the kicker's side's next one given the kicker and the
// rest of both sides' free controllers their players by rank.
void assign_controllers_for_kick();
