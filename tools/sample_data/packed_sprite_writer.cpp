/*
 * Turns palette-index pixels into the byte streams of sprite banks and software fonts. The
 * single-sprite encoder appends to a shared buffer, pack_all runs it over a list while noting
 * where each sprite begins, and the bank and font encoders give the results their file names.
 * Those two build everything in local files and hand them over only once packing has succeeded, so
 * a failure leaves the caller's list as it was.
 */
#include "sample_data/packed_sprite_writer.h"

#include "menu/packed_sprite.h"
#include "menu/software_fonts.h"
#include "menu/sprite_banks.h"
#include "sample_data/byte_writer.h"

bool packed_sprite_encode(const PACKED_SPRITE_SOURCE& s, std::vector<uint8_t>& out, std::string& problem) {
  PACKED_SPRITE_HEADER h;
  // Rounded up, so that a partly filled last group counts: a width of 10 gives 17 / 8 = 2.
  h.groups = (s.width + 7) / 8;
  h.rows = s.height;
  h.width = s.width;
  h.x_origin = s.x_origin;
  h.y_origin = s.y_origin;
  const bool long_form = s.long_header || packed_needs_long_header(h);
  // Tested before the first byte is written, so a refused sprite leaves the buffer unchanged. The
  // sign tests stand before the pixel count because a negative size cast to size_t would turn
  // huge.
  if (h.groups > PACKED_MAX_GROUPS || s.width < 0 || s.height < 0 || h.rows > 0xFFFF || h.width > 0xFFFF ||
      h.x_origin < -32768 || h.x_origin > 32767 || h.y_origin < -32768 || h.y_origin > 32767 ||
      s.pixels.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) {
    problem = "a sprite of " + std::to_string(s.width) + " by " + std::to_string(s.height) + " cannot be packed";
    return false;
  }
  uint8_t header[PACKED_LONG_HEADER_BYTES];
  out.insert(out.end(), header, header + write_packed_header(header, h, long_form));
  for (int32_t y = 0; y < s.height; ++y) {
    for (int32_t g = 0; g < h.groups; ++g) {
      // The mask holds the leftmost pixel in its top bit, and only opaque values follow it.
      // Indices 5, -1, 7 and five transparent pixels give 0xA0, 5, 7; a wholly transparent group
      // is a single 0.
      uint8_t mask = 0;
      std::vector<uint8_t> values;
      for (int32_t b = 0; b < 8; ++b) {
        const int32_t x = 8 * g + b;
        if (x >= s.width) break;
        const int16_t v = s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)];
        if (v < 0) continue;
        mask = static_cast<uint8_t>(mask | (0x80 >> b));
        values.push_back(static_cast<uint8_t>(v));
      }
      out.push_back(mask);
      out.insert(out.end(), values.begin(), values.end());
    }
  }
  return true;
}

namespace {

// The sprites back to back and their offsets.
bool pack_all(const std::vector<PACKED_SPRITE_SOURCE>& sprites, std::vector<uint8_t>& data, std::vector<uint8_t>& offsets,
              std::string& problem) {
  BYTE_WRITER table;
  for (const PACKED_SPRITE_SOURCE& s : sprites) {
    // Taken before the sprite is appended, so it is the position of that sprite's header; the
    // first is 0.
    table.put_u32(static_cast<uint32_t>(data.size()));
    if (!packed_sprite_encode(s, data, problem)) return false;
  }
  offsets = table.bytes;
  return true;
}

}  // namespace

bool encode_packed_bank(const std::string& sph_path, const std::vector<PACKED_SPRITE_SOURCE>& sprites,
                        std::vector<PALETTISED_FILE>& files, std::string& problem) {
  const std::string data_name = software_bank_data_name(sph_path);
  PALETTISED_FILE data{data_name, {}}, offsets{software_bank_offset_name(data_name), {}};
  if (!pack_all(sprites, data.bytes, offsets.bytes, problem)) return false;
  files.push_back(std::move(data));
  files.push_back(std::move(offsets));
  return true;
}

bool encode_software_font(const std::string& font_path, const SOFTWARE_FONT_SOURCE& font,
                          std::vector<PALETTISED_FILE>& files, std::string& problem) {
  // The loop below writes one byte per advance into a table sized by the glyphs, so the counts
  // must agree.
  if (font.advances.size() != font.glyphs.size()) {
    problem = "a width for every glyph";
    return false;
  }
  PALETTISED_FILE spr{software_font_file(font_path, "SPR"), {}}, dwd{software_font_file(font_path, "DWD"), {}},
      wth{software_font_file(font_path, "WTH"), {}};
  if (!pack_all(font.glyphs, spr.bytes, dwd.bytes, problem)) return false;
  // Byte 1 the line height, byte c - 29 the width of c: the space at 3, "!" at 4.
  wth.bytes.assign(static_cast<size_t>(FIRST_GLYPH + WIDTH_OF_CHARACTER_0) + font.glyphs.size(), 0);
  wth.bytes[LINE_HEIGHT_BYTE] = static_cast<uint8_t>(font.line_height);
  wth.bytes[static_cast<size_t>(' ' + WIDTH_OF_CHARACTER_0)] = static_cast<uint8_t>(font.space_width);
  for (size_t i = 0; i < font.advances.size(); ++i) {
    // A negative advance is kept as its two's complement byte, -1 as 0xFF. Glyph 2 is "#",
    // character 35, and lands at byte 6.
    wth.bytes[static_cast<size_t>(FIRST_GLYPH + WIDTH_OF_CHARACTER_0) + i] = static_cast<uint8_t>(font.advances[i]);
  }
  files.push_back(std::move(spr));
  files.push_back(std::move(dwd));
  files.push_back(std::move(wth));
  return true;
}
