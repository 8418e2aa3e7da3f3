// The plays from the base of a ruck, maul or scrum (slots 466 to 484; 473-475 and 482-484 play
// 470-472 and 479-481 mirrored): stooping to the ball on the ground ahead with both hands on it,
// then lifting it and running off a quarter turn either way into the run, or lifting it and winding
// up toward the pass side, passing and standing (the diving pass ending on the ground, then getting
// up).
#pragma once
#include "sample_data/anim_clips_plan.h"

// The rules the generator keeps and anim_inspect --check holds it to (metres).
// The stoop ends with the ball on the ground ahead, no higher than this and at least this far on.
constexpr float BASE_BALL_ON_GROUND_HIGHEST = 0.15f;
constexpr float BASE_BALL_AHEAD_LEAST = 0.3f;
// The pick-up-and-go's stoop stays on its spot: the glide onto the ball moves him.
constexpr float BASE_STOOP_TRAVEL_MOST = 0.05f;
// The diving pass ends with the root this low.
constexpr float BASE_DIVE_ROOT_HIGHEST = 0.4f;
// A run-off ends in the pose the run cycle it runs on in starts with.
constexpr int BASE_RUN_ON_CYCLE = 7;
constexpr float BASE_RUN_ON_POSE_GAP_MOST = 0.05f;

// The stoops (first parts) and the run-offs with their turns.
inline constexpr int BASE_STOOP_SLOTS[] = {466, 468, 470, 476, 479};
inline constexpr int BASE_PICK_UP_AND_GO_SLOTS[] = {466, 468};
constexpr int BASE_RUN_OFF_RIGHT = 467;  // a quarter turn to -pi/2
constexpr int BASE_RUN_OFF_LEFT = 469;   // and to +pi/2
constexpr int BASE_DIVING_PASS = 480;

// True with the plan of a loading slot of these clips; false for the others.
bool plan_base_play_clip(int slot, CLIP_PLAN& plan);
