// Icon-set files: the ".sph" frame file (a 32-bit count, then one packed record per frame), the
// offset table beside it (the name with "DWH" for its extension: one 32-bit byte offset into the
// frame records per sprite), and the "_%03d.tga" texture pages. The sample data writer shares
// these definitions with the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A sprite: a rectangle on one texture page with its hot spot.
struct SPRITE_FRAME {
  float u_left = 0, u_right = 0, v_top = 0, v_bottom = 0;
  uint8_t page = 0;
  uint16_t width = 0, height = 0;
  int16_t x_origin = 0, y_origin = 0;
};

// Bytes of one frame record in the file: four f32, one byte, four 16-bit values.
constexpr uint32_t SPRITE_FRAME_FILE_BYTES = 4 * 4 + 1 + 4 * 2;
constexpr uint32_t SPRITE_COUNT_BYTES = 4;
constexpr uint32_t SPRITE_OFFSET_BYTES = 4;

// The offset table's name: the last three characters replaced by "DWH".
std::string icon_set_offset_table_name(const std::string& sph_name);
// Page n: the name up to its last full stop, then "_%03d.tga".
std::string icon_set_page_name(const std::string& sph_name, int32_t page);

// The frames of a ".sph" file's bytes; false with the problem for a count beyond the file or a
// record cut short.
bool parse_sprite_frames(const uint8_t* bytes, size_t size, std::vector<SPRITE_FRAME>& frames, std::string& problem);
// The offsets of an offset table's bytes; false when the size is not whole 32-bit words.
bool parse_sprite_offsets(const uint8_t* bytes, size_t size, std::vector<uint32_t>& offsets, std::string& problem);
// The frame an offset names; false when it is not the start of one of frame_count records.
bool sprite_offset_frame(uint32_t offset, size_t frame_count, size_t* frame);
// 1 + the highest page byte (1 with no frames).
int32_t sprite_page_count(const std::vector<SPRITE_FRAME>& frames);
