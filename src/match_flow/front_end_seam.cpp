#include "match_flow/front_end_seam.h"

namespace {

const MATCH_FRONT_END_SEAM null_front_end = {
    [](const char*, float) {},
    [] { return int32_t{0}; },
    [](int32_t, int32_t, int32_t) {},
    [] {},
    [](int32_t) -> const char* { return nullptr; },
    [] {},
};
const MATCH_FRONT_END_SEAM* installed = &null_front_end;

}  // namespace

void install_front_end_seam(const MATCH_FRONT_END_SEAM* seam) {
  installed = seam != nullptr ? seam : &null_front_end;
}

const MATCH_FRONT_END_SEAM& front_end_seam() { return *installed; }
