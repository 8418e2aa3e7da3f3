// The scrum's clips (slots 520 to 561 outside the scrum-halves' stances): each forward's bound
// crouch by his place in the pack (props and hooker binding over each other's backs, the locks and
// the number 8 with an arm through, the flankers on the side), the same pose driving with the legs
// in the push loops, the hooker's strike with his right foot, the number 8 lifting the ball at his
// feet and holding it, the put-in swinging the ball down to the mouth of the tunnel, the scrum-half
// going round the back, and the forwards standing up out of the scrum.
#pragma once
#include "sample_data/anim_clips_plan.h"

// The rules the generator keeps and anim_inspect --check holds it to (metres, from the point on
// the ground below the root at the clip's start, z ahead).
// The put-in ends with the ball low at the mouth of the tunnel.
constexpr float SCRUM_FEED_AHEAD_LEAST = 0.4f;
constexpr float SCRUM_FEED_HIGHEST = 0.35f;
// The number 8's pick-up starts with the ball on the ground at his feet and ends with it in his
// hands.
constexpr float SCRUM_PICK_UP_GROUND_HIGHEST = 0.15f;
// The way round the back of the scrum.
constexpr float SCRUM_ROUND_LEAST = 2.0f;
constexpr float SCRUM_ROUND_MOST = 3.0f;
// A bound forward's back is near level and his head low; the strike's foot swings this far ahead
// of where it stands.
constexpr float SCRUM_BOUND_HEAD_HIGHEST = 1.25f;
constexpr float SCRUM_STRIKE_REACH_LEAST = 0.2f;
// The push loops and stances stay on their place: the push body moves the pack.
constexpr float SCRUM_PUSH_TRAVEL_MOST = 0.05f;

// Standing up out of a scrum takes its time: at least this many keys.
constexpr float SCRUM_UNBIND_SECONDS = 2.2f;
constexpr int SCRUM_UNBIND_KEYS_LEAST = 65;
// The bind-ins from the left or the right come in from that side by at least this much.
constexpr float BIND_IN_SIDEWAYS_LEAST = 0.2f;
constexpr float BIND_IN_SIDEWAYS_CM = 40.0f;

// The clip slots of these rules.
constexpr int SCRUM_STANCE_FIRST_SLOT = 520;
constexpr int SCRUM_PUSH_FIRST_SLOT = 532;
constexpr int SCRUM_HOOKER_PUSH_SLOT = 533;
constexpr int SCRUM_FEED_SLOT = 529;
constexpr int SCRUM_NO8_CARRY_SLOT = 540;
constexpr int SCRUM_NO8_PICK_UP_SLOT = 550;
constexpr int SCRUM_ROUND_SLOT = 552;
constexpr int SCRUM_UNBIND_FIRST_SLOT = 554;

// The contest's steps (457-463, the mirrored 461 and 462 included): a short step of about half a
// metre, three steps of about a metre and a half, and steps back, sideways and on the diagonal of
// more than a metre each way, all in the pack's crouch.
constexpr int PACK_STEP_FIRST_SLOT = 457;
constexpr float PACK_SHORT_STEP = 0.5f;
constexpr float PACK_LONG_STEP = 1.5f;
constexpr float PACK_OTHER_STEP_LEAST = 1.0f;
constexpr float PACK_STEP_TOLERANCE = 0.1f;

// True with the plan of a loading slot of the scrum's clips; false for the others.
bool plan_scrum_clip(int slot, CLIP_PLAN& plan);
