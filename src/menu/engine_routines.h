// The menu library's side of the engine's seam.
#pragma once

// Puts the menu library's routines into the engine's seam; start-up and init_sprite_engine do it.
void install_menu_engine_routines();
