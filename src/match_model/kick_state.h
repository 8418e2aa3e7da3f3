// The one kick state that the kick planning, the kick actions, the restart and goal-kick phases
// and open play fill and read in turn: who kicks, where the ball is struck and toward where, the
// flight's shape, the accuracy meter and the error the last kick took.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;

constexpr int32_t NO_KICKER_CONTROLLER = 16;

// The kick clips whose right foot meets the ball at their end, in the order their contact points
// are kept: the kick-off, the place kick at goal, the drop kick standing and running, the punt
// standing and running, the chip, the grubber, the soccer kick and the two restart strikes.
constexpr int32_t KICK_CONTACT_POINT_COUNT = 11;
inline constexpr int32_t KICK_CONTACT_CLIPS[KICK_CONTACT_POINT_COUNT] = {350, 342, 355, 359, 364, 368,
                                                                        372, 376, 390, 380, 384};
enum KICK_CONTACT : int32_t {
  KICK_CONTACT_KICK_OFF = 0,
  KICK_CONTACT_GOAL_KICK = 1,
  KICK_CONTACT_DROP_STANDING = 2,
  KICK_CONTACT_DROP_RUNNING = 3,
  KICK_CONTACT_PUNT_STANDING = 4,
  KICK_CONTACT_PUNT_RUNNING = 5,
  KICK_CONTACT_CHIP = 6,
  KICK_CONTACT_GRUBBER = 7,
  KICK_CONTACT_SOCCER = 8,
  KICK_CONTACT_RESTART_TYPE_1 = 9,
  KICK_CONTACT_RESTART_OTHER = 10,
};

// Where the right foot meets the ball, relative to the kicker in his own frame (z forward) on the
// standard body, and when: the clip's length, since the foot meets the ball as the clip ends.
struct KICK_CONTACT_POINT {
  VECTOR_3D point;
  float length = 0.0f;
};

// meter_direction.
constexpr int32_t KICK_METER_STOPPED = 0;
constexpr int32_t KICK_METER_FALLING = 1;
constexpr int32_t KICK_METER_RISING = 2;

struct KICK_STATE {
  PLAYER* kicker = nullptr;
  int32_t kicking_team = 0;
  // Where the ball is struck, and that place relative to the kicker in his own frame.
  VECTOR_3D spot;
  VECTOR_3D spot_offset;
  // From the spot to the landing point aimed at.
  VECTOR_3D aim;
  // Elevation, radians.
  float launch_angle = 0.0f;
  // The longest aim allowed, the kicker's kicking strength and the time into the kick clip at
  // which the foot meets the ball (from the kick planning).
  float max_distance = 0.0f;
  float strength = 0.0f;
  float contact_time = 0.0f;
  // The kicker's heading when the kick was planned.
  float reference_heading = 0.0f;
  // A reference direction (x, z) set by the restart phases.
  float aim_reference[2] = {};
  // Sideways acceleration of a place kick; with curl_positive it may only curl one way.
  float curve = 0.0f;
  uint8_t curl_positive = 0;
  VECTOR_3D launch_velocity;
  float apex_height = 0.0f;
  // The accuracy meter, metres: its range, its value, its direction and its value over the
  // range kept for a later rescale.
  float min_error = 0.0f;
  float max_error = 0.0f;
  float error_radius = 0.0f;
  int32_t meter_direction = KICK_METER_STOPPED;
  float meter_ratio = 0.0f;
  // The aim before the error was applied, and the error the last kick took.
  VECTOR_3D saved_aim;
  VECTOR_3D aim_error;
  // A kick from the hand in open play: the preset vector turned into the kicker's frame, the
  // kick clip's length and the point the kick is sent to.
  VECTOR_3D kick_vector;
  float kick_duration = 0.0f;
  VECTOR_3D target_point;
  uint8_t kicker_footedness = 1;
  // The first landing point of the last kick.
  VECTOR_3D landing_point;
  // The kick phases' controller slots of the kicking side and the receiving side.
  int32_t kicker_controller = NO_KICKER_CONTROLLER;
  int32_t receiver_controller = NO_KICKER_CONTROLLER;
  // A kick from the hand asked the kick-follow camera to follow it; a soccer kick is under way from
  // its first tick until its run-out; the kick-at-goal phase's forecast that a computer's place
  // kick goes over.
  uint8_t camera_follow = 0;
  uint8_t soccer_kick = 0;
  uint8_t predicted_success = 0;
  // Filled by the animation layer once its clips are loaded; zero until then.
  KICK_CONTACT_POINT contact_points[KICK_CONTACT_POINT_COUNT];

  // Back to no kick at a match start; the contact points, which belong to the clips, stay.
  void clear_last_kick();
};

extern KICK_STATE kick_state;
