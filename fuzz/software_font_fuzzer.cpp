// Software fonts: glyph sprites (".SPR"), glyph offsets (".DWD") and widths (".WTH"), checked as
// the font loader does; a font it takes is added, every character's glyph and width looked up and
// each glyph drawn. The input holds all three: the 32-bit lengths of the first two, then the bytes
// of each file in turn.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/labelled_allocator.h"
#include "menu/software_fonts.h"
#include "packed_sprite_draw.h"

namespace {

uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// A copy in a block of the allocator as a loaded file is: one byte even when empty.
uint8_t* block_of(const uint8_t* bytes, size_t size) {
  auto* block = static_cast<uint8_t*>(mem_alloc(static_cast<int32_t>(size), "fuzz font file"));
  if (size > 0) std::memcpy(block, bytes, size);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 24)) return 0;
  size_t rest = size - 8;
  const size_t sprites_size = u32(data) < rest ? u32(data) : rest;
  rest -= sprites_size;
  const size_t offsets_size = u32(data + 4) < rest ? u32(data + 4) : rest;
  const size_t widths_size = rest - offsets_size;
  const uint8_t* sprites = data + 8;
  const uint8_t* offsets = sprites + sprites_size;
  const uint8_t* widths = offsets + offsets_size;

  uint8_t* sprite_block = block_of(sprites, sprites_size);
  uint8_t* offset_block = block_of(offsets, offsets_size);
  uint8_t* width_block = block_of(widths, widths_size);
  int32_t file = 0;
  if (software_font_problem({sprite_block, sprites_size, offset_block, offsets_size, widths_size}, &file) != nullptr) {
    mem_free(sprite_block);
    mem_free(offset_block);
    mem_free(width_block);
    return 0;
  }
  const int32_t font = software_add_font(sprite_block, static_cast<int32_t>(sprites_size), offset_block,
                                         static_cast<int32_t>(offsets_size), reinterpret_cast<int8_t*>(width_block),
                                         static_cast<int32_t>(widths_size));
  volatile int32_t sum = software_font_line_height(font);
  for (int32_t c = 0; c < 256; ++c) {
    sum = sum + software_font_char_width(static_cast<uint8_t>(c), font);
    if (const uint8_t* glyph = software_font_glyph(font, static_cast<uint8_t>(c))) draw_packed_sprite_every_way(glyph);
  }
  software_free_font(font);
  return 0;
}
