// The base of every player action. Actions are built on the stack by whoever wants a player to do
// something and offered through his action slot (player.h); the player keeps a copy in his own
// buffer and runs it each tick. The action classes themselves live in the actions layer.
#pragma once
#include <cstddef>
#include <cstdint>

struct PERSON;

// Room for the largest action on 64 bits (on 32 bits the largest filled 116 bytes exactly).
constexpr size_t ACTION_BUFFER_SIZE = 192;
constexpr size_t ACTION_BUFFER_ALIGN = 16;

constexpr uint32_t ACTION_DONE = 0x1;
constexpr uint32_t ACTION_STARTED = 0x2;

enum ACTION_KIND : int32_t {
  STAND_ACTION_KIND = 1,
  IDLE_FIDGET_ACTION_KIND = 3,
  RUN_TO_ACTION_KIND = 4,
  LINE_ACTION_KIND = 9,
  STOP_ACTION_KIND = 10,
  INTERCEPT_RUN_ACTION_KIND = 11,
  DEFENSIVE_LINE_ACTION_KIND = 12,
  APPROACH_POINT_ACTION_KIND = 14,
  TOUCHDOWN_ACTION_KIND = 15,
  PASS_ACTION_KIND = 21,
  RECEIVE_PASS_ACTION_KIND = 23,
  // The one class that takes a pass falling short and gathers a loose ball.
  GATHER_BALL_ACTION_KIND = RECEIVE_PASS_ACTION_KIND,
  CATCH_ACTION_KIND = 25,
  REACH_CATCH_ACTION_KIND = 26,
  TACKLE_ACTION_KIND = 38,
  TACKLED_ACTION_KIND = 39,
  // The contest's binding actions: the joiner running to his place, the bound member's hold, the
  // contest lead stepping in behind the ball, the release, and the ball player inside a maul.
  BIND_ACTION_48_KIND = 48,
  BIND_ACTION_49_KIND = 49,
  BIND_ACTION_50_KIND = 50,
  BIND_ACTION_67_KIND = 67,
  MAUL_ACTION_73_KIND = 73,
  // The kicks.
  PUNT_ACTION_KIND = 28,
  DROP_KICK_ACTION_KIND = 29,
  UP_AND_UNDER_ACTION_KIND = 30,
  GRUBBER_KICK_ACTION_KIND = 31,
  KICK_OFF_ACTION_KIND = 32,
  GOAL_KICK_ACTION_KIND = 33,
  SOCCER_KICK_ACTION_KIND = 34,
  MISSED_TACKLE_ACTION_KIND = 43,
};

struct PLAYER_ACTION {
  uint32_t flags = 0;
  int32_t priority = 0;
  int32_t kind = 0;
  // The acting player.
  PERSON* player = nullptr;

  PLAYER_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value)
      : priority(priority_value), kind(kind_value), player(acting) {}

  // Copies the action into the owner's buffer at its fill position, advances the fill by the
  // action's size and returns the copy (none when it does not fit).
  virtual PLAYER_ACTION* clone(PERSON& owner) const = 0;
  // One tick.
  virtual void update() = 0;
  // The playing clip reached its end; fraction is the part of the step spent before the end.
  virtual void anim_ended(float fraction) = 0;
  virtual void destroy() {}

  bool is_done() const { return (flags & ACTION_DONE) != 0; }
  void set_done() { flags |= ACTION_DONE; }

 protected:
  // Copies in a buffer are overwritten, never destroyed.
  ~PLAYER_ACTION() = default;
  PLAYER_ACTION(const PLAYER_ACTION&) = default;
  PLAYER_ACTION& operator=(const PLAYER_ACTION&) = default;
};
