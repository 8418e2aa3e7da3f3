// The play trackers follow one piece of play (a pass, a kick, a line-out, a scrum, ruck or maul,
// a tackle) from the moment match code notes it until the commentary can say how it went: judged
// from 1 (bad) to 5 (very good), which moves a team rating of the match review. The notes are
// plain stores that any state accepts; the director updates each tracker once a tick.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;

enum TRACKER_STATE : int32_t {
  TRACKER_IDLE = 0,
  TRACKER_ARMED = 1,
  TRACKER_RUNNING = 2,
  TRACKER_ENDED = 3,
  TRACKER_SEEN = 4,       // the director has reacted to the end
  TRACKER_WAITING = 5,    // a contest waiting for the ball to move on
  TRACKER_JUDGED = 6,
};

// A tracker that nobody takes further is reset this long after its last note.
constexpr float TRACKER_FORGET_SECONDS = 30.0f;

struct PLAY_TRACKER {
  float start_time = 0.0f;
  float last_time = 0.0f;
  int32_t state = TRACKER_IDLE;
  int32_t outcome = 0;  // 1 bad .. 5 very good, 0 not judged
  PLAYER* player = nullptr;
  PLAYER* other_player = nullptr;
  uint32_t flags = 0;

  PLAY_TRACKER() = default;
  PLAY_TRACKER(const PLAY_TRACKER&) = default;
  PLAY_TRACKER& operator=(const PLAY_TRACKER&) = default;
  virtual ~PLAY_TRACKER() = default;

  virtual void judge() = 0;
  // Once a tick; the new state.
  virtual int32_t update() = 0;
  // Both mark how far apart the two players are while the play runs.
  virtual void set_player(PLAYER* value);
  virtual void set_other_player(PLAYER* value);

  void mark_distance();
  PLAYER* get_player() const { return player; }
  uint32_t get_flags() const { return flags; }

 protected:
  void reset_base();
};

// Pass bits.
constexpr uint32_t PASS_CLOSE = 0x2;
constexpr uint32_t PASS_LONG = 0x4;
constexpr uint32_t PASS_FROM_CATCH = 0x8;
constexpr uint32_t PASS_SPECIAL = 0x10;
constexpr uint32_t PASS_OUT_OF_TACKLE = 0x20;
constexpr uint32_t PASS_FIRST_AFTER_RUCK = 0x40;
constexpr uint32_t PASS_PICK_UP = 0x100;

struct PASS_TRACKER : PLAY_TRACKER {
  PLAYER* catcher = nullptr;

  void judge() override;
  int32_t update() override;
  void reset();
  void note_pass();
  void note_pass_flags(uint32_t bits);
  // Kept only while the pass runs or has just been seen to end.
  void set_catcher(PLAYER* value);
  PLAYER* get_catcher() const { return catcher; }
};

// Kick bits.
constexpr uint32_t KICK_OWN_22_OR_LATE_AND_CLOSE = 0x1;
constexpr uint32_t KICK_HIGH = 0x2;
constexpr uint32_t KICK_LONG = 0x800;
constexpr uint32_t KICK_DROP_GOAL_ATTEMPT = 0x1000;
constexpr uint32_t KICK_AT_GOAL = 0x8000;
constexpr uint32_t KICK_DROP_CLASS = 0x10000;
constexpr uint32_t KICK_GENERAL_CLASS = 0x20000;
constexpr uint32_t KICK_TARGET_SET = 0x40000;
constexpr uint32_t KICK_VERY_LONG_AT_GOAL = 0x80000;

struct KICK_TRACKER : PLAY_TRACKER {
  uint32_t kick_zone = 0;
  uint32_t landing_zone = 0;
  VECTOR_3D landing;
  int32_t direction = 0;
  int32_t difficulty = 2;
  PLAYER* receiver = nullptr;

  void judge() override;
  int32_t update() override;
  // The kicker: where he kicks from, where the ball will land, and what kind of kick it is.
  void set_player(PLAYER* kicker) override;
  // Nothing in the match names a target today; kept for the table's shape.
  void set_other_player(PLAYER* target) override { set_target(target); }
  void reset();
  void note_kick(uint32_t bits);
  void add_flags(uint32_t bits);
  void set_target(PLAYER* target);
  void set_difficulty(int32_t value) { difficulty = value; }
  VECTOR_3D landing_point() const { return landing; }
  int32_t kick_direction() const { return direction; }
};

struct LINEOUT_TRACKER : PLAY_TRACKER {
  PLAYER* catcher = nullptr;
  PLAYER* first_lifter = nullptr;
  PLAYER* second_lifter = nullptr;
  PLAYER* jumper = nullptr;
  PLAYER* partner = nullptr;
  uint8_t caught = 0;

  void judge() override;
  int32_t update() override;
  void reset();
  void start();
  // Each is kept only while the throw is in the air.
  void set_caught(uint8_t value);
  void set_first_lifter(PLAYER* value);
  void set_second_lifter(PLAYER* value);
  void set_jumper(PLAYER* value);
  void set_partner(PLAYER* value);
  void set_catcher(PLAYER* value);
  PLAYER* get_catcher() const { return catcher; }
  uint8_t get_caught() const { return caught; }
  PLAYER* get_first_lifter() const { return first_lifter; }
  PLAYER* get_jumper() const { return jumper; }
  PLAYER* get_partner() const { return partner; }
};

enum CONTEST_KIND : uint32_t {
  CONTEST_NONE = 0,
  CONTEST_SCRUM = 1,
  CONTEST_RUCK = 2,
  CONTEST_MAUL = 3,
};
constexpr uint32_t CONTEST_BITS_CLEAR = 0x8000;

struct CONTEST_TRACKER : PLAY_TRACKER {
  PLAYER* end_holder = nullptr;
  uint32_t contest_bits = 0;
  int32_t start_team = -1;
  int32_t winning_team = -1;
  int32_t push0 = 0;
  int32_t push1 = 0;
  uint32_t start_zone = 0;
  int32_t push_event = 0;
  uint8_t went_forward = 0;
  uint8_t was_balanced = 0;
  uint8_t went_backward = 0;

  void judge() override;
  int32_t update() override;
  // A contest follows no single player.
  void set_player(PLAYER*) override {}
  void set_other_player(PLAYER*) override {}
  void reset();
  uint32_t kind() const { return flags; }
  void start(uint32_t contest_kind);
  // 0 or 1 kept, anything negative is none, 2 and more change nothing.
  void set_start_team(int32_t team);
  void set_winning_team(int32_t team);
  void add_flags(uint32_t bits);
  uint32_t get_start_zone() const { return start_zone; }
  int32_t team_push(int32_t team) const { return team == 0 ? push0 : team == 1 ? push1 : 0; }
  int32_t get_push_event() const { return push_event; }
};

struct TACKLE_TRACKER : PLAY_TRACKER {
  void judge() override;
  int32_t update() override;
  // Plain stores: a tackle's players are not measured.
  void set_player(PLAYER* value) override { player = value; }
  void set_other_player(PLAYER* value) override { other_player = value; }
  void reset();
  void note_tackle(uint32_t bits);
};

extern PASS_TRACKER pass_tracker;
extern KICK_TRACKER kick_tracker;
extern LINEOUT_TRACKER lineout_tracker;
extern CONTEST_TRACKER contest_tracker;
extern TACKLE_TRACKER tackle_tracker;

// All five back to idle, as the match start does.
void reset_play_trackers();
