// The LZSS-packed picture form: unsigned 32-bit width and height, then a bit stream (most
// significant bit first) of literals (1 + 8 bits) and window copies (0 + 12-bit position + 4-bit
// length, length + 2 bytes) over a 4,096-byte window; position 0 ends the stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// True with width x height x 4 bytes of pixels; false when the data ends early, the stream
// expands to another size, or the size does not fit (the largest picture, or more than the data
// could ever expand to).
bool lzss_unpack_picture(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height,
                         std::vector<uint8_t>& pixels);
