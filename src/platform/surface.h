// CPU surfaces shaped like the display surfaces the program was written for: a pixel format given
// by channel masks, a pitch, lock and unlock, same-format blits and fills, loss and restore, and
// GDI-like copies between formats. Every surface, texture and z-buffer lives in system memory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/png_file.h"

namespace platform {

// Result codes, with the values of the interfaces they stand in for.
using RESULT = uint32_t;
constexpr RESULT RESULT_OK = 0;
constexpr RESULT RESULT_GENERIC = 0x80004005u;
constexpr RESULT RESULT_OUT_OF_MEMORY = 0x8007000Eu;
constexpr RESULT RESULT_INVALID_ARGUMENT = 0x80070057u;
constexpr RESULT RESULT_OUT_OF_VIDEO_MEMORY = 0x8876017Cu;
constexpr RESULT RESULT_SURFACE_LOST = 0x887601C2u;
constexpr RESULT RESULT_SURFACE_BUSY = 0x887600AEu;  // lock refused
constexpr RESULT RESULT_NOT_FOUND = 0x887600FFu;
constexpr RESULT RESULT_UNSUPPORTED = 0x80004001u;
inline bool result_failed(RESULT r) { return (r & 0x80000000u) != 0; }

struct PIXEL_FORMAT {
  uint32_t bits = 0;  // 8 (palettised: no masks, colours from the surface's palette), 16, 24 or 32
  uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
  uint32_t z_bits = 0;  // non-zero for a depth format
};
bool pixel_format_equal(const PIXEL_FORMAT& a, const PIXEL_FORMAT& b);
PIXEL_FORMAT pixel_format_565();
PIXEL_FORMAT pixel_format_1555();
PIXEL_FORMAT pixel_format_4444();
PIXEL_FORMAT pixel_format_8888();   // 32-bit, alpha in the top byte
PIXEL_FORMAT pixel_format_x888();   // 32-bit, no alpha
PIXEL_FORMAT pixel_format_z16();
PIXEL_FORMAT pixel_format_555();    // 16-bit, no alpha
PIXEL_FORMAT pixel_format_888();    // 24-bit, blue first in memory
PIXEL_FORMAT pixel_format_8bit();   // palettised

// A format's masks as shifts and widths, worked out once so that per-pixel conversions are shifts
// and one multiply. A channel narrows from 8 bits to its top bits (right shift `from8_right`, left
// shift `from8_left`) and widens to 8 bits by repeating its bits: (value * to8_multiply) >> to8_shift.
struct CHANNEL_LAYOUT {
  uint32_t mask = 0;
  int32_t shift = 0;
  int32_t bits = 0;
  int32_t from8_right = 0, from8_left = 0;
  uint32_t to8_multiply = 0;
  int32_t to8_shift = 0;
};
struct PIXEL_LAYOUT {
  CHANNEL_LAYOUT red, green, blue, alpha;
  int32_t bytes = 0;  // per pixel
};
PIXEL_LAYOUT pixel_layout(const PIXEL_FORMAT& format);
uint32_t layout_from_argb(const PIXEL_LAYOUT& layout, uint32_t argb);
uint32_t layout_to_argb(const PIXEL_LAYOUT& layout, uint32_t pixel);

// What a surface is for; the flags mirror the capability bits of a surface description.
enum SURFACE_CAPS : uint32_t {
  SURFACE_PRIMARY = 1,
  SURFACE_BACK_BUFFER = 2,
  SURFACE_OFFSCREEN = 4,
  SURFACE_Z_BUFFER = 8,
  SURFACE_TEXTURE = 16,
  SURFACE_RENDER_TARGET = 32,  // a 3D device may draw into it
  SURFACE_SYSTEM_MEMORY = 64,
  SURFACE_FLIPPING = 128,
  SURFACE_MANAGED = 256,
};

struct SURFACE_DESC {
  int32_t width = 0;
  int32_t height = 0;
  PIXEL_FORMAT format;
  uint32_t caps = 0;
};

struct RECT_I {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct LOCKED_SURFACE {
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  PIXEL_FORMAT format;
};

struct DEVICE_TEXELS;  // a 3D device's converted copy of a texture

struct SURFACE {
  SURFACE_DESC desc;
  int32_t pitch = 0;  // bytes per row, a multiple of 4
  std::vector<uint8_t> pixels;
  bool lost = false;
  int32_t lock_count = 0;
  bool has_source_key = false;
  uint32_t source_key = 0;       // in the surface's own pixel format
  SURFACE* attached_z = nullptr;  // z-buffer attached to a render target (not owned)
  SURFACE* back_buffer = nullptr; // the flipping chain's back buffer (owned by a primary)
  uint32_t palette[256] = {};     // 8-bit surfaces only: 0x00RRGGBB per index
  int32_t references = 1;
  // Drawing a 3D device has queued into this surface (its render target or z-buffer): every surface
  // call finishes it before it reads or changes the pixels. Set and cleared by the device.
  void (*finish_pending)(void* owner) = nullptr;
  void* pending_owner = nullptr;
  // Counts every change of the pixels through these calls (and every lock), so a device can tell
  // when its converted copy of a texture is out of date.
  uint32_t generation = 0;
  std::shared_ptr<const DEVICE_TEXELS> device_texels;
  uint32_t device_texels_generation = 0;
};

// Finishes the drawing a device has queued into the surface (nothing when none is queued).
void surface_finish_pending(const SURFACE* surface);

// Null for a size outside 1..8192 or an unknown format. The pixels start zeroed.
SURFACE* surface_create(const SURFACE_DESC& desc);
// Makes `out` a copy of the source's description and pixels, reusing its memory (for a front copy
// kept frame after frame). Nothing else of the source is copied.
void surface_copy_pixels(SURFACE* out, const SURFACE* source);
// Drops one reference; the last one frees the surface (and a primary's back buffer). Returns the
// references left.
int32_t surface_release(SURFACE* surface);
void surface_add_reference(SURFACE* surface);

RESULT surface_lock(SURFACE* surface, LOCKED_SURFACE* out);
RESULT surface_unlock(SURFACE* surface);
// Fault injection: the next n locks fail with RESULT_SURFACE_BUSY.
void surface_fail_next_locks(int32_t count);
// A lost surface refuses locks, blits and flips until restored; restore keeps its size and format
// and clears its pixels, as lost video memory would.
void surface_mark_lost(SURFACE* surface);
bool surface_is_lost(const SURFACE* surface);
RESULT surface_restore(SURFACE* surface);

// Same-format copy; a null rectangle is the whole surface. Different sizes stretch by nearest
// sample. With use_source_key, source pixels equal to the source key are skipped.
RESULT surface_blit(SURFACE* destination, const RECT_I* destination_rect, SURFACE* source,
                    const RECT_I* source_rect, bool use_source_key = false);
// Sets palette entries [first, first + count) of an 8-bit surface (0x00RRGGBB each). The display
// shows them from its next refresh, as a palette set after the vertical blank would be; headless
// takes them at once. Fails for a surface that is not 8-bit, a lost one or entries outside 0..255.
RESULT surface_set_palette(SURFACE* surface, int32_t first, int32_t count, const uint32_t* entries);

// Fills a rectangle (null: all) with a value in the surface's format.
RESULT surface_fill(SURFACE* destination, const RECT_I* destination_rect, uint32_t value);
// The primary's flip: swaps the front and back pixels.
RESULT surface_flip(SURFACE* primary);

// GDI-like copy between any two 16- or 32-bit formats: nearest sample, never filtered, so a key
// colour survives. Narrowing keeps the top bits of each channel, widening repeats them.
RESULT surface_copy_between_formats(SURFACE* destination, const RECT_I* destination_rect,
                                    const SURFACE* source, const RECT_I* source_rect);

// Channel helpers: a 32-bit A8R8G8B8 colour to and from a format (alpha 255 where it has none).
uint32_t pixel_from_argb(const PIXEL_FORMAT& format, uint32_t argb);
uint32_t pixel_to_argb(const PIXEL_FORMAT& format, uint32_t pixel);
uint32_t surface_read_pixel(const SURFACE* surface, int32_t x, int32_t y);
// The colour shown for a pixel: 8-bit surfaces through their palette, others from their channels.
uint32_t surface_pixel_argb(const SURFACE* surface, int32_t x, int32_t y);
void surface_write_pixel(SURFACE* surface, int32_t x, int32_t y, uint32_t pixel);

// A 32-bit device-independent bitmap, bottom-up as the system's are: memory row 0 is the bottom
// row of the picture.
struct DIB_SECTION {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t bits_per_pixel = 32;
  int32_t pixels_per_metre = 0;
  std::vector<uint8_t> bits;
};
// Null for a size outside 1..8192.
DIB_SECTION* dib_create(int32_t width, int32_t height, int32_t pixels_per_metre);
void dib_destroy(DIB_SECTION* dib);

// The surface's pixels as 8-bit RGB (top row first), an 8-bit surface's through its palette.
RGB_PICTURE surface_picture(const SURFACE* surface);
// Writes the surface as a compressed 8-bit RGB PNG (top row first). False on a write failure.
bool surface_save_png(const SURFACE* surface, const char* path);

}  // namespace platform
