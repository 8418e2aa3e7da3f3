// A small clip table for tests and the sandbox, installed through the match model's animation
// seam:
//   0, 1   the stances (empty-handed, with the ball), 2 s, no root motion, keys every 0.5 s;
//   2-9    run cycles of 0.8 s carrying the root forward (+z) at 2.5, 4, 6 and 8 m/s, the even
//          clips empty-handed (gait set 0) and the odd ones with the ball (set 1);
//   11     a 1 s clip moving the root forward at 1 m/s;
//   12     a 0.02 s clip without root motion;
//   13     a clip of no length.
// The catch set meets the ball 0.45 m ahead: catch 0 at 1.2 m, catch i > 0 at 0.3 + 0.085 i m.
// The touchdown grounds the ball 1.5 m ahead and 0.3 m to the side.
// The gait rows come from the run cycles: base = the cycle's speed, upper = the mid-point to the
// next row's, 12 for row 3.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

constexpr int32_t FAKE_STANCE_EMPTY = 0;
constexpr int32_t FAKE_STANCE_BALL = 1;
constexpr int32_t FAKE_FIRST_RUN_CYCLE = 2;
constexpr int32_t FAKE_ROOT_CLIP = 11;
constexpr int32_t FAKE_SHORT_CLIP = 12;
constexpr int32_t FAKE_EMPTY_CLIP = 13;
constexpr float FAKE_RUN_CYCLE_LENGTH = 0.8f;
constexpr float FAKE_RUN_SPEEDS[4] = {2.5f, 4.0f, 6.0f, 8.0f};
constexpr VECTOR_3D FAKE_TOUCHDOWN_BALL_END{0.3f, 0.1f, 1.5f};

void install_fake_clip_table();
void remove_fake_clip_table();
// The height last given to a person's pose (0 before any).
float fake_pose_height(int32_t pose);
float fake_catch_height(int32_t i);
