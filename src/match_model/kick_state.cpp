/*
 * Defines the shared kick state and its reset.
 */
#include "match_model/kick_state.h"

KICK_STATE kick_state;

void KICK_STATE::clear_last_kick() {
  KICK_STATE fresh;
  // Copied first, as the assignment below overwrites every field.
  for (int32_t i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) fresh.contact_points[i] = contact_points[i];
  *this = fresh;
}
