#include "platform/surface.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr int32_t MAX_SIDE = 8192;

bool format_known(const PIXEL_FORMAT& f) { return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32; }

int32_t bytes_per_pixel(const PIXEL_FORMAT& f) { return static_cast<int32_t>(f.bits / 8); }

// Clips a rectangle (null: whole) to the surface; false when nothing remains or it was outside.
bool resolve_rect(const SURFACE* s, const RECT_I* in, RECT_I* out) {
  RECT_I r{0, 0, s->desc.width, s->desc.height};
  if (in != nullptr) r = *in;
  if (r.left < 0 || r.top < 0 || r.right > s->desc.width || r.bottom > s->desc.height) return false;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  *out = r;
  return true;
}

// A channel value (mask-relative) widened to 8 bits by repeating its top bits.
uint32_t widen_to_8(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return value >> (bits - 8);
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << bits) | value;
    filled += bits;
  }
  return out >> (filled - 8);
}

uint32_t channel_to_8(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return widen_to_8((pixel & mask) >> shift, bits);
}

uint32_t channel_from_8(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t narrowed = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (narrowed << shift) & mask;
}

}  // namespace

bool pixel_format_equal(const PIXEL_FORMAT& a, const PIXEL_FORMAT& b) {
  return a.bits == b.bits && a.red_mask == b.red_mask && a.green_mask == b.green_mask &&
         a.blue_mask == b.blue_mask && a.alpha_mask == b.alpha_mask && a.z_bits == b.z_bits;
}

PIXEL_FORMAT pixel_format_565() { return {16, 0xF800, 0x07E0, 0x001F, 0, 0}; }
PIXEL_FORMAT pixel_format_1555() { return {16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0}; }
PIXEL_FORMAT pixel_format_4444() { return {16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0}; }
PIXEL_FORMAT pixel_format_8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0}; }
PIXEL_FORMAT pixel_format_x888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0}; }
PIXEL_FORMAT pixel_format_z16() { return {16, 0, 0, 0, 0, 16}; }
PIXEL_FORMAT pixel_format_555() { return {16, 0x7C00, 0x03E0, 0x001F, 0, 0}; }
PIXEL_FORMAT pixel_format_888() { return {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0}; }
PIXEL_FORMAT pixel_format_8bit() { return {8, 0, 0, 0, 0, 0}; }

SURFACE* surface_create(const SURFACE_DESC& desc) {
  if (desc.width < 1 || desc.height < 1 || desc.width > MAX_SIDE || desc.height > MAX_SIDE) return nullptr;
  if (!format_known(desc.format)) return nullptr;
  SURFACE* s = new SURFACE();
  s->desc = desc;
  s->pitch = (desc.width * bytes_per_pixel(desc.format) + 3) & ~3;
  s->pixels.assign(static_cast<size_t>(s->pitch) * static_cast<size_t>(desc.height), 0);
  return s;
}

void surface_add_reference(SURFACE* surface) {
  if (surface != nullptr) ++surface->references;
}

int32_t surface_release(SURFACE* surface) {
  if (surface == nullptr) return 0;
  const int32_t left = --surface->references;
  if (left <= 0) {
    if (surface->back_buffer != nullptr) surface_release(surface->back_buffer);
    delete surface;
    return 0;
  }
  return left;
}

namespace {
int32_t lock_failures = 0;
}  // namespace

void surface_fail_next_locks(int32_t count) { lock_failures = count > 0 ? count : 0; }

RESULT surface_lock(SURFACE* surface, LOCKED_SURFACE* out) {
  if (surface == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) return RESULT_SURFACE_LOST;
  if (lock_failures > 0) {
    --lock_failures;
    return RESULT_SURFACE_BUSY;
  }
  ++surface->lock_count;
  out->bits = surface->pixels.data();
  out->pitch = surface->pitch;
  out->width = surface->desc.width;
  out->height = surface->desc.height;
  out->format = surface->desc.format;
  return RESULT_OK;
}

RESULT surface_unlock(SURFACE* surface) {
  if (surface == nullptr || surface->lock_count <= 0) return RESULT_INVALID_ARGUMENT;
  --surface->lock_count;
  return RESULT_OK;
}

void surface_mark_lost(SURFACE* surface) {
  if (surface == nullptr) return;
  surface->lost = true;
  if (surface->back_buffer != nullptr) surface->back_buffer->lost = true;
}

bool surface_is_lost(const SURFACE* surface) { return surface != nullptr && surface->lost; }

RESULT surface_restore(SURFACE* surface) {
  if (surface == nullptr) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) {
    surface->lost = false;
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0);
  }
  if (surface->back_buffer != nullptr) surface_restore(surface->back_buffer);
  return RESULT_OK;
}

uint32_t surface_read_pixel(const SURFACE* s, int32_t x, int32_t y) {
  const uint8_t* p = s->pixels.data() + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bytes_per_pixel(s->desc.format);
  switch (s->desc.format.bits) {
    case 8: return p[0];
    case 16: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 24: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    default: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

void surface_write_pixel(SURFACE* s, int32_t x, int32_t y, uint32_t v) {
  uint8_t* p = s->pixels.data() + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bytes_per_pixel(s->desc.format);
  switch (s->desc.format.bits) {
    case 8: p[0] = static_cast<uint8_t>(v); break;
    case 16: p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8); break;
    case 24: p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8); p[2] = static_cast<uint8_t>(v >> 16); break;
    default:
      p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16); p[3] = static_cast<uint8_t>(v >> 24);
      break;
  }
}

RESULT surface_blit(SURFACE* destination, const RECT_I* destination_rect, SURFACE* source,
                    const RECT_I* source_rect, bool use_source_key) {
  if (destination == nullptr || source == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost || source->lost) return RESULT_SURFACE_LOST;
  if (!pixel_format_equal(destination->desc.format, source->desc.format)) return RESULT_UNSUPPORTED;
  RECT_I d, s;
  if (!resolve_rect(destination, destination_rect, &d) || !resolve_rect(source, source_rect, &s)) return RESULT_INVALID_ARGUMENT;
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  const bool keyed = use_source_key && source->has_source_key;
  const int32_t bpp = bytes_per_pixel(source->desc.format);
  if (dw == sw && dh == sh && !keyed && destination != source) {
    for (int32_t y = 0; y < dh; ++y) {
      std::memcpy(destination->pixels.data() + static_cast<size_t>(d.top + y) * destination->pitch + static_cast<size_t>(d.left) * bpp,
                  source->pixels.data() + static_cast<size_t>(s.top + y) * source->pitch + static_cast<size_t>(s.left) * bpp,
                  static_cast<size_t>(dw) * bpp);
    }
    return RESULT_OK;
  }
  // Stretch (or overlap) through a copy of the source rows, nearest sample at pixel centres.
  std::vector<uint8_t> copy(source->pixels);
  SURFACE view = *source;
  view.pixels.swap(copy);
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t sy = s.top + static_cast<int32_t>((static_cast<int64_t>(y) * 2 + 1) * sh / (2 * dh));
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t sx = s.left + static_cast<int32_t>((static_cast<int64_t>(x) * 2 + 1) * sw / (2 * dw));
      const uint32_t v = surface_read_pixel(&view, sx, sy);
      if (keyed && v == source->source_key) continue;
      surface_write_pixel(destination, d.left + x, d.top + y, v);
    }
  }
  return RESULT_OK;
}

uint32_t surface_pixel_argb(const SURFACE* surface, int32_t x, int32_t y) {
  const uint32_t pixel = surface_read_pixel(surface, x, y);
  if (surface->desc.format.bits == 8) return 0xFF000000u | (surface->palette[pixel & 0xFF] & 0xFFFFFFu);
  return pixel_to_argb(surface->desc.format, pixel);
}

RESULT surface_set_palette(SURFACE* surface, int32_t first, int32_t count, const uint32_t* entries) {
  if (surface == nullptr || entries == nullptr || surface->desc.format.bits != 8) return RESULT_INVALID_ARGUMENT;
  if (first < 0 || count < 0 || first + count > 256) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) return RESULT_SURFACE_LOST;
  for (int32_t i = 0; i < count; ++i) surface->palette[first + i] = entries[i] & 0xFFFFFFu;
  return RESULT_OK;
}

RESULT surface_fill(SURFACE* destination, const RECT_I* destination_rect, uint32_t value) {
  if (destination == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost) return RESULT_SURFACE_LOST;
  RECT_I d;
  if (!resolve_rect(destination, destination_rect, &d)) return RESULT_INVALID_ARGUMENT;
  for (int32_t y = d.top; y < d.bottom; ++y)
    for (int32_t x = d.left; x < d.right; ++x) surface_write_pixel(destination, x, y, value);
  return RESULT_OK;
}

RESULT surface_flip(SURFACE* primary) {
  if (primary == nullptr || primary->back_buffer == nullptr) return RESULT_INVALID_ARGUMENT;
  if (primary->lost || primary->back_buffer->lost) return RESULT_SURFACE_LOST;
  primary->pixels.swap(primary->back_buffer->pixels);
  return RESULT_OK;
}

uint32_t pixel_from_argb(const PIXEL_FORMAT& f, uint32_t argb) {
  return channel_from_8((argb >> 16) & 0xFF, f.red_mask) | channel_from_8((argb >> 8) & 0xFF, f.green_mask) |
         channel_from_8(argb & 0xFF, f.blue_mask) | channel_from_8(argb >> 24, f.alpha_mask);
}

uint32_t pixel_to_argb(const PIXEL_FORMAT& f, uint32_t pixel) {
  const uint32_t a = f.alpha_mask != 0 ? channel_to_8(pixel, f.alpha_mask) : 255u;
  return (a << 24) | (channel_to_8(pixel, f.red_mask) << 16) | (channel_to_8(pixel, f.green_mask) << 8) |
         channel_to_8(pixel, f.blue_mask);
}

RESULT surface_copy_between_formats(SURFACE* destination, const RECT_I* destination_rect,
                                    const SURFACE* source, const RECT_I* source_rect) {
  if (destination == nullptr || source == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost || source->lost) return RESULT_SURFACE_LOST;
  if (destination->desc.format.bits < 16 || source->desc.format.bits < 16) return RESULT_UNSUPPORTED;
  RECT_I d, s;
  if (!resolve_rect(destination, destination_rect, &d) || !resolve_rect(source, source_rect, &s)) return RESULT_INVALID_ARGUMENT;
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t sy = s.top + static_cast<int32_t>((static_cast<int64_t>(y) * 2 + 1) * sh / (2 * dh));
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t sx = s.left + static_cast<int32_t>((static_cast<int64_t>(x) * 2 + 1) * sw / (2 * dw));
      const uint32_t argb = pixel_to_argb(source->desc.format, surface_read_pixel(source, sx, sy));
      surface_write_pixel(destination, d.left + x, d.top + y, pixel_from_argb(destination->desc.format, argb));
    }
  }
  return RESULT_OK;
}

DIB_SECTION* dib_create(int32_t width, int32_t height, int32_t pixels_per_metre) {
  if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
  DIB_SECTION* dib = new DIB_SECTION();
  dib->width = width;
  dib->height = height;
  dib->pitch = width * 4;
  dib->pixels_per_metre = pixels_per_metre;
  dib->bits.assign(static_cast<size_t>(dib->pitch) * static_cast<size_t>(height), 0);
  return dib;
}

void dib_destroy(DIB_SECTION* dib) { delete dib; }

RGB_PICTURE surface_picture(const SURFACE* surface) {
  RGB_PICTURE picture;
  if (surface == nullptr) return picture;
  picture.width = surface->desc.width;
  picture.height = surface->desc.height;
  picture.rgb.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint32_t argb = surface_pixel_argb(surface, x, y);
      picture.rgb.push_back(static_cast<uint8_t>(argb >> 16));
      picture.rgb.push_back(static_cast<uint8_t>(argb >> 8));
      picture.rgb.push_back(static_cast<uint8_t>(argb));
    }
  }
  return picture;
}

bool surface_save_png(const SURFACE* surface, const char* path) {
  if (surface == nullptr || path == nullptr) return false;
  return png_write_rgb(path, surface_picture(surface));
}

}  // namespace platform
