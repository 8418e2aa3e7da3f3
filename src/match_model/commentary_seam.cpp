#include "match_model/commentary_seam.h"

#include "core/seam_table.h"

namespace {

const MATCH_COMMENTARY_SEAM null_commentary = {[](int32_t, int32_t, int32_t) {}};
MATCH_COMMENTARY_SEAM filled;
const MATCH_COMMENTARY_SEAM* installed = &null_commentary;

}  // namespace

void install_commentary_seam(const MATCH_COMMENTARY_SEAM* seam) {
  installed = seam_table_to_install(seam, null_commentary, filled);
}

const MATCH_COMMENTARY_SEAM& commentary_seam() { return *installed; }
