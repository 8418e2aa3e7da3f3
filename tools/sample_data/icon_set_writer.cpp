/*
 * Packs a set's frame pictures onto square pages and serialises the result as a frame file, an
 * offset table and page images. A first pass checks each size, gives every frame a page and a
 * corner by filling rows from left to right, and records its texture rectangle. The records and
 * offsets are then written out, and a second pass copies the pixels to the corners kept from the
 * first.
 */
#include "sample_data/icon_set_writer.h"

#include "menu/icon_set_file.h"
#include "sample_data/byte_writer.h"

bool encode_icon_set(const std::string& sph_path, const std::vector<ICON_FRAME_PICTURE>& frames,
                     std::vector<ICON_SET_FILE_BYTES>& files, std::string& problem, int32_t page_size) {
  // Cleared first and filled only at the very end, so a false return leaves the list empty.
  files.clear();
  std::vector<SPRITE_FRAME> records(frames.size());
  std::vector<int32_t> at_x(frames.size()), at_y(frames.size());
  int32_t page = 0, x = 0, y = 0, row_height = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const TGA_PICTURE& p = frames[i].picture;
    if (p.width > page_size || p.height > page_size || p.width <= 0 || p.height <= 0) {
      problem = "frame " + std::to_string(i) + " does not fit a page";
      return false;
    }
    // The row wrap comes before the page test because it moves y. On 256-pixel pages four 60 by 36
    // frames end at x 240; a fifth would reach 300, so it starts at x 0, y 36.
    if (x + p.width > page_size) {
      x = 0;
      y += row_height;
      row_height = 0;
    }
    if (y + p.height > page_size) {
      ++page;
      x = y = row_height = 0;
    }
    // The record holds the page in one byte, so this test must precede the cast below: page 256
    // would become 0.
    if (page > 255) {
      problem = "more pages than the page byte holds";
      return false;
    }
    SPRITE_FRAME& f = records[i];
    const float scale = 1.0f / static_cast<float>(page_size);
    f.u_left = static_cast<float>(x) * scale;
    f.u_right = static_cast<float>(x + p.width) * scale;
    f.v_top = static_cast<float>(y) * scale;
    f.v_bottom = static_cast<float>(y + p.height) * scale;
    f.page = static_cast<uint8_t>(page);
    f.width = static_cast<uint16_t>(p.width);
    f.height = static_cast<uint16_t>(p.height);
    f.x_origin = static_cast<int16_t>(frames[i].x_origin);
    f.y_origin = static_cast<int16_t>(frames[i].y_origin);
    at_x[i] = x;
    at_y[i] = y;
    x += p.width;
    row_height = std::max(row_height, p.height);
  }
  // With no frames the page stays 0, so one blank page is still produced.
  const int32_t page_count = page + 1;

  BYTE_WRITER sph;
  sph.put_u32(static_cast<uint32_t>(records.size()));
  for (const SPRITE_FRAME& f : records) {
    sph.put_f32(f.u_left);
    sph.put_f32(f.u_right);
    sph.put_f32(f.v_top);
    sph.put_f32(f.v_bottom);
    sph.put_u8(f.page);
    sph.put_u16(f.width);
    sph.put_u16(f.height);
    sph.put_u16(static_cast<uint16_t>(f.x_origin));
    sph.put_u16(static_cast<uint16_t>(f.y_origin));
  }
  BYTE_WRITER offsets;
  // A record takes 25 bytes (four floats, the page byte, four 16-bit values), so frame 2 has
  // offset 50; the 4-byte count that opens the frame file is not included.
  for (size_t i = 0; i < records.size(); ++i) offsets.put_u32(static_cast<uint32_t>(i) * SPRITE_FRAME_FILE_BYTES);

  std::vector<TGA_PICTURE> pages(static_cast<size_t>(page_count));
  for (TGA_PICTURE& p : pages) {
    p.width = p.height = page_size;
    p.pixels.assign(static_cast<size_t>(page_size) * static_cast<size_t>(page_size) * 4, 0);
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const TGA_PICTURE& source = frames[i].picture;
    TGA_PICTURE& target = pages[records[i].page];
    for (int32_t r = 0; r < source.height; ++r) {
      for (int32_t c = 0; c < source.width; ++c) {
        const uint8_t* s = &source.pixels[(static_cast<size_t>(r) * static_cast<size_t>(source.width) + static_cast<size_t>(c)) * 4];
        uint8_t* t = &target.pixels[(static_cast<size_t>(at_y[i] + r) * static_cast<size_t>(page_size) + static_cast<size_t>(at_x[i] + c)) * 4];
        t[0] = s[0];
        t[1] = s[1];
        t[2] = s[2];
        t[3] = s[3] >= 128 ? 255 : 0;
      }
    }
  }
  files.push_back({sph_path, std::move(sph.bytes)});
  files.push_back({icon_set_offset_table_name(sph_path), std::move(offsets.bytes)});
  for (int32_t i = 0; i < page_count; ++i) {
    files.push_back({icon_set_page_name(sph_path, i), tga_encode(pages[static_cast<size_t>(i)], 32, false)});
  }
  return true;
}
