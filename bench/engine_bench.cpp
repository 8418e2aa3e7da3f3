// Frames and triangles per second of the engine's test scene at 640 by 480 on the headless CPU
// device, beside an empty frame (clear and present only) measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/draw_interface.h"
#include "engine/frame_present.h"
#include "engine_demo/engine_fixtures.h"
#include "engine_demo/engine_scene.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace {

void start_scene_once() {
  static bool started = false;
  if (started) return;
  started = true;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("engine_bench_" + std::to_string(getpid()));
  write_engine_fixtures(folder.string());
  // The pictures are read at load; the folder goes when the run ends.
  static const std::filesystem::path kept = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(kept, ignored);
  });
  std::filesystem::current_path(folder);
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(16);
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
