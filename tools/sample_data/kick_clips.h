// The kicking and grounding clips (slots 303-314 and 329-393): strikes whose right foot meets the
// ball at their end just in front of the kicker, where the kick actions launch it from (dropped out
// of the hands, off the tee or off the ground); follow-throughs that end in the stride or step of
// the run or walk they lead into; sidesteps round the ball and waiting loops in place; groundings
// that carry the ball down onto the ground ahead.
#pragma once
#include "sample_data/anim_clips_plan.h"

// Where each strike's right foot meets the ball (m: ahead of where the kicker stood as the clip
// started, and above the ground) and how long it lasts; in the order of CLIP_STRIKE_SLOTS.
struct KICK_STRIKE_DESIGN {
  int slot;
  float ahead;
  float up;
  float seconds;
  float travel;  // root travel forward over the strike (m)
};
inline constexpr KICK_STRIKE_DESIGN KICK_STRIKE_DESIGNS[] = {
    {342, 0.45f, 0.12f, 1.1f, 0.0f},   // place kick off the tee
    {350, 0.51f, 0.14f, 1.133f, 0.05f}, // kick-off, a drop kick
    {355, 0.57f, 0.16f, 0.667f, 0.12f}, // drop kick standing
    {359, 0.66f, 0.18f, 1.033f, 0.15f},// drop kick running
    {364, 0.55f, 0.42f, 1.1f, 0.05f},  // punt standing
    {368, 0.62f, 0.50f, 0.8f, 0.3f},   // punt running
    {372, 0.45f, 0.55f, 1.0f, 0.05f},  // up and under
    {376, 0.63f, 0.12f, 0.7f, 0.2f},    // grubber
    {390, 0.69f, 0.13f, 0.9f, 0.25f},  // soccer kick of a ball on the ground
    {380, 0.36f, 0.11f, 1.0f, 0.0f},   // tap, to run
    {387, 0.40f, 0.17f, 0.967f, 0.0f},   // tap, to pass
};
// The full dive grounds the ball this far ahead (m).
constexpr float KICK_DIVE_GROUNDS_AT = 3.0f;
// The dive on a loose ball ends with it this far to the diver's +x of his pelvis (m).
constexpr float LOOSE_DIVE_BALL_SIDE = 0.5f;

// True with the plan of a loading slot of those ranges; false for any other slot.
bool plan_kick_clip(int slot, CLIP_PLAN& plan);
