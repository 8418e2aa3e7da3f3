/*
 * Holds the one table of presentation calls the match goes through: installing picks the table,
 * and scene_seam() hands out whichever is current.
 */
#include "match_flow/scene_seam.h"

#include "core/seam_table.h"

namespace {

// Entries are matched by position, so keep them in MATCH_SCENE_SEAM's order: swapping two of the
// same signature still compiles. The int32_t{0} spelling fixes the lambda's return type.
constexpr MATCH_SCENE_SEAM null_scene = {
    [] { return int32_t{0}; },
    [](int32_t, int32_t) {},
    [](int32_t) {},
    [] {},
    [] {},
    [] {},
    [] {},
    [] {},
    [](VECTOR_3D& out) { out = VECTOR_3D(); },
    [] {},
    [](int32_t) {},
    [] {},
    [] {},
    [] {},
    [](int32_t, int32_t) {},
    [] {},
    [] {},
    [](int32_t) {},
    [](const VECTOR_3D&, const VECTOR_3D&, int32_t) {},
    [] {},
    [] { return int32_t{0}; },
    [] { return int32_t{1}; },
    [] { return int32_t{1}; },
    [] { return int32_t{1}; },
    [] { return VECTOR_3D(); },
    [] { return VECTOR_3D(); },
    [] {},
    [](int32_t) {},
    [](int32_t) {},
    [](float) {},
    [] { return int32_t{0}; },
    [](const VECTOR_3D&, const VECTOR_3D&, float) {},
    [] {},
    [] {},
    [](VECTOR_3D& out) { out = VECTOR_3D(); },
    [](const VECTOR_3D&) {},
    [] { return 0.0f; },
};
MATCH_SCENE_SEAM filled = null_scene;
// Set from a constant address, so scene_seam() already works during other files' static
// initialisation.
const MATCH_SCENE_SEAM* installed = &null_scene;

}  // namespace

void install_scene_seam(const MATCH_SCENE_SEAM* seam) { installed = seam_table_to_install(seam, null_scene, filled); }

const MATCH_SCENE_SEAM& scene_seam() { return *installed; }
