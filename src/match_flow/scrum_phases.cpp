/*
 * Plays a scrum from its award to open play as a chain of seven phases: set-up, bind, engage,
 * feed, hook, back row and release. In general update() hands the players their actions and
 * decides for computer teams, late_update() reads human controls and, from the feed to the back
 * row, moves the push, and next() tests whether the stage is complete. The phases share
 * contest_state, which holds the teams and the push body, and scrum_state, which holds the
 * progress flags. The set-up fills both, so it must run before any of the others.
 */
#include "match_flow/scrum_phases.h"

#include <cmath>
#include <initializer_list>

#include "actions/base_pickup_pass_action.h"
#include "actions/idle_fidget_action.h"
#include "actions/official_signal_actions.h"
#include "actions/scrum_actions.h"
#include "actions/stand_action.h"
#include "core/random.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_controls.h"
#include "match_flow/contest_state.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/referee_decision.h"
#include "match_flow/scene_seam.h"
#include "match_flow/set_piece_state.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/commentary_seam.h"
#include "match_model/formations.h"
#include "match_model/team.h"

SCRUM_SETUP_PHASE scrum_setup_phase(PHASE_SCRUM_SETUP);
SCRUM_BIND_PHASE scrum_bind_phase(PHASE_SCRUM_BIND);
SCRUM_ENGAGE_PHASE scrum_engage_phase(PHASE_SCRUM_ENGAGE);
SCRUM_FEED_PHASE scrum_feed_phase(PHASE_SCRUM_FEED);
SCRUM_HOOK_PHASE scrum_hook_phase(PHASE_SCRUM_HOOK);
SCRUM_BACK_ROW_PHASE scrum_back_row_phase(PHASE_SCRUM_BACK_ROW);
SCRUM_RELEASE_PHASE scrum_release_phase(PHASE_SCRUM_RELEASE);

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float QUARTER_PI = 0.7853982f;
constexpr int32_t HOOKER_SLOT = 1;
constexpr int32_t NUMBER_8_SLOT = 7;
constexpr int32_t HEAD_BONE = 9;
constexpr int32_t SETUP_TIMER = 0;
constexpr int32_t ENGAGE_TIMER = 1;
constexpr int32_t OTHER_STRIKE_TIMER = 2;
constexpr int32_t PUT_IN_STRIKE_TIMER = 3;
constexpr float SETUP_SECONDS = 3.0f;
constexpr int32_t BIND_PRIORITY = 100;
constexpr int32_t PLAY_PRIORITY = 1000;
constexpr int32_t REFEREE_PRIORITY = 666;
constexpr int32_t RELEASED_LEAD_PRIORITY = 675;
constexpr float PUT_IN_FLIGHT = 0.5f;
constexpr int32_t CAMERA_SCRUM = 5;
constexpr int32_t CONTEST_KIND_SCRUM = 1;
constexpr uint32_t TRACKER_TURNED = 0x2;
constexpr uint32_t TRACKER_CLEAR = 0x8000;
constexpr float WIN_MARGIN = 0.2f;
constexpr float BACK_ROW_AT_LINE = 0.1f;
constexpr float MOVE_ON_DISTANCE = 20.0f;
constexpr int32_t WORD_SCRUMS_WON = 14;
constexpr int32_t WORD_SCRUMS_AGAINST_HEAD = 15;
const VECTOR_3D BEHIND_THE_PACK(-3.0f, 0.0f, 0.0f);

float now() { return match.get_match_time(); }

float side_sign(int32_t side) { return side == 1 ? -1.0f : 1.0f; }

float wrap_angle(float a) { return a - 2.0f * PI * std::rint(a / (2.0f * PI)); }

bool is_human(const TEAM& team) { return team.get_controller_count() > 0; }

bool is_free(const PLAYER* p) { return p != nullptr && p->accepts_actions != 0; }

// The put-in pair stays as the set-up made it. The winner and loser start as the same pair but can
// change when the feed is won, and again in swap_possession, so fetch them afresh after either.
TEAM& put_in_team() { return *contest_state.forming_team; }
TEAM& other_team() { return *contest_state.other_team; }
TEAM& winner() { return *contest_state.team; }
TEAM& loser() { return *contest_state.opponent; }

PLAYER& scrum_half(TEAM& team) { return team.players[SCRUM_HALF_SLOT]; }
PLAYER& hooker(TEAM& team) { return team.players[HOOKER_SLOT]; }

int32_t controller_device(const TEAM& team) { return contest_state.controller[team.team_index == 1 ? 1 : 0]; }

// The hooker's head as his clip has it now, on the pitch.
VECTOR_3D head_position(const PLAYER& p) {
  // The clip gives the bone relative to the player, so the offset is turned by his heading before
  // his position is added. At heading 0 it is used as it is; at a quarter turn the bone's z
  // becomes pitch x.
  const VECTOR_3D bone = p.clip_bone_offset(p.anim_state.get_anim(), HEAD_BONE, p.anim_state.get_time());
  const float c = std::cos(p.kinematics.heading);
  const float s = std::sin(p.kinematics.heading);
  return p.kinematics.position + VECTOR_3D(bone.x * c + bone.z * s, bone.y, bone.z * c - bone.x * s);
}

// Signed, team 0 minus team 1, so only its change between two moments is of use, not its size as a
// distance.
float hooker_head_gap() { return head_position(hooker(teams[0])).x - head_position(hooker(teams[1])).x; }

float horizontal_distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float uniform() { return static_cast<float>(random_int()) / static_cast<float>(RANDOM_MAX); }

void add_team_word(int32_t team_index, int32_t word) {
  // Nothing is counted without a match record or for an index that is not a team.
  if (match.match_record == nullptr || (team_index != 0 && team_index != 1)) return;
  ++record_word(match.match_record, team_index, word);
}

// Each tick of the feed, hook and back row: the free players round the push body, the packs bound.
void keep_packs_bound() {
  for (TEAM& team : teams) {
    // The formation is given the push body's own position, so the free players follow the scrum as
    // it is driven.
    team.send_players_to_formation_at(&contest_state.push_body.position);
    team.contest_group.bind_members();
  }
}

void bind_forwards(TEAM& team) {
  for (int32_t s = 0; s < 8; ++s) {
    PLAYER& p = team.players[s];
    p.push_action(SCRUM_ACTION_56(&p, BIND_PRIORITY));
  }
}

void read_human_pack_controls() {
  for (TEAM& team : teams) {
    if (is_human(team)) read_pack_controls(team);
  }
}

// The other team plays the ball from a scrum turned its way: it becomes the team in possession.
void swap_possession() {
  CONTEST_STATE& c = contest_state;
  // Saved first, because the next line overwrites the opponent. The put-in pair is left alone, so
  // the release can still tell a ball won against the head.
  TEAM* taking = c.opponent;
  c.opponent = c.team;
  c.team = taking;
  ball.possession_team = taking->team_index;
  c.ball_played[taking->team_index == 1 ? 1 : 0] = 1;
}

bool may_other_team_play() {
  const CONTEST_STATE& c = contest_state;
  TEAM& other = loser();
  // All three must hold: the scrum has turned toward the other team's side, its lead can take an
  // action, and the winner has not yet played the ball.
  return scrum_turned_toward(other.side, c.push_body.heading) && is_free(other.contest_group.lead_player) &&
         c.ball_played[winner().team_index == 1 ? 1 : 0] == 0;
}

}  // namespace

// A winner either holds the heading the scrum started with or turns it 45 degrees toward his own
// side, depending on which half of the pitch's width the scrum is in. A side 0 team with its own
// put-in starts at a quarter turn: it aims for QUARTER_PI where z is positive and stays at HALF_PI
// elsewhere.
float scrum_winner_wheel_target(int32_t side, bool against_head, bool positive_z) {
  if (side == 1) {
    if (against_head) return positive_z ? 3.0f * QUARTER_PI : HALF_PI;
    return positive_z ? -HALF_PI : -3.0f * QUARTER_PI;
  }
  if (against_head) return positive_z ? -HALF_PI : -QUARTER_PI;
  return positive_z ? QUARTER_PI : HALF_PI;
}

// The loser wants the turn wherever the scrum stands: 45 degrees from the starting heading toward
// his own side. Here against_head still describes the winner, so when it is set this team had the
// put-in. For side 0 that means a start at HALF_PI and a target of QUARTER_PI.
float scrum_other_wheel_target(int32_t side, bool against_head) {
  if (side == 1) return against_head ? -3.0f * QUARTER_PI : 3.0f * QUARTER_PI;
  return against_head ? QUARTER_PI : -QUARTER_PI;
}

void set_scrum_wheel_target(TEAM& team) {
  // Reads against_head, so it is only meaningful once the feed has been won.
  team.contest_group.wheel_input = scrum_winner_wheel_target(team.side, scrum_state.against_head != 0,
                                                             contest_state.push_body.position.z > 0.0f);
}

int32_t scrum_feed_winner(float diff, const uint8_t struck[2], const bool ball_past[2]) {
  // Within 0.2 of equal distance nobody has won yet. Written as a negated test so that a NaN also
  // gives no winner.
  if (!(std::fabs(diff) > WIN_MARGIN)) return -1;
  // diff is negative when the ball is nearer team 0's hooker. With -0.5 and a strike by team 0 the
  // answer is 0; with -0.5 and a strike by team 1 alone it is -1, unless the ball is past a
  // hooker. A ball past a hooker wins whatever the sign, and team 0 is tested first.
  if ((struck[0] != 0 && diff < 0.0f) || ball_past[0]) return 0;
  if ((struck[1] != 0 && diff > 0.0f) || ball_past[1]) return 1;
  return -1;
}

// With the teams on opposite sides this comes to 1 when side 0 had the put-in and -1 when side 1
// had it, whoever won. A side 0 put-in lost against the head has opponent_side 0, and one that was
// won has opponent_side 1; both give 1.
int32_t scrum_feed_sign(bool against_head, int32_t opponent_side) {
  return (against_head && opponent_side == 0) || (!against_head && opponent_side == 1) ? 1 : -1;
}

bool scrum_back_row_plays(float v, float d) {
  // At the line the ball is played at any speed; this also keeps d away from zero in the division
  // below.
  if (d < BACK_ROW_AT_LINE) return true;
  const float s = v >= 0.0f ? 1.0f : -1.0f;
  // At rest this holds once d is more than about 0.44. With d at 10, a speed of 1 gives -1.15 and
  // the ball is played, while 1.5 gives 0.1 and it stays in. A negative speed lowers the sum and
  // makes playing it more likely.
  return s * v * v - 2.25f + 1.0f / d < 0.0f;
}

// No time has passed on the first tick of the back row, so the speed is 0 there instead of a
// division by zero.
float scrum_back_row_speed(float moved_x, float elapsed) { return elapsed > 0.0f ? moved_x / elapsed : 0.0f; }

bool scrum_turned_toward(int32_t side, float heading) {
  // Side 0 is served by headings within 45 degrees of 0, side 1 by those within 45 degrees of half
  // a turn. The starting headings, a quarter turn either way, favour neither.
  return side == 0 ? std::fabs(heading) < QUARTER_PI : std::fabs(heading) > 3.0f * QUARTER_PI;
}

// Besides testing the wheel this advances the push, so each late_update() that calls it must do so
// once, after the controls have been read.
void SCRUM_PHASE::check_scrum_wheel() {
  CONTEST_STATE& c = contest_state;
  SCRUM_STATE& s = scrum_state;
  step_contest_push();
  // Judged afresh on each call, so a scrum that swings back no longer counts as turned.
  s.turned[0] = s.turned[1] = 0;
  // Wrapped, so that a scrum turning through the back of the circle still counts for its driver.
  const float turn = wrap_angle(c.push_body.heading - c.start_heading);
  // More than 90 degrees from the start counts as a wheel, and the sign picks the team. From a
  // start at HALF_PI to a heading of -3/4 PI the plain difference is -5/4 PI, which wraps to 3/4
  // PI and counts for the positive driver.
  TEAM* driver = turn > HALF_PI ? c.wheel_team_pos : (turn < -HALF_PI ? c.wheel_team_neg : nullptr);
  if (driver == nullptr) return;
  s.turned[driver->team_index == 1 ? 1 : 0] = 1;
  commentary_seam().contest_add_flags(TRACKER_TURNED);
}

// 37: the set-up.

void SCRUM_SETUP_PHASE::enter() {
  CONTEST_STATE& c = contest_state;
  SCRUM_STATE& s = scrum_state;
  set_contest_timer(SETUP_TIMER, SETUP_SECONDS);
  // Must be read before engaged is set. Only the release clears engaged, so finding it set means
  // the last scrum never got that far and this one is being set again.
  s.was_engaged = s.engaged;
  s.engaged = 1;
  s.play_chosen_put_in = s.play_chosen_other = 0;
  s.half_done = s.no8_done = s.other_half_done = 0;
  s.won = 0;
  s.turned[0] = s.turned[1] = 0;
  c.push_bonus[0] = c.push_bonus[1] = 0.0f;
  const int32_t awarded = match.decision.live.team == 1 ? 1 : 0;
  TEAM& put_in = teams[awarded];
  // The put-in team stands as the winner until the feed decides, so winner() and loser() are valid
  // from here on.
  c.team = c.forming_team = &put_in;
  c.opponent = c.other_team = put_in.opponents;
  ball.possession_team = awarded;
  // Counts each entry, so a scrum that is set again is counted again.
  ++s.scrums_awarded[awarded];
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    PLAYER& lead = scrum_half(team);
    team.contest_group.lead_player = &lead;
    team.contest_group.lead_is_scrum_half = 1;
    actions_seam().stop_animated_move(lead);
    team.back_line.line.clear();
    c.controller[i] = NO_CONTEST_CONTROLLER;
    if (is_human(team)) {
      // The team's controllers are freed first, then one is given the scrum-half, who makes the
      // put-in and plays the ball.
      team.release_controlled_players();
      int32_t rank = 0;
      c.controller[i] = team.next_controller_slot(rank);
      team.set_controlled_player(c.controller[i], &lead, 0);
    }
  }
  match_officials.set_formation(point_triples[SCRUM_TRIPLE], match.decision.live.mark, put_in.side != 0 ? 1 : 0);
  audio_seam().contest_tracker_start(CONTEST_KIND_SCRUM);
  audio_seam().contest_tracker_set_start_team(awarded);
  give_referee_phase_signal(PHASE_SCRUM_SETUP);
  // The pack of side 0 starts at a quarter turn and that of side 1 at minus a quarter. Wheel
  // targets and the turn test are measured against this heading.
  start_contest_push(match.decision.live.mark, put_in.side == 0 ? HALF_PI : -HALF_PI);
  for (TEAM& team : teams) {
    team.best_receiver = nullptr;
    team.near_own_line = 0;
  }
}

void SCRUM_SETUP_PHASE::update() {
  SCRUM_STATE& s = scrum_state;
  if (s.was_engaged != 0) {
    reset_scrum_binds(put_in_team());
    reset_scrum_binds(other_team());
  }
  // Asked again on each tick until a play is chosen, then left alone so that the choice stands.
  if (s.play_chosen_put_in == 0) {
    TEAM& team = put_in_team();
    s.play_chosen_put_in = team.set_play_control.choose_scrum_play(true, controller_device(team)) ? 1 : 0;
  }
  if (s.play_chosen_other == 0) {
    TEAM& team = other_team();
    s.play_chosen_other = team.set_play_control.choose_scrum_play(false, controller_device(team)) ? 1 : 0;
  }
  update_officials();
}

MATCH_PHASE* SCRUM_SETUP_PHASE::next() {
  const SCRUM_STATE& s = scrum_state;
  // The choices come before the clock: even after the 3 seconds, or with the referee off, the
  // scrum waits until both teams have a play.
  if (s.play_chosen_put_in == 0 || s.play_chosen_other == 0) return this;
  return match.is_referee_off() || contest_timer_expired(SETUP_TIMER) ? static_cast<MATCH_PHASE*>(&scrum_bind_phase)
                                                                      : this;
}

// 38: the bind, one tick.

void SCRUM_BIND_PHASE::enter() {
  CONTEST_STATE& c = contest_state;
  SCRUM_STATE& s = scrum_state;
  // Substitutions come before any placing, so that a replacement is put in position with the rest.
  apply_pending_substitutions();
  reset_teams_for_set_piece();
  TEAM& put_in = put_in_team();
  for (TEAM* team : {&put_in, &other_team()}) {
    // The order matters: the group is emptied, the players are placed, and only then is each
    // forward added, because his offset from the push body is taken from where he now stands.
    team->reset_contest_group();
    team->place_in_formation();
    team->place_scrum_pack();
    for (int32_t slot = 0; slot < 8; ++slot) {
      PLAYER& p = team->players[slot];
      team->contest_group.add_member(p, p.kinematics.position - c.push_body.position, SCRUM_PACK_SLOT_RECORDS[slot]);
    }
    // Both scrum-halves face across the pitch the same way.
    scrum_half(*team).kinematics.heading = put_in.side == 0 ? PI : 0.0f;
  }
  match_officials.place_for_restart(put_in.side);
  ball.give_to_player(scrum_half(put_in), 0.0f);
  for (TEAM& team : teams) {
    scrum_half(team).set_committed();
    // Asking for the present heading means that no wheel is wanted yet.
    team.contest_group.wheel_input = c.push_body.heading;
  }
  // A scrum that is being set again keeps the camera it already has.
  if (s.was_engaged == 0) {
    s.camera_ready = 0;
    scene_seam().request_camera_mode(CAMERA_SCRUM);
  }
}

void SCRUM_BIND_PHASE::update() {
  if (PERSON* referee = match_officials.official(0)) {
    referee->push_action(OFFICIAL_SIGNAL_593(referee, REFEREE_PRIORITY));
  }
  for (TEAM& team : teams) team.send_players_to_formation_at(&contest_state.push_body.position);
  TEAM& put_in = put_in_team();
  TEAM& other = other_team();
  bind_forwards(put_in);
  PLAYER& feeder = scrum_half(put_in);
  feeder.push_action(SCRUM_ACTION_57B(&feeder, BIND_PRIORITY));
  bind_forwards(other);
  PLAYER& waiting = scrum_half(other);
  waiting.push_action(STAND_ACTION(&waiting, BIND_PRIORITY));
  update_officials();
}

// The actions are handed out again by the engage phase, so a single tick is enough here.
MATCH_PHASE* SCRUM_BIND_PHASE::next() { return &scrum_engage_phase; }

// 39: the engage and the put-in.

void SCRUM_ENGAGE_PHASE::enter() {
  SCRUM_STATE& s = scrum_state;
  for (TEAM& team : teams) scrum_half(team).set_committed();
  s.push_pressed[0] = s.push_pressed[1] = 0;
  engage_delay = 1.5f + uniform();
  // Kept as the reference for next(), which moves the packs to restore this gap.
  hooker_gap = hooker_head_gap();
  // With the camera already in place the countdown starts now, not from an earlier scrum's timer.
  set_contest_timer(ENGAGE_TIMER, engage_delay);
}

void SCRUM_ENGAGE_PHASE::update() {
  SCRUM_STATE& s = scrum_state;
  s.camera_ready = scene_seam().is_scrum_camera_ready() != 0 ? 1 : 0;
  // Restarted while the camera is still busy, so the full delay, at least 1.5 seconds, runs from
  // the moment the camera is ready.
  if (s.camera_ready == 0) set_contest_timer(ENGAGE_TIMER, engage_delay);
  for (TEAM& team : teams) team.idle_backs();
  TEAM& put_in = put_in_team();
  TEAM& other = other_team();
  bind_forwards(put_in);
  PLAYER& feeder = scrum_half(put_in);
  feeder.push_action(SCRUM_ACTION_57B(&feeder, BIND_PRIORITY));
  bind_forwards(other);
  PLAYER& waiting = scrum_half(other);
  waiting.push_action(SCRUM_ACTION_57A(&waiting, BIND_PRIORITY));
  // Only a computer team feeds on the timer. A human team feeds by its control in late_update(),
  // which waits for the camera but not for this delay.
  if (!is_human(put_in) && contest_timer_expired(ENGAGE_TIMER)) {
    feeder.push_action(SCRUM_ACTION_59(&feeder, PLAY_PRIORITY, PUT_IN_FLIGHT));
  }
  update_officials();
}

void SCRUM_ENGAGE_PHASE::late_update() {
  SCRUM_STATE& s = scrum_state;
  draw_contest_control_markers();
  for (int32_t i = 0; i < 2; ++i) s.push_pressed[i] = is_human(teams[i]) && is_push_held(teams[i]) ? 1 : 0;
  TEAM& put_in = put_in_team();
  if (is_human(put_in) && s.camera_ready != 0 && is_put_in_pressed(put_in)) {
    PLAYER& feeder = scrum_half(put_in);
    feeder.replace_action(SCRUM_ACTION_59(&feeder, PLAY_PRIORITY, PUT_IN_FLIGHT));
  }
}

MATCH_PHASE* SCRUM_ENGAGE_PHASE::next() {
  // The packs keep the hookers' heads as far apart as when they engaged.
  const float d = (hooker_head_gap() - hooker_gap) / 2.0f;
  // Each pack takes half of the drift: if the gap has grown by 0.2, the two are shifted by 0.1 and
  // -0.1.
  teams[0].contest_group.shift_members_along(d);
  teams[1].contest_group.shift_members_along(-d);
  match.laws.check_time_wasting(0);
  match.laws.check_scrum_faults();
  // The put-in is complete as soon as the ball is no longer held by the feeding scrum-half.
  return ball.get_holder() == &scrum_half(put_in_team()) ? static_cast<MATCH_PHASE*>(this) : &scrum_feed_phase;
}

// 40: the feed and the strike.

void SCRUM_FEED_PHASE::enter() {
  // The feed starts with no faults carried over from the engage, which checks for them too.
  match.laws.scrum_faults[0] = match.laws.scrum_faults[1] = 0;
  const float other_h = hooker(other_team()).attributes.awareness;
  const float put_in_h = hooker(put_in_team()).attributes.awareness;
  const float r = uniform();
  const float r2 = uniform();
  // A more aware hooker strikes sooner and with less spread. With awareness 0.8 this one waits 0.4
  // to 0.6 seconds and the put-in hooker 0.2 to 0.4, so the put-in side has the better start.
  set_contest_timer(OTHER_STRIKE_TIMER, 0.4f + r * (1.0f - other_h));
  set_contest_timer(PUT_IN_STRIKE_TIMER, 0.2f + r2 * (1.0f - put_in_h));
}

void SCRUM_FEED_PHASE::update() {
  SCRUM_STATE& s = scrum_state;
  keep_packs_bound();
  // Cleared on each tick, so a strike from an earlier tick cannot win the ball by itself.
  s.struck[0] = s.struck[1] = 0;
  for (TEAM& team : teams) {
    PLAYER& half = scrum_half(team);
    half.push_action(SCRUM_ACTION_62(&half, PLAY_PRIORITY));
  }
  const struct {
    TEAM* team;
    int32_t timer;
  } strikers[2] = {{&put_in_team(), PUT_IN_STRIKE_TIMER}, {&other_team(), OTHER_STRIKE_TIMER}};
  for (const auto& striker : strikers) {
    // The timers serve computer teams only; a human hooker strikes from the rake control in
    // late_update().
    if (is_human(*striker.team) || !contest_timer_expired(striker.timer)) continue;
    striker.team->update_contest_outcome();
    PLAYER& h = hooker(*striker.team);
    h.push_action(SCRUM_ACTION_60(&h, PLAY_PRIORITY, SCRUM_HOOKER_STRIKE, SCRUM_HOOKER_HOLD));
  }
  update_officials();
}

void SCRUM_FEED_PHASE::late_update() {
  draw_contest_control_markers();
  for (TEAM& team : teams) {
    if (!is_human(team)) continue;
    read_pack_controls(team);
    if (is_rake_pressed(team)) {
      PLAYER& h = hooker(team);
      h.replace_action(SCRUM_ACTION_60(&h, PLAY_PRIORITY, SCRUM_HOOKER_STRIKE, SCRUM_HOOKER_HOLD));
    }
  }
  check_scrum_wheel();
}

MATCH_PHASE* SCRUM_FEED_PHASE::next() {
  CONTEST_STATE& c = contest_state;
  SCRUM_STATE& s = scrum_state;
  match.laws.check_scrum_faults();
  const VECTOR_3D at = *ball.get_position();
  const float diff = horizontal_distance(hooker(teams[0]).kinematics.position, at) -
                     horizontal_distance(hooker(teams[1]).kinematics.position, at);
  // A hooker who is no longer behind the ball has let it go past him, which wins it for his team.
  const bool past[2] = {hooker(teams[0]).is_behind_point(at) == 0, hooker(teams[1]).is_behind_point(at) == 0};
  const int32_t w = scrum_feed_winner(diff, s.struck, past);
  if (w >= 0) {
    // The winner must be in place before the lines below derive the opponent, the possession and
    // against_head from it; the hook phase reads them all on entry.
    c.team = &teams[w];
    s.won = 1;
  }
  if (s.won == 0) return this;
  c.opponent = c.team->opponents;
  ball.possession_team = c.team->team_index;
  s.against_head = c.team != c.forming_team ? 1 : 0;
  s.feed_sign = scrum_feed_sign(s.against_head != 0, c.opponent->side);
  return &scrum_hook_phase;
}

// 41: the hook back to the number 8.

void SCRUM_HOOK_PHASE::enter() {
  audio_seam().contest_tracker_set_winning_team(winner().team_index);
  // Only computer teams are given a wheel target; a human team steers its own pack.
  if (!is_human(winner())) set_scrum_wheel_target(winner());
  if (!is_human(loser())) {
    loser().contest_group.wheel_input = scrum_other_wheel_target(loser().side, scrum_state.against_head != 0);
  }
}

void SCRUM_HOOK_PHASE::update() {
  const SCRUM_STATE& s = scrum_state;
  keep_packs_bound();
  PLAYER& half = scrum_half(winner());
  // The scrum-half goes through two actions: the first until half_done is set, the second from
  // then on and throughout the back row. The other scrum-half does the same with his own flag.
  if (s.half_done == 0) {
    half.push_action(SCRUM_ACTION_63(&half, PLAY_PRIORITY, BEHIND_THE_PACK));
  } else {
    half.push_action(SCRUM_ACTION_65(&half, PLAY_PRIORITY, BEHIND_THE_PACK));
  }
  if (s.no8_done == 0) {
    PLAYER& number_8 = winner().players[NUMBER_8_SLOT];
    number_8.push_action(SCRUM_ACTION_61(&number_8, PLAY_PRIORITY));
  }
  PLAYER& other_half = scrum_half(loser());
  if (s.other_half_done == 0) {
    // This compares with the put-in team, not the possession, and tells the action whether the
    // winner also fed the ball.
    const uint8_t winner_put_in = &winner() == contest_state.forming_team ? 1 : 0;
    other_half.push_action(SCRUM_ACTION_64(&other_half, PLAY_PRIORITY, winner_put_in));
  } else {
    other_half.push_action(SCRUM_ACTION_66(&other_half, PLAY_PRIORITY));
  }
  for (TEAM& team : teams) {
    if (!is_human(team)) team.update_contest_outcome();
  }
  update_officials();
}

void SCRUM_HOOK_PHASE::late_update() {
  draw_contest_control_markers();
  read_human_pack_controls();
  check_scrum_wheel();
}

MATCH_PHASE* SCRUM_HOOK_PHASE::next() {
  match.laws.check_scrum_faults();
  const SCRUM_STATE& s = scrum_state;
  // Both the winner's scrum-half and his number 8 must be done. The other scrum-half's progress
  // does not hold the scrum up.
  return s.half_done != 0 && s.no8_done != 0 ? static_cast<MATCH_PHASE*>(&scrum_back_row_phase) : this;
}

// 42: the back row, until the ball is played.

void SCRUM_BACK_ROW_PHASE::enter() {
  // Start of the stretch over which update() averages the scrum's speed.
  scrum_state.back_row_start = contest_state.push_body.position;
  scrum_state.back_row_time = now();
}

void SCRUM_BACK_ROW_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  const SCRUM_STATE& s = scrum_state;
  keep_packs_bound();
  TEAM& win = winner();
  TEAM& other = loser();
  const int32_t w = win.team_index == 1 ? 1 : 0;
  win.set_play_control.update();
  PLAYER& half = scrum_half(win);
  half.push_action(SCRUM_ACTION_65(&half, PLAY_PRIORITY, BEHIND_THE_PACK));
  PLAYER* win_lead = win.contest_group.lead_player;
  win.find_pass_receivers(win_lead, false);
  win.choose_best_receiver(win_lead);
  other.set_play_control.update();
  PLAYER& other_half = scrum_half(other);
  other_half.push_action(SCRUM_ACTION_66(&other_half, PLAY_PRIORITY));
  PLAYER* other_lead = other.contest_group.lead_player;
  other.find_pass_receivers(other_lead, false);
  other.choose_best_receiver(other_lead);
  if (is_free(win_lead) || c.ball_played[w] != 0) win.mark_human_players(true, false);
  // Both teams move along only once the winner's scrum-half is in his pick-up and pass.
  if (half.current_action != nullptr && half.current_action->kind == BASE_PICKUP_PASS_ACTION_KIND) {
    win.shift_players_along(2, MOVE_ON_DISTANCE);
    other.shift_players_along(1, MOVE_ON_DISTANCE);
  }
  if (!is_human(win)) {
    win.update_contest_outcome();
    const float d = win.distance_to_opponent_line(ball.get_position()->x);
    // An average since the phase began, not the speed of this tick: 2 metres in 4 seconds gives
    // 0.5.
    const float v = scrum_back_row_speed(c.push_body.position.x - s.back_row_start.x, now() - s.back_row_time);
    // choose_base_play stands last so that it is tried only when the ball may be played. If it
    // finds no play, ball_played stays 0 and the next tick tries again.
    if (is_free(win_lead) && c.ball_played[w] == 0 && scrum_back_row_plays(v, d) && choose_base_play(win)) {
      c.ball_played[w] = 1;
    }
  }
  if (!is_human(other)) {
    other.update_contest_outcome();
    // The possession changes only after a play has been chosen. It is the last decision of the
    // tick, because win and other no longer match winner() and loser() afterwards.
    if (may_other_team_play() && choose_base_play(other)) swap_possession();
  }
  update_officials();
}

void SCRUM_BACK_ROW_PHASE::late_update() {
  CONTEST_STATE& c = contest_state;
  draw_contest_control_markers();
  TEAM& win = winner();
  const int32_t w = win.team_index == 1 ? 1 : 0;
  if (is_human(win)) {
    read_pack_controls(win);
    // Once the ball has been played the control is still read, even while the lead cannot take an
    // action.
    if ((is_free(win.contest_group.lead_player) || c.ball_played[w] != 0) && read_ball_play_control(win)) {
      c.ball_played[w] = 1;
    }
  }
  TEAM& other = loser();
  if (is_human(other)) {
    read_pack_controls(other);
    if (may_other_team_play() && read_ball_play_control(other)) swap_possession();
  }
  check_scrum_wheel();
}

MATCH_PHASE* SCRUM_BACK_ROW_PHASE::next() {
  match.laws.check_scrum_faults();
  // Looked up afresh, so after a change of possession it is the other team's scrum-half who must
  // carry the ball.
  const PLAYER& half = scrum_half(winner());
  return (half.flags & PERSON_CARRIES_BALL) != 0 ? static_cast<MATCH_PHASE*>(&scrum_release_phase) : this;
}

// 43: the release, one tick.

void SCRUM_RELEASE_PHASE::enter() {
  contest_state.active = 0;
  // Tells the next set-up that this scrum was completed, so it starts fresh with its own camera
  // request.
  scrum_state.engaged = 0;
}

void SCRUM_RELEASE_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  SCRUM_STATE& s = scrum_state;
  TEAM& win = winner();
  TEAM& other = loser();
  win.set_play_control.update();
  win.contest_group.release_members();
  win.shift_players_along(2, MOVE_ON_DISTANCE);
  reset_team_player_motion(win);
  other.set_play_control.update();
  other.contest_group.release_members();
  other.shift_players_along(1, MOVE_ON_DISTANCE);
  if (PLAYER* lead = other.contest_group.lead_player) {
    lead->push_action(IDLE_FIDGET_ACTION(lead, RELEASED_LEAD_PRIORITY, 6.5f));
  }
  reset_team_player_motion(other);
  const int32_t w = win.team_index == 1 ? 1 : 0;
  // The phase lasts one tick, so the win, the metres and the record words are added once per
  // scrum.
  ++s.scrums_won[w];
  const float d = c.push_body.position.x - c.mark.x;
  // The same travel counts in opposite directions: a scrum that ends 2 metres toward positive x
  // gives side 0 +2 and side 1 -2.
  for (int32_t i = 0; i < 2; ++i) s.metres_gained[i] += d * side_sign(teams[i].side);
  add_team_word(w, WORD_SCRUMS_WON);
  // Compared with the team that had the put-in, so a ball taken through swap_possession counts as
  // against the head too.
  if (&win != c.forming_team) add_team_word(w, WORD_SCRUMS_AGAINST_HEAD);
  update_officials();
}

MATCH_PHASE* SCRUM_RELEASE_PHASE::next() {
  TEAM& win = winner();
  loser().set_play_control.finish_play(false);
  PLAYER& half = scrum_half(win);
  // A lone controller follows the ball to the scrum-half. With two or more on the team, the
  // controllers stay where they are.
  if (ball.get_holder() == &half && win.get_controller_count() == 1) {
    int32_t slot = 0;
    PLAYER* held = nullptr;
    win.get_controller_slot(0, slot, held);
    win.set_controlled_player(slot, &half, 0);
  }
  commentary_seam().contest_add_flags(TRACKER_CLEAR);
  for (TEAM& team : teams) team.scrum_half_kept_out = 1;
  return phase_by_id(PHASE_OPEN_PLAY);
}
