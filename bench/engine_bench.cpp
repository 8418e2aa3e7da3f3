// Frames and triangles per second of the engine's test scene at 640 by 480 on the headless CPU
// device, beside an empty frame (clear and present only) measured in the same run.
#include <benchmark/benchmark.h>

#include "engine/draw_interface.h"
#include "engine/frame_present.h"
#include "engine_demo/engine_fixtures.h"
#include "engine_demo/engine_scene.h"

namespace {

void start_scene_once() {
  static bool started = false;
  if (started) return;
  started = true;
  enter_engine_fixture_folder("engine_bench");
  engine_scene_start();
  engine_scene_load();
}

void BM_EmptyFrame(benchmark::State& state) {
  start_scene_once();
  for (auto _ : state) {
    frame_begin();
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_SceneFrame(benchmark::State& state) {
  start_scene_once();
  const ENGINE_SCENE_OPTIONS options;
  int64_t triangles = 0;
  for (auto _ : state) {
    engine_scene_draw(options);
    triangles += engine_scene_triangle_count();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles_per_second"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
