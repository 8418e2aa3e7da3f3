/*
 * Takes a carrier held up in a tackle through the struggle with his tackler, into the maul and out
 * of it. The forming phase adds up a score for each team, starts the bind on a button or by the
 * computer's rules, and hands over once the carrier's group has two members. The contest phase
 * then pushes actions each tick for the lead, the ball holder and the receiver, until the lead has
 * the ball or the holder has kept it too long. Both phases and the maul actions share maul_state,
 * while contest_state names the two teams. set_pair() must name a carrier before the forming phase
 * does anything.
 */
#include "match_flow/maul_phases.h"

#include <cmath>
#include <initializer_list>

#include "actions/bind_actions.h"
#include "actions/locomotion.h"
#include "actions/maul_actions.h"
#include "actions/movement_actions.h"
#include "actions/pack_actions.h"
#include "animation/anim_table.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_controls.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

MAUL_STATE maul_state;

namespace {

// Offsets from one place to another, summed below into whole shapes. They are written for a team
// playing towards positive x; side_sign() turns them for the other side.
constexpr VECTOR_3D W1(-0.24f, 0.0f, 0.19f);
constexpr VECTOR_3D W2(-0.87f, 0.0f, 0.13f);
constexpr VECTOR_3D W3(-0.87f, 0.0f, 0.0f);
constexpr VECTOR_3D W4(-0.77f, 0.0f, 0.0f);
constexpr VECTOR_3D W5(-0.5f, 0.0f, 0.0f);
constexpr VECTOR_3D W6(-0.18f, 0.0f, -0.49f);
constexpr VECTOR_3D W7(-0.27f, 0.0f, 0.42f);
constexpr VECTOR_3D W8(-0.28f, 0.0f, -0.27f);

constexpr VECTOR_3D sum(VECTOR_3D u, VECTOR_3D v) { return VECTOR_3D(u.x + v.x, u.y + v.y, u.z + v.z); }

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float METER_PERIOD = 0.1f;
constexpr float NO_MAUL_X = 35.0f;
constexpr float POST_LINE_Z = 2.8f;
constexpr float NEAR_TRY_LINE = 5.0f;
constexpr int32_t MAUL_BIND_CLIP = 568;
constexpr int32_t LEAD_PRIORITY = 675;
constexpr int32_t HOLD_PRIORITY = 250;
constexpr int32_t PASS_PRIORITY = 750;
constexpr int32_t TURN_IN_PRIORITY = 1000;
// Compared with squared distances, so the pass back reaches 4 m.
constexpr float PASS_BACK_RANGE_SQ = 16.0f;
constexpr float HOLDER_LIMIT = 5.0f;
constexpr float MOVE_ON_DISTANCE = 20.0f;
constexpr int32_t FULL_MAUL = 6;
constexpr int32_t JOIN_LIMIT = 4;
constexpr int32_t CONTEST_KIND_MAUL = 3;
constexpr int32_t UNPLAYABLE_INFO_TEXT = 53;
constexpr int32_t UNPLAYABLE_DECISION_TEXT = 5;
constexpr int32_t METER_MARKERS_PER_TEAM = 11;

float now() { return match.get_match_time(); }

float side_sign(const TEAM& team) { return team.side == 1 ? -1.0f : 1.0f; }

float side_heading(const TEAM& team) { return team.side == 1 ? -HALF_PI : HALF_PI; }

float distance_sq_xz(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

bool is_free(const PLAYER* p) { return p != nullptr && p->accepts_actions != 0; }

bool pass_under_way() { return maul_state.ball_passing != 0 || maul_state.pass_back_running != 0; }

bool either_played() { return contest_state.ball_played[0] != 0 || contest_state.ball_played[1] != 0; }

// Players still on their way count too, so a place is taken as soon as a binder is sent, not when
// he arrives.
int32_t approaching(const CONTEST_GROUP& group) { return group.member_count + group.binders_under_way; }

}  // namespace

// Each place is a chain of offsets from the front: the last one is W5 + W3 + W2, x = -0.5 - 0.87 -
// 0.87 = -2.24 and z = 0.13.
const VECTOR_3D MAUL_SHAPE[MAUL_PLACES] = {
    sum(W5, W8), sum(W5, W1), sum(W5, W3), sum(sum(W5, W3), W6), sum(sum(W5, W3), W7), sum(sum(W5, W3), W2),
};
const VECTOR_3D MAUL_START_SHAPE[MAUL_PLACES] = {
    VECTOR_3D(), W8, W1, W4, sum(W3, W6), sum(W3, W7),
};

MAUL_FORMING_PHASE maul_forming_phase(PHASE_MAUL_FORMING);
MAUL_CONTEST_PHASE maul_contest_phase(PHASE_MAUL_CONTEST);

void reset_maul_state() { maul_state = MAUL_STATE(); }

// The margin is the score difference as a share of the total, and it narrows with time. Scores 50
// and 49 give 1 / 99 = 0.0101: undecided at 1 s, where 0.02 is needed, but decided at 3 s, where
// 0.01 is enough. From 4 s on there is always a decision.
int32_t maul_struggle_state(float t, float carrier_score, float tackler_score) {
  const float b = tackler_score;
  const float c = carrier_score;
  // With no score on either side the share counts as 0 instead of dividing by zero.
  const float ratio = b + c != 0.0f ? std::fabs(c - b) / (b + c) : 0.0f;
  if ((t < 2.0f && ratio < 0.02f) || (t < 4.0f && ratio < 0.01f)) return 0;
  return c >= b ? 1 : 2;
}

bool maul_may_form_at(const VECTOR_3D& mark) {
  // Both conditions must hold to refuse. At x = 40 a mark at z = -3.5 is 0.7 m from the post line
  // and is refused, while z = 0 is 2.8 m away and is allowed.
  return !(std::fabs(mark.x) > NO_MAUL_X && std::fabs(std::fabs(mark.z) - POST_LINE_Z) < 1.0f);
}

// Naming a carrier is what makes open play's next() move to the forming phase.
void MAUL_FORMING_PHASE::set_pair(PLAYER* held, PLAYER* holding) {
  carrier = held;
  tackler = holding;
}

// The request sticks until the next enter(). From then on may_start_maul() refuses, and next()
// leaves unless the second man is already bound.
int32_t MAUL_FORMING_PHASE::request_end() {
  if (state != 0) end_request = 1;
  return state;
}

void MAUL_FORMING_PHASE::enter() {
  CONTEST_STATE& c = contest_state;
  // Only a tackle's pair starts a maul; without one the phase hands back to open play.
  if (carrier == nullptr) return;
  TEAM& team = carrier->get_team();
  c.team = c.forming_team = &team;
  c.opponent = c.other_team = team.opponents;
  for (TEAM& t : teams) t.save_lateral_order();
  for (int32_t i = 0; i < 2; ++i) {
    for (float& h : history[i]) h = 0.0f;
    history_index[i] = 0;
    score[i] = 0.0f;
  }
  // The strength weight is the size of one scoring step, so a stronger man gains more from the
  // same number of steps.
  gain[carrier->team_index] = carrier->attributes.strength_weight;
  if (tackler != nullptr) gain[tackler->team_index] = tackler->attributes.strength_weight;
  start_time = now();
  end_request = 0;
  state = 0;
  meter_clock = METER_PERIOD;
  CONTEST_FORMING_PHASE::enter();
  // Flags from the previous maul must go: a maul_over still set would end the next contest phase
  // at its first next().
  reset_maul_state();
  const VECTOR_3D& at = *ball.get_position();
  mark = VECTOR_3D(at.x, 0.0f, at.z);
  set_contest_timer(CONTEST_JOIN_TIMER, c.join_interval[0]);
  set_contest_timer(CONTEST_JOIN_TIMER + 1, c.join_interval[1]);
  scene_seam().start_maul_camera();
  // Judged once, at the entry mark; the computer's start in update() depends on it.
  may_maul = maul_may_form_at(mark) ? 1 : 0;
}

// The group must be empty, with nobody on the way either, so a maul that already has binders is
// not started a second time.
bool MAUL_FORMING_PHASE::may_start_maul() const {
  const TEAM& team = *contest_state.team;
  const CONTEST_GROUP& group = team.contest_group;
  return end_request == 0 && approaching(group) == 0 && is_free(group.lead_player);
}

// Starts the push at the carrier's position and gives the group its shape before he is bound into
// it. The phase does not change here: next() waits until the binder sent last has become the
// second member.
void MAUL_FORMING_PHASE::start_maul() {
  TEAM& team = *contest_state.team;
  start_contest_push(carrier->kinematics.position, side_heading(team));
  carrier->set_committed();
  team.set_lineout_maul_group(MAUL_START_SHAPE);
  team.contest_group.bind_player_front(*carrier);
  team.send_next_binder();
}

void MAUL_FORMING_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  if (carrier == nullptr) return;
  CONTEST_FORMING_PHASE::update();
  for (int32_t i = 0; i < 2; ++i) {
    // Only computer teams score on the timer. Teams with a controller score by button presses in
    // late_update().
    if (teams[i].get_controller_count() > 0 || !contest_timer_expired(CONTEST_JOIN_TIMER + i)) continue;
    set_contest_timer(CONTEST_JOIN_TIMER + i, c.join_interval[i]);
    score[i] += gain[i];
  }
  const int32_t carrier_team = carrier->team_index;
  const int32_t tackler_team = 1 - carrier_team;
  // The scores are passed carrier first, whatever his team index, so 1 always stands for his side.
  state = maul_struggle_state(now() - start_time, score[carrier_team], score[tackler_team]);
  const TEAM& team = *c.team;
  // The computer binds only when its carrier is losing the struggle or is within 5 m of the
  // opponents' line.
  if (may_maul != 0 && team.get_controller_count() <= 0 && may_start_maul() &&
      (state == 2 || team.distance_to_opponent_line(carrier->kinematics.position.x) < NEAR_TRY_LINE)) {
    // The carrier's animation must outlast the bind clip, but by less than a second. If the clip
    // ends at 1.5 s, 2.0 s left starts the maul, 3.0 s is too early and 1.0 s too late.
    const float left = anim_time_left(*carrier) - anim_get_end_time(MAUL_BIND_CLIP);
    if (left > 0.0f && left < 1.0f) start_maul();
  }
  update_officials();
}

void MAUL_FORMING_PHASE::late_update() {
  CONTEST_STATE& c = contest_state;
  if (carrier == nullptr) return;
  // A button press may start the maul whichever way the struggle stands, without the time window
  // the computer waits for.
  if (c.team->get_controller_count() > 0 && is_bind_pressed(*c.team) && may_start_maul()) start_maul();
  for (int32_t i = 0; i < 2; ++i) {
    if (teams[i].get_controller_count() > 0 && is_maul_drive_pressed(teams[i])) score[i] += gain[i];
  }
  meter_clock -= match.get_frame_time();
  if (meter_clock < 0.0f) {
    // Adding the period instead of resetting the clock carries the overshoot over, so samples keep
    // to ten a second on average.
    meter_clock += METER_PERIOD;
    const float larger = std::fmax(score[0], score[1]);
    for (int32_t i = 0; i < 2; ++i) {
      // Up to 1000 the scores are shown in thousandths, above it relative to the larger. 500
      // against 250 is stored as 2.5 and 1.25; 2000 against 1500 as 5 and 3.75. The two scales
      // meet at 1000, so the meter does not jump.
      const float sample = larger > 1000.0f ? score[i] / larger : score[i] * 0.001f;
      history[i][history_index[i]] = 5.0f * sample;
      history_index[i] = (history_index[i] + 1) % MAUL_HISTORY_LENGTH;
    }
  }
  draw_meter();
}

// Draws one column per team behind and above its man: a base marker and ten samples. Team 0 uses
// markers 0 to 10 and team 1 uses 11 to 21, so the columns never share a marker.
void MAUL_FORMING_PHASE::draw_meter() const {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  VECTOR_3D view;
  presentation.camera_view_vector(view);
  // The common factor of 100 cancels in the angle; only the sign change on z matters.
  const float facing = -(std::atan2(100.0f * view.x, -100.0f * view.z) + PI);
  for (const PLAYER* p : {carrier, tackler}) {
    if (p == nullptr) continue;
    const int32_t t = p->team_index == 1 ? 1 : 0;
    VECTOR_3D base = p->kinematics.position;
    base.x -= 2.0f * side_sign(p->get_team());
    base.y += 2.0f;
    const int32_t first = METER_MARKERS_PER_TEAM * t;
    presentation.place_marker(first, base, facing, 0.0f, 0.0f, nullptr);
    // The newest sample lowest.
    for (int32_t k = 1; k < METER_MARKERS_PER_TEAM; ++k) {
      // history_index is the slot written next, so one before it is the newest sample. With index
      // 3, k = 1 reads slot 2 and k = 4 wraps to slot 9. Adding two lengths keeps the left side of
      // the remainder positive.
      const int32_t i = (history_index[t] - k + 2 * MAUL_HISTORY_LENGTH) % MAUL_HISTORY_LENGTH;
      const float v = history[t][i];
      // The height grows with the square of the sample: 5 gives a scale of 5, but 2.5 only 1.25,
      // which makes a small lead easier to see.
      const VECTOR_3D scale(1.0f, 0.2f * v * v, 1.0f);
      const VECTOR_3D at(base.x, base.y + 0.1f * static_cast<float>(k), base.z);
      presentation.place_marker(first + k, at, facing, 0.0f, 0.0f, &scale);
    }
  }
}

MATCH_PHASE* MAUL_FORMING_PHASE::next() {
  CONTEST_STATE& c = contest_state;
  if (carrier == nullptr) return phase_by_id(PHASE_OPEN_PLAY);
  TEAM& team = *c.team;
  // Two members are the carrier and his first supporter. This comes before the end request, so a
  // bind completed in the same tick still becomes a maul. The tackler then joins the opponents'
  // own group.
  if (team.contest_group.member_count == 2 && tackler != nullptr) {
    TEAM& opponents = *c.opponent;
    tackler->set_committed();
    opponents.set_maul_group(MAUL_SHAPE);
    opponents.contest_group.add_member(*tackler, opponents.contest_group.get_base_offset() * side_sign(opponents),
                                       DEFAULT_SLOT_RECORD);
    carrier->force_action(MAUL_ACTION_72(carrier, TURN_IN_PRIORITY));
    tackler->force_action(MAUL_ACTION_74(tackler, TURN_IN_PRIORITY));
    audio_seam().contest_tracker_start(CONTEST_KIND_MAUL);
    audio_seam().contest_tracker_set_start_team(team.team_index);
    return &maul_contest_phase;
  }
  if (end_request != 0) {
    // A carrier is what brings open play here, so the pair is dropped together with the struggle.
    carrier = nullptr;
    tackler = nullptr;
    if (teams[0].back_line.has_rest_point() || teams[1].back_line.has_rest_point()) {
      return phase_by_id(PHASE_RUCK_FORMING);
    }
    return phase_by_id(PHASE_OPEN_PLAY);
  }
  return this;
}

MAUL_CONTEST_PHASE::MAUL_CONTEST_PHASE(int32_t phase_id) : CONTEST_PHASE(phase_id) { reset_maul_state(); }

void MAUL_CONTEST_PHASE::enter() {
  CONTEST_PHASE::enter();
  holder = ball.get_holder();
  deadline = now();
  for (int32_t i = 0; i < 2; ++i) {
    contest_state.ball_played[i] = 0;
    contest_state.controller[i] = prepare_contest_controller(teams[i]);
  }
}

VECTOR_3D MAUL_CONTEST_PHASE::lead_point(const PLAYER& lead) const {
  const TEAM& team = *contest_state.team;
  const CONTEST_GROUP& group = team.contest_group;
  // A full pack is measured from the push body, a smaller one from its key player. The start
  // shape's place 3 has x = -0.77, so subtracting it moves the point by +0.77 for side 0 and by
  // -0.77 for side 1.
  if (group.member_count == FULL_MAUL) {
    return contest_state.push_body.position - MAUL_START_SHAPE[3] * side_sign(team) -
           (contest_lead_offset(lead, 11) + get_bind_animation_offset(lead, 570));
  }
  return group.get_key_player_position() - contest_lead_offset(lead, 5);
}

void MAUL_CONTEST_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  MAUL_STATE& m = maul_state;
  CONTEST_PHASE::update();
  TEAM& team = *c.team;
  CONTEST_GROUP& group = team.contest_group;
  const int32_t t = team.team_index;
  PLAYER* lead = group.lead_player;
  const VECTOR_3D ball_at = *ball.get_position();
  // The lead steps in behind the pack, or waits a metre off it in his stance.
  if (lead != nullptr) {
    const VECTOR_3D point = lead_point(*lead);
    if (c.lead_ready[t] != 0) {
      lead->push_action(BIND_ACTION_50(lead, LEAD_PRIORITY, ball_at - point));
    } else {
      const float body_x = c.push_body.position.x;
      // Rounds to a whole metre on the side away from the push body. With the body at 12, 10.4
      // gives 10, and so does anything above 10 up to 11, so small shifts of the pack do not move
      // him.
      const float x = point.x < body_x ? std::ceil(point.x - 1.0f) : std::floor(point.x + 1.0f);
      lead->push_action(SET_PIECE_STANCE_ACTION(lead, LEAD_PRIORITY, VECTOR_3D(x, point.y, c.push_body.position.z)));
    }
  }
  PLAYER* with_ball = ball.get_holder();
  // Receiver and pass-back permission are worked out afresh only between passes. During a pass the
  // receiver stays the man it was started for.
  if (!pass_under_way()) {
    m.receiver = nullptr;
    m.pass_back_allowed = 0;
    if (is_free(with_ball)) {
      if (lead != nullptr && c.lead_ready[t] != 0 && group.ball_player_holds_ball() &&
          distance_sq_xz(lead->kinematics.position, ball_at) < PASS_BACK_RANGE_SQ) {
        m.pass_back_allowed = 1;
        m.pass_back_team = &team;
      }
      m.receiver = group.get_receiver();
    }
    if (with_ball != nullptr) with_ball->push_action(MAUL_ACTION_73(with_ball, HOLD_PRIORITY));
  }
  // The ball has left the holder's hands and nobody has it yet, so the chosen receiver goes to
  // take it.
  if (m.ball_passing != 0 && with_ball == nullptr && m.receiver != nullptr) {
    m.receiver->push_action(MAUL_ACTION_76(m.receiver, PASS_PRIORITY));
  }
  // A computer team passes as soon as it can: first to a receiver in the pack, then back to the
  // lead. The flags are read again for the second, so a pass already marked as running blocks it.
  if (team.get_controller_count() <= 0 && with_ball != nullptr) {
    if (m.receiver != nullptr && !pass_under_way()) {
      with_ball->push_action(MAUL_ACTION_75(with_ball, PASS_PRIORITY, &group));
    }
    if (m.pass_back_allowed != 0 && !pass_under_way() && is_free(lead)) {
      with_ball->push_action(MAUL_ACTION_77(with_ball, PASS_PRIORITY));
      lead->push_action(MAUL_ACTION_78(lead, PASS_PRIORITY, with_ball));
    }
  }
  update_officials();
}

void MAUL_CONTEST_PHASE::late_update() {
  CONTEST_STATE& c = contest_state;
  MAUL_STATE& m = maul_state;
  CONTEST_PHASE::late_update();
  TEAM& team = *c.team;
  PLAYER* lead = team.contest_group.lead_player;
  PLAYER* with_ball = ball.get_holder();
  const int32_t t = team.team_index;
  if (team.get_controller_count() > 0 && lead != nullptr) {
    team.set_controlled_player(c.controller[t], lead, 0);
    if (is_pass_back_pressed(team) && with_ball != nullptr) {
      if (m.receiver != nullptr && !pass_under_way()) {
        with_ball->push_action(MAUL_ACTION_75(with_ball, PASS_PRIORITY, &team.contest_group));
      }
      // The permission dates from update(), so the distance to the ball is measured once more at
      // the press.
      if (m.pass_back_allowed != 0 && !pass_under_way() && is_free(lead) &&
          distance_sq_xz(lead->kinematics.position, *ball.get_position()) < PASS_BACK_RANGE_SQ) {
        with_ball->push_action(MAUL_ACTION_77(with_ball, PASS_PRIORITY));
        lead->push_action(MAUL_ACTION_78(lead, PASS_PRIORITY, with_ball));
      }
    }
  }
  if (!either_played()) {
    team.set_defensive_line(1);
    c.opponent->set_defensive_line(0);
  } else {
    team.shift_players_along(2, MOVE_ON_DISTANCE);
    c.opponent->shift_players_along(1, MOVE_ON_DISTANCE);
  }
  // Any change of holder restarts the clock, also a change to nobody while the ball is passed.
  if (ball.get_holder() != holder) {
    holder = ball.get_holder();
    deadline = now();
  }
}

MATCH_PHASE* MAUL_CONTEST_PHASE::next() {
  match.laws.update_offside();
  // One man may keep the ball for 5 s; a holder since 100 s is called at the first tick after 105
  // s. A pass back that is already running holds off the call.
  if (now() - deadline > HOLDER_LIMIT && maul_state.pass_back_running == 0) {
    // With the referee off the call records nothing: play runs on instead of the maul holding.
    if (match.is_referee_off()) return &contest_exit_phase;
    match.decision.post_for_team(DECISION_UNPLAYABLE, contest_state.team, nullptr, phase_by_id(PHASE_SCRUM_SETUP),
                                 *ball.get_position(), now(), UNPLAYABLE_INFO_TEXT, UNPLAYABLE_DECISION_TEXT, 1);
  }
  return maul_state.maul_over != 0 ? static_cast<MATCH_PHASE*>(&contest_exit_phase) : this;
}

// Opponents may always join. The contest team stops at four, counting men on the way, unless it is
// outnumbered: four against five may still send one, four against four may not.
bool MAUL_CONTEST_PHASE::may_join(const TEAM& team) {
  if (&team == contest_state.opponent) return true;
  if (maul_state.pass_back_running != 0) return false;
  const int32_t coming = approaching(team.contest_group);
  return !(coming >= JOIN_LIMIT && coming >= approaching(team.opponents->contest_group));
}
