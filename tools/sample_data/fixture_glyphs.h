// The glyph shapes of the fixture fonts that tests and the screen harness write, as coverage
// (0 or 255 per pixel, the top row first), so that both font formats can be drawn from them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A 7 by 8 frame with the code's bits in its middle rows, so every character looks different.
constexpr int32_t FRAMED_GLYPH_WIDTH = 7;
constexpr int32_t FRAMED_GLYPH_HEIGHT = 8;
std::vector<uint8_t> framed_glyph(uint32_t character);

// A 6 by 8 block with the code's low six bits cut out of its middle.
constexpr int32_t NOTCHED_GLYPH_WIDTH = 6;
constexpr int32_t NOTCHED_GLYPH_HEIGHT = 8;
std::vector<uint8_t> notched_glyph(uint32_t character);
