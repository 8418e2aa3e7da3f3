/*
 * Drives a scripted set piece, a keyboard player and timed substitutions for the sandbox's loop,
 * printing what the match code answers. The set-piece functions share file-level state:
 * begin_set_piece fills it, play_set_piece takes each side from choosing to running to over, and
 * end_set_piece finishes and scores both. sandbox_pending_decision reads the same state, so the
 * match code sees the award the options describe. The progress flags are not reset, so a process
 * plays one set piece. attach_person has to come before the first choice, which looks up each
 * side's device.
 */
#include "mm_sandbox/sandbox_people.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "front_end/game_input_services.h"
#include "front_end/string_table.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/set_play_control.h"
#include "match_model/set_plays.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "presentation/info_text.h"

namespace {

constexpr int32_t LINEOUT_PHASE = 33;
constexpr int32_t SCRUM_PHASE = 37;
constexpr int32_t FIRST_INDICATOR = 36;

SET_PIECE_OPTIONS set_piece;
// Both arrays are indexed by team and latch: a side is asked until chosen is set, and over keeps
// its end from printing twice.
bool chosen[2] = {};
bool over[2] = {};
int32_t seen_runs[2][SET_PLAY_ROLES] = {};
uint32_t clock_ms = 0;
bool person = false;

const char* kind_name() { return set_piece.kind == 0 ? "lineout" : "scrum"; }

// The side's own throw or feed: the named side's as given, the other's the opposite.
bool own_for(int32_t team_index) { return team_index == set_piece.team ? set_piece.own : !set_piece.own; }

// The slot starts as NO_INPUT_DEVICE, so a team whose lookup leaves it untouched is passed on as
// having no device.
int32_t device_of(const TEAM& team) {
  int32_t slot = NO_INPUT_DEVICE;
  PLAYER* player = nullptr;
  team.get_controller_slot(0, slot, player);
  return slot;
}

// Compares each role's run index with the last one seen, so a run that lasts 40 ticks prints one
// line. A role going from run 2 to run 3 prints run 3; one going to SET_PLAY_NO_RUN prints as
// finished.
void note_runs(long long tick, double time, const TEAM& team) {
  const SET_PLAY_CONTROL& s = team.set_play_control;
  if (s.play == nullptr) return;
  for (int32_t i = 0; i < s.play->get_step_count(); ++i) {
    const int32_t run = s.run_indices[i];
    if (run == seen_runs[team.team_index][i]) continue;
    seen_runs[team.team_index][i] = run;
    const PLAYER* p = s.role_players[i];
    if (run == SET_PLAY_NO_RUN) {
      std::printf("run: tick %lld time %.3f team %d role %d slot %d finished\n", tick, time,
                  static_cast<int>(team.team_index), static_cast<int>(i), p != nullptr ? static_cast<int>(p->slot) : -1);
      continue;
    }
    const SET_PLAY_RUN& r = s.current_runs[i];
    std::printf("run: tick %lld time %.3f team %d role %d slot %d run %d kind %d point %.2f %.2f\n", tick, time,
                static_cast<int>(team.team_index), static_cast<int>(i), static_cast<int>(p->slot), static_cast<int>(run),
                static_cast<int>(r.kind), r.point.x, r.point.z);
  }
}

// Works on a copy because the caller's text is const; a null text prints as an empty caption.
void print_text(const char* text, float seconds) {
  std::string line = text != nullptr ? text : "";
  for (char& c : line) {
    if (c == '\n') c = '|';
  }
  std::printf("caption: %s (%.1f s)\n", line.c_str(), static_cast<double>(seconds));
}

// The seam is installed by address, so this table has to live as long as the program.
const SETTINGS_SEAM printing_settings = [] {
  SETTINGS_SEAM t{};
  t.show_play_selection = [](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    std::printf("menu: shown %d %d %d %d\n", a, b, c, d);
  };
  t.show_play_descriptions = [](int32_t home, int32_t kind, int32_t entry) {
    std::printf("menu: %s chose kind %d entry %d\n", home != 0 ? "home" : "away", static_cast<int>(kind),
                static_cast<int>(entry));
  };
  t.close_play_selection = [] { std::printf("menu: closed\n"); };
  t.show_dialogue_text = print_text;
  t.team_name = [](int32_t team_id) { return team_name(team_id); };
  return t;
}();

}  // namespace

// Names the side awarded the throw or feed, which need not be the --team side: team 0 with own 0
// gives team 1. With no set piece the decision stays at its defaults.
void sandbox_pending_decision(PENDING_DECISION& out) {
  out = PENDING_DECISION{};
  if (set_piece.kind < 0) return;
  out.team = set_piece.own ? set_piece.team : 1 - set_piece.team;
  out.mark = set_piece.mark;
  out.next_phase = set_piece.kind == 0 ? LINEOUT_PHASE : SCRUM_PHASE;
}

void begin_set_piece(const SET_PIECE_OPTIONS& o) {
  set_piece = o;
  build_set_plays_a();
  build_set_plays_b();
  // Starting from no run makes the first run a role gets count as a change, so it is printed.
  for (auto& runs : seen_runs) {
    for (int32_t& r : runs) r = SET_PLAY_NO_RUN;
  }
  ball.place_for_restart(o.mark);
}

int32_t set_piece_phase() { return set_piece.kind == 0 ? LINEOUT_PHASE : SCRUM_PHASE; }

// The sides advance independently, so a person still choosing does not hold up the other side's
// play.
void play_set_piece(long long tick, double time) {
  for (TEAM& team : teams) {
    SET_PLAY_CONTROL& s = team.set_play_control;
    const int32_t t = team.team_index;
    if (!chosen[t]) {
      const bool own = own_for(t);
      const int32_t device = device_of(team);
      chosen[t] = set_piece.kind == 0 ? s.choose_lineout_play(own, device) : s.choose_scrum_play(own, device);
      if (!chosen[t]) continue;
      std::printf("play: tick %lld time %.3f team %d %s %s %d\n", tick, time, static_cast<int>(t), kind_name(),
                  own ? "own" : "against", static_cast<int>(s.get_selection_index()));
      // Placing happens once, on the tick of the choice; the play's first update comes on the next
      // tick.
      team.place_in_formation();
      continue;
    }
    s.update();
    note_runs(tick, time, team);
    // Tested after the update and the run lines, so a play's last run changes print before its
    // end, in the same tick.
    if (!over[t] && !s.is_play_running()) {
      over[t] = true;
      std::printf("over: tick %lld time %.3f team %d\n", tick, time, static_cast<int>(t));
    }
  }
}

void end_set_piece() {
  for (TEAM& team : teams) {
    SET_PLAY_CONTROL& s = team.set_play_control;
    // Sampled before finish_play, which may set the flag: only a result recorded by that call is
    // printed as an outcome.
    const bool was_recorded = (s.flags & SET_PLAY_RECORDED) != 0;
    s.finish_play(true);
    const int32_t i = s.get_selection_index();
    // The selection index is used on the histories only past this test, once the side is known to
    // have chosen and to have a play.
    if (!chosen[team.team_index] || was_recorded || (s.flags & SET_PLAY_RECORDED) == 0 || s.play == nullptr) {
      std::printf("outcome: team %d not recorded\n", static_cast<int>(team.team_index));
      continue;
    }
    const bool lineout = s.play->type == SET_PLAY_LINEOUT_OWN_THROW || s.play->type == SET_PLAY_LINEOUT_AGAINST_THROW;
    const int8_t outcome = lineout ? s.lineout_history[i][0] : s.scrum_history[i][0];
    const int8_t average = lineout ? s.lineout_average[i] : s.scrum_average[i];
    std::printf("outcome: team %d %s %d gain %d average %d\n", static_cast<int>(team.team_index),
                lineout ? "lineout" : "scrum", static_cast<int>(i), static_cast<int>(outcome), static_cast<int>(average));
  }
}

// The headless backend is selected before the input devices are set up, and person is what lets
// poll_person act.
void attach_person(int32_t team_index) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  init_input_devices(nullptr, nullptr);
  install_game_input_services();
  apply_saved_controller_config();
  enable_input_device(KEYBOARD_INPUT_DEVICE);
  teams[team_index].attach_controller(KEYBOARD_INPUT_DEVICE, FIRST_INDICATOR);
  person = true;
  clock_ms = 0;
}

// Advances the headless clock to the rounded match time rather than by a rounded step, so rounding
// does not build up: steps of 0.016667 s advance it by 17, 16 and 17 ms, reaching 50.
void poll_person(double time) {
  if (!person) return;
  const auto now = static_cast<uint32_t>(std::lround(time * 1000.0));
  // The difference is unsigned and would wrap if time had not moved on; the first tick, at 0 ms,
  // advances nothing but still polls.
  if (now > clock_ms) platform::headless_clock::advance(now - clock_ms);
  clock_ms = now;
  poll_input_devices();
  update_controller_snapshots();
}

void install_printing_settings() { install_settings_seam(&printing_settings); }

namespace {

const PRESENTATION_SEAM texts = [] {
  PRESENTATION_SEAM t{};
  // Turns a null lookup into an empty string, so users of the seam get a valid pointer.
  t.info_string = [](int32_t n) {
    const char* text = get_info_string(n);
    return text != nullptr ? text : "";
  };
  return t;
}();

// Positions in the two option lists, kept between ticks so that each entry is handled once.
int requests_done = 0;
int stoppages_done = 0;

}  // namespace

void begin_substitutions() {
  load_info_text();
  install_presentation_seam(&texts);
}

// Requests go before stoppages, so a replacement queued for the same second can be made at that
// stoppage.
void make_substitutions(const SANDBOX_SUBSTITUTION* requests, int count, const double* stoppages, int stoppage_count,
                        long long tick, double time) {
  // Entries are taken in list order: with @10 before @5, the second waits until 10 s. The
  // tolerance covers times that fall just short, as 60 steps of 0.0166666666666 s make
  // 0.999999999996 and still meet @1.
  for (; requests_done < count && requests[requests_done].at <= time + 1e-9; ++requests_done) {
    const SANDBOX_SUBSTITUTION& r = requests[requests_done];
    TEAM& team = teams[r.team];
    const int32_t result = team.request_substitution(r.a, r.b);
    std::printf("substitute: tick %lld time %.3f team %d slots %d %d result %d pending %d\n", tick, time,
                static_cast<int>(r.team), static_cast<int>(r.a), static_cast<int>(r.b), static_cast<int>(result),
                team.is_substitution_pending() ? 1 : 0);
  }
  for (; stoppages_done < stoppage_count && stoppages[stoppages_done] <= time + 1e-9; ++stoppages_done) {
    // apply_pending_substitutions tells only whether anything was made, so the counts from before
    // it show which side changed.
    int32_t before[2] = {teams[0].get_substitution_count(), teams[1].get_substitution_count()};
    const bool made = apply_pending_substitutions();
    std::printf("stoppage: tick %lld time %.3f %s\n", tick, time, made ? "substitutions made" : "nothing to make");
    for (const TEAM& team : teams) {
      if (team.get_substitution_count() == before[team.team_index]) continue;
      const PLAYER& newcomer = team.players[team.substitution_slots[1]];
      std::printf("substitution: team %d count %d slot %d shirt %d name %s\n", static_cast<int>(team.team_index),
                  static_cast<int>(team.get_substitution_count()), static_cast<int>(newcomer.slot),
                  static_cast<int>(newcomer.squad_player->squad_index) + 1, newcomer.squad_player->name);
    }
  }
}
