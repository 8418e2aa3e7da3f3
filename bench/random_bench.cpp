/*
 * Times random_int() from a fixed seed, keeping each result observable.
 */
#include <benchmark/benchmark.h>

#include "core/random.h"

static void BM_random_int(benchmark::State& state) {
  random_seed(1);
  for (auto _ : state) benchmark::DoNotOptimize(random_int());
}
BENCHMARK(BM_random_int);
