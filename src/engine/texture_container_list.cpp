/*
 * Keeps a linked list of named pictures, each with a system-memory bitmap and, once restored, a
 * device texture made from it. Adding a picture only copies its pixels; a restore call then picks
 * a format and size the device accepts and fills a texture. Invalidating drops the textures but
 * keeps the bitmaps, so a later restore can rebuild them, for instance after a device change.
 * Names are compared without regard to case and identify one node each.
 */
#include "engine/texture_container_list.h"

#include <bit>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/system.h"

using namespace platform;

namespace {

constexpr int16_t COPY_FROM_PIXELS = 2;
constexpr int32_t PIXELS_PER_METRE = 4000;

// The node owns its bitmap from add to destroy. The surface is null until a restore succeeds and
// again after an invalidate.
struct TEXTURE_NODE {
  DIB_SECTION* bitmap = nullptr;
  SURFACE* surface = nullptr;  // the device texture; our device's texture interface is its surface
  int32_t stage = 0;
  int32_t flags = 0;
  std::string name;
  int16_t copy_mode = COPY_FROM_PIXELS;
  TEXTURE_NODE* previous = nullptr;
  TEXTURE_NODE* next = nullptr;
};

TEXTURE_NODE* first_node = nullptr;

// Frees every node when the program ends.
struct LIST_OWNER {
  ~LIST_OWNER() { texture_list_clear(); }
} list_owner;

TEXTURE_NODE* find_node(const char* name) {
  // A null name matches nothing, so the public calls can pass their name on unchecked.
  if (name == nullptr) return nullptr;
  for (TEXTURE_NODE* n = first_node; n != nullptr; n = n->next)
    if (strcasecmp(n->name.c_str(), name) == 0) return n;
  return nullptr;
}

void release_device_texture(TEXTURE_NODE* node) {
  surface_release(node->surface);
  // Reset so that texture_list_get_texture gives null instead of a released surface.
  node->surface = nullptr;
}

struct CHANNEL_SHIFT {
  int shift = 0;
  uint32_t scale = 1;  // 255 / the mask's largest value
  int bits = 0;
};

// Mask 0x07E0 gives shift 5, 6 bits and scale 255 / 63 = 4, so byte 255 becomes 63. A one-bit mask
// has scale 255, so only byte 255 sets the bit. An empty mask leaves bits at 0, which
// channel_value turns into 0.
CHANNEL_SHIFT channel_shift(uint32_t mask) {
  CHANNEL_SHIFT c;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.bits = std::popcount(mask);
  c.scale = 255u / (mask >> c.shift);
  return c;
}

uint32_t channel_value(uint32_t byte, const CHANNEL_SHIFT& c) { return c.bits == 0 ? 0 : byte / c.scale; }

// The format the device should hold this texture in, or false.
bool choose_format(DEVICE_3D* device, const TEXTURE_NODE* node, PIXEL_FORMAT* out) {
  std::vector<PIXEL_FORMAT> formats;
  if (device_enumerate_texture_formats(device, &formats) != RESULT_OK) return false;
  const int32_t bitmap_bits = node->bitmap->bits_per_pixel;
  const bool transparency = (node->flags & (TEXTURE_WHITE_TRANSPARENT | TEXTURE_BLACK_TRANSPARENT)) != 0;
  const DEVICE_3D_DESC caps = device_caps(device);
  // An 8-bit format is tried first for bitmaps of 8 bits or fewer, unless the texture needs
  // transparency that the device's palettes cannot carry.
  bool palettised = bitmap_bits <= 8 && !(transparency && !caps.alpha_palettes);
  const uint32_t wanted_bits = (node->flags & TEXTURE_WANT_32_BITS) != 0 ? 32 : 16;
  const bool alpha_wanted = (node->flags & TEXTURE_WANT_ALPHA) != 0 || (transparency && bitmap_bits <= 8);
  const bool two_alpha_bits = (node->flags & TEXTURE_WANT_ALPHA) != 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool found = false;
    PIXEL_FORMAT best;
    for (const PIXEL_FORMAT& f : formats) {
      if (f.z_bits != 0) continue;
      if (palettised) {
        if (f.bits == 8) {
          *out = f;
          return true;
        }
        continue;
      }
      if (f.bits < 16 || f.bits != wanted_bits) continue;
      if ((f.alpha_mask != 0) != alpha_wanted) continue;
      // When alpha was asked for, a one-bit alpha format is only a fallback: the search goes on
      // for one with at least two alpha bits, and otherwise the first match in the device's order
      // wins.
      if (two_alpha_bits && std::popcount(f.alpha_mask) < 2) {
        // Keep it in case nothing better follows.
        if (!found) {
          best = f;
          found = true;
        }
        continue;
      }
      *out = f;
      return true;
    }
    if (found) {
      *out = best;
      return true;
    }
    // A second pass helps only after a failed search for a palette format; it then looks for a
    // direct colour format instead.
    if (!palettised) break;
    palettised = false;
  }
  return false;
}

// Nearest source pixel of a texel, so that a larger texture still spans the whole picture.
const uint8_t* source_pixel(const DIB_SECTION* bitmap, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Scales by the size ratio and rounds down: on a 128-wide texture of a 100-wide picture, texel
  // 64 reads column 50 and texel 127 reads column 99, so the result stays inside the picture. The
  // product is 64-bit to avoid overflow.
  const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * bitmap->width / width);
  const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * bitmap->height / height);
  return bitmap->bits.data() + static_cast<size_t>(sy) * bitmap->pitch + static_cast<size_t>(sx) * 4;
}

void convert_pixels(const TEXTURE_NODE* node, SURFACE* texture) {
  const PIXEL_FORMAT& f = texture->desc.format;
  if (f.bits != 16) return;  // other depths are left unfilled
  const CHANNEL_SHIFT r = channel_shift(f.red_mask), g = channel_shift(f.green_mask), b = channel_shift(f.blue_mask),
                      a = channel_shift(f.alpha_mask);
  // Alpha bits and the colour key exclude each other: a format with alpha stores the alpha byte,
  // and the key is used only when there is none and the flag asks for it.
  const bool with_alpha = node->copy_mode == COPY_FROM_PIXELS && f.alpha_mask != 0;
  const bool keyed = node->copy_mode == COPY_FROM_PIXELS && f.alpha_mask == 0 && (node->flags & TEXTURE_COLOUR_KEY) != 0;
  const uint32_t red_max = r.bits == 0 ? 0 : f.red_mask >> r.shift;
  const int32_t w = texture->desc.width, h = texture->desc.height;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = source_pixel(node->bitmap, x, y, w, h);
      uint32_t red = channel_value(p[2], r);
      const uint32_t green = channel_value(p[1], g), blue = channel_value(p[0], b);
      uint32_t texel;
      // Alpha up to 128 counts as transparent and takes texel 0, the key value set on the surface
      // after the loop.
      if (keyed && p[3] <= 128) {
        texel = 0;
      } else {
        texel = (red << r.shift) | (green << g.shift) | (blue << b.shift);
        if (with_alpha) texel |= channel_value(p[3], a) << a.shift;
        if (keyed && texel == 0) {
          // An opaque texel may not take the key colour by chance.
          red = red < red_max ? red + 1 : red - 1;
          texel = red << r.shift;
        }
      }
      surface_write_pixel(texture, x, y, texel);
    }
  }
  if (keyed) {
    texture->has_source_key = true;
    texture->source_key = 0;
  }
}

// White or black transparency: a plain colour copy, then alpha on every texel that is not the
// transparent colour.
void copy_with_transparency(const TEXTURE_NODE* node, SURFACE* texture) {
  const PIXEL_FORMAT& f = texture->desc.format;
  const uint32_t colour_mask = f.red_mask | f.green_mask | f.blue_mask;
  const bool white = (node->flags & TEXTURE_WHITE_TRANSPARENT) != 0;
  const int32_t w = texture->desc.width, h = texture->desc.height;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = source_pixel(node->bitmap, x, y, w, h);
      const uint32_t rgb = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
      uint32_t texel = pixel_from_argb(f, rgb) & colour_mask;
      // Compared after conversion, so any colour that converts to all ones, not just pure white,
      // becomes transparent. If both flags are set, white wins.
      const uint32_t transparent = white ? colour_mask : 0;
      if (f.alpha_mask != 0 && (texel & colour_mask) != transparent) texel |= f.alpha_mask;
      surface_write_pixel(texture, x, y, texel);
    }
  }
}

// 100 becomes 128, 128 stays, and 0 gives 1.
uint32_t next_power_of_two(uint32_t v) { return v <= 1 ? 1 : std::bit_ceil(v); }

// Replaces the node's device texture. The old one is released first and the new one is stored only
// once filled, so a failure leaves the node without a texture but with its bitmap.
RESULT restore_node(TEXTURE_NODE* node, DEVICE_3D* device) {
  release_device_texture(node);
  const DEVICE_3D_DESC caps = device_caps(device);
  uint32_t width = static_cast<uint32_t>(node->bitmap->width), height = static_cast<uint32_t>(node->bitmap->height);
  if (caps.texture_power_of_two) {
    width = next_power_of_two(width);
    height = next_power_of_two(height);
  }
  // Done after the rounding, so the side stays a power of two: 100 by 30 becomes 128 by 32 and
  // then 128 by 128, with the picture stretched to fill it.
  if (caps.texture_square) width = height = std::max(width, height);
  PIXEL_FORMAT format;
  if (!choose_format(device, node, &format)) return RESULT_UNSUPPORTED;
  SURFACE* texture = nullptr;
  const RESULT r = device_create_texture(device, static_cast<int32_t>(width), static_cast<int32_t>(height), format,
                                         node->stage, &texture);
  if (r != RESULT_OK) return r;
  if ((node->flags & (TEXTURE_WHITE_TRANSPARENT | TEXTURE_BLACK_TRANSPARENT)) != 0) copy_with_transparency(node, texture);
  else convert_pixels(node, texture);
  node->surface = texture;
  return RESULT_OK;
}

}  // namespace

int32_t texture_list_add(const char* name, int32_t stage, int32_t flags, const IMAGE_DESC& image) {
  if (name == nullptr) return 0;
  // A known name counts as success, but its old picture, stage and flags stay; destroy it first to
  // replace them.
  if (find_node(name) != nullptr) return 1;
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || image.pitch < image.width * 4) return 0;
  DIB_SECTION* bitmap = dib_create(image.width, image.height, PIXELS_PER_METRE);
  if (bitmap == nullptr) {
    System::message_box("Error", System::last_error_text().c_str(), MB_ICON_INFO);
    return 0;
  }
  // Memory order, row for row: row 0 of the picture is memory row 0 of the bitmap.
  const uint8_t* source = static_cast<const uint8_t*>(image.pixels);
  // The two pitches may differ, so rows are copied one at a time. The caller's pixels are not
  // needed after this.
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(bitmap->bits.data() + static_cast<size_t>(y) * bitmap->pitch, source + static_cast<size_t>(y) * image.pitch,
                static_cast<size_t>(image.width) * 4);
  TEXTURE_NODE* node = new TEXTURE_NODE();
  node->bitmap = bitmap;
  node->stage = stage;
  node->flags = flags;
  node->name = name;
  // New nodes go to the front, so the restore and invalidate loops run from newest to oldest.
  node->next = first_node;
  if (first_node != nullptr) first_node->previous = node;
  first_node = node;
  return 1;
}

RESULT texture_list_restore(const char* name, DEVICE_3D* device) {
  if (device == nullptr) return RESULT_INVALID_ARGUMENT;
  TEXTURE_NODE* node = find_node(name);
  if (node == nullptr) return TEXTURE_LIST_NOT_FOUND;
  return restore_node(node, device);
}

RESULT texture_list_restore_all(DEVICE_3D* device) {
  if (device == nullptr) return RESULT_INVALID_ARGUMENT;
  RESULT result = RESULT_OK;
  for (TEXTURE_NODE* n = first_node; n != nullptr; n = n->next) {
    const RESULT r = restore_node(n, device);
    // A failure does not stop the loop; the remaining textures are still restored and the last
    // error is returned.
    if (r != RESULT_OK) result = r;
  }
  return result;
}

void texture_list_invalidate(const char* name) {
  TEXTURE_NODE* node = find_node(name);
  if (node != nullptr) release_device_texture(node);
}

void texture_list_invalidate_all() {
  for (TEXTURE_NODE* n = first_node; n != nullptr; n = n->next) release_device_texture(n);
}

void texture_list_destroy(const char* name) {
  TEXTURE_NODE* node = find_node(name);
  if (node == nullptr) return;
  // A node without a predecessor is the head, so the head pointer moves on instead.
  if (node->previous != nullptr) node->previous->next = node->next;
  else first_node = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  release_device_texture(node);
  dib_destroy(node->bitmap);
  delete node;
}

SURFACE* texture_list_get_texture(const char* name) {
  TEXTURE_NODE* node = find_node(name);
  // Null means either an unknown name or a texture that is not restored at the moment.
  return node != nullptr ? node->surface : nullptr;
}

void texture_list_bitmap_info(BITMAP_INFO* out, const char* name) {
  if (out == nullptr) return;
  *out = BITMAP_INFO{};
  TEXTURE_NODE* node = find_node(name);
  // An unknown name leaves the default values set above.
  if (node == nullptr) return;
  out->type = 0;
  out->width = node->bitmap->width;
  out->height = node->bitmap->height;
  out->bytes_per_row = node->bitmap->pitch;
  out->planes = 1;
  out->bits_per_pixel = node->bitmap->bits_per_pixel;
}

int32_t texture_list_count() {
  int32_t count = 0;
  for (TEXTURE_NODE* n = first_node; n != nullptr; n = n->next) ++count;
  return count;
}

// Destroys from the head until the list is empty. The name passed belongs to the node being
// deleted, which works because destroy uses it only for the lookup, before the delete.
void texture_list_clear() {
  while (first_node != nullptr) texture_list_destroy(first_node->name.c_str());
}
