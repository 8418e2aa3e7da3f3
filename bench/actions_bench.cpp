// The ball's actions on the build's data tree: a tick of thirty catchers steering under a real
// flight, and a gatherer's worst tick (a ball at rest and an approach lengthened all the way to
// 25 s), each measured against thirty players renewing a run-to order in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "actions/catch_actions.h"
#include "actions/gather_ball_action.h"
#include "actions/locomotion.h"
#include "actions/player_actions.h"
#include "actions/run_to_action.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "presentation/model_loader.h"

namespace {

constexpr float TICK = 1.0f / 60.0f;

float frame_time() { return TICK; }
float neutral(int32_t) { return 0.5f; }
int32_t zero() { return 0; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
const MATCH_SEAM bench_match = [] {
  MATCH_SEAM m{};
  m.frame_time = frame_time;
  m.team_strength = neutral;
  m.weather_kind = zero;
  m.phase_id = zero;
  m.scrum_record = no_scrums;
  return m;
}();

// The tree's clips and squads, both teams made, every player free on his own line of the pitch.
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
  if (load_team_squad(3, 0) == nullptr || load_team_squad(1, 1) == nullptr) return false;
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
  ok = true;
  return ok;
}

std::vector<PLAYER*> all_players() {
  std::vector<PLAYER*> out;
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) out.push_back(&p);
  }
  return out;
}

void place_in_rows(const std::vector<PLAYER*>& players) {
  for (size_t i = 0; i < players.size(); ++i) {
    PLAYER& p = *players[i];
    p.reset_motion(VECTOR_3D(-20.0f + 2.5f * static_cast<float>(i % 15), 0.0f, i < 15 ? -6.0f : 6.0f), 1.5707964f);
    p.set_free();
    p.kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
  }
}

void BM_RunToBaseline(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the tree's squads do not load");
    return;
  }
  const std::vector<PLAYER*> players = all_players();
  place_in_rows(players);
  for (auto _ : state) {
    for (PLAYER* p : players) {
      p->kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
      p->force_action(RUN_TO_ACTION(p, 100, VECTOR_3D(30.0f, 0.0f, p->kinematics.position.z + 4.0f),
                                    p->speed_class[2], VECTOR_3D(40.0f, 0.0f, 0.0f)));
      p->run_current_action();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RunToBaseline);

// Thirty catchers in the approach, the final approach and the catch clip under a kick's fall.
void BM_CatchTick(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the tree's squads do not load");
    return;
  }
  const std::vector<PLAYER*> players = all_players();
  place_in_rows(players);
  ball.body.position = VECTOR_3D(30.0f, 1.0f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(-10.0f, 16.0f, 0.0f), 0.0f, SPIN_KICK_31, 80, &teams[1].players[9]);
  std::vector<CATCH_ACTION> saved;
  for (size_t i = 0; i < players.size(); ++i) {
    PLAYER& p = *players[i];
    CATCH_ACTION a(&p, 375);
    a.flags |= ACTION_STARTED;
    a.state = CATCH_APPROACH + static_cast<int32_t>(i % 3);
    a.catch_anim = 234;
    a.catch_duration = 0.6f;
    a.set_target(p.kinematics.position + VECTOR_3D(8.0f, 0.0f, 0.0f), VECTOR_3D(0.0f, 1.2f, 0.45f), 2.0f);
    saved.push_back(a);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < players.size(); ++i) {
      PLAYER& p = *players[i];
      p.kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
      p.force_action(saved[i]);
      p.run_current_action();
    }
    benchmark::ClobberMemory();
  }
  // Every catcher still on his way: a catch given up would be a cheaper tick than the one meant.
  int given_up = 0;
  for (PLAYER* p : players) given_up += p->current_action->is_done() ? 1 : 0;
  if (given_up > 0) state.SkipWithError("a catcher gave up his catch");
}
BENCHMARK(BM_CatchTick);

// One gatherer over a ball at rest, running from it faster than he can sprint: he lengthens his
// approach in tenths of a second all the way to 25 s within the tick and gives up.
void BM_GatherWorstTick(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the tree's squads do not load");
    return;
  }
  const std::vector<PLAYER*> players = all_players();
  place_in_rows(players);
  PLAYER& p = *players[7];
  ball.body.position = VECTOR_3D(0.0f, 0.15f, 0.0f);
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_RECEIVE_PASS, 100, nullptr);
  for (int i = 0; i < 60; ++i) ball.update(TICK);
  const VECTOR_3D away(1.05f * p.speed_class[3], 0.0f, 0.0f);
  p.kinematics.set_velocity(away);
  GATHER_BALL_ACTION saved(&p, 375, 0);
  saved.flags |= ACTION_STARTED;
  saved.state = GATHER_APPROACH;
  saved.gather_point = *ball.get_position();
  saved.catch_duration = 0.5f;
  saved.set_target(saved.gather_point, ZERO_VECTOR, 0.4f);
  for (auto _ : state) {
    p.kinematics.set_velocity(away);
    p.force_action(saved);
    p.run_current_action();
    benchmark::ClobberMemory();
  }
  if (!p.current_action->is_done()) state.SkipWithError("the approach was made: not the worst tick");
}
BENCHMARK(BM_GatherWorstTick);

}  // namespace
