/*
 * Runs a lineout as four match phases that hand over to one another through next(): set-up, throw,
 * contest and end, after which open play resumes. The set-up fixes the two team indices and the
 * line count in the shared lineout_state, and the later phases index teams and lineout_sides with
 * them, so it has to come first. In the throw both sides settle a call before the thrower acts,
 * and in the contest the jumpers go for the ball until it is won, touched on or gone past the
 * line. Computer sides are driven from update() and human sides from late_update().
 */
#include "match_flow/lineout_phases.h"

#include <cmath>
#include <initializer_list>

#include "actions/lineout_actions.h"
#include "actions/run_to_action.h"
#include "match_flow/lineout_side.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/commentary_seam.h"
#include "match_model/formations.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

LINEOUT_STATE lineout_state;
LINEOUT_SETUP_PHASE lineout_setup_phase(PHASE_LINEOUT_SETUP);
LINEOUT_THROW_PHASE lineout_throw_phase(PHASE_LINEOUT_THROW);
LINEOUT_CONTEST_PHASE lineout_contest_phase(PHASE_LINEOUT_CONTEST);
LINEOUT_END_PHASE lineout_end_phase(PHASE_LINEOUT_END);

namespace {

constexpr float PI = 3.1415927f;
constexpr int32_t HOOKER_SLOT = 1;
constexpr int32_t THROW_PRIORITY = 1000;
constexpr float SETUP_COUNTDOWN = 4.0f;
constexpr float COMPUTER_THROW_DELAY = 0.7f;
constexpr float MARKER_STEP = 0.3f;
constexpr float THROWER_OUTSIDE = 3.5f;
constexpr float CONTEST_EXTRA = 1.4f;
// 15 m in from touch.
constexpr float IN_FROM_TOUCH_Z = 19.5f;
constexpr int32_t CAMERA_LINEOUT = 8;
constexpr int32_t COMPUTER_THROW_MARKER = 40;
constexpr int32_t COMPUTER_RECEIVING_MARKER = 38;
constexpr int32_t WORD_LINEOUTS_WON = 11;
constexpr int32_t WORD_LINEOUTS_AGAINST_THROW = 12;
constexpr int32_t PLAYER_LINEOUTS_WON = 7;
constexpr int32_t PLAYER_LINEOUTS_AGAINST_THROW = 8;

bool is_human(const TEAM& team) { return team.get_controller_count() > 0; }

// With two computer teams nobody is there to press a button, so timers stand in for input in the
// set-up and the throw.
bool nobody_human() { return !is_human(teams[0]) && !is_human(teams[1]); }

LINEOUT_SIDE& throw_side() { return lineout_sides[lineout_state.throw_team]; }
LINEOUT_SIDE& receiving_side() { return lineout_sides[lineout_state.receiving_team]; }

void add_word(int32_t team_index, int32_t word) {
  // Without a match record, or with a team index other than 0 or 1, the count is dropped silently.
  if (match.match_record == nullptr || (team_index != 0 && team_index != 1)) return;
  ++record_word(match.match_record, team_index, word);
}

// The throwers' link: whom the ball is aimed at, and whether he only stands there (no jump).
void link_thrower_to_call() {
  PLAYER_LINK& link = lineout_thrower().link;
  // The flag is inverted: a call at a jumping position gives 0, a call to a man who stays on the
  // ground gives 1.
  link.set_jump_flag(is_jumping_position(throw_side().get_call()) ? 0 : 1);
  link.partner = throw_side().get_call_player();
}

void place_call_markers(bool at_call) {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  for (int32_t t : {lineout_state.throw_team, lineout_state.receiving_team}) {
    const LINEOUT_SIDE& side = lineout_sides[t];
    // Before the throw both markers step along the line on the same cycle_index; afterwards each
    // stays with its side's call.
    const VECTOR_3D at = at_call ? side.get_call_position() : side.get_line_position(lineout_throw_phase.cycle_index);
    presentation.place_marker(lineout_marker_number(t), at, 0.0f, 0.0f, 0.0f, nullptr);
  }
}

}  // namespace

PLAYER& lineout_thrower() { return teams[lineout_state.throw_team].players[HOOKER_SLOT]; }

// A human team uses its controller's device number. A computer team gets 40 when it throws or when
// it faces a human thrower; 38 comes up just when both teams are computer-run, so that their two
// markers stay apart.
int32_t lineout_marker_number(int32_t team_index) {
  const TEAM& team = teams[team_index == 1 ? 1 : 0];
  if (is_human(team)) return team.get_controller_device(lineout_sides[team.team_index].get_controller());
  if (team_index == lineout_state.throw_team) return COMPUTER_THROW_MARKER;
  return is_human(teams[lineout_state.throw_team]) ? COMPUTER_THROW_MARKER : COMPUTER_RECEIVING_MARKER;
}

// A win on the team's own throw adds to two words, the team total and the player's own. A win
// against the throw adds to four, as the steal is counted for both as well.
void count_lineout_won(const PLAYER& player) {
  const int32_t t = player.team_index;
  add_word(t, WORD_LINEOUTS_WON);
  add_word(t, player_statistic_word(player.slot, PLAYER_LINEOUTS_WON));
  if (t == lineout_state.throw_team) return;
  add_word(t, WORD_LINEOUTS_AGAINST_THROW);
  add_word(t, player_statistic_word(player.slot, PLAYER_LINEOUTS_AGAINST_THROW));
}

// 33: the set-up.

void LINEOUT_SETUP_PHASE::enter() {
  LINEOUT_STATE& l = lineout_state;
  // Anything but 1 becomes 0, so both team indices stay valid for the arrays.
  l.throw_team = match.decision.live.team == 1 ? 1 : 0;
  l.receiving_team = 1 - l.throw_team;
  ball.possession_team = l.throw_team;
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    // Controlled players are let go before the reassignment is requested, and the side then takes
    // its controller slot or the no-controller value.
    team.release_controlled_players();
    team.request_controller_reassign();
    int32_t rank = 0;
    lineout_sides[i].set_controller(team.get_controller_count() != 0 ? team.next_controller_slot(rank)
                                                                     : LINEOUT_NO_CONTROLLER);
  }
  l.touch_side = ball.get_position()->z > 0.0f ? 1 : 0;
  chosen[0] = chosen[1] = 0;
  countdown = SETUP_COUNTDOWN;
  match_officials.set_formation(point_triples[LINEOUT_TRIPLE], match.decision.live.mark,
                                teams[l.throw_team].side != 0 ? 1 : 0);
}

void LINEOUT_SETUP_PHASE::update() {
  const LINEOUT_STATE& l = lineout_state;
  for (int32_t t : {l.throw_team, l.receiving_team}) {
    // A side that has chosen is not asked again; the others are asked on each update until they
    // answer.
    if (chosen[t] != 0) continue;
    const bool own_throw = t == l.throw_team;
    chosen[t] = teams[t].set_play_control.choose_lineout_play(own_throw, lineout_sides[t].get_controller()) ? 1 : 0;
  }
  for (TEAM& team : teams) team.send_players_to_formation(1, 0);
  match_officials.run_to_formation();
  PLAYER& thrower = lineout_thrower();
  const VECTOR_3D at = *ball.get_position();
  thrower.push_action(RUN_TO_ACTION(&thrower, THROW_PRIORITY, at, thrower.get_speed_class1(), at));
  update_officials();
}

MATCH_PHASE* LINEOUT_SETUP_PHASE::next() {
  // Two choices end the set-up at once. The countdown matters just for two computer teams, and it
  // is tested before it is reduced: with 0.5 s ticks from 4.0 it reads 0.0 after eight calls and
  // -0.5 after nine, so the tenth call moves on.
  if ((chosen[0] != 0 && chosen[1] != 0) || (nobody_human() && countdown < 0.0f)) {
    const FORMATION* formation = teams[lineout_state.throw_team].get_formation();
    // Taken from the throwing team's formation, with 0 when it has none; the throw phase builds
    // the line and wraps the marker by it.
    lineout_state.line_count = formation != nullptr ? formation->get_line_count() : 0;
    commentary_seam().lineout_start();
    return &lineout_throw_phase;
  }
  countdown -= match.get_frame_time();
  return this;
}

// 34: the throw.

void LINEOUT_THROW_PHASE::enter() {
  const LINEOUT_STATE& l = lineout_state;
  // Substitutions go in before anyone is placed, so the new men take up the formation places.
  apply_pending_substitutions();
  const FORMATION* formation = teams[l.throw_team].get_formation();
  set_lineout_line(l.line_count, formation != nullptr ? formation->get_variant() : 0);
  for (int32_t i = 0; i < 2; ++i) {
    lineout_sides[i].prepare();
    teams[i].place_in_formation();
  }
  match_officials.place_for_restart(teams[l.throw_team].side);
  teams[l.receiving_team].place_lineout_players();
  for (LINEOUT_SIDE& side : lineout_sides) side.face_line();
  const VECTOR_3D& mark = match.decision.live.mark;
  PLAYER& thrower = lineout_thrower();
  const bool far_touch = mark.z > 0.0f;
  // The thrower stands 3.5 m beyond the mark, away from the pitch's centre line: a mark at z =
  // 34.5 puts him at 38.0 turned by PI, one at -34.5 puts him at -38.0 with angle 0.
  thrower.place(VECTOR_3D(mark.x, 0.0f, mark.z + (far_touch ? THROWER_OUTSIDE : -THROWER_OUTSIDE)),
                far_touch ? PI : 0.0f);
  thrower.set_animation(1, 0.0f, 0, 1);
  ball.release(thrower);
  commentary_seam().lineout_set_player(&thrower);
  reset_teams_for_set_piece();
  // -1 counts as already run out, so with a human in the match the throw waits for the calls
  // alone.
  throw_delay = nobody_human() ? COMPUTER_THROW_DELAY : -1.0f;
  cycle_timer = MARKER_STEP;
  cycle_index = 0;
  decided[0] = decided[1] = 0;
  scene_seam().request_camera_mode(CAMERA_LINEOUT);
}

void LINEOUT_THROW_PHASE::update() {
  const LINEOUT_STATE& l = lineout_state;
  // While the camera is busy the delay, the marker cycle and the calls all stand still;
  // late_update() holds back human input in the same way.
  if (scene_seam().is_camera_busy() != 0) return;
  const float dt = match.get_frame_time();
  if (throw_delay >= 0.0f) throw_delay -= dt;
  for (int32_t t : {l.throw_team, l.receiving_team}) {
    if (decided[t] != 0 || is_human(teams[t])) continue;
    lineout_sides[t].choose_call(t == l.throw_team ? 0 : 1);
    decided[t] = 1;
  }
  // A human call is read in late_update(), so it is an update after that which starts the throw.
  if (decided[0] != 0 && decided[1] != 0 && throw_delay < 0.0f) {
    PLAYER& thrower = lineout_thrower();
    thrower.push_action(LINEOUT_THROW_ACTION(&thrower, THROW_PRIORITY, throw_side().get_call_player()));
  }
  cycle_timer -= dt;
  if (cycle_timer < 0.0f) {
    // With a line of five the index runs 0 to 4 and then back to 0. A line count of 0 keeps it at
    // 0.
    cycle_index = cycle_index + 1 >= l.line_count ? 0 : cycle_index + 1;
    cycle_timer = MARKER_STEP;
  }
  for (LINEOUT_SIDE& side : lineout_sides) side.stand_line();
  match_officials.give_lineout_orders();
}

void LINEOUT_THROW_PHASE::late_update() {
  const LINEOUT_STATE& l = lineout_state;
  if (scene_seam().is_camera_busy() != 0) return;
  for (int32_t t : {l.throw_team, l.receiving_team}) {
    if (decided[t] == 0 && is_human(teams[t])) decided[t] = lineout_sides[t].read_call(cycle_index) ? 1 : 0;
  }
  place_call_markers(false);
}

MATCH_PHASE* LINEOUT_THROW_PHASE::next() {
  // Until the throwing side has made its call the delay is its own fault; once it has, the flag is
  // 1 and the blame moves to the opponents.
  match.laws.check_time_wasting(decided[lineout_state.throw_team]);
  const PLAYER& thrower = lineout_thrower();
  if (thrower.current_action == nullptr || thrower.current_action->kind != LINEOUT_THROW_ACTION_KIND) return this;
  // The contest clock covers the rest of the throwing animation plus 1.4 s, so 1.0 s left gives
  // 2.4 s.
  lineout_state.contest_time = thrower.anim_state.get_time_left() + CONTEST_EXTRA;
  return &lineout_contest_phase;
}

// 35: the ball in the air.

void LINEOUT_CONTEST_PHASE::enter() { link_thrower_to_call(); }

void LINEOUT_CONTEST_PHASE::update() {
  LINEOUT_STATE& l = lineout_state;
  const float dt = match.get_frame_time();
  LINEOUT_SIDE& throwing = throw_side();
  LINEOUT_SIDE& receiving = receiving_side();
  if (!is_human(teams[l.throw_team])) {
    throwing.run_computer_jumper(l.contest_time, receiving.get_call(), receiving.get_moves(), 0, dt);
  }
  if (!is_human(teams[l.receiving_team])) {
    receiving.run_computer_jumper(l.contest_time, throwing.get_call(), throwing.get_moves(), 1, dt);
  }
  // The throwers' jumper may have moved since the throw began.
  if (ball.get_holder() == &lineout_thrower()) link_thrower_to_call();
  // Reduced after both computer jumpers have run, so they work from the same time within a tick.
  l.contest_time -= dt;
  for (TEAM& team : teams) team.set_play_control.update();
  update_officials();
}

void LINEOUT_CONTEST_PHASE::late_update() {
  const LINEOUT_STATE& l = lineout_state;
  for (int32_t t : {l.throw_team, l.receiving_team}) {
    if (is_human(teams[t])) lineout_sides[t].run_human_jumper();
  }
  place_call_markers(true);
}

MATCH_PHASE* LINEOUT_CONTEST_PHASE::next() {
  const PLAYER* thrower = &lineout_thrower();
  PLAYER* toucher = ball.previous_holder;
  // A jumper touched the ball and let it go.
  if (!ball.has_carrier() && toucher != nullptr && toucher != thrower) {
    count_lineout_won(*toucher);
    commentary_seam().lineout_set_caught(1);
    commentary_seam().lineout_set_jumper(toucher);
    return &lineout_end_phase;
  }
  // A ball at z = -19.0 is past the 15 m line and ends the contest with no win counted; one at
  // 30.0 is still in play here.
  if (std::fabs(ball.get_position()->z) < IN_FROM_TOUCH_Z || ball.has_state(BALL_BOUNCED)) return &lineout_end_phase;
  if (!ball.has_carrier() || ball.carrier == thrower) return this;
  count_lineout_won(*ball.carrier);
  commentary_seam().lineout_set_catcher(ball.carrier);
  return &lineout_end_phase;
}

// 36: the call remembered.

void LINEOUT_END_PHASE::enter() {
  taker = ball.carrier;
  if (taker == nullptr) {
    // With no carrier, the last man to hold the ball stands as the taker, and a human team is
    // given control of him. This can leave taker null, which the later steps allow for.
    taker = ball.previous_holder;
    if (taker != nullptr && is_human(taker->get_team())) {
      taker->get_team().set_controlled_player(lineout_sides[taker->team_index].get_controller(), taker, 0);
    }
  }
  if (taker != nullptr) taker->get_opponents().set_play_control.finish_play(false);
}

void LINEOUT_END_PHASE::update() { update_officials(); }

MATCH_PHASE* LINEOUT_END_PHASE::next() {
  // The throwing side remembers 1 if the taker was its own man, the thrower included, and 0 if he
  // was an opponent or nobody.
  throw_side().record_result(taker != nullptr && taker->team_index == lineout_state.throw_team ? 1 : 0);
  return phase_by_id(PHASE_OPEN_PLAY);
}
