// The files at the top of the tree: the window's icon, which the program only probes for (it takes
// the system's icon when the file is missing), and the device configuration it creates there.
#include <cstdlib>

#include "engine/tga_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/ico_writer.h"
#include "sample_data/picture_painter.h"
#include "sample_data/tree_writer.h"

namespace {

const char* const WINDOW_ICON_PATH = "ZPL.ICO";
const char* const DEVICE_CONFIG_PATH = "devconfig.dat";
constexpr int32_t ICON_SIZE = 32;

// A ball on a clear ground: alpha is 0 or 255 only.
TGA_PICTURE window_icon() {
  TGA_PICTURE icon = paint_new_picture(ICON_SIZE, ICON_SIZE, PAINT_COLOUR{0, 0, 0, 0});
  const PAINT_COLOUR leather{150, 82, 30, 255};
  const PAINT_COLOUR seam{250, 250, 250, 255};
  for (int32_t y = 0; y < ICON_SIZE; ++y) {
    for (int32_t x = 0; x < ICON_SIZE; ++x) {
      // An ellipse of half-axes 15 and 10 about the centre, in twice-scaled integers.
      const int32_t dx = 2 * x + 1 - ICON_SIZE;
      const int32_t dy = 2 * y + 1 - ICON_SIZE;
      if (dx * dx * 100 + dy * dy * 225 <= 4 * 15 * 15 * 100) paint_box(icon, x, y, 1, 1, leather);
    }
  }
  paint_box(icon, 9, 15, 14, 2, seam);
  for (int32_t x = 11; x <= 19; x += 4) paint_box(icon, x, 13, 2, 6, seam);
  return icon;
}

void write_top_folder(const std::filesystem::path& root) {
  write_tree_file_or_stop(root, WINDOW_ICON_PATH, ico_file_bytes(window_icon()));
}

std::vector<MANIFEST_ENTRY> top_folder_paths() {
  return {{WINDOW_ICON_PATH, MANIFEST_KIND::optional}, {DEVICE_CONFIG_PATH, MANIFEST_KIND::created}};
}

const SAMPLE_FAMILY top_folder_family("top_folder", write_top_folder, {}, top_folder_paths);

}  // namespace
