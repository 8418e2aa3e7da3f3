// What the player actions read of the match flow, installed once: the game's start-up and the
// headless match runner call it before the first match. Entries not filled here stay null: the maul
// forming (no phase takes a held tackle yet), the commentary and its trackers.
#pragma once

void install_actions_world();
