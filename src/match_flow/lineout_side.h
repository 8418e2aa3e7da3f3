// Each team's side of the lineouts, kept for the whole match: who stands where in its line, the
// position it calls (or, receiving, guesses), which kinds of call have worked lately, how quickly
// the computer reacts, and a person's controller. Also the computer's calls and guesses, its
// jumper's steps along the line before the ball arrives, a person's jumper controls and the jumps
// and lifts they give.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct TEAM;
struct PLAYER;

constexpr int32_t LINEOUT_CALL_KINDS = 4;
constexpr int32_t LINEOUT_NO_KIND = 4;
constexpr int32_t LINEOUT_RESULTS = 5;
constexpr int32_t LINEOUT_MAX_MOVES = 7;
constexpr int32_t LINEOUT_MAX_LINE = 15;
constexpr int32_t LINEOUT_NO_CONTROLLER = 16;

// The line of the lineout under way, from the throw team's formation: its length n and its pod k.
struct LINEOUT_LINE {
  int32_t count = 0;
  int32_t pod = 0;
};
extern LINEOUT_LINE lineout_line;
// n is kept within the line's room.
void set_lineout_line(int32_t n, int32_t k);
// Not the front, not the pod's two, not the back.
bool is_jumping_position(int32_t i);

// One kind of call's recent results, newest first (1 won).
struct LINEOUT_KIND_HISTORY {
  uint8_t results[LINEOUT_RESULTS] = {1, 1, 1, 1, 1};
  int32_t sum = LINEOUT_RESULTS;
  int32_t age = 0;
};

// What a jumper decides this tick: a jump, or a step of -1, 0 or +1 along the line.
struct LINEOUT_MOVE {
  uint8_t jump = 0;
  int32_t step = 0;
};

struct LINEOUT_SIDE {
  TEAM* team = nullptr;
  LINEOUT_KIND_HISTORY history[LINEOUT_CALL_KINDS];
  int32_t forwards_by_value[8] = {};
  int32_t backs_by_value[7] = {};
  int32_t line[LINEOUT_MAX_LINE] = {};
  int32_t call_kind = LINEOUT_NO_KIND;
  int32_t call = -1;
  int32_t moves = 0;
  uint8_t jumped = 0;
  uint8_t guess_mode_set = 0;
  // The receivers' one draw of the lineout: stay where they guessed.
  uint8_t guess_stays = 1;
  uint8_t ball_seen = 0;
  float clock = 0.0f;
  int32_t pending = 0;
  float reaction = 0.0f;
  float step_interval = 0.0f;
  float decision_interval = 0.0f;
  int32_t controller = LINEOUT_NO_CONTROLLER;

  void init(int32_t team_index);
  void order_players();
  // At the throw phase's start: a fresh call, the reaction timings by ranking and strength, the line.
  void prepare();
  // A better-ranked team reacts sooner; a strong one steps and decides sooner too.
  void set_timings(int32_t ranking, float strength);
  void assign_line();
  void face_line();
  void stand_line();
  int32_t get_call() const { return call; }
  int32_t get_moves() const { return moves; }
  PLAYER* get_call_player() const;
  PLAYER* get_line_player(int32_t i) const;
  VECTOR_3D get_line_position(int32_t i) const;
  VECTOR_3D get_call_position() const { return get_line_position(call); }
  void set_controller(int32_t slot) { controller = slot; }
  int32_t get_controller() const { return controller; }
  void record_result(int32_t won);
  // The computer's call, or with receiving its guess of the throwers' call; always a position of
  // the line.
  void choose_call(int32_t receiving);
  // A person's call: the position under the marker once a call button is pressed.
  bool read_call(int32_t index);
  void run_computer_jumper(float time_left, int32_t other_call, int32_t other_moves, int32_t receiving, float dt);
  void run_human_jumper();

  // The pieces of the jumper play, open for the tests.
  LINEOUT_MOVE decide_throw_move(float time_left, int32_t other_call, float dt);
  LINEOUT_MOVE decide_receiving_move(float time_left, int32_t other_call, int32_t other_moves, float dt);
  // At most seven moves; the call wraps round the line's ends.
  void take_step(int32_t step);
  // Mode 2 a tap down, 1 a catch.
  int32_t decide_tap(int32_t receiving) const;
  // The jump at the call with its lifters and the neighbours' decoy jumps.
  void give_jump(int32_t mode, bool replace);
  int32_t choose_kind();
};

extern LINEOUT_SIDE lineout_sides[2];
LINEOUT_SIDE& lineout_side_of(const TEAM& team);
