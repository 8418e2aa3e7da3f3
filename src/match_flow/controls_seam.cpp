#include "match_flow/controls_seam.h"

namespace {

const MATCH_CONTROLS_SEAM null_controls = {
    [] {},
    [] {},
    [](int32_t) { return uint32_t{0}; },
};
const MATCH_CONTROLS_SEAM* installed = &null_controls;

}  // namespace

void install_controls_seam(const MATCH_CONTROLS_SEAM* seam) {
  installed = seam != nullptr ? seam : &null_controls;
}

const MATCH_CONTROLS_SEAM& controls_seam() { return *installed; }
