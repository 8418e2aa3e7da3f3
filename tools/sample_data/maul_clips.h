// The maul's clips (slots 563 to 574): the ball holder turning in with the ball tucked to his chest
// (563) and holding it in the drive (564), a forward bound on and driving (565), the holder handing
// the ball back to the man bound behind him (566), the binders coming in from the left and the right
// (567, 568) and driving bound on that side (573, 574), the holder driving on as he feeds the ball
// back between his legs (569) and straightening up after it (571), and the contest lead stepping in
// to gather it (570) and standing up with it (572).
#pragma once
#include "sample_data/anim_clips_plan.h"

// The rules the generator keeps and anim_inspect --check holds it to (metres and seconds).
constexpr int MAUL_FIRST_SLOT = 563;
constexpr int MAUL_LAST_SLOT = 574;
// Every maul clip is a short move or loop.
constexpr float MAUL_CLIP_SHORTEST = 0.6f;
constexpr float MAUL_CLIP_LONGEST = 1.2f;
// The computer starts a maul while the held carrier's hold, played at the hold's rate, still has
// more than this bind-in to run: a binder must get there before the carrier is let go.
constexpr int MAUL_BIND_CLIP = 568;
constexpr float MAUL_BIND_LONGEST = 0.8f;
constexpr float MAUL_HOLD_RATE = 1.5f;
inline constexpr int MAUL_HELD_UP_HOLDS[] = {159, 172, 185};

// The ball's road through the clips: the holder's loop holds it, the pass and the pass back hold it
// until the release and end with it leaving both hands, and the lead's gather ends with it in his.
constexpr int MAUL_HOLDER_LOOP = 564;
constexpr int MAUL_PASS = 566;
constexpr int MAUL_PASS_BACK = 569;
constexpr int MAUL_GATHER = 570;
// Held: the ball bone this close to the point between the hands.
constexpr float MAUL_BALL_HELD_MOST = 0.02f;
// A pass holds the ball up to this share of its length; at the end it is this far from each hand
// and from the point between them.
constexpr float MAUL_RELEASE_SHARE = 0.7f;
constexpr float MAUL_RELEASE_GAP_LEAST = 0.1f;
// At this share of the gather the ball is still this far out from between his hands.
constexpr float MAUL_GATHER_SHARE = 0.5f;
constexpr float MAUL_GATHER_GAP_LEAST = 0.15f;

// The loops stay on their spot (the push body moves the maul); the bound loops start in the pose
// their bind-in ends in.
inline constexpr int MAUL_LOOPS[] = {564, 565, 573, 574};
constexpr float MAUL_LOOP_TRAVEL_MOST = 0.05f;
// Each bind-in (or first part) and the clip that follows it.
inline constexpr int MAUL_FOLLOW_ONS[][2] = {{563, 564}, {567, 573}, {568, 574}, {569, 571}, {570, 572}};

// True with the plan of a loading slot of the maul's clips; false for the others.
bool plan_maul_clip(int slot, CLIP_PLAN& plan);
