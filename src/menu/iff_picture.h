// IFF ILBM pictures, the backdrops of the 8-bit path: a FORM of chunks, of which BMHD (width and
// height as big-endian 16-bit values at 0 and 2, the plane count as a byte at 8), CMAP (red, green,
// blue bytes) and BODY (ByteRun1-packed plane rows, plane 0 first within each row) are read. The
// picture comes out as one palette index per pixel, rows widened to a multiple of 16 pixels. The
// sample data writer shares these definitions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t iff_id(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d));
}
constexpr uint32_t IFF_FORM = iff_id('F', 'O', 'R', 'M');
constexpr uint32_t IFF_ILBM = iff_id('I', 'L', 'B', 'M');
constexpr uint32_t IFF_BMHD = iff_id('B', 'M', 'H', 'D');
constexpr uint32_t IFF_CMAP = iff_id('C', 'M', 'A', 'P');
constexpr uint32_t IFF_BODY = iff_id('B', 'O', 'D', 'Y');
constexpr uint32_t IFF_BMHD_BYTES = 20;
constexpr int32_t IFF_MAX_SIDE = 4096;
constexpr int32_t IFF_MAX_PLANES = 8;
constexpr int32_t IFF_PALETTE_BYTES = 768;

// Row width in pixels: the width raised to a multiple of 16.
constexpr int32_t iff_row_width(int32_t width) { return (width + 15) / 16 * 16; }

struct IFF_PICTURE {
  int32_t width = 0, height = 0, planes = 0;
  int32_t row_width = 0;  // pixels per row of the block
};

// The pixels (row_width x height bytes from the labelled allocator, "iff_buffer"; the caller frees
// them) and the colour map into `palette` as six-bit values (each byte / 4, at most 768 of them).
// Null with the problem for a file without FORM ILBM, BMHD, CMAP or BODY, a size outside 1 to 4,096, a
// plane count outside 1 to 8, a chunk cut short or a body that ends before the picture does.
uint8_t* iff_load(const uint8_t* bytes, size_t size, uint8_t* palette, IFF_PICTURE* picture, std::string* problem);

// Reads the whole file and loads it; any problem is fatal, naming the file.
uint8_t* iff_load_file(const char* name, uint8_t* palette, IFF_PICTURE* picture);
