/*
 * Runs a kick at goal, for a penalty goal or a conversion, as a chain of three phases: setup sends
 * both teams to their places, the kick phase plans the flight and lets a person aim it, and the
 * result phase starts the kicking action and asks the laws for the outcome. The same classes serve
 * both kinds of kick, told apart by a flag. The phases hand over through kick_state, the ball and
 * the live decision, so each relies on the kicker, spot and mark its predecessor left. The
 * arithmetic comes first, in functions that touch no match state.
 */
#include "match_flow/goal_kick_phases.h"

#include <algorithm>
#include <cmath>

#include "actions/action_kinds.h"
#include "actions/kick_run_up_action.h"
#include "actions/official_signal_actions.h"
#include "core/random.h"
#include "match_flow/audio_seam.h"
#include "match_flow/laws_monitor.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/penalty_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/restart_phases.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/commentary_seam.h"
#include "match_model/formations.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/open_play_control.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/vector_maths.h"

namespace {

constexpr float MOVE_BACK_FROM_X = 35.0f;
constexpr float MOVE_BACK_ANGLE = 0.69813174f;  // 40 degrees
constexpr float SHORTEST_KICK = 12.0f;
constexpr float HUMAN_CLIMB = 0.8028515f;  // 46 degrees
constexpr float CONVERSION_ALLOWANCE = 20.0f;

}  // namespace

// The distance from x = 50 grows with the distance from the middle, which keeps the angle to the
// posts kickable, but is at least 12. With z = 20 it is 20 * tan 40 = 16.8, so x becomes 33.2;
// with z = 10 the 8.4 is raised to 12 and x becomes 38. Without the flag a mark up to 35 from
// halfway is returned untouched, its height included.
VECTOR_3D moved_back_goal_mark(const VECTOR_3D& mark, bool always) {
  if (!always && std::fabs(mark.x) <= MOVE_BACK_FROM_X) return mark;
  float back = std::max(std::fabs(mark.z) * std::tan(MOVE_BACK_ANGLE), SHORTEST_KICK);
  float x = mark.x > 0.0f ? 50.0f - back : back - 50.0f;
  return VECTOR_3D(x, 0.0f, mark.z);
}

// The score falls with the square of the distance: skill 0.5 gives 200 from 20 metres and exactly
// the passing 50 from 40. Distances under 1 count as 1, which also avoids a division by zero.
int32_t goal_kick_roll_start(float skill, float posts_distance) {
  float d = std::max(posts_distance, 1.0f);
  return static_cast<int32_t>(std::lround(skill * 160000.0f / (d * d)));
}

bool goal_kick_roll_succeeds(int32_t roll) { return roll >= 50; }

bool roll_computer_goal_kick(float skill, float posts_distance) {
  int32_t roll = goal_kick_roll_start(skill, posts_distance);
  random_walk(roll, 10, 0, 400);
  return goal_kick_roll_succeeds(roll);
}

// The climb is always 46 degrees, because the upward speed is derived from the ground speed. From
// z = 20 the kick goes 8 along and 8 across, 11.3 over the ground, so it rises at 11.7; within 15
// of the middle it goes straight at 10 and rises at 10.4. The signs then turn it back toward the
// middle and toward the goal that the kicker's side attacks.
VECTOR_3D human_goal_kick_launch(float spot_z, int32_t kicker_side) {
  bool wide = std::fabs(spot_z) >= 15.0f;
  float along = wide ? 8.0f : 10.0f;
  float across = wide ? 8.0f : 0.0f;
  VECTOR_3D launch(along, std::tan(HUMAN_CLIMB) * std::sqrt(along * along + across * across), across);
  if (spot_z > 0.0f) launch.z = -launch.z;
  if (kicker_side == 1) launch.x = -launch.x;
  return launch;
}

float goal_kick_curl(bool human, uint8_t footedness) {
  float curl = human ? 3.0f : 2.0f;
  return footedness != 0 ? curl : -curl;
}

// Only the time beyond the 20 second allowance counts: a decision at 100 and a kick at 130 give
// 10, one at 115 gives 0.
float conversion_overtime(float match_time, float decision_time) {
  float taken = match_time - decision_time;
  return taken >= CONVERSION_ALLOWANCE ? taken - CONVERSION_ALLOWANCE : 0.0f;
}

// One trio for penalty goals and one for conversions. They live for the whole process and are used
// again for each kick, so whatever a phase keeps must be reset in its enter.
GOAL_KICK_SETUP_PHASE goal_kick_setup_phase(PHASE_GOAL_KICK_SETUP, false);
GOAL_KICK_PHASE goal_kick_phase(PHASE_GOAL_KICK, false);
GOAL_KICK_RESULT_PHASE goal_kick_result_phase(PHASE_GOAL_KICK_RESULT, false);
GOAL_KICK_SETUP_PHASE conversion_setup_phase(PHASE_CONVERSION_SETUP, true);
GOAL_KICK_PHASE conversion_kick_phase(PHASE_CONVERSION_KICK, true);
GOAL_KICK_RESULT_PHASE conversion_result_phase(PHASE_CONVERSION_RESULT, true);

namespace {

constexpr float SETUP_WAIT = 2.0f;
constexpr float KICK_WAIT = 4.0f;
constexpr float GOAL_KICK_POWER = 3.9f;
// Taken as positive or negative by the kicker's foot, so that he lines up on the matching side of
// the ball.
constexpr float APPROACH_ANGLE = 1.047198f;  // 60 degrees
constexpr int32_t PLAN_AT_POSTS = 6;
constexpr int32_t SCRIPTED_LOOK_AT_CAMERA = 16;
constexpr int32_t PENALTY_GOAL_CAMERA = 10;
constexpr int32_t CONVERSION_CAMERA = 11;
constexpr int32_t AIM_MARKER = 50;
constexpr uint32_t KICK_AT_GOAL_NOTE = 0x8000u;
// These two index the kicker's row of player statistics.
constexpr int32_t CONVERSION_ATTEMPTS = 2;
constexpr int32_t PENALTY_GOAL_ATTEMPTS = 4;
constexpr int32_t CHARGE_CLIP_A = 342;
constexpr int32_t CHARGE_CLIP_B = 346;
constexpr float CHARGE_TIME_LEFT = 1.0f;

// From the spot to the kick's point along its direction at the end of its flight, on the ground:
// the line the kicker lines up on.
VECTOR_3D ground_vector;

TEAM& kicking_team() { return team_at(kick_state.kicking_team); }
// Works only while the kicking team's index is 0 or 1.
TEAM& other_team() { return team_at(1 - kick_state.kicking_team); }
bool kicking_team_weak() { return match.get_team_strength(kick_state.kicking_team) <= 0.3f; }

// Credits the current kicker, so he must be chosen before the call; a player without a statistics
// row is passed over.
void count_attempt(int32_t counter) {
  int32_t* stats = match_seam().player_statistics(kick_state.kicking_team, kick_state.kicker->slot);
  if (stats != nullptr) stats[counter] += 1;
}

// The officials stand by the posts for a kick at goal; the camera looks at the spot.
void place_for_goal_kick(int32_t kicking_formation, int32_t other_formation, uint8_t mirror) {
  const VECTOR_3D& spot = kick_state.spot;
  // The teams form up level with the spot but centred on the pitch's long axis, while the
  // officials are placed from the spot itself.
  set_set_piece_formations(kicking_formation, other_formation, VECTOR_3D(spot.x, 0.0f, 0.0f), mirror);
  match_officials.set_formation(point_triples[KICK_AT_GOAL_TRIPLE], spot, mirror);
  scene_seam().clear_wind_shift();
  scene_seam().request_camera_mode(SCRIPTED_LOOK_AT_CAMERA);
  scene_seam().set_scripted_camera_view(VECTOR_3D(spot.x, 12.0f, -24.5f), spot, 0);
}

// The touch judges rest behind the posts.
void signal_touch_judges() {
  for (int32_t i = 1; i <= 2; ++i) {
    if (PERSON* judge = match_officials.official(i)) judge->push_action(OFFICIAL_SIGNAL_594(judge, 1000));
  }
}

void shift_wind_and_show_pointer() {
  scene_seam().start_wind_shift();
  VECTOR_3D wind;
  scene_seam().wind_vector(wind);
  scene_seam().show_wind_pointer(wind);
}

// The kick along its flight and along its direction at the flight's end, from the spot.
void set_kick_vectors_from_ball() {
  // Needs the kick already planned on the ball. A negative flight time is taken as 0, so both
  // vectors are then measured at the kick's start.
  KICK_STATE& k = kick_state;
  float t = ball.kick_flight_time();
  if (t < 0.0f) t = 0.0f;
  k.aim = ball.predict_kick_point(t) - k.spot;
  VECTOR_3D ground = ball.kick_point_along(t) - k.spot;
  ground.y = 0.0f;
  ground_vector = ground;
}

// The computer's kick decided in advance: aimed at the posts, rolled, and stored on the ball
// inside or wide of them.
void plan_computer_goal_kick() {
  KICK_STATE& k = kick_state;
  PLAYER& kicker = *k.kicker;
  VECTOR_3D planned;
  kicker.plan_kick(PLAN_AT_POSTS, planned, true, GOAL_KICK_ACTION_KIND);
  k.curve = goal_kick_curl(false, k.kicker_footedness);
  // Uses the live mark, which the setup phase has already replaced with the moved-back one, so the
  // odds match the place the kick is taken from.
  float posts = distance_to_posts(match.decision.live.mark, kicker.side);
  k.predicted_success = roll_computer_goal_kick(k.strength, posts) ? 1 : 0;
  VECTOR_3D wind;
  scene_seam().wind_vector(wind);
  int32_t percentage = 100 * random_int() / 32767;
  // The roll has settled success before the ball is prepared; the velocity is then read back from
  // the ball. A person's kick goes the other way, its velocity being chosen first and given to the
  // ball.
  ball.prepare_place_kick(k.curve, wind.x, wind.y, wind.z, k.predicted_success, kicker.side == 0 ? 1 : 0, percentage,
                          k.spot);
  k.launch_velocity = *ball.get_kick_params();
}

void plan_human_goal_kick() {
  KICK_STATE& k = kick_state;
  k.launch_velocity = human_goal_kick_launch(k.spot.z, k.kicker->side);
  k.curve = goal_kick_curl(true, k.kicker_footedness);
  VECTOR_3D wind;
  scene_seam().wind_vector(wind);
  ball.set_kick(k.curve, wind.x, wind.y, wind.z, k.launch_velocity, k.spot);
}

// The kicker is named for his own team and nobody for the other; a computer team is skipped.
void refresh_both_teams() {
  if (is_team_human(kicking_team())) refresh_controlled_players(kick_state.kicking_team, kick_state.kicker);
  if (is_team_human(other_team())) refresh_controlled_players(1 - kick_state.kicking_team, nullptr);
}

// A conversion's human kicker sees only his own marker; a human other team is refreshed.
void mark_conversion_kicker() {
  if (is_team_human(kicking_team())) {
    kick_state.kicker->draw_control_marker(AIM_MARKER, kicking_team().get_controller_device(kick_state.kicker_controller));
  }
  if (is_team_human(other_team())) refresh_controlled_players(1 - kick_state.kicking_team, nullptr);
}

// Every tick's end while the kick is aimed and flies.
void refresh_markers_and_wind(bool conversion) {
  if (conversion) {
    mark_conversion_kicker();
  } else {
    refresh_both_teams();
  }
  shift_wind_and_show_pointer();
}

// False for a computer team, whose planned kick therefore stays as it was.
bool aim_goal_kick_by_controls() {
  if (!is_team_human(kicking_team())) return false;
  return kick_aim_goal_kick(&kick_state.kicker_controller);
}

}  // namespace

void GOAL_KICK_SETUP_PHASE::enter() {
  DECISION_RECORD& live = match.decision.live;
  VECTOR_3D mark = moved_back_goal_mark(live.mark, conversion);
  // Stored back because later steps, such as the computer's distance to the posts, read the mark
  // from the decision.
  live.mark = mark;
  if (conversion) {
    // The kicker comes first: the mirroring below depends on his side and the attempt is credited
    // to him.
    choose_set_piece_kicker(live.team, mark);
    ball.place_for_restart(mark);
    // Mirrored when exactly one of the two holds: the kicker is not on side 0, or the mark has
    // negative z. Side 0 at z = -10 is mirrored, side 1 there is not.
    place_for_goal_kick(13, 14, (kick_state.kicker->side != 0) != (mark.z < 0.0f) ? 1 : 0);
    count_attempt(CONVERSION_ATTEMPTS);
    return;
  }
  kick_state.spot = mark;
  apply_pending_substitutions();
  place_for_goal_kick(9, 10, mark.z < 0.0f ? 1 : 0);
  // Hurry shortens the wait: a value of 1 leaves 1 second of the 2.
  set_deadline(SETUP_WAIT - static_cast<float>(team_hurry(kicking_team())));
  count_attempt(PENALTY_GOAL_ATTEMPTS);
}

void GOAL_KICK_SETUP_PHASE::update() { send_teams_to_set_piece_formations(); }

MATCH_PHASE* GOAL_KICK_SETUP_PHASE::next() {
  MATCH_PHASE* kick = conversion ? static_cast<MATCH_PHASE*>(&conversion_kick_phase) : &goal_kick_phase;
  // After a score replay the conversion does not wait for the teams to walk into place; the kick
  // phase puts them there at once.
  if (conversion && match.previous_phase_id == PHASE_SCORE_REPLAY) return kick;
  return may_end(kick_state.kicking_team, true) ? kick : this;
}

void GOAL_KICK_PHASE::enter() {
  KICK_STATE& k = kick_state;
  match.set_decision_time(match.get_match_time());
  stop_kicker();
  // Read before planning, since both plans take the curl from the kicker's footedness and the
  // computer's roll uses his strength.
  read_kicker_profile(GOAL_KICK_ACTION_KIND);
  if (is_team_human(kicking_team())) {
    plan_human_goal_kick();
  } else {
    plan_computer_goal_kick();
  }
  // Must follow the plan and precede the kicker's placing, which lines him up along the ground
  // vector worked out here.
  set_kick_vectors_from_ball();
  kick_apply_power(GOAL_KICK_POWER);
  // A conversion's ball was already placed during setup.
  if (!conversion) ball.place_for_restart(k.spot);
  reset_teams_for_set_piece();
  assign_controllers_for_kick();
  kicking_team().place_in_formation();
  other_team().place_in_formation();
  match_officials.place_for_restart(k.kicker->side);
  float approach = k.kicker_footedness != 0 ? APPROACH_ANGLE : -APPROACH_ANGLE;
  k.kicker->place_for_restart_kick(k.spot_offset, k.spot, ground_vector, approach);
  kick_prepare_flight();
  scene_seam().request_camera_mode(conversion ? CONVERSION_CAMERA : PENALTY_GOAL_CAMERA);
  set_deadline(KICK_WAIT - static_cast<float>(team_hurry(kicking_team())));
  commentary_seam().kick_note_kick(KICK_AT_GOAL_NOTE);
  commentary_seam().kick_set_player(k.kicker);
  audio_seam().crowd_hush_for_kick();
}

void GOAL_KICK_PHASE::update() {
  PLAYER& kicker = *kick_state.kicker;
  // In a conversion everyone else idles; for a penalty goal the kicker's team-mates stand and the
  // opponents get no order here.
  if (conversion) {
    kicker.push_action(KICK_RUN_UP_ACTION(&kicker, 1000));
    kicking_team().idle_all();
    other_team().idle_all();
  } else {
    kicking_team().act_one_others_stand(kicker.slot, KICK_RUN_UP_ACTION(&kicker, 100));
  }
  update_officials();
  signal_touch_judges();
  kick_draw_touch_aim(AIM_MARKER, kicking_team_weak(), false, false);
  ball.show_touch_kick_guide();
  refresh_markers_and_wind(conversion);
}

// Does something only on ticks when a person has moved the aim: the flight is then prepared again
// and the power reapplied to it.
void GOAL_KICK_PHASE::late_update() {
  if (!aim_goal_kick_by_controls()) return;
  KICK_STATE& k = kick_state;
  VECTOR_3D ground = ball.kick_point_along(ball.kick_flight_time()) - k.spot;
  ground.y = 0.0f;
  ground_vector = ground;
  kick_prepare_flight();
  kick_apply_power_to(GOAL_KICK_POWER, false);
}

MATCH_PHASE* GOAL_KICK_PHASE::next() {
  bool kick = false;
  // Nothing starts the kick while the run-up is still stepping. After that a person kicks by
  // pressing and the computer when its deadline passes; the deadline never kicks for a person,
  // whose delay is left to the time-wasting check.
  if (!is_run_up_stepping()) kick = is_team_human(kicking_team()) ? is_kick_pressed() : is_past_deadline();
  if (!kick) {
    match.laws.check_time_wasting(0);
    return this;
  }
  if (!conversion) kick_update_power_ratio();
  kick_state.saved_aim = kick_state.aim;
  return conversion ? static_cast<MATCH_PHASE*>(&conversion_result_phase) : &goal_kick_result_phase;
}

void GOAL_KICK_RESULT_PHASE::enter() {
  kick_prepare_flight();
  kick_started = 0;
  if (conversion) match.add_added_time(conversion_overtime(match.get_match_time(), match.decision.live.time));
}

void GOAL_KICK_RESULT_PHASE::update() {
  PLAYER& kicker = *kick_state.kicker;
  bool in_flight = ball.has_state(BALL_KICKED);
  // The kick action is offered each tick until it is the kicker's current one; the flag then stops
  // it being pushed again once it has ended.
  if (kick_started == 0) {
    if (kicker.current_action != nullptr && kicker.current_action->kind == GOAL_KICK_ACTION_KIND) {
      kick_started = 1;
    } else {
      kicker.push_action(GOAL_KICK_ACTION(&kicker, 1000));
    }
  }
  if (conversion) {
    kicking_team().idle_all();
    int32_t clip = kicker.anim_state.get_anim();
    // The charge is on only before the ball leaves, in the last second of either of these two
    // clips; at other times the defenders idle.
    if (!in_flight && (clip == CHARGE_CLIP_A || clip == CHARGE_CLIP_B) &&
        kicker.anim_state.get_time_left() <= CHARGE_TIME_LEFT) {
      other_team().send_nearest_to_point(kicker.kinematics.position);
    } else {
      other_team().idle_all();
    }
  }
  update_officials();
  signal_touch_judges();
  // In flight the saved aim follows the current one and the guide is no longer shown.
  if (in_flight) {
    kick_state.saved_aim = kick_state.aim;
    kick_draw_touch_aim(AIM_MARKER, kicking_team_weak(), true, true);
  } else {
    kick_draw_touch_aim(AIM_MARKER, kicking_team_weak(), true, false);
    ball.show_touch_kick_guide();
  }
  refresh_markers_and_wind(conversion);
}

void GOAL_KICK_RESULT_PHASE::late_update() {
  // The aim can still be changed during the kicking action, but the controls are not read once the
  // ball is kicked.
  if (ball.has_state(BALL_KICKED) || !aim_goal_kick_by_controls()) return;
  kick_prepare_flight();
  kick_apply_power_to(GOAL_KICK_POWER, false);
}

// Returns itself whatever the check finds, so this phase never names a successor.
MATCH_PHASE* GOAL_KICK_RESULT_PHASE::next() {
  if (conversion) {
    match.laws.check_conversion_result();
  } else {
    match.laws.check_goal_kick_result();
  }
  return this;
}
