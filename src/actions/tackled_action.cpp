/*
 * Plays the carrier through a tackle as a chain of clips: whenever a clip ends, anim_ended looks
 * at the state together with the ended clip, then picks the next state and starts the next clip.
 * update plays nothing; it only holds the flags so that the action goes on until a clip end calls
 * set_done. The ball is put down in the going-down step through ground_ball, which also posts a
 * decision when it lies in an in-goal. Many follow-on clips are found by adding one or two to the
 * ended number, so the clip lists in the helpers have to agree with that numbering.
 */
#include "actions/tackled_action.h"

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"

namespace {

constexpr float HOLD_RATE = 1.5f;
constexpr int32_t TRY_PHASE = 49;
constexpr int32_t SCRUM_SET_UP_PHASE = 37;

// The clip that takes him down, the mud it leaves (-1 none, 99 every region), what follows and in
// which state.
struct GOING_DOWN {
  int32_t ending;
  int32_t mud;
  int32_t next;
  int32_t next_state;
};
constexpr int32_t ALL_REGIONS = 99;
// Looked up by the clip that has just ended. When 83 ends, 84 starts as a first ground clip; when
// 87 ends, 88 starts and the state goes straight to TACKLED_GETTING_UP. A next clip has to be
// known to the helper its next_state checks (is_first_ground_clip or is_reach_follow_on), or it
// would only repeat.
constexpr GOING_DOWN GOING_DOWN_CLIPS[] = {
    {75, 17, 76, TACKLED_FIRST_GROUND_CLIP},  {83, 18, 84, TACKLED_FIRST_GROUND_CLIP},
    {87, 18, 88, TACKLED_GETTING_UP},         {93, 19, 94, TACKLED_FIRST_GROUND_CLIP},
    {97, 19, 98, TACKLED_GETTING_UP},         {103, 20, 104, TACKLED_FIRST_GROUND_CLIP},
    {107, 20, 108, TACKLED_GETTING_UP},       {111, ALL_REGIONS, 112, TACKLED_FIRST_GROUND_CLIP},
    {161, -1, 162, TACKLED_FIRST_GROUND_CLIP}, {174, -1, 175, TACKLED_FIRST_GROUND_CLIP},
    {187, -1, 188, TACKLED_FIRST_GROUND_CLIP},
};

// The get-ups reached from a ground clip: 78 is first ground clip 76 plus two, or lying clip 77
// plus one. No step here starts 117 to 127.
bool is_last_clip(int32_t clip) {
  switch (clip) {
    case 78: case 86: case 96: case 106: case 114: case 117: case 119: case 121: case 123: case 125: case 127:
    case 164: case 177: case 190:
      return true;
    default:
      return false;
  }
}

bool is_reach_follow_on(int32_t clip) { return clip == 88 || clip == 98 || clip == 108; }

// The first ground clips, each with its lying clip beside a ruck (the next slot) and its get-up
// (the one after).
bool is_first_ground_clip(int32_t clip) {
  switch (clip) {
    case 76: case 84: case 94: case 104: case 112: case 162: case 175: case 188:
      return true;
    default:
      return false;
  }
}

bool is_lying_clip(int32_t clip) {
  switch (clip) {
    case 77: case 85: case 95: case 105: case 113: case 163: case 176: case 189:
      return true;
    default:
      return false;
  }
}

void mud_on(PLAYER& p, int32_t kind) {
  if (kind == ALL_REGIONS) {
    presentation_seam().muddy_all_kit_regions(p);
  } else if (kind >= 0) {
    presentation_seam().apply_tackle_mud(p, kind);
  }
}

void start_next(PERSON& p, int32_t clip, float rate = 1.0f) {
  p.set_animation(clip, 0.0f, 0, 1);
  if (rate != 1.0f) p.anim_state.set_rate(rate);
}

}  // namespace

// ACTION_DONE is cleared on every call, not just the first, so whatever reads that flag has to do
// so before the next update.
void TACKLED_ACTION::update() {
  flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
}

void TACKLED_ACTION::anim_ended(float fraction) {
  PLAYER& c = *carrier;
  const int32_t ended = c.anim_state.get_anim();
  switch (state) {
    case TACKLED_LOW_IMPACT_PARTNER:
      if (ended == 158 || ended == 171 || ended == 184) {
        state = TACKLED_HELD;
        start_next(c, ended + 1, HOLD_RATE);
        return;
      }
      break;
    case TACKLED_HELD:
      if (ended == 159 || ended == 172 || ended == 185) {
        // Asked again each time the hold clip ends: 0 repeats it, 1 breaks away with the next
        // clip, and any other answer takes him down with the one after. From 159 that gives 159,
        // 160 or 161, and 161 is an ending in GOING_DOWN_CLIPS.
        const int32_t answer = actions_world_seam().maul_forming_request_end();
        if (answer == 0) {
          start_next(c, ended, HOLD_RATE);
        } else if (answer == 1) {
          state = TACKLED_BREAKING_AWAY;
          start_next(c, ended + 1);
        } else {
          state = TACKLED_GOING_DOWN;
          start_next(c, ended + 2);
        }
        return;
      }
      break;
    case TACKLED_BREAKING_AWAY:
      if (ended == 160 || ended == 173 || ended == 186) {
        state = TACKLED_FINISHED;
        // The turn is folded in before the heading is read, because the new velocity is built from
        // that heading.
        c.fold_animation_turn();
        c.kinematics.set_velocity(heading_direction(c.kinematics.heading) * c.speed_class[2]);
        set_done();
        start_next(c, 7);
        return;
      }
      break;
    case TACKLED_GOING_DOWN:
      for (const GOING_DOWN& g : GOING_DOWN_CLIPS) {
        if (g.ending != ended) continue;
        mud_on(c, g.mud);
        state = g.next_state;
        start_next(c, g.next);
        if (is_carrying(c)) ground_ball(fraction);
        return;
      }
      break;
    case TACKLED_FIRST_GROUND_CLIP:
      if (is_first_ground_clip(ended)) {
        if (ended == 76) mud_on(c, 21);
        if (ended == 112) mud_on(c, ALL_REGIONS);
        // Near a ruck he takes the lying clip; otherwise he skips it. From 84 that means 85 or 86.
        const bool near = c.is_near_ruck();
        state = near ? TACKLED_LYING_BY_RUCK : TACKLED_GETTING_UP;
        start_next(c, ended + (near ? 1 : 2));
        return;
      }
      break;
    case TACKLED_LYING_BY_RUCK:
      if (is_lying_clip(ended)) {
        // While the ruck is still near, control leaves the switch and the same lying clip is
        // replayed, so the question comes up again at its next end.
        if (!c.is_near_ruck()) {
          state = TACKLED_GETTING_UP;
          start_next(c, ended + 1);
          return;
        }
      }
      break;
    case TACKLED_GETTING_UP:
      if (is_last_clip(ended)) {
        state = TACKLED_FINISHED;
        set_done();
        c.kinematics.set_velocity(ZERO_VECTOR);
        c.set_animation(STANCE_EMPTY_HANDED, 0.0f, 1, 1);
        return;
      }
      if (is_reach_follow_on(ended)) {
        state = TACKLED_FINISHED;
        c.fold_animation_turn();
        c.kinematics.set_velocity(heading_direction(c.kinematics.heading) * c.speed_class[2]);
        set_done();
        start_next(c, 6);
        return;
      }
      break;
    default:
      break;
  }
  // A clip not listed for the state starts again.
  start_next(c, ended, c.anim_state.rate);
}

void TACKLED_ACTION::ground_ball(float fraction) {
  PLAYER& c = *carrier;
  ball.launch_with_velocity_xyz(0.0f, 0.0f, 0.0f, fraction, SPIN_HAND_ON, 10, nullptr);
  if (ball.zone != ZONE_IN_GOAL) return;
  const VECTOR_3D at = *ball.get_position();
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  // Side 0 attacks towards positive x and the other side towards negative x. A ball put down in
  // the in-goal at x = 52 posts TRY_PHASE for side 0 and SCRUM_SET_UP_PHASE for the other side.
  const bool beyond_halfway = c.side == 0 ? at.x > 0.0f : at.x < 0.0f;
  if (beyond_halfway) {
    world.post_decision(0, nullptr, &c, TRY_PHASE, at, 29, 15);
    world.crowd_play_big_cheer();
    world.commentary_set_player(&c);
    world.possession_spell_note_position(at.x, at.z);
    world.commentary_raise_event(21);
  } else {
    world.post_decision(9, &c, nullptr, SCRUM_SET_UP_PHASE, at, 30, 3);
  }
}
