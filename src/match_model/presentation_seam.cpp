#include "match_model/presentation_seam.h"

#include "core/seam_table.h"

namespace {

void no_appearance(PLAYER_APPEARANCE&, const SQUAD_PLAYER*, int32_t) {}
void no_marker(int32_t, const VECTOR_3D&, float, float, float, const VECTOR_3D*) {}
void no_flag() {}
void no_view(VECTOR_3D& out) { out = VECTOR_3D(); }
bool every_box_visible(const VECTOR_3D*) { return true; }
void no_arrows(int32_t, PLAYER* const*, const int32_t*) {}
void no_model(void*) {}
void no_models() {}

constexpr PRESENTATION_SEAM null_seam = {no_appearance, no_appearance,     no_marker, no_flag,  no_view,
                                         every_box_visible, no_arrows, no_model,  no_models};
PRESENTATION_SEAM filled = null_seam;
const PRESENTATION_SEAM* installed = &null_seam;

}  // namespace

void install_presentation_seam(const PRESENTATION_SEAM* seam) {
  installed = seam_table_to_install(seam, null_seam, filled);
}

const PRESENTATION_SEAM& presentation_seam() { return *installed; }
