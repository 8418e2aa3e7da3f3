// The commentary's life in a match. It does not speak yet: it keeps only the ball-carrier
// tracker up to date, which the crowd reads for its cheer at a clean break.
#pragma once
#include <cstdint>

// At match start: the tracker starts empty.
void commentary_start_match();
// Last call of every tick, with the total game time.
void commentary_update(float total_time);
// At match end; nothing is held yet.
void unload_commentary();
// An event raised by match code; none is heard yet.
void commentary_raise_event(int32_t code);
