// The motion engine of the actions: steering a person to a point with gait-matched run cycles,
// rate-limited turns, standing starts, turn-abouts, stops that land on the point and turns on the
// spot to face a second point; and the follow-on clip when a locomotion clip ends.
#pragma once
#include <cstdint>

#include "match_model/player.h"

// Motion flag bits (the person's motion_flags word).
constexpr uint32_t MOTION_STOP_PLAYING = 0x001;
constexpr uint32_t MOTION_STOP_IN_PROGRESS = 0x002;
constexpr uint32_t MOTION_SPEED_LIMITED = 0x004;
constexpr uint32_t MOTION_STOP_STEERED = 0x008;
constexpr uint32_t MOTION_STARTING = 0x010;
constexpr uint32_t MOTION_TURNING_ABOUT = 0x020;
constexpr uint32_t MOTION_OTHER_MOVE = 0x040;
constexpr uint32_t MOTION_NEAR_TARGET = 0x100;
constexpr uint32_t MOTION_ARRIVED = MOTION_REST_A;
constexpr uint32_t MOTION_FACING_DONE = MOTION_REST_B;

constexpr float LOCO_PI = 3.1415927f;
constexpr float LOCO_TWO_PI = 6.2831855f;
constexpr float LOCO_HALF_PI = 1.5707964f;
constexpr float LOCO_STANDARD_BLEND = 0.15f;

// a - n 2pi with n the integer nearest a / 2pi.
float wrap_angle(float a);
// Subtracts or adds 2pi until a lies in [-pi, pi].
float wrap_loop(float a);
// Heading of the direction from a to b (x and z).
float heading_between(const VECTOR_3D& from, const VECTOR_3D& to);
VECTOR_3D heading_direction(float h);

bool is_carrying(const PERSON& p);
int32_t stance_for(const PERSON& p);
void request_blend(PERSON& p, float duration);
// Time left in the playing clip at its rate.
float anim_time_left(const PERSON& p);

void run_to_point(PERSON& p, const VECTOR_3D& target, float wanted_speed, int32_t arrival, const VECTOR_3D& facing);
void set_run_motion(PERSON& p, float desired_heading, float distance_sq, int32_t arrival);
void steer_with_gait(PERSON& p, const VECTOR_3D& to_target, float distance_sq, float desired_heading, int32_t arrival,
                     const VECTOR_3D& facing);
void apply_run_force(PERSON& p, float wanted_speed, float wanted_heading);
bool start_from_standstill(PERSON& p, float wanted_heading, float distance_sq, float wanted_speed, bool blend);
bool start_turn_about(PERSON& p, float wanted_heading, float distance_sq, float wanted_speed, int32_t arrival,
                      bool blend);
void turn_toward(PERSON& p, float wanted_heading);
void begin_turn_on_spot(PERSON& p, float heading);
void set_motion_target(PERSON& p, const VECTOR_3D& point);
void steer_animated_move(PERSON& p, float wanted_heading);
void stop_animated_move(PERSON& p);
void update_run_cycle(PERSON& p, bool idle);
bool can_stop_at(const PERSON& p, const VECTOR_3D& target, const VECTOR_3D& facing);
void continue_after_anim(PERSON& p);
void accelerate(PERSON& p, const VECTOR_3D& acceleration);
void change_speed(PERSON& p, float acceleration);
// The heading offset of a start or turn-about clip still playing, for the rate-limited turn.
float playing_turn_offset(int32_t anim);
// Ends a standing start, then a turn-about, when one plays: blend, fold, velocity along the heading.
void end_start_or_turn_about(PERSON& p);

// The contact turn of the collision model: true when the push turned him.
bool turn_heading_toward_motion(PERSON& p);
