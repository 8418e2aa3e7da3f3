/*
 * Takes a kick from its strike clip through the launch to the follow-through. A table row, chosen
 * by kind, speed and phase, supplies the clips, power, angle and tracking. The first update fills
 * the shared kick_state where the action owns the setup, later updates steer the strike, and the
 * clip's end launches the ball from the spot held there. The end of the follow-through completes
 * the action. The kick-off skips setup and steering and reads its aim from kick_state, which must
 * therefore be filled beforehand.
 */
#include "actions/kick_actions.h"

#include <cmath>
#include <new>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/charge_down_action.h"
#include "actions/locomotion.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float DEGREES_50 = 0.8726646f;
constexpr float DEGREES_51 = 0.8901179f;
constexpr float DEGREES_52 = 0.9075712f;
constexpr float DEGREES_73 = 1.2740904f;
constexpr float DEGREES_6 = 0.1047198f;
constexpr float DEGREES_10 = 0.1745329f;
constexpr float DEGREES_45 = 0.7853982f;
constexpr float FAST_GRUBBER_RATE = 1.8f;
constexpr int32_t MIRROR_STEP = 2;
constexpr int32_t RUN_CYCLE = 6;
constexpr int32_t WALK_CYCLE = 2;

// These values index STRIKES, so the two must keep the same order; STRIKE_ROWS stays last because
// it sizes the table.
enum STRIKE_ROW : int32_t {
  PUNT_RUNNING,
  PUNT_STANDING,
  DROP_RUNNING,
  DROP_STANDING_OPEN_PLAY,
  DROP_STANDING,
  UP_AND_UNDER,
  GRUBBER,
  SOCCER,
  KICK_OFF,
  STRIKE_ROWS,
};

// kind, strike, follow-through, power, angle, tracked, bits, foot bit, effect, runs out.
constexpr KICK_STRIKE STRIKES[STRIKE_ROWS] = {
    {PUNT_ACTION_KIND, 368, 369, 3.0f, DEGREES_52, true, 0x20000, KICK_FOOT_ADDED, 6, true},
    {PUNT_ACTION_KIND, 364, 365, 2.5f, DEGREES_50, true, 0x20000, KICK_FOOT_ADDED, 6, false},
    {DROP_KICK_ACTION_KIND, 359, 360, 4.5f, DEGREES_52, true, 0x10000, KICK_FOOT_ADDED, 7, true},
    {DROP_KICK_ACTION_KIND, 364, 365, 4.0f, DEGREES_51, false, 0, KICK_FOOT_INCLUDED, 7, false},
    {DROP_KICK_ACTION_KIND, 355, 356, 0.0f, 0.0f, false, 0, KICK_FOOT_INCLUDED, 7, false},
    {UP_AND_UNDER_ACTION_KIND, 372, 373, 3.5f, DEGREES_73, true, 0x200, KICK_FOOT_INCLUDED, 6, true},
    {GRUBBER_KICK_ACTION_KIND, 376, 377, 2.0f, DEGREES_6, true, 0x100, KICK_FOOT_INCLUDED, 7, true},
    {SOCCER_KICK_ACTION_KIND, 390, 391, 2.0f, DEGREES_10, true, 0x400, KICK_FOOT_INCLUDED, 6, true},
    {KICK_OFF_ACTION_KIND, 350, 351, 0.0f, 0.0f, false, 0, KICK_FOOT_INCLUDED, 6, true},
};

// Speed matters to punts and drop kicks, and open play to a standing drop kick alone. An unlisted
// kind gives -1, which callers must test before indexing.
int32_t strike_row_for(int32_t kind, bool faster_than_jog, bool open_play) {
  switch (kind) {
    case PUNT_ACTION_KIND: return faster_than_jog ? PUNT_RUNNING : PUNT_STANDING;
    case DROP_KICK_ACTION_KIND:
      if (faster_than_jog) return DROP_RUNNING;
      return open_play ? DROP_STANDING_OPEN_PLAY : DROP_STANDING;
    case UP_AND_UNDER_ACTION_KIND: return UP_AND_UNDER;
    case GRUBBER_KICK_ACTION_KIND: return GRUBBER;
    case SOCCER_KICK_ACTION_KIND: return SOCCER;
    case KICK_OFF_ACTION_KIND: return KICK_OFF;
    default: return -1;
  }
}

bool in_open_play() { return match_seam().phase_id() == ACTION_PHASE_OPEN_PLAY; }

// Strike and follow-through are neighbours, so the other foot's pair lies two further on: 368 and
// 369 become 370 and 371.
int32_t clip_for(const PERSON& p, int32_t loaded) { return kicks_with_loaded_clips(p) ? loaded : loaded + MIRROR_STEP; }
uint32_t foot_bit(const PERSON& p) { return kicks_with_loaded_clips(p) ? KICK_FOOT_LOADED : KICK_FOOT_MIRRORED; }
bool plays(const PERSON& p, int32_t loaded) {
  const int32_t a = p.anim_state.get_anim();
  return a == loaded || a == loaded + MIRROR_STEP;
}

// The kicks of the punts and drop kicks outside open play are the phase's: it has set the kick
// state up and the action only strikes.
bool sets_up_kick(int32_t kind) {
  return !(kind == PUNT_ACTION_KIND || kind == DROP_KICK_ACTION_KIND) || in_open_play();
}

// Strike ended: the error, the launch, the tracker, the effect and the follow-through.
void launch_strike(PERSON& p, const KICK_STRIKE& s, VECTOR_3D kick_vector, float overshoot) {
  KICK_STATE& k = kick_state;
  PLAYER* kicker = p.as_team_player();
  kick_aim_at_point(kick_vector);
  // The angle is looked up again here, so a phase that changed during the strike is taken into
  // account.
  const float t = kick_flight_time(kick_vector, kick_strike_angle(s, in_open_play()));
  const bool launcher_kicks = s.kind == KICK_OFF_ACTION_KIND || s.kind == SOCCER_KICK_ACTION_KIND;
  // A soccer kick at a ball somebody now carries launches nothing, though the tracker, effect and
  // follow-through below still run.
  if (s.kind != SOCCER_KICK_ACTION_KIND || !ball.has_carrier()) {
    ball.launch_to_point(k.spot + kick_vector, t, overshoot, s.kind, kicking_rating(p), launcher_kicks ? kicker : nullptr);
  }
  if (s.tracked) {
    const ACTIONS_WORLD_SEAM& world = actions_world_seam();
    // The foot reaches the tracker in one of two ways: by a separate call after the kick is noted,
    // or merged into the noted bits.
    if (s.foot_bit == KICK_FOOT_ADDED) {
      world.kick_tracker_note_kick(s.tracker_bits);
      world.kick_tracker_add_flags(foot_bit(p));
    } else {
      world.kick_tracker_note_kick(s.tracker_bits | foot_bit(p));
    }
    if (kicker != nullptr) world.kick_tracker_set_player(*kicker);
  }
  // The kicker is made the intended receiver of his own up-and-under.
  if (kicker != nullptr && s.kind == UP_AND_UNDER_ACTION_KIND) kicker->get_team().set_intended_receiver(kicker);
  if (s.kind == SOCCER_KICK_ACTION_KIND) ball_services().check_handling();
  ball_services().play_effect(s.effect);
  p.set_animation(clip_for(p, s.follow_through), 0.0f, 0, 0);
}

// Follow-through ended: into a run or a walk, done.
void run_out(PERSON& p, const KICK_STRIKE& s, int32_t ended) {
  if (s.runs_out) {
    // Back to normal speed, which also undoes the 1.8 rate a computer grubber may have been struck
    // at.
    p.anim_state.set_rate(1.0f);
    p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.get_run_speed());
    // Raised by first_update, the mark stays up through strike and follow-through.
    if (s.kind == SOCCER_KICK_ACTION_KIND) kick_state.soccer_kick = 0;
    p.set_animation(RUN_CYCLE, 0.0f, 1, 0);
    return;
  }
  p.kinematics.set_velocity(ZERO_VECTOR);
  if (ended == 356 || ended == 367) p.anim_state.set_rate(1.0f);
  p.set_animation(WALK_CYCLE, 0.0f, 1, 0);
}

}  // namespace

bool kicks_with_loaded_clips(const PERSON& kicker) {
  // A person without a squad entry counts as kicking with the loaded clips.
  return kicker.squad_player == nullptr || kicker.squad_player->footedness != 0;
}

int32_t kicking_rating(const PERSON& kicker) {
  return kicker.squad_player != nullptr ? kicker.squad_player->ratings[RATING_KICKING] : 0;
}

// The result points into the static table, so it stays valid and is not the caller's to free; an
// unlisted kind gives null.
const KICK_STRIKE* kick_strike_for(int32_t kind, bool faster_than_jog, bool open_play) {
  const int32_t row = strike_row_for(kind, faster_than_jog, open_play);
  return row >= 0 ? &STRIKES[row] : nullptr;
}

float kick_strike_angle(const KICK_STRIKE& strike, bool open_play) {
  // The standing punt's 50 degrees are open play's; a phase's punt to touch keeps the phase's.
  const bool phase_punt = strike.kind == PUNT_ACTION_KIND && !strike.runs_out && !open_play;
  // A table angle of 0 means the row has none of its own: the kick-off and the standing drop kick
  // outside open play fall through to the lines below.
  if (strike.angle != 0.0f && !phase_punt) return strike.angle;
  // Can be reached when the row was picked before play opened and the angle is asked for
  // afterwards.
  if (strike.kind == DROP_KICK_ACTION_KIND && open_play) return DEGREES_51;
  return kick_state.launch_angle;
}

// Time for a drag-free flight to come back to its starting height after covering the length of d,
// 4.906 being half of gravity. For a length of 40 at 52 degrees: 40 * 1.28 / 4.906 is about 10.4,
// whose root is about 3.2. The absolute value keeps the root real when the tangent is negative.
float kick_flight_time(const VECTOR_3D& d, float angle) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return std::sqrt(std::fabs(length * std::tan(angle) / 4.906f));
}

const KICK_STRIKE* KICK_FROM_HAND_ACTION::strike() const {
  return strike_row >= 0 && strike_row < STRIKE_ROWS ? &STRIKES[strike_row] : nullptr;
}

void KICK_FROM_HAND_ACTION::first_update() {
  PERSON& p = *player;
  KICK_STATE& k = kick_state;
  float start = 0.0f;
  if (kind == SOCCER_KICK_ACTION_KIND) {
    p.face_ball(k.contact_time);
    // A kicker already inside the profile's reach joins the clip part way. With a reach of 2, a
    // distance of 1 and a contact time of 0.6, the clip starts at 0.3; at 2 or more it starts at
    // 0.
    const float b = std::hypot(k.spot_offset.x, k.spot_offset.z);
    const float a = p.distance_to_ball();
    // A profile with no reach gives no head start.
    if (b > 0.0f && a < b) start = k.contact_time * (b - a) / b;
  }
  const int32_t row = strike_row_for(kind, p.get_speed() > p.get_jog_speed(), in_open_play());
  // Leaving without ACTION_STARTED means the next update comes through here again.
  if (row < 0) return;
  const KICK_STRIKE& s = STRIKES[row];
  const int32_t clip = clip_for(p, s.strike);
  if (p.anim_state.get_anim() == clip) return;
  strike_row = row;
  // Kicks set up by the phase skip this block, as it would overwrite the phase's spot and aim.
  if (sets_up_kick(kind)) {
    k.kicker = p.as_team_player();
    k.aim = kick_vector;
    const float h = p.get_heading();
    k.reference_heading = h;
    // Wrapped because headings jump at half a turn: from 3.0 to -3.0 the raw difference is -6.0,
    // while the turn needed is about 0.28.
    turn = wrap_angle(std::atan2(kick_vector.x, kick_vector.z) - h);
    if (kind == SOCCER_KICK_ACTION_KIND) {
      // A resting ball is struck where it lies, a moving one where it will be at contact time.
      k.spot = ball.is_loose_at_rest() ? *ball.get_position() : ball.position_at(k.contact_time);
    } else {
      VECTOR_3D offset = k.spot_offset;
      // The offset is relative to the kicker, so it is turned by his heading before being added to
      // his position.
      offset.rotate_y(h);
      k.spot = p.kinematics.position + offset;
    }
    kick_apply_power(s.power);
    kick_set_trajectory(s.angle);
    stop_animated_move(p);
    // The two kicks along the ground leave the camera as it is.
    if (kind != GRUBBER_KICK_ACTION_KIND && kind != SOCCER_KICK_ACTION_KIND) {
      k.camera_follow = 1;
      actions_world_seam().request_camera_mode(KICK_FOLLOW_CAMERA_MODE);
    }
  }
  p.set_animation(clip, start, 0, 1);
  PLAYER* kicker = p.as_team_player();
  // An opponent may be sent to charge a punt or a drop kick down.
  if (kicker != nullptr && (kind == PUNT_ACTION_KIND || kind == DROP_KICK_ACTION_KIND)) try_charge_down(*kicker, clip);
  // A computer grubber aimed near where he runs is struck quicker; either way round counts.
  if (kind == GRUBBER_KICK_ACTION_KIND && kicker != nullptr && !kicker->is_human_controlled() &&
      std::fabs(turn) < DEGREES_45) {
    p.anim_state.set_rate(FAST_GRUBBER_RATE);
  }
  if (kind == SOCCER_KICK_ACTION_KIND) k.soccer_kick = 1;
  flags |= ACTION_STARTED;
}

void KICK_FROM_HAND_ACTION::steer_strike(const KICK_STRIKE& s) {
  PERSON& p = *player;
  KICK_STATE& k = kick_state;
  const PLAYER* kicker = p.as_team_player();
  if (kicker != nullptr && kicker->is_human_controlled()) {
    // A human kicker faces his aim at once, and the spot stays where the setup put it.
    p.kinematics.heading = std::atan2(kick_vector.x, kick_vector.z);
  } else {
    const float strike_time = k.contact_time;
    // Without a strike time the turn is made at once and the spot is where he stands.
    const float done = strike_time > 0.0f ? p.anim_state.get_time() / strike_time : 1.0f;
    const float left = strike_time > 0.0f ? anim_time_left(p) / strike_time : 0.0f;
    const float h = wrap_angle(k.reference_heading + turn * done);
    p.kinematics.heading = h;
    // The offset shrinks with the time left, drawing the spot in towards the kicker as the clip
    // runs out.
    VECTOR_3D offset = k.spot_offset * left;
    offset.rotate_y(h);
    k.spot = p.kinematics.position + offset;
    // Recomputed on each pass because the spot has just moved.
    kick_set_trajectory(kick_strike_angle(s, in_open_play()));
  }
  const bool along_ground = kind == GRUBBER_KICK_ACTION_KIND || kind == SOCCER_KICK_ACTION_KIND;
  // A ground kick at a ball lying still gets no aim marker.
  if (!along_ground || !ball.is_loose_at_rest()) kick_draw_aim(KICK_AIM_MARKER, false, false);
  ball.show_kick_guide(1.0f);
}

void KICK_FROM_HAND_ACTION::update() {
  if ((flags & ACTION_STARTED) == 0) {
    first_update();
    return;
  }
  const KICK_STRIKE* s = strike();
  // Kicks set up by the phase are not steered, and neither is the follow-through, when the ball
  // has already gone.
  if (s == nullptr || !sets_up_kick(kind) || !plays(*player, s->strike)) return;
  // The standing open-play drop kick is not steered. The kind is tested too because the standing
  // punt shares clip 364 and does need steering.
  if (kind == DROP_KICK_ACTION_KIND && s->strike == 364) return;
  steer_strike(*s);
}

void KICK_FROM_HAND_ACTION::anim_ended(float overshoot) {
  PERSON& p = *player;
  const KICK_STRIKE* s = strike();
  const int32_t ended = p.anim_state.get_anim();
  if (s != nullptr && plays(p, s->strike)) {
    // The launch does not finish the action; it starts the follow-through, whose own end brings
    // control to the next branch.
    launch_strike(p, *s, kick_vector, overshoot);
  } else if (s != nullptr && plays(p, s->follow_through)) {
    set_done();
    run_out(p, *s, ended);
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
  }
}

void KICK_OFF_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  // The clip is all that is started here: kick_state is neither filled nor changed.
  player->set_animation(clip_for(*player, STRIKES[KICK_OFF].strike), 0.0f, 0, 1);
  flags |= ACTION_STARTED;
}

void KICK_OFF_ACTION::anim_ended(float overshoot) {
  PERSON& p = *player;
  const KICK_STRIKE& s = STRIKES[KICK_OFF];
  const int32_t ended = p.anim_state.get_anim();
  if (plays(p, s.strike)) {
    launch_strike(p, s, kick_state.aim, overshoot);
  } else if (plays(p, s.follow_through)) {
    set_done();
    run_out(p, s, ended);
  } else {
    // An unrelated clip is set again and the action stays undone, where the kicks from hand would
    // go to an idle clip.
    p.set_animation(ended, 0.0f, 0, 0);
  }
}

// Builds the action in memory the caller owns, which must be large enough and suitably aligned for
// whichever kind is asked for. Nothing is allocated, so the result must not be deleted. A kind not
// listed, the kick-off among them, returns null and leaves the storage untouched.
PLAYER_ACTION* build_kick_from_hand(void* storage, PERSON* player, int32_t priority, int32_t kind,
                                    const VECTOR_3D& kick_vector) {
  switch (kind) {
    case PUNT_ACTION_KIND: return new (storage) PUNT_ACTION(player, priority, kick_vector);
    case DROP_KICK_ACTION_KIND: return new (storage) DROP_KICK_ACTION(player, priority, kick_vector);
    case UP_AND_UNDER_ACTION_KIND: return new (storage) UP_AND_UNDER_ACTION(player, priority, kick_vector);
    case GRUBBER_KICK_ACTION_KIND: return new (storage) GRUBBER_KICK_ACTION(player, priority, kick_vector);
    case SOCCER_KICK_ACTION_KIND: return new (storage) SOCCER_KICK_ACTION(player, priority, kick_vector);
    default: return nullptr;
  }
}
