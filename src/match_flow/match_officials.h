// The referee and the two touch judges as the match sees them: three persons on the pitch, dressed
// and drawn like the players and moved by the same actions. They walk out together from one
// touchline and stand there: their orders, places and formations are not built yet and do nothing,
// and only the signal flags that the decisions raise are kept, so that the decisions stay
// observable.
#pragma once
#include <cstdint>

#include "match_model/player.h"
#include "match_model/vector_maths.h"

struct SQUAD_PLAYER;
struct POINT_TRIPLE;

constexpr int32_t MATCH_OFFICIAL_COUNT = 3;

// An official's record: the person he shares with the players, then his own fields.
struct OFFICIAL : PERSON {
  // 0 the referee, 1 and 2 the touch judges.
  int32_t index = 0;
};

constexpr int32_t OFFICIALS_HALF_TIME_FORMATION = 1;

struct MATCH_OFFICIALS {
  OFFICIAL officials[MATCH_OFFICIAL_COUNT];
  // Between start and end.
  uint8_t on_pitch = 0;
  // Sends the referee to the mark to signal the decision.
  uint8_t referee_signal_flag = 0;
  // Touch judge 1 (z > 0) and 2 (z < 0) raise their flags.
  uint8_t touch_judge_flag[2] = {};

  MATCH_OFFICIALS();
  // Each official takes his squad record, his looks and a fresh state, then all three stand on the
  // z > 0 touchline facing the pitch. The match end lets their models go.
  void start(SQUAD_PLAYER* referee, SQUAD_PLAYER* judge_1, SQUAD_PLAYER* judge_2);
  void end();
  void give_standing_orders();
  // The action slot's housekeeping of the tick: windows closed, finished actions replaced.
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
