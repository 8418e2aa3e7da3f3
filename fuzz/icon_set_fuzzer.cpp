// Icon sets: the frame file (".sph") and its offset table, each offset looked up among the frames as
// the sprite bank does. The input holds both: a 32-bit length, that many frame-file bytes, then the
// offset table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/icon_set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t wanted = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                        static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
  const size_t frame_bytes = wanted < size - 4 ? wanted : size - 4;
  const uint8_t* frames_at = data + 4;
  const uint8_t* table_at = frames_at + frame_bytes;
  std::vector<SPRITE_FRAME> frames;
  std::vector<uint32_t> offsets;
  std::string problem;
  if (!parse_sprite_frames(frames_at, frame_bytes, frames, problem)) return 0;
  if (!parse_sprite_offsets(table_at, size - 4 - frame_bytes, offsets, problem)) return 0;
  size_t frame = 0;
  for (uint32_t offset : offsets) sprite_offset_frame(offset, frames.size(), &frame);
  const int32_t pages = sprite_page_count(frames);
  for (int32_t p = 0; p < pages; ++p) icon_set_page_name("icons.sph", p);
  return 0;
}
