// Runs a match headless from the sample squads and prints its road: every phase entered (with the
// controllers attached then), every decision handled, every caption, the team in possession of
// each ruck or maul and who had the ball as it ended, each scrum's winner and metres and each
// lineout's calls and taker, the kicking team of each restart kick, the team on side 0 as each
// period starts, then the score line, why the
// run stopped and the match's statistics. --human puts the keyboard on a team as the front end
// would; --trace-input prints
// the attached controllers' snapshots as they change (runner_controls.h). The match is heard
// through the headless mixer; what it plays can be captured and logged (runner_audio.h), and
// commentary asked for at given times is spoken and logged (runner_speech.h). The match is drawn as
// the game draws it; chosen frames are saved as pictures (runner_view.h). The camera starts on a
// chosen user camera, takes scripted requests and traces its view (runner_camera.h). Replays are
// recorded by the size asked for and can be checked against the runner's own trace (runner_replay.h).
//   match_runner --data DIR [--seed N] [--step-ms N] [--half S] [--max-time S] [--referee-off]
//                [--home ID] [--away ID] [--kick-off 0|1] [--side0 0|1] [--full-match]
//                [--inject T:KIND:TEAM] [--check] [--matches N] [--human home|away] [--trace-input]
//                [camera options] [audio options] [speech options] [view options] [replay options]
// --full-match starts the second half from the half-time rest, as the launcher does after the
// interval, and plays on to full time.
// --matches N plays N matches back to back in the one process, the k-th (from 0) with seed + k,
// each from a fresh match record (the match's start puts back whatever the last one turned), and
// each printed as a run of its own from its `match:` line; the run stops with the first match that does not exit 0.
// The logs and the sound capture cover the whole run; pictures and the replay check (one match's)
// are bad use with it.
// --inject forces a score for tests: at the first open-play tick at or after T seconds of running
// time, a drop goal or a try by team index TEAM is posted as the laws would post it; a penalty
// to TEAM waits for the other team to carry and is given against the carrier, as offside. After the
// score line every run that started a match prints its statistics, one `stat: NAME HOME AWAY`
// line each.
// --check holds every tick to the match's laws and tables (runner_check.h); the first violation
// is printed as a `check:` line before the score line and the statistics, and exits 6.
// Exit codes: 0 resting after the half (or at full time with --full-match), 6 a check failed, 3 a
// player action that is not built, 4 the time cap, 1 bad use or a picture that could not be
// written, 5 a replay that did not play back what was recorded. Every run that started a match
// ends it first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "actions/player_actions.h"
#include "actions/unbuilt_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "audio/pre_seed_initialisers.h"
#include "core/random.h"
#include "front_end/match_statistics.h"
#include "front_end/string_table.h"
#include "runner_audio.h"
#include "runner_camera.h"
#include "runner_check.h"
#include "runner_controls.h"
#include "runner_replay.h"
#include "runner_speech.h"
#include "runner_view.h"
#include "match_flow/actions_world.h"
#include "match_flow/contest_state.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/laws_monitor.h"
#include "match_flow/lineout_phases.h"
#include "match_flow/lineout_side.h"
#include "match_flow/match.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_flow/set_piece_state.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/kick_state.h"
#include "match_model/set_plays.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "presentation/info_text.h"
#include "presentation/model_loader.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

struct OPTIONS {
  const char* data = nullptr;
  long seed = 1;
  long step_ms = 16;
  double half = 2400.0;
  double max_time = 600.0;
  bool referee_off = false;
  bool full_match = false;
  // Matches played back to back in the one process, the k-th (from 0) with seed + k.
  long matches = 1;
  RUNNER_CHECK check;
  long home = 3;
  long away = 1;
  long kick_off = 0;
  long side0 = 0;
  // The forced score: none, a drop goal or a try, by team index, at running time.
  int inject_kind = 0;
  int32_t inject_team = 0;
  double inject_time = 0.0;
  RUNNER_AUDIO_OPTIONS audio;
  RUNNER_CONTROL_OPTIONS controls;
  RUNNER_VIEW_OPTIONS view;
  RUNNER_CAMERA_OPTIONS camera;
  RUNNER_SPEECH_OPTIONS speech;
  RUNNER_REPLAY_OPTIONS replay;
};

int usage() {
  std::fprintf(stderr,
               "usage: match_runner --data DIR [--seed N] [--step-ms N] [--half S] [--max-time S] [--referee-off]\n"
               "                    [--home ID] [--away ID] [--kick-off 0|1] [--side0 0|1] [--full-match]\n"
               "                    [--inject T:drop_goal|try|penalty:0|1] [--check] [--matches N]\n%s%s%s%s%s%s",
               RUNNER_CONTROLS_USAGE, RUNNER_CAMERA_USAGE, RUNNER_AUDIO_USAGE, RUNNER_SPEECH_USAGE,
               RUNNER_VIEW_USAGE, RUNNER_REPLAY_USAGE);
  return 1;
}

bool read_number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

constexpr int INJECT_NONE = 0;
constexpr int INJECT_DROP_GOAL = 1;
constexpr int INJECT_TRY = 2;
constexpr int INJECT_PENALTY = 3;

// T:KIND:TEAM, T a running time of 0 or more.
bool read_inject(const std::string& text, OPTIONS& o) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  double time = 0.0;
  if (!read_number(text.substr(0, first).c_str(), time) || !std::isfinite(time) || time < 0.0) return false;
  const std::string kind = text.substr(first + 1, second - first - 1);
  const std::string team = text.substr(second + 1);
  if (kind == "drop_goal") {
    o.inject_kind = INJECT_DROP_GOAL;
  } else if (kind == "try") {
    o.inject_kind = INJECT_TRY;
  } else if (kind == "penalty") {
    o.inject_kind = INJECT_PENALTY;
  } else {
    return false;
  }
  if (team != "0" && team != "1") return false;
  o.inject_team = team == "1" ? 1 : 0;
  o.inject_time = time;
  return true;
}

int parse_options(int argc, char** argv, OPTIONS& o) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--referee-off") {
      o.referee_off = true;
      continue;
    }
    if (name == "--full-match") {
      o.full_match = true;
      continue;
    }
    if (name == "--check") {
      o.check.on = true;
      continue;
    }
    const int controls = parse_control_option(argc, argv, i, o.controls);
    if (controls < 0) return usage();
    if (controls > 0) continue;
    const int camera = parse_camera_option(argc, argv, i, o.camera);
    if (camera < 0) return usage();
    if (camera > 0) continue;
    const int audio = parse_audio_option(argc, argv, i, o.audio);
    if (audio < 0) return usage();
    if (audio > 0) continue;
    const int speech = parse_speech_option(argc, argv, i, o.speech);
    if (speech < 0) return usage();
    if (speech > 0) continue;
    const int view = parse_view_option(argc, argv, i, o.view);
    if (view < 0) return usage();
    if (view > 0) continue;
    const int replay = parse_replay_option(argc, argv, i, o.replay);
    if (replay < 0) return usage();
    if (replay > 0) continue;
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    double number = 0.0;
    if (name == "--data") {
      o.data = value;
      continue;
    }
    if (name == "--inject") {
      if (!read_inject(value, o)) return usage();
      continue;
    }
    if (!read_number(value, number)) return usage();
    if (name == "--seed") {
      o.seed = static_cast<long>(number);
    } else if (name == "--step-ms" && number >= 1.0) {
      o.step_ms = static_cast<long>(number);
    } else if (name == "--half" && number > 0.0) {
      o.half = number;
    } else if (name == "--max-time" && number > 0.0) {
      o.max_time = number;
    } else if (name == "--home" && team_file_base_name(static_cast<int32_t>(number)) != nullptr) {
      o.home = static_cast<long>(number);
    } else if (name == "--away" && team_file_base_name(static_cast<int32_t>(number)) != nullptr) {
      o.away = static_cast<long>(number);
    } else if (name == "--kick-off" && (number == 0.0 || number == 1.0)) {
      o.kick_off = static_cast<long>(number);
    } else if (name == "--side0" && (number == 0.0 || number == 1.0)) {
      o.side0 = static_cast<long>(number);
    } else if (name == "--matches" && number >= 1.0 && number <= 100000.0 && number == std::floor(number)) {
      o.matches = static_cast<long>(number);
    } else {
      return usage();
    }
  }
  // Pictures and the replay check belong to one match.
  if (o.matches > 1 && (!o.view.captures.empty() || o.replay.check)) return usage();
  return o.data == nullptr ? usage() : 0;
}

int32_t match_record[MATCH_RECORD_WORD_COUNT] = {};
MATCH_OPTIONS_VIEW options;
OPTIONS run_options;

void print_times() {
  std::printf("t=%.3f stopped=%.3f running=%.3f", static_cast<double>(match.get_total_time()),
              static_cast<double>(match.get_stopped_time()), static_cast<double>(match.get_match_time()));
}

const char* cause_name(int32_t cause) {
  switch (cause) {
    case ENTRY_MATCH_START:
      return "start";
    case ENTRY_DECISION:
      return "decision";
    case ENTRY_ADVANTAGE_OVER:
      return "advantage over";
    default:
      return "next";
  }
}

void print_score_line() {
  SCORE_LINE_STATE state;
  state.empty = 0;
  state.first_half = match.is_first_half() ? 1 : 0;
  state.second_half = match.is_second_half() ? 1 : 0;
  state.time_up = match.is_time_up() ? 1 : 0;
  state.half_time = match.is_half_time() ? 1 : 0;
  state.full_time = match.is_full_time() ? 1 : 0;
  state.elapsed_time = match.get_elapsed_match_time();
  state.score[0] = match.get_score(0);
  state.score[1] = match.get_score(1);
  char line[256];
  compose_score_line(state, line, sizeof line);
  std::printf("score: %s\n", line);
}

// What the runner counts from the road, by team index: penalties and free kicks by the awarded
// team, kicks to touch by the kicker's team, knock-ons by the offender's.
int32_t penalties[2] = {};
int32_t free_kicks[2] = {};
int32_t kicks_to_touch[2] = {};
int32_t knock_ons[2] = {};

void count_for(int32_t (&counts)[2], int32_t team_index) {
  if (team_index == 0 || team_index == 1) ++counts[team_index];
}

// The contests of the run: the one under way, and each team's rucks and mauls by the team in
// possession as the contest began.
int32_t contest_announced = 0;
int32_t contest_left_noted = 0;
int32_t rucks[2] = {};
int32_t mauls[2] = {};

bool is_contest_phase(int32_t id) { return id >= PHASE_RUCK_FORMING && id <= PHASE_MAUL_CONTEST; }

int32_t contest_team_index() { return contest_state.team != nullptr ? contest_state.team->team_index : -1; }

// Who had the ball as a ruck or maul contest ended, once.
void note_contest_left(int32_t id) {
  if ((id != PHASE_RUCK_CONTEST && id != PHASE_MAUL_CONTEST) || contest_left_noted == id) return;
  contest_left_noted = id;
  const int32_t turnover = id == PHASE_RUCK_CONTEST ? ruck_contest_phase.turnover : 0;
  std::printf("contest: winner %d turnover %d\n", static_cast<int>(contest_team_index()), static_cast<int>(turnover));
}

void note_contest_entered() {
  const int32_t id = match.current_phase_id();
  if (!is_contest_phase(id)) {
    contest_announced = 0;
    return;
  }
  if (id == contest_announced) return;
  contest_announced = id;
  contest_left_noted = 0;
  const int32_t team = contest_team_index();
  std::printf("contest team %d\n", static_cast<int>(team));
  // Counted for the team the ball belongs to as the contest begins.
  if (id == PHASE_RUCK_CONTEST) count_for(rucks, ball.possession_team);
  if (id == PHASE_MAUL_CONTEST) count_for(mauls, ball.possession_team);
}

int32_t team_of(const PLAYER* player) { return player != nullptr ? player->team_index : -1; }

void count_decision(const DECISION_RECORD& decision) {
  const int32_t next = phase_id_of(decision.next_phase);
  if (next == PHASE_PENALTY_AWARD) count_for(penalties, decision.team);
  if (next == PHASE_FREE_KICK_AWARD) count_for(free_kicks, decision.team);
  if (decision.type == DECISION_BALL_IN_TOUCH &&
      (decision.info_text == 6 || decision.info_text == 12 || decision.info_text == 13)) {
    count_for(kicks_to_touch, team_of(decision.offender));
  }
  if (decision.type == DECISION_KNOCK_ON) count_for(knock_ons, team_of(decision.offender));
}

bool injected = false;
bool kicking_team_due = false;

// What the runner counts and notes of a match, cleared before each.
void clear_match_counts() {
  for (int32_t t = 0; t < 2; ++t) {
    penalties[t] = free_kicks[t] = kicks_to_touch[t] = knock_ons[t] = 0;
    rucks[t] = mauls[t] = 0;
  }
  contest_announced = 0;
  contest_left_noted = 0;
  injected = false;
  kicking_team_due = false;
}

void print_stat(const char* name, int32_t home, int32_t away) {
  std::printf("stat: %s %d %d\n", name, static_cast<int>(home), static_cast<int>(away));
}

void print_block_stat(const char* name, int32_t word) {
  print_stat(name, record_word(match_record, 0, word), record_word(match_record, 1, word));
}

void print_share_stat(const char* name, int32_t word) {
  int32_t shares[2] = {};
  statistics_territory_shares(record_float(match_record, 0, word), record_float(match_record, 1, word), shares);
  print_stat(name, shares[0], shares[1]);
}

void print_match_statistics() {
  print_block_stat("tries", STAT_TRIES);
  print_block_stat("conversions", STAT_CONVERSIONS);
  print_block_stat("penalty_goals", STAT_PENALTY_GOALS);
  print_block_stat("drop_goals", STAT_DROP_GOALS);
  print_block_stat("points", STAT_SCORE);
  print_block_stat("scrums", STAT_SCRUMS_WON);
  print_block_stat("scrums_against_head", STAT_SCRUMS_AGAINST_HEAD);
  print_block_stat("lineouts", STAT_LINEOUTS_WON);
  print_block_stat("lineouts_against_throw", STAT_LINEOUTS_AGAINST_THROW);
  print_share_stat("possession", STAT_POSSESSION_TIME);
  print_share_stat("territory", STAT_TERRITORY_TIME);
  print_stat("rucks", rucks[0], rucks[1]);
  print_stat("mauls", mauls[0], mauls[1]);
  print_stat("penalties", penalties[0], penalties[1]);
  print_stat("free_kicks", free_kicks[0], free_kicks[1]);
  print_stat("kicks_to_touch", kicks_to_touch[0], kicks_to_touch[1]);
  print_stat("knock_ons", knock_ons[0], knock_ons[1]);
}

// The forced score, posted once at the first open-play tick at or after its time.

void inject_due_score(const OPTIONS& o) {
  if (o.inject_kind == INJECT_NONE || injected || match.current_phase_id() != PHASE_OPEN_PLAY) return;
  if (static_cast<double>(match.get_match_time()) < o.inject_time || match.decision.is_pending()) return;
  TEAM& team = team_at(o.inject_team);
  if (o.inject_kind == INJECT_PENALTY) {
    PLAYER* carrier = ball.carrier;
    if (carrier == nullptr || carrier->team_index == o.inject_team) return;
    injected = true;
    std::printf("inject: ");
    print_times();
    std::printf(" penalty team %d\n", static_cast<int>(o.inject_team));
    match.decision.post(DECISION_PENALTY_OFFENCE, carrier, nullptr, phase_by_id(PHASE_PENALTY_AWARD),
                        *ball.get_position(), match.get_match_time(), 51, 10);
    return;
  }
  injected = true;
  PLAYER* kicker = &team.players[team.get_kicker_slot()];
  std::printf("inject: ");
  print_times();
  std::printf(" %s team %d\n", o.inject_kind == INJECT_TRY ? "try" : "drop_goal", static_cast<int>(o.inject_team));
  if (o.inject_kind == INJECT_DROP_GOAL) {
    match.decision.post_score(DECISION_DROP_GOAL_GOOD, nullptr, kicker, phase_by_id(PHASE_DROP_GOAL), 32, 15);
  } else {
    const VECTOR_3D line(team.side == 0 ? 50.0f : -50.0f, 0.0f, 0.0f);
    match.decision.post(DECISION_TRY, nullptr, kicker, phase_by_id(PHASE_TRY), line, match.get_match_time(), 29, 15);
  }
}

// The scrum's winner as the ball is won, its metres as it breaks up; each team's call as the
// lineout throw flies and who took the ball from it.
void note_set_piece(int32_t entering, int32_t leaving) {
  if (leaving == PHASE_SCRUM_FEED && entering == PHASE_SCRUM_HOOK) {
    std::printf("scrum: winner %d against_head %d\n", static_cast<int>(contest_team_index()),
                static_cast<int>(scrum_state.against_head));
  }
  if (leaving == PHASE_SCRUM_RELEASE) {
    std::printf("scrum: metres %.2f %.2f\n", static_cast<double>(scrum_state.metres_gained[0]),
                static_cast<double>(scrum_state.metres_gained[1]));
  }
  if (entering == PHASE_LINEOUT_CONTEST) {
    std::printf("lineout: calls %d %d %d %d\n", static_cast<int>(lineout_sides[0].call_kind),
                static_cast<int>(lineout_sides[0].get_call()), static_cast<int>(lineout_sides[1].call_kind),
                static_cast<int>(lineout_sides[1].get_call()));
  }
  if (leaving == PHASE_LINEOUT_CONTEST && entering == PHASE_LINEOUT_END) {
    const PLAYER* taker = ball.carrier != nullptr ? ball.carrier : ball.previous_holder;
    const int32_t team = taker != nullptr ? taker->team_index : -1;
    std::printf("lineout: taker %d won %d\n", static_cast<int>(team), team == lineout_state.throw_team ? 1 : 0);
  }
}

// The set-ups of the restart kicks choose the kicking team as they enter: it is named once the
// tick has run.

void note_kicking_team() {
  if (!kicking_team_due) return;
  kicking_team_due = false;
  std::printf("kicking team %d\n", static_cast<int>(kick_state.kicking_team));
}

void phase_entered(const MATCH_PHASE& phase, int32_t cause) {
  check_phase_entered(run_options.check, phase, cause, match.previous_phase_id, match_record);
  note_contest_left(match.previous_phase_id);
  note_set_piece(phase.id, match.previous_phase_id);
  note_kicking_team();
  kicking_team_due = phase.id == PHASE_KICK_OFF_SETUP || phase.id == PHASE_RESTART_SETUP || phase.id == PHASE_DROP_OUT_SETUP;
  std::printf("phase: ");
  print_times();
  std::printf(" id=%d %s cause=%s\n", static_cast<int>(phase.id), phase.name(), cause_name(cause));
  print_controllers();
  // Each period names the team that plays toward +x in it.
  if (phase.id == PHASE_MATCH_START) std::printf("side0 team %d\n", team_at(0).side == 0 ? 0 : 1);
}

void decision_handled(const DECISION_RECORD& decision) {
  check_decision_handled(run_options.check, decision);
  note_contest_left(match.current_phase_id());
  count_decision(decision);
  std::printf("decision: ");
  print_times();
  std::printf(" type=%d team=%d mark=(%.2f, %.2f, %.2f) next=%d %s\n", static_cast<int>(decision.type),
              static_cast<int>(decision.team), static_cast<double>(decision.mark.x),
              static_cast<double>(decision.mark.y), static_cast<double>(decision.mark.z),
              static_cast<int>(phase_id_of(decision.next_phase)), phase_name(phase_id_of(decision.next_phase)));
}

// After every tick: the sound's changes logged, then the commentary asked for falls due.
void tick_ended() {
  note_kicking_team();
  note_contest_entered();
  inject_due_score(run_options);
  log_match_audio_tick();
  run_due_says(run_options.speech);
}

const MATCH_WATCHER watcher = {phase_entered, decision_handled, tick_ended};

// Every way out of a started match: its statistics, the replay check, the match ended.
int end_of_match(int code) {
  print_match_statistics();
  code = finish_match_replays(run_options.replay, run_options.step_ms, code);
  end_match();
  return code;
}

// The run's end after its last match: the sound, the pictures and the commentary's logs written out.
int end_run(int code) {
  finish_match_audio();
  finish_match_view();
  finish_match_speech();
  std::fflush(stdout);
  return code;
}

void show_caption(const char* text, float) {
  std::string line = text != nullptr ? text : "";
  for (char& c : line) {
    if (c == '\n') c = '|';
  }
  std::printf("caption: %s\n", line.c_str());
}

const char* name_of_team(int32_t team_id) {
  const char* name = team_name(team_id);
  if (name != nullptr && name[0] != '\0') return name;
  SQUAD* squad = find_team_squad(team_id);
  return squad != nullptr ? squad->display_name() : nullptr;
}

const MATCH_FRONT_END_SEAM runner_front_end = {
    show_caption,
    [] { return int32_t{0}; },
    [](int32_t, int32_t, int32_t) {},
    [] { std::printf("menu result: ok\n"); },
    name_of_team,
    [] {},
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};


// The first unbuilt action offered stops the run once the step that offered it has ended.
bool stop_after_unbuilt_action() {
  if (!print_unbuilt_action_stop()) return false;
  print_score_line();
  return true;
}


// One match of the run with its own seed, from a fresh record: played until it rests, is capped,
// breaks a check or offers an unbuilt action; ended before the next. Returns its exit code.
int play_match(OPTIONS& o, long seed) {
  random_seed(static_cast<uint32_t>(seed));
  clear_match_counts();
  clear_runner_check(o.check);
  for (RUNNER_PAUSE& pause : o.audio.pauses) pause.done = false;
  for (RUNNER_SAY& say : o.speech.says) say.done = false;
  forget_unbuilt_actions();
  const int32_t venue = match_record[MATCH_RECORD_VENUE_WORD];
  std::fill(std::begin(match_record), std::end(match_record), 0);
  match_record[MATCH_RECORD_VENUE_WORD] = venue;
  std::printf("match: %s v %s, half %.0f s, seed %ld, step %ld ms%s\n", name_of_team(static_cast<int32_t>(o.home)),
              name_of_team(static_cast<int32_t>(o.away)), o.half, seed, o.step_ms,
              o.referee_off ? ", referee off" : "");
  start_match(match_record, &options);
  report_match_replays();
  log_match_audio_start();
  // Step 0 is the view the match starts on.
  trace_camera(o.camera, 0);

  for (long step = 1;; ++step) {
    apply_camera_script(o.camera, step);
    platform::headless_clock::advance(static_cast<uint32_t>(o.step_ms));
    step_match();
    trace_camera(o.camera, step);
    if (stop_after_unbuilt_action()) return end_of_match(3);
    check_tick(o.check, match_record);
    if (!o.check.violation.empty()) {
      std::printf("check: %s\n", o.check.violation.c_str());
      print_score_line();
      return end_of_match(6);
    }
    if (!draw_runner_frame(o.view, step)) return end_of_match(1);
    int32_t phase = match.current_phase_id();
    if (phase == PHASE_HALF_TIME_IDLE && o.full_match) {
      print_score_line();
      start_second_half();
    } else if (phase == PHASE_HALF_TIME_IDLE || phase == PHASE_FULL_TIME_IDLE) {
      print_score_line();
      std::printf("stopped: resting in phase %d %s\n", static_cast<int>(phase), phase_name(phase));
      return end_of_match(0);
    }
    if (static_cast<double>(match.get_total_time()) >= o.max_time) {
      print_score_line();
      std::printf("stopped: time cap of %.0f s\n", o.max_time);
      return end_of_match(4);
    }
    run_due_pauses(o.audio, static_cast<uint32_t>(o.step_ms));
  }
}

int match_runner_main(int argc, char** argv) {
  OPTIONS& o = run_options;
  if (const int bad = parse_options(argc, argv, o); bad != 0) return bad;
  platform::select_backend(platform::BACKEND_KIND::headless);
  if (!enter_tool_folder("match_runner", o.data)) return 1;
  run_pre_seed_initialisers();
  build_formations();
  build_point_triples();
  build_set_plays_a();
  build_set_plays_b();
  // The players move by the real actions and clips, as in the game.
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_actions_world();
  install_unbuilt_action_handler(keep_first_unbuilt_action);

  const long ids[2] = {o.home, o.away};
  for (int slot = 0; slot < 2; ++slot) {
    std::string problem;
    if (load_team_squad(static_cast<int32_t>(ids[slot]), slot, &problem) == nullptr) {
      std::fprintf(stderr, "match_runner: cannot load team %ld from the user teams of %s: %s\n", ids[slot], o.data,
                   problem.c_str());
      return 1;
    }
  }

  install_front_end_seam(&runner_front_end);
  // The runner has no fonts, so the score line shows nothing; the texts only name the teams in the
  // captions.
  static INFO_TEXT_SEAM runner_texts = info_text_null_seam();
  runner_texts.team_name = name_of_team;
  install_info_text_seam(&runner_texts);
  match.watcher = &watcher;

  options.half_length = static_cast<float>(o.half);
  options.kick_off_team = static_cast<int32_t>(o.kick_off);
  options.side0_team = static_cast<int32_t>(o.side0);
  options.game_mode = o.referee_off ? 3 : 4;
  begin_match_view(o.view, static_cast<int32_t>(o.home), static_cast<int32_t>(o.away), o.audio.venue, options);
  begin_match_replays(o.replay);
  if (options.game_mode == 3) o.referee_off = true;
  if (o.camera.user_mode != 0) options.camera = o.camera.user_mode;
  begin_match_controls(o.controls);
  begin_match_audio(o.audio, options, match_record);
  begin_match_speech(o.speech);
  for (long k = 0; k < o.matches; ++k) {
    const int code = play_match(o, o.seed + k);
    if (code != 0) return end_run(code);
  }
  return end_run(0);
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("match_runner", [&] { return match_runner_main(argc, argv); });
}
