// IFF ILBM backdrops of the palettised path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/labelled_allocator.h"
#include "menu/iff_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t palette[IFF_PALETTE_BYTES] = {};
  IFF_PICTURE picture;
  std::string problem;
  // A non-null result is a block this caller owns and must give back through mem_free; on null
  // there is nothing to free.
  uint8_t* pixels = iff_load(data, size, palette, &picture, &problem);
  if (pixels != nullptr) mem_free(pixels);
  return 0;
}
