/*
 * Keeps one pointer to the function table in force, starting at a null table in which each entry
 * can be called. Installing hands the given table, the null one and a private copy to
 * seam_table_to_install and keeps the result, which the accessor returns by reference.
 */
#include "match_model/presentation_seam.h"

#include "core/seam_table.h"

namespace {

void no_appearance(PLAYER_APPEARANCE&, const SQUAD_PLAYER*, int32_t) {}
void no_marker(int32_t, const VECTOR_3D&, float, float, float, const VECTOR_3D*) {}
void no_flag() {}
void no_view(VECTOR_3D& out) { out = VECTOR_3D(); }
bool every_box_visible(const VECTOR_3D*) { return true; }
void no_arrows(int32_t, PLAYER* const*, const int32_t*) {}
void no_free(PLAYER_APPEARANCE&) {}
float no_projection() { return 0.0f; }
// The array is static because the caller keeps reading through the pointer after the call returns.
const float* no_thresholds(int32_t) {
  static const float zeros[PLAYER_LOD_COUNT] = {};
  return zeros;
}
void no_draw(PLAYER_APPEARANCE&, const POSE_FRAME*, int32_t, int32_t, const VECTOR_3D&, int32_t, int32_t) {}
int32_t no_pixel(const VECTOR_3D&, int32_t& x, int32_t& y) {
  x = 0;
  y = 0;
  return 0;
}
void no_kit_change(PLAYER_APPEARANCE&, int32_t, int32_t) {}
void no_mud(PLAYER&, int32_t) {}
void no_mud_anywhere(PLAYER&) {}
void no_show(int32_t) {}
void no_arc(float) {}
void no_guide(const VECTOR_3D&, float) {}
const char* no_text(int32_t) { return ""; }

// Entries are matched by position, so their order must follow the members of PRESENTATION_SEAM.
constexpr PRESENTATION_SEAM null_seam = {no_appearance, no_appearance, no_marker,     no_flag,  no_view,
                                         every_box_visible, no_arrows, no_free,   no_view,  no_projection,
                                         no_thresholds, no_draw,       no_pixel,  no_kit_change, no_mud,
                                         no_mud_anywhere, no_show,     no_arc,    no_guide,      no_text};
PRESENTATION_SEAM filled = null_seam;
// Set at compile time, so start-up code elsewhere can already call through it.
const PRESENTATION_SEAM* installed = &null_seam;

}  // namespace

void install_presentation_seam(const PRESENTATION_SEAM* seam) {
  installed = seam_table_to_install(seam, null_seam, filled);
}

const PRESENTATION_SEAM& presentation_seam() { return *installed; }
