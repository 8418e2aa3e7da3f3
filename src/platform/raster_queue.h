// The CPU 3D device's queue of drawing: each triangle set up once and binned into horizontal bands
// of the target, then every band drawn, in submission order, by a small pool of worker threads
// started with the device (and the calling thread). A pixel lies in one band only and its band keeps
// the order of the draws, so the picture is the same for any number of threads.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display_device.h"
#include "platform/raster_types.h"

namespace platform {

constexpr int32_t BAND_ROWS = 8;
constexpr int32_t ROWS_PER_THREAD = 32;  // no more threads than one per this many rows
constexpr int32_t MAX_QUEUED_TRIANGLES = 32768;

// The band threads for a target of this height: hardware_concurrency() or TRYZONE_RASTER_THREADS,
// at most one per 32 rows, at least 1 (1: the calling thread draws alone).
int32_t raster_thread_count(int32_t height);

class RASTER_QUEUE {
 public:
  RASTER_QUEUE(int32_t height, int32_t threads);
  ~RASTER_QUEUE();
  RASTER_QUEUE(const RASTER_QUEUE&) = delete;
  RASTER_QUEUE& operator=(const RASTER_QUEUE&) = delete;

  int32_t threads() const { return static_cast<int32_t>(workers.size()) + 1; }
  // Finishes what is queued and restarts the pool with this many threads (clamped as above).
  void set_threads(int32_t count);

  // States of the draws queued so far; a triangle is set up under the last one. Textures a queued
  // draw reads are held here until it is drawn.
  std::vector<RASTER_STATE> states;
  std::vector<std::shared_ptr<const DEVICE_TEXELS>> textures;

  // Sets up and bins one triangle under the last state; false when it covers no pixel (zero area,
  // non-finite position, depth or rhw, or outside the viewport).
  bool add_triangle(const TL_VERTEX& a, const TL_VERTEX& b, const TL_VERTEX& c);
  size_t triangle_count() const { return triangles.size(); }
  bool empty() const { return triangles.empty() && states.empty(); }
  // Draws everything queued and empties the queue.
  void finish();
  // Stops and joins the workers; from then on the calling thread draws alone.
  void stop_workers();

 private:
  void start_workers(int32_t count);
  void work(uint64_t seen);
  void draw_bands();
  void draw_band(int32_t band);

  int32_t height;
  int32_t band_count;
  std::vector<RASTER_TRIANGLE> triangles;
  std::vector<std::vector<uint32_t>> bins;

  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable start, done;
  uint64_t job = 0;
  int32_t working = 0;
  bool stopping = false;
  std::atomic<int32_t> next_band{0};
};

}  // namespace platform
