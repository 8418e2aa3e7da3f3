/*
 * Turns a 32-bit picture of up to 8192 by 8192 pixels into a newly allocated page of 16-bit
 * texels. Both routines hand out the zeroed page first, load the picture into a temporary
 * system-memory surface, stretch that onto a page-sized surface, copy the result out and release
 * both surfaces. The plain routine leaves the colour conversion to the surface copy, while the
 * keyed one converts pixel by pixel so that it can place the key before the stretch. A failed
 * create, lock or unlock goes to the fatal error routine with its own code.
 */
#include "engine/software_pages.h"

#include <cstring>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "engine/engine_start.h"

using namespace platform;

namespace {

constexpr int32_t CODE_CREATE = 220;
constexpr int32_t CODE_UNLOCK = 221;
constexpr int32_t CODE_LOCK = 222;
constexpr const char* STEP_TEXT = "sw load texture";

SURFACE* create_or_stop(int32_t width, int32_t height, const PIXEL_FORMAT& format) {
  SURFACE_DESC desc;
  desc.width = width;
  desc.height = height;
  desc.format = format;
  desc.caps = SURFACE_OFFSCREEN | SURFACE_SYSTEM_MEMORY;
  SURFACE* s = surface_create(desc);
  if (s == nullptr) fatal_error_sub(CODE_CREATE, RESULT_INVALID_ARGUMENT, STEP_TEXT, 0);
  return s;
}

LOCKED_SURFACE lock_or_stop(SURFACE* s) {
  LOCKED_SURFACE locked;
  const RESULT r = surface_lock(s, &locked);
  if (r != RESULT_OK) fatal_error_sub(CODE_LOCK, r, STEP_TEXT, 0);
  return locked;
}

void unlock_or_stop(SURFACE* s) {
  const RESULT r = surface_unlock(s);
  if (r != RESULT_OK) fatal_error_sub(CODE_UNLOCK, r, STEP_TEXT, 0);
}

uint16_t* new_page() {
  auto* page = static_cast<uint16_t*>(mem_alloc(SOFTWARE_PAGE_BYTES, "sw texture data"));
  std::memset(page, 0, SOFTWARE_PAGE_BYTES);
  return page;
}

bool has_picture(const uint32_t* pixels, int32_t width, int32_t height) {
  return pixels != nullptr && width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

const uint32_t* source_row(const uint32_t* pixels, int32_t width, int32_t pitch, int32_t y) {
  // A pitch of zero or less means tightly packed rows, so a 64-pixel row without a pitch takes 256
  // bytes. The offset below is counted in bytes because the pitch is in bytes, not pixels.
  const int32_t bytes = pitch > 0 ? pitch : width * 4;
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * bytes);
}

// The 256 rows of the page surface into the page.
void copy_page_out(SURFACE* page_surface, uint16_t* page) {
  const LOCKED_SURFACE locked = lock_or_stop(page_surface);
  for (int32_t y = 0; y < SOFTWARE_PAGE_SIDE; ++y) {
    // Page rows are packed 512 bytes apart while surface rows lie locked.pitch apart, so the copy
    // goes row by row; row 3 lands at texel 768.
    std::memcpy(page + static_cast<size_t>(y) * SOFTWARE_PAGE_SIDE, locked.bits + static_cast<size_t>(y) * locked.pitch,
                SOFTWARE_PAGE_SIDE * 2);
  }
  unlock_or_stop(page_surface);
}

}  // namespace

PIXEL_FORMAT software_page_format() {
  const SURFACE* back = engine_back_surface();
  // Sharing the screen's 16-bit format lets the span fillers store texels in the back buffer
  // without converting them.
  if (back != nullptr && back->desc.format.bits == 16) return back->desc.format;
  return pixel_format_565();
}

void texture_make_software(const uint32_t* pixels, uint16_t** page, int32_t width, int32_t height, int32_t pitch) {
  *page = new_page();
  if (!has_picture(pixels, width, height)) return;
  SURFACE* page_surface = create_or_stop(SOFTWARE_PAGE_SIDE, SOFTWARE_PAGE_SIDE, software_page_format());
  SURFACE* picture = create_or_stop(width, height, pixel_format_x888());
  const LOCKED_SURFACE locked = lock_or_stop(picture);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(locked.bits + static_cast<size_t>(y) * locked.pitch, source_row(pixels, width, pitch, y),
                static_cast<size_t>(width) * 4);
  }
  unlock_or_stop(picture);
  surface_copy_between_formats(page_surface, nullptr, picture, nullptr);
  copy_page_out(page_surface, *page);
  surface_release(picture);
  surface_release(page_surface);
}

void texture_make_software_keyed(const uint32_t* pixels, uint16_t** page, int32_t width, int32_t height,
                                 int32_t pitch) {
  *page = new_page();
  if (!has_picture(pixels, width, height)) return;
  const PIXEL_FORMAT format = software_page_format();
  SURFACE* page_surface = create_or_stop(SOFTWARE_PAGE_SIDE, SOFTWARE_PAGE_SIDE, format);
  SURFACE* picture = create_or_stop(width, height, format);
  const LOCKED_SURFACE locked = lock_or_stop(picture);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* from = source_row(pixels, width, pitch, y);
    auto* to = reinterpret_cast<uint16_t*>(locked.bits + static_cast<size_t>(y) * locked.pitch);
    for (int32_t x = 0; x < width; ++x) {
      // Alpha is forced to 255 for the conversion, so the source alpha decides only between key
      // and colour: 254 already gives the key, and an opaque pixel that converts to 0x3716 is
      // stored as 0x3717.
      uint16_t texel = static_cast<uint16_t>(pixel_from_argb(format, from[x] | 0xFF000000u));
      if ((from[x] >> 24) != 255) {
        texel = SOFTWARE_KEY_TEXEL;
      } else if (texel == SOFTWARE_KEY_TEXEL) {
        texel = SOFTWARE_KEY_TEXEL + 1;
      }
      to[x] = texel;
    }
  }
  unlock_or_stop(picture);
  // Same format, nearest sample: the key texels come through the stretch unchanged.
  surface_blit(page_surface, nullptr, picture, nullptr);
  copy_page_out(page_surface, *page);
  surface_release(picture);
  surface_release(page_surface);
}
