/*
 * Holds pixel surfaces in memory and locks, blits, fills, flips and converts them between pixel
 * formats. Drawing may be queued against a surface through its finish_pending hook, so operations
 * settle that queue before they read pixels, and touch, which also raises the generation count,
 * before they change them. Checks for null, lost surfaces and bad rectangles come before that
 * step, so a refused blit, fill or flip leaves the pixels and the count alone. Conversions go
 * through 8-bit ARGB, using shifts and multipliers derived from each format's channel masks.
 */
#include "platform/surface.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// Keeps the int32_t size arithmetic in range: the largest 32-bit surface has a pitch of 32,768
// bytes and 268,435,456 bytes in all.
constexpr int32_t MAX_SIDE = 8192;

bool format_known(const PIXEL_FORMAT& f) { return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32; }

int32_t bytes_per_pixel(const PIXEL_FORMAT& f) { return static_cast<int32_t>(f.bits / 8); }

// Clips a rectangle (null: whole) to the surface; false when nothing remains or it was outside.
bool resolve_rect(const SURFACE* s, const RECT_I* in, RECT_I* out) {
  RECT_I r{0, 0, s->desc.width, s->desc.height};
  if (in != nullptr) r = *in;
  // A rectangle that reaches outside is refused as a whole and not trimmed: on a surface 640 wide,
  // a right edge of 641 returns false. The pixel loops rely on this, as read_raw and write_raw do
  // not check coordinates.
  if (r.left < 0 || r.top < 0 || r.right > s->desc.width || r.bottom > s->desc.height) return false;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  *out = r;
  return true;
}

// Turns a mask into the shifts that move a channel to and from 8 bits. The mask's set bits must be
// adjacent, because only their lowest position and their number are used. 0xF800 gives shift 11
// and 5 bits.
CHANNEL_LAYOUT channel_layout(uint32_t mask) {
  CHANNEL_LAYOUT c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.bits = std::popcount(mask);
  // A wide channel keeps its top 8 bits: with 10 bits, to8_shift is 2 and 1023 reads as 255.
  if (c.bits >= 8) {
    c.from8_left = c.shift + c.bits - 8;
    c.to8_multiply = 1;
    c.to8_shift = c.bits - 8;
    return c;
  }
  c.from8_right = 8 - c.bits;
  c.from8_left = c.shift;
  // Widening repeats the channel's bits until 8 are filled: n copies side by side, cut to 8.
  int32_t filled = 0;
  // For 5 bits, two copies fill 10 bits, giving a multiplier of 33 and a shift of 2. Full
  // intensity then stays full: 31 * 33 = 1023, and 1023 >> 2 = 255.
  while (filled < 8) {
    c.to8_multiply = (c.to8_multiply << c.bits) | 1u;
    filled += c.bits;
  }
  c.to8_shift = filled - 8;
  return c;
}

// Low bits are dropped, not rounded: 200 in a 5-bit channel becomes 25, which channel_to_8 widens
// to 206. The final mask makes an absent channel contribute nothing.
uint32_t channel_from_8(uint32_t value, const CHANNEL_LAYOUT& c) { return ((value >> c.from8_right) << c.from8_left) & c.mask; }

uint32_t channel_to_8(uint32_t pixel, const CHANNEL_LAYOUT& c) {
  return (((pixel & c.mask) >> c.shift) * c.to8_multiply) >> c.to8_shift;
}

// The surface's own pixel access, without finishing queued drawing (callers have done that).
uint32_t read_raw(const SURFACE* s, int32_t x, int32_t y) {
  // The coordinates must lie inside the surface. Pixels are assembled byte by byte, lowest first,
  // so the result does not depend on the host's byte order.
  const uint8_t* p = s->pixels.data() + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bytes_per_pixel(s->desc.format);
  switch (s->desc.format.bits) {
    case 8: return p[0];
    case 16: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 24: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    default: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

// Takes a value already in the surface's own format; bits above the pixel size are cut off.
void write_raw(SURFACE* s, int32_t x, int32_t y, uint32_t v) {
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

// Before a call reads a surface: queued drawing lands first. Before it changes one: the same, and
// the change is counted.
void settle(const SURFACE* s) { surface_finish_pending(s); }
void touch(SURFACE* s) {
  surface_finish_pending(s);
  ++s->generation;
}

// Nearest-sample source positions of a stretch, at pixel centres, one per destination column or row.
std::vector<int32_t> stretch_positions(int32_t from, int32_t source_size, int32_t destination_size) {
  // Scaling 4 pixels to 2 samples positions 1 and 3, and 2 to 4 samples 0, 0, 1, 1. Equal sizes
  // map each pixel to itself. The last index stays below source_size, so the results need no
  // clamping.
  std::vector<int32_t> at(static_cast<size_t>(destination_size));
  for (int32_t i = 0; i < destination_size; ++i)
    at[static_cast<size_t>(i)] = from + static_cast<int32_t>((static_cast<int64_t>(i) * 2 + 1) * source_size / (2 * destination_size));
  return at;
}

}  // namespace

// Formats that differ only in alpha, such as 8888 and x888, count as different, so surface_blit
// refuses the pair and surface_copy_between_formats is needed.
bool pixel_format_equal(const PIXEL_FORMAT& a, const PIXEL_FORMAT& b) {
  return a.bits == b.bits && a.red_mask == b.red_mask && a.green_mask == b.green_mask &&
         a.blue_mask == b.blue_mask && a.alpha_mask == b.alpha_mask && a.z_bits == b.z_bits;
}

// The values are the bits per pixel, the red, green, blue and alpha masks, and last the depth
// bits.
PIXEL_FORMAT pixel_format_565() { return {16, 0xF800, 0x07E0, 0x001F, 0, 0}; }
PIXEL_FORMAT pixel_format_1555() { return {16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0}; }
PIXEL_FORMAT pixel_format_4444() { return {16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0}; }
PIXEL_FORMAT pixel_format_8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0}; }
PIXEL_FORMAT pixel_format_x888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0}; }
PIXEL_FORMAT pixel_format_z16() { return {16, 0, 0, 0, 0, 16}; }
PIXEL_FORMAT pixel_format_555() { return {16, 0x7C00, 0x03E0, 0x001F, 0, 0}; }
PIXEL_FORMAT pixel_format_888() { return {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0}; }
// No masks: pixels are palette indices, which surface_pixel_argb looks up.
PIXEL_FORMAT pixel_format_8bit() { return {8, 0, 0, 0, 0, 0}; }

PIXEL_LAYOUT pixel_layout(const PIXEL_FORMAT& f) {
  PIXEL_LAYOUT l;
  l.red = channel_layout(f.red_mask);
  l.green = channel_layout(f.green_mask);
  l.blue = channel_layout(f.blue_mask);
  l.alpha = channel_layout(f.alpha_mask);
  l.bytes = bytes_per_pixel(f);
  return l;
}

uint32_t layout_from_argb(const PIXEL_LAYOUT& l, uint32_t argb) {
  return channel_from_8((argb >> 16) & 0xFF, l.red) | channel_from_8((argb >> 8) & 0xFF, l.green) |
         channel_from_8(argb & 0xFF, l.blue) | channel_from_8(argb >> 24, l.alpha);
}

// A format without alpha reads as fully opaque; one with a single alpha bit, such as 1555, gives 0
// or 255.
uint32_t layout_to_argb(const PIXEL_LAYOUT& l, uint32_t pixel) {
  const uint32_t a = l.alpha.mask != 0 ? channel_to_8(pixel, l.alpha) : 255u;
  return (a << 24) | (channel_to_8(pixel, l.red) << 16) | (channel_to_8(pixel, l.green) << 8) | channel_to_8(pixel, l.blue);
}

// The hook is not cleared here, so it is called again before the next read or change.
void surface_finish_pending(const SURFACE* s) {
  if (s != nullptr && s->finish_pending != nullptr) s->finish_pending(s->pending_owner);
}

// Returns null for a side outside 1 to MAX_SIDE or an unknown pixel size. The caller owns the
// result and gives it up through surface_release.
SURFACE* surface_create(const SURFACE_DESC& desc) {
  if (desc.width < 1 || desc.height < 1 || desc.width > MAX_SIDE || desc.height > MAX_SIDE) return nullptr;
  if (!format_known(desc.format)) return nullptr;
  SURFACE* s = new SURFACE();
  s->desc = desc;
  // Rows are padded to a multiple of 4 bytes: five 24-bit pixels take 15 bytes and get a pitch of
  // 16. Row steps must therefore use pitch, not width times pixel size.
  s->pitch = (desc.width * bytes_per_pixel(desc.format) + 3) & ~3;
  s->pixels.assign(static_cast<size_t>(s->pitch) * static_cast<size_t>(desc.height), 0);
  return s;
}

void surface_add_reference(SURFACE* surface) {
  if (surface != nullptr) ++surface->references;
}

// Makes out take the source's size, format, pixels and palette; its references, lost flag, source
// key and back buffer stay its own.
void surface_copy_pixels(SURFACE* out, const SURFACE* source) {
  if (out == nullptr || source == nullptr || out == source) return;
  touch(out);
  settle(source);
  out->desc = source->desc;
  out->pitch = source->pitch;
  // This may move the storage, so a pointer from an earlier surface_lock on out may no longer be
  // valid.
  out->pixels.assign(source->pixels.begin(), source->pixels.end());
  std::copy(std::begin(source->palette), std::end(source->palette), std::begin(out->palette));
}

// Returns the references left, or 0 once the surface is gone. The last release also drops one
// reference on the back buffer, which survives if someone else holds it.
int32_t surface_release(SURFACE* surface) {
  if (surface == nullptr) return 0;
  const int32_t left = --surface->references;
  if (left <= 0) {
    // Drawing still queued into it lands before the memory goes.
    surface_finish_pending(surface);
    if (surface->back_buffer != nullptr) surface_release(surface->back_buffer);
    delete surface;
    return 0;
  }
  return left;
}

namespace {
// Shared by all surfaces: the next lock attempts that get past the argument and lost checks use it
// up, whichever surface they name.
int32_t lock_failures = 0;
}  // namespace

// Replaces any remaining count instead of adding to it; zero or a negative count cancels it.
void surface_fail_next_locks(int32_t count) { lock_failures = count > 0 ? count : 0; }

RESULT surface_lock(SURFACE* surface, LOCKED_SURFACE* out) {
  if (surface == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) return RESULT_SURFACE_LOST;
  if (lock_failures > 0) {
    --lock_failures;
    return RESULT_SURFACE_BUSY;
  }
  // The holder of a lock may change any pixel.
  touch(surface);
  // Locks may nest, and each one needs its own unlock.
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
  // Counted again because the holder wrote after the count made by surface_lock. Without this,
  // anyone who noted the generation during the lock would miss those writes.
  ++surface->generation;
  --surface->lock_count;
  return RESULT_OK;
}

// Both queues are finished before either surface is flagged. The old pixels remain until
// surface_restore clears them.
void surface_mark_lost(SURFACE* surface) {
  if (surface == nullptr) return;
  surface_finish_pending(surface);
  surface_finish_pending(surface->back_buffer);
  surface->lost = true;
  if (surface->back_buffer != nullptr) surface->back_buffer->lost = true;
}

bool surface_is_lost(const SURFACE* surface) { return surface != nullptr && surface->lost; }

// Only a lost surface is cleared to zero; one that was not lost keeps its pixels. The back buffer
// is visited in either case, since it may be lost on its own.
RESULT surface_restore(SURFACE* surface) {
  if (surface == nullptr) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) {
    touch(surface);
    surface->lost = false;
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0);
  }
  if (surface->back_buffer != nullptr) surface_restore(surface->back_buffer);
  return RESULT_OK;
}

// Coordinates are not checked, here or in surface_write_pixel; the caller must keep them inside
// the surface.
uint32_t surface_read_pixel(const SURFACE* s, int32_t x, int32_t y) {
  settle(s);
  return read_raw(s, x, y);
}

void surface_write_pixel(SURFACE* s, int32_t x, int32_t y, uint32_t v) {
  touch(s);
  write_raw(s, x, y, v);
}

RESULT surface_blit(SURFACE* destination, const RECT_I* destination_rect, SURFACE* source,
                    const RECT_I* source_rect, bool use_source_key) {
  if (destination == nullptr || source == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost || source->lost) return RESULT_SURFACE_LOST;
  // Raw pixel values are copied without conversion. For 8-bit surfaces these are indices, and the
  // palette does not travel with them.
  if (!pixel_format_equal(destination->desc.format, source->desc.format)) return RESULT_UNSUPPORTED;
  RECT_I d, s;
  if (!resolve_rect(destination, destination_rect, &d) || !resolve_rect(source, source_rect, &s)) return RESULT_INVALID_ARGUMENT;
  settle(source);
  touch(destination);
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  const bool keyed = use_source_key && source->has_source_key;
  const int32_t bpp = bytes_per_pixel(source->desc.format);
  // Equal sizes without a key allow whole rows to be copied. A blit within one surface is kept
  // out, because memcpy must not be given overlapping ranges.
  if (dw == sw && dh == sh && !keyed && destination != source) {
    for (int32_t y = 0; y < dh; ++y) {
      std::memcpy(destination->pixels.data() + static_cast<size_t>(d.top + y) * destination->pitch + static_cast<size_t>(d.left) * bpp,
                  source->pixels.data() + static_cast<size_t>(s.top + y) * source->pitch + static_cast<size_t>(s.left) * bpp,
                  static_cast<size_t>(dw) * bpp);
    }
    return RESULT_OK;
  }
  // Stretch (or overlap: then through a copy of the source rows), nearest sample at pixel centres.
  const SURFACE* from = source;
  SURFACE view;
  if (destination == source) {
    // The view carries only what read_raw needs. The source key is still taken from source below.
    view.desc = source->desc;
    view.pitch = source->pitch;
    view.pixels = source->pixels;
    from = &view;
  }
  const std::vector<int32_t> columns = stretch_positions(s.left, sw, dw);
  const std::vector<int32_t> rows = stretch_positions(s.top, sh, dh);
  for (int32_t y = 0; y < dh; ++y) {
    for (int32_t x = 0; x < dw; ++x) {
      const uint32_t v = read_raw(from, columns[static_cast<size_t>(x)], rows[static_cast<size_t>(y)]);
      // The key is compared with the raw pixel value, so alpha and unused bits have to match as
      // well.
      if (keyed && v == source->source_key) continue;
      write_raw(destination, d.left + x, d.top + y, v);
    }
  }
  return RESULT_OK;
}

// Palette entries hold only 24 bits of colour, so 8-bit pixels are always made opaque. Other
// formats are converted through their masks.
uint32_t surface_pixel_argb(const SURFACE* surface, int32_t x, int32_t y) {
  const uint32_t pixel = surface_read_pixel(surface, x, y);
  if (surface->desc.format.bits == 8) return 0xFF000000u | (surface->palette[pixel & 0xFF] & 0xFFFFFFu);
  return pixel_to_argb(surface->desc.format, pixel);
}

RESULT surface_set_palette(SURFACE* surface, int32_t first, int32_t count, const uint32_t* entries) {
  if (surface == nullptr || entries == nullptr || surface->desc.format.bits != 8) return RESULT_INVALID_ARGUMENT;
  if (first < 0 || count < 0 || first + count > 256) return RESULT_INVALID_ARGUMENT;
  if (surface->lost) return RESULT_SURFACE_LOST;
  // The top byte is dropped here and surface_pixel_argb sets it to 255. Entries outside the given
  // range keep their colours.
  for (int32_t i = 0; i < count; ++i) surface->palette[first + i] = entries[i] & 0xFFFFFFu;
  return RESULT_OK;
}

// The value is a raw pixel in the destination's format, not ARGB, so callers with a colour convert
// it with pixel_from_argb first.
RESULT surface_fill(SURFACE* destination, const RECT_I* destination_rect, uint32_t value) {
  if (destination == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost) return RESULT_SURFACE_LOST;
  RECT_I d;
  if (!resolve_rect(destination, destination_rect, &d)) return RESULT_INVALID_ARGUMENT;
  touch(destination);
  // The first row is filled by doubling a run of its words, every other row is a copy of it: a
  // clear costs about what a memset of its bytes costs.
  const int32_t bpp = bytes_per_pixel(destination->desc.format);
  const size_t row_bytes = static_cast<size_t>(d.right - d.left) * static_cast<size_t>(bpp);
  uint8_t* first = destination->pixels.data() + static_cast<size_t>(d.top) * destination->pitch + static_cast<size_t>(d.left) * bpp;
  for (int32_t i = 0; i < bpp; ++i) first[i] = static_cast<uint8_t>(value >> (8 * i));
  for (size_t done = static_cast<size_t>(bpp); done < row_bytes;) {
    // Ten 16-bit pixels are 20 bytes, and the filled run grows 2, 4, 8, 16, 20. As n never exceeds
    // done, the two ranges do not overlap.
    const size_t n = std::min(done, row_bytes - done);
    std::memcpy(first + done, first, n);
    done += n;
  }
  for (int32_t y = d.top + 1; y < d.bottom; ++y)
    std::memcpy(destination->pixels.data() + static_cast<size_t>(y) * destination->pitch + static_cast<size_t>(d.left) * bpp, first,
                row_bytes);
  return RESULT_OK;
}

// Exchanges the pixel storage without copying it. Size, format and pitch stay with each surface,
// so the pair must match in all three. A pointer from surface_lock follows its storage and
// afterwards points into the other surface.
RESULT surface_flip(SURFACE* primary) {
  if (primary == nullptr || primary->back_buffer == nullptr) return RESULT_INVALID_ARGUMENT;
  if (primary->lost || primary->back_buffer->lost) return RESULT_SURFACE_LOST;
  touch(primary);
  touch(primary->back_buffer);
  primary->pixels.swap(primary->back_buffer->pixels);
  return RESULT_OK;
}

namespace {

// Callers convert pixel after pixel of one format: its layout is worked out once, not per pixel.
const PIXEL_LAYOUT& cached_layout(const PIXEL_FORMAT& f) {
  // One entry per thread, so no locking is needed. The returned reference shows a different layout
  // after the next call with another format, so use it at once.
  thread_local PIXEL_FORMAT format{};
  // Starts as the layout of the empty format, so it matches the initial key before the first miss.
  thread_local PIXEL_LAYOUT layout = pixel_layout(PIXEL_FORMAT{});
  if (!pixel_format_equal(format, f)) {
    format = f;
    layout = pixel_layout(f);
  }
  return layout;
}

}  // namespace

uint32_t pixel_from_argb(const PIXEL_FORMAT& f, uint32_t argb) { return layout_from_argb(cached_layout(f), argb); }

uint32_t pixel_to_argb(const PIXEL_FORMAT& f, uint32_t pixel) { return layout_to_argb(cached_layout(f), pixel); }

RESULT surface_copy_between_formats(SURFACE* destination, const RECT_I* destination_rect,
                                    const SURFACE* source, const RECT_I* source_rect) {
  if (destination == nullptr || source == nullptr) return RESULT_INVALID_ARGUMENT;
  if (destination->lost || source->lost) return RESULT_SURFACE_LOST;
  // Palette formats are refused, because layouts are built from masks and cannot turn an index
  // into a colour.
  if (destination->desc.format.bits < 16 || source->desc.format.bits < 16) return RESULT_UNSUPPORTED;
  RECT_I d, s;
  if (!resolve_rect(destination, destination_rect, &d) || !resolve_rect(source, source_rect, &s)) return RESULT_INVALID_ARGUMENT;
  settle(source);
  touch(destination);
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  // Both layouts are worked out here, as alternating two formats through cached_layout would
  // rebuild it for every pixel.
  const PIXEL_LAYOUT from = pixel_layout(source->desc.format), to = pixel_layout(destination->desc.format);
  const std::vector<int32_t> columns = stretch_positions(s.left, sw, dw);
  const std::vector<int32_t> rows = stretch_positions(s.top, sh, dh);
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t sy = rows[static_cast<size_t>(y)];
    for (int32_t x = 0; x < dw; ++x) {
      const uint32_t argb = layout_to_argb(from, read_raw(source, columns[static_cast<size_t>(x)], sy));
      write_raw(destination, d.left + x, d.top + y, layout_from_argb(to, argb));
    }
  }
  return RESULT_OK;
}

// Always 4 bytes per pixel, so rows need no padding. The bits start at zero, a bad size gives
// null, and dib_destroy frees the result.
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

// Produces tightly packed red, green, blue bytes from the top row down, without alpha. A null
// surface gives the picture as it is default-constructed.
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

// False means a null argument or a failed write. Any format surface_create accepts can be saved,
// since surface_picture converts it first.
bool surface_save_png(const SURFACE* surface, const char* path) {
  if (surface == nullptr || path == nullptr) return false;
  return png_write_rgb(path, surface_picture(surface));
}

}  // namespace platform
