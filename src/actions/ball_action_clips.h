// How the clips of the catch, pass and gather actions lead into the next ones: a run-out carries
// on into a run cycle (or a start) at a start time, so that the stride goes on unbroken, and each
// pass wind-up has a turn built in. The actions play by these tables, and the sample clips are made
// to them.
#pragma once
#include <cstdint>

struct BALL_CLIP_FOLLOW_ON {
  int32_t ended;
  int32_t follow_on;
  float start;   // seconds into the follow-on
  uint8_t fold;  // the ended clip's turn goes into the heading
};

// The catches' run-outs, into run cycle 7 (3 after 233) carrying the ball.
inline constexpr BALL_CLIP_FOLLOW_ON CATCH_RUN_OUTS[] = {
    {233, 3, 0.0f, 0},   {211, 7, 0.0f, 1},   {237, 7, 0.0f, 1},   {214, 7, 0.3f, 1},   {235, 7, 0.4f, 0},
    {239, 7, 0.4f, 0},   {241, 7, 0.1f, 0},   {243, 7, 0.433f, 0}, {245, 7, 0.133f, 0}, {249, 7, 0.266f, 0},
    {255, 7, 0.5f, 0},   {261, 7, 0.0f, 0},   {247, 7, 0.566f, 0}, {263, 7, 0.566f, 0}, {251, 7, 0.066f, 0},
    {257, 7, 0.066f, 0}, {253, 7, 0.366f, 0}, {259, 7, 0.366f, 0}, {265, 7, 0.466f, 0}, {267, 7, 0.466f, 0},
};

// The reaching catches' run-ons, into the carrying start.
inline constexpr BALL_CLIP_FOLLOW_ON REACH_RUN_ONS[] = {
    {219, 33, 0.3f, 1},
    {222, 33, 0.3f, 1},
    {225, 33, 0.3f, 1},
};

// The pick-ups' carry-ons; 279 turns about and its turn is folded before the cycle starts.
inline constexpr BALL_CLIP_FOLLOW_ON PICKUP_RUN_ONS[] = {
    {273, 5, 0.366f, 1},
    {275, 7, 0.3f, 1},
    {277, 7, 0.233f, 1},
    {279, 7, 0.0f, 1},
};

struct PASS_WIND_UP {
  int32_t clip;
  float turn;  // radians, positive toward +x
};

// Each wind-up followed by its follow-through (wind-up + 1); the second of each pair is the first
// mirrored.
inline constexpr PASS_WIND_UP PASS_WIND_UPS[] = {
    {191, 0.0f},        {193, -1.5707964f}, {195, 1.5707964f}, {197, 0.62831855f}, {199, -0.62831855f},
    {201, -1.5707964f}, {203, 1.5707964f},  {205, -2.5132742f}, {207, 2.5132742f},
};
