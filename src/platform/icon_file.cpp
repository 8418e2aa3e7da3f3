/*
 * Picks one picture out of an icon file's bytes. icon_file_read loads a small file whole and hands
 * it to icon_decode, which walks the directory and has decode_entry try each image. An image that
 * cannot be read is skipped rather than failing the file, and the largest of the rest is returned
 * as top-down ARGB.
 */
#include "platform/icon_file.h"

#include "platform/file_system.h"

namespace platform {
namespace {

uint32_t u16_at(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t u32_at(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool decode_entry(const uint8_t* bytes, size_t size, uint32_t offset, uint32_t length, ICON_IMAGE* out) {
  // The offset is tested first so that size - offset cannot wrap; 40 bytes is the smallest bitmap
  // header the reads below need.
  if (offset > size || length > size - offset || length < 40) return false;
  const uint8_t* h = bytes + offset;
  const uint32_t header = u32_at(h);
  const int32_t width = static_cast<int32_t>(u32_at(h + 4));
  const int32_t double_height = static_cast<int32_t>(u32_at(h + 8));
  const uint32_t bits = u16_at(h + 14);
  const uint32_t compression = u32_at(h + 16);
  if (header < 40 || header > length || compression != 0 || (bits != 32 && bits != 24)) return false;
  if (width <= 0 || width > 256 || double_height <= 0 || double_height > 512) return false;
  // An icon's bitmap header counts the colour rows and the mask rows together, so a stored 64
  // means a picture 32 high. A stored 1 halves to 0 and is refused.
  const int32_t height = double_height / 2;
  if (height <= 0) return false;
  // Bitmap rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and are stored in 16.
  const size_t row = (static_cast<size_t>(width) * (bits / 8) + 3) & ~static_cast<size_t>(3);
  // header <= length was established above, so the subtraction cannot wrap. Nothing is written to
  // out before this last check.
  if (row * static_cast<size_t>(height) > length - header) return false;
  out->width = width;
  out->height = height;
  out->argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const uint8_t* pixels = h + header;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* source = pixels + row * static_cast<size_t>(height - 1 - y);  // bottom row first
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = source + static_cast<size_t>(x) * (bits / 8);
      // 24-bit pixels carry no alpha and come out fully opaque.
      const uint32_t alpha = bits == 32 ? p[3] : 255u;
      out->argb[static_cast<size_t>(y) * width + x] =
          (alpha << 24) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  return true;
}

}  // namespace

bool icon_decode(const uint8_t* bytes, size_t size, ICON_IMAGE* out) {
  if (bytes == nullptr || out == nullptr || size < 6) return false;
  if (u16_at(bytes) != 0 || u16_at(bytes + 2) != 1) return false;
  const uint32_t count = u16_at(bytes + 4);
  // Six bytes of file header, then 16 for each entry: two images need at least 38 bytes.
  if (count == 0 || 6 + static_cast<size_t>(count) * 16 > size) return false;
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes + 6 + static_cast<size_t>(i) * 16;
    ICON_IMAGE image;
    if (!decode_entry(bytes, size, u32_at(e + 12), u32_at(e + 8), &image)) continue;
    // Size comes from the decoded bitmap, not from the directory entry. Only a larger area
    // replaces the choice, so of two 32 by 32 images the earlier one stays.
    if (!found || image.width * image.height > out->width * out->height) *out = std::move(image);
    found = true;
  }
  return found;
}

bool icon_file_read(const char* path, ICON_IMAGE* out) {
  if (path == nullptr) return false;
  const FILE_HANDLE handle = file_open_read(path);
  if (handle == INVALID_FILE_HANDLE) return false;
  const int64_t size = file_handle_size(handle);
  bool ok = false;
  // Files above 1 MiB are refused before any memory is taken for them, which also keeps the size
  // within int32_t for the read.
  if (size > 0 && size <= (1 << 20)) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (file_handle_read(handle, bytes.data(), static_cast<int32_t>(size)) == static_cast<int32_t>(size))
      ok = icon_decode(bytes.data(), bytes.size(), out);
  }
  file_close(handle);
  return ok;
}

}  // namespace platform
