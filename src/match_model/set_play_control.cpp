#include "match_model/set_play_control.h"

namespace {
SET_PLAY_CONTROL set_play_controls[2];
}

// The menus themselves arrive with the set plays; until then there is nothing to reset.
void SET_PLAY_CONTROL::set_default_menus() {}

SET_PLAY_CONTROL& team_set_play_control(int team_index) {
  return set_play_controls[team_index == 1 ? 1 : 0];
}
