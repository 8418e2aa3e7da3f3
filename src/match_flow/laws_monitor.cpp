/*
 * Judges play against the laws and posts each verdict to match.decision, with the offender, the
 * phase to follow and usually a mark. Open play is judged tick by tick from the ball's zone and
 * its state flags (kicked, passed, bounced, loose touch), while check_handling judges the moment a
 * player gains the ball. The set-piece checks that return bool answer whether their phase may end;
 * the goal-kick, conversion and scrum checks just post. They share forward_pass_judged,
 * restart_kick_in_flight and scrum_faults, which must be cleared at the right moment or a later
 * kick, pass or scrum is judged on stale state. Side 0 attacks towards positive x and side 1
 * towards negative x, with x = 0 on halfway.
 */
#include "match_flow/laws_monitor.h"

#include <cmath>

#include "actions/action_kinds.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_state.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_flow/set_piece_state.h"
#include "match_model/commentary_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/team.h"

// Non-zero while a kick still has to be judged as a drop at goal. check_in_goal clears it with the
// verdict, so the later ticks of the same kick do not score or miss again.
uint8_t drop_goal_attempt = 0;

namespace {

// Bone indices in the order carrier_touch_points fills its four outputs; the length must match
// that array.
constexpr int32_t TOUCH_BONES[4] = {6, 3, 0, 18};
constexpr int32_t UNPLAYABLE_INFO_TEXT = 53;
constexpr int32_t UNPLAYABLE_DECISION_TEXT = 5;

// Gives 0 for no player and for a player with no action, so callers may pass the ball's previous
// holder without testing it first.
int32_t action_kind(const PLAYER* player) {
  return player != nullptr && player->current_action != nullptr ? player->current_action->kind : 0;
}

// The pass or knock went toward the player's attacking direction by more than half a metre.
bool went_forward(const PLAYER& player, float x, float from_x) {
  // Side 1 attacks towards negative x, so forward is a smaller x for him. For side 0 a ball
  // released at 10 is still legal at 10.4 (9.9 is not past 10) but forward at 10.6 (10.1 is).
  return player.side == 1 ? x + 0.5f < from_x : x - 0.5f > from_x;
}

// The end of the pitch at x: -1 below halfway, +1 above, 0 on it.
int32_t end_of(float x) { return x < 0.0f ? -1 : (x > 0.0f ? 1 : 0); }

// An end of 0 is false for both sides, so false does not by itself mean his own end. Callers rule
// out 0 before they treat it that way.
bool attacks_end(const PLAYER& player, int32_t end) { return player.side == 0 ? end > 0 : end < 0; }

// Puts the value on the same side of the pitch as z; a z of exactly 0 falls on the negative side.
float across(float z, float value) { return z > 0.0f ? value : -value; }

// The mark keeps only the ball's end and side, not its distance: a ball dead at end 1 with z = -7
// gives (28, 0, -15).
VECTOR_3D drop_out_mark(int32_t end, float ball_z) {
  return VECTOR_3D(28.0f * static_cast<float>(end), 0.0f, across(ball_z, 15.0f));
}

// Five metres out from the goal line at x = 50 or -50. The end must be -1 or 1, since 0 would put
// the scrum on halfway.
VECTOR_3D scrum_mark(int32_t end, float z) { return VECTOR_3D(45.0f * static_cast<float>(end), 0.0f, z); }

// Keeps the x it is given and moves z to 34.5 on the ball's side, so the caller alone decides how
// far along the pitch the throw is taken.
VECTOR_3D lineout_mark(float x, float ball_z) { return VECTOR_3D(x, 0.0f, across(ball_z, 34.5f)); }

// The five-metre scrum in front of the passer's or knocker's x (a side-1 player at x = 0 counts
// as above).
VECTOR_3D in_goal_scrum_mark(const PLAYER& player, float z) {
  bool above = player.side == 1 ? player.kinematics.position.x >= 0.0f : player.kinematics.position.x > 0.0f;
  return VECTOR_3D(above ? 45.0f : -45.0f, 0.0f, z);
}

// True when at least one of the bits is set, so two flags that must both hold need two calls.
bool has(uint32_t bits) { return (ball.state_flags & bits) != 0; }

float now() { return match.get_match_time(); }

void post(int32_t type, PLAYER* offender, PLAYER* other, int32_t next_phase, const VECTOR_3D& mark, int32_t info,
          int32_t decision_text) {
  match.decision.post(type, offender, other, phase_by_id(next_phase), mark, now(), info, decision_text);
}

// The flag alone is not enough: the phase before this one must also have been a receipt, so a ball
// that goes dead later in open play is judged by the ordinary laws.
bool restart_went_dead(const LAWS_MONITOR& laws) {
  int32_t previous = match.previous_phase_id;
  return laws.restart_kick_in_flight != 0 &&
         (previous == PHASE_KICK_OFF_RECEIPT || previous == PHASE_RESTART_RECEIPT);
}

// Meaningful once restart_went_dead holds, since any previous phase but the kick-off receipt gives
// the restart's option.
int32_t restart_option_phase() {
  return match.previous_phase_id == PHASE_KICK_OFF_RECEIPT ? PHASE_KICK_OFF_OPTION : PHASE_RESTART_OPTION;
}

// A carrier takes the ball over a dead-ball line or into touch-in-goal.
void carried_dead(PLAYER& carrier, int32_t info) {
  const VECTOR_3D& at = *ball.get_position();
  // A ball exactly on halfway belongs to no end, and nothing is posted for it.
  int32_t end = end_of(at.x);
  if (end == 0) return;
  if (attacks_end(carrier, end)) {
    post(DECISION_BALL_DEAD, &carrier, nullptr, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), info, 4);
    return;
  }
  // Whoever last held the ball, whether he kicked, passed or lost it. If he was an opponent and
  // the ball was gained in-goal, the attackers put it there and the defence gets a drop-out.
  // Otherwise the carrier's own side is answerable and the scrum is set in line with him.
  const PLAYER* kicker = ball.previous_holder;
  if (pitch_zone(*ball.get_possession_point()) == ZONE_IN_GOAL && kicker != nullptr &&
      kicker->team_index != carrier.team_index) {
    post(DECISION_BALL_DEAD, nullptr, &carrier, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), info, 4);
  } else {
    post(DECISION_BALL_DEAD, &carrier, nullptr, PHASE_SCRUM_SETUP,
         scrum_mark(end, carrier.kinematics.position.z), info, 3);
  }
}

void check_carrier_at_touch(PLAYER& carrier) {
  // Skips the pose lookups for a carrier well inside the pitch. One who crosses the dead-ball line
  // nearer the middle is still caught by check_dead, which goes by the ball's zone.
  if (std::fabs(carrier.kinematics.position.z) <= 31.5f) return;
  VECTOR_3D points[4];
  carrier_touch_points(carrier, points);
  bool in_touch = false;
  bool dead = false;
  for (const VECTOR_3D& point : points) {
    int32_t zone = pitch_zone(point);
    in_touch = in_touch || zone == ZONE_TOUCH;
    dead = dead || zone == ZONE_DEAD;
  }
  const VECTOR_3D& at = *ball.get_position();
  // Covers a foot or hand in touch while the ball itself is still in play. Once the ball's own
  // zone is touch, check_touch posts the lineout, so testing the zone here keeps the two from both
  // posting.
  if ((ball.zone == ZONE_FIELD_OF_PLAY || ball.zone == ZONE_IN_GOAL) && in_touch) {
    post(DECISION_BALL_IN_TOUCH, &carrier, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(at.x, at.z), 20, 2);
  }
  if (dead) carried_dead(carrier, 26);
}

// Needs a loose touch that has bounced and is still moving, with no kick and not from a missed
// tackle. A null knocker gives false, which lets callers dereference him after a true result. A
// knock caught before it bounces is left to check_handling.
bool knocked_on(const PLAYER* knocker) {
  return knocker != nullptr && has(BALL_LOOSE_TOUCH) && has(BALL_BOUNCED) && !has(BALL_KICKED) &&
         !ball.is_loose_at_rest() && action_kind(knocker) != MISSED_TACKLE_ACTION_KIND &&
         went_forward(*knocker, ball.get_position()->x, ball.get_release_point()->x);
}

void check_field_of_play(LAWS_MONITOR& laws) {
  PLAYER* passer = ball.previous_holder;
  const VECTOR_3D& release = *ball.get_release_point();
  int32_t previous = match.previous_phase_id;
  // A ball passed straight from a lineout is not tested for forward here, and the pass stays
  // unjudged while that is the previous phase.
  if (previous != PHASE_LINEOUT_CONTEST && previous != PHASE_LINEOUT_END && has(BALL_PASSED) &&
      has(BALL_BOUNCED) && laws.forward_pass_judged == 0) {
    if (passer != nullptr && went_forward(*passer, ball.get_position()->x, release.x)) {
      post(DECISION_FORWARD_PASS, passer, nullptr, PHASE_SCRUM_SETUP, release, 34, 5);
    }
    // Set whatever the verdict, so a pass is judged by where it first bounced and not by its later
    // roll. For side 0 a pass released at 20 that bounces at 19.8 stays legal even if it rolls on
    // to 22. check_handling clears the flag when the ball is next handled.
    laws.forward_pass_judged = 1;
  }
  if (knocked_on(passer)) post(DECISION_KNOCK_ON, passer, nullptr, PHASE_SCRUM_SETUP, release, 55, 5);
}

void check_touch() {
  PLAYER* kicker = ball.previous_holder;
  const VECTOR_3D& at = *ball.get_position();
  const VECTOR_3D& release = *ball.get_release_point();
  if (ball.carrier != nullptr) {
    post(DECISION_BALL_IN_TOUCH, ball.carrier, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(at.x, at.z), 20, 2);
  }
  if (has(BALL_LOOSE_TOUCH)) {
    post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(at.x, at.z), 21, 2);
  }
  // A pass straight into touch brings a free kick at the point of release, while one that bounced
  // first brings a lineout where it went out.
  if (has(BALL_PASSED) && !has(BALL_BOUNCED)) {
    post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_FREE_KICK_AWARD, release, 22, 8);
  }
  if (has(BALL_PASSED) && has(BALL_BOUNCED)) {
    post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(at.x, at.z), 21, 2);
  }
  if (has(BALL_KICKED) && kicker != nullptr) {
    // Where the kicker gained the ball, not where he kicked it, decides whether he was inside his
    // 22, so running back behind the line before kicking gains him nothing. The 22 lies at 28 m
    // from halfway.
    float gained_x = ball.get_possession_point()->x;
    bool inside_own_22 = kicker->side == 1 ? gained_x > 28.0f : gained_x < -28.0f;
    float x = at.x;
    int32_t info = 13;
    if (!has(BALL_BOUNCED)) {
      info = 12;
      // On the full from outside his 22, the lineout comes back level with the kick. Side 0 gains
      // at -10, kicks at -5 and finds touch at 30: the mark is x = -5. Had he gained it at -35, or
      // had the ball bounced first, it would be x = 30.
      if (!inside_own_22) x = release.x;
    }
    post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(x, at.z), info, 2);
  }
}

// Needs a non-zero end, because anything that is not the end he attacks is taken as his own and
// gives a scrum level with where he now stands.
void post_dead_at_end(PLAYER& kicker, int32_t end, int32_t info) {
  const VECTOR_3D& at = *ball.get_position();
  if (attacks_end(kicker, end)) {
    post(DECISION_BALL_DEAD, &kicker, nullptr, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), info, 4);
  } else {
    post(DECISION_BALL_DEAD, &kicker, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, kicker.kinematics.position.z),
         info, 3);
  }
}

void check_dead(LAWS_MONITOR& laws) {
  PLAYER* kicker = ball.previous_holder;
  int32_t end = end_of(ball.get_position()->x);
  if (ball.carrier != nullptr) carried_dead(*ball.carrier, 26);
  if (kicker == nullptr || end == 0) return;
  if (has(BALL_LOOSE_TOUCH) || has(BALL_PASSED)) post_dead_at_end(*kicker, end, 27);
  if (has(BALL_KICKED)) {
    // Must come before the ordinary dead-ball ruling, which would give a drop-out or a scrum where
    // the receivers are due their option. Clearing the flag stops the same restart from being
    // ruled a fault again.
    if (restart_went_dead(laws)) {
      match.decision.post_without_mark(DECISION_KICK_OFF_FAULT, kicker, nullptr, phase_by_id(restart_option_phase()),
                                       now(), 2, 1);
      laws.restart_kick_in_flight = 0;
      return;
    }
    post_dead_at_end(*kicker, end, 28);
  }
}

void award_try(PLAYER& scorer) {
  post(DECISION_TRY, nullptr, &scorer, PHASE_TRY, *ball.get_position(), 29, 15);
  audio_seam().crowd_play_big_cheer();
}

void check_in_goal(LAWS_MONITOR& laws) {
  PLAYER* carrier = ball.carrier;
  PLAYER* kicker = ball.previous_holder;
  const VECTOR_3D& at = *ball.get_position();
  const VECTOR_3D& release = *ball.get_release_point();
  // Where the ball was gained tells who brought it in-goal: from the field of play means the
  // defender carried it back himself.
  int32_t gained_zone = pitch_zone(*ball.get_possession_point());

  // The carrier grounds it. At the end he attacks it is a try; at his own end the restart depends
  // on how the ball got there. The touchdown action alone is not enough: the ball must also be
  // near the ground.
  if (carrier != nullptr && action_kind(carrier) == TOUCHDOWN_ACTION_KIND && ball.is_near_ground()) {
    int32_t end = end_of(carrier->kinematics.position.x);
    float z = carrier->kinematics.position.z;
    if (end != 0 && attacks_end(*carrier, end)) {
      award_try(*carrier);
    } else if (end != 0) {
      if (gained_zone == ZONE_FIELD_OF_PLAY) {
        post(DECISION_TOUCHED_DOWN_IN_GOAL, carrier, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, z), 30, 3);
      } else if (gained_zone == ZONE_IN_GOAL) {
        // A restart kick grounded in-goal gives the receivers their option, so it has to be tested
        // before the drop-out and scrum rulings below. The early return also leaves out the
        // remaining in-goal tests for this tick.
        if (restart_went_dead(laws)) {
          post(DECISION_KICK_OFF_GROUNDED_IN_GOAL, nullptr, carrier, restart_option_phase(), VECTOR_3D(), 31, 1);
          laws.restart_kick_in_flight = 0;
          return;
        }
        // Last held by his own side, the defence put it in-goal and gets a scrum against it. Last
        // held by an opponent, or by nobody, it is a drop-out.
        if (kicker != nullptr && kicker->team_index == carrier->team_index) {
          post(DECISION_TOUCHED_DOWN_IN_GOAL, carrier, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, z), 30, 3);
        } else {
          post(DECISION_TOUCHED_DOWN_IN_GOAL, nullptr, carrier, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), 30,
               4);
        }
      }
    }
  }

  // A diving player can press the ball down without ever becoming its carrier; he then appears as
  // the previous holder with a loose touch. The rulings mirror those for a carrier, except that
  // previous_holder is now the diver himself and cannot tell who sent the ball in.
  if (carrier == nullptr && has(BALL_LOOSE_TOUCH) && kicker != nullptr &&
      (action_kind(kicker) == TOUCHDOWN_ACTION_KIND || action_kind(kicker) == GATHER_DIVE_ACTION_KIND) &&
      ball.is_near_ground()) {
    int32_t end = end_of(kicker->kinematics.position.x);
    float z = kicker->kinematics.position.z;
    if (end != 0 && attacks_end(*kicker, end)) {
      award_try(*kicker);
    } else if (end != 0) {
      if (gained_zone == ZONE_FIELD_OF_PLAY) {
        post(DECISION_TOUCHED_DOWN_IN_GOAL, kicker, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, z), 30, 3);
      } else if (laws.grounding_player != nullptr) {
        if (laws.grounding_player->team_index != kicker->team_index) {
          post(DECISION_TOUCHED_DOWN_IN_GOAL, nullptr, kicker, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), 30,
               4);
        } else {
          post(DECISION_TOUCHED_DOWN_IN_GOAL, kicker, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, z), 30, 3);
        }
      }
    }
  }

  // Judged as the ball enters in-goal at the end the kicker attacks. It must clear the bar before
  // any bounce, so one that bounces and then goes over is a miss.
  if (has(BALL_KICKED) && drop_goal_attempt != 0 && kicker != nullptr && attacks_end(*kicker, end_of(at.x))) {
    if (has(BALL_OVER_BAR) && !has(BALL_BOUNCED)) {
      match.decision.post_score(DECISION_DROP_GOAL_GOOD, nullptr, kicker, phase_by_id(PHASE_DROP_GOAL), 32, 15);
      audio_seam().crowd_play_cheer();
    } else {
      match.decision.post_score(DECISION_DROP_GOAL_MISSED, nullptr, kicker, phase_by_id(PHASE_DROP_GOAL_MISSED), 33,
                                15);
      audio_seam().crowd_play_groan();
    }
    drop_goal_attempt = 0;
  }

  // The same first-bounce rule as in the field of play, but the scrum is moved out to five metres
  // from the goal line, as one cannot be set at a release point in-goal. Passes from a lineout are
  // judged here too.
  if (has(BALL_PASSED) && has(BALL_BOUNCED) && laws.forward_pass_judged == 0) {
    if (kicker != nullptr && went_forward(*kicker, at.x, release.x)) {
      post(DECISION_FORWARD_PASS, kicker, nullptr, PHASE_SCRUM_SETUP, in_goal_scrum_mark(*kicker, release.z), 34, 3);
    }
    laws.forward_pass_judged = 1;
  }
  if (knocked_on(kicker)) {
    post(DECISION_KNOCK_ON, kicker, nullptr, PHASE_SCRUM_SETUP, in_goal_scrum_mark(*kicker, release.z), 55, 3);
  }
}

}  // namespace

void carrier_touch_points(const PLAYER& carrier, VECTOR_3D (&out)[4]) {
  // The bones of his current pose, turned by his heading onto the pitch at his position.
  float heading = carrier.get_heading();
  // One turn about the vertical axis serves all four bones. At a quarter turn c is 0 and s is 1,
  // so a bone 50 ahead on its own z ends up 0.5 m along the pitch's x.
  float c = std::cos(heading);
  float s = std::sin(heading);
  for (int i = 0; i < 4; ++i) {
    VECTOR_3D bone;
    MATRIX_3x3 rotation;
    if (carrier.pose != NO_POSE) {
      animation_seam().pose_bone_frame_at(carrier.pose, bone, rotation, carrier.anim_state.anim,
                                          TOUCH_BONES[i], carrier.anim_state.time, 0, 0.0f);
    }
    // Bone offsets come in centimetres and the pitch is in metres.
    float x = bone.x * 0.01f;
    float z = bone.z * 0.01f;
    out[i] = VECTOR_3D(carrier.kinematics.position.x + x * c + z * s, bone.y * 0.01f,
                       carrier.kinematics.position.z + z * c - x * s);
  }
}

void LAWS_MONITOR::check_ball_in_play() {
  REFEREE_DECISION& decision = match.decision;
  // Runs before the new checks, so that a saved decision brought back from advantage is in place
  // before anything else is posted this tick.
  if (decision.is_advantage() && decision.check_advantage(now())) decision.restore_saved();
  update_offside();
  // The carrier's body is tested apart from the ball, since he can be out while the ball is still
  // over the field. The switch then goes by the ball's zone alone.
  if (ball.carrier != nullptr) check_carrier_at_touch(*ball.carrier);
  switch (ball.zone) {
    case ZONE_FIELD_OF_PLAY:
      check_field_of_play(*this);
      break;
    case ZONE_TOUCH:
      check_touch();
      break;
    case ZONE_DEAD:
      check_dead(*this);
      break;
    case ZONE_IN_GOAL:
      check_in_goal(*this);
      break;
    default:
      break;
  }
}

namespace {

// An offside team-mate of the kicker near where the kick came down, when the opponents took it.
void check_ten_metres(PLAYER* kicker, bool same_team) {
  // Applies when the kicking side did not get the ball back and nobody touched it loose on the
  // way. The 10 m is measured from where the kick came down, while the penalty is given at the
  // ball.
  if (has(BALL_LOOSE_TOUCH) || kicker == nullptr || !has(BALL_KICKED) || same_team) return;
  PLAYER* offside = team_at(kicker->team_index).find_offside_player_near(kick_state.landing_point, 10.0f);
  if (offside != nullptr) {
    post(DECISION_PENALTY_OFFENCE, offside, nullptr, PHASE_PENALTY_AWARD, *ball.get_position(), 52, 10);
  }
}

}  // namespace

void LAWS_MONITOR::check_handling() {
  // These two resets come before the phase test so that they happen on every handling, in set
  // pieces too. Moved below it, a pass judged earlier would leave the next one unjudged.
  forward_pass_judged = 0;
  mark_possible = has(BALL_KICKED) && !has(BALL_BOUNCED) ? 1 : 0;
  int32_t phase = match.current_phase_id();
  if (phase != PHASE_OPEN_PLAY && phase != PHASE_RUCK_FORMING) return;

  PLAYER* holder = ball.holder;
  PLAYER* kicker = ball.previous_holder;
  // A ball played with a SOCCER_KICK action counts as not coming from a team-mate even when his
  // own side gathers it, so the same-team rulings are skipped and the ten-metre test can apply.
  // When this is true, both holder and kicker are known to be non-null.
  bool same_team = holder != nullptr && kicker != nullptr && action_kind(kicker) != SOCCER_KICK_ACTION_KIND &&
                   holder->team_index == kicker->team_index;
  const VECTOR_3D& at = *ball.get_position();
  const VECTOR_3D& release = *ball.get_release_point();
  const VECTOR_3D& gained = *ball.get_possession_point();
  int32_t zone = ball.zone;

  // A mark needs a kick caught on the full inside the catcher's own 22. In-goal it is refused
  // while a restart kick is in flight. The function carries on afterwards, so the offside tests
  // still run.
  if ((zone == ZONE_FIELD_OF_PLAY || (zone == ZONE_IN_GOAL && restart_kick_in_flight == 0)) && holder != nullptr &&
      holder->mark_called != 0 && !has(BALL_BOUNCED) && has(BALL_KICKED)) {
    float x = holder->kinematics.position.x;
    bool inside_own_22 = holder->side == 0 ? x < -28.0f : x > 28.0f;
    if (inside_own_22) post(DECISION_MARK, nullptr, holder, PHASE_FREE_KICK_AWARD, gained, 56, 8);
  }

  // Compares release with the point of gain, as the ball did not land in between. A true result
  // also proves that kicker is not null.
  bool forward = kicker != nullptr && went_forward(*kicker, gained.x, release.x);
  bool carried = ball.carrier != nullptr;
  if (zone == ZONE_IN_GOAL) {
    if (same_team) {
      VECTOR_3D mark = in_goal_scrum_mark(*kicker, release.z);
      if (has(BALL_PASSED) && forward) post(DECISION_FORWARD_PASS, kicker, nullptr, PHASE_SCRUM_SETUP, mark, 34, 3);
      if (has(BALL_LOOSE_TOUCH) && !has(BALL_KICKED) && action_kind(kicker) != MISSED_TACKLE_ACTION_KIND && forward) {
        post(DECISION_KNOCK_ON, kicker, nullptr, PHASE_SCRUM_SETUP, mark, 55, 3);
      }
      // An offside penalty returns at once so that the tests below cannot post a second one for
      // the same handling; the forward pass and knock-on above do not return.
      if (!has(BALL_LOOSE_TOUCH) && holder->is_offside() != 0 && carried) {
        post(DECISION_PENALTY_OFFENCE, holder, nullptr, PHASE_PENALTY_AWARD, at, 51, 10);
        return;
      }
    }
    // Here it is the man who kicked the ball who was offside, whichever team now holds it.
    if (!has(BALL_LOOSE_TOUCH) && kicker != nullptr && kicker->is_offside() != 0 && has(BALL_KICKED)) {
      post(DECISION_PENALTY_OFFENCE, kicker, nullptr, PHASE_PENALTY_AWARD, at, 51, 10);
      return;
    }
    check_ten_metres(kicker, same_team);
    return;
  }
  if (zone != ZONE_FIELD_OF_PLAY) return;
  // A pass caught on the full is judged by where it was caught. One that bounced is left to the
  // first-bounce test in check_field_of_play.
  if (same_team && has(BALL_PASSED) && !has(BALL_BOUNCED) && forward) {
    post(DECISION_FORWARD_PASS, kicker, nullptr, PHASE_SCRUM_SETUP, release, 34, 5);
  }
  if (has(BALL_LOOSE_TOUCH) && !has(BALL_BOUNCED) && !has(BALL_KICKED) && kicker != nullptr &&
      action_kind(kicker) != MISSED_TACKLE_ACTION_KIND && forward) {
    post(DECISION_KNOCK_ON, kicker, nullptr, PHASE_SCRUM_SETUP, release, 55, 5);
  }
  if (!has(BALL_LOOSE_TOUCH) && holder != nullptr && holder->is_offside() != 0 && carried) {
    post(DECISION_PENALTY_OFFENCE, holder, nullptr, PHASE_PENALTY_AWARD, at, 51, 10);
    return;
  }
  if (!has(BALL_LOOSE_TOUCH) && holder != nullptr && kicker != nullptr && kicker->is_offside() != 0 &&
      has(BALL_KICKED)) {
    post(DECISION_PENALTY_OFFENCE, kicker, nullptr, PHASE_PENALTY_AWARD, at, 51, 10);
    return;
  }
  check_ten_metres(kicker, same_team);
}

namespace {

// Nearer the opponents' goal line than x. A player exactly level is not in front, so he stays
// onside.
bool in_front_of(const PLAYER& player, float x) {
  return player.side == 0 ? player.kinematics.position.x > x : player.kinematics.position.x < x;
}

void offside_in_front_of_ball(float ball_x) {
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) player.set_offside(in_front_of(player, ball_x) ? 1 : 0);
  }
}

// Measured along the ground with the height left out, and compared as squares to spare the root.
bool within_ball_range(const PLAYER& player, float d) {
  const VECTOR_3D& at = *ball.get_position();
  float dx = player.kinematics.position.x - at.x;
  float dz = player.kinematics.position.z - at.z;
  return dx * dx + dz * dz <= d * d;
}

}  // namespace

void OFFSIDE_JUDGE::update() {
  float ball_x = ball.get_position()->x;
  int32_t phase = match.current_phase_id();
  // In a ruck or maul the ball's own line holds for both teams, and the carrier and kick rules
  // below are not reached.
  if (phase == PHASE_RUCK_CONTEST || phase == PHASE_MAUL_CONTEST) {
    offside_in_front_of_ball(ball_x);
    return;
  }
  PLAYER* carrier = ball.carrier;
  if (carrier != nullptr) {
    TEAM& own = team_at(carrier->team_index);
    for (PLAYER& player : own.players) {
      player.set_offside(in_front_of(player, carrier->kinematics.position.x) ? 1 : 0);
    }
    // Opponents are only ever cleared here, never flagged. One who was already offside stays so
    // until he is 10 m or more from the ball, so he cannot become onside merely because the other
    // side picked it up.
    for (PLAYER& player : own.opponents->players) {
      if (!within_ball_range(player, 10.0f)) player.set_offside(0);
    }
  } else if (!has(BALL_KICKED) && !has(BALL_PASSED)) {
    offside_in_front_of_ball(ball_x);
  }
  PLAYER* kicker = ball.previous_holder;
  // The kicker plays his team-mates onside by running past them. Side 0 kicks at x = 5 and a
  // team-mate waits at 12: once the kicker reaches 15 the flag is cleared. It uses his present
  // position, not the point of the kick.
  if (has(BALL_KICKED) && kicker != nullptr) {
    for (PLAYER& player : team_at(kicker->team_index).players) {
      float x = player.kinematics.position.x;
      float kicker_x = kicker->kinematics.position.x;
      if (player.side == 0 ? x < kicker_x : x > kicker_x) player.set_offside(0);
    }
  }
}

void LAWS_MONITOR::check_ruck_unplayable() {
  // Comes before the early return so that offside is kept up to date in the ruck even while it is
  // still playable.
  update_offside();
  TEAM* against = ruck_state.unplayable_team;
  if (against == nullptr) return;
  match.decision.post_for_team(DECISION_UNPLAYABLE, against, nullptr, phase_by_id(PHASE_SCRUM_SETUP), *ball.get_position(),
                               match.get_match_time(), UNPLAYABLE_INFO_TEXT, UNPLAYABLE_DECISION_TEXT, 1);
}

namespace {

// After a post: the phase waits for the switch, unless the referee is off and nothing was
// recorded, when play goes on.
bool posted() { return match.is_referee_off(); }

// The kicker of a restart or a kick at goal: the ball's previous holder, or the kick's own.
PLAYER* set_piece_kicker() { return ball.previous_holder != nullptr ? ball.previous_holder : kick_state.kicker; }

bool carried() { return ball.carrier != nullptr; }

// For faults answered by an option phase, which needs no mark from here.
void post_unmarked(int32_t type, PLAYER* offender, int32_t next_phase, int32_t info, int32_t decision_text) {
  match.decision.post_without_mark(type, offender, nullptr, phase_by_id(next_phase), now(), info, decision_text);
}

// One row for each kick or throw phase that can be delayed: who is blamed, and what the other side
// gets.
struct TIME_WASTING_CASE {
  int32_t phase;
  // -1 the team's kicker, else the slot of the player who delays.
  int32_t slot;
  int32_t next_phase;
  int32_t decision_text;
};

// The first row whose phase matches is used, so a phase should appear once. Slots of 0 and above
// index the team's players directly; -1 asks the team for its kicker at the time.
constexpr TIME_WASTING_CASE TIME_WASTING_CASES[] = {
    {PHASE_RESTART_KICK, -1, PHASE_FREE_KICK_AWARD, 8},     {15, -1, PHASE_FREE_KICK_AWARD, 8},
    {17, -1, PHASE_FREE_KICK_AWARD, 8},                      {PHASE_DROP_OUT_KICK, -1, PHASE_FREE_KICK_AWARD, 8},
    {23, -1, PHASE_SCRUM_SETUP, 5},                          {25, -1, PHASE_SCRUM_SETUP, 5},
    {PHASE_GOAL_KICK, -1, PHASE_SCRUM_SETUP, 5},             {34, 1, PHASE_FREE_KICK_AWARD, 8},
    {39, 8, PHASE_FREE_KICK_AWARD, 8},                       {PHASE_CONVERSION_KICK, -1, PHASE_RESTART_SETUP, 13},
};

constexpr float TIME_WASTING_SECONDS = 30.0f;
constexpr float TIME_WASTING_ADDED = 10.0f;
constexpr float SCRUM_FAULT_ADDED = 5.0f;

}  // namespace

// True means the 30 seconds since the live decision have run out, even when the phase has no row
// and nothing was posted. With the referee off it is false whatever the time.
bool LAWS_MONITOR::check_time_wasting(int32_t blame_opponents) {
  if (match.is_referee_off()) return false;
  const DECISION_RECORD& live = match.decision.live;
  if (now() - live.time < TIME_WASTING_SECONDS) return false;
  // A live team other than 1 counts as team 0. With live.team = 1, blame_opponents = 0 blames team
  // 1 and any other value blames team 0.
  int32_t awarded = live.team == 1 ? 1 : 0;
  TEAM& delaying = team_at(blame_opponents != 0 ? 1 - awarded : awarded);
  int32_t phase = match.current_phase_id();
  for (const TIME_WASTING_CASE& c : TIME_WASTING_CASES) {
    if (c.phase != phase) continue;
    abandon_scrum();
    PLAYER& offender = delaying.players[c.slot < 0 ? delaying.get_kicker_slot() : c.slot];
    // A wasted conversion leads to a restart, so the old mark is not carried over; the other rows
    // take play back to the live decision's mark.
    VECTOR_3D mark = c.phase == PHASE_CONVERSION_KICK ? VECTOR_3D() : live.mark;
    post(DECISION_TIME_WASTING, &offender, nullptr, c.next_phase, mark, 41, c.decision_text);
    match.add_added_time(TIME_WASTING_ADDED);
    return true;
  }
  return true;
}

// True lets the receipt phase end, false keeps it waiting. A kick short of ten metres is a fault
// only if the kicking side plays it or it comes to rest untouched.
bool LAWS_MONITOR::check_restart_receipt() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return true;
  int32_t next_phase = match.current_phase_id() == PHASE_RESTART_RECEIPT ? PHASE_RESTART_OPTION : PHASE_KICK_OFF_OPTION;
  const VECTOR_3D& at = *ball.get_position();
  switch (ball.zone) {
    case ZONE_TOUCH:
      post_unmarked(DECISION_BALL_IN_TOUCH, kicker, next_phase, 1, 1);
      restart_kick_in_flight = 0;
      return posted();
    case ZONE_DEAD:
      // Dead at his own end is for open play's laws to judge.
      if (!attacks_end(*kicker, end_of(at.x))) return true;
      post_unmarked(DECISION_BALL_DEAD, kicker, next_phase, 2, 1);
      restart_kick_in_flight = 0;
      return posted();
    case ZONE_IN_GOAL:
      // restart_kick_in_flight is left set on purpose when play goes on from here: check_in_goal
      // and check_dead need it to give the receivers their option if the ball is then grounded or
      // goes dead.
      return carried() || has(BALL_LOOSE_TOUCH);
    default:
      break;
  }
  // The kick must reach 10 m beyond halfway. For side 0 a ball at x = 8 is short and one at 12 is
  // not.
  bool short_of_ten = kicker->side == 1 ? restart_kick_in_flight != 0 && at.x > -10.0f : at.x < 10.0f;
  if (!short_of_ten) return carried() || has(BALL_LOOSE_TOUCH) || has(BALL_BOUNCED);
  if (has(BALL_LOOSE_TOUCH)) {
    restart_kick_in_flight = 0;
    // The last toucher's team is compared with the kicking team: receivers who touch a short kick
    // play on, but the kickers' own touch is a fault.
    if (kicker->team_index != kick_state.kicking_team) return true;
    post_unmarked(DECISION_KICK_OFF_FAULT, kicker, next_phase, 3, 1);
    return posted();
  }
  if (carried()) {
    restart_kick_in_flight = 0;
    if (ball.carrier->team_index != kicker->team_index) return true;
    post_unmarked(DECISION_KICK_OFF_FAULT, kicker, next_phase, 3, 1);
    return posted();
  }
  // Nobody has played it and it has stopped short, so it can no longer reach the ten metres. Until
  // then it may still roll far enough, and the final false keeps waiting.
  if (has(BALL_BOUNCED) && ball.is_loose_at_rest()) {
    restart_kick_in_flight = 0;
    post_unmarked(DECISION_KICK_OFF_FAULT, kicker, next_phase, 3, 1);
    return posted();
  }
  return false;
}

bool LAWS_MONITOR::check_drop_out_receipt() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return true;
  switch (ball.zone) {
    case ZONE_TOUCH:
      post_unmarked(DECISION_BALL_IN_TOUCH, kicker, PHASE_DROP_OUT_OPTION, 4, 1);
      return posted();
    case ZONE_FIELD_OF_PLAY: {
      // The distance is not judged until the ball lands or is caught, since every drop-out starts
      // behind the line it has to cross.
      if (!has(BALL_BOUNCED) && !carried()) return false;
      float x = ball.get_position()->x;
      // For side 0 a ball that lands at x = -30 has not left his 22 and is a fault, while one at
      // -25 lets play go on.
      bool short_of_22 = kicker->side == 1 ? x > 28.0f : x < -28.0f;
      if (!short_of_22) return true;
      post_unmarked(DECISION_DROP_OUT_FAULT, kicker, PHASE_DROP_OUT_OPTION, 5, 1);
      return posted();
    }
    case ZONE_DEAD:
      // Dead, or held in-goal: open play's laws judge it next tick.
      return true;
    case ZONE_IN_GOAL:
      return carried();
    default:
      return false;
  }
}

namespace {

// A mark called inside his own 22 on the full from a kick to touch that stayed in play.
bool mark_from_kick_to_touch() {
  PLAYER* holder = ball.holder;
  // Does not test for a kick itself; its caller runs only from the penalty and free kick checks,
  // where the ball has just been kicked.
  if (holder == nullptr || holder->mark_called == 0 || has(BALL_BOUNCED)) return false;
  float x = holder->kinematics.position.x;
  if (!(holder->side == 0 ? x < -28.0f : x > 28.0f)) return false;
  post(DECISION_MARK, nullptr, holder, PHASE_FREE_KICK_AWARD, *ball.get_possession_point(), 56, 8);
  return true;
}

bool kick_stays_in_play() {
  // The mark goes first, because a catcher also counts as a carrier and the phase would otherwise
  // end without his free kick.
  if (mark_from_kick_to_touch()) return posted();
  return has(BALL_BOUNCED) || carried() || has(BALL_LOOSE_TOUCH);
}

}  // namespace

bool LAWS_MONITOR::check_penalty_touch_result() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return true;
  const VECTOR_3D& at = *ball.get_position();
  switch (ball.zone) {
    case ZONE_TOUCH:
      // A penalty keeps all the ground it gains: the lineout is where the ball went out, wherever
      // it was kicked from, unlike a free kick.
      post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(at.x, at.z), 6, 2);
      return posted();
    case ZONE_DEAD: {
      // A ball at x = 0 counts as the negative end, so unlike end_of this always gives an end.
      int32_t end = at.x > 0.0f ? 1 : -1;
      if (attacks_end(*kicker, end)) {
        post(DECISION_BALL_DEAD, kicker, nullptr, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), 8, 4);
      } else {
        post(DECISION_BALL_DEAD, kicker, nullptr, PHASE_SCRUM_SETUP, scrum_mark(end, kicker->kinematics.position.z),
             7, 3);
      }
      return posted();
    }
    default:
      return kick_stays_in_play();
  }
}

bool LAWS_MONITOR::check_free_kick_touch_result() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return true;
  const VECTOR_3D& at = *ball.get_position();
  switch (ball.zone) {
    case ZONE_TOUCH: {
      float release_x = ball.get_release_point()->x;
      bool inside_own_22 = kicker->side == 1 ? release_x > 28.0f : release_x < -28.0f;
      // Ground is kept only from inside the kicker's own 22. Side 0 kicking from x = 5 into touch
      // at 30 has the lineout at 5; kicking from -35, he has it at 30.
      float x = inside_own_22 ? at.x : release_x;
      post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_LINEOUT_SETUP, lineout_mark(x, at.z), 12, 2);
      return posted();
    }
    case ZONE_DEAD: {
      int32_t end = at.x > 0.0f ? 1 : -1;
      // Dead at his own end (a charge-down, say) is open play's to judge: waiting here never ended.
      if (!attacks_end(*kicker, end)) return true;
      post(DECISION_BALL_DEAD, kicker, nullptr, PHASE_DROP_OUT_SETUP, drop_out_mark(end, at.z), 14, 4);
      return posted();
    }
    default:
      return kick_stays_in_play();
  }
}

// Returns nothing: the phase goes on until one of these posts brings a switch. In-goal, the
// verdict rests on whether the ball has gone over the bar by the time it enters the end he
// attacks.
void LAWS_MONITOR::check_goal_kick_result() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return;
  const VECTOR_3D& at = *ball.get_position();
  auto missed = [kicker] {
    match.decision.post_score(DECISION_PENALTY_GOAL_MISSED, nullptr, kicker, phase_by_id(PHASE_PENALTY_GOAL_MISSED), 10,
                              15);
    audio_seam().crowd_play_groan();
  };
  switch (ball.zone) {
    case ZONE_IN_GOAL:
      if (!attacks_end(*kicker, end_of(at.x))) return;
      if (has(BALL_OVER_BAR)) {
        match.decision.post_score(DECISION_PENALTY_GOAL_GOOD, nullptr, kicker, phase_by_id(PHASE_PENALTY_GOAL), 11,
                                  15);
        audio_seam().crowd_play_cheer();
        if (kicker->side == 1) commentary_seam().score_set_player(kicker);
      } else {
        missed();
      }
      return;
    case ZONE_TOUCH:
      // A penalty kick that goes into touch is not posted as a miss but as a scrum where it was
      // kicked.
      post(DECISION_BALL_IN_TOUCH, kicker, nullptr, PHASE_SCRUM_SETUP, *ball.get_release_point(), at.z > 0.0f ? 10 : 9,
           5);
      audio_seam().crowd_play_groan();
      return;
    case ZONE_FIELD_OF_PLAY:
      // Once it has bounced in the field of play the kick is a miss, without waiting for it to
      // reach the goal line.
      if (has(BALL_BOUNCED) && has(BALL_KICKED)) missed();
      return;
    default:
      return;
  }
}

// Differs from the penalty kick in two ways: touch is simply a miss, and so is a ball that a
// player picks up in the field of play, with or without a bounce.
void LAWS_MONITOR::check_conversion_result() {
  PLAYER* kicker = set_piece_kicker();
  if (kicker == nullptr) return;
  auto missed = [kicker] {
    match.decision.post_score(DECISION_CONVERSION_MISSED, nullptr, kicker, phase_by_id(PHASE_CONVERSION_MISSED), 16,
                              15);
    audio_seam().crowd_play_groan();
  };
  switch (ball.zone) {
    case ZONE_IN_GOAL:
      if (!attacks_end(*kicker, end_of(ball.get_position()->x))) return;
      if (has(BALL_OVER_BAR)) {
        match.decision.post_score(DECISION_CONVERSION_GOOD, nullptr, kicker, phase_by_id(PHASE_CONVERSION_GOOD), 17,
                                  15);
        audio_seam().crowd_play_cheer();
      } else {
        missed();
      }
      return;
    case ZONE_TOUCH:
      missed();
      return;
    case ZONE_FIELD_OF_PLAY:
      if ((has(BALL_BOUNCED) && has(BALL_KICKED)) || carried()) missed();
      return;
    default:
      return;
  }
}

namespace {

// The type posted, the info number for a team's first two faults, and the value handed on as the
// last argument of post_for_team.
struct SCRUM_OFFENCE {
  int32_t type;
  int32_t first_info;
  int32_t name_team;
};

}  // namespace

// Both kinds of offence add to one count per team, and the third fault is the costly one. A team
// with one fault that both pushes and turns in the same call reaches two on the push and is
// punished on the turn.
void LAWS_MONITOR::check_scrum_faults() {
  int32_t put_in = ball.possession_team;
  const VECTOR_3D& mark = match.decision.live.mark;
  MATCH_PHASE* scrum = phase_by_id(PHASE_SCRUM_SETUP);
  const SCRUM_OFFENCE offences[2] = {{DECISION_SCRUM_RESET, 18, 0}, {DECISION_SCRUM_OFFENCE, 54, 1}};
  // Runs parallel to offences: k picks the offence and the flags that report it, so the two lists
  // must keep the same order.
  const uint8_t* flags[2] = {scrum_state.push_pressed, scrum_state.turned};
  for (int k = 0; k < 2; ++k) {
    const SCRUM_OFFENCE& o = offences[k];
    for (int32_t i = 0; i < 2; ++i) {
      if (flags[k][i] == 0) continue;
      TEAM* team = &team_at(i);
      int32_t& count = scrum_faults[i];
      if (count >= 2) {
        // A repeated fault by the side putting in costs it the scrum, which is formed again; by
        // the other side it costs a penalty.
        if (i == put_in) {
          match.decision.post_for_team(o.type, team, nullptr, scrum, mark, now(), 64, 5, o.name_team);
        } else {
          // The penalty leaves the scrum behind, so it is broken up first. With the referee off
          // play goes on and the scrum must stay formed.
          if (!match.is_referee_off()) abandon_scrum();
          int32_t info = o.type == DECISION_SCRUM_RESET && i == 0 ? 18 : 64;
          match.decision.post_for_team(o.type, team, nullptr, phase_by_id(PHASE_PENALTY_AWARD), mark, now(), info, 10,
                                       o.name_team);
        }
        // Both teams start afresh after a punishment, and the return skips the remaining flags and
        // the touch test.
        scrum_faults[0] = 0;
        scrum_faults[1] = 0;
        return;
      }
      if (i == put_in) {
        match.decision.post_for_team(o.type, nullptr, team, scrum, mark, now(), o.first_info, 6, o.name_team);
      } else {
        match.decision.post_for_team(o.type, team, nullptr, scrum, mark, now(), o.first_info, 6, o.name_team);
      }
      ++count;
      // Added for each fault that merely resets the scrum; the punished one adds no time.
      match.add_added_time(SCRUM_FAULT_ADDED);
    }
  }
  if (ball.zone == ZONE_TOUCH) {
    const VECTOR_3D& at = *ball.get_position();
    // The scrum breaks up before the lineout, as for every other stoppage of a formed scrum, or
    // the next ruck would still push as a scrum.
    abandon_scrum();
    // The lineout goes against the side that put the ball in; a possession team other than 1 is
    // taken as team 0.
    match.decision.post_for_team(DECISION_BALL_IN_TOUCH, &team_at(put_in == 1 ? 1 : 0), nullptr,
                                 phase_by_id(PHASE_LINEOUT_SETUP), lineout_mark(at.x, at.z), now(), 20,
                                 at.z > 0.0f ? 6 : 2, 1);
  }
}
