#include "match_model/ball_seam.h"

namespace {

VECTOR_3D centre_spot() { return ZERO_VECTOR; }
PLAYER* nobody() { return nullptr; }
int32_t no() { return 0; }
int32_t yes() { return 1; }
VECTOR_3D centre_spot_at(float) { return ZERO_VECTOR; }

const BALL_SEAM null_seam = {centre_spot, nobody, no, no, yes, centre_spot_at, centre_spot};
const BALL_SEAM* installed = &null_seam;

}  // namespace

void install_ball_seam(const BALL_SEAM* seam) { installed = seam != nullptr ? seam : &null_seam; }

const BALL_SEAM& ball_seam() { return *installed; }
