// Texel pages of the software renderer: any picture stretched onto 256 by 256 16-bit texels in the
// screen's pixel format, optionally with the key colour marking its transparent texels.
#pragma once
#include <cstdint>

#include "platform/surface.h"

constexpr int32_t SOFTWARE_PAGE_SIDE = 256;
constexpr int32_t SOFTWARE_PAGE_BYTES = SOFTWARE_PAGE_SIDE * SOFTWARE_PAGE_SIDE * 2;
// The texel value of a transparent texel; an opaque texel of this value is stored one above it.
constexpr uint16_t SOFTWARE_KEY_TEXEL = 0x3716;

// pixels: width x height 32-bit pixels (blue, green, red, alpha in memory, row 0 at the top),
// rows pitch bytes apart (0: width x 4). The page is a labelled block ("sw texture data") freed
// with mem_free. A picture without pixels gives a page of zero texels.
void texture_make_software(const uint32_t* pixels, uint16_t** page, int32_t width, int32_t height, int32_t pitch = 0);
// Source alpha other than 255 becomes the key texel before the stretch.
void texture_make_software_keyed(const uint32_t* pixels, uint16_t** page, int32_t width, int32_t height,
                                 int32_t pitch = 0);

// The format pages are made in: the back buffer's when it is 16-bit, else 5-6-5.
platform::PIXEL_FORMAT software_page_format();
