#include "match_model/presentation_seam.h"

namespace {

void no_appearance(PLAYER_APPEARANCE&, const SQUAD_PLAYER*, int32_t) {}
void no_marker(int32_t, const VECTOR_3D&, float, float, float, const VECTOR_3D*) {}
void no_flag() {}

const PRESENTATION_SEAM null_seam = {no_appearance, no_appearance, no_marker, no_flag};
const PRESENTATION_SEAM* installed = &null_seam;

}  // namespace

void install_presentation_seam(const PRESENTATION_SEAM* seam) { installed = seam != nullptr ? seam : &null_seam; }

const PRESENTATION_SEAM& presentation_seam() { return *installed; }
