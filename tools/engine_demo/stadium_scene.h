// A stadium-like frame for the renderer benchmark, written as a recorded scene by its own small
// generator: a sky, stepped stands of crowd with boards in front, a striped pitch, blended shadows
// and 33 simple figures of 72 triangles, all textured from one 256 by 256 atlas (FIXTURE_ATLAS),
// Gouraud shaded and z-buffered: about 3,200 triangles, each pixel drawn about three times.
#pragma once
#include "engine_demo/scene_recording.h"

RECORDED_SCENE stadium_scene();
