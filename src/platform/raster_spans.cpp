// The pixel pipeline's span routines (raster_kernels.h) four lanes wide, with the eight-lane build
// of raster_spans_wide.cpp taken instead where the processor has AVX2.
#include <atomic>

#include "platform/raster_types.h"

#define RASTER_LANES 4
#define RASTER_KERNELS narrow
#include "platform/raster_kernels.h"
#undef RASTER_KERNELS
#undef RASTER_LANES

namespace platform {
namespace wide {
// Null where the eight-lane build is not in this program.
void choose_rows(const RASTER_STATE& s, ROWS_ROUTINE* rows, ROWS_ROUTINE* rows_one_colour);
bool built();
}  // namespace wide

namespace {

bool wide_available() {
  static const bool available = [] {
    if (!wide::built()) return false;
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("avx2")) return false;
#endif
    return true;
  }();
  return available;
}

std::atomic<bool> narrow_only{false};

bool use_wide_lanes() { return !narrow_only.load(std::memory_order_relaxed) && wide_available(); }

}  // namespace

int32_t raster_lanes() { return use_wide_lanes() ? 8 : 4; }

void raster_use_narrow_lanes(bool narrow) { narrow_only.store(narrow, std::memory_order_relaxed); }

void raster_choose_rows(RASTER_STATE* s) {
  if (use_wide_lanes()) {
    wide::choose_rows(*s, &s->rows, &s->rows_one_colour);
  } else {
    narrow::choose_rows(*s, &s->rows, &s->rows_one_colour);
  }
}

}  // namespace platform
