/*
 * Runs the kick-off of a half, the restart after a score and the drop-out through one set of
 * phases: set-up, kick, flight and receipt, with an option phase for a kick that is to be taken
 * again or exchanged. A RESTART_FAMILY gives each phase object its ids, formations, kick kind and
 * power. The phases hand their results on through kick_state: set-up chooses the kicker and the
 * spot, the kick phase adds the aim and the trajectory, and flight stores the landing point for
 * the receipt. Set-up must therefore come first, since the later phases use the kicker without a
 * null test. A next() that returns its own phase means stay.
 */
#include "match_flow/restart_phases.h"

#include <cmath>

#include "actions/kick_actions.h"
#include "actions/kick_run_up_action.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/laws_monitor.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/game_actions.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/open_play_control.h"
#include "match_model/player_placement.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "presentation/info_text.h"

namespace {

// Launch angles in radians: 46 * pi / 180 = 0.80285, and 51 degrees gives 0.89012 in the same way.
constexpr float DEGREES_46 = 0.8028515f;
constexpr float DEGREES_51 = 0.89011794f;
// The two mood bits are weighted by team_hurry, 2 for this one and 1 for the next.
constexpr uint32_t MOOD_HURRY_TWICE = 1u << 4;
constexpr uint32_t MOOD_HURRY_ONCE = 1u << 6;
constexpr float KICK_OFF_SETUP_WAIT = 2.0f;
constexpr float KICK_OFF_KICK_WAIT = 4.0f;
constexpr float SETUP_WAIT = 2.0f;
constexpr float KICK_WAIT = 4.0f;
constexpr float OPTION_WAIT = 2.0f;
constexpr int32_t RESTART_CAMERA = 9;
constexpr int32_t SCRIPTED_LOOK_AT_CAMERA = 16;
constexpr int32_t AIM_MARKER = 50;
constexpr float TOUCHLINE_Z = 34.5f;
// A scrum from a drop-out is set 5 m in from touch at the most.
constexpr float SCRUM_MARK_Z_LIMIT = 29.5f;
constexpr int32_t LINEOUT_SETUP = 33;

constexpr int32_t INFO_RETAKE = 42;
constexpr int32_t INFO_SCRUM_TAKEN = 43;
constexpr int32_t INFO_LINEOUT_TAKEN = 44;
constexpr int32_t INFO_DROP_OUT_SCRUM_TAKEN = 49;
constexpr int32_t INFO_DROP_OUT_LINEOUT_TAKEN = 50;

// The lists a person's team is offered, by the ball's zone as the option phase starts.
constexpr int32_t KICK_OFF_OPTIONS_TOUCH[3] = {OPTION_RETAKE_KICK_OFF, OPTION_SCRUM, OPTION_LINEOUT};
constexpr int32_t KICK_OFF_OPTIONS[2] = {OPTION_RETAKE_KICK_OFF, OPTION_SCRUM};
constexpr int32_t DROP_OUT_OPTIONS_TOUCH[3] = {OPTION_RETAKE_DROP_OUT, OPTION_SCRUM, OPTION_LINEOUT};
constexpr int32_t DROP_OUT_OPTIONS[2] = {OPTION_RETAKE_DROP_OUT, OPTION_SCRUM};

TEAM& kicking_team() { return team_at(kick_state.kicking_team); }
TEAM& receiving_team() { return team_at(1 - kick_state.kicking_team); }

// Families are told apart by address, so a phase must refer to the constants defined below; a copy
// with equal values would match neither test.
bool is_drop_out(const RESTART_FAMILY& f) { return &f == &DROP_OUT_FAMILY; }
bool is_kick_off(const RESTART_FAMILY& f) { return &f == &KICK_OFF_FAMILY; }

// The line-out mark of an option: on the halfway line, on the touchline the ball is nearer.
VECTOR_3D halfway_lineout_mark() {
  // A ball at exactly z = 0 goes to the negative touchline.
  return VECTOR_3D(0.0f, 0.0f, ball.get_position()->z > 0.0f ? TOUCHLINE_Z : -TOUCHLINE_Z);
}

void set_decision_mark(const VECTOR_3D& mark) { match.decision.live.mark = mark; }

void show_option_caption(int32_t info) {
  // Uses up the choice, so that the next option phase does not act on an old answer. The callers
  // hold the choice by value and are not affected.
  info_text.restart_option_choice = OPTION_NONE;
  match.decision.show_caption(nullptr, info, 0);
}

// The retake, scrum and line-out of the kick-offs from the centre spot.
MATCH_PHASE* follow_kick_off_option(const RESTART_FAMILY& f, int32_t choice, float now) {
  switch (choice) {
    case OPTION_RETAKE_KICK_OFF:
      // A default vector is the centre spot, so the retake forgets where the ball went. The spot,
      // the ball and the decision's mark are moved together to agree.
      kick_state.spot = VECTOR_3D();
      ball.place_for_restart(kick_state.spot);
      set_decision_mark(kick_state.spot);
      match.reverse_decision();
      // The first kick-off counts its computer wait from the retake.
      if (is_kick_off(f)) {
        match.set_stopped_time(0.0f);
      } else {
        match.set_decision_time(now);
      }
      show_option_caption(INFO_RETAKE);
      // Goes straight to the kick phase, so the kicker and formations from the earlier set-up are
      // used again.
      return phase_by_id(f.kick_id);
    case OPTION_LINEOUT:
      kick_state.spot = halfway_lineout_mark();
      set_decision_mark(kick_state.spot);
      match.set_decision_time(now);
      show_option_caption(INFO_LINEOUT_TAKEN);
      return phase_by_id(LINEOUT_SETUP);
    case OPTION_SCRUM:
      kick_state.spot = VECTOR_3D();
      ball.place_for_restart(kick_state.spot);
      set_decision_mark(kick_state.spot);
      match.set_decision_time(now);
      show_option_caption(INFO_SCRUM_TAKEN);
      return phase_by_id(PHASE_SCRUM_SETUP);
    default:
      // Nothing chosen yet, or a choice that this family does not offer: null keeps the option
      // phase running.
      return nullptr;
  }
}

MATCH_PHASE* follow_drop_out_option(const RESTART_FAMILY& f, int32_t choice, float now) {
  switch (choice) {
    case OPTION_RETAKE_DROP_OUT:
      ball.place_for_restart(kick_state.spot);
      set_decision_mark(kick_state.spot);
      match.reverse_decision();
      match.set_decision_time(now);
      show_option_caption(INFO_RETAKE);
      // Unlike the kick-offs, this goes back to set-up, which chooses the kicker again and takes
      // its spot from the live mark, so the mark must be written before the switch.
      return phase_by_id(f.setup_id);
    case OPTION_LINEOUT:
      set_decision_mark(halfway_lineout_mark());
      match.set_decision_time(now);
      show_option_caption(INFO_DROP_OUT_LINEOUT_TAKEN);
      return phase_by_id(LINEOUT_SETUP);
    case OPTION_SCRUM: {
      VECTOR_3D mark = kick_state.spot;
      // A drop-out spot at z = 33 gives a scrum at 29.5 and one at z = 12 stays where it is; x is
      // kept.
      mark.z = std::fmax(-SCRUM_MARK_Z_LIMIT, std::fmin(SCRUM_MARK_Z_LIMIT, mark.z));
      set_decision_mark(mark);
      match.set_decision_time(now);
      show_option_caption(INFO_DROP_OUT_SCRUM_TAKEN);
      return phase_by_id(PHASE_SCRUM_SETUP);
    }
    default:
      return nullptr;
  }
}

// The computer's choice by the ball's zone; both tests are asked of the awarded team.
int32_t computer_option(const RESTART_FAMILY& f, const TEAM& awarded) {
  const int32_t zone = ball.zone;
  // A preference for the scrum comes before the zone and the weight test.
  if (awarded.prefers_scrum()) return OPTION_SCRUM;
  if (is_drop_out(f)) {
    // From a dead ball the drop-out is retaken whichever team is heavier; in the other zones the
    // heavier team takes the line-out.
    if (zone == ZONE_DEAD) return OPTION_RETAKE_DROP_OUT;
    return awarded.outweighs_opponents() ? OPTION_LINEOUT : OPTION_RETAKE_DROP_OUT;
  }
  // For the kick-offs the line-out is open to the computer just when the ball is in touch, as in
  // the list offered to a person.
  if (zone == ZONE_TOUCH && awarded.outweighs_opponents()) return OPTION_LINEOUT;
  return OPTION_RETAKE_KICK_OFF;
}

// An award of -1 gives team 0, so the result can be used as an index at once.
int32_t awarded_team_index() { return match.decision.live.team == 1 ? 1 : 0; }

}  // namespace

// The families stand above the phase objects that take them, so within this file they are
// initialised first.
const RESTART_FAMILY KICK_OFF_FAMILY = {PHASE_KICK_OFF_SETUP, PHASE_KICK_OFF_KICK, PHASE_KICK_OFF_FLIGHT,
                                        PHASE_KICK_OFF_RECEIPT, PHASE_KICK_OFF_OPTION, 2, 4, KICK_OFF_ACTION_KIND,
                                        3.9f, DEGREES_46, 0.8f, OPTION_RETAKE_KICK_OFF};
const RESTART_FAMILY RESTART_FAMILY_AFTER_SCORE = {PHASE_RESTART_SETUP, PHASE_RESTART_KICK, PHASE_RESTART_FLIGHT,
                                                   PHASE_RESTART_RECEIPT, PHASE_RESTART_OPTION, 3, 4,
                                                   DROP_KICK_ACTION_KIND, 4.0f, DEGREES_51, 1.0f,
                                                   OPTION_RETAKE_KICK_OFF};
const RESTART_FAMILY DROP_OUT_FAMILY = {PHASE_DROP_OUT_SETUP, PHASE_DROP_OUT_KICK, PHASE_DROP_OUT_FLIGHT,
                                        PHASE_DROP_OUT_RECEIPT, PHASE_DROP_OUT_OPTION, 5, 6, DROP_KICK_ACTION_KIND,
                                        4.0f, DEGREES_51, 0.6f, OPTION_RETAKE_DROP_OUT};

RESTART_SETUP_PHASE kick_off_setup_phase(PHASE_KICK_OFF_SETUP, KICK_OFF_FAMILY);
RESTART_KICK_PHASE kick_off_kick_phase(PHASE_KICK_OFF_KICK, KICK_OFF_FAMILY);
RESTART_FLIGHT_PHASE kick_off_flight_phase(PHASE_KICK_OFF_FLIGHT, KICK_OFF_FAMILY);
RESTART_RECEIPT_PHASE kick_off_receipt_phase(PHASE_KICK_OFF_RECEIPT, KICK_OFF_FAMILY);
RESTART_OPTION_PHASE kick_off_option_phase(PHASE_KICK_OFF_OPTION, KICK_OFF_FAMILY);
RESTART_SETUP_PHASE restart_setup_phase(PHASE_RESTART_SETUP, RESTART_FAMILY_AFTER_SCORE);
RESTART_KICK_PHASE restart_kick_phase(PHASE_RESTART_KICK, RESTART_FAMILY_AFTER_SCORE);
RESTART_FLIGHT_PHASE restart_flight_phase(PHASE_RESTART_FLIGHT, RESTART_FAMILY_AFTER_SCORE);
RESTART_RECEIPT_PHASE restart_receipt_phase(PHASE_RESTART_RECEIPT, RESTART_FAMILY_AFTER_SCORE);
RESTART_OPTION_PHASE restart_option_phase(PHASE_RESTART_OPTION, RESTART_FAMILY_AFTER_SCORE);
RESTART_SETUP_PHASE drop_out_setup_phase(PHASE_DROP_OUT_SETUP, DROP_OUT_FAMILY);
RESTART_KICK_PHASE drop_out_kick_phase(PHASE_DROP_OUT_KICK, DROP_OUT_FAMILY);
RESTART_FLIGHT_PHASE drop_out_flight_phase(PHASE_DROP_OUT_FLIGHT, DROP_OUT_FAMILY);
RESTART_RECEIPT_PHASE drop_out_receipt_phase(PHASE_DROP_OUT_RECEIPT, DROP_OUT_FAMILY);
RESTART_OPTION_PHASE drop_out_option_phase(PHASE_DROP_OUT_OPTION, DROP_OUT_FAMILY);

// Shared set-piece operations.

int32_t team_hurry(const TEAM& team) {
  // Gives 0 to 3, taken off the waits: with both bits set the kick wait falls from 4 to 1 and the
  // set-up wait from 2 to -1.
  return 2 * ((team.mood_flags & MOOD_HURRY_TWICE) != 0 ? 1 : 0) + ((team.mood_flags & MOOD_HURRY_ONCE) != 0 ? 1 : 0);
}

bool is_team_human(const TEAM& team) { return team.get_controller_count() > 0; }

// Fills in the kicking team, the kicker, his foot and the spot, on which the other set-piece
// helpers rely. A team index other than 1 means team 0, a kicker slot out of range falls back to
// slot 0 so that the kicker is not null, and a player without squad data counts as footedness 1.
void choose_set_piece_kicker(int32_t team_index, const VECTOR_3D& spot) {
  KICK_STATE& k = kick_state;
  k.kicking_team = team_index == 1 ? 1 : 0;
  TEAM& team = team_at(k.kicking_team);
  const int32_t slot = team.get_kicker_slot();
  PLAYER& kicker = team.players[slot >= 0 && slot < TEAM_SIZE ? slot : 0];
  k.kicker = &kicker;
  k.kicker_footedness = kicker.squad_player != nullptr ? kicker.squad_player->footedness : 1;
  k.spot = spot;
}

bool is_kicker_mirrored() {
  const bool side_zero = kick_state.kicker->side == 0;
  const bool footed_zero = kick_state.kicker_footedness == 0;
  // Mirrored when side and footedness are both 0 or both non-zero: side 0 with footedness 0 gives
  // true, side 0 with footedness 1 gives false.
  return side_zero == footed_zero;
}

void set_set_piece_formations(int32_t kicking_formation, int32_t receiving_formation, const VECTOR_3D& base,
                              uint8_t mirror) {
  // Both teams get the same base and mirror flag, so the two formations are laid out round the
  // same point and flipped together.
  kicking_team().set_formation(get_formation_table(kicking_formation), base, mirror);
  receiving_team().set_formation(get_formation_table(receiving_formation), base, mirror);
  kicking_team().disable_formation_squeeze();
  receiving_team().disable_formation_squeeze();
}

void send_teams_to_set_piece_formations() {
  kicking_team().send_players_to_formation(1, 1);
  receiving_team().send_players_to_formation(1, 1);
  match_officials.run_to_formation();
}

// Also fills spot_offset, which place_teams_and_kicker uses to stand the kicker beside the ball,
// so the profile has to be read before the placing.
void read_kicker_profile(int32_t kick_kind) {
  KICK_STATE& k = kick_state;
  float distance = 0.0f;
  k.kicker->get_kick_profile(kick_kind, distance, k.spot_offset, k.contact_time, k.strength);
  k.max_distance = distance;
}

void stop_kicker() { kick_state.kicker->kinematics.set_velocity(ZERO_VECTOR); }

void place_teams_and_kicker() {
  KICK_STATE& k = kick_state;
  kicking_team().place_in_formation();
  receiving_team().place_in_formation();
  match_officials.place_for_restart(k.kicker->side);
  k.kicker->place_for_restart_kick(k.spot_offset, k.spot, k.aim, 0.0f);
}

// Headings are measured from the z axis, hence x before z: an aim along positive x gives 90
// degrees.
void set_spot_by_kick_heading() { kick_set_target_by_angle(std::atan2(kick_state.aim.x, kick_state.aim.z)); }

void draw_kick_aim_and_refresh_controls(bool stop, bool in_flight) {
  kick_draw_aim(AIM_MARKER, stop, in_flight);
  ball.show_kick_guide(1.0f);
  // Teams without a controller are left out. The kicker is named for his own side, while the
  // receivers have nobody to name.
  if (is_team_human(kicking_team())) refresh_controlled_players(kick_state.kicking_team, kick_state.kicker);
  if (is_team_human(receiving_team())) refresh_controlled_players(1 - kick_state.kicking_team, nullptr);
}

void run_kick_run_up(int32_t kick_kind) {
  PLAYER& kicker = *kick_state.kicker;
  kicking_team().act_one_others_stand(kicker.slot, KICK_RUN_UP_ACTION(&kicker, 100));
  // The receivers are idled until the kicker has gone over to the kick itself; a kicker with no
  // action counts as not yet kicking.
  if (kicker.current_action == nullptr || kicker.current_action->kind != kick_kind) receiving_team().idle_all();
  match_officials.give_kick_orders();
  draw_kick_aim_and_refresh_controls(false, false);
}

// The run-up ends on code 5 or 6, never back at 0: only the stepping codes hold the kick.
bool is_run_up_stepping() { return run_up_state >= RUN_UP_FULL_TO_LARGER && run_up_state <= RUN_UP_SMALL_TO_SMALLER; }

bool is_kick_pressed() {
  // A press while the camera is busy does not count.
  return test_control_action(&kick_state.kicker_controller, KICK_GAME_ACTION) && scene_seam().is_camera_busy() == 0;
}

bool aim_kick_by_controls(float power, bool store_power, bool turn_spot) {
  // The computer's aim is left as the kick phase planned it.
  if (!is_team_human(kicking_team())) return false;
  if (!kick_aim_by_controls(&kick_state.kicker_controller)) return false;
  // The order matters: the target follows the new aim first, then the trajectory is rebuilt, and
  // the power is applied last.
  if (turn_spot) set_spot_by_kick_heading();
  kick_set_trajectory(kick_state.launch_angle);
  kick_apply_power_to(power, store_power);
  return true;
}

void commit_kick() {
  kick_update_power_ratio();
  // Keeps the aim as it was when the kick was committed, since the flight phase goes on reading
  // the aiming controls.
  kick_state.saved_aim = kick_state.aim;
}

// Set-up: the kicker, the formations, the officials' places and the wait.
void RESTART_SETUP_PHASE::enter() {
  const DECISION_RECORD& live = match.decision.live;
  // Substitutions come before the choice of kicker, so that he is picked from the team as it will
  // stand.
  apply_pending_substitutions();
  const bool drop_out = is_drop_out(family);
  if (!drop_out) match.laws.grounding_flag = 0;
  // The start of a half keeps the kicking team the period phases chose.
  const int32_t team = is_kick_off(family) ? kick_state.kicking_team : (live.team >= 0 ? live.team : kick_state.kicking_team);
  // Must precede the formations: kicking_team() and is_kicker_mirrored() read what it stores.
  choose_set_piece_kicker(team, live.mark);
  KICK_STATE& k = kick_state;
  if (!is_kick_off(family)) ball.place_for_restart(k.spot);
  // A drop-out is laid out level with its spot but centred across the pitch, and mirrored by the
  // half the spot is in and not by the kicker's foot. A spot at (-28, 0, 12) gives a base of (-28,
  // 0, 0) and no mirror.
  const VECTOR_3D base = drop_out ? VECTOR_3D(k.spot.x, 0.0f, 0.0f) : k.spot;
  const uint8_t mirror = drop_out ? (k.spot.z < 0.0f ? 1 : 0) : (is_kicker_mirrored() ? 1 : 0);
  if (is_kick_off(family)) match_officials.set_formation(point_triples[KICK_OFF_TRIPLE], k.spot, mirror);
  set_set_piece_formations(family.kicking_formation, family.receiving_formation, base, mirror);
  if (!is_kick_off(family)) match_officials.set_formation(point_triples[KICK_OFF_TRIPLE], k.spot, mirror);
  if (is_kick_off(family)) {
    // The match clock does not start until the kick-off has been struck, so this wait is measured
    // on stopped time.
    set_stopped_deadline(KICK_OFF_SETUP_WAIT);
    return;
  }
  set_deadline(SETUP_WAIT - static_cast<float>(team_hurry(kicking_team())));
  scene_seam().request_camera_mode(SCRIPTED_LOOK_AT_CAMERA);
  // The eye 10 m in from the near touchline, level with the spot for a drop-out.
  const float eye_x = drop_out ? k.spot.x : 0.0f;
  const VECTOR_3D target = drop_out ? k.spot : VECTOR_3D();
  scene_seam().set_scripted_camera_view(VECTOR_3D(eye_x, 12.0f, -TOUCHLINE_Z + 10.0f), target, 0);
}

void RESTART_SETUP_PHASE::update() { send_teams_to_set_piece_formations(); }

MATCH_PHASE* RESTART_SETUP_PHASE::next() {
  return may_end(kick_state.kicking_team, true) ? phase_by_id(family.kick_id) : this;
}

// Kick: the aim, the flight and the meter prepared, everybody placed, the kicker beside the ball.
void RESTART_KICK_PHASE::enter() {
  KICK_STATE& k = kick_state;
  const bool drop_out = is_drop_out(family);
  const bool human = is_team_human(kicking_team());
  if (!is_kick_off(family)) match.set_decision_time(match.get_match_time());
  if (drop_out) {
    assign_controllers_for_kick();
    stop_kicker();
    read_kicker_profile(family.kick_kind);
    if (human) {
      k.aim = KICK_RESTART_STRAIGHT_AIM[0];
      k.launch_angle = family.human_launch_angle;
      // Exactly one of the two conditions mirrors the aim: side 0 with the spot at z = 10 does,
      // side 1 from the same spot does not.
      const bool mirror = (k.kicker->side != 0) != (k.spot.z > 0.0f);
      k.kicker->mirror_for_side(k.aim, mirror ? 1 : 0);
    } else {
      kick_pick_launch_angle();
      // The plan comes after the kicker's profile and the launch angle, both of which are set by
      // then.
      k.kicker->plan_restart_kick();
    }
  } else {
    k.aim = KICK_RESTART_LONG_AIM[0];
    read_kicker_profile(family.kick_kind);
    if (human) {
      k.launch_angle = family.human_launch_angle;
    } else {
      kick_randomize_distance();
      kick_pick_launch_angle();
    }
    reset_teams_for_set_piece();
    // Set-up leaves the ball alone for a kick-off, so it is put on the spot here.
    if (is_kick_off(family)) ball.place_for_restart(k.spot);
    assign_controllers_for_kick();
    stop_kicker();
    // The aim starts from the table's first entry on every entry to the phase, so the flip for
    // footedness 0 is applied once and does not build up over retakes.
    k.kicker->mirror_for_side(k.aim, k.kicker_footedness == 0 ? 1 : 0);
  }
  kick_apply_power(family.power);
  if (drop_out) reset_teams_for_set_piece();
  // Needs the aim and the offset from the profile, so both branches above must have finished.
  place_teams_and_kicker();
  if (!is_kick_off(family)) {
    ball.release(*k.kicker);
    if (drop_out) set_spot_by_kick_heading();
  }
  // Comes last of the kick's preparations, once the aim, the power and, for a drop-out, the target
  // are settled.
  kick_set_trajectory(k.launch_angle);
  if (is_kick_off(family)) {
    set_stopped_deadline(KICK_OFF_KICK_WAIT);
  } else {
    set_deadline(KICK_WAIT - static_cast<float>(team_hurry(kicking_team())));
  }
  scene_seam().request_camera_mode(RESTART_CAMERA);
}

void RESTART_KICK_PHASE::update() { run_kick_run_up(family.kick_kind); }

void RESTART_KICK_PHASE::late_update() { aim_kick_by_controls(family.power, false, is_drop_out(family)); }

MATCH_PHASE* RESTART_KICK_PHASE::next() {
  const bool kick_off = is_kick_off(family);
  // While the run-up is stepping, neither a press nor a deadline is looked at for these kicks. A
  // drop-out skips this test and can be struck at any moment.
  if (!is_drop_out(family) && is_run_up_stepping()) {
    if (!kick_off) match.laws.check_time_wasting(0);
    return this;
  }
  bool kick = false;
  if (is_team_human(kicking_team())) {
    kick = is_kick_pressed();
  } else {
    // enter() sets a stopped-time deadline for the kick-off, so the ordinary deadline alone would
    // not be enough to release the computer's kick.
    kick = is_past_deadline() || (kick_off && is_past_stopped_deadline());
  }
  if (kick) {
    // Fixes the power ratio and the saved aim before the flight phase starts the kick action.
    commit_kick();
    return phase_by_id(family.flight_id);
  }
  if (!kick_off) match.laws.check_time_wasting(0);
  return this;
}

// Flight: the kick action strikes; the chasers set off as the clip nears its end.
void RESTART_FLIGHT_PHASE::update() {
  KICK_STATE& k = kick_state;
  PLAYER& kicker = *k.kicker;
  if (is_kick_off(family)) {
    kicking_team().act_kicker_others_idle(kicker.slot, KICK_OFF_ACTION(&kicker, 1000));
  } else {
    kicking_team().act_kicker_others_idle(kicker.slot, DROP_KICK_ACTION(&kicker, 1000, k.aim));
  }
  const PLAYER_ACTION* action = kicker.current_action;
  // The kind is checked first because the time left belongs to whatever clip is playing; without
  // that test the end of the run-up could send the chasers off early.
  if (action != nullptr && action->kind == family.kick_kind && kicker.anim_state.get_time_left() <= family.chase_time_left) {
    // The chasers run for the kick's target: the aim from the spot.
    kicking_team().send_players_to_kick_landing(k.spot + k.aim);
  }
  update_officials();
  draw_kick_aim_and_refresh_controls(true, false);
}

void RESTART_FLIGHT_PHASE::late_update() { aim_kick_by_controls(family.power, true, false); }

MATCH_PHASE* RESTART_FLIGHT_PHASE::next() {
  // The phase lasts until the kick action has really struck the ball, so the landing point below
  // is worked out from a ball that has been kicked.
  if (!ball.has_state(BALL_KICKED)) return this;
  if (!is_drop_out(family)) match.laws.restart_kick_in_flight = 1;
  // Only the kick-off of a half starts the clock.
  if (is_kick_off(family)) match.start_clock();
  kick_state.landing_point = ball.landing_point();
  return phase_by_id(family.receipt_id);
}

// Receipt: both teams go for the ball until the laws let play go on.
void RESTART_RECEIPT_PHASE::update() {
  // Both teams run to the point stored as the flight ended; it is not worked out again if the ball
  // bounces elsewhere.
  kicking_team().send_players_to_kick_landing(kick_state.landing_point);
  receiving_team().send_players_to_kick_landing(kick_state.landing_point);
  update_officials();
  kick_draw_aim(AIM_MARKER, true, true);
}

// Lends open play's own realign flag to the control code, so the receipt and open play share one
// state.
void RESTART_RECEIPT_PHASE::late_update() { run_open_play_control(&open_play_phase.realign_flag); }

MATCH_PHASE* RESTART_RECEIPT_PHASE::next() {
  // Drop-outs have their own law check; the two kick-offs share the other. Until it returns true
  // the receipt goes on.
  const bool in_play = is_drop_out(family) ? match.laws.check_drop_out_receipt() : match.laws.check_restart_receipt();
  return in_play ? phase_by_id(PHASE_OPEN_PLAY) : this;
}

// Option: a person's team is asked through the menu, the computer's chooses once its wait is over.
void RESTART_OPTION_PHASE::enter() {
  if (is_team_human(team_at(awarded_team_index()))) {
    const int32_t zone = ball.zone;
    const bool drop_out = is_drop_out(family);
    if (zone == ZONE_TOUCH) {
      // The counts 3 and 2 must agree with the lengths of the arrays passed with them.
      front_end_seam().show_infringement_list(drop_out ? DROP_OUT_OPTIONS_TOUCH : KICK_OFF_OPTIONS_TOUCH, 3);
    } else if (!drop_out || zone == ZONE_FIELD_OF_PLAY) {
      front_end_seam().show_infringement_list(drop_out ? DROP_OUT_OPTIONS : KICK_OFF_OPTIONS, 2);
    }
  }
  set_deadline(OPTION_WAIT - static_cast<float>(team_hurry(kicking_team())));
}

void RESTART_OPTION_PHASE::update() {
  kick_update_officials();
  const TEAM& awarded = team_at(awarded_team_index());
  if (is_team_human(awarded)) return;
  // The computer writes its answer where next() reads the choice, so from there on both kinds of
  // team follow the same path.
  if (is_past_deadline()) info_text.restart_option_choice = computer_option(family, awarded);
}

MATCH_PHASE* RESTART_OPTION_PHASE::next() {
  const float now = match.get_match_time();
  // Copied before the follow functions run, because they reset the shared value as they carry the
  // choice out.
  const int32_t choice = info_text.restart_option_choice;
  MATCH_PHASE* chosen = is_drop_out(family) ? follow_drop_out_option(family, choice, now)
                                            : follow_kick_off_option(family, choice, now);
  return chosen != nullptr ? chosen : this;
}
