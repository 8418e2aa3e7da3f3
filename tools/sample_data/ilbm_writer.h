// Writes IFF ILBM pictures as the palettised path's loader reads them: a FORM ILBM holding BMHD,
// CMAP and a BODY of ByteRun1-packed plane rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ILBM_SOURCE {
  int32_t width = 0, height = 0;
  int32_t planes = 8;
  std::vector<uint8_t> pixels;   // width x height palette indices, the top row first
  std::vector<uint8_t> colours;  // red, green, blue (8-bit) per entry, 2^planes entries
};

// ByteRun1: runs of three or more equal bytes as repeat packets, the rest as literal packets, none
// longer than 128 bytes.
std::vector<uint8_t> byterun1_pack(const uint8_t* bytes, size_t count);
std::vector<uint8_t> ilbm_encode(const ILBM_SOURCE& picture);
