// The labelled allocator and whole-file loading, each beside its plain standard-library baseline
// in the same run, so that the figures read as ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/labelled_allocator.h"

namespace {

// Live blocks held while measuring: a free searches and shifts the records behind it.
class LIVE_BLOCKS {
 public:
  explicit LIVE_BLOCKS(int64_t count) {
    for (int64_t i = 0; i < count; ++i) blocks.push_back(mem_alloc(32, "bench live block"));
  }
  // Newest first, the reverse of the constructor's order, so that no younger block of this set is
  // still held when one is freed.
  ~LIVE_BLOCKS() {
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) mem_free(*it);
  }

 private:
  std::vector<void*> blocks;
};

void BM_mem_alloc_free(benchmark::State& state) {
  // Allocated before the timed loop and freed after it, so only the 64-byte pair inside is
  // measured; with an argument of 0 this adds no blocks.
  LIVE_BLOCKS live(state.range(0));
  for (auto _ : state) {
    void* const block = mem_alloc(64, "bench block");
    benchmark::DoNotOptimize(block);
    mem_free(block);
  }
}
BENCHMARK(BM_mem_alloc_free)->Arg(0)->Arg(256)->Arg(4096);

// Freeing the oldest of the live blocks shifts every record behind it.
void BM_mem_free_oldest(benchmark::State& state) {
  void* oldest = mem_alloc(64, "bench oldest");
  LIVE_BLOCKS live(state.range(0));
  for (auto _ : state) {
    mem_free(oldest);
    oldest = mem_alloc(64, "bench oldest");
  }
  // Each pass ends holding a new block, so one last free is owed here.
  mem_free(oldest);
}
BENCHMARK(BM_mem_free_oldest)->Arg(256)->Arg(4096);

void BM_malloc_free_baseline(benchmark::State& state) {
  for (auto _ : state) {
    void* const block = std::malloc(64);
    // Letting the pointer escape keeps the compiler from removing the unused malloc and free as a
    // pair.
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}
BENCHMARK(BM_malloc_free_baseline);

// Returns the path of a file of exactly this many bytes, written on first use and kept in the
// temporary folder for later runs; 4096 gives file_4096.bin.
std::string bench_file(int64_t bytes) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tryzone_core_bench";
  std::filesystem::create_directories(folder);
  std::string path = (folder / ("file_" + std::to_string(bytes) + ".bin")).string();
  // Existence is tested first because file_size throws on a missing file; a file of the wrong
  // length is written again.
  if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != static_cast<uintmax_t>(bytes)) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::vector<char> data(static_cast<size_t>(bytes), 'x');
    std::fwrite(data.data(), 1, data.size(), out);
    std::fclose(out);
  }
  return path;
}

void BM_file_load(benchmark::State& state) {
  // Made outside the loop, so writing the file is never timed.
  std::string path = bench_file(state.range(0));
  for (auto _ : state) {
    void* const block = file_load(path.c_str());
    benchmark::DoNotOptimize(block);
    // The loaded block is the caller's to free, and its release counts in the time, as the
    // baseline's does.
    mem_free(block);
  }
  // Passes times file size, which the library reports as bytes per second.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_file_load)->Arg(4 << 10)->Arg(1 << 20);

void BM_fread_baseline(benchmark::State& state) {
  std::string path = bench_file(state.range(0));
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // The length comes from the argument, so the baseline never asks the file for its size.
    void* const block = std::malloc(static_cast<size_t>(state.range(0)));
    benchmark::DoNotOptimize(std::fread(block, 1, static_cast<size_t>(state.range(0)), in));
    std::fclose(in);
    std::free(block);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_fread_baseline)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
