/*
 * Steps a set of people through fixed ticks and stands in for the match around them. Four constant
 * tables of callbacks read and write the one global lab, so a scenario scripts an answer by
 * setting a field and afterwards reads what the actions did from the same place. A run calls
 * clear, places people and then ticks. When match teams are used, set_up_teams comes before
 * add_player, because it moves every team player. Each tick ends by comparing each person with the
 * state kept from the tick before, which is how clip changes and stuck clips are noticed.
 */
#include "action_lab/lab_world.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "action_lab/lab_view.h"
#include "actions/actions_world_seam.h"
#include "actions/unbuilt_actions.h"
#include "animation/animation_services.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "match_model/player_collisions.h"
#include "match_model/presentation_seam.h"
#include "match_model/proximity_grid.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"

LAB_WORLD lab;

namespace {

// The mask keeps the index inside the two entries: team 3 reads entry 1, and so does -1.
float strength(int32_t team) { return lab.team_strength[team & 1]; }
float frame_time() { return lab.dt; }
int32_t none() { return 0; }
// All three outputs are written, so the caller reads an empty record whatever its variables held
// before.
void no_scrums(int32_t, float& gain, int32_t& put_ins, int32_t& won) {
  gain = 0.0f;
  put_ins = 0;
  won = 0;
}
int32_t phase_now() { return lab.phase; }
// Built once at start-up, but the callbacks read lab when they are called, so a scenario may
// change a field between ticks and the next answer follows it.
const MATCH_SEAM lab_match = [] {
  MATCH_SEAM t{};
  t.team_strength = strength;
  t.frame_time = frame_time;
  t.weather_kind = none;
  t.phase_id = phase_now;
  t.scrum_record = no_scrums;
  t.scrum_engaged = [] { return lab.scrum.engaged; };
  t.push_body_heading = [] { return lab.scrum.heading; };
  return t;
}();

int32_t is_first_half() { return lab.first_half; }
float match_time() { return lab.time; }
float half_length() { return lab.half_length; }

// Every call the actions make to the world is printed, a player named by team and slot.
void say(const char* format, ...) {
  // A longer line is cut at 255 characters and still terminated; the count below works on the cut
  // text.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::printf("%8.3f %s\n", lab.time, line);
  // Counted by the call's name, the word after "world: ", "effect: " or "kit: ".
  const char* name = std::strchr(line, ' ');
  // For "world: set_grounding team 0 slot 4" the first space follows the prefix and the second
  // ends the name, so the key is "set_grounding". "world: raise_realignment" has no second space
  // and its key runs to the end of the line. A new message has to keep this prefix-and-name shape,
  // or it is counted under the wrong word.
  if (name != nullptr) {
    const char* end = std::strchr(name + 1, ' ');
    ++lab.calls[std::string(name + 1, end != nullptr ? end : name + std::strlen(name))];
  }
}

int32_t team_of(const PLAYER* p) { return p != nullptr ? p->team_index : -1; }
int32_t slot_of(const PLAYER* p) { return p != nullptr ? p->slot : -1; }

void set_lead_ready(int32_t team, uint8_t v) {
  lab.lead_ready[team & 1] = v;
  say("world: set_lead_ready team %d %d", static_cast<int>(team), static_cast<int>(v));
}
// Asking is printed and counted as well as setting, so lab.calls shows how often the actions
// looked at the flag.
int32_t grounding_flag() {
  say("world: grounding_flag %d", static_cast<int>(lab.grounding));
  return lab.grounding;
}
// The flag stays up, with the last player who set it, until clear or a scenario lowers it.
void set_grounding(PLAYER* p) {
  lab.grounding = 1;
  lab.grounding_player = p;
  say("world: set_grounding team %d slot %d", static_cast<int>(team_of(p)), static_cast<int>(slot_of(p)));
}
int32_t pending_decision_type() {
  say("world: pending_decision_type %d", static_cast<int>(lab.pending_decision));
  return lab.pending_decision;
}
void kick_catcher(PLAYER& p) { say("world: kick_tracker_set_catcher team %d slot %d", p.team_index, p.slot); }
void pass_catcher(PLAYER& p) { say("world: pass_tracker_set_catcher team %d slot %d", p.team_index, p.slot); }
void note_pass(PLAYER& p) { say("world: pass_tracker_note_pass team %d slot %d", p.team_index, p.slot); }
void note_pass_flags(PLAYER& p, uint32_t f) {
  say("world: pass_tracker_note_pass_flags team %d slot %d flags 0x%x", p.team_index, p.slot, static_cast<unsigned>(f));
}
void tracked_player(PLAYER& p) { say("world: pass_tracker_set_player team %d slot %d", p.team_index, p.slot); }

// Two buffers are used in turn so that one printed line can name two players. A third name in the
// same call would overwrite the first. A null player returns the constant text and uses up no
// buffer.
const char* who(const PLAYER* p) {
  static char text[2][40];
  static int next = 0;
  if (p == nullptr) return "none";
  char* out = text[next++ & 1];
  std::snprintf(out, sizeof text[0], "team %d slot %d", p->team_index, p->slot);
  return out;
}

// The decision is only recorded, with the time it was posted. The phase and the pending decision
// stay as the scenario set them, so a scenario that wants play to move on has to change them
// itself.
void post_decision(int32_t type, PLAYER* offender, PLAYER* other, int32_t next_phase, const VECTOR_3D& mark,
                   int32_t info_text, int32_t decision_text) {
  lab.decisions.push_back(LAB_DECISION{type, offender, other, next_phase, mark, info_text, decision_text, lab.time});
  lab.note("decision type %d, offender %s, other %s, next phase %d, mark (%.2f, %.2f), info %d, text %d", type,
           who(offender), who(other), next_phase, mark.x, mark.z, info_text, decision_text);
}

int32_t previous_phase_id() { return lab.previous_phase; }

void add_statistic(int32_t team, int32_t word) {
  // A team or word out of range is dropped without a line, not masked as set_lead_ready does it;
  // 211 is the length of each team's block in lab.statistics.
  if (team < 0 || team > 1 || word < 0 || word >= 211) return;
  ++lab.statistics[team][word];
  lab.note("statistic %d of team %d now %d", word, team, lab.statistics[team][word]);
}

void maul_pair(PLAYER* carrier, PLAYER* tackler) { lab.note("maul forming pair: carrier %s, tackler %s", who(carrier), who(tackler)); }

// The answer is not used up: the same value is given at each question until the scenario changes
// maul_answer, and maul_questions tells how often it was asked.
int32_t maul_end() {
  ++lab.maul_questions;
  return lab.maul_answer;
}

void user_camera() { ++lab.camera_returns; }
void boo() {
  ++lab.boos;
  lab.note("the crowd boos");
}
void big_cheer() {
  ++lab.big_cheers;
  lab.note("the crowd cheers");
}
void commentary_event(int32_t code, PLAYER* player, PLAYER* other) {
  lab.note("commentary event %d, %s, %s", code, who(player), who(other));
}

ACTIONS_WORLD_SEAM lab_world() {
  // The empty braces initialise the whole table first, so an entry not filled below holds its
  // default and not garbage.
  ACTIONS_WORLD_SEAM w{};
  w.is_first_half = is_first_half;
  w.match_time = match_time;
  w.half_length = half_length;
  w.set_lead_ready = set_lead_ready;
  w.request_camera_mode = [](int32_t mode) { say("world: request_camera_mode %d", static_cast<int>(mode)); };
  w.decision_awarded_team = [] {
    say("world: decision_awarded_team %d", static_cast<int>(lab.awarded_team));
    return lab.awarded_team;
  };
  // Reading and setting the judges' bits prints nothing and adds nothing to lab.calls.
  w.judge_state = [](const PERSON& judge) { return lab.judge_state_of(judge); };
  w.set_judge_state = [](PERSON& judge, int32_t bits) { lab.set_judge_state(judge, bits); };
  // Noted bits and added flags go on the same list in the order of the calls; only the printed
  // name tells which of the two a value came from.
  w.kick_tracker_note_kick = [](uint32_t bits) {
    say("world: kick_tracker_note_kick 0x%x", static_cast<unsigned>(bits));
    lab.kick_bits.push_back(bits);
  };
  w.kick_tracker_add_flags = [](uint32_t bits) {
    say("world: kick_tracker_add_flags 0x%x", static_cast<unsigned>(bits));
    lab.kick_bits.push_back(bits);
  };
  w.kick_tracker_set_player = [](PLAYER& p) { say("world: kick_tracker_set_player team %d slot %d", p.team_index, p.slot); };
  w.grounding_flag = grounding_flag;
  w.set_grounding = set_grounding;
  w.pending_decision_type = pending_decision_type;
  w.kick_tracker_set_catcher = kick_catcher;
  w.pass_tracker_set_catcher = pass_catcher;
  w.pass_tracker_note_pass = note_pass;
  w.pass_tracker_note_pass_flags = note_pass_flags;
  w.pass_tracker_set_player = tracked_player;
  w.post_decision = post_decision;
  w.previous_phase_id = previous_phase_id;
  w.add_statistic = add_statistic;
  w.maul_forming_set_pair = maul_pair;
  w.maul_forming_request_end = maul_end;
  w.return_to_user_camera = user_camera;
  w.crowd_play_boo = boo;
  w.crowd_play_big_cheer = big_cheer;
  w.commentary_raise_event_with_players = commentary_event;
  w.contest_active = [] { return lab.contest_active; };
  w.push_body_position = [](VECTOR_3D& out) { out = lab.push_body; };
  w.scrum_against_head = [] { return lab.scrum.against_head; };
  w.scrum_feed_position = [](VECTOR_3D& out) { out = lab.scrum.feed; };
  // A flag is printed as it is raised; the strike raises its flag again every tick.
  w.set_scrum_struck = [](int32_t team) {
    // Returning before the print also keeps the count down: however many ticks the strike lasts,
    // lab.calls gains one set_scrum_struck for each team until the record is reset.
    if (team < 0 || team > 1 || lab.scrum.struck[team] != 0) return;
    lab.scrum.struck[team] = 1;
    say("world: set_scrum_struck team %d", static_cast<int>(team));
  };
  w.set_scrum_half_done = [] {
    // The old value is tested before the store, so only the first raise is printed and counted;
    // the two flags below work the same way.
    if (lab.scrum.half_done == 0) say("world: set_scrum_half_done");
    lab.scrum.half_done = 1;
  };
  w.set_scrum_no8_done = [] {
    if (lab.scrum.no8_done == 0) say("world: set_scrum_no8_done");
    lab.scrum.no8_done = 1;
  };
  w.set_scrum_other_half_done = [] {
    if (lab.scrum.other_half_done == 0) say("world: set_scrum_other_half_done");
    lab.scrum.other_half_done = 1;
  };
  w.ruck_team = [] { return lab.ruck_team; };
  w.ruck_note_binder = [] {
    // Binders are counted in pairs. The first call leaves one_bound 1 and formed 0, the second
    // one_bound 0 and formed 1. A third sets one_bound again while formed stays 1.
    if (lab.ruck_one_bound != 0) {
      lab.ruck_one_bound = 0;
      lab.ruck_formed = 1;
    } else {
      lab.ruck_one_bound = 1;
    }
    say("world: ruck_note_binder one_bound %d formed %d", lab.ruck_one_bound, lab.ruck_formed);
  };
  w.raise_realignment = [] { say("world: raise_realignment"); };
  w.set_maul_ball_passing = [](uint8_t v) {
    // Printed before the store so that the line can show the old value next to the new one.
    say("world: set_maul_ball_passing %d->%d", lab.maul_ball_passing, v);
    lab.maul_ball_passing = v;
  };
  w.set_maul_pass_back_running = [](uint8_t v) {
    say("world: set_maul_pass_back_running %d->%d", lab.maul_pass_back_running, v);
    lab.maul_pass_back_running = v;
  };
  w.set_maul_over = [](uint8_t v) {
    say("world: set_maul_over %d", v);
    lab.maul_over = v;
  };
  w.tackle_maul_place = [](VECTOR_3D& out) { out = lab.tackle_maul_place; };
  w.lineout_touchline = [] { return lab.lineout_touchline; };
  // The cast gives the caller a pointer it cannot write through. It points at lab's own six
  // entries, not at a copy, so later changes by a scenario are seen through it.
  w.lineout_maul_shape = [] { return static_cast<const VECTOR_3D*>(lab.lineout_maul_shape); };
  w.lineout_tracker_set_other_player = [](PLAYER* p) {
    say("world: lineout_tracker_set_other_player team %d slot %d", p != nullptr ? p->team_index : -1, p != nullptr ? p->slot : -1);
  };
  return w;
}

const ACTIONS_WORLD_SEAM lab_world_seam = lab_world();

// The arrival table follows the ball as in the match; effects are printed.
BALL_SERVICES_SEAM lab_ball_services() {
  BALL_SERVICES_SEAM services{};
  services.age_arrival_table = [] { ball_intercept_table.age(); };
  services.mark_arrival_table_stale = [] { ball_intercept_table.mark_stale(); };
  services.play_effect = [](int32_t slot) { say("effect: play_effect %d", static_cast<int>(slot)); };
  return services;
}
const BALL_SERVICES_SEAM lab_services = lab_ball_services();

PRESENTATION_SEAM lab_presentation() {
  PRESENTATION_SEAM seam{};
  seam.set_kit_region_state = [](PLAYER_APPEARANCE&, int32_t region, int32_t state) {
    say("kit: set_kit_region_state region %d state %d", static_cast<int>(region), static_cast<int>(state));
  };
  seam.muddy_all_kit_regions = [](PLAYER&) {
    say("kit: muddy_all_kit_regions");
    ++lab.mud_all;
  };
  return seam;
}
const PRESENTATION_SEAM lab_presentation_seam = lab_presentation();

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The tables are handed over by address, which works because they live as long as the program. The
// last handler keeps the first unbuilt action's report for stop_after_unbuilt_action to find at
// the end of a tick.
void install_lab_stand_ins() {
  install_match_seam(&lab_match);
  install_actions_world_seam(&lab_world_seam);
  install_ball_services_seam(&lab_services);
  install_presentation_seam(&lab_presentation_seam);
  install_unbuilt_action_handler(keep_first_unbuilt_action);
}

PERSON& LAB_WORLD::add_person(const VECTOR_3D& at, float heading, int32_t team) {
  // Each person is allocated on his own so that his address holds when the vector grows; people
  // and the returned reference both depend on it.
  own_people.push_back(std::make_unique<PERSON>());
  PERSON& p = *own_people.back();
  // Poses are dealt out by index: the first person gets 0, and after PERSON_POSE_COUNT people the
  // numbers start again at 0, so from then on two people share a pose.
  p.pose = static_cast<int32_t>(own_people.size() - 1) % PERSON_POSE_COUNT;
  p.team_index = team;
  p.side = team;
  p.attributes.pace = 0.5f;
  p.attributes.agility = 1.0f;
  animation_seam().pose_set_height(p.pose, STANDARD_BODY_HEIGHT);
  p.body_scale = 1.0f;
  p.derive_speeds(0.5f);
  p.reset_motion(at, heading);
  // With the target on his own spot he has no distance to cover until a scenario gives him one.
  p.move_target = at;
  // Comes last, so that the first report compares against the finished set-up and not a half-built
  // person.
  watch(p);
  return p;
}

void LAB_WORLD::add_team_player(PLAYER& player) {
  // One team player switches on the grid, the collision pass and the ball for the whole world
  // until clear. The player still belongs to his team; only a pointer is kept. Add him once per
  // run, since a second entry would step him twice a tick.
  team_play = true;
  watch(player);
}

bool LAB_WORLD::set_up_teams() {
  // The squads are loaded once per program run and the teams are initialised from them at every
  // call. A failed load leaves the flag down, so the next call tries again.
  static bool loaded = false;
  if (!loaded) {
    if (load_team_squad(3, 0) == nullptr || load_team_squad(1, 1) == nullptr) return false;
    loaded = true;
  }
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) {
      // Slot 0 stands at z = -30 and each further slot 4 m on, so slot 10 is at z = 10.
      p.reset_motion(VECTOR_3D(p.team_index == 0 ? -60.0f : 60.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(p.slot)),
                     0.0f);
      // Players start committed; add_player calls set_free for those who take part.
      p.set_committed();
    }
    team.resort_all_lists();
  }
  return true;
}

PLAYER& LAB_WORLD::add_player(int32_t team, int32_t slot, const VECTOR_3D& at, float heading) {
  // The team is masked but the slot is not checked, so it must be a valid index into the team's
  // players.
  PLAYER& p = teams[team & 1].players[slot];
  p.reset_motion(at, heading);
  p.move_target = at;
  p.set_free();
  add_team_player(p);
  return p;
}

int32_t LAB_WORLD::judge_state_of(const PERSON& judge) const {
  for (const auto& [who, bits] : judge_states) {
    if (who == &judge) return bits;
  }
  // A judge whose bits were never set answers 0.
  return 0;
}

void LAB_WORLD::set_judge_state(const PERSON& judge, int32_t bits) {
  // One entry per judge, found by address: a second set overwrites the first and does not add
  // another.
  for (auto& [who, kept] : judge_states) {
    if (who == &judge) {
      kept = bits;
      return;
    }
  }
  judge_states.emplace_back(&judge, bits);
}

void LAB_WORLD::watch(PERSON& p) {
  // Both lists grow together, so index i means the same person in each; report relies on that.
  people.push_back(&p);
  watches.push_back(WATCH{p.anim_state.anim, p.anim_state.time, p.motion_flags, 0});
}

// Destroys the lab's own people, so references from add_person end here, while team players live
// on in their teams. The judges' bits must go too, as they are keyed by the addresses just freed.
// The failed flag is left alone: a failure in one scenario outlasts the next one's clear.
void LAB_WORLD::clear() {
  people.clear();
  own_people.clear();
  watches.clear();
  judge_states.clear();
  time = 0.0f;
  team_play = false;
  collisions = true;
  grounding = 0;
  grounding_player = nullptr;
  pending_decision = -1;
  calls.clear();
  team_strength[0] = team_strength[1] = 0.5f;
  phase = 0;
  previous_phase = 0;
  maul_answer = 0;
  maul_questions = 0;
  decisions.clear();
  for (auto& block : statistics) {
    for (int32_t& word : block) word = 0;
  }
  boos = 0;
  big_cheers = 0;
  camera_returns = 0;
  contest_active = 0;
  push_body = ZERO_VECTOR;
  scrum = SCRUM{};
  ruck_team = -1;
  ruck_one_bound = 0;
  ruck_formed = 0;
  maul_ball_passing = 0;
  maul_pass_back_running = 0;
  maul_over = 0;
  tackle_maul_place = ZERO_VECTOR;
  lineout_touchline = 0;
  for (VECTOR_3D& v : lineout_maul_shape) v = ZERO_VECTOR;
}

// Unlike say, this has no length limit and adds nothing to lab.calls.
void LAB_WORLD::note(const char* format, ...) {
  std::printf("%8.3f ", time);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
}

void LAB_WORLD::expect(bool ok, const char* format, ...) {
  std::printf("%s ", ok ? "ok  " : "FAIL");
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  // The flag is only raised here, never lowered, and the scenario carries on, so a later check
  // that passes cannot hide an earlier failure.
  if (!ok) failed = true;
}

void LAB_WORLD::summary() const {
  std::printf("summary after %.3f s:\n", time);
  for (size_t i = 0; i < people.size(); ++i) {
    const PERSON& p = *people[i];
    std::printf("  p%zu at (%.3f, %.3f) heading %.4f speed %.3f clip %d at %.3f flags 0x%03x action kind %d\n", i,
                p.kinematics.position.x, p.kinematics.position.z, p.kinematics.heading, p.get_speed(),
                p.anim_state.anim, p.anim_state.time, p.motion_flags,
                p.current_action != nullptr ? p.current_action->kind : -1);
  }
}

void LAB_WORLD::report(size_t i) {
  PERSON& p = *people[i];
  WATCH& w = watches[i];
  // Infinities fail this test as well as NaN, and it runs whether verbose is on or not.
  if (!finite(p.kinematics.position) || !finite(p.kinematics.velocity) || !std::isfinite(p.kinematics.heading) ||
      !std::isfinite(p.anim_state.time)) {
    expect(false, "person %zu has a value that is not a number", i);
  }
  const int32_t anim = p.anim_state.anim;
  // A time lower than last tick's in the same clip means it began again: 0.79 followed by 0.01 is
  // a restart, not a change of clip.
  if (verbose && (anim != w.anim || p.anim_state.time < w.time)) {
    if (anim == w.anim) {
      note("p%zu clip %d ends and starts again", i, anim);
    } else {
      note("p%zu clip %d ends, clip %d starts at %.3f", i, w.anim, anim, p.anim_state.time);
    }
  }
  if (verbose && p.motion_flags != w.motion) note("p%zu motion flags 0x%03x -> 0x%03x", i, w.motion, p.motion_flags);
  // A clip held at its end tick after tick means nothing took over when it ended.
  const float end = animation_seam().clip_end_time(anim);
  w.stuck = p.anim_state.time >= end && anim == w.anim ? w.stuck + 1 : 0;
  // Tested for equality so that one long hold fails once and not on each later tick. With the
  // defaults, 30 ticks at 1/60 s is half a second.
  if (w.stuck == watchdog_ticks) expect(false, "watchdog: p%zu clip %d has sat at its end for %d ticks", i, anim, w.stuck);
  // Stored last, because the comparisons above need the values of the tick before.
  w.anim = anim;
  w.time = p.anim_state.time;
  w.motion = p.motion_flags;
}

// Each pass goes over everybody before the next begins, so no action runs while some people are
// already animated for this tick and others are not.
void LAB_WORLD::tick() {
  if (team_play) proximity_grid.update();
  for (PERSON* p : people) p->close_action_window();
  if (team_play && collisions) resolve_player_collisions();
  for (PERSON* p : people) p->run_current_action();
  for (PERSON* p : people) p->animate(dt);
  if (team_play) ball.update(dt);
  for (PERSON* p : people) p->drop_finished_action();
  // The clock moves between the actions and the reports. In the first tick a world call is
  // therefore printed at 0.000 and a clip change at 0.017.
  time += dt;
  for (size_t i = 0; i < people.size(); ++i) report(i);
  lab_view.draw(people);
  // Placed last so that the tick's reports are printed before the program may exit.
  stop_after_unbuilt_action();
}

void stop_after_unbuilt_action() {
  // The exit happens inside tick, so the scenario does not get control back and its remaining
  // checks are not made.
  if (print_unbuilt_action_stop()) std::exit(3);
}
