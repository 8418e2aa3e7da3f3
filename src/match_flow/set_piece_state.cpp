#include "match_flow/set_piece_state.h"

void reset_lineouts() {}

void reset_scrum_stats() {}

void get_scrum_stats(int32_t, float& push_gain, int32_t& put_ins, int32_t& won) {
  push_gain = 0.0f;
  put_ins = 0;
  won = 0;
}

bool drop_goal_in_flight() { return false; }

int32_t contest_strength_sum(int32_t) { return 0; }

SCRUM_STATE scrum_state;

void abandon_scrum() { scrum_state.engaged = 0; }
