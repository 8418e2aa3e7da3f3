/*
 * Steers the three officials by pushing actions onto them, mostly once a tick. Through
 * update_officials the referee either follows the ball or goes to the mark of a decision and
 * signals it, while each judge keeps level with the ball until a raised signal_flag makes him
 * signal. Set pieces take another path: set_formation stores the places, then place_for_restart
 * puts the officials there at once or run_to_formation sends them running. Both paths read the
 * mark of the live decision, so it has to be filled in first. The order methods and the tick
 * update do nothing unless on_pitch is set, which start does and end undoes.
 */
#include "match_flow/match_officials.h"

#include <cmath>

#include "actions/action_kinds.h"
#include "actions/idle_fidget_action.h"
#include "actions/movement_actions.h"
#include "actions/official_signal_actions.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "animation/end_predictors.h"
#include "match_flow/match.h"
#include "match_flow/referee_decision.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

MATCH_OFFICIALS match_officials;

namespace {

constexpr float OFFICIAL_SKILL = 0.5f;
constexpr float PI = 3.14159265f;
constexpr float HALF_PI = 1.57079633f;
// Side by side on the z > 0 touchline, the referee in the middle.
constexpr VECTOR_3D WALK_OUT_PLACES[MATCH_OFFICIAL_COUNT] = {{0.0f, 0.0f, 36.5f}, {-1.0f, 0.0f, 36.5f}, {1.0f, 0.0f, 36.5f}};

// Squared distances: beyond 6.5 m the referee runs, beyond 6 m he jogs, inside 3 m he steps in.
constexpr float RUN_BAND_SQ = 42.25f;
constexpr float JOG_BAND_SQ = 36.0f;
constexpr float CLOSE_BAND_SQ = 9.0f;
// He follows a still ball from this far short of it, on his own side.
constexpr float STILL_BALL_STANDOFF = 4.0f;

constexpr float TOUCHLINE_Z = 36.5f;
constexpr float FAR_TOUCHLINE_Z = -34.5f;
// A judge more than this far from level with the ball side-steps after it.
constexpr float JUDGE_LEVEL_SLACK = 4.0f;
// Slot z of a kicks-at-goal place: the judges stand behind the posts at this x instead.
constexpr float BEHIND_POSTS_Z = 2.8f;
constexpr float BEHIND_POSTS_X = 54.0f;
constexpr float IDLE_FIDGET_INTERVAL = 6.5f;
// The officials' ends are kept from 595; 596 is the second.
constexpr int32_t STEP_OFF_596_END = 1;

// The tests compare the masked flags with this whole value, so one of the two bits alone does not
// count as having arrived.
constexpr uint32_t ARRIVED_AND_FACING = MOTION_REST_A | MOTION_REST_B;

// Takes the place of a formation while none has been set, so the placing code needs no null test
// at each lookup.
const POINT_TRIPLE NO_PLACES{};

// Leaves out height and the square root, so the result must be compared with squared limits: 3 m
// apart in x and 4 m in z gives 25, which is below the jog band's 36.
float squared_horizontal_distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

void run_to(OFFICIAL& o, const VECTOR_3D& target, float speed, const VECTOR_3D& facing, int32_t priority) {
  o.push_action(RUN_TO_ACTION(&o, priority, target, speed, facing));
}

void rest(OFFICIAL& o, int32_t priority) { o.push_action(OFFICIAL_SIGNAL_594(&o, priority)); }

const DECISION_RECORD& live_decision() { return match.decision.live; }

// Turns the awarded team's index into the side it plays on. The range test keeps any other value
// away from team_at and gives -1 for nobody awarded.
int32_t awarded_side() {
  const int32_t team = live_decision().team;
  return team == 0 || team == 1 ? team_at(team).side : -1;
}

// Where the referee follows a still ball from: short of it, toward him.
VECTOR_3D standoff_point(const VECTOR_3D& ball_at, const VECTOR_3D& referee_at) {
  VECTOR_3D away(referee_at.x - ball_at.x, 0.0f, referee_at.z - ball_at.z);
  const float length = std::sqrt(away.x * away.x + away.z * away.z);
  // Standing on the ball he has no side to keep: the ball itself.
  if (length <= 0.0f) return ball_at;
  // Scales the offset to 4 m. With the ball at x 10 and the referee at x 18 on the same z, the
  // length is 8, the factor 0.5 and the point x 14. Closer than 4 m the factor exceeds 1, so the
  // point lies behind him.
  return VECTOR_3D(ball_at.x + away.x * (STILL_BALL_STANDOFF / length), ball_at.y,
                   ball_at.z + away.z * (STILL_BALL_STANDOFF / length));
}

// A ball without a carrier that is not at rest counts as moving; a carried one moves only while
// its carrier has speed.
bool ball_moves() {
  if (ball.is_loose_at_rest()) return false;
  return ball.carrier == nullptr || ball.carrier->get_speed() != 0.0f;
}

// The x difference goes first into atan2, so heading 0 looks along +z and a quarter turn along +x,
// as the fixed headings in this file assume.
float heading_toward(const VECTOR_3D& from, const VECTOR_3D& to) {
  return wrap_heading(std::atan2(to.x - from.x, to.z - from.z));
}

}  // namespace

void OFFICIAL::update_ball_distance(const VECTOR_3D& point) {
  ball_distance_sq = squared_horizontal_distance(kinematics.position, point);
}

void OFFICIAL::update_mark_distance(const VECTOR_3D& point) {
  mark_distance_sq = squared_horizontal_distance(kinematics.position, point);
}

MATCH_OFFICIALS::MATCH_OFFICIALS() {
  for (int32_t i = 0; i < MATCH_OFFICIAL_COUNT; ++i) {
    officials[i].index = i;
    // The officials' poses follow on from TEAM_POSE_COUNT, one each in index order, so that count
    // must stay the first index free for them.
    officials[i].pose = TEAM_POSE_COUNT + i;
  }
}

void MATCH_OFFICIALS::start(SQUAD_PLAYER* referee, SQUAD_PLAYER* judge_1, SQUAD_PLAYER* judge_2) {
  SQUAD_PLAYER* const records[MATCH_OFFICIAL_COUNT] = {referee, judge_1, judge_2};
  for (int32_t i = 0; i < MATCH_OFFICIAL_COUNT; ++i) {
    OFFICIAL& o = officials[i];
    o.squad_player = records[i];
    // Unnumbered: an official wears no shirt number.
    presentation_seam().build_numbered_appearance_words(o.appearance, o.squad_player, -1);
    o.reset_state(OFFICIAL_SKILL, 0, WALK_OUT_PLACES[i]);
    o.kinematics.set_position(WALK_OUT_PLACES[i]);
    // Half a turn from +z: from the touchline at z 36.5 they look along -z, across the pitch.
    o.kinematics.heading = PI;
    o.signal_flag = 0;
    o.follow_issued = 0;
    o.follow_point = VECTOR_3D();
    o.judge_state = 0;
  }
  // Set last, once all three records are filled, because official and the order methods take it as
  // their go-ahead.
  on_pitch = 1;
}

// The squad_player pointers stay set, so after the match it is on_pitch that makes official return
// null.
void MATCH_OFFICIALS::end() {
  for (OFFICIAL& o : officials) o.release_model();
  on_pitch = 0;
}

// An index out of range gives the referee, since a reference cannot be null. Unlike official, this
// does not look at on_pitch or the squad record.
OFFICIAL& MATCH_OFFICIALS::get_official(int32_t index) {
  return officials[index >= 0 && index < MATCH_OFFICIAL_COUNT ? index : REFEREE];
}

PERSON* MATCH_OFFICIALS::official(int32_t index) {
  if (on_pitch == 0 || index < 0 || index >= MATCH_OFFICIAL_COUNT || officials[index].squad_player == nullptr) return nullptr;
  return &officials[index];
}

void MATCH_OFFICIALS::give_standing_orders() {
  if (on_pitch == 0) return;
  OFFICIAL& referee = officials[REFEREE];
  referee.push_action(STAND_ACTION(&referee, OFFICIAL_ORDER_PRIORITY));
  rest(officials[TOUCH_JUDGE_1], 1);
  rest(officials[TOUCH_JUDGE_2], 1);
}

void MATCH_OFFICIALS::give_kick_orders() {
  if (on_pitch == 0) return;
  OFFICIAL& referee = officials[REFEREE];
  referee.push_action(IDLE_FIDGET_ACTION(&referee, OFFICIAL_ORDER_PRIORITY, IDLE_FIDGET_INTERVAL));
  rest(officials[TOUCH_JUDGE_1], 1);
  rest(officials[TOUCH_JUDGE_2], 1);
}

void MATCH_OFFICIALS::give_lineout_orders() {
  if (on_pitch == 0) return;
  OFFICIAL& referee = officials[REFEREE];
  referee.push_action(STAND_ACTION(&referee, OFFICIAL_ORDER_PRIORITY));
  // The sign of the mark's z picks the judge, as judge 1 has the z > 0 touchline; a mark at
  // exactly 0 goes to judge 2.
  const bool first_touchline = live_decision().mark.z > 0.0f;
  OFFICIAL& flagging = officials[first_touchline ? TOUCH_JUDGE_1 : TOUCH_JUDGE_2];
  OFFICIAL& other = officials[first_touchline ? TOUCH_JUDGE_2 : TOUCH_JUDGE_1];
  flagging.push_action(OFFICIAL_SIGNAL_602(&flagging, OFFICIAL_ORDER_PRIORITY));
  // The resting judge gets the full order priority here too, not the 1 that the standing and kick
  // orders use.
  rest(other, OFFICIAL_ORDER_PRIORITY);
}

void MATCH_OFFICIALS::clear_order_flags() {
  if (on_pitch == 0) return;
  for (OFFICIAL& o : officials) o.close_action_window();
}

void MATCH_OFFICIALS::replace_finished_orders() {
  if (on_pitch == 0) return;
  for (OFFICIAL& o : officials) o.drop_finished_action();
}

// Works from the side, not the team index. Side 0 attacks toward +x, so after its try the referee
// looks toward -GOAL_LINE_X, and for side 1 the other way.
void MATCH_OFFICIALS::signal_facing_point(VECTOR_3D& out) {
  const DECISION_RECORD& live = live_decision();
  const VECTOR_3D& ball_at = *ball.get_position();
  const int32_t side = awarded_side();
  if (side < 0) {
    out = ball_at;
  } else if (live.type == DECISION_TRY) {
    // Back up the field from the try, straight along the pitch from the mark.
    out = VECTOR_3D(side == 0 ? -GOAL_LINE_X : GOAL_LINE_X, 0.0f, live.mark.z);
  } else {
    out = VECTOR_3D(ball_at.x, 0.0f, FAR_TOUCHLINE_Z);
  }
}

// Has two modes. With no decision pending and no signal waiting he follows the ball and returns
// early; otherwise he makes for the mark, turns to the signal's facing point and signals.
void MATCH_OFFICIALS::update_referee() {
  OFFICIAL& r = officials[REFEREE];
  const VECTOR_3D ball_at = *ball.get_position();
  const VECTOR_3D own = r.kinematics.position;
  r.update_ball_distance(ball_at);
  const float d = r.ball_distance_sq;
  if (!match.decision.is_pending() && r.signal_flag == 0) {
    // A moving ball renews the follow point every tick. For a still one the point is worked out
    // from where he stands and then kept once a run is issued, so his own approach does not shift
    // it.
    if (ball_moves()) {
      r.follow_point = ball_at;
      r.follow_issued = 0;
    } else if (r.follow_issued == 0) {
      r.follow_point = standoff_point(ball_at, own);
    }
    // Sorted by squared distance to the ball: 7 m gives 49 and he runs, 6.2 m gives 38.44 and he
    // jogs, 4 m gives 16 and at most he turns. At exactly 9 no branch applies and no order is
    // pushed.
    if (d > RUN_BAND_SQ) {
      run_to(r, r.follow_point, r.get_speed_class1(), ball_at, OFFICIAL_ORDER_PRIORITY);
      r.follow_issued = 1;
    } else if (d > JOG_BAND_SQ) {
      run_to(r, r.follow_point, r.get_jog_speed(), ball_at, OFFICIAL_ORDER_PRIORITY);
      r.follow_issued = 1;
    } else if (d > CLOSE_BAND_SQ) {
      // Ends the issued run, so the next tick with a still ball works out a new standoff point
      // from his present place.
      r.follow_issued = 0;
      // Standing, he turns on the spot toward the ball.
      if (r.get_speed() == 0.0f && r.current_action != nullptr && r.current_action->kind == STAND_ACTION_KIND) {
        run_to(r, own, r.get_jog_speed(), ball_at, OFFICIAL_ORDER_PRIORITY);
      }
    } else if (d < CLOSE_BAND_SQ) {
      // Near a loose ball at rest he gets the positioning action; near any other ball he is sent
      // to his own spot, which only turns him toward it.
      if (ball.is_loose_at_rest()) {
        r.push_action(OFFICIAL_POSITION_ACTION(&r, OFFICIAL_ORDER_PRIORITY));
      } else {
        run_to(r, own, r.get_jog_speed(), ball_at, OFFICIAL_ORDER_PRIORITY);
      }
    }
    return;
  }
  const VECTOR_3D mark = live_decision().mark;
  r.update_mark_distance(mark);
  VECTOR_3D facing;
  signal_facing_point(facing);
  if (r.mark_distance_sq > RUN_BAND_SQ) {
    run_to(r, mark, r.get_speed_class1(), facing, OFFICIAL_ORDER_PRIORITY);
  } else if ((r.motion_flags & ARRIVED_AND_FACING) == ARRIVED_AND_FACING) {
    // The kind of signal comes from the saved decision's pending value, while the mark and the
    // facing come from the live one. Clearing the flag afterwards lets him follow play again once
    // no decision is pending.
    give_referee_signal(match.decision.saved.pending);
    r.signal_flag = 0;
  } else {
    // Close to the mark but not yet settled: a run to his own position turns him toward the facing
    // point until both flags are set.
    run_to(r, own, r.get_jog_speed(), facing, OFFICIAL_ORDER_PRIORITY);
  }
}

void MATCH_OFFICIALS::touch_judge_signal(OFFICIAL& judge) {
  const DECISION_RECORD& live = live_decision();
  if (live.type == DECISION_TRY) {
    judge.push_action(OFFICIAL_SIGNAL_607(&judge, JUDGE_SIGNAL_PRIORITY));
  } else if (live.type == DECISION_BALL_IN_TOUCH) {
    // At z > 0 side 1 gives arm 0 and side 0 gives arm 1; at z < 0 the two swap, because the judge
    // there faces the other way. An awarded side of -1 counts like side 0.
    const bool plus_z = live.mark.z > 0.0f;
    // The arm points to the team awarded the throw.
    const int32_t arm = awarded_side() == 1 ? (plus_z ? 0 : 1) : (plus_z ? 1 : 0);
    judge.push_action(OFFICIAL_SIGNAL_605(&judge, JUDGE_SIGNAL_PRIORITY, arm));
  } else {
    rest(judge, JUDGE_SIGNAL_PRIORITY);
  }
}

// The tests run in order of precedence: a return run first, then a touchline follow under way,
// then a waiting signal or a ball too far off level, and rest if none applies. Each earlier case
// returns, so one tick pushes at most one order.
void MATCH_OFFICIALS::update_touch_judge(OFFICIAL& judge) {
  const VECTOR_3D ball_at = *ball.get_position();
  const VECTOR_3D own = judge.kinematics.position;
  // Taken from where he stands and not from his index, so he stays on the touchline of his own
  // half of the pitch's width.
  const float touchline = own.z > 0.0f ? TOUCHLINE_Z : -TOUCHLINE_Z;
  const VECTOR_3D level_with_ball(ball_at.x, 0.0f, touchline);
  if ((judge.judge_state & JUDGE_RETURNING) != 0) {
    if ((judge.motion_flags & ARRIVED_AND_FACING) == ARRIVED_AND_FACING) {
      judge.judge_state &= ~JUDGE_RETURNING;
      return;
    }
    // Issues the same run again toward the target he already has, facing straight across to the
    // middle line, until both arrival flags are set.
    const VECTOR_3D target = judge.get_move_target();
    run_to(judge, target, judge.get_speed_class1(), VECTOR_3D(target.x, 0.0f, 0.0f), OFFICIAL_ORDER_PRIORITY);
    return;
  }
  if ((judge.judge_state & JUDGE_MOVING_BITS) != 0) {
    // A waiting signal makes his own position the target in place of the ball's level, so he does
    // not follow the ball further before signalling.
    const VECTOR_3D target = judge.signal_flag != 0 ? own : level_with_ball;
    judge.push_action(OFFICIAL_SIGNAL_595(&judge, OFFICIAL_ORDER_PRIORITY, target));
    return;
  }
  // Measures level from where a step-off would leave him, scaled to his body. At x 5 with a
  // step-off of 0.5, a ball between x 1.5 and 9.5 leaves him resting.
  const float step_off = horizontal_length(derived_anim_tables.official_ends[STEP_OFF_596_END]) * judge.body_scale;
  if (std::fabs(ball_at.x - (own.x + step_off)) > JUDGE_LEVEL_SLACK || judge.signal_flag != 0) {
    if (judge.signal_flag != 0) {
      // If he cannot take an action yet, the flag stays up and the next tick tries again; clearing
      // it here would lose the signal.
      if (judge.accepts_actions != 0) {
        touch_judge_signal(judge);
        judge.signal_flag = 0;
      }
    } else {
      judge.push_action(OFFICIAL_SIGNAL_595(&judge, OFFICIAL_ORDER_PRIORITY, level_with_ball));
    }
    return;
  }
  rest(judge, OFFICIAL_ORDER_PRIORITY);
}

// Keeps only the address of the places, so the caller's triple must outlive every placement that
// uses it.
void MATCH_OFFICIALS::set_formation(const POINT_TRIPLE& places, const VECTOR_3D& base, int32_t mirror_flag) {
  formation = &places;
  base_x = base.x;
  base_z = base.z;
  mirror = mirror_flag != 0 ? 1 : 0;
}

void MATCH_OFFICIALS::place_for_restart(int32_t side) {
  const POINT_TRIPLE& places = formation != nullptr ? *formation : NO_PLACES;
  const VECTOR_3D mark = live_decision().mark;
  // Drops waiting signals and touchline follows, so that the next update does not carry on with
  // play from before the restart.
  for (OFFICIAL& o : officials) o.signal_flag = 0;
  officials[TOUCH_JUDGE_1].judge_state &= ~JUDGE_MOVING_BITS;
  officials[TOUCH_JUDGE_2].judge_state &= ~JUDGE_MOVING_BITS;

  OFFICIAL& referee = officials[REFEREE];
  const float x0 = places.get_x(0);
  const float z0 = places.get_z(0);
  // With the mark at (10, 5) and an offset of (-3, 2), side 0 puts him at (7, 7) and side 1 at
  // (13, 7); the mirror flag turns z to 3. Side flips x only and the mirror z only.
  const VECTOR_3D referee_at(side == 0 ? mark.x + x0 : mark.x - x0, 0.0f, mirror != 0 ? mark.z - z0 : mark.z + z0);
  referee.reset_motion(referee_at, side == 0 ? HALF_PI : -HALF_PI);
  // Replaces the heading along the pitch just given to reset_motion, so he looks at the mark
  // itself. This has to come after the reset.
  referee.kinematics.heading = heading_toward(referee_at, mark);

  // Behind the posts the judges stand on the dead-ball side of the goal the kick aims at, facing
  // the field.
  const float behind_posts_x = side == 0 ? BEHIND_POSTS_X : -BEHIND_POSTS_X;
  const float behind_posts_heading = side == 0 ? -HALF_PI : HALF_PI;
  const float z1 = places.get_z(1);
  OFFICIAL& judge_1 = officials[TOUCH_JUDGE_1];
  // An exact float comparison: the slot's z serves as a marker here, so a formation must hold this
  // very constant. Any other value is an ordinary z, with the judge level with the mark and the
  // slot's x unused.
  if (z1 == BEHIND_POSTS_Z) {
    judge_1.reset_motion(VECTOR_3D(behind_posts_x, 0.0f, BEHIND_POSTS_Z), behind_posts_heading);
  } else {
    judge_1.reset_motion(VECTOR_3D(mark.x, 0.0f, z1), PI);
  }
  const float z2 = places.get_z(2);
  OFFICIAL& judge_2 = officials[TOUCH_JUDGE_2];
  // Judge 2's marker is the negative value, as his post is on the z < 0 side. His ordinary heading
  // is 0, looking along +z into the pitch.
  if (z2 == -BEHIND_POSTS_Z) {
    judge_2.reset_motion(VECTOR_3D(behind_posts_x, 0.0f, -BEHIND_POSTS_Z), behind_posts_heading);
  } else {
    judge_2.reset_motion(VECTOR_3D(mark.x, 0.0f, z2), 0.0f);
  }
}

void MATCH_OFFICIALS::run_to_formation() {
  if (on_pitch == 0) return;
  // Neither side nor mirror is applied on this path, and the judges' x comes from their slots,
  // where place_for_restart takes the mark's x.
  const POINT_TRIPLE& places = formation != nullptr ? *formation : NO_PLACES;
  const VECTOR_3D mark = live_decision().mark;
  OFFICIAL& referee = officials[REFEREE];
  // All three run at the referee's speed, not each at his own.
  const float speed = referee.get_speed_class1();
  run_to(referee, VECTOR_3D(mark.x + places.get_x(0), 0.0f, mark.z + places.get_z(0)), speed, *ball.get_position(),
         OFFICIAL_ORDER_PRIORITY);
  run_to(officials[TOUCH_JUDGE_1], VECTOR_3D(places.get_x(1), 0.0f, places.get_z(1)), speed,
         VECTOR_3D(mark.x, 0.0f, TOUCHLINE_Z), OFFICIAL_ORDER_PRIORITY);
  run_to(officials[TOUCH_JUDGE_2], VECTOR_3D(places.get_x(2), 0.0f, places.get_z(2)), speed,
         VECTOR_3D(mark.x, 0.0f, -TOUCHLINE_Z), OFFICIAL_ORDER_PRIORITY);
}

uint8_t update_officials() {
  if (match_officials.on_pitch == 0) return 0;
  match_officials.update_referee();
  match_officials.update_touch_judge(match_officials.officials[TOUCH_JUDGE_1]);
  match_officials.update_touch_judge(match_officials.officials[TOUCH_JUDGE_2]);
  return 0;
}
