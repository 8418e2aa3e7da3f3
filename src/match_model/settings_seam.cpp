#include "match_model/settings_seam.h"

namespace {

int32_t english() { return 0; }
int32_t no_team() { return -1; }

const SETTINGS_SEAM null_seam = {english, no_team, no_team};
const SETTINGS_SEAM* installed = &null_seam;

}  // namespace

void install_settings_seam(const SETTINGS_SEAM* seam) { installed = seam != nullptr ? seam : &null_seam; }

const SETTINGS_SEAM& settings_seam() { return *installed; }
