// The referee and the two touch judges as the match sees them. Until the officials are built they
// have no persons on the pitch: the orders, places and formations do nothing, and only the signal
// flags that the decisions raise are kept, so that the decisions stay observable.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;
struct SQUAD_PLAYER;
struct POINT_TRIPLE;

constexpr int32_t OFFICIALS_HALF_TIME_FORMATION = 1;

struct MATCH_OFFICIALS {
  // Sends the referee to the mark to signal the decision.
  uint8_t referee_signal_flag = 0;
  // Touch judge 1 (z > 0) and 2 (z < 0) raise their flags.
  uint8_t touch_judge_flag[2] = {};

  void start(SQUAD_PLAYER* referee, SQUAD_PLAYER* judge_1, SQUAD_PLAYER* judge_2);
  void end();
  void give_standing_orders();
  void clear_order_flags();
  void replace_finished_orders();
  void run_to_formation();
  void set_formation(int32_t formation, const VECTOR_3D& base, int32_t mirror);
  // Official 0 the referee, 1 and 2 the touch judges; none while they are not on the pitch.
  PERSON* official(int32_t index);
};

extern MATCH_OFFICIALS match_officials;

// The officials follow play; the byte the kick roles pass on (0 while the officials are not built).
uint8_t update_officials();
