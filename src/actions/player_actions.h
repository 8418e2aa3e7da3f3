// The action classes' builders handed to the match model.
#pragma once

// Installs the builders of the action classes in the match model's actions seam. The game calls
// it at start-up, before the first match.
void install_player_actions();
