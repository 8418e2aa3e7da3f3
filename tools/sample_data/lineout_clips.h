// The lineout's clips (slots 394 to 455; the mirrored slots play them reflected): the thrower
// bringing the ball up over his head and following through, each jumper gathering low, springing
// (or being lifted) to his full height with both hands and the ball together above his head, then
// coming down with the ball, after a tap or empty-handed, and the lifters stooping, taking the
// jumper under him and pushing him up at arms' length, then lowering him, or binding on for a maul.
#pragma once
#include "sample_data/anim_clips_plan.h"

// The rules the generator keeps and anim_inspect --check holds it to (metres and seconds).
// At the top of every jump the ball and both hands are this close together, above the head.
constexpr float LINEOUT_HANDS_TOGETHER_MOST = 0.15f;
// How far the root rises from the jumper's stance by the top of an unlifted jump, and the least
// for a lifted one.
constexpr float LINEOUT_JUMP_RISE_LEAST = 0.3f;
constexpr float LINEOUT_JUMP_RISE_MOST = 0.6f;
constexpr float LINEOUT_LIFTED_RISE_LEAST = 0.7f;
// The lifted jump's two clips, and the lifters' lifts, which play at 0.97 of the jumper's rate.
constexpr float LINEOUT_LIFTED_JUMP_SECONDS = 1.55f;
constexpr float LINEOUT_LIFT_SHARE = 0.97f;
constexpr float LINEOUT_LENGTH_TOLERANCE = 0.05f;
// The lifters' hands, read at this time, stand under the jumper: the place they are put at is
// within a metre of him.
constexpr float LINEOUT_LIFTER_HANDS_AT = 1.4f;
constexpr float LINEOUT_LIFTER_PLACE_MOST = 1.0f;

// The loading slots these rules name.
constexpr int LINEOUT_THROW_SLOT = 394;
constexpr int LINEOUT_LIFTED_GATHER_SLOT = 416;
constexpr int LINEOUT_LIFTED_RISE_SLOT = 417;
constexpr int LINEOUT_FRONT_LIFT_SLOT = 436;
constexpr int LINEOUT_BACK_LIFT_SLOT = 441;
// Each rise and the clips that may follow it (catch, miss, tap): -1 ends a row.
inline constexpr int LINEOUT_RISES[][5] = {
    {403, 404, 406, -1, -1}, {409, 410, -1, -1, -1}, {417, 418, 420, 422, 424}};

// True with the plan of a loading slot of the lineout's clips; false for the others.
bool plan_lineout_clip(int slot, CLIP_PLAN& plan);
