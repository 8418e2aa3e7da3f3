// Software sprite banks: the packed sprites (".spR") and their offset table (".DWD"), walked and
// checked as the bank loader does, then each sprite an offset names drawn. The input holds both: a
// 32-bit length, that many sprite bytes, then the offset table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/icon_set_file.h"
#include "menu/sprite_banks.h"
#include "packed_sprite_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t wanted = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                        static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
  const size_t sprite_bytes = wanted < size - 4 ? wanted : size - 4;
  // The sprites in a block of their own, so a read past their end is a sanitizer fault.
  const std::vector<uint8_t> sprites(data + 4, data + 4 + sprite_bytes);
  std::vector<uint32_t> offsets;
  std::string problem;
  if (count_packed_sprites(sprites.data(), sprites.size()) < 0) return 0;
  if (!parse_sprite_offsets(data + 4 + sprite_bytes, size - 4 - sprite_bytes, offsets, problem)) return 0;
  for (uint32_t offset : offsets) {
    if (packed_sprite_at(sprites.data(), sprites.size(), offset) == 0) return 0;
  }
  for (uint32_t offset : offsets) draw_packed_sprite_every_way(sprites.data() + offset);
  return 0;
}
