#include "actions/actions_world_seam.h"

#include "core/seam_table.h"

namespace {

int32_t first_half() { return 1; }
float no_time() { return 0.0f; }
int32_t no_place(const PERSON*) { return -1; }
VECTOR_3D no_offsets(const PERSON*, int32_t) { return ZERO_VECTOR; }
int32_t no_target(const PERSON*, VECTOR_3D& out) {
  out = ZERO_VECTOR;
  return 0;
}
PERSON* no_pivot(const PERSON*) { return nullptr; }
float no_gap(const PERSON*, int32_t) { return 0.0f; }
void keep_no_gap(const PERSON*, int32_t, float) {}
int32_t no_places(const PERSON*, int32_t) { return 0; }
void keep_no_lead(int32_t, uint8_t) {}

const ACTIONS_WORLD_SEAM null_seam = {first_half, no_time,  no_time,    no_place,  no_offsets, no_target,
                                      no_pivot,   no_gap,   keep_no_gap, no_places, keep_no_lead};
ACTIONS_WORLD_SEAM filled = null_seam;
const ACTIONS_WORLD_SEAM* installed = &null_seam;

}  // namespace

void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam) {
  installed = seam_table_to_install(seam, null_seam, filled);
}

const ACTIONS_WORLD_SEAM& actions_world_seam() { return *installed; }
