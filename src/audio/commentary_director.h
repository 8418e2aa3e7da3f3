// The commentary's life in a match. The director that chooses what to say is not built yet: at
// match start the speaker loads its bank, each tick sets the commentary clock and keeps the
// ball-carrier tracker up to date (the crowd reads it for its cheer at a clean break), and at
// match end the speaker frees its bank. Nothing is said unless something asks the speaker.
#pragma once
#include <cstdint>

// At match start: with commentary on and outside training the speaker loads its bank and the
// tracker starts empty; otherwise commentary is disabled and nothing is loaded.
void commentary_start_match();
// Last call of every tick, with the total game time.
void commentary_update(float total_time);
// The game time last given to commentary_update: every commentary time stamp reads it.
float commentary_clock();
// An event raised by match code; none is heard yet.
void commentary_raise_event(int32_t code);
