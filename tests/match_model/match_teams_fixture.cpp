#include "match_teams_fixture.h"

#include "fake_clip_table.h"
#include "match_model/actions_seam.h"
#include "match_model/ball_seam.h"
#include "match_model/formations.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"

SQUAD& fill_match_squad(int32_t slot, int32_t team_id, uint8_t rating, int32_t height_cm) {
  SQUAD& squad = *squad_for_side(slot);
  squad.clear();
  squad.team_id = team_id;
  squad.player_count = 22;
  squad.kicker_slot = 9;
  for (int i = 0; i < 22; ++i) {
    SQUAD_PLAYER& p = squad.players[i];
    p.team_id = team_id;
    p.height_cm = height_cm;
    p.weight_kg = 90;
    for (uint8_t& r : p.ratings) r = rating;
    p.position = i;
  }
  return squad;
}

void set_up_match_teams() {
  build_formations();
  install_fake_clip_table();
  fill_match_squad(0, 3);
  fill_match_squad(1, 1);
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
}

void tear_down_match_teams() {
  remove_fake_clip_table();
  install_actions_seam(nullptr);
  install_ball_seam(nullptr);
  install_match_seam(nullptr);
  install_presentation_seam(nullptr);
}
