/*
 * Packs glyph bitmaps into square pages and writes the description that locates them. A first pass
 * checks and places the glyphs, which settles the page count the header needs. A second pass
 * writes the records and copies the coverage into the pages. The result is a list of named byte
 * blocks, and nothing is written to disk here.
 */
#include "sample_data/font_writer.h"

#include "engine/tga_file.h"
#include "menu/font_file.h"
#include "sample_data/byte_writer.h"

namespace {

// The page a glyph landed on and its top left pixel there.
struct PLACED {
  int32_t page = 0, x = 0, y = 0;
};

// The record stores sizes, offsets and advance as single bytes, so a larger value would wrap
// without notice.
bool fits_byte(int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

bool encode_font(const std::string& fkf_path, const FONT_SOURCE& font, std::vector<FONT_FILE_BYTES>& files,
                 std::string& problem, int32_t page_size) {
  // Cleared first, so a failed call leaves the list empty and only problem filled in.
  files.clear();
  // Rows of glyphs, left to right, a new page when a row would not fit; one pixel between shapes.
  std::vector<PLACED> placed(font.glyphs.size());
  int32_t page = 0, x = 0, y = 0, row_height = 0;
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    const FONT_GLYPH_BITMAP& g = font.glyphs[i];
    // With this ruled out, a glyph moved to an empty page is certain to fit.
    if (g.width > page_size || g.height > page_size) {
      problem = "glyph " + std::to_string(i) + " larger than a page";
      return false;
    }
    if (!fits_byte(g.width) || !fits_byte(g.height) || !fits_byte(g.advance) || !fits_byte(g.x_offset) ||
        !fits_byte(g.y_offset)) {
      problem = "glyph " + std::to_string(i) + " has a size or offset outside 0-255";
      return false;
    }
    // An exact fit stays in the row. On a 256 page, x = 250 and width 8 reach 258, so the glyph
    // starts a new row below the tallest shape of the last one.
    if (x + g.width > page_size) {
      x = 0;
      y += row_height + 1;
      row_height = 0;
    }
    // Tested after the row wrap, because the wrap may have moved y. A tall glyph can also trigger
    // it in the middle of a row.
    if (y + g.height > page_size) {
      ++page;
      x = y = row_height = 0;
    }
    placed[i] = {page, x, y};
    x += g.width + 1;
    row_height = std::max(row_height, g.height);
  }
  // A font without glyphs still gets one blank page.
  const int32_t page_count = page + 1;

  BYTE_WRITER out;
  out.put_u32(static_cast<uint32_t>(font.glyphs.size()));
  out.put_u32(static_cast<uint32_t>(page_count));
  out.put_u32(font.line_height);
  out.put_u32(font.space_width);
  out.put_u32(font.first_character);
  std::vector<TGA_PICTURE> pages(static_cast<size_t>(page_count));
  for (TGA_PICTURE& p : pages) {
    p.width = p.height = page_size;
    p.pixels.assign(static_cast<size_t>(page_size) * static_cast<size_t>(page_size) * 4, 0);
    // The colour is white throughout and only alpha carries the shape, so filtering at the edges
    // does not blend in a dark fringe.
    for (size_t i = 0; i < p.pixels.size(); i += 4) p.pixels[i] = p.pixels[i + 1] = p.pixels[i + 2] = 255;
  }
  const float scale = 1.0f / static_cast<float>(page_size);
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    const FONT_GLYPH_BITMAP& g = font.glyphs[i];
    const PLACED& at = placed[i];
    FONT_GLYPH record;
    // Edges are fractions of the page: x = 64 and width 16 on a 256 page give 0.25 and 0.3125.
    record.u_left = static_cast<float>(at.x) * scale;
    record.u_right = static_cast<float>(at.x + g.width) * scale;
    record.v_top = static_cast<float>(at.y) * scale;
    record.v_bottom = static_cast<float>(at.y + g.height) * scale;
    out.put_f32(record.u_left);
    out.put_f32(record.u_right);
    out.put_f32(record.v_top);
    out.put_f32(record.v_bottom);
    out.put_u8(static_cast<uint8_t>(at.page));
    out.put_u8(static_cast<uint8_t>(g.width));
    out.put_u8(static_cast<uint8_t>(g.height));
    out.put_u8(static_cast<uint8_t>(g.advance));
    out.put_u8(static_cast<uint8_t>(g.x_offset));
    out.put_u8(static_cast<uint8_t>(g.y_offset));
    TGA_PICTURE& p = pages[static_cast<size_t>(at.page)];
    for (int32_t r = 0; r < g.height; ++r) {
      for (int32_t c = 0; c < g.width; ++c) {
        const size_t pixel = (static_cast<size_t>(at.y + r) * static_cast<size_t>(page_size) + static_cast<size_t>(at.x + c)) * 4;
        // The coverage must hold width times height values, top row first; only the alpha byte of
        // the pixel is changed.
        p.pixels[pixel + 3] = g.alpha[static_cast<size_t>(r * g.width + c)];
      }
    }
  }
  // The description goes first, then the pages in the order its records number them.
  files.push_back({fkf_path, std::move(out.bytes)});
  for (int32_t i = 0; i < page_count; ++i) {
    files.push_back({font_page_name(fkf_path, i), tga_encode(pages[static_cast<size_t>(i)], 32, false)});
  }
  return true;
}
