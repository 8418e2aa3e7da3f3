// The referee and the two touch judges: three persons on the pitch, dressed and drawn like the
// players and moved by the same actions, but members of no team. The referee follows play and
// goes to the mark of each decision to signal it; the touch judges keep level with the ball along
// their touchlines (judge 1 at z > 0, judge 2 at z < 0). Every set piece places them.
#pragma once
#include <cstdint>

#include "match_model/player.h"
#include "match_model/vector_maths.h"

struct SQUAD_PLAYER;
struct POINT_TRIPLE;

constexpr int32_t MATCH_OFFICIAL_COUNT = 3;
constexpr int32_t REFEREE = 0;
constexpr int32_t TOUCH_JUDGE_1 = 1;
constexpr int32_t TOUCH_JUDGE_2 = 2;

// judge_state bit 3: a touch judge returns to the place of a run order (bits 0 to 2 belong to his
// touchline follow).
constexpr int32_t JUDGE_RETURNING = 0x8;

// The priority of the officials' orders, and of the touch judges' signals above them.
constexpr int32_t OFFICIAL_ORDER_PRIORITY = 666;
constexpr int32_t JUDGE_SIGNAL_PRIORITY = 667;

// An official's record: the person he shares with the players (whose ball_distance_sq the referee's
// update writes), then his own fields.
struct OFFICIAL : PERSON {
  // 0 the referee, 1 and 2 the touch judges.
  int32_t index = 0;
  float mark_distance_sq = 0.0f;
  // A decision waits for his signal: raised by the posts, cleared when he signals and at every
  // placement.
  uint8_t signal_flag = 0;
  // Where the referee runs while he follows play; kept while follow_issued stands and the ball is
  // still.
  VECTOR_3D follow_point;
  uint8_t follow_issued = 0;
  int32_t judge_state = 0;

  void update_ball_distance(const VECTOR_3D& point);
  void update_mark_distance(const VECTOR_3D& point);
};

struct MATCH_OFFICIALS {
  OFFICIAL officials[MATCH_OFFICIAL_COUNT];
  // Their places: slot 0 the referee's offset from the mark, slots 1 and 2 the judges' points.
  const POINT_TRIPLE* formation = nullptr;
  float base_x = 0.0f;
  float base_z = 0.0f;
  uint8_t mirror = 0;
  // Between start and end.
  uint8_t on_pitch = 0;

  MATCH_OFFICIALS();
  // Each official takes his squad record, his looks and a fresh state, then all three stand on the
  // z > 0 touchline facing the pitch. The match end lets their models go.
  void start(SQUAD_PLAYER* referee, SQUAD_PLAYER* judge_1, SQUAD_PLAYER* judge_2);
  void end();
  OFFICIAL& get_official(int32_t index);
  // Official 0 the referee, 1 and 2 the touch judges; none while they are not on the pitch.
  PERSON* official(int32_t index);

  // Orders of every tick: the referee stands, the judges rest. The restart kicks let the referee
  // fidget; the lineout raises the flag of the judge on its touchline.
  void give_standing_orders();
  void give_kick_orders();
  void give_lineout_orders();
  // The action slot's housekeeping of the tick: windows closed, finished actions replaced.
  void clear_order_flags();
  void replace_finished_orders();

  void update_referee();
  void update_touch_judge(OFFICIAL& judge);
  // The judge's flag for the live decision: try, touch (pointing to the team awarded the throw) or
  // the rest pose.
  void touch_judge_signal(OFFICIAL& judge);
  // Where the referee faces to signal: across to the far touchline level with the ball, back up
  // the field after a try, the ball itself when nobody is awarded.
  void signal_facing_point(VECTOR_3D& out);

  void set_formation(const POINT_TRIPLE& places, const VECTOR_3D& base, int32_t mirror_flag);
  // At once to their places round the live decision's mark, for the side (0 or 1) of the kicker
  // or of the team putting or throwing in.
  void place_for_restart(int32_t side);
  // Running to their places: the referee's offset from the mark as it stands, the judges' points.
  void run_to_formation();
};

extern MATCH_OFFICIALS match_officials;

// The referee's update, then both touch judges'; the phases call it every tick. The byte the kick
// roles pass on: always 0.
uint8_t update_officials();
