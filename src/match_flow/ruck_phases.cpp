/*
 * Runs a ruck in two phases: forming, in which each team's contest lead races to the ball, and
 * contest, in which the packs push over it. Forming either ends in open play, when the ball is
 * taken up or strays from the mark, or binds both leads and hands over to the contest once two
 * binders have been noted. The contest decides each tick who stands over the ball, who may push or
 * join and whether the ball is ready or unplayable, and leaves through the contest exit phase.
 * Both share the contest state, the ruck state and the two teams' contest groups, so forming must
 * be entered first to reset them.
 */
#include "match_flow/ruck_phases.h"

#include <cmath>
#include <initializer_list>

#include "actions/action_kinds.h"
#include "actions/base_pickup_pass_action.h"
#include "actions/bind_actions.h"
#include "actions/gather_ball_action.h"
#include "actions/movement_actions.h"
#include "actions/pack_actions.h"
#include "actions/run_to_action.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_controls.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

// Building blocks of RUCK_SHAPE, in metres, for a side 0 team facing +x: P0 is the front place, A,
// B and C are steps from it to its neighbours, and D moves the group back by a row. side_sign
// turns them round for side 1.
constexpr VECTOR_3D P0(-0.45f, 0.0f, -0.1f);
constexpr VECTOR_3D A(-0.268f, 0.0f, 0.621f);
constexpr VECTOR_3D B(-0.875f, 0.0f, 0.129f);
constexpr VECTOR_3D C(-0.180f, 0.0f, -0.487f);
constexpr VECTOR_3D D(-0.875f, 0.0f, 0.0f);

constexpr VECTOR_3D sum(VECTOR_3D u, VECTOR_3D v) { return VECTOR_3D(u.x + v.x, u.y + v.y, u.z + v.z); }

constexpr float HALF_PI = 1.5707964f;
constexpr float TOUCHLINE_Z = 34.5f;
constexpr float TOUCH_CLEARANCE = 0.75f;
constexpr float POST_LINE_Z = 2.8f;
constexpr int32_t LEAD_PRIORITY = 675;
constexpr int32_t FIRST_BIND_PRIORITY = 676;
constexpr float LEAD_RANGE = 3.0f;
// Names ending in SQ hold squared distances, compared without a square root: 9.0 means within 3 m.
constexpr float GATHER_RANGE_SQ = 9.0f;
constexpr float REACH_TO_PLAY = 1.0f;
constexpr float REACH_TO_GATHER = 2.5f;
constexpr float APPROACH_BACK = 0.75f;
constexpr float FORMING_SPACING = 2.0f;
constexpr float OTHER_LEAD_WAIT = 5.0f;
constexpr float BALL_MOVED_SQ = 0.25f;
constexpr int32_t STANCE_CLIP = 456;
constexpr int32_t TIMER_OTHER_LEAD = 7;
constexpr int32_t TIMER_STILL = 8;
constexpr int32_t TIMER_FULL = 9;
// The rank timer is used as TIMER_RANK + team index, so it takes both 10 and 11; a new timer must
// not use 11.
constexpr int32_t TIMER_RANK = 10;
constexpr int32_t TIMER_UNUSED = 12;
constexpr float STILL_AT_START = 15.0f;
constexpr float STILL_AFTER_CHANGE = 3.0f;
constexpr float FULL_WAIT = 6.0f;
constexpr float UNUSED_WAIT = 2.0f;
constexpr float RANK_WAIT = 2.5f;
constexpr float MOVING_SPEED = 0.3f;
constexpr float CANDIDATE_RANGE = 0.3f;
constexpr float WINNER_BACK = 0.5f;
constexpr float FULL_BACK = 1.5f;
constexpr float WINNER_NEAR_SQ = 4.0f;
constexpr float DECIDED_RANGE_SQ = 2.25f;
constexpr float MOVE_ON_DISTANCE = 20.0f;
constexpr int32_t FULL_PACK = 7;
constexpr int32_t RANKS[2] = {3, 6};
constexpr int32_t CONTEST_KIND_RUCK = 2;

float side_sign(const TEAM& team) { return team.side == 1 ? -1.0f : 1.0f; }

float distance_sq_xz(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

bool is_kind(const PLAYER& p, int32_t kind) { return p.current_action != nullptr && p.current_action->kind == kind; }

// A lead who does not accept actions is busy with something that must finish, so callers leave him
// alone.
bool is_free_lead(const PLAYER* lead) { return lead != nullptr && lead->accepts_actions != 0; }

bool plays_the_ball(const PLAYER* lead) {
  if (lead == nullptr) return false;
  return is_kind(*lead, GATHER_BALL_ACTION_KIND) || is_kind(*lead, BASE_PICKUP_PASS_ACTION_KIND) ||
         is_kind(*lead, BIND_ACTION_52_KIND) || is_kind(*lead, BIND_ACTION_53_KIND);
}

// A ball picked up by anyone but the tackled carrier has been played by his team, whether or not
// he is still its contest lead: else a ruck would hold on while he runs off with the ball.
void note_ball_taken_up() {
  const PLAYER* holder = ball.get_holder();
  if (holder == nullptr || is_kind(*holder, TACKLED_ACTION_KIND)) return;
  // The index is tested because it subscripts a two-element array.
  if (holder->team_index == 0 || holder->team_index == 1) contest_state.ball_played[holder->team_index] = 1;
}

// Players bound plus those on their way, so that places already promised are not given out twice.
int32_t approaching(const CONTEST_GROUP& group) { return group.member_count + group.binders_under_way; }

void clear_contest_lead(TEAM& team) {
  team.contest_group.lead_player = nullptr;
  team.contest_group.next_lead_player = nullptr;
  team.contest_group.lead_is_scrum_half = 0;
}

// Once the ball is played both teams are shifted along by 20 m, the one in possession with code 2
// and the other with code 1. Either pointer may be null.
void move_both_teams_on() {
  CONTEST_STATE& c = contest_state;
  if (c.team != nullptr) c.team->shift_players_along(2, MOVE_ON_DISTANCE);
  if (c.opponent != nullptr) c.opponent->shift_players_along(1, MOVE_ON_DISTANCE);
}

bool either_played() { return contest_state.ball_played[0] != 0 || contest_state.ball_played[1] != 0; }

void offer_stance(PLAYER& lead, const VECTOR_3D& at) {
  lead.push_action(SET_PIECE_STANCE_ACTION(&lead, LEAD_PRIORITY, at));
}

}  // namespace

// Seven places from front to back. The last is P0 + D + B, so x = -0.45 - 0.875 - 0.875 = -2.2,
// the depth of a full pack; code here uses that entry as the pack's rear end.
const VECTOR_3D RUCK_SHAPE[RUCK_PLACES] = {
    P0, sum(P0, C), sum(P0, A), sum(P0, B), sum(sum(P0, D), C), sum(sum(P0, D), A), sum(sum(P0, D), B),
};

RUCK_FORMING_PHASE ruck_forming_phase(PHASE_RUCK_FORMING);
RUCK_CONTEST_PHASE ruck_contest_phase(PHASE_RUCK_CONTEST);

// Refuses a mark less than 0.75 m from the touchline, so beyond |z| = 33.75, and one where a full
// pack could run into a goal post. Twice the pack depth is 4.4 m, so the post test starts when |x|
// passes 44.6, and then rejects |z| between 1.8 and 3.8.
bool ruck_may_form_at(const VECTOR_3D& mark) {
  if (TOUCHLINE_Z - std::fabs(mark.z) < TOUCH_CLEARANCE) return false;
  const bool reaches_line = (50.0f - std::fabs(mark.x)) + 2.0f * RUCK_SHAPE[RUCK_PLACES - 1].x < 1.0f;
  return !(reaches_line && std::fabs(std::fabs(mark.z) - POST_LINE_Z) < 1.0f);
}

// While the ruck forms this is the team in possession. In any other phase it is the last winner,
// which is null while nobody is over the ball, so callers must test it.
TEAM* get_ruck_team() {
  if (match.current_phase_id() == PHASE_RUCK_FORMING) return contest_state.team;
  return ruck_state.winner;
}

TEAM* get_ruck_contest_team() {
  return match.current_phase_id() == PHASE_RUCK_CONTEST ? ruck_state.winner : nullptr;
}

// Works as a two-step counter: the first call sets one_bound, the second clears it and sets
// formed, which the forming phase's next() waits for. A call too many would start the count again.
void note_ruck_binder() {
  if (ruck_state.one_bound != 0) {
    ruck_state.one_bound = 0;
    ruck_state.formed = 1;
  } else {
    ruck_state.one_bound = 1;
  }
}

void RUCK_FORMING_PHASE::enter() {
  CONTEST_STATE& c = contest_state;
  // The ruck belongs to the team that has a rest point. Team 1 is taken without a test when team 0
  // has none, so the phase must be entered only when one of them has.
  TEAM& requesting = teams[0].back_line.has_rest_point() ? teams[0] : teams[1];
  const VECTOR_3D& point = requesting.back_line.get_rest_point();
  mark = VECTOR_3D(point.x, 0.0f, point.z);
  ball.possession_team = requesting.team_index;
  c.team = c.forming_team = &requesting;
  c.opponent = c.other_team = requesting.opponents;
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    team.save_lateral_order();
    arrived[i] = 0;
    clear_contest_lead(team);
    c.ball_played[i] = 0;
    c.controller[i] = prepare_contest_controller(team);
  }
  c.active = 0;
  ruck_state.winner = nullptr;
  ruck_state.unplayable_team = nullptr;
  CONTEST_FORMING_PHASE::enter();
  // Judged once, at the opening mark. Where it is 0 no ruck is bound, and the leads may go for the
  // ball even with opponents close by.
  may_form = ruck_may_form_at(mark) ? 1 : 0;
  scene_seam().start_ruck_camera();
}

void RUCK_FORMING_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  CONTEST_FORMING_PHASE::update();
  // The mark follows the rest point while there is one, and keeps its last value afterwards.
  if (c.team->back_line.has_rest_point()) {
    const VECTOR_3D& point = c.team->back_line.get_rest_point();
    mark = VECTOR_3D(point.x, 0.0f, point.z);
  }
  if (c.active == 0 && !either_played()) {
    PLAYER* leads[2] = {teams[0].contest_group.lead_player, teams[1].contest_group.lead_player};
    const bool nobody_holds = ball.get_holder() == nullptr;
    const auto at_ball = [this](const PLAYER* lead) {
      return lead != nullptr && lead->is_within_ball_range(LEAD_RANGE) && lead->is_behind_point(mark) != 0;
    };
    // Both leads must be within 3 m of the ball and behind the mark at the same tick, with the
    // ball loose; until then each side races on its own.
    if (at_ball(leads[0]) && at_ball(leads[1]) && nobody_holds && may_form != 0) {
      form();
    } else {
      for (int32_t i = 0; i < 2; ++i) race_to_ball(i);
    }
  }
  update_officials();
}

void RUCK_FORMING_PHASE::form() {
  CONTEST_STATE& c = contest_state;
  for (TEAM& team : teams) {
    PLAYER* lead = team.contest_group.lead_player;
    team.set_ruck_group(RUCK_SHAPE);
    // The front place mirrored by side: for a mark at x = 10, side 0 binds at 9.55 and side 1 at
    // 10.45.
    VECTOR_3D bind_point = mark + RUCK_SHAPE[0] * side_sign(team);
    bind_point.y = 0.0f;
    if (lead->accepts_actions != 0) {
      lead->push_action(BIND_ACTION_47(lead, FIRST_BIND_PRIORITY, bind_point));
    } else {
      // A lead who takes no new actions is halted first, then put into the bind by force, because
      // a pushed action would not be accepted and the ruck needs both binders.
      actions_seam().stop_animated_move(*lead);
      lead->kinematics.set_velocity(ZERO_VECTOR);
      lead->clear_move_request();
      if (const CONTEST_SLOT_RECORD* record = team.contest_group.get_next_bind_params()) {
        lead->set_animation(record->ids[2], 0.0f, 0, 1);
      }
      lead->force_action(BIND_ACTION_47(lead, FIRST_BIND_PRIORITY, bind_point));
    }
    ++team.contest_group.binders_under_way;
    team.hand_over_contest_lead(lead);
  }
  ball.possession_team = c.team->team_index;
  start_contest_push(mark, c.forming_team->side == 0 ? HALF_PI : -HALF_PI);
}

// One tick of a side's lead. He counts as arrived once his stance clip plays; the first to arrive
// starts a 5 s wait for the other. An arrived lead of a computer team plays the ball when no
// opponent can reach it, when that wait is over or when no ruck may form.
void RUCK_FORMING_PHASE::race_to_ball(int32_t i) {
  CONTEST_STATE& c = contest_state;
  TEAM& team = teams[i];
  PLAYER* lead = team.contest_group.lead_player;
  if (!is_free_lead(lead)) return;
  const int32_t other = 1 - i;
  if (arrived[i] == 0 && lead->anim_state.get_anim() == STANCE_CLIP) {
    arrived[i] = 1;
    if (&team == c.forming_team) team.support_spacing = FORMING_SPACING;
    if (arrived[other] == 0) set_contest_timer(TIMER_OTHER_LEAD, OTHER_LEAD_WAIT);
  }
  const VECTOR_3D ball_at = *ball.get_position();
  if (ball.get_holder() == nullptr && lead->is_behind_point(mark) != 0) {
    if (arrived[i] != 0) {
      if (&team == c.team) team.mark_human_players(true, false);
      const bool unreachable = !team.opponents->any_player_can_reach_ball(REACH_TO_PLAY);
      if ((unreachable || contest_timer_expired(TIMER_OTHER_LEAD) || may_form == 0) &&
          team.get_controller_count() <= 0) {
        choose_ruck_ball_play(team);
      }
    } else if (distance_sq_xz(lead->kinematics.position, ball_at) < GATHER_RANGE_SQ &&
               !(team.opponents->any_player_can_reach_ball(REACH_TO_GATHER) && may_form != 0)) {
      lead->push_action(GATHER_BALL_ACTION(lead, FIRST_BIND_PRIORITY, 1));
    }
  }
  if (arrived[i] == 0) {
    if (arrived[other] == 0) {
      offer_stance(*lead, lead_point[i]);
    } else {
      // With the other lead already there, he heads for a point 0.75 m on his own side of the
      // ball: for a ball at x = 10, 9.25 for side 0 and 10.75 for side 1.
      VECTOR_3D aim = ball_at;
      aim.x -= APPROACH_BACK * side_sign(team);
      lead->leave_proximity_grid();
      const float speed = lead->get_run_speed();
      if (lead->is_behind_point(aim) != 0) {
        lead->push_action(RUCK_APPROACH_ACTION(lead, LEAD_PRIORITY, aim, speed, ball_at));
      } else {
        lead->push_action(RUN_TO_ACTION(lead, LEAD_PRIORITY, aim, speed, ball_at));
      }
    }
  } else {
    lead->push_action(BIND_ACTION_50(lead, LEAD_PRIORITY, mark - lead_point[i]));
  }
}

void RUCK_FORMING_PHASE::late_update() {
  CONTEST_STATE& c = contest_state;
  if (c.active == 0) {
    draw_contest_control_markers();
    for (int32_t i = 0; i < 2; ++i) {
      TEAM& team = teams[i];
      PLAYER* lead = team.contest_group.lead_player;
      if (team.get_controller_count() <= 0 || arrived[i] == 0 || lead == nullptr) continue;
      team.set_controlled_player(c.controller[i], lead, 0);
      // A person may start a play only with a free lead, a loose ball and no play by the other
      // side. Once his own side has played, the control is still read so that the play can be
      // carried on.
      const bool may_play = is_free_lead(lead) && c.ball_played[1 - i] == 0 && ball.get_holder() == nullptr;
      if (may_play || c.ball_played[i] != 0) read_ball_play_control(team);
    }
  }
  if (either_played()) move_both_teams_on();
}

MATCH_PHASE* RUCK_FORMING_PHASE::next() {
  CONTEST_STATE& c = contest_state;
  match.laws.update_offside();
  // The flags are rebuilt from the leads' current actions each tick, so note_ball_taken_up must
  // come after this loop or its mark would be wiped.
  for (int32_t i = 0; i < 2; ++i) c.ball_played[i] = plays_the_ball(teams[i].contest_group.lead_player) ? 1 : 0;
  note_ball_taken_up();
  const bool held = ball.get_holder() != nullptr;
  if (held && either_played()) return phase_by_id(PHASE_OPEN_PLAY);
  // A loose ball more than 0.5 m from the mark has escaped, and there is nothing left to form
  // over.
  if (!held && distance_sq_xz(*ball.get_position(), mark) > BALL_MOVED_SQ) return phase_by_id(PHASE_OPEN_PLAY);
  if (ruck_state.formed != 0) {
    audio_seam().contest_tracker_start(CONTEST_KIND_RUCK);
    audio_seam().contest_tracker_set_start_team(c.team->team_index);
    return &ruck_contest_phase;
  }
  return this;
}

void RUCK_CONTEST_PHASE::enter() {
  CONTEST_PHASE::enter();
  set_contest_timer(TIMER_STILL, STILL_AT_START);
  for (auto& flags : rank_flag) flags[0] = flags[1] = 0;
  moving = turnover = full = decided = 0;
  // Without this the first tick would measure travel from an old position and could take the ruck
  // for a moving one.
  last_body_x = contest_state.push_body.position.x;
}

void RUCK_CONTEST_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  RUCK_STATE& r = ruck_state;
  const float ball_x = ball.get_position()->x;

  // 1. The winner is the team whose key player stands over the ball; team 1 overrides team 0.
  TEAM* previous = r.winner;
  r.winner = nullptr;
  TEAM* candidate = nullptr;
  for (TEAM& team : teams) {
    const CONTEST_GROUP& group = team.contest_group;
    if (group.is_key_player_ahead_of_ball()) {
      r.winner = &team;
      // When a side first gets over the ball the other loses its push; with nobody over it, the
      // side out of possession gets its push back.
      if (previous == nullptr) team.opponents->contest_group.may_push = 0;
    } else if (group.key_player != nullptr && std::fabs(group.get_key_player_position().x - ball_x) < CANDIDATE_RANGE) {
      candidate = &team;
    }
  }
  if (r.winner == nullptr && c.opponent != nullptr) c.opponent->contest_group.may_push = 1;

  // 2. The ball has changed sides.
  TEAM* over_ball = r.winner != nullptr ? r.winner : candidate;
  if (over_ball != nullptr && over_ball == c.opponent) {
    // Only a win by the side that did not bring the ball in counts as a turnover; when the forming
    // team wins it back the flag returns to 0.
    turnover = over_ball == c.other_team ? 1 : 0;
    c.opponent = c.team;
    c.team = over_ball;
    ball.possession_team = c.team->team_index;
  }

  // 3. Movement, fullness and readiness, each starting its timer on a change.
  const float dt = match.get_frame_time();
  const float travel = std::fabs(c.push_body.position.x - last_body_x);
  last_body_x = c.push_body.position.x;
  // Movement is a speed test, 0.3 m/s, so it does not depend on the frame rate. A frame of no
  // length keeps the former answer instead of reporting a halt.
  const uint8_t now_moving = dt > 0.0f ? (travel > MOVING_SPEED * dt ? 1 : 0) : moving;
  if (now_moving != moving) set_contest_timer(TIMER_STILL, STILL_AFTER_CHANGE);
  moving = now_moving;
  if (full == 0 && teams[0].contest_group.member_count == FULL_PACK &&
      teams[1].contest_group.member_count == FULL_PACK) {
    full = 1;
    set_contest_timer(TIMER_FULL, FULL_WAIT);
  }
  const uint8_t now_decided = is_decided() ? 1 : 0;
  if (now_decided != decided) set_contest_timer(TIMER_UNUSED, UNUSED_WAIT);
  decided = now_decided;

  // 4. Unplayable: a still ruck, a ball not used, a full ruck nobody is over.
  if (moving == 0 && contest_timer_expired(TIMER_STILL)) r.unplayable_team = c.other_team;
  if (decided != 0 && contest_timer_expired(TIMER_UNUSED)) r.unplayable_team = c.team;
  if (full != 0 && contest_timer_expired(TIMER_FULL) && r.winner == nullptr && moving == 0 &&
      std::fabs(c.team->contest_group.get_key_player_position().x - ball_x) > 1.0f) {
    r.unplayable_team = c.other_team;
  }

  // 5. The push contest's own tick.
  CONTEST_PHASE::update();
  if (decided != 0) c.team->mark_human_players(true, false);

  // 6. The contest leads' places behind their packs.
  const VECTOR_3D ball_at = *ball.get_position();
  const VECTOR_3D body = c.push_body.position;
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    CONTEST_GROUP& group = team.contest_group;
    PLAYER* lead = group.lead_player;
    if (lead == nullptr) continue;
    const float s = side_sign(team);
    const bool winner = &team == r.winner;
    // Worked out relative to the push body: the winner's lead stands 0.5 m behind the ball, the
    // other's where his bind clip would bring him into the next free slot, or 1.5 m behind a full
    // pack, at x = -3.7 for side 0.
    VECTOR_3D point;
    VECTOR_3D place;
    if (winner) {
      point = ball_at - body;
      point.x -= WINNER_BACK * s;
    } else if (group.get_next_bind_offset(place)) {
      const CONTEST_SLOT_RECORD* record = group.get_next_bind_params();
      point = place - (record != nullptr ? get_bind_animation_offset(*lead, record->ids[0]) : ZERO_VECTOR);
    } else {
      point = VECTOR_3D(RUCK_SHAPE[RUCK_PLACES - 1].x * s - FULL_BACK * s, 0.0f, 0.0f);
    }
    point.y = 0.0f;
    const bool winner_near = winner && distance_sq_xz(lead->kinematics.position, ball_at) < WINNER_NEAR_SQ;
    if (c.lead_ready[i] == 0 && !winner_near) {
      VECTOR_3D at = body + point;
      if (!winner) {
        // Rounds outward to a whole metre, so that the waiting place does not creep with every
        // small push: with the body at x = 10, 7.4 becomes 7 and 12.6 becomes 13.
        at.x = at.x < body.x ? std::ceil(at.x - 1.0f) : std::floor(at.x + 1.0f);
        at.z = ball_at.z;
      }
      offer_stance(*lead, at);
    } else {
      lead->push_action(BIND_ACTION_50(lead, LEAD_PRIORITY, (ball_at - body) - point));
    }
  }

  // 7. The computer plays a ready ball.
  const int32_t t = c.team->team_index;
  if (decided != 0 && c.team->get_controller_count() <= 0 && c.ball_played[t] == 0) {
    PLAYER* lead = c.team->contest_group.lead_player;
    // The receivers must be found before the best is chosen, and both before the base play is
    // picked. A play that is not chosen leaves the flag at 0 and is tried again next tick.
    c.team->find_pass_receivers(lead, false);
    c.team->choose_best_receiver(lead);
    c.ball_played[t] = choose_base_play(*c.team) ? 1 : 0;
  }
  update_officials();
}

void RUCK_CONTEST_PHASE::late_update() {
  CONTEST_PHASE::late_update();
  CONTEST_STATE& c = contest_state;
  if (either_played()) {
    move_both_teams_on();
  } else {
    c.team->set_defensive_line(1);
    c.opponent->set_defensive_line(0);
  }
}

MATCH_PHASE* RUCK_CONTEST_PHASE::next() {
  CONTEST_STATE& c = contest_state;
  match.laws.check_ruck_unplayable();
  // With the referee off the call records nothing: play runs on from the base instead of the ruck
  // holding for ever.
  if (ruck_state.unplayable_team != nullptr && match.is_referee_off()) return &contest_exit_phase;
  note_ball_taken_up();
  if (ball.get_holder() != nullptr && either_played()) {
    audio_seam().contest_tracker_set_winning_team(c.team->team_index);
    return &contest_exit_phase;
  }
  return this;
}

// Tells whether one more player may bind. A side that may not push and has nobody coming, or is
// outnumbered, may add at once; otherwise it pauses at three and at six. The call also sets rank
// flags and timers, so it is not a pure query.
bool RUCK_CONTEST_PHASE::may_join(const TEAM& team) {
  const CONTEST_STATE& c = contest_state;
  const CONTEST_GROUP& group = team.contest_group;
  const CONTEST_GROUP& theirs = team.opponents->contest_group;
  const int32_t i = team.team_index == 1 ? 1 : 0;
  const int32_t bound = group.member_count;
  const int32_t coming = approaching(group);
  if (coming == FULL_PACK || c.ball_played[i] != 0) return false;
  if (theirs.member_count == FULL_PACK && &team != c.forming_team) return false;
  if (&team == ruck_state.winner) return false;
  if ((group.may_push == 0 && group.binders_under_way == 0) || approaching(theirs) > coming) return true;
  // Six is tested before three, since the flag left from three would otherwise return first. With
  // three bound and the lead ready, the flag is set and joining is refused for 2.5 s; with two
  // bound and one coming, a fourth must wait until the third is in.
  for (int32_t k : {1, 0}) {
    const int32_t rank = RANKS[k];
    uint8_t& flag = rank_flag[i][k];
    if (bound == rank && flag == 0 && group.lead_player != nullptr && c.lead_ready[i] != 0) {
      flag = 1;
      rank_flag[i][1 - k] = 0;
      set_contest_timer(TIMER_RANK + i, RANK_WAIT);
    }
    if (coming == rank && flag == 0) return false;
    if (flag != 0) return contest_timer_expired(TIMER_RANK + i);
  }
  return true;
}

// The ball is ready when the winner's free lead is within 1.5 m of it. A person may use it at
// once; a computer team also needs it clear of the key player by more than 1 - awareness: 0.4 m
// for 0.6, or 0.2 m after a turnover, which raises 0.6 to 0.8.
bool RUCK_CONTEST_PHASE::is_decided() {
  const CONTEST_STATE& c = contest_state;
  if (ruck_state.winner == nullptr || c.team == nullptr) return false;
  const PLAYER* lead = c.team->contest_group.lead_player;
  if (!is_free_lead(lead)) return false;
  const VECTOR_3D ball_at = *ball.get_position();
  if (!(distance_sq_xz(lead->kinematics.position, ball_at) < DECIDED_RANGE_SQ)) return false;
  if (c.team->get_controller_count() > 0) return true;
  float v = lead->attributes.awareness;
  if (turnover != 0) v += (1.0f - v) / 2.0f;
  return std::fabs(ball_at.x - c.team->contest_group.get_key_player_position().x) > 1.0f - v;
}
