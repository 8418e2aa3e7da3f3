/*
 * Runs a rugby match as a chain of phases, one of them current at a time. load_match_resources
 * builds the tables and services that play relies on, then start_match connects the ball, the
 * teams and the replays to the match, clears what the last match left and enters the first phase.
 * From there run_match_frame steps the match and draws it. A tick moves the clocks, the phase, the
 * people and the ball in a fixed order, then settles which phase comes next. A pending decision in
 * the shared match object outranks the phase's own answer, and both routes end in enter_phase.
 */
#include "match_flow/match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/idle_fidget_action.h"
#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton.h"
#include "animation/skeleton_model_seam.h"
#include "core/command_line.h"
#include "core/menu_input_devices.h"
#include "core/sound_library.h"
#include "engine/engine_start.h"
#include "match_flow/actions_world.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_state.h"
#include "match_flow/controls_seam.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/game_controls.h"
#include "match_flow/match_officials.h"
#include "match_flow/maul_phases.h"
#include "match_flow/match_presentation.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/post_score_reactions.h"
#include "match_flow/scene_seam.h"
#include "match_flow/set_piece_state.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/commentary_seam.h"
#include "match_model/formations.h"
#include "match_model/game_input.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/proximity_grid.h"
#include "match_model/player_collisions.h"
#include "match_model/set_plays.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "platform/system.h"
#include "presentation/info_text.h"
#include "presentation/match_world_display.h"
#include "presentation/model_loader.h"
#include "presentation/replay_recorder.h"

MATCH match;

namespace {

// Stands in when start_match was given no options, so options() can return a reference without its
// callers testing for null.
const MATCH_OPTIONS_VIEW default_options;

constexpr int32_t GAME_MODE_TRAINING = 3;
constexpr int32_t STOPPAGE_EVENT = 33;
constexpr int32_t CAMERA_STILL = 0;
constexpr int32_t CAMERA_INTRO = 17;
constexpr int32_t MARK_INFO_TEXT = 56;
constexpr int32_t MARK_DECISION_TEXT = 8;

// What the teams and players read of the match.
const MATCH_SEAM match_side_of_model = [] {
  MATCH_SEAM t{};
  t.team_strength = [](int32_t team_index) { return match.get_team_strength(team_index); };
  t.frame_time = [] { return match.get_frame_time(); };
  t.weather_kind = [] { return match.options().weather_kind; };
  t.phase_id = [] { return match.current_phase_id(); };
  t.scrum_record = get_scrum_stats;
  // Both teams' contest groups together.
  t.contest_pack_extents = [](float& min_x, float& max_x, float& min_z, float& max_z) {
    teams[0].contest_group.get_extent(min_x, max_x, min_z, max_z);
    // The second pack is measured into locals and then merged, so the result is one box round
    // both: a min_x of -2 from team 0 and -3 from team 1 gives -3.
    float x0 = 0.0f;
    float x1 = 0.0f;
    float z0 = 0.0f;
    float z1 = 0.0f;
    teams[1].contest_group.get_extent(x0, x1, z0, z1);
    min_x = std::min(min_x, x0);
    max_x = std::max(max_x, x1);
    min_z = std::min(min_z, z0);
    max_z = std::max(max_z, z1);
  };
  t.match_time = [] { return match.get_match_time(); };
  t.restart_kick_in_flight = [] { return static_cast<int32_t>(match.laws.restart_kick_in_flight); };
  t.clear_restart_kick_in_flight = [] { match.laws.restart_kick_in_flight = 0; };
  t.update_officials = [] { return static_cast<int32_t>(update_officials()); };
  t.wind_vector = [](VECTOR_3D& out) { scene_seam().wind_vector(out); };
  t.is_replay_playback = [] { return match.is_replay_playback() ? int32_t{1} : int32_t{0}; };
  t.mark_possible = [] { return static_cast<int32_t>(match.laws.mark_possible); };
  t.clear_mark_possible = [] { match.laws.mark_possible = 0; };
  t.pending_decision = [](PENDING_DECISION& out) {
    const DECISION_RECORD& live = match.decision.live;
    out.pending = live.pending;
    out.team = live.team;
    out.mark = live.mark;
    // -1 means the decision names no phase. switch_by_decision falls back to open play in that
    // case, so a reader should not take -1 for "no decision"; pending tells that.
    out.next_phase = live.next_phase != nullptr ? live.next_phase->id : -1;
  };
  // A mark: a free kick to the catcher's side at the point, with its caption.
  t.post_mark = [](PLAYER& catcher, const VECTOR_3D& mark, float time) {
    match.decision.post(DECISION_MARK, nullptr, &catcher, phase_by_id(PHASE_FREE_KICK_AWARD), mark, time,
                        MARK_INFO_TEXT, MARK_DECISION_TEXT);
  };
  t.is_referee_off = [] { return match.is_referee_off() ? int32_t{1} : int32_t{0}; };
  t.elapsed_match_time = [] { return match.get_elapsed_match_time(); };
  t.add_added_time = [](float seconds) { match.add_added_time(seconds); };
  t.player_statistics = [](int32_t team_index, int32_t slot) -> int32_t* {
    // Null is the answer when no record is kept, or when the team or slot is out of range.
    // Otherwise the pointer leads into the live match record at the player's first statistic, so
    // what is written through it changes the record at once.
    if (match.match_record == nullptr || (team_index != 0 && team_index != 1)) return nullptr;
    if (slot < 0 || slot >= MATCHDAY_SLOTS) return nullptr;
    return &record_word(match.match_record, team_index, player_statistic_word(slot, 0));
  };
  t.contest_push_running = [] { return static_cast<int32_t>(contest_state.active); };
  t.push_body_heading = [] { return contest_state.push_body.heading; };
  t.clear_lead_ready = [](int32_t team_index) {
    if (team_index == 0 || team_index == 1) contest_state.lead_ready[team_index] = 0;
  };
  t.update_push_position = [](PLAYER& player) { update_push_position(player); };
  // A maul's second ball-slot binder binds here.
  t.second_ball_place = [](VECTOR_3D& out) { out = MAUL_START_SHAPE[3]; };
  t.scrum_engaged = [] { return static_cast<int32_t>(scrum_state.engaged); };
  return t;
}();

// What the ball and the collision pass ask of the match and, through it, of its neighbours.
const BALL_SERVICES_SEAM match_side_of_ball = {
    [] { match.laws.check_handling(); },
    [](VECTOR_3D& out) { match.find_farthest_world_point(out); },
    [](int32_t index) { return match_officials.official(index); },
    [](float, const BALL_BODY&) {},
    [](float, int32_t, int32_t) {},
    [](int32_t slot) { audio_seam().sfx_play_effect(slot); },
    [](int32_t slot, int32_t level) { audio_seam().sfx_play_effect_scaled(slot, level); },
    [](int32_t code) { audio_seam().commentary_raise_event(code); },
    [] { ball_intercept_table.age(); },
    [] { ball_intercept_table.mark_stale(); },
    [](int32_t team_index, int32_t record) { team_at(team_index).set_play_control.finish_play(record != 0); },
    [](PLAYER& player) { player.reset_possession_ratings(); },
    [](TEAM& team, int32_t slot, PLAYER& player) { team.set_controlled_player(slot, &player, 1); },
    [](PLAYER* receiver) { commentary_seam().pass_set_other_player(receiver); },
    [](PLAYER* partner) { commentary_seam().lineout_set_partner(partner); },
    [](int32_t team, int32_t field, int32_t bench) { commentary_seam().substitution_set(team, field, bench); },
    [](PLAYER* p) { commentary_seam().substitution_set_player(p); },
    [] { commentary_seam().substitution_mark_done(); },
};

void fill_score_line(SCORE_LINE_STATE& out) {
  // The conditional applies to the whole "or": the line stays empty with the referee off as well
  // as in game mode 2. The remaining fields are filled in either case.
  out.empty = match.is_referee_off() || match.options().game_mode == 2 ? 1 : 0;
  out.first_half = match.is_first_half() ? 1 : 0;
  out.second_half = match.is_second_half() ? 1 : 0;
  out.time_up = match.is_time_up() ? 1 : 0;
  out.half_time = match.is_half_time() ? 1 : 0;
  out.full_time = match.is_full_time() ? 1 : 0;
  out.elapsed_time = match.get_elapsed_match_time();
  out.score[0] = match.get_score(0);
  out.score[1] = match.get_score(1);
}

// The phase becomes current before the watcher hears of it and before its enter() runs, so code
// called from there that asks for the current phase id gets the new one. previous_phase_id is left
// alone: a caller that wants the old phase remembered must store it before calling.
void enter_phase(MATCH_PHASE* phase, int32_t cause) {
  match.current_phase = phase;
  if (match.watcher != nullptr && match.watcher->phase_entered != nullptr) match.watcher->phase_entered(*phase, cause);
  phase->enter();
}

bool replays_on() { return settings_seam().replay_size() != 0; }

// What the players now read through the animation seam: the clip slots that answer and the bones
// the standard skeleton found on the body model. Both stay 0 while a null stands in.
void report_loaded_animation() {
  int32_t slots = 0;
  for (int32_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
    if (animation_seam().clip_key_count(slot) > 0) ++slots;
  }
  int32_t bones = 0;
  for (uint8_t found : standard_skeleton.found) bones += found;
  char line[96];
  std::snprintf(line, sizeof line, "resources: animation slots %d, skeleton bones %d\n", static_cast<int>(slots),
                static_cast<int>(bones));
  platform::System::debug_output(line);
}

// The match's own devices as start-up found them.
void report_input_devices() {
  char line[96];
  std::snprintf(line, sizeof line, "resources: input keyboard %d, mouse %d, joysticks %d\n",
                is_input_device_present(KEYBOARD_INPUT_DEVICE) ? 1 : 0,
                is_input_device_present(MOUSE_INPUT_DEVICE) ? 1 : 0, static_cast<int>(joystick_count()));
  platform::System::debug_output(line);
}

}  // namespace

const MATCH_OPTIONS_VIEW& MATCH::options() const {
  return match_options != nullptr ? *match_options : default_options;
}

void MATCH::init_display() {
  int32_t software = find_option("sw") != nullptr ? 1 : 0;
  platform::System::debug_output(software != 0 ? "startup: init_display sw=1\n" : "startup: init_display sw=0\n");
  start_display(software);
}

void build_match_tables() {
  build_formations();
  build_point_triples();
  build_set_plays_a();
  build_set_plays_b();
}

// The order matters in places: the input devices are set up before they are reported, and the
// animation report comes last so that it counts what the loads and installs before it left in
// place.
void MATCH::load_match_resources() {
  platform::System::debug_output("startup: load_match_resources\n");
  input_init(engine_instance(), engine_window());
  init_input_devices(engine_instance(), engine_window());
  report_input_devices();
  build_match_tables();
  init_sound();
  // The standard skeleton takes its offsets from the body model while the table builds its tables.
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_actions_world();
  install_match_presentation();
  install_game_controls();
  report_loaded_animation();
}

void MATCH::shutdown_display() {
  platform::System::debug_output("startup: shutdown_display\n");
  stop_display();
}

// Counts down over both halves. With a half length of 2400 and 600 on the half clock, the first
// half gives 2400 + 1800 = 4200 and the second 1800. Once a second half runs past its length the
// result is negative, so callers must not assume zero is the floor.
float MATCH::get_time_left_in_match() const {
  float length = get_half_length();
  if (is_first_half()) return length + (length - half_clock.running_time);
  return length - half_clock.running_time;
}

// The half clock starts from zero in both halves, so the second half adds one full length: 600
// into it with a length of 2400 reads 3000. Outside both halves the answer is 0, not the time at
// which play stopped.
float MATCH::get_elapsed_match_time() const {
  if (is_first_half()) return half_clock.running_time;
  if (is_second_half()) return get_half_length() + half_clock.running_time;
  return 0.0f;
}

// Starts a period by posting a kick-off decision rather than entering the phase itself, so the
// switch comes when a tick handles the decision. The old decisions are cleared first; doing that
// after the post would throw the kick-off away. Added time and scrum offences do not carry over
// from the period before.
void MATCH::reset_period(uint32_t period_flag) {
  flags &= ~MATCH_FLAG_FULL_TIME;
  flags |= period_flag;
  flags &= ~MATCH_FLAG_TIME_UP;
  decision.clear();
  clock.stopped_time = 0.0f;
  half_clock.running_time = 0.0f;
  half_clock.added_time = 0.0f;
  start_info_text();
  laws.scrum_faults[0] = 0;
  laws.scrum_faults[1] = 0;
  decision.post(DECISION_KICK_OFF, nullptr, nullptr, &match_start_phase, VECTOR_3D(), 0.0f, 36, 0);
}

// A pause that suspends the texture pages needs a resume that brings them back, so the same value
// belongs in both calls, as pause_match_with_audio and resume_match_with_audio pass it.
void MATCH::pause(bool release) {
  flags |= MATCH_FLAG_PAUSED;
  if (release) scene_seam().suspend_texture_pages();
}

void MATCH::resume(bool reload) {
  flags &= ~MATCH_FLAG_PAUSED;
  if (reload) scene_seam().resume_texture_pages();
  clock.reset();
}

void MATCH::release_world_textures() { scene_seam().suspend_texture_pages(); }

void MATCH::reload_world_textures() { scene_seam().resume_texture_pages(); }

void MATCH::set_replay_playback(bool on) {
  if (on) {
    flags |= MATCH_FLAG_REPLAY_PLAYBACK;
  } else {
    flags &= ~MATCH_FLAG_REPLAY_PLAYBACK;
  }
}

void MATCH::find_farthest_world_point(VECTOR_3D& out) { scene_seam().find_farthest_vertex(out); }

// Without a match record the score reads as 0 and add_points does nothing. An index other than 1
// counts as team 0 in both, so a bad index cannot reach outside the record but does land on team
// 0.
int32_t MATCH::get_score(int32_t team_index) const {
  if (match_record == nullptr) return 0;
  return record_word(match_record, team_index == 1 ? 1 : 0, STAT_SCORE);
}

void MATCH::add_points(int32_t team_index, int32_t points) {
  if (match_record == nullptr) return;
  record_word(match_record, team_index == 1 ? 1 : 0, STAT_SCORE) += points;
}

float MATCH::get_team_strength(int32_t team_index) const { return options().team_strength[team_index == 1 ? 1 : 0]; }

// Turns the live decision round: the offender moves into the place of the other player and the
// award passes to the opposite team. A team value other than 0 also becomes 0. The offender field
// and the next phase stay as they were.
void MATCH::reverse_decision() {
  decision.live.other = decision.live.offender;
  decision.live.team = decision.live.team == 0 ? 1 : 0;
}

namespace {

// The ball carrier's team acts first; without a carrier the away team does.
void acting_order(TEAM*& first, TEAM*& second) {
  if (ball.has_carrier()) {
    first = &ball.carrier->get_team();
    second = &ball.carrier->get_opponents();
  } else {
    first = &teams[1];
    second = &teams[0];
  }
}

// Visits the first team's players, then the second's, then the officials, skipping empty places.
// The order has an effect, since a person acting later in the pass meets what earlier ones have
// already done. It is worked out afresh at the start of a pass, so if the ball changes hands while
// actions run, the animation pass that follows may begin with the other team.
template <class VISIT>
void visit_people(VISIT visit) {
  TEAM* first = nullptr;
  TEAM* second = nullptr;
  acting_order(first, second);
  for (TEAM* team : {first, second}) {
    for (PLAYER* player : team->by_ball_distance) {
      if (player != nullptr) visit(*player);
    }
  }
  for (int32_t i = 0; i < OFFICIAL_COUNT; ++i) {
    if (PERSON* official = match_officials.official(i)) visit(*official);
  }
}

}  // namespace

void MATCH::run_team_thinking() {
  visit_people([](PERSON& person) {
    person.run_current_action();
    person.apply_animation_turn();
  });
}

void MATCH::animate_people(float dt) {
  visit_people([dt](PERSON& person) { person.animate(dt); });
}

// Credits one slice of clock time. During the three kick phases named here possession goes to the
// kicking team, whoever last held the ball; otherwise to the carrier's team, and with a loose ball
// to its previous holder's. If nobody has held it, no possession is added, though territory still
// is.
void MATCH::accumulate_possession(float dt) {
  if (match_record == nullptr) return;
  int32_t phase = current_phase_id();
  int32_t possessing = -1;
  if (phase == PHASE_KICK_OFF_KICK || phase == PHASE_GOAL_KICK || phase == PHASE_CONVERSION_KICK) {
    possessing = kick_state.kicking_team;
  } else if (ball.has_carrier()) {
    possessing = ball.carrier->team_index;
  } else if (ball.previous_holder != nullptr) {
    possessing = ball.previous_holder->team_index;
  }
  if (possessing == 0 || possessing == 1) add_record_float(match_record, possessing, STAT_POSSESSION_TIME, dt);
  // Territory goes by the half the ball is in, and one team gets the time even on the halfway
  // line, where x = 0 counts as side 0. With the ball at x = 12 and teams[0] on side 1, the sides
  // differ and team 1 is credited.
  int32_t attacking_side = ball.get_position()->x >= 0.0f ? 0 : 1;
  int32_t credited = teams[0].side == attacking_side ? 0 : 1;
  add_record_float(match_record, credited, STAT_TERRITORY_TIME, dt);
}

// Raises the time-up flag once per half, when the half clock reaches its length, but does not stop
// play for it. The period can end from here just while a kick-off, restart or drop-out is waiting,
// so open play runs on past time.
void check_match_clock() {
  if (match.is_half_time() || match.is_full_time()) return;
  float length = match.get_half_length();
  float running = match.get_match_time();
  if (!match.is_time_up() && running >= length) {
    match.flags |= MATCH_FLAG_TIME_UP;
    clear_info_message();
  }
  float left = match.is_first_half() ? 2.0f * length - running : length - running;
  // Truncation turns an exact moment into a window: 240.9 and 240.0 both give 240, so the moods
  // are set again on the ticks in between. Around zero the window is twice as wide, because 0.9
  // and -0.9 both become 0.
  int32_t whole = static_cast<int32_t>(left);
  if (whole == 240 || whole == 180 || whole == 120 || whole == 60 || whole == 0) set_team_moods_by_score();
  int32_t phase = match.current_phase_id();
  if (phase == PHASE_KICK_OFF_KICK || phase == PHASE_RESTART_KICK || phase == PHASE_DROP_OUT_KICK) try_end_period();
}

namespace {

constexpr int32_t GAME_MODE_LEVEL_NEEDS_RESULT = 6;
constexpr int32_t FULL_TIME_EVENT = 48;

bool has_controller(int32_t team_index) { return team_at(team_index).get_controller_count() != 0; }

void end_match_at_full_time() {
  match.decision.clear_advantage();
  match.decision.post_period_end(DECISION_FULL_TIME);
  int32_t difference = match.get_score(0) - match.get_score(1);
  bool human = has_controller(0) || has_controller(1);
  // A level score cannot raise the cheer anyway, so what this test really holds back is the
  // full-time event, when a person plays in the mode that needs a result. The cheer itself needs a
  // controller on the winning side.
  if (!(human && match.options().game_mode == GAME_MODE_LEVEL_NEEDS_RESULT && difference == 0)) {
    if ((difference > 0 && has_controller(0)) || (difference < 0 && has_controller(1))) {
      audio_seam().crowd_play_end_of_period_cheer();
    }
    audio_seam().commentary_raise_event(FULL_TIME_EVENT);
  }
  match.clock.stopped_time = 0.0f;
  teams[0].clear_substitution_flags();
  teams[1].clear_substitution_flags();
  // With the clock flag down, later ticks count as stopped time, which was just set to zero and so
  // measures from the whistle. The full-time flag also makes check_match_clock return at once, so
  // the period is not ended twice.
  match.flags &= ~(MATCH_FLAG_FIRST_HALF | MATCH_FLAG_SECOND_HALF | MATCH_FLAG_TIME_UP | MATCH_FLAG_CLOCK_RUNNING);
  match.flags |= MATCH_FLAG_FULL_TIME;
  clear_info_message();
}

}  // namespace

void try_end_period() {
  // The half must have passed its length plus the added time: with 2400 and 90, nothing happens
  // before 2490. Time-up by itself is not enough.
  if (!match.is_time_up() || match.get_match_time() < match.get_half_length() + match.get_added_time()) return;
  if (match.is_first_half()) {
    match.decision.clear_advantage();
    match.decision.post_period_end(DECISION_HALF_TIME);
    match.clock.stopped_time = 0.0f;
    // Both half flags go, so the second-half test further down cannot also pass in this call and
    // end the match at half time.
    match.flags &= ~(MATCH_FLAG_FIRST_HALF | MATCH_FLAG_SECOND_HALF | MATCH_FLAG_TIME_UP | MATCH_FLAG_CLOCK_RUNNING);
    match.flags |= MATCH_FLAG_HALF_TIME;
    clear_info_message();
  }
  if (match.is_second_half()) end_match_at_full_time();
  clear_info_message();
}

void set_team_moods_by_score() {
  int32_t difference = match.get_score(0) - match.get_score(1);
  float length = match.get_half_length();
  float running = match.get_match_time();
  float left = match.is_first_half() ? 2.0f * length - running : length - running;
  uint32_t mood_0 = 0;
  uint32_t mood_1 = 0;
  bool last_window = !match.is_first_half() && match.is_time_up();
  if (!team_moods_for(left, difference, mood_0, mood_1, last_window)) return;
  // The low seven bits hold the score mood and are replaced whole; the higher bits are kept. For
  // example 0x185 with a new mood of 0x02 becomes 0x182. When team_moods_for answers false,
  // neither team is touched.
  teams[0].mood_flags = (teams[0].mood_flags & ~0x7fu) | mood_0;
  teams[1].mood_flags = (teams[1].mood_flags & ~0x7fu) | mood_1;
}

void reset_teams_for_set_piece() {
  // The commit bits and the chasers only: the players keep their motion, which the set pieces
  // place themselves.
  for (TEAM& team : teams) team.clear_commits_and_chasers();
  // Asks step_match for one extra tick after the current one. Clearing the run bit matters: left
  // set from an earlier set piece, it would make the new request look already served.
  match.settle_flags |= SETTLE_REQUESTED;
  match.settle_flags &= ~SETTLE_TICK_RUN;
  if (front_end_seam().is_dialogue_active() != 0) front_end_seam().close_dialogue_box(1, 1, 1);
}

// Injury replacements for both teams go before ordinary substitutions. The result is true when at
// least one of either kind was carried out.
bool apply_pending_substitutions() {
  bool done = false;
  for (TEAM& team : teams) {
    if (!team.is_injury_replacement_pending()) continue;
    team.handle_injury();
    done = true;
  }
  for (TEAM& team : teams) {
    if (!team.is_substitution_pending()) continue;
    team.carry_out_substitution();
    done = true;
  }
  return done;
}

void start_match(int32_t* match_record, const MATCH_OPTIONS_VIEW* options) {
  install_match_seam(&match_side_of_model);
  // The shared table is constant, so the replay entries are put into a local copy before it is
  // installed.
  BALL_SERVICES_SEAM ball_services = match_side_of_ball;
  fill_replay_ball_services(ball_services);
  install_ball_services_seam(&ball_services);
  install_score_line_source(fill_score_line);
  // The game time that times effects, crowd, commentary and replays starts again with each match.
  match.clock.total_time = 0.0f;
  match.clock.stopped_time = 0.0f;
  match.time_scale = 1.0f;
  // What every pick or wander step of the last match turned starts again from its start-up value.
  reset_reaction_wander_offset();
  reset_fidget_weights();
  // The last match's last kick is no kick of this one: the first kick-off's camera reads it.
  kick_state.clear_last_kick();
  // Open play's realignment, kept from one stretch of open play to the next, is none of the last
  // match's.
  open_play_phase.realign_flag = 0;
  // The record and options are set before anything below reads them through the match; until then
  // options() would still answer with the last match's.
  match.match_record = match_record;
  match.match_options = options;
  const MATCH_OPTIONS_VIEW& view = match.options();
  bool training = view.game_mode == GAME_MODE_TRAINING;
  if (training) {
    // Both branches write the flag because the match object outlives a match, and a training
    // session would otherwise leave the referee off for the next one.
    match.flags |= MATCH_FLAG_REFEREE_OFF;
  } else {
    match.flags &= ~MATCH_FLAG_REFEREE_OFF;
  }
  const MATCH_SCENE_SEAM& scene = scene_seam();
  int32_t software = scene.is_software();
  scene.reset_texture_pages();
  scene.load_venue(software, training ? 1 : 0);
  scene.alloc_replay(settings_seam().replay_size());
  // The officials' records are filled here, ahead of match_officials.start, which is handed them
  // further down.
  for (int32_t i = 0; i < OFFICIAL_COUNT; ++i) make_random_player(*official_record(i), i);
  // The ball is back on the centre spot before the teams line up round it: their lists are
  // sorted by their distance from it, and a later match must not sort them by where the last
  // one left it.
  ball.reset_spin_model();
  ball.place_for_restart(VECTOR_3D());
  // side0_team names the team that begins on side 0. With 1, teams[1] gets side 0 and teams[0]
  // side 1; other values put team 0 there. Squads go by team, not by side.
  int32_t first = view.side0_team == 1 ? 1 : 0;
  teams[first].init(first, 0, squad_for_side(first));
  teams[1 - first].init(1 - first, 1, squad_for_side(1 - first));
  if (software != 0) scene.alloc_sw_merge_buffers();
  match_officials.start(official_record(0), official_record(1), official_record(2));
  match_officials.officials[REFEREE].signal_flag = 0;
  scene.start_cameras(training ? CAMERA_STILL : CAMERA_INTRO, view.camera);
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  audio.crowd_start_match();
  audio.sfx_start_match();
  audio.commentary_start_match();
  load_info_text();
  proximity_grid.clear();
  scene.set_weather(view.weather_kind);
  scene.init_wind(view.wind);
  reset_lineouts();
  set_contest_join_intervals();
  reset_scrum_stats();
  // The period flags must go before reset_period, which adds the new period's flag to whatever is
  // still set. The referee flag is not in this list because it was settled above.
  match.flags &= ~(MATCH_FLAG_FIRST_HALF | MATCH_FLAG_SECOND_HALF | MATCH_FLAG_HALF_TIME | MATCH_FLAG_FULL_TIME |
                   MATCH_FLAG_5 | MATCH_FLAG_TIME_UP | MATCH_FLAG_CLOCK_RUNNING);
  match.reset_period();
  for (TEAM& team : teams) {
    team.substitution_pending = 0;
    team.injury_pending = 0;
  }
  match.previous_phase_id = 0;
  // Clears the kick-off decision that reset_period has just posted and enters the phase directly,
  // so a match does not open with a stoppage event.
  enter_match_start();
}

void enter_match_start() {
  match.decision.clear_advantage();
  match.decision.clear();
  match.settle_flags = 0;
  enter_phase(&match_start_phase, ENTRY_MATCH_START);
}

// Gives back what start_match took. Something newly loaded or allocated there needs its release
// here, or it stays behind when the next match starts.
void end_match() {
  teams[0].reset_controllers();
  teams[1].reset_controllers();
  match_officials.end();
  const MATCH_SCENE_SEAM& scene = scene_seam();
  scene.free_venue(scene.is_software());
  scene.release_texture_pages();
  scene.stop_cameras();
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  audio.crowd_unload();
  audio.sfx_unload();
  audio.unload_commentary();
  // Replays switched off during the match still leave their rings to free.
  scene.free_replay();
  stop_info_text();
}

void step_match() {
  if (match.current_phase == nullptr) return;
  float dt = clock_real_delta(match.clock) * match.time_scale;
  // The limit applies after scaling, so a long frame makes the game run slow for a moment instead
  // of moving players and ball too far in one tick.
  if (dt > MAX_TICK) dt = MAX_TICK;
  if (match.is_paused()) {
    controls_seam().poll_input_devices();
    if (match.is_replay_playback()) {
      scene_seam().update_replay_playback();
      scene_seam().update_camera();
      audio_seam().crowd_step_fades();
    }
  } else {
    controls_seam().poll_input_devices();
    tick_match(dt);
    // The extra tick has a fixed length and runs before run_match_frame draws, so the picture
    // shows a set piece after its settling tick. The run bit is set afterwards, which means a
    // request made during the extra tick counts as served and does not cause another one in the
    // next step.
    if ((match.settle_flags & SETTLE_REQUESTED) != 0 && (match.settle_flags & SETTLE_TICK_RUN) == 0) {
      controls_seam().poll_input_devices();
      tick_match(SETTLE_TICK);
      match.settle_flags |= SETTLE_TICK_RUN;
    }
  }
  // Read after the ticks, so a switch into a kick at goal made in this step already brings the
  // wind update. The update also runs while the match is paused.
  int32_t phase = match.current_phase_id();
  if (phase == PHASE_CONVERSION_KICK || phase == PHASE_GOAL_KICK) scene_seam().update_wind(dt);
}

void pause_match_with_audio() {
  match.pause(true);
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  audio.crowd_take_snapshot();
  audio.sfx_pause_rain();
}

void resume_match_with_audio() {
  match.resume(true);
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  audio.crowd_restore_snapshot();
  audio.sfx_resume_rain();
}

namespace {

void finish_both_set_plays() {
  teams[0].set_play_control.finish_play(true);
  teams[1].set_play_control.finish_play(true);
}

// Handles a pending decision in one of four ways. Without advantage, its phase is entered now.
// Under advantage, a true answer from check_advantage brings back the saved decision and enters
// its phase; failing that, a score ends the advantage and is held over for a tick; anything else
// is dropped and the current phase carries on. The stoppage event and the stored previous phase id
// come first in all four cases.
void switch_by_decision() {
  REFEREE_DECISION& decision = match.decision;
  audio_seam().commentary_raise_event(STOPPAGE_EVENT);
  if (match.current_phase != nullptr) match.previous_phase_id = match.current_phase->id;
  if (!decision.is_advantage()) {
    // The running set plays end with the stoppage and are scored while it is still pending.
    finish_both_set_plays();
    MATCH_PHASE* next = decision.live.next_phase != nullptr ? decision.live.next_phase : phase_by_id(PHASE_OPEN_PLAY);
    // Dropped before the new phase is entered, so a decision posted by that phase's enter()
    // survives and is handled on the next tick.
    decision.live.pending = 0;
    if (match.watcher != nullptr && match.watcher->decision_handled != nullptr) {
      match.watcher->decision_handled(decision.live);
    }
    // Set ahead of enter_phase so that announce() already runs with the new phase as the current
    // one.
    match.current_phase = next;
    decision.announce();
    enter_phase(next, ENTRY_DECISION);
  } else if (decision.check_advantage(match.get_match_time())) {
    finish_both_set_plays();
    // The saved decision replaces the live one before the watcher is told, so the watcher sees the
    // decision play is going back to, not the one that ended the advantage.
    decision.restore_saved();
    if (match.watcher != nullptr && match.watcher->decision_handled != nullptr) {
      match.watcher->decision_handled(decision.live);
    }
    MATCH_PHASE* next = decision.announce_advantage_over();
    decision.clear_advantage();
    decision.live.pending = 0;
    enter_phase(next != nullptr ? next : phase_by_id(PHASE_OPEN_PLAY), ENTRY_ADVANTAGE_OVER);
  } else if (decision.live.type >= DECISION_TRY && decision.live.type <= DECISION_PENALTY_GOAL_GOOD) {
    // The advantage test has dropped the pending score with the advantage; the score itself
    // must still switch, on the next tick.
    decision.clear_advantage();
    // With the advantage gone, the next tick takes the first branch and switches by the score. The
    // test above is a range of decision kinds, so the scoring kinds must stay together in their
    // enumeration.
    decision.live.pending = 1;
  } else {
    decision.live.pending = 0;
  }
  match.laws.grounding_flag = 0;
}

}  // namespace

// Advances the match by dt. Orders come first, from the phase and the officials; then collisions,
// actions, animation and the ball; then sorting, camera and rain; and the phase switch near the
// end, so a new phase gets its first update on the following tick. Moving a step changes whether
// its readers see this tick's values or the last one's.
void tick_match(float dt) {
  MATCH_CLOCK& clock = match.clock;
  clock.frame_delta = dt;
  bool has_phase = match.current_phase != nullptr;
  // A tick counts either as playing time or as stopped time, not both. Possession and territory
  // grow just with the playing time, so they stand still during stoppages.
  if (match.is_clock_running()) {
    match.half_clock.advance(dt);
    if (has_phase) match.accumulate_possession(dt);
  } else {
    clock.add_stopped_time(dt);
  }
  if (has_phase) check_match_clock();
  // A pass back still marked as running after the maul contest has been left is cleared before the
  // phases work, so it cannot carry into other play.
  if (maul_state.pass_back_running != 0 && match.current_phase_id() != PHASE_MAUL_CONTEST) reset_maul_state();
  const MATCH_SCENE_SEAM& scene = scene_seam();
  scene.clear_markers();
  proximity_grid.update();
  if (match.current_phase != nullptr) match.current_phase->update();
  match_officials.give_standing_orders();
  if (match.current_phase != nullptr) {
    // The snapshots are taken between the two phase calls, so late_update() works with controller
    // states newer than those update() could see.
    controls_seam().update_controller_snapshots();
    match.current_phase->late_update();
  }
  teams[0].close_action_windows();
  teams[1].close_action_windows();
  match_officials.clear_order_flags();
  resolve_player_collisions();
  match.run_team_thinking();
  match.animate_people(dt);
  // The ball moves after the people have acted and been animated, so it works from this tick's
  // poses.
  ball.update(dt);
  has_phase = match.current_phase != nullptr;
  if (replays_on()) {
    // With replays on, total time stands still during playback, and the sound updates below, which
    // are timed by it, stand still with it. placement_flag stays set until a frame has been
    // recorded.
    if (has_phase && !match.is_replay_playback() && !match.is_paused()) {
      clock.add_total_time(dt);
      scene.record_replay_frame();
      match.placement_flag = 0;
    }
  } else if (has_phase && !match.is_paused()) {
    clock.add_total_time(dt);
  }
  // Sorted once the ball has moved, so the next tick's passes over the players use their new
  // distances from it.
  teams[0].resort_players();
  teams[1].resort_players();
  match_officials.replace_finished_orders();
  scene.update_camera();
  if (scene.is_rain_enabled() != 0) {
    VECTOR_3D eye = scene.camera_eye();
    VECTOR_3D target = scene.camera_target();
    // The rain uses another space: a hundred times the scale, with x and y reversed and z kept. An
    // eye at (1, -2, 3) becomes (-100, 200, 300). Eye and target must be converted alike or the
    // view direction would be wrong.
    scene.update_rain(VECTOR_3D(eye.x * -100.0f, eye.y * -100.0f, eye.z * 100.0f),
                      VECTOR_3D(target.x * -100.0f, target.y * -100.0f, target.z * 100.0f), dt);
  }
  // A pending decision means the phase is not asked for its successor in this tick, so the two
  // routes cannot both switch.
  if (match.decision.is_pending()) {
    switch_by_decision();
  } else if (match.current_phase != nullptr) {
    MATCH_PHASE* result = match.current_phase->next();
    match.next_result = result;
    // Null and the phase itself both mean "stay", so enter() is not run again. Unlike a decision,
    // this route raises no stoppage event and does not finish the running set plays.
    if (result != nullptr && result != match.current_phase) {
      match.previous_phase_id = match.current_phase->id;
      enter_phase(result, ENTRY_NEXT);
    }
  }
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  audio.sfx_update_weather(clock.total_time);
  audio.crowd_update(clock.total_time);
  audio.commentary_update(clock.total_time);
  if (match.watcher != nullptr && match.watcher->tick_ended != nullptr) match.watcher->tick_ended();
}

void draw_match() {
  // The world goes first so that the panels lie on top of it.
  scene_seam().draw_world_frame();
  front_end_seam().draw_panel_boxes();
}

void run_match_frame() {
  step_match();
  // A plain pause draws nothing here; during replay playback the match is paused too, but its
  // pictures still have to be shown.
  if (!match.is_paused() || match.is_replay_playback()) draw_match();
}
