/*
 * Runs a tackle as a state machine. Until a move has started, update() tries to plan one and
 * otherwise chases for a tick; after that it steers by state, and anim_ended() picks the next
 * state and clip. The plan leaves its clips, row and offsets in fields that start(), the tracking
 * and make_contact() read later. The carrier is forced into his own action at contact, or at the
 * start for a low-impact tackle. The team's engaged_tackler is set when a tackle starts, and while
 * it is set update() makes no new plan for that team.
 */
#include "actions/tackle_action.h"

#include <cmath>

#include "actions/action_kinds.h"
#include "actions/actions_world_seam.h"
#include "actions/contact_moves.h"
#include "actions/hand_off_actions.h"
#include "actions/locomotion.h"
#include "actions/tackled_action.h"
#include "animation/contact_pairs.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_seam.h"
#include "match_model/ball_services_seam.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float QUARTER_TURN = 1.5707964f;
constexpr float EIGHTH_TURN = 0.7853982f;
// A squared distance, so the range is about 5.5 units.
constexpr float CHASE_RANGE_SQ = 30.0f;
constexpr int32_t LINEOUT_END_PHASE = 36;
constexpr int32_t PENALTY_PHASE = 20;
constexpr float STATIC_BLEND = 0.2f;
constexpr float CARRIER_BLEND = 0.1f;
constexpr float HOLD_RATE = 1.5f;
constexpr int32_t TACKLES_WORD = 10;
constexpr int32_t PLAYER_TACKLES_WORD = 24;
constexpr int32_t PLAYER_STATISTICS_STRIDE = 9;

constexpr int32_t STATIC_ROW = 9;
constexpr int32_t STATIC_CLIP = 115;
constexpr int32_t DIVE_131 = 131;
constexpr int32_t FROM_BEHIND_CLIP = 109;

// Clips of a carrier caught in the air by a catch or a take: no tackle plan.
bool in_air_clip(int32_t clip) { return clip == 227 || clip == 229 || clip == 231 || clip == 261; }

// The end of one of these clips finishes the action and counts the tackle. Clips 116 to 126 come
// straight from static_tackle_outcome(), so a static tackle has no separate ground clip.
bool is_get_up_clip(int32_t clip) {
  switch (clip) {
    case 74: case 82: case 92: case 102: case 110: case 116: case 118: case 120: case 122: case 124: case 126:
    case 157: case 170: case 183:
      return true;
    default:
      return false;
  }
}

bool is_late_tackle_clip(int32_t clip) {
  switch (clip) {
    case 360: case 362: case 365: case 367: case 369: case 371: case 373: case 375:
      return true;
    default:
      return false;
  }
}

float strength_of(const PLAYER& p) { return match_seam().team_strength(p.team_index); }

float horizontal_distance_sq(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

float bearing_of(const VECTOR_3D& v) { return std::atan2(v.x, v.z); }

VECTOR_3D turned(VECTOR_3D v, float h) {
  v.rotate_y(h);
  return v;
}

int32_t rating_of(const PLAYER& p, int32_t which) {
  return p.squad_player != nullptr ? static_cast<int32_t>(p.squad_player->ratings[which]) : 0;
}

// Starts the next clip from its first key: a holding clip at 1.5 times its speed.
void start_next(PERSON& p, int32_t clip, int32_t fold, float rate = 1.0f) {
  p.set_animation(clip, 0.0f, fold, 1);
  if (rate != 1.0f) p.anim_state.set_rate(rate);
}

// Back on his feet and away along his heading at the speed, or to a standstill.
void finish_on(PERSON& p, float speed, int32_t clip) {
  // The turn is folded in first because the velocity below is built from the heading.
  p.fold_animation_turn();
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * speed);
  p.set_animation(clip, 0.0f, 0, 1);
}

// The lines themselves count as inside, while reaches_over_line() needs the ball strictly beyond
// 50.
bool inside_field_of_play(const VECTOR_3D& p) { return std::fabs(p.x) <= 50.0f && std::fabs(p.z) <= 34.5f; }

}  // namespace

// Splits the relative heading into bands ending at 45, 112.5 and 157.5 degrees, the middle two
// split again by sign. A rel of 2.0 is about 115 degrees and positive, so it gives clips 122 and
// 123. The caller passes an angle difference, and sizes from 157.5 degrees up share the last row.
STATIC_TACKLE_OUTCOME static_tackle_outcome(float rel) {
  const float a = std::fabs(rel);
  if (a < 0.7853982f) return {116, 117, 0, 7, 0x108, VECTOR_3D(0.0f, -1.0f, 3.0f)};
  if (a < 1.9634955f) {
    if (rel < 0.0f) return {118, 119, 1, 8, 8, VECTOR_3D(3.0f, -1.0f, 0.0f)};
    return {120, 121, 2, 10, 8, VECTOR_3D(-3.0f, -1.0f, 0.0f)};
  }
  if (a < 2.7488937f) {
    if (rel > 0.0f) return {122, 123, 3, 9, 8, VECTOR_3D(2.0f, -1.0f, 0.0f)};
    return {124, 125, 4, 11, 8, VECTOR_3D(-2.0f, -1.0f, 0.0f)};
  }
  return {126, 127, 5, 12, 8, VECTOR_3D(-2.0f, -1.0f, 0.0f)};
}

// Rating 80 at 100 kg gives 280, so ten kilos weigh as much as twenty rating points. Without a
// squad player the strength is 0.
int32_t tackle_strength(const PLAYER& player) {
  if (player.squad_player == nullptr) return 0;
  return static_cast<int32_t>(player.squad_player->ratings[RATING_STRENGTH]) +
         2 * static_cast<int32_t>(player.squad_player->weight_kg);
}

VECTOR_3D predict_ball_placement(const PERSON& carrier, int32_t clip, float start_time) {
  VECTOR_3D at;
  MATRIX_3x3 rotation;
  animation_seam().pose_bone_frame_at(carrier.pose, at, rotation, clip, BALL_HAND_BONE, anim_get_end_time(clip), 1,
                                      start_time);
  // The bone position is relative to the carrier, so it is turned before his position is added;
  // the other way round it would swing about the pitch origin.
  at.rotate_y(carrier.kinematics.heading);
  at += carrier.kinematics.position;
  at.y = 0.0f;
  return at;
}

TACKLE_ACTION::TACKLE_ACTION(PLAYER* tackler_player, int32_t priority_value, PLAYER* carrier_player,
                             const VECTOR_3D& chase)
    : PLAYER_ACTION(tackler_player, priority_value, TACKLE_ACTION_KIND),
      tackler(tackler_player),
      carrier(carrier_player),
      chase_point(chase) {}

// Chooses candidate rows from both speeds, then lets the first row that fits decide, since each
// path after a fit returns. The order of the row tables is therefore an order of preference. Apart
// from the fields it writes, nothing is started here.
int32_t TACKLE_ACTION::plan() {
  static_tackle = 0;
  PLAYER& t = *tackler;
  PLAYER& c = *carrier;
  const float st = t.get_speed();
  const float sc = c.get_speed();
  const float bearing = bearing_of(c.kinematics.position - t.kinematics.position);
  if (c.kinematics.position.y != 0.0f || in_air_clip(c.anim_state.get_anim())) return TACKLE_PLAN_NONE;
  // Below this speed only the low-impact rows are tried. A speed_class[0] of 1.0 gives 1.3, or 2.1
  // when the previous phase was the lineout end.
  float slow = t.speed_class[0] + 0.3f;
  if (actions_world_seam().previous_phase_id() == LINEOUT_END_PHASE) slow += 0.8f;

  static constexpr int32_t LOW_IMPACT_ROWS[] = {10, 11, 12};
  static constexpr int32_t SLOW_ROWS[] = {4, 5, 6, 7, 10, 11, 12};
  static constexpr int32_t FAST_ROWS[] = {4, 5, 6, 7, 8, 10, 11, 12};
  const int32_t* rows = nullptr;
  int32_t row_count = 0;
  bool static_first = false;
  if (st < slow) {
    rows = LOW_IMPACT_ROWS;
    row_count = 3;
  } else if (st < t.speed_class[1]) {
    // A carrier below his own lowest speed class is nearly still, so the static pair is tried
    // before the low-impact rows.
    static_first = sc < c.speed_class[0];
    rows = static_first ? LOW_IMPACT_ROWS : SLOW_ROWS;
    row_count = static_first ? 3 : 7;
  } else {
    fast_tackler = st > t.speed_class[2] ? 1 : 0;
    if (sc >= c.speed_class[2]) {
      rows = FAST_ROWS;
      row_count = 8;
    } else if (sc >= c.speed_class[0]) {
      rows = SLOW_ROWS;
      row_count = 7;
    } else {
      // No rows are set here: if the static pair does not fit, the loop below has nothing to try
      // and the plan is none.
      static_first = true;
    }
  }

  const bool human = t.is_human_controlled();
  CONTACT_FIT_LIMITS limits;
  limits.lower = -4.0f;
  // Human-controlled tacklers are fitted with a tolerance of 9 against 0.5, and with a different
  // facing limit.
  limits.tolerance = human ? 9.0f : 0.5f;
  limits.facing = human ? QUARTER_TURN : 0.0f;
  if (static_first) {
    CONTACT_FIT_LIMITS strict = limits;
    strict.lower = -9.0f;
    CONTACT_FIT fit;
    fit_static_pair(c.kinematics.position, t.kinematics.position, t.get_heading(), t.body_scale, STATIC_ROW, strict, fit);
    // A static fit skips the strength and rating rolls below. carrier_clip stays unset because
    // make_contact() chooses it from the two headings at that moment.
    if (fit.fits) {
      tackler_clip = STATIC_CLIP;
      row = STATIC_ROW;
      row_kind = CONTACT_STATIC_TACKLE;
      heading_offset = fit.target_heading;
      static_tackle = 1;
      return TACKLE_PLAN_TACKLE;
    }
  }
  for (int32_t i = 0; i < row_count; ++i) {
    CONTACT_FIT fit;
    if (!fit_contact_row(c, t, rows[i], limits, fit)) continue;
    row = rows[i];
    row_kind = fit.kind;
    start_offset = fit.start_offset;
    heading_offset = fit.heading_offset;
    target_heading = fit.target_heading;
    contact_point = fit.contact_point;
    tackler_clip = fit.primary;
    carrier_clip = fit.partner;
    if (row_kind == CONTACT_LOW_IMPACT_TACKLE) {
      const bool passing = c.current_action != nullptr && c.current_action->kind == PASS_ACTION_KIND;
      // A tackler above his speed class 1, or a carrier who is passing, turns the low-impact hold
      // into a dive.
      if (st > t.speed_class[1] || passing) {
        tackler_clip = DIVE_131;
        carrier_clip = -1;
        return TACKLE_PLAN_DIVE;
      }
      // While the selection window is still open the hold is refused, so update() ends this action
      // after one tick of chasing.
      if (!t.get_team().chaser_selection.is_window_over()) {
        tackler_clip = DIVE_131;
        return TACKLE_PLAN_NONE;
      }
    }
    if (human) return TACKLE_PLAN_TACKLE;
    // n runs from 0 to 1.27. At team strength 0.5 about 78 of the 128 draws give the tackle
    // outright, at strength 1.0 about 28; the remaining draws go on to the tackling rating.
    const float n = static_cast<float>(random_int() & 127) * 0.01f;
    if (n >= strength_of(t)) return TACKLE_PLAN_TACKLE;
    if (jitter_rating(rating_of(t, RATING_TACKLING), 3) >= 40) return TACKLE_PLAN_TACKLE;
    carrier_clip = -1;
    // The rating is jittered afresh for this second test. From 30 up he makes dive 131, which
    // turns towards the carrier; below that he gets one of the dives 128 to 130, which are not
    // steered.
    if (jitter_rating(rating_of(t, RATING_TACKLING), 3) >= 30) {
      tackler_clip = DIVE_131;
      return TACKLE_PLAN_DIVE;
    }
    const float a = angle_difference(bearing, t.get_heading());
    // Chosen by where the carrier lies from his heading: -1.0 radians gives 130, anything within
    // 45 degrees either way 128, and +1.0 gives 129.
    tackler_clip = a < -EIGHTH_TURN ? 130 : (a <= EIGHTH_TURN ? 128 : 129);
    return TACKLE_PLAN_DIVE;
  }
  return TACKLE_PLAN_NONE;
}

void TACKLE_ACTION::chase() {
  PLAYER& t = *tackler;
  const float attacking = t.side == 0 ? QUARTER_TURN : -QUARTER_TURN;
  // Side 0 attacks towards +x, a heading of a quarter turn. Within 45 degrees of his attacking
  // direction he runs at speed class 1, otherwise at class 3; a human-controlled player uses his
  // own cap instead.
  float speed = std::fabs(angle_difference(t.get_heading(), attacking)) < EIGHTH_TURN ? t.speed_class[1] : t.speed_class[3];
  if (t.is_human_controlled()) speed = t.speed_cap;
  run_to_point(t, chase_point, speed, 0, ball_seam().position());
}

void TACKLE_ACTION::start(int32_t planned) {
  PLAYER& t = *tackler;
  flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
  stop_animated_move(t);
  if (planned == TACKLE_PLAN_TACKLE) {
    state = TACKLE_CONTACT;
    // Only a real tackle takes the team's slot; a dive leaves it free for a team-mate.
    t.get_team().chaser_selection.engaged_tackler = &t;
  } else {
    // Dives 128 to 130 go straight to getting up, where update() does no steering; only 131 is
    // turned in flight.
    state = tackler_clip == DIVE_131 ? TACKLE_DIVING_131 : TACKLE_GETTING_UP;
    actions_world_seam().commentary_raise_event_with_players(61, &t, nullptr);
  }
  // For a static tackle heading_offset holds an absolute heading, so it is assigned rather than
  // added.
  if (static_tackle != 0) {
    if (t.anim_state.blend_requested == 0) request_blend(t, STATIC_BLEND);
    t.kinematics.heading = heading_offset;
  }
  t.set_animation(tackler_clip, 0.0f, 0, 1);
  track_cursor = 0;
  // Both low-impact clips start together, so the carrier is forced into his action now. In the
  // other tackles he keeps his own action until make_contact().
  if (planned == TACKLE_PLAN_TACKLE && row_kind == CONTACT_LOW_IMPACT_TACKLE) {
    state = TACKLE_LOW_IMPACT_CONTACT;
    PLAYER& c = *carrier;
    stop_animated_move(c);
    if (c.anim_state.blend_requested == 0) request_blend(c, CARRIER_BLEND);
    c.force_action(TACKLED_ACTION(&c, TACKLED_PRIORITY, TACKLED_LOW_IMPACT_PARTNER));
    c.set_animation(carrier_clip, 0.0f, 0, 1);
  }
}

void TACKLE_ACTION::update() {
  PLAYER& t = *tackler;
  if ((flags & ACTION_STARTED) == 0) {
    state = TACKLE_CHASING;
    // Out of range the action is marked done but still falls through to the switch, so he runs one
    // tick at the chase point. A plan of none ends the same way.
    if (horizontal_distance_sq(ball_seam().position(), t.kinematics.position) > CHASE_RANGE_SQ) {
      set_done();
    } else {
      t.leave_proximity_grid();
      // The slot is tested before plan(), so a team with a tackle under way does not plan a second
      // one.
      const bool slot_taken = t.get_team().chaser_selection.engaged_tackler != nullptr;
      const int32_t planned = slot_taken ? TACKLE_PLAN_NONE : plan();
      if (planned == TACKLE_PLAN_NONE) {
        set_done();
      } else {
        start(planned);
      }
    }
  }
  switch (state) {
    case TACKLE_CHASING:
      chase();
      break;
    case TACKLE_CONTACT:
    case TACKLE_LOW_IMPACT_CONTACT:
      check_hand_off();
      // A hand-off has put both players into its own actions; this one is gone.
      if (t.running_action_replaced()) return;
      if (static_tackle != 0) {
        align_static();
      } else {
        track_contact_partner(*carrier, t, row, heading_offset, track_cursor, target_heading);
      }
      break;
    case TACKLE_HOLDING:
    case TACKLE_FIRST_GROUND_CLIP:
      t.clear_move_request();
      break;
    case TACKLE_DIVING_131:
      turn_dive();
      break;
    default:
      break;
  }
}

void TACKLE_ACTION::check_hand_off() {
  PLAYER& t = *tackler;
  PLAYER& c = *carrier;
  // Without a current action the kind is 0.
  const int32_t kind = c.current_action != nullptr ? c.current_action->kind : 0;
  bool ask = false;
  if (c.get_team().get_controller_count() == 0) {
    // With no controllers on the carrier's team, he must be approaching a point, and a human
    // tackler whose team strength is 0.7 or less is spared. With controllers, the carrier's team
    // strength must be 0.3 or less and he must be in a run-to action.
    ask = !(t.is_human_controlled() && strength_of(t) <= 0.7f) && kind == APPROACH_POINT_ACTION_KIND;
  } else {
    ask = strength_of(c) <= 0.3f && kind == RUN_TO_ACTION_KIND;
  }
  if (!ask) return;
  CONTACT_PLAN hand_off;
  if (plan_hand_off(c, t, hand_off)) start_hand_off(hand_off, t, c);
}

void TACKLE_ACTION::align_static() {
  PLAYER& t = *tackler;
  VECTOR_3D k;
  CONTACT_PAIR::partner_offset_at(row, t.anim_state.get_time(), track_cursor, k, t.body_scale);
  VECTOR_3D d = carrier->kinematics.position - t.kinematics.position;
  d.y = 0.0f;
  // Reversing the partner offset gives the line from tackler to carrier that the clip expects now.
  // wanted is the heading that lays this line along the real one, and the error is the length left
  // over. With back (0, 0, 1) and d (2, 0, 0), wanted is a quarter turn and the error is (1, 0,
  // 0).
  const VECTOR_3D back = k * -1.0f;
  const float wanted = wrap_angle(bearing_of(d) - bearing_of(back));
  turn_contact_mover(t, wanted);
  VECTOR_3D error = d - turned(back, wanted);
  error.y = 0.0f;
  steer_out_contact_error(t, error);
}

void TACKLE_ACTION::turn_dive() {
  PLAYER& t = *tackler;
  const float dt = match_seam().frame_time();
  const float turn = angle_difference(bearing_of(carrier->kinematics.position - t.kinematics.position), t.kinematics.heading);
  // Half a second is held back so the turn is over before the clip ends. A turn of 0.3 with 1.5
  // seconds left is spread over 1.0 second, a rate of 0.3.
  const float left = std::fmax(t.anim_state.get_time_left() - 0.5f, 0.0f);
  // This also rules out dividing by zero, as left is 0 during the last half second.
  if (!(dt < left)) return;
  float rate = turn / left;
  if (rate > 0.6f) rate = 0.6f;
  t.kinematics.heading = wrap_angle(t.kinematics.heading + dt * rate);
}

// velocity is written only when the result is true, so a caller's earlier value survives a failed
// test.
bool TACKLE_ACTION::test_ball_spill(VECTOR_3D& velocity) const {
  if (!is_carrying(*carrier)) return false;
  const int32_t clip = tackler->anim_state.get_anim();
  const bool human = tackler->is_human_controlled();
  int32_t stronger = 0, weaker = 0;
  VECTOR_3D local;
  if (clip == 71 || clip == 89 || clip == 99) {
    stronger = human ? 5 : 10;
    weaker = human ? 10 : 20;
    local = clip == 71 ? VECTOR_3D(1.0f, 0.0f, 1.0f) : VECTOR_3D(0.0f, -1.5f, 3.0f);
  } else if (clip == 79) {
    stronger = human ? 10 : 20;
    weaker = human ? 20 : 40;
    local = VECTOR_3D(0.0f, -2.0f, 8.0f);
  } else {
    return false;
  }
  // The first odds when the tackler is the stronger man.
  const int32_t n = tackle_strength(*carrier) < tackle_strength(*tackler) ? stronger : weaker;
  // One chance in n: a computer tackler ending clip 79 on a carrier at least as strong spills the
  // ball once in 40.
  if (random_int() % n != 0) return false;
  velocity = turned(local, tackler->kinematics.heading);
  return true;
}

void TACKLE_ACTION::check_late_tackle() const {
  const PLAYER& c = *carrier;
  const int32_t clip = c.anim_state.get_anim();
  if (!is_late_tackle_clip(clip)) return;
  // More than 0.3 of the clip must have been played: with an end time of 1.5, the penalty applies
  // once less than 1.2 is left.
  if (!(c.anim_state.get_time_left() < anim_get_end_time(clip) - 0.3f)) return;
  const VECTOR_3D at = *ball.get_position();
  const VECTOR_3D& target = kick_state.target_point;
  // Kicks go towards +x for side 0 and -x for the other. While the ball is short of its target the
  // mark is where it will land; after that it is the carrier's spot.
  const bool short_of_target = c.side == 0 ? at.x < target.x : at.x > target.x;
  VECTOR_3D mark;
  if (short_of_target) {
    mark = ball.landing_point();
    kick_state.landing_point = mark;
  } else {
    mark = c.kinematics.position;
    mark.y = 0.0f;
  }
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.post_decision(15, tackler, nullptr, PENALTY_PHASE, mark, 63, 10);
  world.crowd_play_boo();
}

bool TACKLE_ACTION::reaches_over_line(int32_t clip, float start_time) const {
  const VECTOR_3D p = predict_ball_placement(*carrier, clip, start_time);
  return std::fabs(p.x) > 50.0f && std::fabs(p.z) < 34.5f;
}

void TACKLE_ACTION::place_ball_from(int32_t clip, float start_time) {
  const VECTOR_3D p = predict_ball_placement(*carrier, clip, start_time);
  if (inside_field_of_play(p)) {
    carrier->get_team().back_line.set_rest_point(p);
  } else {
    tackler->get_team().chaser_selection.tackle_out_of_play = 1;
  }
}

// Settles the contact when the tackler's clip ends. The order matters: passing and spilling are
// decided while the carrier may still hold the ball, the slot and the rest point after that, and
// the tackler's next clip comes last because test_ball_spill() reads the one that has just ended.
void TACKLE_ACTION::make_contact(float fraction) {
  PLAYER& t = *tackler;
  PLAYER& c = *carrier;
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.tackle_tracker_set_players(&t, &c);
  ball_services().play_effect(26);
  t.clear_move_request();
  if (t.is_offside() != 0) world.post_decision(14, &t, nullptr, PENALTY_PHASE, *ball.get_position(), 65, 10);

  const int32_t ended = t.anim_state.get_anim();
  const bool was_static = static_tackle != 0;
  int32_t next = -1;
  VECTOR_3D spill;
  bool armed = false;
  float carrier_start = 0.0f;
  // A static tackle arms the spill every time, with no roll. Its clip 115 is not among those
  // test_ball_spill() accepts, so this velocity is not overwritten below.
  if (was_static) {
    static_tackle = 0;
    const STATIC_TACKLE_OUTCOME o = static_tackle_outcome(angle_difference(c.get_heading(), t.get_heading()));
    next = o.tackler_clip;
    carrier_clip = o.carrier_clip;
    presentation_seam().apply_tackle_mud(c, o.carrier_mud);
    presentation_seam().apply_tackle_mud(t, o.tackler_mud);
    world.tackle_tracker_note_tackle(o.bits);
    spill = turned(o.spill, t.kinematics.heading);
    armed = true;
    state = TACKLE_GETTING_UP;
  } else {
    state = ended == FROM_BEHIND_CLIP ? TACKLE_GETTING_UP : TACKLE_FIRST_GROUND_CLIP;
    // Both clips of the pair share one time axis: the carrier takes his up from here.
    carrier_start = t.anim_state.get_time();
    if (ended == 71) {
      next = 72;
      world.tackle_tracker_note_tackle(0x80);
    } else if (ended == 79 || ended == 89 || ended == 99) {
      next = ended + 1;
      world.tackle_tracker_note_tackle(0x100);
      const int32_t reach = ended == 79 ? 87 : (ended == 89 ? 97 : 107);
      // The carrier's planned clip is swapped for the longer reach only if that would ground the
      // ball past the try line.
      if (reaches_over_line(reach, carrier_start)) carrier_clip = reach;
    } else if (ended == FROM_BEHIND_CLIP) {
      next = 110;
      world.tackle_tracker_note_tackle(0x109);
      presentation_seam().apply_tackle_mud(t, 6);
    } else {
      // A clip with no successor listed here is played again.
      next = ended;
    }
  }
  // A carrier close enough to the end of his passing clip gets the pass away. This comes before
  // the spill test, which needs him to be carrying.
  if (c.current_action != nullptr && c.current_action->kind == PASS_ACTION_KIND && is_carrying(c) &&
      c.anim_state.get_time_left() < c.attributes.pass_speed_factor) {
    world.pass_tracker_note_pass_flags(c, 0x20);
    world.play_tracker_set_player(&c);
    c.release_ball(0.0f, 2);
  }
  if (fast_tackler != 0 && test_ball_spill(spill)) armed = true;
  check_late_tackle();
  if (armed) {
    world.return_to_user_camera();
    if (is_carrying(c)) ball.launch_with_velocity_xyz(spill.x, spill.y, spill.z, fraction, SPIN_TACKLED, 10, nullptr);
  }
  stop_animated_move(c);
  c.clear_move_request();
  request_blend(c, CARRIER_BLEND);
  c.force_action(TACKLED_ACTION(&c, TACKLED_PRIORITY, was_static ? TACKLED_GETTING_UP : TACKLED_GOING_DOWN));
  c.set_animation(carrier_clip, carrier_start, 0, 1);
  // Asked again after the launch: a lost ball frees the team's slot at once, while a carrier still
  // holding it has his ball spot worked out.
  if (!is_carrying(c)) {
    t.get_team().chaser_selection.engaged_tackler = nullptr;
  } else {
    place_ball_from(carrier_clip, carrier_start);
  }
  start_next(t, next, 0);
}

void TACKLE_ACTION::end_low_impact_contact() {
  PLAYER& t = *tackler;
  PLAYER& c = *carrier;
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  ball_services().play_effect(8);
  world.tackle_tracker_note_tackle(0x10);
  world.tackle_tracker_set_players(&t, &c);
  state = TACKLE_HOLDING;
  t.clear_move_request();
  world.maul_forming_set_pair(&c, &t);
  // Clips of a low-impact tackle follow on by number: from contact clip n, the hold is n + 1,
  // breaking away n + 2 and going to ground n + 3.
  start_next(t, t.anim_state.get_anim() + 1, 0, HOLD_RATE);
}

void TACKLE_ACTION::end_hold() {
  PLAYER& t = *tackler;
  PLAYER& c = *carrier;
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  const int32_t holding = t.anim_state.get_anim();
  // The maul forming decides how the hold ends: 0 repeats it, 1 lets the tackler break away, and
  // other answers take the pair to ground.
  const int32_t answer = world.maul_forming_request_end();
  if (answer == 0) {
    start_next(t, holding, 0, HOLD_RATE);
    return;
  }
  if (answer == 1) {
    ball_services().play_effect(14);
    world.commentary_raise_event_with_players(5, &c, &c);
    state = TACKLE_BREAKING_AWAY;
    start_next(t, holding + 1, 0);
    return;
  }
  ball_services().play_effect(20);
  world.tackle_tracker_note_tackle(0x20);
  world.tackle_tracker_set_players(&t, &c);
  state = TACKLE_FIRST_GROUND_CLIP;
  // The carrier has been playing his own clip since the start, so the ball spot is predicted from
  // his current clip and time.
  place_ball_from(c.anim_state.get_anim(), c.anim_state.get_time());
  start_next(t, holding + 2, 0);
}

void TACKLE_ACTION::count_tackle() const {
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.add_statistic(tackler->team_index, TACKLES_WORD);
  // Each player has a block of nine words, so slot 3 counts in word 24 + 27 = 51.
  world.add_statistic(tackler->team_index, PLAYER_TACKLES_WORD + PLAYER_STATISTICS_STRIDE * tackler->slot);
}

void TACKLE_ACTION::anim_ended(float fraction) {
  PLAYER& t = *tackler;
  const int32_t ended = t.anim_state.get_anim();
  switch (state) {
    case TACKLE_CONTACT:
      make_contact(fraction);
      return;
    case TACKLE_LOW_IMPACT_CONTACT:
      end_low_impact_contact();
      return;
    case TACKLE_HOLDING:
      end_hold();
      return;
    case TACKLE_BREAKING_AWAY:
      state = TACKLE_FINISHED;
      // Breaking away ends the tackle without grounding, so the slot is released here and no
      // tackle is counted.
      t.get_team().chaser_selection.engaged_tackler = nullptr;
      set_done();
      finish_on(t, t.speed_class[2], 6);
      return;
    case TACKLE_FIRST_GROUND_CLIP: {
      static constexpr int32_t MUD[][2] = {{72, 13}, {80, 14}, {90, 15}, {100, 16}};
      for (const auto& m : MUD) {
        if (m[0] == ended) presentation_seam().apply_tackle_mud(t, m[1]);
      }
      const bool near = t.is_near_ruck();
      state = near ? TACKLE_LYING_BY_RUCK : TACKLE_GETTING_UP;
      // After 72 he gets up with 74, or lies by a ruck with 73, which repeats until he is no
      // longer near one and then leads to 74.
      start_next(t, ended + (near ? 1 : 2), 0);
      return;
    }
    case TACKLE_LYING_BY_RUCK:
      if (t.is_near_ruck()) {
        start_next(t, ended, 0);
      } else {
        state = TACKLE_GETTING_UP;
        start_next(t, ended + 1, 0);
      }
      return;
    case TACKLE_GETTING_UP:
    case TACKLE_DIVING_131:
      if (is_get_up_clip(ended)) {
        state = TACKLE_FINISHED;
        set_done();
        count_tackle();
        finish_on(t, 0.0f, STANCE_EMPTY_HANDED);
      } else if (ended >= 128 && ended <= 130) {
        state = TACKLE_FINISHED;
        set_done();
        finish_on(t, 0.0f, STANCE_EMPTY_HANDED);
      } else if (ended == DIVE_131) {
        // After dive 131 he runs on at speed class 2 instead of stopping, and again nothing is
        // counted.
        state = TACKLE_FINISHED;
        set_done();
        finish_on(t, t.speed_class[2], 6);
      } else {
        start_next(t, ended, 0);
      }
      return;
    default:
      continue_after_anim(t);
      return;
  }
}
