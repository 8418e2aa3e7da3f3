// The commentary's view of the game being played: its mode and round, the fixture's venue and
// kick-off hour, the options' weather and wind, and the competition queries over the game state.
#pragma once

void install_game_commentary_context();
