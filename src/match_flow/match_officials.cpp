#include "match_flow/match_officials.h"

MATCH_OFFICIALS match_officials;

void MATCH_OFFICIALS::start(SQUAD_PLAYER*, SQUAD_PLAYER*, SQUAD_PLAYER*) {
  referee_signal_flag = 0;
  touch_judge_flag[0] = 0;
  touch_judge_flag[1] = 0;
}

void MATCH_OFFICIALS::end() {}

void MATCH_OFFICIALS::give_standing_orders() {}

void MATCH_OFFICIALS::clear_order_flags() {}

void MATCH_OFFICIALS::replace_finished_orders() {}

void MATCH_OFFICIALS::run_to_formation() {}

void MATCH_OFFICIALS::set_formation(int32_t, const VECTOR_3D&, int32_t) {}

PERSON* MATCH_OFFICIALS::official(int32_t) { return nullptr; }

uint8_t update_officials() { return 0; }
