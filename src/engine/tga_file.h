// TGA pictures: uncompressed (type 2) and run-length (type 10) true colour of 24 or 32 bits. In
// memory a picture is 32-bit pixels in the order blue, green, red, alpha with row 0 at the top;
// files store the bottom row first unless the descriptor's top-left bit (0x20) is set.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint8_t TGA_TYPE_TRUE_COLOUR = 2;
constexpr uint8_t TGA_TYPE_RUN_LENGTH = 10;

struct TGA_PICTURE {
  int32_t width = 0;
  int32_t height = 0;
  std::string identification;
  std::vector<uint8_t> pixels;  // width x height x 4
};

// Reads a picture from the stream's position. False, with the picture left empty, for other image
// types and depths, a colour map, a zero size, a size the rest of the stream could not hold (checked
// before any pixel memory is taken; a run-length packet holds at most 128 pixels), or a file that
// ends (or a run that goes) past the picture. 24-bit pixels get alpha 255. Rows are taken top first
// when the descriptor says so, else bottom first; right-to-left files are read as left-to-right.
bool tga_read(std::FILE* stream, TGA_PICTURE& picture);
// The same for a file named as the program names it.
bool tga_read_file(const char* path, TGA_PICTURE& picture);

// The file bytes of a picture at 24 or 32 bits, uncompressed or run-length (runs stop at row ends).
std::vector<uint8_t> tga_encode(const TGA_PICTURE& picture, int32_t bits, bool run_length);
// Writes the encoded picture through the file layer; false when it cannot be written whole.
bool tga_write_file(const char* path, const TGA_PICTURE& picture, int32_t bits, bool run_length);
