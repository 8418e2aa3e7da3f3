// The game's controls behind the match flow's controls seam: the match model's game input and
// game actions.
#pragma once

void install_game_controls();
