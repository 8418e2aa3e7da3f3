// The passing and catching clips (slots 191 to 289): pass wind-ups that turn the passer and carry
// the ball out toward the pass, follow-throughs, catches whose hands end where the ball is taken
// (the catch set spread from the ankle to a leap), run-outs that end in the stride of the run they
// lead into, and pick-ups whose hands reach the ball on the ground just ahead.
#pragma once
#include "sample_data/anim_clips_plan.h"

// Where a catch clip of the catch set takes the ball.
struct PASS_CATCH_HEIGHT {
  int slot;
  float metres;
  float travel;     // root travel forward (m), for the catches measured with it
  bool right_hand;  // one-handed: the right hand reaches, not both
};
inline constexpr PASS_CATCH_HEIGHT PASS_CATCH_HEIGHTS[] = {
    {217, 1.32f, 0.70f, false}, {220, 1.90f, 0.8f, false}, {223, 2.15f, 1.0f, false}, {226, 2.35f, 1.2f, false}, {228, 2.50f, 1.4f, false},
    {232, 0.35f, 0.0f, false}, {236, 2.20f, 0.0f, false}, {242, 1.00f, 0.0f, false}, {246, 2.40f, 0.0f, false},
    {250, 0.70f, 0.0f, false}, {254, 1.75f, 0.0f, false}, {258, 2.45f, 0.0f, false}, {260, 1.45f, 0.0f, false},
    {262, 0.78f, 0.0f, false}, {264, 0.45f, 0.0f, false}, {266, 0.62f, 0.0f, false}, {280, 2.30f, 0.6f, true},
    {284, 0.95f, 0.0f, false},
};

// The catches whose end pose is the passing capture's: the catch-and-pass catch and the chest
// catches the pass release aims at keep where their hands have always been.
inline constexpr int PASS_CATCH_KEPT_POSES[] = {209, 234, 238};

// Where a pick-up's hands take the ball: metres ahead of and above the point below the root.
constexpr float PICKUP_AHEAD = 0.55f;
constexpr float PICKUP_HEIGHT = 0.15f;
// The root travel of a pick-up's first part (m): the approach brings the hands there itself.
constexpr float PICKUP_TRAVEL = 0.08f;
// How far ahead of the chest a wind-up carries the ball (m).
constexpr float WIND_UP_REACH = 0.4f;

// True with the plan of a loading slot of the passing and catching clips; false for the others
// (and for 216 and 288, which keep the passing capture's plain plan).
bool plan_pass_catch_clip(int slot, CLIP_PLAN& plan);
