// The palettised harness's files: the notched software font and the packed sprite bank under the
// names the engine harness gives its font and icon set, and the IFF backdrop.
#include <vector>

#include "menu_harness/harness_fixtures.h"
#include "sample_data/palettised_fixtures.h"

namespace menu_harness {

bool write_harness_files(std::string* problem) {
  std::vector<PALETTISED_FILE> files;
  files.push_back({HARNESS_BACKDROP, ilbm_encode(fixture_backdrop_picture())});
  if (!encode_software_font(HARNESS_FONT, fixture_software_font(true), files, *problem)) return false;
  if (!encode_packed_bank(HARNESS_ICONS, fixture_bank_sprites(false), files, *problem)) return false;
  for (const PALETTISED_FILE& f : files) {
    if (!write_palettised_file("", f, problem)) return false;
  }
  return true;
}

}  // namespace menu_harness
