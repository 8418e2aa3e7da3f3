// The flight of the loose ball: the ring of predicted events it follows, the kinds of those
// events and the spin set-ups of the launches. The launch and ring operations are BALL's own
// (ball.h).
#pragma once
#include <cstdint>

constexpr float GRAVITY = 9.812f;
// Half of gravity: the lift that brings a ball launched toward a point back onto it.
constexpr float HALF_GRAVITY = 4.906f;

constexpr int32_t FLIGHT_SLOTS = 30;
// One slot stays free for the copy the prediction works on.
constexpr int32_t FLIGHT_EVENT_LIMIT = 29;
// Seconds ahead that a flight is predicted; also the time of an empty slot.
constexpr float FLIGHT_HORIZON = 20.0f;
// Launches closer in time than this would divide by nothing.
constexpr float SHORTEST_FLIGHT_TIME = 0.01f;

enum FLIGHT_EVENT_KIND : int32_t {
  FLIGHT_EVENT_NONE = 0,
  FLIGHT_EVENT_GROUND = 1,
  FLIGHT_EVENT_GOAL_FRAME = 2,
  FLIGHT_EVENT_WALL = 4,
};

// The launching action's kind chooses the spin; other codes leave spin and flags alone.
enum SPIN_CODE : int32_t {
  SPIN_GROUNDING = 15,
  SPIN_PASS = 21,
  SPIN_RECEIVE_PASS = 23,
  SPIN_CATCH = 25,
  SPIN_KICK_28 = 28,
  SPIN_KICK_29 = 29,
  SPIN_KICK_30 = 30,
  SPIN_KICK_31 = 31,
  SPIN_KICK_32 = 32,
  SPIN_KICK_33 = 33,
  SPIN_KICK_34 = 34,
  SPIN_TACKLED = 39,
  SPIN_CHARGE_DOWN = 43,
  SPIN_LINEOUT_THROW = 44,
  SPIN_LINEOUT_JUMP = 45,
  SPIN_SCRUM_FEED = 59,
  SPIN_HAND_ON = 96,
};

// The phase in which a bounce ends the running set plays.
constexpr int32_t OPEN_PLAY_PHASE_ID = 11;
constexpr int32_t BOUNCE_EFFECT = 1;
constexpr int32_t GOAL_FRAME_EFFECT = 3;
constexpr int32_t WALL_EFFECT = 41;
constexpr int32_t GOAL_FRAME_COMMENTARY = 43;
// Rounds of the place-kick aim before the last velocity is kept.
constexpr int32_t PLACE_KICK_AIM_ROUNDS = 50;
