/*
 * Builds the setting for two-team tests and takes it down. The squads are filled before the teams
 * are initialised from them.
 */
#include "match_teams_fixture.h"

#include "fake_clip_table.h"
#include "match_model/actions_seam.h"
#include "match_model/ball_seam.h"
#include "match_model/formations.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"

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

// Slot 0 stands at z = -28 and slot 21 at z = 56, so no two players of a side share a place.
VECTOR_3D far_place(const PLAYER& p) {
  return VECTOR_3D(p.side == 0 ? -70.0f : 70.0f, 0.0f, -28.0f + 4.0f * static_cast<float>(p.slot));
}
