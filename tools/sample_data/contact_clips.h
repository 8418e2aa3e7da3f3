// The contact clips of the sample tree (slots 71 to 190): dynamic, static and low-impact tackles
// with the tackled carriers' halves, the missed dives, the hand-offs and the charge-downs. The two
// clips of a pair are planned together so that they meet where their contact track says, and the
// parts of one capture follow on from each other.
#pragma once
#include <vector>

#include "sample_data/anim_clips_plan.h"
#include "sample_data/maul_clips.h"

constexpr int FIRST_CONTACT_CLIP = 71;
constexpr int LAST_CONTACT_CLIP = 190;

// The plan of a loading slot of that range; false, leaving the plan alone, for any other slot.
bool plan_contact_clip(int slot, CLIP_PLAN& plan);

// The kick strike a charge clip is timed against, for the charge rows 0 to 3 of the contact table.
constexpr int CHARGE_DOWN_STRIKES[4] = {355, 359, 364, 368};
// Seconds a charge clip outlasts its kick strike.
constexpr float CHARGE_CLIP_OVERRUN = 0.1f;
// How far in front of the strike's foot point a charger ends.
constexpr float CHARGE_END_GAP = 1.5f;

// Where the ball bone of a clip is at its last key, root travel included (cm, the clip's start
// frame, y above the ground), as the built clip holds it.
VECTOR_3D clip_end_ball_point(int slot);
// Root travel of a built clip at each key (cm, x and z, start frame); keys past the played part
// hold the played end.
std::vector<VECTOR_3D> clip_root_travel(int slot);
// How far the charger of contact row 0-3 runs to end in front of its strike's foot point (m).
float charge_travel(int row);
// Mean forward speed (m/s) of a run cycle clip, as the gait table measures it.
float clip_cycle_speed(int slot);
