// The team-from-squad screen: a team's matchday squad picked from its whole squad (the fifteen on
// the field, the seven replacements and the unselected players) with the squad list in its
// front-end form, and its designated kicker. Team selection's OK opens it on the team shown; the
// squad is written back to the team's user file when the screen closes (and when the list switches
// to the other team of the match).
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

extern MENU_SCREEN team_from_squad_screen;

// The team the screen opens on, and its backdrop and icon sets; before each run.
void prepare_team_from_squad(int32_t team_id);
void team_from_squad_open(MENU_SCREEN* screen);
void team_from_squad_close(MENU_SCREEN* screen);
