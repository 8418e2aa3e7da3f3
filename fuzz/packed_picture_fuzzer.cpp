// Packed pictures (".fkz"): the LZSS picture stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  lzss_unpack_picture(data, size, &width, &height, pixels);
  return 0;
}
