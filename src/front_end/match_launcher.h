// The way from the front end into the match. For now it starts the game's match as the front end
// left it (teams, options, toss and controllers) and runs its frames until the match asks to be
// left or Escape is held down; the match screen, its pause menu and the squads' return to their
// files are not there yet.
#pragma once

void play_one_match();
