#include "match_model/set_play_control.h"

#include "match_model/team.h"

// The menus themselves arrive with the set plays; until then there is nothing to reset.
void SET_PLAY_CONTROL::set_default_menus() {}

void SET_PLAY_CONTROL::init(TEAM* owner) {
  team = owner;
  flags = SET_PLAY_RECORDED;
}

void SET_PLAY_CONTROL::finish_play(bool) {}

SET_PLAY_CONTROL& team_set_play_control(int team_index) { return team_at(team_index).set_play_control; }
