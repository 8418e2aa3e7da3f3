// The start-up tests of the 3D device's alpha blending, colour keying and last-pixel drawing. Each
// draws one textured square through the 2D overlay camera and reads back-buffer pixels. All three
// return 0 at once on the software renderer.
#pragma once
#include <cstdint>

// 1 when blending changed both test pixels.
int32_t test_alpha_support();
// 1 when the keyed test pixel is not 0.
int32_t test_colour_key_support();
// 0, 1 (with a correction) or 2.
int32_t test_last_pixel(int32_t* correction);
