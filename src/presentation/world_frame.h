// One frame of the match's 3D scene, drawn in a fixed order of thirteen steps: the camera handed
// to the engine, the render list reset, the shadows started, the posts' and flags' shadows, both
// teams' players and the three officials, the ball, the ball carrier merged with it (software),
// the software posts and flags, the markers, the shadows queued, the packets run, the rain and,
// last, the score line.
#pragma once
#include <cstdint>

void draw_world_frame();
// Its steps.
void draw_ball();
void draw_post_shadows();
void draw_sw_world_extras();

constexpr int32_t WORLD_FRAME_STEPS = 13;
// Tests: told the number (1-13) of each step just before it runs (null stops).
using WORLD_FRAME_OBSERVER = void (*)(int32_t step);
void world_frame_observe(WORLD_FRAME_OBSERVER observer);
