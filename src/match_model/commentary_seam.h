// What the match model tells the commentary about its players. The audio layer installs its
// implementation with install_match_audio; until then the null one does nothing.
#pragma once
#include <cstdint>

struct MATCH_COMMENTARY_SEAM {
  // Two on-field slots (0-14) of a team index changed players; their name samples follow them.
  void (*swap_name_samples)(int32_t team_index, int32_t slot_a, int32_t slot_b);
};

// The table is copied; a null entry takes the null one's. Null puts the null seam back.
void install_commentary_seam(const MATCH_COMMENTARY_SEAM* seam);
const MATCH_COMMENTARY_SEAM& commentary_seam();
