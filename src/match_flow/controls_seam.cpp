/*
 * Holds the controls table in force. The installer takes its pointer from the shared seam helper,
 * and callers reach the device functions through one reference, at first to do-nothing functions.
 */
#include "match_flow/controls_seam.h"

#include "core/seam_table.h"

namespace {

void no_poll() {}
void no_snapshots() {}
uint32_t nothing_pressed(int32_t) { return 0; }

constexpr MATCH_CONTROLS_SEAM null_controls = {no_poll, no_snapshots, nothing_pressed};
MATCH_CONTROLS_SEAM filled = null_controls;
const MATCH_CONTROLS_SEAM* installed = &null_controls;

}  // namespace

void install_controls_seam(const MATCH_CONTROLS_SEAM* seam) {
  installed = seam_table_to_install(seam, null_controls, filled);
}

const MATCH_CONTROLS_SEAM& controls_seam() { return *installed; }
