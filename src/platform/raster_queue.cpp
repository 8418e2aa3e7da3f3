/*
 * Queues screen-space triangles and draws them later in horizontal bands shared between worker
 * threads and the calling thread. add_triangle precomputes what the row functions need and files
 * the triangle's index under the bands it touches; finish draws the bands and empties the queue.
 * One thread draws a given band, in submission order, so overlapping triangles come out as in a
 * single-threaded draw without locking pixels. A state must be in place before add_triangle, and
 * nothing may be added while bands are being drawn.
 */
#include "platform/raster_queue.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Includes the calling thread, so a queue starts at most 63 workers.
constexpr int32_t MOST_THREADS = 64;

// In the child of a fork only the forking thread exists: queues there draw on the calling thread.
std::atomic<bool> forked_child{false};
void on_fork_child() { forked_child.store(true); }

// Live queues, so that their workers are joined when the program exits.
struct QUEUE_REGISTRY {
  std::mutex mutex;
  std::vector<RASTER_QUEUE*> live;
  QUEUE_REGISTRY() { pthread_atfork(nullptr, nullptr, on_fork_child); }
  ~QUEUE_REGISTRY() {
    std::lock_guard<std::mutex> lock(mutex);
    for (RASTER_QUEUE* q : live) q->stop_workers();
  }
};
QUEUE_REGISTRY& registry() {
  static QUEUE_REGISTRY r;
  return r;
}

float unit_from_byte(uint32_t b) { return static_cast<float>(b & 0xFF) / 255.0f; }

// Bounding-box edges: the reference's ceil and floor, clamped in double so that no value outside
// the 32-bit range is ever converted.
int32_t clamp_low(double v, int32_t limit) {
  // The negated test also sends NaN to the limit.
  if (!(v > static_cast<double>(limit))) return limit;
  return v < 2147483647.0 ? static_cast<int32_t>(v) : INT32_MAX;
}
int32_t clamp_high(double v, int32_t limit) {
  if (!(v < static_cast<double>(limit))) return limit;
  return v > -2147483648.0 ? static_cast<int32_t>(v) : INT32_MIN;
}

// The depth value every pixel of a triangle whose three depths are equal gets, when rounding
// cannot move it: interpolating one depth leaves it within 4 float steps (2.4e-7 of it), which
// moves depth * 65535 + 0.5 by less than 0.03. False when the value lies too near a rounding edge.
bool constant_depth(float z, const RASTER_STATE& s, uint32_t* out) {
  if (z <= 0.0f) {
    *out = static_cast<uint32_t>(0.0f * s.z_scale + 0.5f);
    return true;
  }
  // Depths between 0.999999 and 1.000001 get neither shortcut, because interpolation could land on
  // either side of 1.
  if (z >= 1.000001f) {
    *out = static_cast<uint32_t>(1.0f * s.z_scale + 0.5f);
    return true;
  }
  if (s.z_max != 0xFFFFu || z >= 0.999999f) return false;
  // For z = 0.25 this is 16384.25, well clear of an edge, so the value is 16384. For z = 0.5 it is
  // exactly 32768.0, where a tiny error would give 32767, so the caller must interpolate.
  const double exact = static_cast<double>(z) * 65535.0 + 0.5;
  const double fraction = exact - std::floor(exact);
  if (fraction < 0.05 || fraction > 0.95) return false;
  *out = static_cast<uint32_t>(exact);
  return true;
}

}  // namespace

int32_t raster_thread_count(int32_t height) {
  int32_t count = static_cast<int32_t>(std::thread::hardware_concurrency());
  if (count < 1) count = 1;
  const char* text = std::getenv("TRYZONE_RASTER_THREADS");
  if (text != nullptr && text[0] != '\0') {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The end check refuses trailing text such as "8x"; the range check also catches overflow,
    // which strtol turns into LONG_MAX or LONG_MIN.
    if (*end == '\0' && value >= 1 && value <= MOST_THREADS) {
      count = static_cast<int32_t>(value);
    } else {
      static bool told = false;
      if (!told) std::fprintf(stderr, "TRYZONE_RASTER_THREADS: cannot read \"%s\"; using %d\n", text, count);
      told = true;
    }
  }
  // The row limit applies to the environment setting too, so a short target can still get one
  // thread.
  const int32_t by_rows = std::max(1, height / ROWS_PER_THREAD);
  return std::clamp(count, 1, std::min(by_rows, MOST_THREADS));
}

RASTER_QUEUE::RASTER_QUEUE(int32_t target_height, int32_t count)
    : height(std::max(1, target_height)), band_count((height + BAND_ROWS - 1) / BAND_ROWS) {
  bins.resize(static_cast<size_t>(band_count));
  {
    QUEUE_REGISTRY& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.push_back(this);
  }
  start_workers(count);
}

// Pending triangles are still drawn here, so whatever their states refer to must still be valid.
RASTER_QUEUE::~RASTER_QUEUE() {
  finish();
  stop_workers();
  QUEUE_REGISTRY& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.live.erase(std::remove(r.live.begin(), r.live.end(), this), r.live.end());
}

void RASTER_QUEUE::start_workers(int32_t count) {
  count = std::clamp(count, 1, std::min(std::max(1, height / ROWS_PER_THREAD), MOST_THREADS));
  if (forked_child.load()) return;
  stopping = false;
  // A worker counts jobs from the one current when it starts, however late it first runs.
  const uint64_t current = job;
  // Starts at 1 because the calling thread draws too. Were job read inside the thread, a late
  // starter could take a new job for an old one and leave draw_bands waiting forever.
  for (int32_t i = 1; i < count; ++i) workers.emplace_back([this, current] { work(current); });
}

void RASTER_QUEUE::stop_workers() {
  if (workers.empty()) return;
  // Destroying a joinable std::thread ends the program, hence the detach before the clear.
  if (forked_child.load()) {
    // The threads are the parent's; there is nothing here to join.
    for (std::thread& w : workers) w.detach();
    workers.clear();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  start.notify_all();
  for (std::thread& w : workers) w.join();
  workers.clear();
}

// Drawing first leaves the workers idle before they are joined.
void RASTER_QUEUE::set_threads(int32_t count) {
  finish();
  stop_workers();
  start_workers(count);
}

void RASTER_QUEUE::work(uint64_t seen) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      start.wait(lock, [&] { return stopping || job != seen; });
      if (stopping) return;
      seen = job;
    }
    for (;;) {
      // The atomic increment gives each band to exactly one thread. Relaxed order is enough
      // because the mutex already published the triangles and bins.
      const int32_t band = next_band.fetch_add(1, std::memory_order_relaxed);
      if (band >= band_count) break;
      draw_band(band);
    }
    std::lock_guard<std::mutex> lock(mutex);
    // A worker counts down once per job even if it got no band.
    if (--working == 0) done.notify_one();
  }
}

// Returns false when nothing is queued: a coordinate is not finite, the area is zero, or the
// clipped box holds no pixel.
bool RASTER_QUEUE::add_triangle(const TL_VERTEX& va, const TL_VERTEX& vb, const TL_VERTEX& vc) {
  const uint32_t state_index = static_cast<uint32_t>(states.size() - 1);
  const RASTER_STATE& s = states.back();
  const TL_VERTEX* v[3] = {&va, &vb, &vc};
  for (const TL_VERTEX* p : v) {
    if (!std::isfinite(p->sx) || !std::isfinite(p->sy) || !std::isfinite(p->sz) || !std::isfinite(p->rhw)) return false;
  }
  const double ax = va.sx, ay = va.sy;
  // Twice the signed area: (0,0), (4,0), (0,3) gives 12, and swapping the last two gives -12.
  // Negative ones are reordered so that later code sees one winding.
  double area = (static_cast<double>(vb.sx) - ax) * (static_cast<double>(vc.sy) - ay) -
                (static_cast<double>(vb.sy) - ay) * (static_cast<double>(vc.sx) - ax);
  if (area == 0.0 || !std::isfinite(area)) return false;
  if (area < 0.0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  RASTER_TRIANGLE t;
  t.state = state_index;
  t.area = area;
  t.inverse_area = 1.0 / area;
  for (int32_t i = 0; i < 3; ++i) {
    t.x[i] = v[i]->sx;
    t.y[i] = v[i]->sy;
  }
  // Samples lie on whole coordinates: x from 1.2 to 3.7 covers columns 2 to 3, while 1.2 to 1.8
  // gives left 2, right 1 and is dropped.
  t.left = clamp_low(std::ceil(std::min({t.x[0], t.x[1], t.x[2]})), s.clip_left);
  t.top = clamp_low(std::ceil(std::min({t.y[0], t.y[1], t.y[2]})), s.clip_top);
  t.right = clamp_high(std::floor(std::max({t.x[0], t.x[1], t.x[2]})), s.clip_right);
  t.bottom = clamp_high(std::floor(std::max({t.y[0], t.y[1], t.y[2]})), s.clip_bottom);
  if (t.left > t.right || t.top > t.bottom) return false;
  t.span_margin = 1e-9 * (8194.0 + std::max({std::fabs(t.x[0]), std::fabs(t.x[1]), std::fabs(t.x[2])}));
  for (int32_t i = 0; i < 3; ++i) {
    // Edge i lies opposite vertex i. In (0,0), (4,0), (0,3), edge 2 is the top edge and edge 1,
    // with edge_y -3, the left one.
    const int32_t p = (i + 1) % 3, q = (i + 2) % 3;
    t.edge_x[i] = t.x[q] - t.x[p];
    t.edge_y[i] = t.y[q] - t.y[p];
    // A top edge runs exactly horizontal with the inside below it; a left edge runs down the left.
    t.top_left[i] = t.edge_y[i] < 0.0 || (t.edge_y[i] == 0.0 && t.edge_x[i] > 0.0);
    t.edge_slope[i] = t.edge_y[i] != 0.0 ? t.edge_x[i] / t.edge_y[i] : 0.0;
    t.z[i] = v[i]->sz;
    t.rhw[i] = v[i]->rhw;
    t.u[i] = v[i]->tu;
    t.v[i] = v[i]->tv;
    const uint32_t c = v[i]->diffuse;
    t.colour[i][0] = unit_from_byte(c >> 16);
    t.colour[i][1] = unit_from_byte(c >> 8);
    t.colour[i][2] = unit_from_byte(c);
    t.colour[i][3] = unit_from_byte(c >> 24);
  }
  t.argb = va.diffuse;
  const bool one_colour = s.flat || (va.diffuse == vb.diffuse && va.diffuse == vc.diffuse);
  t.rows = one_colour && s.rows_one_colour != nullptr ? s.rows_one_colour : s.rows;
  if (s.z != nullptr && t.z[0] == t.z[1] && t.z[0] == t.z[2]) t.z_constant = constant_depth(t.z[0], s, &t.z_value);
  const uint32_t index = static_cast<uint32_t>(triangles.size());
  triangles.push_back(t);
  // Bins are indexed unchecked, so the clip rows must lie within the target.
  for (int32_t band = t.top / BAND_ROWS; band <= t.bottom / BAND_ROWS; ++band)
    bins[static_cast<size_t>(band)].push_back(index);
  return true;
}

void RASTER_QUEUE::draw_band(int32_t band) {
  const std::vector<uint32_t>& bin = bins[static_cast<size_t>(band)];
  const int32_t y0 = band * BAND_ROWS, y1 = std::min(height, y0 + BAND_ROWS) - 1;
  for (uint32_t index : bin) {
    const RASTER_TRIANGLE& t = triangles[index];
    const int32_t top = std::max(t.top, y0), bottom = std::min(t.bottom, y1);
    if (top <= bottom) t.rows(states[t.state], t, top, bottom);
  }
}

void RASTER_QUEUE::draw_bands() {
  if (workers.empty() || forked_child.load()) {
    for (int32_t band = 0; band < band_count; ++band) draw_band(band);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    next_band.store(0, std::memory_order_relaxed);
    working = static_cast<int32_t>(workers.size());
    ++job;
  }
  start.notify_all();
  for (;;) {
    const int32_t band = next_band.fetch_add(1, std::memory_order_relaxed);
    if (band >= band_count) break;
    draw_band(band);
  }
  std::unique_lock<std::mutex> lock(mutex);
  // Running out of bands does not mean they are finished: a worker may still be drawing its last
  // one, and finish is about to clear the vectors it reads.
  done.wait(lock, [&] { return working == 0; });
}

void RASTER_QUEUE::finish() {
  if (!triangles.empty()) draw_bands();
  triangles.clear();
  for (std::vector<uint32_t>& bin : bins) bin.clear();
  // The next add_triangle needs a new state first, since it reads states.back().
  states.clear();
  textures.clear();
}

}  // namespace platform
