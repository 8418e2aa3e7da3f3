// The span routines eight lanes wide, for processors with AVX2: this one file is built with
// -mavx2 (src/platform/CMakeLists.txt) and only runs where raster_spans.cpp finds the processor has it.
#include "platform/raster_types.h"

#if defined(__AVX2__)
#define RASTER_LANES 8
#define RASTER_KERNELS wide
#include "platform/raster_kernels.h"

namespace platform::wide {
bool built() { return true; }
}  // namespace platform::wide

#else

namespace platform::wide {
bool built() { return false; }
void choose_rows(const RASTER_STATE&, ROWS_ROUTINE* rows, ROWS_ROUTINE* rows_one_colour) {
  *rows = nullptr;
  *rows_one_colour = nullptr;
}
}  // namespace platform::wide

#endif
