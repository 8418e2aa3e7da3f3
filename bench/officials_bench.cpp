// The officials' actions on the build's data tree: a tick of thirty runners with the two touch
// judges following play along their touchlines, the referee signalling and a kicker striking
// punts, measured against the thirty runners alone in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "actions/actions_world_seam.h"
#include "actions/kick_actions.h"
#include "actions/official_signal_actions.h"
#include "actions/player_actions.h"
#include "actions/run_to_action.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "presentation/model_loader.h"

namespace {

constexpr float TICK = 1.0f / 60.0f;
constexpr float PI = 3.1415927f;

float frame_time() { return TICK; }
float neutral(int32_t) { return 0.5f; }
int32_t open_play() { return 11; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
// Every answer is fixed, so the runs do not depend on a live match: strength is 0.5 for any team,
// the phase is 11 and the scrum record is zeroes. It has static storage because prepare() installs
// its address.
const MATCH_SEAM bench_match = [] {
  MATCH_SEAM m{};
  m.frame_time = frame_time;
  m.team_strength = neutral;
  m.weather_kind = [] { return int32_t{0}; };
  m.phase_id = open_play;
  m.scrum_record = no_scrums;
  return m;
}();

// Does the set-up once per process and remembers the outcome. A failed squad load leaves ok false,
// so later calls return false without trying again.
bool prepare() {
  static bool prepared = false;
  static bool ok = false;
  if (prepared) return ok;
  prepared = true;
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_match_seam(&bench_match);
  // Both squads must load before the teams are initialised from squad_for_side() below.
  if (load_team_squad(3, 0) == nullptr || load_team_squad(1, 1) == nullptr) return false;
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
  ok = true;
  return ok;
}

// The pointers refer into the global teams, side 0 first, so entry 9 is teams[0].players[9]; the
// second benchmark relies on that order.
std::vector<PLAYER*> runners() {
  std::vector<PLAYER*> out;
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) {
      // Slots stand 2.5 apart along x, one line per side: slot 4 starts at -20 + 10 = -10, at z -6
      // for side 0 and 6 for the other.
      p.reset_motion(VECTOR_3D(-20.0f + 2.5f * static_cast<float>(p.slot), 0.0f, t.side == 0 ? -6.0f : 6.0f), 1.5707964f);
      p.set_free();
      out.push_back(&p);
    }
  }
  return out;
}

// A finished action is dropped last, after it has been run and animated for this tick, so the
// caller may find no current action on the next one.
void step(PERSON& p) {
  p.close_action_window();
  p.run_current_action();
  p.animate(TICK);
  p.drop_finished_action();
}

// The thirty runners' tick: each renews his run and is stepped.
void run_tick(const std::vector<PLAYER*>& players) {
  for (PLAYER* p : players) {
    // A runner past x = 30 goes back to -20 in his own lane, short of the target at 40, so the
    // running goes on however many iterations are timed.
    if (p->kinematics.position.x > 30.0f) p->reset_motion(VECTOR_3D(-20.0f, 0.0f, p->kinematics.position.z), 1.5707964f);
    p->push_action(RUN_TO_ACTION(p, 100, VECTOR_3D(40.0f, 0.0f, p->kinematics.position.z), p->speed_class[2],
                                 VECTOR_3D(50.0f, 0.0f, 0.0f)));
    step(*p);
  }
}

void BM_OfficialsRunToBaseline(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the tree's squads do not load");
    return;
  }
  const std::vector<PLAYER*> players = runners();
  for (auto _ : state) {
    run_tick(players);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OfficialsRunToBaseline);

// The judges' state bits, kept here as the match flow would keep them.
int32_t judge_bits[2] = {};
// Entry 0 is the referee, 1 and 2 the judges. They are made afresh on each call of the benchmark
// function, which the library may call several times while settling the iteration count.
std::unique_ptr<PERSON> officials[3];
int32_t judge_index(const PERSON& p) { return &p == officials[1].get() ? 0 : 1; }

void BM_OfficialsFollowSignalAndAKick(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the tree's squads do not load");
    return;
  }
  // The lambdas capture nothing, so the judges' bits they read and write sit at namespace scope.
  static const ACTIONS_WORLD_SEAM world = [] {
    ACTIONS_WORLD_SEAM w{};
    w.decision_awarded_team = [] { return int32_t{1}; };
    w.judge_state = [](const PERSON& p) { return judge_bits[judge_index(p)]; };
    w.set_judge_state = [](PERSON& p, int32_t bits) { judge_bits[judge_index(p)] = bits; };
    return w;
  }();
  install_actions_world_seam(&world);
  std::vector<PLAYER*> players = runners();
  PLAYER& kicker = teams[0].players[9];
  // The kicker is stepped on his own below, which leaves 29 players for run_tick().
  players.erase(players.begin() + 9);
  for (int i = 0; i < 3; ++i) {
    officials[i] = std::make_unique<PERSON>();
    officials[i]->team_index = -1;
    officials[i]->pose = 0;
    officials[i]->attributes.pace = 0.5f;
    officials[i]->attributes.agility = 1.0f;
    officials[i]->derive_speeds(0.5f);
  }
  officials[0]->reset_motion(VECTOR_3D(0.0f, 0.0f, 10.0f), 0.0f);
  officials[1]->reset_motion(VECTOR_3D(0.0f, 0.0f, 35.0f), PI);
  officials[2]->reset_motion(VECTOR_3D(0.0f, 0.0f, -35.0f), 0.0f);
  // Drives the timetable at 60 ticks a second. Ticks 0 to 599 put play at x = 25 and 600 to 1199
  // at -25, a switch every ten seconds; the referee signals on tick 0 and every four seconds
  // after.
  int64_t tick = 0;
  for (auto _ : state) {
    run_tick(players);
    // The play moves up and down the pitch; the judges follow it, the referee signals now and then.
    const float play_x = (tick / 600) % 2 == 0 ? 25.0f : -25.0f;
    for (int j = 1; j < 3; ++j) {
      officials[j]->push_action(OFFICIAL_SIGNAL_595(officials[j].get(), 666, VECTOR_3D(play_x, 0.0f, 0.0f)));
      step(*officials[j]);
    }
    if (tick % 240 == 0) officials[0]->force_action(OFFICIAL_SIGNAL_589(officials[0].get()));
    step(*officials[0]);
    // True on the first tick unless a punt is already under way, and again once one has ended, so
    // punts follow one another without being cut short.
    if (kicker.current_action == nullptr || kicker.current_action->kind != PUNT_ACTION_KIND) {
      kicker.reset_motion(VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
      ball.give_to_player(kicker, 0.0f);
      float distance = 0.0f;
      // Fills kick_state for this kicker before the punt is forced; the distance is not used here.
      kicker.get_kick_profile(PUNT_ACTION_KIND, distance, kick_state.spot_offset, kick_state.contact_time,
                              kick_state.strength);
      kicker.force_action(PUNT_ACTION(&kicker, 1000, VECTOR_3D(30.0f, 0.0f, 5.0f)));
    }
    step(kicker);
    ++tick;
    benchmark::ClobberMemory();
  }
  // Keeps the seam in place only while this benchmark runs.
  install_actions_world_seam(nullptr);
}
BENCHMARK(BM_OfficialsFollowSignalAndAKick);

}  // namespace
