/*
 * Clears one side's squad and refills it with 22 players alike in build and ratings, each one's
 * position being his own index.
 */
#include "match_squad_fixture.h"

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
