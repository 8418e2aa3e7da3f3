// The camera director's side of the world frame: the current view, as the camera modes write it
// into the view globals (camera_controller.h), handed to the engine once per frame.
#pragma once

// Eye and target from pitch metres to engine units ((-100 x, -100 y, 100 z), roll 0), then the field
// of view from radians to degrees.
void camera_to_engine();
