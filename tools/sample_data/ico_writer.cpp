/*
 * Writes the icon's directory, its single entry and the bitmap in one pass, after working out the
 * sizes, because the entry states the image's length ahead of the image itself.
 */
#include "sample_data/ico_writer.h"

#include "sample_data/byte_writer.h"

namespace {
constexpr uint32_t DIRECTORY_BYTES = 6;
constexpr uint32_t ENTRY_BYTES = 16;
constexpr uint32_t BITMAP_HEADER_BYTES = 40;
}  // namespace

std::vector<uint8_t> ico_file_bytes(const TGA_PICTURE& picture) {
  const int32_t width = picture.width;
  const int32_t height = picture.height;
  // The entry has one byte for each side, where 0 stands for 256, so nothing larger can be stated.
  // The pixel count is tested because the rows are copied without further checks.
  if (width <= 0 || height <= 0 || width > 256 || height > 256 ||
      picture.pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return {};
  }
  // Mask rows are padded to whole 32-bit words.
  const uint32_t mask_row_bytes = static_cast<uint32_t>((width + 31) / 32 * 4);
  const uint32_t colour_bytes = static_cast<uint32_t>(width * height * 4);
  const uint32_t image_bytes = BITMAP_HEADER_BYTES + colour_bytes + mask_row_bytes * static_cast<uint32_t>(height);

  BYTE_WRITER out;
  out.put_u16(0);  // reserved
  out.put_u16(1);  // icon
  out.put_u16(1);  // one image
  out.put_u8(static_cast<uint8_t>(width == 256 ? 0 : width));
  out.put_u8(static_cast<uint8_t>(height == 256 ? 0 : height));
  out.put_u8(0);    // no palette
  out.put_u8(0);    // reserved
  out.put_u16(1);   // planes
  out.put_u16(32);  // bits per pixel
  out.put_u32(image_bytes);
  // The image starts right after the directory and the entry, at byte 22.
  out.put_u32(DIRECTORY_BYTES + ENTRY_BYTES);

  out.put_u32(BITMAP_HEADER_BYTES);
  out.put_i32(width);
  out.put_i32(height * 2);  // colour and mask together
  out.put_u16(1);
  out.put_u16(32);
  out.put_u32(0);  // uncompressed
  out.put_u32(colour_bytes + mask_row_bytes * static_cast<uint32_t>(height));
  out.put_zeros(16);  // resolution and palette counts
  // The picture's top row is first, the bitmap's is last, so the rows are written backwards.
  for (int32_t row = height - 1; row >= 0; --row) {
    out.put_bytes(&picture.pixels[static_cast<size_t>(row) * static_cast<size_t>(width) * 4], static_cast<size_t>(width) * 4);
  }
  out.put_zeros(mask_row_bytes * static_cast<size_t>(height));
  return out.bytes;
}
