/*
 * Holds the front-end table the match calls through, starting with do-nothing functions. Their
 * queries answer 0 or a null name, so a caller must cope with having no text.
 */
#include "match_flow/front_end_seam.h"

#include "core/seam_table.h"

namespace {

const MATCH_FRONT_END_SEAM null_front_end = {
    [](const char*, float) {},
    [] { return int32_t{0}; },
    [](int32_t, int32_t, int32_t) {},
    [] {},
    [](int32_t) -> const char* { return nullptr; },
    [] {},
    [](const int32_t*, int32_t) {},
    [] { return int32_t{0}; },
    [] {},
    [] { return int32_t{0}; },
    [] { return int32_t{0}; },
};
// Not read before the first install, since installed starts at null_front_end.
MATCH_FRONT_END_SEAM filled;
const MATCH_FRONT_END_SEAM* installed = &null_front_end;

}  // namespace

void install_front_end_seam(const MATCH_FRONT_END_SEAM* seam) {
  installed = seam_table_to_install(seam, null_front_end, filled);
}

const MATCH_FRONT_END_SEAM& front_end_seam() { return *installed; }
