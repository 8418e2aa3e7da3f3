/*
 * Carries a penalty or free kick from the award through the choice of option to the tap or the
 * kick to touch. The same classes serve both kinds, and their free_kick flag picks the option
 * list, the formations, the law check and the next phase. kick_state hands the kicker, the spot
 * and the aim from phase to phase, and the later phases use the kicker without checking for null.
 * The option travels in info_text.restart_option_choice and is turned into a caption and a phase
 * id. Kicks at goal and scrums leave for phases of their own.
 */
#include "match_flow/penalty_phases.h"

#include <algorithm>
#include <cmath>

#include "actions/action_kinds.h"
#include "actions/kick_actions.h"
#include "actions/kick_run_up_action.h"
#include "actions/stand_action.h"
#include "actions/tap_kick_action.h"
#include "match_flow/audio_seam.h"
#include "match_flow/free_kick_phases.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/referee_decision.h"
#include "match_flow/restart_phases.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/animation_seam.h"
#include "match_model/commentary_seam.h"
#include "match_model/formations.h"
#include "match_model/game_actions.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/open_play_control.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "presentation/info_text.h"

namespace {

// The bits of a team's mood the option rules look at. Bit 3 overrides everything, bits 0 and 1
// together select one of four rule sets, and bit 6 can turn a close scrum into a tap.
constexpr uint32_t MOOD_0 = 1u << 0;
constexpr uint32_t MOOD_1 = 1u << 1;
constexpr uint32_t MOOD_3 = 1u << 3;
constexpr uint32_t MOOD_6 = 1u << 6;

// A kicker rated 80 goes for goal from 44 m.
constexpr float GOAL_RATIO = 1.818f;
constexpr float SCRUM_REACH_Z = 29.5f;


// Far out, to touch; nearer, a scrum unless the team hurries, when it taps unless in-goal.
int32_t touch_or_close_play(uint32_t mood, float line_distance, bool in_goal) {
  // At 35 m this gives touch. At 12 m bit 6 gives a tap in the field of play, but a scrum when
  // in-goal.
  if (line_distance >= 30.0f) return OPTION_KICK_TO_TOUCH;
  if ((mood & MOOD_6) == 0) return OPTION_SCRUM;
  return in_goal ? OPTION_SCRUM : OPTION_TAP;
}

}  // namespace

// Measures to the middle of the goal line that the side attacks, at x = -50 for side 1 and x = 50
// otherwise. For side 0 a mark at x = 26, z = 18 is 24 m short and 18 m wide, so 30 m away.
float distance_to_posts(const VECTOR_3D& mark, int32_t side) {
  float dx = side == 1 ? std::fabs(-50.0f - mark.x) : std::fabs(50.0f - mark.x);
  return std::sqrt(dx * dx + mark.z * mark.z);
}

PENALTY_READING read_penalty_mark(const VECTOR_3D& mark, int32_t side, float line_distance, int32_t kicking_rating) {
  PENALTY_READING reading;
  reading.posts_distance = distance_to_posts(mark, side);
  reading.line_distance = line_distance;
  // A mark on the posts themselves is as close as a kick can be.
  reading.rating_ratio = static_cast<float>(kicking_rating) / std::max(reading.posts_distance, 0.001f);
  return reading;
}

int32_t computer_penalty_option(uint32_t mood, const PENALTY_READING& reading, bool prefers_scrum, bool in_goal) {
  // The ratio is kicking rating over distance: a rating of 70 gives 1.75 from 40 m, out of range,
  // and 1.84 from 38 m, in range.
  bool in_range = reading.rating_ratio > GOAL_RATIO;
  float line = reading.line_distance;
  // Tested before all else, so such a team kicks to touch even right in front of the posts.
  if ((mood & MOOD_3) != 0) return OPTION_KICK_TO_TOUCH;
  bool bit_0 = (mood & MOOD_0) != 0;
  bool bit_1 = (mood & MOOD_1) != 0;
  // With both bits a kick at goal needs range and more than 20 m to the line. Closer in, the team
  // plays on for the line.
  if (bit_0 && bit_1) return in_range && line > 20.0f ? OPTION_KICK_AT_GOAL : touch_or_close_play(mood, line, in_goal);
  if (bit_0) return touch_or_close_play(mood, line, in_goal);
  if (bit_1) {
    // With bit 1 alone any mark in range is kicked at goal, however near the line it is.
    if (in_range) return OPTION_KICK_AT_GOAL;
    if (line >= 30.0f) return OPTION_KICK_TO_TOUCH;
    if ((mood & MOOD_6) == 0 || prefers_scrum || in_goal) return OPTION_SCRUM;
    return OPTION_TAP;
  }
  // With neither bit, take a mark 25 m out and out of range: a team that prefers scrums scrums, as
  // it does below 40 m, and another kicks to touch. Inside 10 m both scrum.
  if (in_range && line > 20.0f) return OPTION_KICK_AT_GOAL;
  if (line < 40.0f && prefers_scrum) return OPTION_SCRUM;
  return line >= 10.0f ? OPTION_KICK_TO_TOUCH : OPTION_SCRUM;
}

// Moves a mark too near the touchline infield and leaves x alone: z = -33 becomes -29.5.
VECTOR_3D penalty_scrum_mark(const VECTOR_3D& mark) {
  VECTOR_3D out = mark;
  out.z = std::clamp(out.z, -SCRUM_REACH_Z, SCRUM_REACH_Z);
  return out;
}

// 0 means no known option. AWARD_OPTION_PHASE::next() reads it as nothing chosen yet, so a new
// option needs an entry here and in penalty_option_road().
int32_t penalty_option_caption(int32_t code) {
  switch (code) {
    case OPTION_KICK_AT_GOAL:
      return 46;
    case OPTION_KICK_TO_TOUCH:
      return 47;
    case OPTION_TAP:
      return 48;
    case OPTION_SCRUM:
      return 49;
    default:
      return 0;
  }
}

int32_t penalty_option_road(int32_t code) {
  switch (code) {
    case OPTION_KICK_AT_GOAL:
      return PHASE_GOAL_KICK_SETUP;
    case OPTION_KICK_TO_TOUCH:
      return PHASE_PENALTY_TOUCH_SETUP;
    case OPTION_TAP:
      return PHASE_PENALTY_TAP_SETUP;
    case OPTION_SCRUM:
      return PHASE_SCRUM_SETUP;
    default:
      return 0;
  }
}

AWARD_PHASE penalty_award_phase(PHASE_PENALTY_AWARD, false);
AWARD_OPTION_PHASE penalty_option_phase(PHASE_PENALTY_OPTION, false);
AWARD_PHASE free_kick_award_phase(PHASE_FREE_KICK_AWARD, true);
AWARD_OPTION_PHASE free_kick_option_phase(PHASE_FREE_KICK_OPTION, true);

namespace {

constexpr float AWARD_WAIT = 2.0f;
constexpr int32_t SCRIPTED_LOOK_AT_CAMERA = 16;
constexpr uint32_t KICK_AT_GOAL_NOTE = 0x8000u;
// The counts passed with these lists are 4 and 3 and must follow their lengths. A free kick offers
// no kick at goal.
const int32_t PENALTY_OPTIONS[4] = {OPTION_KICK_AT_GOAL, OPTION_KICK_TO_TOUCH, OPTION_TAP, OPTION_SCRUM};
const int32_t FREE_KICK_OPTIONS[3] = {OPTION_KICK_TO_TOUCH, OPTION_TAP, OPTION_SCRUM};

TEAM& kicking_team() { return team_at(kick_state.kicking_team); }

// The eye sits 10 m above the target and the given distance back along negative z.
void look_at(const VECTOR_3D& target, float back) {
  scene_seam().request_camera_mode(SCRIPTED_LOOK_AT_CAMERA);
  scene_seam().set_scripted_camera_view(target + VECTOR_3D(0.0f, 10.0f, -back), target, 0);
}

// The team's designated kicker, who would take a kick at goal.
const PLAYER& designated_kicker(const TEAM& team) {
  // A slot outside the team falls back to player 0, so the reference is always to a real entry.
  int32_t slot = team.get_kicker_slot();
  return team.players[slot >= 0 && slot < TEAM_SIZE ? slot : 0];
}

// Without squad data the rating is 0, which keeps the computer from choosing a kick at goal.
int32_t kicking_rating(const PLAYER& player) {
  return player.squad_player != nullptr ? player.squad_player->ratings[RATING_KICKING] : 0;
}

}  // namespace

// Rates the designated kicker and not kick_state.kicker, because the two may be different men.
PENALTY_READING read_award_mark(const TEAM& team, const VECTOR_3D& mark) {
  return read_penalty_mark(mark, team.side, team.distance_to_opponent_line(mark.x),
                           kicking_rating(designated_kicker(team)));
}

void AWARD_PHASE::enter() {
  const DECISION_RECORD& live = match.decision.live;
  choose_set_piece_kicker(live.team, live.mark);
  // A mark's catcher still holding the ball takes his own free kick.
  PLAYER* carrier = ball.carrier;
  // This must follow choose_set_piece_kicker(), whose choice it replaces. The call is cleared
  // here, so it is used up by this award.
  if (free_kick && carrier != nullptr && carrier->mark_called != 0 && carrier->team_index == kick_state.kicking_team) {
    carrier->mark_called = 0;
    kick_state.kicker = carrier;
    // Footedness 0 selects the left-footed clips; without squad data he counts as 1.
    kick_state.kicker_footedness = carrier->squad_player != nullptr ? carrier->squad_player->footedness : 1;
  }
  set_deadline(AWARD_WAIT - static_cast<float>(team_hurry(kicking_team())));
  give_referee_phase_signal(id);
  if (!free_kick) look_at(kick_state.spot, 15.0f);
}

// A penalty's camera is set once in enter(), while a free kick's view is asked for again every
// tick.
void AWARD_PHASE::update() {
  if (!free_kick) return;
  kick_update_officials();
  look_at(kick_state.spot, 15.0f);
}

MATCH_PHASE* AWARD_PHASE::next() {
  if (!is_past_deadline()) return this;
  return free_kick ? static_cast<MATCH_PHASE*>(&free_kick_option_phase) : &penalty_option_phase;
}

void AWARD_OPTION_PHASE::enter() {
  // Cleared before the list is shown, since next() would otherwise act at once on a choice left
  // from an earlier award.
  info_text.restart_option_choice = OPTION_NONE;
  if (is_team_human(kicking_team())) {
    if (free_kick) {
      front_end_seam().show_infringement_list(FREE_KICK_OPTIONS, 3);
    } else {
      front_end_seam().show_infringement_list(PENALTY_OPTIONS, 4);
    }
  }
  set_deadline(AWARD_WAIT - static_cast<float>(team_hurry(kicking_team())));
}

void AWARD_OPTION_PHASE::update() {
  const TEAM& team = kicking_team();
  PENALTY_READING reading = read_award_mark(team, match.decision.live.mark);
  kick_update_officials();
  // For a human team the choice is never written here, only the camera is moved. A computer team
  // waits out the deadline and then decides.
  if (is_team_human(team) || !is_past_deadline()) {
    if (free_kick) {
      look_at(kick_state.spot, 15.0f);
    } else {
      look_at(*ball.get_position(), 25.0f);
    }
    return;
  }
  bool in_goal = ball.zone == ZONE_IN_GOAL;
  info_text.restart_option_choice =
      free_kick ? computer_free_kick_option(team.mood_flags, reading.line_distance, team.prefers_scrum(), in_goal)
                : computer_penalty_option(team.mood_flags, reading, team.prefers_scrum(), in_goal);
}

MATCH_PHASE* AWARD_OPTION_PHASE::next() {
  float now = match.get_match_time();
  int32_t choice = info_text.restart_option_choice;
  int32_t caption = free_kick ? free_kick_option_caption(choice) : penalty_option_caption(choice);
  int32_t next_id = free_kick ? free_kick_option_road(choice) : penalty_option_road(choice);
  // Both lookups must know the choice. OPTION_NONE falls to their default of 0, so the phase waits
  // until an option is picked.
  if (caption == 0 || next_id == 0) return this;
  match.set_decision_time(now);
  info_text.restart_option_choice = OPTION_NONE;
  DECISION_RECORD& live = match.decision.live;
  if (choice == OPTION_KICK_AT_GOAL) {
    commentary_seam().kick_note_kick(KICK_AT_GOAL_NOTE);
    // The lookup returns a const player, so his slot is used to reach the same man as a modifiable
    // one.
    PLAYER& kicker = kicking_team().players[designated_kicker(kicking_team()).slot];
    commentary_seam().kick_set_player(&kicker);
    audio_seam().crowd_hush_for_kick();
  }
  if (choice == OPTION_SCRUM && free_kick) live.mark = free_kick_scrum_mark(live.mark);
  match.decision.show_caption(nullptr, caption, 0);
  if (choice == OPTION_SCRUM && !free_kick) live.mark = penalty_scrum_mark(live.mark);
  return phase_by_id(next_id);
}

// The tap runs setup then tap; the touch kick runs setup, kick, flight and result. Each next()
// picks its successor by free_kick, so the two sets never mix.
TAP_SETUP_PHASE penalty_tap_setup_phase(PHASE_PENALTY_TAP_SETUP, false);
TAP_PHASE penalty_tap_phase(PHASE_PENALTY_TAP, false);
TOUCH_SETUP_PHASE penalty_touch_setup_phase(PHASE_PENALTY_TOUCH_SETUP, false);
TOUCH_KICK_PHASE penalty_touch_kick_phase(PHASE_PENALTY_TOUCH_KICK, false);
TOUCH_FLIGHT_PHASE penalty_touch_flight_phase(PHASE_PENALTY_TOUCH_FLIGHT, false);
TOUCH_RESULT_PHASE penalty_touch_result_phase(PHASE_PENALTY_TOUCH_RESULT, false);
TAP_SETUP_PHASE free_kick_tap_setup_phase(PHASE_FREE_KICK_TAP_SETUP, true);
TAP_PHASE free_kick_tap_phase(PHASE_FREE_KICK_TAP, true);
TOUCH_SETUP_PHASE free_kick_touch_setup_phase(PHASE_FREE_KICK_TOUCH_SETUP, true);
TOUCH_KICK_PHASE free_kick_touch_kick_phase(PHASE_FREE_KICK_TOUCH_KICK, true);
TOUCH_FLIGHT_PHASE free_kick_touch_flight_phase(PHASE_FREE_KICK_TOUCH_FLIGHT, true);
TOUCH_RESULT_PHASE free_kick_touch_result_phase(PHASE_FREE_KICK_TOUCH_RESULT, true);

namespace {

constexpr float KICK_WAIT = 4.0f;
constexpr float TOUCH_KICK_POWER = 2.5f;
constexpr float TOUCH_LAUNCH_ANGLE = 0.87266463f;  // 50 degrees
constexpr float CHASE_TIME_LEFT = 0.6f;
constexpr float CHARGE_TIME_LEFT = 1.0f;
constexpr int32_t TOUCH_KICK_CAMERA = 12;
constexpr int32_t AIM_MARKER = 50;
constexpr int32_t TAP_TYPE = 1;
constexpr int32_t LAUNCH_DROPPED = 96;
constexpr int32_t HAND_BONE = 17;
const VECTOR_3D DEFAULT_TOUCH_AIM(30.0f, 0.0f, 0.0f);

TEAM& other_team() { return team_at(1 - kick_state.kicking_team); }
float side_sign(const PLAYER& player) { return player.side == 0 ? 1.0f : -1.0f; }

// In-goal counts as out here, so a ball lying there is brought back to the spot before a tap.
bool is_out_of_field(int32_t zone) { return zone == ZONE_TOUCH || zone == ZONE_DEAD || zone == ZONE_IN_GOAL; }

// The offset depends on the taker's body scale and his foot, so kicker_footedness must be set
// before this is called.
void tap_contact_point(PLAYER& taker) {
  KICK_STATE& k = kick_state;
  kick_get_type_target(k.spot_offset, taker.body_scale, TAP_TYPE, k.kicker_footedness == 0);
  k.contact_time = kick_get_type_value(TAP_TYPE);
}

void take_as_kicker(PLAYER& player) {
  kick_state.kicker = &player;
  kick_state.kicker_footedness = player.squad_player != nullptr ? player.squad_player->footedness : 1;
  tap_contact_point(player);
}

// The tap clips a person picks by action, with the hand's place in each at the contact time.
struct TAP_CHOICE {
  int32_t game_action;
  int32_t kind;
  int32_t clip;
  int32_t clip_left_footed;
};
// Each row holds the button action, the tap kind, the clip and the left-footed clip. Only the last
// row has a different clip for each foot.
constexpr TAP_CHOICE TAP_CHOICES[3] = {{4, 2, 387, 387}, {5, 3, 384, 384}, {19, 1, 380, 382}};

// The kicking team keeps the kicker as its fixed man; the other side has none. Computer teams are
// left alone.
void refresh_kicking_and_other() {
  if (is_team_human(kicking_team())) refresh_controlled_players(kick_state.kicking_team, kick_state.kicker);
  if (is_team_human(other_team())) refresh_controlled_players(1 - kick_state.kicking_team, nullptr);
}

void look_from(const VECTOR_3D& eye, const VECTOR_3D& target, int32_t snap) {
  scene_seam().request_camera_mode(SCRIPTED_LOOK_AT_CAMERA);
  scene_seam().set_scripted_camera_view(eye, target, snap);
}

}  // namespace

// Turns the contact offset by a quarter turn towards the side's direction of play and steps back
// by it, so the contact falls on the spot. An offset of x = 0.2, z = 0.5 puts a side 0 taker 0.5 m
// behind the spot in x and 0.2 m across it; side 1 gets both reversed.
VECTOR_3D tap_taker_place(const VECTOR_3D& spot, const VECTOR_3D& contact_offset, int32_t side) {
  float a = (side == 0 ? 1.0f : -1.0f) * 1.5707964f;
  float c = std::cos(a);
  float s = std::sin(a);
  VECTOR_3D turned(contact_offset.x * c + contact_offset.z * s, 0.0f, contact_offset.z * c - contact_offset.x * s);
  return VECTOR_3D(spot.x - turned.x, 0.0f, spot.z - turned.z);
}

// Tries the players in order of distance to the ball and stops at the first who is behind the spot
// and farther from it than his own contact offset. Each one tried becomes the kicker, because that
// offset depends on him. If nobody qualifies, the last one tried keeps the job.
void choose_tap_taker(const VECTOR_3D& spot) {
  TEAM& team = kicking_team();
  for (PLAYER* player : team.by_ball_distance) {
    if (player == nullptr) continue;
    take_as_kicker(*player);
    const VECTOR_3D& at = player->kinematics.position;
    bool behind = player->side == 0 ? at.x < spot.x : at.x > spot.x;
    float dx = at.x - spot.x;
    float dz = at.z - spot.z;
    const VECTOR_3D& o = kick_state.spot_offset;
    // Squares are compared, on the ground only. An offset of 0.3 by 0.4 reaches 0.5 m, so a man
    // 0.4 m from the spot is passed over.
    if (behind && dx * dx + dz * dz > o.x * o.x + o.z * o.z) return;
  }
}

// The clips that TAP_CHOICES names (380, 382, 384 and 387) are not accepted, so open play waits
// until the taker has gone on from them to another clip.
bool is_tap_played(int32_t clip, bool free_kick) {
  if (clip == 381 || clip == 383) return true;
  return free_kick ? (clip == 386 || clip == 389) : (clip == 385 || clip == 388);
}

// True only for a valid controller index with nothing held or newly pressed in the upper byte of
// the button word, and no low button held.
bool kicker_controller_leaves_mark_call(int32_t kicker_controller) {
  if (kicker_controller < 0 || kicker_controller >= NO_KICKER_CONTROLLER) return false;
  CONTROLLER_SNAPSHOT snapshot;
  copy_controller_snapshot(&snapshot, &kicker_controller);
  if ((snapshot.held & 0xff00u) != 0 || (snapshot.new_presses & 0xff00u) != 0) return false;
  return !is_low_button_held(&kicker_controller);
}

void TAP_SETUP_PHASE::enter() {
  KICK_STATE& k = kick_state;
  set_deadline(AWARD_WAIT - static_cast<float>(team_hurry(kicking_team())));
  uint8_t mirror = is_kicker_mirrored() ? 1 : 0;
  // A ball out of the field is put on the spot and the teams are reset. Otherwise the spot moves
  // to where the ball already lies, so nobody has to carry it back.
  if (is_out_of_field(ball.zone)) {
    ball.place_for_restart(k.spot);
    reset_teams_for_set_piece();
  } else {
    const VECTOR_3D* at = ball.get_position();
    k.spot = VECTOR_3D(at->x, 0.0f, at->z);
    ball.place_for_restart(k.spot);
  }
  set_set_piece_formations(free_kick ? 7 : 11, free_kick ? 8 : 12, k.spot, mirror);
  match_officials.set_formation(point_triples[PENALTY_TRIPLE], k.spot, mirror);
  float s = side_sign(*k.kicker);
  look_from(k.spot + VECTOR_3D(-17.0f * s, 7.0f, 0.0f), *ball.get_position(), 0);
}

void TAP_SETUP_PHASE::update() {
  // Dropped without speed, because TAP_PHASE::update() gives the taker his action only while
  // nobody carries the ball.
  if (ball.has_carrier()) ball.launch_with_velocity(VECTOR_3D(), 0.0f, LAUNCH_DROPPED, 100);
  send_teams_to_set_piece_formations();
}

MATCH_PHASE* TAP_SETUP_PHASE::next() {
  if (!may_end(kick_state.kicking_team, false)) return this;
  return free_kick ? static_cast<MATCH_PHASE*>(&free_kick_tap_phase) : &penalty_tap_phase;
}

void TAP_PHASE::enter() {
  KICK_STATE& k = kick_state;
  tap_kind = 0;
  reset_teams_for_set_piece();
  match.set_decision_time(match.get_match_time());
  // Kind 0 means no tap chosen, and the taker stands until a button sets one. A computer team has
  // nobody to press it, so it starts with kind 1.
  if (!is_team_human(kicking_team())) tap_kind = 1;
  // A mark's catcher taps himself.
  if (free_kick && match.decision.live.type == DECISION_MARK) {
    // He is already the kicker from the award, so only his contact point is still needed.
    tap_contact_point(*k.kicker);
  } else {
    choose_tap_taker(k.spot);
  }
  // The taker must be settled by now: controllers go to him, and his place comes from the offset
  // his selection left in kick_state.
  assign_controllers_for_kick();
  PLAYER& taker = *k.kicker;
  taker.motion_flags &= ~MOTION_REST_A;
  float s = side_sign(taker);
  taker.place(tap_taker_place(k.spot, k.spot_offset, taker.side), s * 1.5707964f);
  match_officials.place_for_restart(taker.side);
  look_from(k.spot + VECTOR_3D(-12.0f * s, 5.0f, 0.0f), *ball.get_position(), 1);
}

void TAP_PHASE::update() {
  PLAYER& taker = *kick_state.kicker;
  // The taker is told to stand or tap only until someone has the ball; after that his action is
  // left to run.
  if (!ball.has_carrier()) {
    if (tap_kind == 0) {
      taker.push_action(STAND_ACTION(&taker, 1000));
    } else {
      taker.push_action(TAP_KICK_ACTION(&taker, 1000, tap_kind));
    }
  }
  TEAM& team = kicking_team();
  team.back_line.rebuild_around(taker);
  team.find_pass_receivers(&taker, false);
  team.mark_human_players(true, true);
  team.send_players_to_formation(1, 1);
  other_team().send_players_to_formation(1, 1);
  match.laws.update_offside();
  update_officials();
  refresh_kicking_and_other();
  float s = side_sign(taker);
  const VECTOR_3D& at = taker.kinematics.position;
  look_from(VECTOR_3D(at.x - 15.0f * s, 10.0f, at.z), at, 0);
}

void TAP_PHASE::late_update() {
  if (is_team_human(kicking_team())) {
    KICK_STATE& k = kick_state;
    PLAYER& taker = *k.kicker;
    // The loop does not stop at a match, so with several buttons down the last row wins. Each
    // match replaces the contact offset with the hand's position in that clip at the contact time.
    for (const TAP_CHOICE& choice : TAP_CHOICES) {
      if (!test_control_action(&k.kicker_controller, choice.game_action)) continue;
      tap_kind = choice.kind;
      int32_t clip = k.kicker_footedness != 0 ? choice.clip : choice.clip_left_footed;
      MATRIX_3x3 rotation;
      animation_seam().pose_bone_frame_at(taker.pose, k.spot_offset, rotation, clip, HAND_BONE, k.contact_time, 0,
                                          0.0f);
    }
  }
  if (free_kick) refresh_kicking_and_other();
}

MATCH_PHASE* TAP_PHASE::next() {
  if (is_tap_played(kick_state.kicker->anim_state.get_anim(), free_kick)) return phase_by_id(PHASE_OPEN_PLAY);
  // Runs in every tick in which the tap has not been played, for computer teams too.
  match.laws.check_time_wasting(0);
  return this;
}

void TOUCH_SETUP_PHASE::enter() {
  KICK_STATE& k = kick_state;
  apply_pending_substitutions();
  set_deadline(AWARD_WAIT - static_cast<float>(team_hurry(kicking_team())));
  // The formation is laid out for one half of the field's width and mirrored when the spot has
  // negative z.
  uint8_t mirror = k.spot.z < 0.0f ? 1 : 0;
  set_set_piece_formations(7, 8, k.spot, mirror);
  match_officials.set_formation(point_triples[PENALTY_TRIPLE], k.spot, mirror);
  look_from(VECTOR_3D(k.spot.x, 12.0f, -24.5f), k.spot, 0);
}

void TOUCH_SETUP_PHASE::update() { send_teams_to_set_piece_formations(); }

MATCH_PHASE* TOUCH_SETUP_PHASE::next() {
  if (!may_end(kick_state.kicking_team, true)) return this;
  return free_kick ? static_cast<MATCH_PHASE*>(&free_kick_touch_kick_phase) : &penalty_touch_kick_phase;
}

void TOUCH_KICK_PHASE::enter() {
  KICK_STATE& k = kick_state;
  match.set_decision_time(match.get_match_time());
  assign_controllers_for_kick();
  stop_kicker();
  read_kicker_profile(PUNT_ACTION_KIND);
  if (is_team_human(kicking_team())) {
    k.aim = DEFAULT_TOUCH_AIM;
    k.launch_angle = TOUCH_LAUNCH_ANGLE;
    // Mirrored when exactly one of the two holds: side 1, or a spot at positive z. Side 0 at z =
    // 10 is mirrored, side 1 at z = 10 is not.
    bool mirror = (k.kicker->side != 0) != (k.spot.z > 0.0f);
    k.kicker->mirror_for_side(k.aim, mirror ? 1 : 0);
  } else {
    kick_pick_launch_angle();
    k.kicker->plan_touch_kick();
  }
  // Aim and launch angle are set on both branches before the power is applied, and the trajectory
  // below reads the same angle.
  kick_apply_power(TOUCH_KICK_POWER);
  ball.place_for_restart(k.spot);
  reset_teams_for_set_piece();
  place_teams_and_kicker();
  ball.release(*k.kicker);
  set_spot_by_kick_heading();
  kick_set_trajectory(k.launch_angle);
  scene_seam().request_camera_mode(TOUCH_KICK_CAMERA);
  // Only a computer kicker goes by this deadline; a human kicks when he presses.
  set_deadline(KICK_WAIT - static_cast<float>(team_hurry(kicking_team())));
}

void TOUCH_KICK_PHASE::update() {
  PLAYER& kicker = *kick_state.kicker;
  kicking_team().act_one_others_stand(kicker.slot, KICK_RUN_UP_ACTION(&kicker, 100));
  // The opponents are held idle in each tick except while the kicker's current action is a drop
  // kick.
  if (kicker.current_action == nullptr || kicker.current_action->kind != DROP_KICK_ACTION_KIND) {
    other_team().idle_all();
  }
  update_officials();
  draw_kick_aim_and_refresh_controls(false, false);
}

void TOUCH_KICK_PHASE::late_update() { aim_kick_by_controls(TOUCH_KICK_POWER, false, true); }

MATCH_PHASE* TOUCH_KICK_PHASE::next() {
  bool kick = is_team_human(kicking_team()) ? is_kick_pressed() : is_past_deadline();
  if (!kick) {
    match.laws.check_time_wasting(0);
    return this;
  }
  // Done once, at the moment of the kick, before the flight phase takes over.
  kick_update_power_ratio();
  return free_kick ? static_cast<MATCH_PHASE*>(&free_kick_touch_flight_phase) : &penalty_touch_flight_phase;
}

void TOUCH_FLIGHT_PHASE::update() {
  KICK_STATE& k = kick_state;
  PLAYER& kicker = *k.kicker;
  kicking_team().act_kicker_others_idle(kicker.slot, PUNT_ACTION(&kicker, 1000, k.aim));
  const PLAYER_ACTION* action = kicker.current_action;
  float left = kicker.anim_state.get_time_left();
  // The chasers run for the kick's target, the aim from the spot.
  VECTOR_3D target = k.spot + k.aim;
  // At a free kick the opponents may charge: during clips 364 and 366, in their last second, the
  // nearest run at the kicker, and otherwise they stay idle. At a penalty both teams run for the
  // target together, in the last 0.6 s of the punt.
  if (free_kick) {
    if (left <= CHASE_TIME_LEFT) kicking_team().send_players_to_kick_landing(target);
    int32_t clip = kicker.anim_state.get_anim();
    if ((clip == 364 || clip == 366) && left <= CHARGE_TIME_LEFT) {
      other_team().send_nearest_to_point(kicker.kinematics.position);
    } else {
      other_team().idle_all();
    }
  } else if (action != nullptr && action->kind == PUNT_ACTION_KIND && left <= CHASE_TIME_LEFT) {
    kicking_team().send_players_to_kick_landing(target);
    other_team().send_players_to_kick_landing(target);
  }
  update_officials();
  draw_kick_aim_and_refresh_controls(true, false);
}

void TOUCH_FLIGHT_PHASE::late_update() { aim_kick_by_controls(TOUCH_KICK_POWER, true, false); }

MATCH_PHASE* TOUCH_FLIGHT_PHASE::next() {
  // The phase covers the kicker's swing and ends when the ball is kicked. Only then is the landing
  // point read from the ball, for both teams to run to in the result phase.
  if (!ball.has_state(BALL_KICKED)) return this;
  kick_state.landing_point = ball.landing_point();
  kick_state.saved_aim = kick_state.aim;
  return free_kick ? static_cast<MATCH_PHASE*>(&free_kick_touch_result_phase) : &penalty_touch_result_phase;
}

void TOUCH_RESULT_PHASE::update() {
  KICK_STATE& k = kick_state;
  kicking_team().send_players_to_kick_landing(k.landing_point);
  other_team().send_players_to_kick_landing(k.landing_point);
  update_officials();
  kick_draw_aim(AIM_MARKER, true, true);
  for (TEAM* team : {&kicking_team(), &other_team()}) {
    if (!is_team_human(*team) && team->catcher != nullptr) team->catcher->check_mark_call();
  }
  // The rest sets the mark flag for a receiver, and only in a match with a human team. It also
  // needs the kicker's controller to be at rest.
  if (!is_team_human(team_at(0)) && !is_team_human(team_at(1))) return;
  if (!kicker_controller_leaves_mark_call(k.kicker_controller)) return;
  const PLAYER* previous = ball.previous_holder;
  if (previous == nullptr) return;
  // Team indices are 0 and 1, so this is the catcher of the side that did not hold the ball last.
  PLAYER* receiver = team_at(1 - previous->team_index).catcher;
  if (receiver != nullptr && receiver->can_call_mark()) receiver->mark_called = 1;
}

// Uses open play's own flag, so the control code finds the same state after the change to
// PHASE_OPEN_PLAY.
void TOUCH_RESULT_PHASE::late_update() { run_open_play_control(&open_play_phase.realign_flag); }

MATCH_PHASE* TOUCH_RESULT_PHASE::next() {
  // The law check for this kind of kick decides when play goes on; until it agrees the phase stays
  // and both teams keep running to the landing point.
  bool goes_on = free_kick ? match.laws.check_free_kick_touch_result() : match.laws.check_penalty_touch_result();
  return goes_on ? phase_by_id(PHASE_OPEN_PLAY) : this;
}
