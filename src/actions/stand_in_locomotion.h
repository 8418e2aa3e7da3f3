// Stand-in locomotion for the first actions: straight steered runs at the asked speed and plain
// stops, with the clip the player's motion picks looping under them. The locomotion work replaces
// these with the real starts, turns and stops.
#pragma once
#include "match_model/player.h"

// Velocity zero, move request cleared, the stance playing.
void stand_in_stop(PERSON& p);
// Steers straight at the target (never past it in one tick) and plays the run cycle for the
// speed; true once he stands on it.
bool stand_in_run_toward(PERSON& p, const VECTOR_3D& target, float speed);
void stand_in_face_point(PERSON& p, const VECTOR_3D& point);
// At a clip's end the clip the motion picks starts again.
void stand_in_loop_clip(PERSON& p);
