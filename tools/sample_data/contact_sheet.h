// Contact sheets of a written tree for a person to look at: the screen pictures, every icon set's
// frames as the game's reader finds them on their pages, the kit atlases and the stadium
// textures, each captioned with its file, as PNG files.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tga_file.h"

struct SHEET_CELL {
  TGA_PICTURE picture;
  std::string caption;
};

// Cells in rows of `columns`, each picture scaled (nearest) to fit width x height, its caption
// under it; a heading across the top.
TGA_PICTURE sheet_picture(const std::string& heading, const std::vector<SHEET_CELL>& cells, int32_t columns,
                          int32_t width, int32_t height);
// The picture as an RGB PNG; false when it cannot be written.
bool sheet_save_png(const TGA_PICTURE& picture, const std::filesystem::path& path);
// The sheets of the tree at `tree` into `out`: backdrops.png, screens.png (screen pictures with
// icons laid where the screens place them), icons.png, kits.png and textures.png. False, with the
// problem, when one cannot be made.
bool write_contact_sheets(const std::filesystem::path& tree, const std::filesystem::path& out, std::string& problem);
