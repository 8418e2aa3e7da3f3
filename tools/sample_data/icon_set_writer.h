// Writes icon sets in the game's form: the ".sph" frame file, its "DWH" offset table (offsets 25 x
// frame) and the "_%03d.tga" pages, 32-bit with alpha 0 or 255. Each frame's picture is packed in
// rows onto pages of at most 256 by 256.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tga_file.h"

struct ICON_FRAME_PICTURE {
  TGA_PICTURE picture;  // alpha below 128 is written as 0, the rest as 255
  int32_t x_origin = 0, y_origin = 0;
};

struct ICON_SET_FILE_BYTES {
  std::string path;  // as the game names it
  std::vector<uint8_t> bytes;
};

// The ".sph" file, the offset table, then the pages. A frame larger than a page gives no files.
bool encode_icon_set(const std::string& sph_path, const std::vector<ICON_FRAME_PICTURE>& frames,
                     std::vector<ICON_SET_FILE_BYTES>& files, std::string& problem, int32_t page_size = 256);
